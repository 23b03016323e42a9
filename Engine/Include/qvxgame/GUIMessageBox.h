#pragma once
// A message box: a form whose layout has the controls "Text" and "Title"
// (labels), "BOk", "BCancel", "BClose" (buttons), "Check" (a check box) and
// frames named "Frame<side>" or "Frame<side>_<vertical>", of which
// VisibleBox shows the one for the side the box stands on. A click on any of
// its buttons closes it: UpdateBox then has bit 0x80, and 0x20 while the
// check box is ticked.
#include "qvxgame/GUIForm.h"
#include "qvxmath/Rect2.h"

#pragma GCC visibility push(default)

namespace qvxgame {

enum : int {
  GUI_BOX_CHECKED = 0x20,  // the check box is shown and ticked
  GUI_BOX_CLOSED = 0x80,   // the box closed itself through one of its buttons
};

class CGUILabel;
class CGUICheckBox;

class CGUIMessageBox : public CGUIForm {
 public:
  CGUIMessageBox(CGameCore* core, CGUIBaseObject* parent = nullptr);

  long LoadProperty(const TiXmlElement* element, int flags) override;
  void Release(int flags = 0) override;

  // Empty texts, no buttons, no check box; the box is hidden.
  void Clear();
  // The text and the title: wrapped at maxLength when "wrap" is set; "font"
  // replaces the layout's font when not empty.
  void SetText3D(const std::wstring& text, int wrap, const std::wstring& font, float maxLength);
  void SetTitle3D(const std::wstring& title, int wrap, const std::wstring& font, float maxLength);
  // The captions of the three buttons; an empty caption hides that button.
  void SetButtonProperty(const std::wstring& ok, const std::wstring& cancel, const std::wstring& close);
  // Shows or hides the check box, with its text.
  void SetCheckProperty(int shown, const std::wstring& text);
  // Shows the box with the frame for a side (0, 1, 2) and a vertical code (0, 4, 8).
  void VisibleBox(int side, int vertical);
  // One frame of the open box; returns its event bits with 0x80 / 0x20.
  long UpdateBox(float dt, CMouseCursor* cursor);
  long UpdateBoxInput(float dt, const SGUIInput& input);
  // Hides the box.
  void CloseBox();
  int GetCheck() const;
  // The rectangle the box's visible parts cover in the plane (see
  // CGUIBaseObject::GetRect); false and a zero rectangle when none.
  bool GetRectRender2D(qvxmath::Rect2& out) const;
  int GetSide() const { return mSide; }
  int GetVertical() const { return mVertical; }

 protected:
  void Bind();

  CGUILabel* mTextLabel = nullptr;
  CGUILabel* mTitleLabel = nullptr;
  CGUIBaseObject* mButtons[3] = {nullptr, nullptr, nullptr};
  CGUICheckBox* mCheck = nullptr;
  int mSide = 0;
  int mVertical = 0;
};

}  // namespace qvxgame

#pragma GCC visibility pop
