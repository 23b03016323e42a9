/*
 * Shows text broken into lines and knows its measured size. Measure turns the text, font and wrap
 * settings into mLines, mTextW and mTextH, which GetBox and RenderAlways then use without
 * measuring again. A change to any of those inputs therefore has to be followed by Measure, as the
 * setters here do.
 */
#include "qvxgame/GUILabel.h"

#include <algorithm>
#include <cmath>

#include "GUIShared.h"

namespace qvxgame {

CGUILabel::CGUILabel(CGameCore* core, CGUIBaseObject* parent) : CGUIBaseObject(core, parent, EGUIKind::Label) {}

long CGUILabel::LoadProperty(const TiXmlElement* e, int flags) {
  long r = CGUIBaseObject::LoadProperty(e, flags);
  if (r < 0) return r;
  mWrap = gui::AttrInt(e, L"Wrap", mWrap) != 0;
  mMaxWidth = gui::AttrFloatIn(e, L"MaxWidth", mMaxWidth, 0.0f, gui::kLayoutReach);
  Measure();
  return 0;
}

void CGUILabel::SetText(const std::wstring& text) {
  mText = text;
  Measure();
}

void CGUILabel::SetWrap(int wrap, float maxWidth) {
  mWrap = wrap != 0;
  // A negative or NaN width becomes 0, which makes Measure wrap at the control's own width.
  mMaxWidth = std::max(0.0f, maxWidth);
  Measure();
}

void CGUILabel::SetFontSize(float size) {
  mFontSize = std::max(1.0f, size);
  Measure();
}

void CGUILabel::ReInit() {
  CGUIBaseObject::ReInit();
  Measure();
}

void CGUILabel::Measure() {
  // A limit of 0 breaks lines at newlines only. With wrapping on, mMaxWidth takes precedence over
  // mWidth.
  float limit = mWrap ? (mMaxWidth > 0.0f ? mMaxWidth : mWidth) : 0.0f;
  const gui::CTextMetric metric(mFont, mFontSize);
  mLines = mText.empty() ? std::vector<std::wstring>() : metric.Wrap(mText, limit);
  mTextW = 0.0f;
  for (const auto& l : mLines) mTextW = std::max(mTextW, metric.Width(l));
  // Without a usable font, three lines at size 24 give 3 * 30 = 90.
  mTextH = float(mLines.size()) * metric.LineHeight();
}

void CGUILabel::GetTextSize(float& width, float& height) const {
  width = mTextW;
  height = mTextH;
}

void CGUILabel::GetBox(float& x, float& z, float& w, float& h) const {
  CGUIBaseObject::GetBox(x, z, w, h);
  // The lengths of the matrix's first and third rows are the x and z scales. The measured text is
  // unscaled, so a width of 120 at scale 2 fills in as 240 when the layout gave none.
  const float sx = std::sqrt(mTemp.m[0] * mTemp.m[0] + mTemp.m[1] * mTemp.m[1] + mTemp.m[2] * mTemp.m[2]);
  const float sz = std::sqrt(mTemp.m[8] * mTemp.m[8] + mTemp.m[9] * mTemp.m[9] + mTemp.m[10] * mTemp.m[10]);
  if (w <= 0.0f) w = mTextW * sx;
  if (h <= 0.0f) h = mTextH * sz;
}

long CGUILabel::RenderAlways() {
  const float a = GetRenderAlpha();
  RenderLook(LOOK_NORMAL, a);
  if (mLines.empty()) return 0;
  std::wstring joined;
  // Rejoining the measured lines with newlines makes the drawn breaks the ones Measure chose.
  for (size_t i = 0; i < mLines.size(); ++i) {
    if (i) joined += L'\n';
    joined += mLines[i];
  }
  float x, z, w, h;
  GetBox(x, z, w, h);
  gui::DrawText(this, joined, mFont, x, z, w, h, a, mTextColor, mAlign, mRender2D, mFontSize);
  return 0;
}

}  // namespace qvxgame
