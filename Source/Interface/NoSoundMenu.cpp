/*
 * Configures an interface form as a popup that is hidden when it ends.
 */
#include "Interface/NoSoundMenu.h"

CNoSoundMenu* mNoSoundMenu = nullptr;

CNoSoundMenu::CNoSoundMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent) : CInterfaceForm(core, parent) {
  mPopup = true;
  mEndAction = END_HIDE;
  mShowSetsVisible = true;
  mShowPlacesAtOnce = true;
}
