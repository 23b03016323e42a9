/*
 * Sets up a popup that slides in from one fixed offset and out to another; showing, updating and
 * closing are left to CInterfaceForm.
 */
#include "Interface/BadWindowModeMenu.h"

CBadWindowModeMenu* mBadWindowModeMenu = nullptr;

CBadWindowModeMenu::CBadWindowModeMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent)
    : CInterfaceForm(core, parent) {
  mPopup = true;
  mEndAction = END_HIDE;
  mShowSetsVisible = true;
  mShowPlacesAtOnce = true;
  mMotion.slides = true;
  mMotion.openFrom = qvxmath::Vec3(124.0f, 0.0f, -36.0f);
  mMotion.closeTo = qvxmath::Vec3(-362.0f, 0.0f, -64.0f);
  mShowPoint = qvxmath::Vec3(104.0f, 0.0f, -66.0f);
}
