#pragma once
// The base of every control of a form (docs/formats.md, "Form layouts"). A
// control stands in its form: its matrix is its own placement times the
// form's, its drawn alpha its own times the form's. It shows one of four
// looks (normal, hover, pressed, disabled), each a model of the layout's
// model file or a sprite texture, and answers the mouse over its rectangle,
// its click mesh or its model's bounds.
//
// Per frame a control runs hover, press and release: the left button going
// down over it presses it, going up over it again clicks it. A click fires
// the control's command (CScriptFunctions) at once, inside Update.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qvxgame/BaseGeometryObject.h"
#include "qvxmath/Rect2.h"
#include "qvxmath/Vec3.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CStaticObject3D;
class CTriangleObject3D;

// Event bits of GetEvent, valid for the frame of the last Update.
enum : int {
  GUI_EVENT_NOTHING_PICKED = 0x01,  // forms: no control under the pointer
  GUI_EVENT_HOVER = 0x02,           // the pointer is over the control
  GUI_EVENT_PRESS = 0x04,           // the button went down on the control
  GUI_EVENT_RELEASE = 0x08,         // the button came up after pressing it
  GUI_EVENT_CLICK = 0x10,           // pressed and released over it: clicked
};

enum class EGUIKind { Base, Button, Label, Sprite, ClickArea, CheckBox, Slider, ListBox, EditBox, Form, MessageBox };

// What a control reads of one frame's input. "point" is the pointer in the
// form's plane: (x, 0, z) of the 2D layout for 2D forms, the scene point
// under the cursor otherwise.
struct SGUIInput {
  bool hasPoint = false;
  qvxmath::Vec3 point{0.0f, 0.0f, 0.0f};
  bool pressed = false;   // left button went down this frame
  bool held = false;      // left button is down
  bool released = false;  // left button went up this frame
  std::wstring typed;     // characters typed this frame (8 = backspace)
};

class CGUIBaseObject : public CBaseGeometryObject {
 public:
  // The looks a control can show.
  enum ELook { LOOK_NORMAL = 0, LOOK_HOVER = 1, LOOK_PRESSED = 2, LOOK_DISABLED = 3, LOOK_COUNT = 4 };

  CGUIBaseObject(CGameCore* core, CGUIBaseObject* parent, EGUIKind kind = EGUIKind::Base);
  ~CGUIBaseObject() override;
  CGUIBaseObject(const CGUIBaseObject&) = delete;
  CGUIBaseObject& operator=(const CGUIBaseObject&) = delete;

  using CBaseObject::Load;
  // Reads the control's attributes (common ones here, a kind's own in its
  // override). 0 on success, negative on a fault (logged).
  long LoadProperty(const TiXmlElement* element, int flags) override;
  // LoadProperty, then the resources (Load(flags)).
  long Load(const TiXmlElement* element, int flags) override;
  // Loads the models and click mesh the layout names; "flags" are handed on
  // to the model loader. 1 on success (a missing model is logged and skipped).
  int Load(int flags) override;
  // Drops the loaded models and click mesh; Load(flags) brings them back.
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;

  long Render() override;  // when visible
  virtual long RenderAlways();
  // Runs the control for one frame with the input of the core and cursor.
  long Update(float dt, CMouseCursor* cursor) override;
  // The same with the input given; "allowHover" false treats the pointer as
  // being elsewhere (a control above this one took it). Returns GetEvent().
  virtual long UpdateInput(float dt, const SGUIInput& input, bool allowHover);
  // Forgets hover, press and the frame's events.
  virtual void ClearState();
  int GetEvent() const { return mEvent; }

  void SetEnable(int enable);
  int GetEnable() const { return mEnable; }
  bool IsHover() const { return mHover; }
  bool IsPressed() const { return mPressed; }
  // The alpha the control is drawn with: its own times its form's.
  float GetRenderAlpha() const;
  void SetRender2D(bool on) override;
  void UpdateTempMatrix() override;

  // Whether the control answers the mouse at all (labels and sprites do not).
  virtual bool IsInteractive() const;
  // Whether the point (x and z count) lies on the control as it stands now.
  virtual bool HitTest(const qvxmath::Vec3& point) const;
  // The control's rectangle in the plane: left/right the x range, top/bottom
  // the z range (top <= bottom). False when it has no extent.
  virtual bool GetRect(qvxmath::Rect2& out) const;

