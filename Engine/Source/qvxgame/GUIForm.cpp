/*
 * Builds a tree of controls from an XML layout and runs it as one object. LoadProperty reads the
 * form's own attributes and looks, then creates and loads a child for each element CreateControl
 * knows. The form owns its children in mChildren, and their order matters: later ones draw on top,
 * so picking searches from the back. UpdateInput picks at most one child for the pointer, updates
 * the children and merges their events. mPicked points into mChildren without owning, so it is
 * reset wherever the children are cleared.
 */
#include "qvxgame/GUIForm.h"

#include <cwctype>

#include "GUIShared.h"
#include "Platform/Text.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxgame/GUIButton.h"
#include "qvxgame/GUICheckBox.h"
#include "qvxgame/GUIClickArea.h"
#include "qvxgame/GUIEditBox.h"
#include "qvxgame/GUILabel.h"
#include "qvxgame/GUIListBox.h"
#include "qvxgame/GUISlider.h"
#include "qvxgame/GUISprite.h"

namespace qvxgame {

namespace {
bool SameName(const std::wstring& a, const wchar_t* b) { return platform::EqualsNoCase(a, b); }
}  // namespace

CGUIForm::CGUIForm(CGameCore* core, CGUIBaseObject* parent) : CGUIBaseObject(core, parent, EGUIKind::Form) {}

CGUIForm::~CGUIForm() = default;

// Element names match without regard to case. Null means the name isn't a control, which
// LoadProperty treats as an element to pass over; nested forms are not created here.
std::unique_ptr<CGUIBaseObject> CGUIForm::CreateControl(const std::wstring& el, CGameCore* core,
                                                        CGUIBaseObject* parent) {
  if (SameName(el, L"Button")) return std::make_unique<CGUIButton>(core, parent);
  if (SameName(el, L"Label")) return std::make_unique<CGUILabel>(core, parent);
  if (SameName(el, L"Sprite")) return std::make_unique<CGUISprite>(core, parent);
  if (SameName(el, L"ClickArea")) return std::make_unique<CGUIClickArea>(core, parent);
  if (SameName(el, L"CheckBox")) return std::make_unique<CGUICheckBox>(core, parent);
  if (SameName(el, L"Slider")) return std::make_unique<CGUISlider>(core, parent);
  if (SameName(el, L"ListBox")) return std::make_unique<CGUIListBox>(core, parent);
  if (SameName(el, L"EditBox")) return std::make_unique<CGUIEditBox>(core, parent);
  return nullptr;
}

// Empty strings mean no override, so this call also drops overrides left by an earlier load.
long CGUIForm::Load(const std::wstring& file, int flags) { return Load(file, L"", L"", L"", flags); }

long CGUIForm::Load(const std::wstring& file, const std::wstring& modelFile, const std::wstring& clickFile,
                    const std::wstring& section, int flags) {
  // Old controls go before the file is opened, so a missing or malformed file leaves an empty form
  // rather than the previous layout.
  Release(0);
  mFile = file;
  // Stored before parsing because LoadProperty applies them over the layout's own attributes.
  mForcedModelFile = modelFile;
  mForcedClickFile = clickFile;
  mForcedSection = section;
  TiXmlDocument doc(file);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"Load form layout %s: %hs", file.c_str(), doc.ErrorDesc().c_str());
    return -1;
  }
  const TiXmlElement* root = doc.RootElement();
  if (!root || !SameName(root->ValueUtf8(), L"Form")) {
    KEST_LOG_ERROR(L"Load form layout %s: the root element is not <Form>", file.c_str());
    return -1;
  }
  const long r = LoadProperty(root, flags);
  if (r < 0) {
    KEST_LOG_ERROR(L"Load form layout %s: the form's properties failed (%d)", file.c_str(), int(r));
    Release(0);
    return r;
  }
  return 0;
}

long CGUIForm::Load(const TiXmlElement* element, int flags) {
  Release(0);
  if (!element) {
    KEST_LOG_ERROR(L"Load form from an element: no element");
    return -1;
  }
  const long r = LoadProperty(element, flags);
  if (r < 0) {
    KEST_LOG_ERROR(L"Load form from element <%s> (row %d) failed", element->ValueUtf8().c_str(), element->Row());
    Release(0);
  }
  return r < 0 ? r : 0;
}

long CGUIForm::LoadProperty(const TiXmlElement* e, int flags) {
  if (!e) return -1;
  // Clearing here as well as in Release keeps a direct second call from adding the same controls
  // twice. It happens before the base call, so a failure there also leaves no children.
  mChildren.clear();
  mPicked = nullptr;
  long r = CGUIBaseObject::LoadProperty(e, flags);
  if (r < 0) return r;
  // The overrides have to follow the base call, which would otherwise put the layout's values
  // back, and precede the loading of looks and children.
  if (!mForcedModelFile.empty()) mModelFile = mForcedModelFile;
  if (!mForcedClickFile.empty()) mClickFile = mForcedClickFile;
  if (!mForcedSection.empty()) mSection = mForcedSection;
  // The form's own looks (a backdrop) load like a control's.
  CGUIBaseObject::Load(flags);
  for (const TiXmlElement* c = e->IterateChildrenElement(nullptr); c; c = e->IterateChildrenElement(c)) {
    const std::wstring tag = c->ValueUtf8();
    std::unique_ptr<CGUIBaseObject> child = CreateControl(tag, mGameCore, this);
    if (!child) continue;  // other elements belong to the form's own reader
    // One bad control doesn't fail the form: it is logged, destroyed with its unique_ptr at the
    // end of the pass, and the loop goes on.
    if (child->Load(c, flags) < 0) {
      KEST_LOG_WARNING(L"Form layout %s: control <%s> skipped", mFile.c_str(), tag.c_str());
      continue;
    }
    if (child->GetName().empty())
      KEST_LOG_WARNING(L"Form layout %s: a <%s> has no Name", mFile.c_str(), tag.c_str());
    else if (GetChild(child->GetName()))
      KEST_LOG_WARNING(L"Form layout %s: two controls named %s; GetChild finds the first", mFile.c_str(),
                       child->GetName().c_str());
    mChildren.push_back(std::move(child));
  }
  return 0;
}

