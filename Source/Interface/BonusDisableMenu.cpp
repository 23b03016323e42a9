/*
 * A popup that animates first and then closes on a click on its BOk button.
 */
#include "Interface/BonusDisableMenu.h"

CBonusDisableMenu* mBonusDisableMenu = nullptr;

CBonusDisableMenu::CBonusDisableMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent)
    : CInterfaceForm(core, parent) {
  mPopup = true;
  mEndAction = END_HIDE;
  mShowSetsVisible = true;
  mShowPlacesAtOnce = true;
}

void CBonusDisableMenu::Show() {
  // Overrides the constructor's true and must come before the base Show.
  mShowPlacesAtOnce = false;
  CInterfaceForm::Show();
  // Runs one step with no time passed and no cursor.
  Update(0.0f, nullptr);
}

long CBonusDisableMenu::Update(float dt, qvxgame::CMouseCursor* cursor) {
  // While the animation runs, BOk is not updated and cannot close the form.
  if (mAnimState != 0) {
    UpdateAnimation(dt);
    return 0;
  }
  if (qvxgame::CGUIBaseObject* ok = GetChild(L"BOk")) {
    ok->Update(dt, cursor);
    if (ok->GetEvent() & qvxgame::GUI_EVENT_CLICK) Close();
  }
  return qvxgame::CGUIForm::Update(dt, cursor);
}
