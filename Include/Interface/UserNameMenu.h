#pragma once
// The name entry for a new profile: from the list (state 6), on the first
// start without any profile (28) and from the play command (7).
#include <string>

#include "Interface/InterfaceForm.h"

namespace qvxgame {
class CGUIEditBox;
}

class CUserNameMenu : public CInterfaceForm {
 public:
  CUserNameMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  long LoadProperty(const TiXmlElement* element, int flags) override;
  void Show() override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  qvxgame::CGUIEditBox* GetEdit() const { return mEdit; }

  // True when the text has a character other than a blank.
  static bool HasName(const std::wstring& text);
  // The state the create command leads to for a typed name in the current
  // state, and whether the profile may be made: a taken name or one the
  // profile file cannot hold goes to the taken-name notice (14).
  static int CreateTarget(const std::wstring& text, int gameState, bool& create);

  static void CmdOk(qvxgame::CGUIBaseObject* object, int index);
  static void CmdCancel(qvxgame::CGUIBaseObject* object, int index);

 protected:
  void UpdateKeys() override;

  qvxgame::CGUIEditBox* mEdit = nullptr;
  qvxgame::CGUIBaseObject* mOk = nullptr;
  qvxgame::CGUIBaseObject* mCancel = nullptr;
};

extern CUserNameMenu* mUserNameMenu;
