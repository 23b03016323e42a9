// A mini-game hosted inside the scene (mode 1), and the scene's developer
// keys and console words, which exist only with the developer switch on.
#include "AppConfig.h"
#include "Globals.h"
#include "Helpers.h"
#include "Levels/BaseBack.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodeServices.h"
#include "MiniGame/BaseMiniGame.h"
#include "Platform/Text.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/GUIForm.h"

namespace {

// Drives a hosted mini-game from its frame update to its closing action, and turns developer input
// into scene changes. UpdateMiniGame keeps the scene in SM_MINIGAME until the game closes, then
// runs the won or closed action, unloads the game and pops the mode. Key chords become words in
// ReadCheatKeys and go to ApplyCheat, while DebugCommand takes words directly. Both fold case
// first, and both mostly set flags that other scene code acts on later.
std::wstring Lower(const std::wstring& s) { return platform::FoldCase(s); }

// Each name yields two console words in DebugCommand by adding "_on" or "_off". The whole word is
// compared, so "fire_off" does not touch "fire_part".
const wchar_t* const kEffectKinds[] = {L"not_static",
                                       L"luchi_pil",
                                       L"particle",
                                       L"listopad",
                                       L"plavaet",
                                       L"fire_part",
                                       L"otragenie",
                                       L"rain",
                                       L"molnia",
                                       L"frame_anim",
                                       L"anim_model_loop",
                                       L"luchi",
                                       L"model_animation_list",
                                       L"robliki",
                                       L"anim_texture_loop",
                                       L"move_spline",
                                       L"kachanie",
                                       L"animation3d",
                                       L"move_texture",
                                       L"fire"};

// These follow the Windows virtual-key codes, where a letter has the code of its capital: 72 is H,
// while 112 is F1 and not a small p.
constexpr int kVkEscape = 27;
constexpr int kVkEnd = 35;
constexpr int kVkH = 72;
constexpr int kVkNumpad0 = 96;
constexpr int kVkF1 = 112;

}  // namespace

// ---- hosted mini-game ----------------------------------------------------------------

void CBaseBack::UpdateMiniGame(float dt, qvxgame::CMouseCursor* cursor) {
  if (GetMode() != SM_MINIGAME) return;
  if (CBaseMiniGame* game = HostedMiniGame) {
    // Escape belongs to the game: the pause menu does not open.
    if (mInputSys && mInputSys->IsVKey(kVkEscape, qvxcore::INPUT_PRESSED)) mInputSys->ClearStateVKey();
    game->Update(dt, cursor);
    if (!game->IsClosed()) return;
    // Copied while the game is still loaded, since the name selects the closing action: a game
    // called "pipes" ends in end_mini_pipes when won and close_mini_pipes otherwise.
    const std::wstring name = game->GetName();
    if (game->IsWon())
      EndMiniGame(name);
    else
      RunAction(L"close_mini_" + name, 0, nullptr, -1);
    if (game->StopsSceneSounds()) RestartAmbientSounds();
    game->UnLoad(3);
    // Cleared before the mode is popped, so no later update or render reaches the unloaded game.
    // The object is not deleted here.
    HostedMiniGame = nullptr;
  }
  // Also reached when the mode is on but no game is hosted, so the scene does not stay stuck in
  // it.
  PopMode(0);
}

int CBaseBack::EndMiniGame(const std::wstring& name) { return RunAction(L"end_mini_" + name, 0, nullptr, -1); }

void CBaseBack::RenderMiniGame() {
  if (GetMode() == SM_MINIGAME && HostedMiniGame) HostedMiniGame->Render();
}

// ---- developer keys and words -------------------------------------------------------------

void CBaseBack::UpdateCheats() {
  if (!ConfigApp.GetCheatOn()) return;
  std::wstring word;
  if (ReadCheatKeys(word)) ApplyCheat(word);
}

bool CBaseBack::ReadCheatKeys(std::wstring& word) {
  word.clear();
  // F1 must be held while the second key is newly pressed, so holding both gives the word once. If
  // several keys go down together, End wins over H, and H over Numpad 0.
  if (mInputSys == nullptr || !mInputSys->IsVKey(kVkF1, qvxcore::INPUT_HELD)) return false;
  if (mInputSys->IsVKey(kVkEnd, qvxcore::INPUT_PRESSED))
    word = L"find";
  else if (mInputSys->IsVKey(kVkH, qvxcore::INPUT_PRESSED))
    word = L"hide";
  else if (mInputSys->IsVKey(kVkNumpad0, qvxcore::INPUT_PRESSED))
    word = L"win";
  return !word.empty();
}

