// The program's start: the user data folder, the three logs, the engine core.
#include <memory>
#include <string>

#include "Platform/Folders.h"
#include "qvxcore/Log.h"
#include "qvxgame/GameCore.h"

namespace {

std::wstring UserDataFolder() {
  std::wstring folder = platform::GetAppDataFolder(true) + L"/Wexmor";
  platform::CreateFolder(folder);
  return folder;
}

}  // namespace

int WinMain() {
  const std::wstring folder = UserDataFolder();
  qvxcore::InitDebugSystem(folder.c_str(), L"log.html");
  qvxsound::InitDebugSystemSound(folder.c_str(), L"soundlog.html");
  qvxvideo::InitDebugSystemVideo(folder.c_str(), L"videolog.html");
  KEST_LOG_INFO(L"WinMain. Beg.");
  {
    auto core = std::make_unique<qvxgame::CGameCore>();
  }
  KEST_LOG_INFO(L"WinApp. OK.");
  qvxcore::ReleaseDebugSystem();
  return 0;
}
