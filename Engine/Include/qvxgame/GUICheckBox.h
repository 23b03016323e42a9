#pragma once
// A check box: a click toggles it and then fires its command. A disabled
// box does not toggle; a click on it fires its separate disabled command
// instead (the layout's DisabledCommand), if it has one.
#include <memory>

#include "qvxgame/GUIBaseObject.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CGUICheckBox : public CGUIBaseObject {
 public:
  explicit CGUICheckBox(CGameCore* core, CGUIBaseObject* parent = nullptr);
  ~CGUICheckBox() override;

  using CGUIBaseObject::Load;
  long LoadProperty(const TiXmlElement* element, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  long RenderAlways() override;
  void UpdateTempMatrix() override;
  void SetRender2D(bool on) override;

  void SetCheck(int checked) { mChecked = checked != 0; }
  int GetCheck() const { return mChecked; }
  const std::wstring& GetDisabledCommand() const { return mDisabledCommand; }

 protected:
  void OnClick(const SGUIInput& input) override;
  void OnDisabledInput(bool hit, const SGUIInput& input) override;

  int mChecked = 0;
  std::wstring mDisabledCommand;
  std::wstring mCheckedModelName, mCheckedSprite;
  std::unique_ptr<CStaticObject3D> mCheckedModel;
  bool mDisabledPressed = false;
};

}  // namespace qvxgame

#pragma GCC visibility pop