int CBaseBack::ApplyCheat(const std::wstring& word) {
  const std::wstring w = Lower(word);
  // Outside a mini-game "win" matches nothing further down and returns 0.
  if (w == L"win" && GetMode() == SM_MINIGAME) {
    // The hosted mini-game ends as won.
    if (CBaseMiniGame* game = HostedMiniGame) {
      game->Close();
      EndMiniGame(game->GetName());
      game->UnLoad(3);
      HostedMiniGame = nullptr;
    }
    PopMode(0);
    return 1;
  }
  if (w == L"hide") {
    mShowOpenObjectsOnly = mShowOpenObjectsOnly == 0 ? 1 : 0;
    return 1;
  }
  if (w == L"find") {
    // Only a request: the next UpdateCursorObjects pass clicks the piece areas and clears the
    // flag.
    FindCheat = 1;
    RoadDeleteHogPushPredmet();
    return 1;
  }
  return 0;
}

int CBaseBack::DebugCommand(const std::vector<std::wstring>& words) {
  if (words.empty()) return 0;
  const std::wstring w = Lower(words.front());
  if (w == L"hide") {
    mShowOpenObjectsOnly = mShowOpenObjectsOnly == 0 ? 1 : 0;
    return 1;
  }
  if (w == L"find") {
    FindCheat = 1;
    return 1;
  }
  if (w == L"alpha_on" || w == L"alpha_off") {
    AlphaOff = w == L"alpha_off" ? 1 : 0;
    return 1;
  }
  for (const wchar_t* kind : kEffectKinds) {
    const std::wstring k = kind;
    // For example, "rain_off" calls EffectTypeToggle with "rain" and 1, and "rain_on" passes 0.
    if (w == k + L"_on" || w == k + L"_off") {
      EffectTypeToggle(k, w == k + L"_off" ? 1 : 0);
      return 1;
    }
  }
  if (w == L"form") {
    ReloadForm();
    return 0;
  }
  return 0;
}

bool CBaseBack::ReloadForm() {
  // The entries bound to the old form point into it: they let go before it
  // is deleted, and the new form's file binds them again.
  for (SBackObject& e : ObjectTable)
    if (e.FormBound) {
      e.Object = nullptr;
      e.FormBound = 0;
    }
  delete Form;
  // Created before the file is looked for, so Form is valid even if the file is missing, which
  // counts as success, or fails to load.
  Form = new qvxgame::CGUIForm(mGameCore, nullptr);
  std::wstring drive, folder, name, extension;
  SplitPath(XmlPath, &drive, &folder, &name, &extension);
  // The form file sits beside the scene's: "room.xml" leads to "room_form.xml".
  const std::wstring path = drive + folder + name + L"_form" + extension;
  if (qvxfile::DataFileExists(path) && !LoadFormObjects(path, FileRender, FileTriangle)) {
    KEST_LOG_ERROR(L"Load form objects from xml = %s.", path.c_str());
    return false;
  }
  return true;
}

// Gives out an item for each push object, simple or complex, under the object's own name, which is
// the name the push defaults compare with the held item. Episode and panel are filled
// independently, so either may be missing.
int CBaseBack::DebugAddItems() {
  int result = 0;
  auto simple = SimpleGroups.find(L"push");
  if (simple != SimpleGroups.end())
    for (const SSimpleObject& o : simple->second) {
      if (Episode) Episode->AddPredmet(o.Name, L"");
      if (mEpisodePanel) mEpisodePanel->AddSimpleObject(o.Name, L"");
    }
  auto complex = ComplexGroups.find(L"push");
  if (complex == ComplexGroups.end()) return 0;
  for (const SComplexObject& o : complex->second) {
    if (Episode) Episode->AddPredmet(o.Name, L"");
    if (mEpisodePanel) {
      mEpisodePanel->AddSimpleObject(o.Name, L"");
      result = 1;
    }
  }
  return result;
}
