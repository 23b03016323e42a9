#pragma once
// The confirmation before a profile is deleted (state 13); its label "Name"
// holds the name to delete.
#include "Interface/InterfaceForm.h"

class CUserDeleteMenu : public CInterfaceForm {
 public:
  CUserDeleteMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  long LoadProperty(const TiXmlElement* element, int flags) override;
  qvxgame::CGUIBaseObject* GetNameLabel() const { return mNameLabel; }

  static void CmdOk(qvxgame::CGUIBaseObject* object, int index);
  static void CmdCancel(qvxgame::CGUIBaseObject* object, int index);

 protected:
  void UpdateKeys() override;
  qvxgame::CGUIBaseObject* mNameLabel = nullptr;
};

extern CUserDeleteMenu* mUserDeleteMenu;
