#pragma once
// The program's entry and its start-up steps.
#include <string>

// Runs the whole program; always returns 0.
int WinMain();

// Splits a full path into its folder (with a trailing separator) and file name.
void SplitModulePath(const std::wstring& path, std::wstring& folder, std::wstring& file);
// Builds mUserDataFolder: the application-data folder, "Wexmor", then the
// configured save folder when it is one plain folder name (otherwise that
// name is returned in rejectedSaveDir and not used). False without an
// application-data folder.
bool BuildUserDataFolder(std::wstring& rejectedSaveDir);
// Creates the engine core and the long-lived engine objects.
void CreateEngineObjects();
