#pragma once
// The demo's main menu, start screen and extras pictures (DemoMenu.cpp):
// the menu models and their textures, the glint line, the leaves and rays,
// the extras thumbnails and click meshes, the guide screenshots, the
// wallpapers and the menu's particle effects. False when a file cannot be
// written.
#include <string>

bool WriteDemoMenu(const std::string& demoFolder);
