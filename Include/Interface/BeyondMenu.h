#pragma once
// A notice over the game in state 8 with two wordings, chosen by the
// collection counter when it is shown.
#include "Interface/InterfaceForm.h"

class CBeyondMenu : public CInterfaceForm {
 public:
  CBeyondMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  void Show() override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
};

extern CBeyondMenu* mBeyondMenu;