  // After a change of the screen size.
  virtual void ReInit();
  // After a change of language: texts with a key are read again.
  virtual void ReLoadTexts();

  EGUIKind GetKind() const { return mKind; }
  CGUIBaseObject* GetParent() const { return mParent; }
  void SetParent(CGUIBaseObject* parent);

  const std::wstring& GetCommand() const { return mCommand; }
  void SetCommand(const std::wstring& command) { mCommand = command; }
  // The first model name of the control (its normal look, else its click
  // mesh), empty when it has none.
  const std::wstring& GetFirstNameModel() const;
  // The model names the layout lists under ModelList; null when none.
  const std::vector<std::wstring>* GetListModelName() const;
  // The text section keys are read from: the control's own, else its form's.
  std::wstring GetDefaultKeyText() const;
  // Model and click-mesh files: the control's own, else its form's.
  std::wstring GetModelFile() const;
  std::wstring GetClickFile() const;

  // Text shown on the control (a label's text, a button's caption).
  virtual void SetText(const std::wstring& text);
  const std::wstring& GetText() const { return mText; }
  // Takes the text from the text manager (section empty: the default one).
  void SetTextKey(const std::wstring& key, const std::wstring& section = L"");
  const std::wstring& GetTextKey() const { return mTextKey; }
  void SetColor(uint32_t argb) { mTextColor = argb; }
  uint32_t GetColor() const { return mTextColor; }
  const std::wstring& GetFont() const { return mFont; }
  float GetFontSize() const { return mFontSize; }

  float GetWidth() const { return mWidth; }
  float GetHeight() const { return mHeight; }
  void SetSize(float width, float height);

  const std::wstring& GetLookModelName(int look) const { return mLookModel[look]; }
  const std::wstring& GetLookSprite(int look) const { return mLookSprite[look]; }
  CStaticObject3D* GetLookModel(int look) const { return mModels[look].get(); }
  // The look the control shows now.
  virtual int GetCurrentLook() const;

 protected:
  // Hooks of UpdateInput for the kinds.
  virtual void OnPress(const SGUIInput& input);
  virtual void OnDrag(const SGUIInput& input);
  virtual void OnClick(const SGUIInput& input);
  virtual void OnFrame(float dt, const SGUIInput& input);
  // While disabled and visible; "hit" tells whether the pointer is on it.
  virtual void OnDisabledInput(bool hit, const SGUIInput& input);
  // Calls a command by name with this control; a name nobody registered is logged.
  void FireCommand(const std::wstring& name, int index);
  // Draws a look (its model, else its sprite; the normal look when it lacks one).
  void RenderLook(int look, float alpha);
  // Draws the text in the control's box.
  void RenderText(const std::wstring& text, float alpha) const;
  // The centre (x, z) and size the control's box has in the plane now.
  virtual void GetBox(float& x, float& z, float& w, float& h) const;
  void RefreshChildMatrices();
  std::wstring LookUpText() const;

  CGUIBaseObject* mParent = nullptr;
  EGUIKind mKind;
  int mEnable = 1;
  int mEvent = 0;
  bool mHover = false;
  bool mPressed = false;
  std::wstring mCommand;
  float mWidth = 0.0f;
  float mHeight = 0.0f;
  std::wstring mModelFile, mClickFile, mSection;
  std::wstring mLookModel[LOOK_COUNT];
  std::wstring mLookSprite[LOOK_COUNT];
  std::unique_ptr<CStaticObject3D> mModels[LOOK_COUNT];
  std::wstring mClickName;
  std::unique_ptr<CTriangleObject3D> mClickMesh;
  std::vector<std::wstring> mModelList;
  int mLoadFlags = 0;
  // Text.
  std::wstring mText, mTextKey, mTextSection;
  std::wstring mFont;
  float mFontSize = 24.0f;
  uint32_t mTextColor = 0xFFFFFFFF;
  uint32_t mTint = 0xFFFFFFFF;
  int mAlign = 1;  // 0 left, 1 centre, 2 right
};

}  // namespace qvxgame

#pragma GCC visibility pop
