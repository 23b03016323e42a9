/*
 * Leads the player through a chain of tutorial hints that named scene actions open and close.
 * OnAction passes a name through the click gate, the journal hint, the find gate and the key hints
 * in that order, and an earlier step can answer before a later one sees the name. The last hint
 * closes when its item is cleared from the panel.
 */
#include "Regions/Region_1_1.h"

#include "Interface/HintMenu.h"
#include "Levels/Pieces/TutorialGate.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Logic/UserInfo.h"

namespace {

// The names here must match the ones given to OpenTutorial and held in the two gates below.
const STutorialPlace kPlaces[] = {
    {L"HintKlik", -120.0f, 0.0f, 210.0f, false, 0, 0},
    {L"HintDnevnik", -380.0f, 0.0f, -270.0f, true, 0, 8},
    {L"HintFind", -120.0f, 0.0f, 210.0f, false, 0, 0},
    {L"HintKeyPanel", 0.0f, 0.0f, 0.0f, false, 0, 8, L"B1KluchChemodana"},
    {L"HintKeyPush", -70.0f, 0.0f, -10.0f, false, 0, 8},
};

const STutorialGate kKlik = {L"a_hint_Klik", L"HintKlik",          L"simple", L"mouse", L"B1Klatch",
                             L"TM_B1Klatch", L"del_mouse_B1Klatch"};
const STutorialGate kFind = {L"a_hint_Find",
                             L"HintFind",
                             L"simple",
                             L"find",
                             L"B1KluchChemodana",
                             L"TF_B1KluchChemodana",
                             L"del_find_B1KluchChemodana"};

}  // namespace

int CRegion_1_1::OpenTutorial(const std::wstring& name) {
  // With tips switched off the base class is not told of the hint either.
  if (mCurrentUser.ShowTips == 0) return 0;
  ShowTutorialMessage(mRegionHintMenu, kPlaces, name);
  return CBaseRegion::OpenTutorial(name);
}

int CRegion_1_1::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  int answer = ApplyTutorialGate(*this, kKlik, name, true);
  // A negative answer means the gate leaves the name to the steps below; 0 or more is the final
  // result.
  if (answer >= 0) return answer;

  if (IsActionName(name, L"a_hint_Dnevnik")) OpenTutorial(L"HintDnevnik");
  if (IsActionName(name, L"a_click_BDnevnik")) CloseTutorial(L"HintDnevnik");
  // Everything waits for the journal button.
  if (IsTutorialShown(*this, L"HintDnevnik", true)) return 0;

  answer = ApplyTutorialGate(*this, kFind, name, true);
  if (answer >= 0) return answer;

  if (IsActionName(name, L"a_hint_KeyPanel")) OpenTutorial(L"HintKeyPanel");
  if (IsActionName(name, L"a_hint_KeyPush")) {
    CloseTutorial(L"HintKeyPanel");
    OpenTutorial(L"HintKeyPush");
  }
  return 1;
}

void CRegion_1_1::OnPanelItemCleared(const std::wstring& item) {
  // Other items are ignored, and so is this one while a different hint is up.
  if (item != L"B1KluchChemodana" || TutorialName != L"HintKeyPush" || !mRegionHintMenu) return;
  RunSceneAction(*this, L"a_clear_Key_from_cursor");
  CloseTutorial(L"HintKeyPush");
}