int CGUIForm::Load(int flags) {
  CGUIBaseObject::Load(flags);
  for (auto& c : mChildren) c->Load(flags);
  return 1;
}

int CGUIForm::UnLoad(int flags) {
  // Children unload before the form, the reverse of Load. They stay in mChildren, so a later
  // Load(flags) can bring them back without reading the layout again.
  for (auto& c : mChildren) c->UnLoad(flags);
  return CGUIBaseObject::UnLoad(flags);
}

void CGUIForm::Release(int flags) {
  mChildren.clear();
  mPicked = nullptr;
  mModelList.clear();
  CGUIBaseObject::Release(flags);
}

long CGUIForm::Render() {
  if (!mVisible) return 0;
  return RenderAlways();
}

// The form's own look is drawn first and so lies behind the children. Unlike Render, this doesn't
// check the form's visibility.
long CGUIForm::RenderAlways() {
  RenderLook(LOOK_NORMAL, GetRenderAlpha());
  for (auto& c : mChildren) c->Render();
  return 0;
}

long CGUIForm::UpdateInput(float dt, const SGUIInput& in, bool allowHover) {
  mEvent = 0;
  // Resetting the event and the pick before the visibility test keeps a hidden form from reporting
  // last frame's values.
  mPicked = nullptr;
  if (!mVisible) return 0;
  // The last control drawn lies on top: it takes the pointer.
  if (allowHover && in.hasPoint)
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
      CGUIBaseObject* c = it->get();
      // Hidden and non-interactive controls are passed over, so a label above a button doesn't
      // block it.
      if (c->GetVisible() && c->IsInteractive() && c->HitTest(in.point)) {
        mPicked = c;
        break;
      }
    }
  int events = mPicked ? 0 : GUI_EVENT_NOTHING_PICKED;
  // By index: a command may add controls to the form.
  for (size_t i = 0; i < mChildren.size(); ++i) {
    CGUIBaseObject* c = mChildren[i].get();
    events |= int(c->UpdateInput(dt, in, c == mPicked));
  }
  mEvent = events;
  return mEvent;
}

// A control may reach outside the form's own area, so a hit on a visible, interactive child counts
// before the form's box is tried.
bool CGUIForm::HitTest(const qvxmath::Vec3& point) const {
  for (const auto& c : mChildren)
    if (c->GetVisible() && c->IsInteractive() && c->HitTest(point)) return true;
  return CGUIBaseObject::HitTest(point);
}

void CGUIForm::ClearState() {
  CGUIBaseObject::ClearState();
  mPicked = nullptr;
  for (auto& c : mChildren) c->ClearState();
}

void CGUIForm::ReInit() {
  CGUIBaseObject::ReInit();
  for (auto& c : mChildren) c->ReInit();
  ClearState();
}

void CGUIForm::ReLoadTexts() {
  CGUIBaseObject::ReLoadTexts();
  for (auto& c : mChildren) c->ReLoadTexts();
}

void CGUIForm::SetRender2D(bool on) {
  CGUIBaseObject::SetRender2D(on);
  for (auto& c : mChildren) c->SetRender2D(on);
}

void CGUIForm::UpdateTempMatrix() {
  CGUIBaseObject::UpdateTempMatrix();
  for (auto& c : mChildren) c->UpdateTempMatrix();
}

// The comparison is case-sensitive, unlike that of element names. The result is still owned by the
// form and dangles once the children are cleared.
CGUIBaseObject* CGUIForm::GetChild(const std::wstring& name) const {
  for (const auto& c : mChildren)
    if (c->GetName() == name) return c.get();
  return nullptr;
}

// Pass null to start, then the previous result. Null comes back after the last child, and also
// when previous isn't a child of this form. Each step searches from the front.
CGUIBaseObject* CGUIForm::IterateChild(const CGUIBaseObject* previous) const {
  if (!previous) return mChildren.empty() ? nullptr : mChildren.front().get();
  for (size_t i = 0; i + 1 < mChildren.size(); ++i)
    if (mChildren[i].get() == previous) return mChildren[i + 1].get();
  return nullptr;
}

// Takes ownership. The returned pointer survives later additions, because a growing vector moves
// the unique_ptrs and not the controls.
CGUIBaseObject* CGUIForm::AddChild(std::unique_ptr<CGUIBaseObject> child) {
  if (!child) return nullptr;
  child->SetParent(this);
  mChildren.push_back(std::move(child));
  return mChildren.back().get();
}

}  // namespace qvxgame
