#pragma once
// The game panel's art: the bar with its item cells, the hint and skip
// buttons with their charging looks, the word-list backing, the journal,
// map and library buttons with their frames, the collection plaque, the
// dialog bars, the glows, the panel's cursor shapes and the portal arrow
// (DemoPanel.cpp). Returns false when a file cannot be written.
#include <string>

bool WriteDemoPanel(const std::string& demoFolder);
