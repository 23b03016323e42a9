/*
 * Guides the player through the first scene with tutorial messages and offers the choice of
 * difficulty shortly after the start. OnAction asks the gates in kGates first, and only if none
 * answers does it deal with the HintHint message itself. OnUpdate runs StartTimer, which the start
 * action sets to zero, and opens the difficulty menu from it.
 */
#include "Levels/Level_1.h"

#include <algorithm>

#include "Globals.h"
#include "Interface/HintMenu.h"
#include "Interface/SelectDifficultyMenu.h"
#include "Levels/Pieces/TutorialGate.h"
#include "Logic/ActionKeywords.h"
#include "Logic/EpisodeServices.h"
#include "Logic/UserInfo.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxcore/Trace.h"

namespace {

// Where each message of the first scene points, and on which side of its
// target the box stands.
const STutorialPlace kPlaces[] = {
    {L"HintDialog_Tutorial", -190.0f, 0.0f, -25.0f, false, 0, 8},
    {L"HintDoor", 80.0f, 0.0f, -100.0f, false, 2, 8},
    {L"HintRegion", 90.0f, 0.0f, -80.0f, false, 2, 8},
    {L"HintHint", 390.0f, 0.0f, -307.0f, true, 2, 8},
};

// The object each gated message lets through, and the action that closes it.
const STutorialGate kGates[] = {
    {L"a_hint_Man", L"HintDialog_Tutorial", L"simple", L"lupa", L"B1Man", L"TL_B1Man", L"del_lupa_B1Man"},
    {L"a_hint_Door", L"HintDoor", L"simple", L"mouse", L"B1Door", L"TM_B1Door", L"del_mouse_B1Door"},
    {L"a_hint_Region", L"HintRegion", L"simple", L"region", L"B1R1", L"TR_B1R1", L"mc_region_B1R1"},
};

}  // namespace

// The leading :: is needed: inside the class the plain name finds this member, which hides the
// free function.
bool CLevel_1::IsTutorialShown(const wchar_t* name) const { return ::IsTutorialShown(*this, name, false); }

int CLevel_1::OpenTutorial(const std::wstring& name) {
  // With tips off nothing shows and nothing is gated.
  if (mCurrentUser.ShowTips == 0) return 0;
  ShowTutorialMessage(mHintMenu, kPlaces, name);
  return CBaseLevel::OpenTutorial(name);
}

int CLevel_1::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (EqualsNoCase(name, L"a_back_start")) StartTimer = 0.0f;

  for (const STutorialGate& g : kGates) {
    // A negative answer means the gate leaves the action alone. The first answer of 0 or more ends
    // the search, and the code below the loop is then skipped.
    const int answer = ApplyTutorialGate(*this, g, name, false);
    if (answer >= 0) return answer;
  }

  if (EqualsNoCase(name, L"a_hint_Hint")) {
    OpenTutorial(L"HintHint");
    if (mEpisodePanel) mEpisodePanel->RechargeHintNow();
  }
  if (EqualsNoCase(name, L"a_end_HintHint")) {
    RunAction(L"a_done_HintHint", 0, nullptr, -1);
    CloseTutorial(L"HintHint");
  }
  return IsTutorialShown(L"HintHint") ? 0 : 1;
}

void CLevel_1::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  StartTimer += dt;
  // The offer is checked once per start: the timer passes 0.1 and jumps to 10, out of the window,
  // whether or not the menu is shown. With dt = 0.016 that is the seventh frame, at 0.112.
  if (StartTimer > 0.1f && StartTimer < 5.0f) {
    StartTimer = 10.0f;
    if (mCurrentUser.Difficulty == 0 && mSelectDifficultyMenu) {
      qvxcore::TraceLine(L"difficulty offered");
      mSelectDifficultyMenu->Show();
    }
  }
  if (StartTimer > 10.0f) StartTimer = 10.0f;
  CBaseLevel::OnUpdate(dt, cursor);
}
