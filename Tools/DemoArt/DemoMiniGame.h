#pragma once
// The picture of the demo's mini-game frame ("Lock"): a padlock on a
// wooden door, drawn behind the frame's buttons.
#include <string>

bool WriteDemoMiniGame(const std::string& demoFolder);
