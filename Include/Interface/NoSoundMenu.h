#pragma once
// The notice that no sound output could be opened; shown by the main menu.
#include "Interface/InterfaceForm.h"

class CNoSoundMenu : public CInterfaceForm {
 public:
  CNoSoundMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
};

extern CNoSoundMenu* mNoSoundMenu;
