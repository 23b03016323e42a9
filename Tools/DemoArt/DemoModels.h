#pragma once
// The demo's models, click meshes, point sets and cursor set (DemoModels.cpp)
// and the textures they use (DemoTextures.cpp), written under the demo folder
// in the game's layout. Each returns false when a file cannot be written.
#include <string>

bool WriteDemoModels(const std::string& demoFolder);
bool WriteDemoTextures(const std::string& demoFolder);
