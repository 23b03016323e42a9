#pragma once
// The notice that a profile file could not be read; the main menu shows it
// with the file's name and deletes the file once it has closed.
#include <string>

#include "Interface/InterfaceForm.h"

class CUserDestroyMenu : public CInterfaceForm {
 public:
  CUserDestroyMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  using CInterfaceForm::Show;
  // Shows the file's name without its extension (up to its first dot).
  virtual void Show(const std::wstring& fileName);
};

extern CUserDestroyMenu* mUserDestroyMenu;
