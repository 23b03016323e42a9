/*
 * Keeps one line of typed text with a length limit. A press gives focus, OnFrame passes the
 * frame's characters to Type while focus is held, and Enter fires the command.
 */
#include "qvxgame/GUIEditBox.h"

#include <algorithm>

#include "GUIShared.h"

namespace qvxgame {

CGUIEditBox::CGUIEditBox(CGameCore* core, CGUIBaseObject* parent) : CGUIBaseObject(core, parent, EGUIKind::EditBox) {
  mAlign = 0;
}

long CGUIEditBox::LoadProperty(const TiXmlElement* e, int flags) {
  long r = CGUIBaseObject::LoadProperty(e, flags);
  if (r < 0) return r;
  SetMaxLength(gui::AttrInt(e, L"MaxLength", mMaxLength));
  mFocus = gui::AttrInt(e, L"Focus", mFocus) != 0;
  SetText(mText);
  return 0;
}

// The limit stays within 1 to 1024, and text already longer is cut: "hello" with a limit of 3
// becomes "hel".
void CGUIEditBox::SetMaxLength(int length) {
  mMaxLength = std::clamp(length, 1, 1024);
  if (int(mText.size()) > mMaxLength) mText.resize(size_t(mMaxLength));
}

void CGUIEditBox::SetText(const std::wstring& text) {
  mText.clear();
  for (wchar_t c : text)
    if (c >= 32 && c != 127 && int(mText.size()) < mMaxLength) mText += c;
}

// Characters are handled in order, so "ab" followed by backspace (8) leaves "a". Enter (13) keeps
// the text; other control codes and characters past the limit are dropped.
void CGUIEditBox::Type(const std::wstring& typed) {
  for (wchar_t c : typed) {
    if (c == 8) {
      if (!mText.empty()) mText.pop_back();
    } else if (c == 13) {
      if (!mCommand.empty()) FireCommand(mCommand, -1);
    } else if (c >= 32 && c != 127 && int(mText.size()) < mMaxLength) {
      mText += c;
    }
  }
}

void CGUIEditBox::OnPress(const SGUIInput&) { mFocus = 1; }

// A click only gives the focus; the command is Enter's.
void CGUIEditBox::OnClick(const SGUIInput&) {}

void CGUIEditBox::OnFrame(float, const SGUIInput& in) {
  if (mFocus && !in.typed.empty()) Type(in.typed);
}

long CGUIEditBox::RenderAlways() {
  const float a = GetRenderAlpha();
  RenderLook(GetCurrentLook(), a);
  // The caret goes on a copy, so it doesn't count towards mMaxLength or end up in the text.
  const std::wstring shown = mFocus ? mText + L"|" : mText;
  if (!shown.empty()) RenderText(shown, a);
  return 0;
}

}  // namespace qvxgame
