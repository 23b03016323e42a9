#pragma once
// The quit confirmation, shown over whatever state is current with the
// screen dimmed behind it.
#include "Interface/InterfaceForm.h"

class CExitMenu : public CInterfaceForm {
 public:
  CExitMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  long LoadProperty(const TiXmlElement* element, int flags) override;

  static void CmdYes(qvxgame::CGUIBaseObject* object, int index);
  static void CmdNo(qvxgame::CGUIBaseObject* object, int index);

 protected:
  void UpdateKeys() override;
};

extern CExitMenu* mExitMenu;
