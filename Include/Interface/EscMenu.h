#pragma once
// The pause menu over the paused game (state 10): continue, options, leave.
#include "Interface/InterfaceForm.h"

class CEscMenu : public CInterfaceForm {
 public:
  CEscMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  // Resets at once, without animation or sound (alpha and scale stay).
  virtual void Hide();

  static void CmdContinue(qvxgame::CGUIBaseObject* object, int index);
  static void CmdOptions(qvxgame::CGUIBaseObject* object, int index);
  static void CmdExit(qvxgame::CGUIBaseObject* object, int index);

 protected:
  void UpdateKeys() override;
};

extern CEscMenu* mEscMenu;
