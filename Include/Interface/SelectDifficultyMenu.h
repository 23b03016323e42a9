#pragma once
// The choice between the casual and the expert game, over the running game
// for a profile that has not chosen yet. The game does not advance while it
// is visible; its closing only hides it.
#include "Interface/InterfaceForm.h"

class CSelectDifficultyMenu : public CInterfaceForm {
 public:
  CSelectDifficultyMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  long LoadProperty(const TiXmlElement* element, int flags) override;
  // Nothing while hidden.
  long Render() override;

  static void CmdCasual(qvxgame::CGUIBaseObject* object, int index);
  static void CmdExpert(qvxgame::CGUIBaseObject* object, int index);
};

extern CSelectDifficultyMenu* mSelectDifficultyMenu;
