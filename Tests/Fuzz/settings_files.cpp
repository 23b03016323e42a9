// Feeds arbitrary bytes to every reader of the small settings files at
// once: "game.ini" (display and volumes), "progressInfo" (load timings),
// "DataLoc/config.xml" (with its language blocks), the render settings
// "BaseSetings.xml" and the frame-rate and console layouts "Data/fps.xml".
// The input becomes each of these files, so any of the game's own files is
// a seed for its reader. Values that come back must be in their ranges.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "AppConfig.h"
#include "AppSetting.h"
#include "Globals.h"
#include "ProgressTracker.h"
#include "TiXml/TiXml.h"
#include "qvxcore/RenderSetingsManager.h"
#include "qvxgame/GUIEditBox.h"
#include "qvxgame/GUILabel.h"
#include "qvxgame/GameCore.h"

namespace {

std::filesystem::path gRoot;

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Volume(float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gRoot = std::filesystem::temp_directory_path() / ("fuzz-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(gRoot / "DataLoc");
  std::filesystem::create_directories(gRoot / "Data");
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(gRoot, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qvxgame::CGameCore core;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const char* f : {"game.ini", "progressInfo", "DataLoc/config.xml", "BaseSetings.xml", "Data/fps.xml"})
    WriteFile(gRoot / f, input);

  mUserDataFolder = gRoot.wstring();
  mIniName = L"game.ini";
  mDesktopWidth = 1280;
  mDesktopHeight = 960;
  ReadVideoSettings();
  std::wstring player;
  ReadGameSettings(player);
  if (mRenderParams.width < 1 || mRenderParams.height < 1 || !Volume(mSoundVolume) || !Volume(mMusikVolume) ||
      !Volume(mEffectVolume) || player.size() > 199)
    __builtin_trap();

  CProgressTracker tracker;
  tracker.mUserFile = (gRoot / "progressInfo").wstring();
  tracker.mGameFile = (gRoot / "missing").wstring();
  tracker.Start();
  for (int i = 0; i < 4; ++i) {
    const float p = tracker.AddPoint();
    if (std::isnan(p)) __builtin_trap();
  }

  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(gRoot);
  {
    CAppConfig config;
    config.Load(L"DataLoc\\config.xml");
    qvxcore::CRenderSetingsManager setings;
    setings.LoadSetingsFromXml(L"BaseSetings.xml");
    for (int id = 0; id < setings.Count(); ++id) (void)setings.Get(id);
    TiXmlDocument doc(L"Data/fps.xml");
    if (doc.LoadFile() && doc.RootElement()) {
      if (const TiXmlElement* e = doc.RootElement()->FirstChildElementUpper(L"Label")) {
        qvxgame::CGUILabel label(&core, nullptr);
        if (label.Load(e, 3) >= 0) label.SetText(L"60");
      }
      if (const TiXmlElement* e = doc.RootElement()->FirstChildElementUpper(L"EditBox")) {
        qvxgame::CGUIEditBox edit(&core, nullptr);
        edit.Load(e, 3);
      }
    }
  }
  std::filesystem::current_path(previous);
  mUserDataFolder.clear();
  mIniName.clear();
  return 0;
}
