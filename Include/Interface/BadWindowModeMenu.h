#pragma once
// The notice that windowed play is not possible here; shown by the options form.
#include "Interface/InterfaceForm.h"

class CBadWindowModeMenu : public CInterfaceForm {
 public:
  CBadWindowModeMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
};

extern CBadWindowModeMenu* mBadWindowModeMenu;
