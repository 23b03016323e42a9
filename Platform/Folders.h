#pragma once
// Folders the game works with: the user's application-data folder, the
// program's own path, the current folder.
//
// Paths are wide strings. Paths that come from the game may use backslashes
// as separators ("Data\\Logic"); every function here accepts them and treats
// a backslash as '/'. Results use '/' and carry no trailing separator.
#include <string>
#include <string_view>

namespace platform {

// Backslashes turned into '/', for handing a game path to the system.
std::wstring ToNativePath(std::wstring_view path);
// The same, as the UTF-8 bytes the system calls take.
std::string ToNativePathUtf8(std::wstring_view path);

// $XDG_DATA_HOME when it is set to an absolute path, else ~/.local/share.
// With create set, the folder (and its parents) is made when missing.
// Empty when no home folder can be found or the folder cannot be made.
std::wstring GetAppDataFolder(bool create = true);

// Full path of the running program (/proc/self/exe); empty on failure.
std::wstring GetModulePath();
// Splits a path at its last separator: folder (with a trailing '/', empty
// when there is none) and file name.
void SplitPath(std::wstring_view path, std::wstring& folder, std::wstring& file);

// The current folder; empty on failure.
std::wstring GetCurrentFolder();
// Makes path current; false when it does not exist or cannot be entered.
bool SetCurrentFolder(std::wstring_view path);

// Creates one folder level (the parent must exist). True when the folder
// exists afterwards, whether made now or before.
bool CreateFolder(std::wstring_view path);

bool FolderExists(std::wstring_view path);
bool FileExists(std::wstring_view path);

}  // namespace platform
