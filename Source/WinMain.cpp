// The program's start: the user data folder, the three logs, the engine core.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "qvxcore/Log.h"
#include "qvxgame/GameCore.h"

namespace {

std::filesystem::path UserDataFolder() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  std::filesystem::path folder = base / "Wexmor";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

}  // namespace

int WinMain() {
  const std::wstring folder = UserDataFolder().wstring();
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
