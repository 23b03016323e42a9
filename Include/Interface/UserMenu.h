#pragma once
// The profile list (state 5): choose a profile, start a new one, delete one.
#include <string>

#include "Interface/InterfaceForm.h"

namespace qvxgame {
class CGUIListBox;
}

class CUserMenu : public CInterfaceForm {
 public:
  // A new profile can be started only while the list shows fewer than this.
  static constexpr int kMaxProfiles = 9;

  CUserMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  long LoadProperty(const TiXmlElement* element, int flags) override;
  void Show() override;
  // Lists every profile and selects the current one; with none of them
  // current, the first becomes current.
  virtual void FillList();
  qvxgame::CGUIListBox* GetList() const { return mList; }

  static void CmdOk(qvxgame::CGUIBaseObject* object, int index);
  static void CmdCancel(qvxgame::CGUIBaseObject* object, int index);
  static void CmdCreate(qvxgame::CGUIBaseObject* object, int index);
  static void CmdDelete(qvxgame::CGUIBaseObject* object, int index);
  static void CmdListDelete(qvxgame::CGUIBaseObject* object, int index);

  // Names compared the way profile names are: letters A to Z without case.
  static bool SameName(const std::wstring& a, const std::wstring& b);
  // Makes the named profile current and writes it as "PlayerName"; false
  // when no profile has that name.
  static bool MakeCurrent(const std::wstring& name);
  // "PlayerName" of the "Game" section of "game.ini".
  static void WritePlayerName(const std::wstring& name);

 protected:
  void UpdateKeys() override;

  qvxgame::CGUIListBox* mList = nullptr;
};

extern CUserMenu* mUserMenu;
