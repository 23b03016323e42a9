/*
 * Holds a column of text lines with at most one selected. Lines come from the layout or from
 * AddLine, and a click is turned into an index by LineAt, then selected and sent with the command.
 * mSelect is either -1 or a valid index, so the methods that remove lines or set the selection
 * must keep it in range.
 */
#include "qvxgame/GUIListBox.h"

#include <algorithm>
#include <cmath>

#include "GUIShared.h"
#include "TiXml/TiXml.h"

namespace qvxgame {

CGUIListBox::CGUIListBox(CGameCore* core, CGUIBaseObject* parent) : CGUIBaseObject(core, parent, EGUIKind::ListBox) {
  mAlign = 0;
}

long CGUIListBox::LoadProperty(const TiXmlElement* e, int flags) {
  long r = CGUIBaseObject::LoadProperty(e, flags);
  if (r < 0) return r;
  mLineHeight = gui::AttrFloatIn(e, L"LineHeight", mLineHeight, 0.0f, gui::kLayoutReach);
  // Zero passes the range check above and means a height derived from the font size; at size 24
  // that is 30.
  if (!(mLineHeight > 0.0f)) mLineHeight = gui::LineHeight(mFontSize);
  mSelectColor = gui::AttrColor(e, L"SelectColor", mSelectColor);
  mSelectSprite = gui::AttrText(e, L"SelectSprite", mSelectSprite);
  mLines.clear();
  for (const TiXmlElement* l = e->IterateChildrenElementUpper(L"Line", nullptr); l;
       l = e->IterateChildrenElementUpper(L"Line", l))
    mLines.push_back(gui::AttrText(l, L"Text"));
  // Must follow the reading of the lines, since SetSelect checks the index against their count.
  // Without a Select attribute a reload clears the selection.
  SetSelect(gui::AttrInt(e, L"Select", -1));
  return 0;
}

std::wstring CGUIListBox::GetLine(int index) const {
  return index >= 0 && index < GetCount() ? mLines[size_t(index)] : std::wstring();
}

void CGUIListBox::AddLine(const std::wstring& text) { mLines.push_back(text); }

void CGUIListBox::DeleteLine(int index) {
  if (index < 0 || index >= GetCount()) return;
  mLines.erase(mLines.begin() + index);
  if (mSelect == index)
    mSelect = -1;
  else if (mSelect > index)
    --mSelect;
}

void CGUIListBox::Clear() {
  mLines.clear();
  mSelect = -1;
}

// An index out of range clears the selection. No command is fired here, unlike in OnClick.
void CGUIListBox::SetSelect(int index) { mSelect = index >= 0 && index < GetCount() ? index : -1; }

int CGUIListBox::LineAt(const qvxmath::Vec3& p) const {
  qvxmath::Rect2 r;
  if (!GetRect(r) || !(mLineHeight > 0.0f)) return -1;
  if (p.x < r.left || p.x > r.right || p.z < r.top || p.z > r.bottom) return -1;
  const float scaleZ = std::sqrt(mTemp.m[8] * mTemp.m[8] + mTemp.m[9] * mTemp.m[9] + mTemp.m[10] * mTemp.m[10]);
  const float lh = mLineHeight * (scaleZ > 0.0f ? scaleZ : 1.0f);
  const int i = int(std::floor((r.bottom - p.z) / lh));
  return i >= 0 && i < GetCount() ? i : -1;
}

void CGUIListBox::OnClick(const SGUIInput& in) {
  const int line = LineAt(in.point);
  if (line < 0) return;
  mSelect = line;
  FireCommand(mCommand, line);
}

long CGUIListBox::RenderAlways() {
  const float a = GetRenderAlpha();
  RenderLook(GetCurrentLook(), a);
  qvxmath::Rect2 r;
  if (!GetRect(r)) return 0;
  const float w = r.right - r.left;
  for (int i = 0; i < GetCount(); ++i) {
    const float top = r.bottom - float(i) * mLineHeight;
    if (top - mLineHeight < r.top - 0.01f) break;  // the lines that fit
    const float cz = top - mLineHeight * 0.5f;
    // The highlight is submitted before the text so that it lies behind it.
    if (i == mSelect && !mSelectSprite.empty())
      gui::DrawSprite(this, mSelectSprite, (r.left + r.right) * 0.5f, cz, w, mLineHeight, a, mTint, mRender2D);
    gui::DrawText(this, mLines[size_t(i)], mFont, (r.left + r.right) * 0.5f, cz, w, mLineHeight, a,
                  i == mSelect ? mSelectColor : mTextColor, mAlign, mRender2D);
  }
  return 0;
}

}  // namespace qvxgame
