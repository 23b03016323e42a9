#pragma once
// The glint textures the engine's emitters fall back on (DemoGlints.cpp):
// the click-area glint "A_ZonaBlesk.tga" and the take sparkle
// "E_part_01.tga". False when a file cannot be written.
#include <string>

bool WriteDemoGlints(const std::string& demoFolder);
