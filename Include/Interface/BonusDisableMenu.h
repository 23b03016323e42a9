#pragma once
// The notice that a picture of the extras is still locked. It finds its
// "BOk" button on every frame and also runs its other children.
#include "Interface/InterfaceForm.h"

class CBonusDisableMenu : public CInterfaceForm {
 public:
  CBonusDisableMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  void Show() override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
};

extern CBonusDisableMenu* mBonusDisableMenu;
