#pragma once
// The notice that no more profiles can be made (state 29).
#include "Interface/InterfaceForm.h"

class CUserNameMenuMnogo : public CInterfaceForm {
 public:
  CUserNameMenuMnogo(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);

  static void CmdOk(qvxgame::CGUIBaseObject* object, int index);

 protected:
  void UpdateKeys() override;
};

extern CUserNameMenuMnogo* mUserNameMenuMnogo;
