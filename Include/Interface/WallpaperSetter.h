#pragma once
// Makes one of the game's wallpaper pictures the desktop wallpaper. While the
// game runs in full screen the change waits in mPendingWallpaper until the
// application applies it (window deactivated, full screen left, game end).
// The notice CWallpaperMenu tells the player what happened.
#include <string>

// Wallpapers the extras offer and their two sizes.
constexpr int kWallpaperCount = 9;
constexpr int kWallpaperSizeCount = 2;

// The data name of wallpaper "index" (1..9) in size "size" (0 1024 x 768,
// 1 1280 x 800); empty for an index or size out of range.
std::wstring WallpaperDataName(int index, int size);

// "picture" is a data name of the game's data tree (WallpaperDataName);
// style 0 stretched, 1 tiled, 2 centred, others stretched. A name that is
// not a wallpaper of the data, or a picture that cannot be read, is logged
// and changes nothing.
void SetWallpaper(const std::wstring& picture, int style, bool applyNow);

// Whether the last SetWallpaper that reached the desktop could set it (for
// the notice, and tests).
bool WasWallpaperApplied();
