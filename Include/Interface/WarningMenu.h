#pragma once
// Asks before the player switches campaigns, because switching resets the
// profile's progress. "BYes" resets, switches and starts the game at the
// end of the closing; "BNo" closes without a change.
#include "Interface/InterfaceForm.h"

class CWarningMenu : public CInterfaceForm {
 public:
  CWarningMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);

  long LoadProperty(const TiXmlElement* element, int flags) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void Show() override;
};

extern CWarningMenu* mWarningMenu;
