/*
 * Lets the player choose between casual and expert play. Both commands go through
 * ChooseDifficulty, which closes the window, writes the choice to mCurrentUser and calls the hook
 * for the recharge times.
 */
#include "Interface/SelectDifficultyMenu.h"

#include "Interface/FormHooks.h"
#include "Logic/UserInfo.h"

CSelectDifficultyMenu* mSelectDifficultyMenu = nullptr;

CSelectDifficultyMenu::CSelectDifficultyMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent)
    : CInterfaceForm(core, parent) {
  mMotion.slides = true;
  mMotion.openFrom = qvxmath::Vec3(4.0f, 0.0f, 584.0f);
  mMotion.closeTo = qvxmath::Vec3(-512.0f, 0.0f, 4.0f);
  mMotion.closeScale = 0.2f;
  mMotion.dimmerFactor = 0.7f;
  // The same point as the start of the slide, so the two must stay equal if either is moved.
  mShowPoint = mMotion.openFrom;
  mEndAction = END_HIDE;
  mShowSetsVisible = true;
  AddCommand(L"BCasualClick", &CSelectDifficultyMenu::CmdCasual);
  AddCommand(L"BExpertClick", &CSelectDifficultyMenu::CmdExpert);
}

long CSelectDifficultyMenu::LoadProperty(const TiXmlElement* element, int flags) {
  const long result = CInterfaceForm::LoadProperty(element, flags);
  CreateDimmer("Interface\\SelectDifficulty", 36);
  return result;
}

long CSelectDifficultyMenu::Render() {
  // A hidden form returns before the base call, so its dimmer is not drawn either.
  if (!GetVisible()) return 0;
  return CInterfaceForm::Render();
}

static void ChooseDifficulty(int difficulty, int showTips) {
  if (mSelectDifficultyMenu) mSelectDifficultyMenu->Close();
  mCurrentUser.Difficulty = difficulty;
  mCurrentUser.ShowTips = showTips;
  // Called last so that the hook finds the new difficulty in mCurrentUser. The profile is not
  // saved in this function.
  mFormHooks.CallSetRechargeTimes();
}

void CSelectDifficultyMenu::CmdCasual(qvxgame::CGUIBaseObject*, int) { ChooseDifficulty(DIFFICULTY_CASUAL, 1); }
void CSelectDifficultyMenu::CmdExpert(qvxgame::CGUIBaseObject*, int) { ChooseDifficulty(DIFFICULTY_EXPERT, 0); }
