#pragma once
// The looks of the menus' own controls (DemoForms.cpp): an opaque backing
// for the dialogs, the menu buttons' hover plate, the option sliders' track
// and thumb, the check boxes and the arrows. False when a file cannot be
// written.
#include <string>

bool WriteDemoForms(const std::string& demoFolder);
