#pragma once
// A horizontal slider with a value from 0 to 1: pressing the track puts the
// thumb under the pointer, dragging moves it, and letting go fires the
// command once.
#include <string>

#include "qvxgame/GUIBaseObject.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CGUISlider : public CGUIBaseObject {
 public:
  explicit CGUISlider(CGameCore* core, CGUIBaseObject* parent = nullptr);

  long LoadProperty(const TiXmlElement* element, int flags) override;
  long RenderAlways() override;
  long UpdateInput(float dt, const SGUIInput& input, bool allowHover) override;

  void SetValue(float value);
  float GetValue() const { return mValue; }

 protected:
  void OnPress(const SGUIInput& input) override;
  void OnDrag(const SGUIInput& input) override;
  void OnClick(const SGUIInput&) override {}
  void ValueFromPoint(const qvxmath::Vec3& p);

  float mValue = 0.0f;
  std::wstring mThumbSprite;
  float mThumbWidth = 0.0f, mThumbHeight = 0.0f;
};

}  // namespace qvxgame

#pragma GCC visibility pop
