#pragma once
// The notice that the desktop wallpaper was set; shown by the extras form.
#include "Interface/InterfaceForm.h"

class CWallpaperMenu : public CInterfaceForm {
 public:
  CWallpaperMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
};

extern CWallpaperMenu* mWallpaperMenu;
