/*
 * Shows a popup that names a file by the part before the first dot, so "Anna.dat" is shown as
 * "Anna".
 */
#include "Interface/UserDestroyMenu.h"

#include <vector>

#include "Helpers.h"

CUserDestroyMenu* mUserDestroyMenu = nullptr;

CUserDestroyMenu::CUserDestroyMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent)
    : CInterfaceForm(core, parent) {
  mPopup = true;
  mEndAction = END_HIDE;
  mShowSetsVisible = true;
  mShowPlacesAtOnce = true;
  mMotion.slides = true;
  mMotion.openFrom = qvxmath::Vec3(124.0f, 0.0f, -36.0f);
  mMotion.closeTo = qvxmath::Vec3(-362.0f, 0.0f, -64.0f);
  mMotion.closeScale = 0.2f;
  mShowPoint = qvxmath::Vec3(104.0f, 0.0f, -66.0f);
}

void CUserDestroyMenu::Show(const std::wstring& fileName) {
  CInterfaceForm::Show();
  std::vector<std::wstring> pieces;
  SplitString(fileName, L".", pieces);
  // If the split yields no pieces, the whole name is shown, which also keeps pieces[0] from being
  // read on an empty vector.
  if (qvxgame::CGUIBaseObject* label = GetChild(L"Name")) label->SetText(pieces.empty() ? fileName : pieces[0]);
}
