#pragma once
// A one-line text field. While it has the focus the characters typed in the
// window go into it, up to its maximum length; backspace removes the last
// one. Pressing it gives it the focus. Enter fires its command (the form
// decides what confirming means); Escape is left to the form.
#include <string>

#include "qvxgame/GUIBaseObject.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CGUIEditBox : public CGUIBaseObject {
 public:
  explicit CGUIEditBox(CGameCore* core, CGUIBaseObject* parent = nullptr);

  long LoadProperty(const TiXmlElement* element, int flags) override;
  long RenderAlways() override;
  void SetText(const std::wstring& text) override;

  void SetFocus(int focus) { mFocus = focus != 0; }
  int GetFocus() const { return mFocus; }
  void SetMaxLength(int length);
  int GetMaxLength() const { return mMaxLength; }
  // Applies typed characters as if they had been typed this frame.
  void Type(const std::wstring& typed);

 protected:
  void OnPress(const SGUIInput& input) override;
  void OnClick(const SGUIInput& input) override;
  void OnFrame(float dt, const SGUIInput& input) override;

  int mFocus = 0;
  int mMaxLength = 20;
};

}  // namespace qvxgame

#pragma GCC visibility pop
