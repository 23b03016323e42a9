#include "Levels/Level_10_Hog.h"

#include "Interface/HintMenu.h"
#include "Levels/Pieces/TutorialGate.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Logic/UserInfo.h"

namespace {

const STutorialPlace kPlaces[] = {
    {L"HintPredmPanel", 0.0f, 0.0f, 0.0f, false, 0, 8, L"H10Girka"},
    {L"HintPredmPush", -330.0f, 0.0f, 80.0f, false, 0, 8},
};

const STutorialGate kPush = {nullptr,         L"HintPredmPush",     L"simple", L"hpush", L"H10Girka",
                             L"THP_H10Girka", L"del_hpush_H10Girka"};

}  // namespace

int CLevel_10_Hog::OpenTutorial(const std::wstring& name) {
  if (mCurrentUser.ShowTips == 0) return 0;
  ShowTutorialMessage(mHintMenu, kPlaces, name);
  return CBaseLevel::OpenTutorial(name);
}

int CLevel_10_Hog::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_HintPredmPanel")) OpenTutorial(L"HintPredmPanel");
  if (IsActionName(name, L"a_on_cursor_H10Girka")) {
    CloseTutorial(L"HintPredmPanel");
    OpenTutorial(L"HintPredmPush");
  }
  if (IsActionName(name, L"a_rehint_panel_H10Girka")) {
    CloseTutorial(L"HintPredmPush");
    OpenTutorial(L"HintPredmPanel");
    return 1;
  }
  // The close-up must not open while the player is told to take the weight
  // from the panel; everything else goes on.
  if (IsTutorialShown(*this, L"HintPredmPanel", true) &&
      IsActionOfObject(name, L"simple", L"region", L"H10R", L"TR_H10R"))
    return 0;
  const int answer = ApplyTutorialGate(*this, kPush, name, true);
  return answer >= 0 ? answer : 1;
}

void CLevel_10_Hog::OnPanelItemCleared(const std::wstring& item) {
  // The weight went back to the panel: the scene returns it to its find
  // state; the message stays up.
  if (item == L"H10Girka" && TutorialName == L"HintPredmPush" && mHintMenu)
    RunSceneAction(*this, L"a_return_hfind_H10Girka_testing2");
  CBaseLevel::OnPanelItemCleared(item);
}

void CLevel_10_Hog::RenderObject(SBackObject& entry) { RenderObjectSkipModelName(*this, entry); }
