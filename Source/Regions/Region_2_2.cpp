/*
 * Opens the map hint on one scene action, closes it on the map button's action, and answers 0 to
 * actions other than tests while it is up.
 */
#include "Regions/Region_2_2.h"

#include "Interface/HintMenu.h"
#include "Levels/Pieces/TutorialGate.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Logic/UserInfo.h"

namespace {

const STutorialPlace kPlaces[] = {
    {L"HintMap", 400.0f, 0.0f, -250.0f, true, 2, 8},
};

}  // namespace

int CRegion_2_2::OpenTutorial(const std::wstring& name) {
  if (mCurrentUser.ShowTips == 0) return 0;
  ShowTutorialMessage(mRegionHintMenu, kPlaces, name);
  return CBaseRegion::OpenTutorial(name);
}

int CRegion_2_2::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_hint_Map")) OpenTutorial(L"HintMap");
  if (IsActionName(name, L"a_click_BMap")) CloseTutorial(L"HintMap");
  // Tested after the close above, so the click that ends the hint is not held back by it.
  return IsTutorialShown(*this, L"HintMap", true) ? 0 : 1;
}
