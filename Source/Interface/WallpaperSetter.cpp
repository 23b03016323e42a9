/*
 * Takes the data name of a picture, checks it against the names WallpaperDataName can build, and
 * hands its bytes to the platform layer to save and put on the desktop. In full screen, a call
 * without applyNow only parks the name in mPendingWallpaper and shows the notice. A call with
 * applyNow does the work at once and shows nothing. The outcome of the last attempt that passed
 * both the name check and the parking stays in gApplied.
 */
#include "Interface/WallpaperSetter.h"

#include <cstdio>
#include <vector>

#include "Globals.h"
#include "Interface/WallpaperMenu.h"
#include "Platform/Wallpaper.h"
#include "qvxcore/Log.h"
#include "qvxcore/WindowSystem.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/GameCore.h"

namespace {

bool gApplied = false;

// The index and size a data name stands for; false for any other name.
bool ParseWallpaperName(const std::wstring& name, std::wstring& fileName) {
  // Each index and size is turned back into its name and compared, so only an exact spelling
  // passes. For index 1 and size 0 the file name cut out is Q_wallpaper1_1024x768.jpg.
  for (int i = 1; i <= kWallpaperCount; ++i) {
    for (int s = 0; s < kWallpaperSizeCount; ++s) {
      if (WallpaperDataName(i, s) == name) {
        fileName = name.substr(name.rfind(L'\\') + 1);
        return true;
      }
    }
  }
  return false;
}

platform::EWallpaperStyle MapStyle(int style) {
  // Any value other than 1 and 2, including 0 and negatives, stretches the picture.
  switch (style) {
    case 1:
      return platform::EWallpaperStyle::Tile;
    case 2:
      return platform::EWallpaperStyle::Center;
    default:
      return platform::EWallpaperStyle::Stretch;
  }
}

bool IsFullScreenNow() { return mGameCore && mGameCore->GetWindow() && mGameCore->GetWindow()->IsFullScreen(); }

// The notice's layout may carry two wordings: "TextSet" when the desktop
// took the picture, "TextSaved" when it was only saved for the player to set.
void ShowNotice(bool applied) {
  if (!mWallpaperMenu) return;
  mWallpaperMenu->Show();
  if (auto* set = mWallpaperMenu->GetChild(L"TextSet")) set->SetVisible(applied ? 1 : 0);
  if (auto* saved = mWallpaperMenu->GetChild(L"TextSaved")) saved->SetVisible(applied ? 0 : 1);
}

}  // namespace

std::wstring WallpaperDataName(int index, int size) {
  // Indices count from 1 but sizes from 0; outside those ranges the name is empty.
  if (index < 1 || index > kWallpaperCount || size < 0 || size >= kWallpaperSizeCount) return L"";
  wchar_t name[80];
  std::swprintf(name, 80, L"DataLoc\\Wallpapers\\Q_wallpaper%i_%ls.jpg", index, size == 0 ? L"1024x768" : L"1280x800");
  return name;
}

bool WasWallpaperApplied() { return gApplied; }

void SetWallpaper(const std::wstring& picture, int style, bool applyNow) {
  std::wstring fileName;
  if (!ParseWallpaperName(picture, fileName)) {
    qvxcore::InitError(L"Not a wallpaper of the game: %s", picture.c_str());
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
    // A bad parked name is dropped, while a bad name from a direct call leaves an earlier parked
    // picture waiting.
    if (applyNow) mPendingWallpaper.clear();
    return;
  }
  if (!applyNow && IsFullScreenNow()) {
    mPendingWallpaper = picture;
    // Set on leaving full screen: the notice says so only when the desktop
    // has a way for the game to set it.
    ShowNotice(platform::CanSetDesktopWallpaper());
    return;
  }
  std::vector<uint8_t> bytes;
  bool applied = false;
  if (mUserDataFolder.empty()) {
    qvxcore::InitError(L"No user data folder for the wallpaper %s", fileName.c_str());
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
  } else if (!qvxfile::ReadDataFile(picture, bytes) || bytes.empty()) {
    qvxcore::InitError(L"Wallpaper picture missing: %s", picture.c_str());
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
  } else {
    const platform::SWallpaperResult r =
        platform::SetDesktopWallpaper(bytes, mUserDataFolder + L"/Wallpapers", fileName, MapStyle(style));
    applied = r.applied;
    // The copy is tested first: a picture that was saved but not applied is only a warning.
    if (!r.copied) {
      qvxcore::InitError(L"Wallpaper could not be saved: %s", fileName.c_str());
      qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
      qvxcore::AddDebugError();
    } else if (!r.applied) {
      qvxcore::InitError(L"No desktop wallpaper command; the picture was saved as %s", r.savedPath.c_str());
      qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
      qvxcore::AddDebugWarning();
    }
  }
  gApplied = applied;
  // Cleared after a failure too, so a parked picture gets one attempt.
  mPendingWallpaper.clear();
  if (!applyNow) ShowNotice(applied);
}
