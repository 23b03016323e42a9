// Feeds arbitrary bytes to the game's own readers of form and story files:
// every form class loads the input as its layout (its own LoadProperty
// reads its own elements: the map's places, the journal's and library's
// pages, the main menu's animation file), and the input is also read as a
// journal page, a clip script, the hint boxes' file and a dialog script.
// Any of the demo's interface or clip files is a seed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "Interface/BadWindowModeMenu.h"
#include "Interface/BeyondMenu.h"
#include "Interface/BonusDisableMenu.h"
#include "Interface/DataWindow.h"
#include "Interface/Dnevnik.h"
#include "Interface/EscMenu.h"
#include "Interface/ExitMenu.h"
#include "Interface/ExtrasMenu.h"
#include "Interface/GamePanel.h"
#include "Interface/HintMenu.h"
#include "Interface/Library.h"
#include "Interface/MainMenu.h"
#include "Interface/Map.h"
#include "Interface/NoSoundMenu.h"
#include "Interface/OptionsMenu.h"
#include "Interface/PlayMenu.h"
#include "Interface/PredmetMenu.h"
#include "Interface/RolikInterfaceMenu.h"
#include "Interface/SaveOptionsMenu.h"
#include "Interface/SelectDifficultyMenu.h"
#include "Interface/UserDeleteMenu.h"
#include "Interface/UserDestroyMenu.h"
#include "Interface/UserExistMenu.h"
#include "Interface/UserMenu.h"
#include "Interface/UserNameMenu.h"
#include "Interface/UserNameMenuMnogo.h"
#include "Interface/WallpaperMenu.h"
#include "Interface/WarningMenu.h"
#include "Interface/WinMenu.h"
#include "Logic/DialogScript.h"
#include "Logic/UserInfo.h"
#include "Roliki/BaseRolik.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Mesh.h"
#include "qvxgame/GameCore.h"

namespace {

std::filesystem::path gRoot;

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <class TForm>
void LoadForm(qvxgame::CGameCore* core) {
  auto form = std::make_unique<TForm>(core, nullptr);
  if (form->Load(L"Data\\Interface\\Form.xml", 0) >= 0) {
    // The journal reads its page (the input again) when it opens.
    if constexpr (std::is_same_v<TForm, CDnevnik>) {
      mCurrentUser.JournalPages = {L"p001"};
      mCurrentUser.JournalPage = 1;
      form->Open(nullptr);
      mCurrentUser = SUserInfo();
    }
    form->Render();
    form->ReInit();
    form->ReLoadTexts();
  }
  form->Release(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gRoot = std::filesystem::temp_directory_path() / ("fuzz-game-files-" + std::to_string(::getpid()));
  std::filesystem::create_directories(gRoot);
  std::filesystem::current_path(gRoot);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(gRoot, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const char* f : {"Data/Interface/Form.xml", "Data/Interface/main_menu_anim.xml", "Data/Interface/Note/p001.xml",
                        "Data/Interface/HintMenu.xml", "Data/Roliki/clip.xml", "Data/Interface/dialog.xml"})
    WriteFile(gRoot / f, input);

  static qvxgame::CGameCore core;
  LoadForm<CBadWindowModeMenu>(&core);
  LoadForm<CBeyondMenu>(&core);
  LoadForm<CBonusDisableMenu>(&core);
  LoadForm<CDataWindow>(&core);
  LoadForm<CDnevnik>(&core);
  LoadForm<CEscMenu>(&core);
  LoadForm<CExitMenu>(&core);
  LoadForm<CExtrasMenu>(&core);
  LoadForm<CGamePanel>(&core);
  LoadForm<CLibrary>(&core);
  LoadForm<CMainMenu>(&core);
  LoadForm<CMap>(&core);
  LoadForm<CNoSoundMenu>(&core);
  LoadForm<COptionsMenu>(&core);
  LoadForm<CPlayMenu>(&core);
  LoadForm<CPredmetMenu>(&core);
  LoadForm<CRolikInterfaceMenu>(&core);
  LoadForm<CSaveOptionsMenu>(&core);
  LoadForm<CSelectDifficultyMenu>(&core);
  LoadForm<CUserDeleteMenu>(&core);
  LoadForm<CUserDestroyMenu>(&core);
  LoadForm<CUserExistMenu>(&core);
  LoadForm<CUserMenu>(&core);
  LoadForm<CUserNameMenu>(&core);
  LoadForm<CUserNameMenuMnogo>(&core);
  LoadForm<CWallpaperMenu>(&core);
  LoadForm<CWarningMenu>(&core);
  LoadForm<CWinMenu>(&core);
  {
    CHintMenu hints(&core);
    hints.Load(L"Data\\Interface\\HintMenu.xml");
  }
  {
    CBaseRolik clip(&core, L"Clip", L"clip.xml");
    clip.LoadFromXML(L"clip.xml", 0);
  }
  {
    CDialogScript script;
    script.Load(L"Data\\Interface\\dialog.xml");
  }
  qvxcore::ClearGltfCache();
  qvxcore::ClearRecordedDraws();
  return 0;
}
