#pragma once
// A form: a layout file of controls (docs/formats.md, "Form layouts"). The
// form owns its controls; they stand in it, so moving, scaling or fading the
// form moves, scales and fades them. Update runs the controls: the topmost
// one under the pointer gets hover and press, and a click fires its command
// inside Update. Forms of the game derive from this class and read their own
// elements in an override of LoadProperty, after calling this one.
#include <memory>
#include <string>
#include <vector>

#include "qvxgame/GUIBaseObject.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CGUIForm : public CGUIBaseObject {
 public:
  CGUIForm(CGameCore* core, CGUIBaseObject* parent = nullptr);
  ~CGUIForm() override;

  using CGUIBaseObject::Load;
  // Reads a layout file and calls LoadProperty with its Form element.
  // 0 on success; negative, with a log entry, when the file is missing or
  // malformed or LoadProperty fails. A failed load leaves an empty form.
  virtual long Load(const std::wstring& file, int flags);
  // The same with the model and click-mesh files given (they take the place
  // of the layout's own) and a default text section (empty: the layout's).
  virtual long Load(const std::wstring& file, const std::wstring& modelFile, const std::wstring& clickFile,
                    const std::wstring& section, int flags);
  // Reads a layout held in an element of another file (a Form element).
  long Load(const TiXmlElement* element, int flags) override;
  // Reads the form's attributes and makes its controls.
  long LoadProperty(const TiXmlElement* element, int flags) override;
  int Load(int flags) override;    // the controls' resources again
  int UnLoad(int flags) override;  // drops the controls' resources
  void Release(int flags = 0) override;

  long Render() override;
  long RenderAlways() override;
  long UpdateInput(float dt, const SGUIInput& input, bool allowHover) override;
  void ClearState() override;
  void ReInit() override;
  void ReLoadTexts() override;
  void SetRender2D(bool on) override;
  void UpdateTempMatrix() override;
  bool IsInteractive() const override { return true; }
  bool HitTest(const qvxmath::Vec3& point) const override;

  // The control of that name (exact), null when the layout has none.
  CGUIBaseObject* GetChild(const std::wstring& name) const;
  // The control after "previous" in layout order (null: the first); null at the end.
  CGUIBaseObject* IterateChild(const CGUIBaseObject* previous) const;
  int GetChildCount() const { return int(mChildren.size()); }
  // Adds a control made by code; the form owns it from then on.
  CGUIBaseObject* AddChild(std::unique_ptr<CGUIBaseObject> child);
  // The control the pointer was over in the last Update, null when none.
  CGUIBaseObject* GetPicked() const { return mPicked; }
  const std::wstring& GetFileName() const { return mFile; }

  // Makes a control for a layout element name ("Button", "Label", ...); null
  // for a name that is no control.
  static std::unique_ptr<CGUIBaseObject> CreateControl(const std::wstring& element, CGameCore* core,
                                                       CGUIBaseObject* parent);

 protected:
  std::vector<std::unique_ptr<CGUIBaseObject>> mChildren;
  CGUIBaseObject* mPicked = nullptr;
  std::wstring mFile;
  std::wstring mForcedModelFile, mForcedClickFile, mForcedSection;
};

}  // namespace qvxgame

#pragma GCC visibility pop
