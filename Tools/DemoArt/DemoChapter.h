#pragma once
// The first chapter's pictures, models and click meshes: the hall, the
// library, the garden, the desk close-up and the item models of the panel,
// written under the demo folder in the game's layout (DemoChapter.cpp).
// Returns false when a file cannot be written.
#include <string>

bool WriteDemoChapter(const std::string& demoFolder);
