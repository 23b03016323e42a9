/*
 * A popup that chooses one of two title and text pairs on each Show, from the current user's ghost
 * count.
 */
#include "Interface/BeyondMenu.h"

#include "Logic/UserInfo.h"

CBeyondMenu* mBeyondMenu = nullptr;

CBeyondMenu::CBeyondMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent) : CInterfaceForm(core, parent) {
  mPopup = true;
  mEndAction = END_HIDE;
  mShowSetsVisible = true;
  mShowPlacesAtOnce = true;
}

void CBeyondMenu::Show() {
  CInterfaceForm::Show();
  // Only a count of exactly 1 picks the First pair; 0 gives the All pair, just as 2 does.
  const bool first = mCurrentUser.GhostsFound == 1;
  auto show = [this](const wchar_t* name, bool on) {
    if (qvxgame::CGUIBaseObject* child = GetChild(name)) child->SetVisible(on ? 1 : 0);
  };
  show(L"TextFirst", first);
  show(L"TitleFirst", first);
  show(L"TextAll", !first);
  show(L"TitleAll", !first);
}

long CBeyondMenu::Update(float dt, qvxgame::CMouseCursor* cursor) {
  if (!GetVisible()) return 0;
  return CInterfaceForm::Update(dt, cursor);
}
