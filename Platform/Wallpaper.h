#pragma once
// The desktop wallpaper. The picture is first copied into a folder of our
// own (the user data folder), so the desktop never points into the game's
// data, which may sit in a pack; then the desktop's own setting command is
// started with an argument vector, never through a shell. Desktops without a
// known command leave the copy in place and report that nothing was set.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class EWallpaperStyle { Stretch, Tile, Center };

struct SWallpaperResult {
  bool copied = false;   // the picture was written to savedPath
  bool applied = false;  // a setting command of the desktop was started
  std::wstring savedPath;
};

// Starts one program with its arguments (argv[0] the program); true when it
// was started. Tests put their own in place of StartDetached.
using WallpaperRunner = bool (*)(const std::vector<std::string>& argv);
void SetWallpaperRunner(WallpaperRunner runner);  // null: the real one

// The commands that set "file" (an absolute path) on the desktop named by
// "desktop" (the XDG_CURRENT_DESKTOP value: names separated by ':', any
// case). Empty for a desktop we have no command for.
std::vector<std::vector<std::string>> WallpaperCommands(const std::string& desktop, const std::string& file,
                                                        EWallpaperStyle style);

// Whether the current desktop (XDG_CURRENT_DESKTOP) has a setting command
// we know, so that a wallpaper set later can reach it.
bool CanSetDesktopWallpaper();

// Writes "picture" as folder/fileName (through a temporary file renamed
// over the old copy) and sets it on the current desktop. "fileName" must be
// a plain file name (letters, digits, '_', '-', '.', not starting with a
// dot); anything else is refused and nothing is written.
SWallpaperResult SetDesktopWallpaper(const std::vector<uint8_t>& picture, const std::wstring& folder,
                                     const std::wstring& fileName, EWallpaperStyle style);

}  // namespace platform
