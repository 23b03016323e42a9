#pragma once
// Congratulates the player at the end of the main story or of the bonus
// chapter; "BOk" closes it. Showing it acknowledges the completion in the
// profile and saves the profile.
#include "Interface/InterfaceForm.h"

class CWinMenu : public CInterfaceForm {
 public:
  CWinMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  void Show() override;
};

extern CWinMenu* mWinMenu;
