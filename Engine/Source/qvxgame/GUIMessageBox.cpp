/*
 * Runs a dialog on top of CGUIForm, using controls found by fixed names in the layout. The caller
 * loads it, sets text, captions and check box, opens it with VisibleBox, then calls UpdateBox each
 * frame until the result contains GUI_BOX_CLOSED. Bind caches raw pointers to children the form
 * owns, so it has to run again whenever those children are replaced or released. A control missing
 * from the layout is null and its settings are skipped.
 */
#include "qvxgame/GUIMessageBox.h"

#include <algorithm>

#include "GUIShared.h"
#include "qvxgame/GUICheckBox.h"
#include "qvxgame/GUILabel.h"

namespace qvxgame {

CGUIMessageBox::CGUIMessageBox(CGameCore* core, CGUIBaseObject* parent) : CGUIForm(core, parent) {
  // The CGUIForm constructor has already set the kind to Form, so it is replaced here.
  mKind = EGUIKind::MessageBox;
  mVisible = 0;  // closed until VisibleBox opens it
}

long CGUIMessageBox::LoadProperty(const TiXmlElement* e, int flags) {
  long r = CGUIForm::LoadProperty(e, flags);
  // Runs before the result is checked, because the form may have destroyed the old children even
  // when loading failed.
  Bind();
  if (r < 0) return r;
  Clear();
  return 0;
}

void CGUIMessageBox::Release(int flags) {
  CGUIForm::Release(flags);
  // With no children left, the lookups return null and the cached pointers are cleared.
  Bind();  // the controls are gone
  mVisible = 0;
}

void CGUIMessageBox::Bind() {
  // The casts give null if the named control is of another type. The buttons need no cast, so a
  // control of any kind can serve as one.
  mTextLabel = dynamic_cast<CGUILabel*>(GetChild(L"Text"));
  mTitleLabel = dynamic_cast<CGUILabel*>(GetChild(L"Title"));
  mButtons[0] = GetChild(L"BOk");
  mButtons[1] = GetChild(L"BCancel");
  mButtons[2] = GetChild(L"BClose");
  mCheck = dynamic_cast<CGUICheckBox*>(GetChild(L"Check"));
}

void CGUIMessageBox::Clear() {
  if (mTextLabel) mTextLabel->SetText(L"");
  if (mTitleLabel) mTitleLabel->SetText(L"");
  for (auto* b : mButtons)
    if (b) b->SetVisible(0);
  if (mCheck) {
    mCheck->SetVisible(0);
    mCheck->SetCheck(0);
  }
  SetVisible(0);
  ClearState();
}

static void SetLabel(CGUILabel* l, const std::wstring& text, int wrap, const std::wstring& font, float maxLength) {
  if (!l) return;
  (void)font;
  l->SetWrap(wrap, std::max(0.0f, maxLength));
  l->SetText(text);
  // Empty text hides the label, so a title or message can be left out by passing an empty string.
  l->SetVisible(!text.empty());
}

void CGUIMessageBox::SetText3D(const std::wstring& text, int wrap, const std::wstring& font, float maxLength) {
  SetLabel(mTextLabel, text, wrap, font, maxLength);
}

void CGUIMessageBox::SetTitle3D(const std::wstring& title, int wrap, const std::wstring& font, float maxLength) {
  SetLabel(mTitleLabel, title, wrap, font, maxLength);
}

void CGUIMessageBox::SetButtonProperty(const std::wstring& ok, const std::wstring& cancel, const std::wstring& close) {
  // The order must match mButtons as filled by Bind. An empty caption hides its button, which then
  // can't close the box.
  const std::wstring* captions[3] = {&ok, &cancel, &close};
  for (int i = 0; i < 3; ++i) {
    if (!mButtons[i]) continue;
    mButtons[i]->SetVisible(!captions[i]->empty());
    mButtons[i]->SetText(*captions[i]);
    mButtons[i]->ClearState();
  }
}

void CGUIMessageBox::SetCheckProperty(int shown, const std::wstring& text) {
  if (!mCheck) return;
  mCheck->SetVisible(shown != 0);
  mCheck->SetText(text);
}

void CGUIMessageBox::VisibleBox(int side, int vertical) {
  mSide = side;
  mVertical = vertical;
  // The search goes from specific to general: side 2 and vertical 1 try "Frame2_1", then "Frame2",
  // then "Frame".
  const std::wstring exact = L"Frame" + std::to_wstring(side) + L"_" + std::to_wstring(vertical);
  const std::wstring bySide = L"Frame" + std::to_wstring(side);
  CGUIBaseObject* chosen = GetChild(exact);
  if (!chosen) chosen = GetChild(bySide);
  if (!chosen) chosen = GetChild(L"Frame");
  for (auto& c : mChildren)
    if (c->GetName().rfind(L"Frame", 0) == 0) c->SetVisible(c.get() == chosen);
  SetVisible(1);
  ClearState();
}

long CGUIMessageBox::UpdateBox(float dt, CMouseCursor* cursor) {
  return UpdateBoxInput(dt, gui::GatherInput(mGameCore, cursor, mRender2D));
}

long CGUIMessageBox::UpdateBoxInput(float dt, const SGUIInput& input) {
  if (!mVisible) return 0;
  // Must come before the loop below, which reads the click events this call leaves in the buttons.
  long result = UpdateInput(dt, input, true);
  bool closed = false;
  for (auto* b : mButtons)
    if (b && b->GetVisible() && (b->GetEvent() & GUI_EVENT_CLICK)) closed = true;
  // The checked flag is reported on each update while the visible box is ticked, not just on
  // closing.
  if (mCheck && mCheck->GetVisible() && mCheck->GetCheck()) result |= GUI_BOX_CHECKED;
  if (closed) {
    result |= GUI_BOX_CLOSED;
    // The result is complete by now, so clearing the state on closing doesn't lose the click for
    // the caller.
    CloseBox();
  }
  return result;
}

void CGUIMessageBox::CloseBox() {
  SetVisible(0);
  ClearState();
}

int CGUIMessageBox::GetCheck() const { return mCheck ? mCheck->GetCheck() : 0; }

// Joins the form's own rectangle with those of its visible children. For example, (0, 0, 10, 10)
// and (5, -2, 20, 8) in left, top, right, bottom order give (0, -2, 20, 10). With no rectangle at
// all, out is reset and the result is false.
bool CGUIMessageBox::GetRectRender2D(qvxmath::Rect2& out) const {
  bool any = false;
  qvxmath::Rect2 u;
  auto add = [&](const qvxmath::Rect2& r) {
    // The first rectangle is copied as it is; joining it with a default one could stretch the
    // result to a place nothing occupies.
    if (!any) {
      u = r;
      any = true;
      return;
    }
    u = qvxmath::Rect2(std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                       std::max(u.bottom, r.bottom));
  };
  qvxmath::Rect2 r;
  if (CGUIBaseObject::GetRect(r)) add(r);
  for (const auto& c : mChildren)
    if (c->GetVisible() && c->GetRect(r)) add(r);
  out = any ? u : qvxmath::Rect2();
  return any;
}

}  // namespace qvxgame
