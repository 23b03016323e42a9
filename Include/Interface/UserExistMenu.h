#pragma once
// The notice that a profile of that name exists already, or that the name cannot be used (state 14).
#include "Interface/InterfaceForm.h"

class CUserExistMenu : public CInterfaceForm {
 public:
  CUserExistMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);

  static void CmdOk(qvxgame::CGUIBaseObject* object, int index);

 protected:
  void UpdateKeys() override;
};

extern CUserExistMenu* mUserExistMenu;
