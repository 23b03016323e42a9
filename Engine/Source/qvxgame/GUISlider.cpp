/*
 * A slider whose value runs from 0 to 1 across the width of its rectangle. Presses and drags turn
 * the pointer's x into the value through ValueFromPoint, and RenderAlways places the thumb from
 * the same value. SetValue is the gate that keeps the range, for loaded values too. The command is
 * fired on release, not while dragging.
 */
#include "qvxgame/GUISlider.h"

#include <algorithm>
#include <cmath>

#include "GUIShared.h"

namespace qvxgame {

CGUISlider::CGUISlider(CGameCore* core, CGUIBaseObject* parent) : CGUIBaseObject(core, parent, EGUIKind::Slider) {}

long CGUISlider::LoadProperty(const TiXmlElement* e, int flags) {
  long r = CGUIBaseObject::LoadProperty(e, flags);
  if (r < 0) return r;
  SetValue(gui::AttrFloat(e, L"Value", mValue));
  mThumbSprite = gui::AttrText(e, L"ThumbSprite", mThumbSprite);
  mThumbWidth = gui::AttrFloatIn(e, L"ThumbWidth", mThumbWidth, 0.0f, gui::kLayoutReach);
  mThumbHeight = gui::AttrFloatIn(e, L"ThumbHeight", mThumbHeight, 0.0f, gui::kLayoutReach);
  return 0;
}

// NaN and infinity become 0, since clamp alone would let NaN through.
void CGUISlider::SetValue(float value) { mValue = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

void CGUISlider::ValueFromPoint(const qvxmath::Vec3& p) {
  qvxmath::Rect2 r;
  // An empty or reversed width would divide by zero or flip the direction, so the value stays as
  // it was. With left 100 and right 300, x 150 gives 0.25.
  if (!GetRect(r) || r.right <= r.left) return;
  SetValue((p.x - r.left) / (r.right - r.left));
}

void CGUISlider::OnPress(const SGUIInput& in) { ValueFromPoint(in.point); }
void CGUISlider::OnDrag(const SGUIInput& in) {
  if (in.hasPoint) ValueFromPoint(in.point);
}

long CGUISlider::UpdateInput(float dt, const SGUIInput& in, bool allowHover) {
  const bool wasPressed = mPressed;
  long ev = CGUIBaseObject::UpdateInput(dt, in, allowHover);
  // Letting go commits the value wherever the pointer is.
  if (wasPressed && (ev & GUI_EVENT_RELEASE)) {
    if (in.hasPoint) ValueFromPoint(in.point);
    FireCommand(mCommand, -1);
  }
  return mEvent;
}

long CGUISlider::RenderAlways() {
  const float a = GetRenderAlpha();
  RenderLook(GetCurrentLook(), a);
  qvxmath::Rect2 r;
  if (!mThumbSprite.empty() && GetRect(r)) {
    // A thumb width or height of 0 falls back to the rectangle's height.
    const float x = r.left + (r.right - r.left) * mValue, z = (r.top + r.bottom) * 0.5f;
    gui::DrawSprite(this, mThumbSprite, x, z, mThumbWidth > 0 ? mThumbWidth : r.bottom - r.top,
                    mThumbHeight > 0 ? mThumbHeight : r.bottom - r.top, a, mTint, mRender2D);
  }
  return 0;
}

}  // namespace qvxgame
