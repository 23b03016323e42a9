/*
 * Shows this level's one tutorial hint and lets a tutorial gate answer for the level's actions.
 */
#include "Levels/Level_2.h"

#include "Interface/HintMenu.h"
#include "Levels/Pieces/TutorialGate.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Logic/UserInfo.h"

namespace {

const STutorialPlace kPlaces[] = {
    {L"HintHogScene", -90.0f, 0.0f, 10.0f, false, 0, 8},
};

const STutorialGate kHogScene = {
    L"a_hint_HogScene",     L"HintHogScene", L"simple", L"hog", L"B2", L"TH_B2", L"mc_hog_B2", nullptr,
    L"a_hint_HogScene_done"};

}  // namespace

int CLevel_2::OpenTutorial(const std::wstring& name) {
  // With tips switched off, the base class is not asked either.
  if (mCurrentUser.ShowTips == 0) return 0;
  ShowTutorialMessage(mHintMenu, kPlaces, name);
  return CBaseLevel::OpenTutorial(name);
}

int CLevel_2::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  const int answer = ApplyTutorialGate(*this, kHogScene, name, true);
  // A negative gate answer is replaced by 1, the value that the arm test also gets.
  return answer >= 0 ? answer : 1;
}
