#pragma once
// The demo's map, journal and scroll library art (DemoJournal.cpp): the
// painted map with its location markers and click meshes, the journal's
// back arrow, the library backdrop with its scrolls and the scroll
// window's dimmer and picture. False when a file cannot be written.
#include <string>

bool WriteDemoJournal(const std::string& demoFolder);
