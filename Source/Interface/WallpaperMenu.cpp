/*
 * Defines the notice's global pointer, null at start, and a popup form whose end action is hiding.
 */
#include "Interface/WallpaperMenu.h"

CWallpaperMenu* mWallpaperMenu = nullptr;

CWallpaperMenu::CWallpaperMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent)
    : CInterfaceForm(core, parent) {
  mPopup = true;
  mEndAction = END_HIDE;
  mShowSetsVisible = true;
  mShowPlacesAtOnce = true;
}
