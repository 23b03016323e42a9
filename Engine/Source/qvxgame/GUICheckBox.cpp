/*
 * Adds an on/off state to CGUIBaseObject: a click flips mChecked and fires the command, and
 * drawing picks a look from that state. The checked model is a separate object beside the base
 * looks, so the overrides here pass it the same matrix and 2D mode. A disabled box follows its own
 * press and release and can fire a second command.
 */
#include "qvxgame/GUICheckBox.h"

#include "GUIShared.h"
#include "qvxcore/Log.h"
#include "qvxgame/StaticObject3D.h"

namespace qvxgame {

CGUICheckBox::CGUICheckBox(CGameCore* core, CGUIBaseObject* parent)
    : CGUIBaseObject(core, parent, EGUIKind::CheckBox) {}

CGUICheckBox::~CGUICheckBox() = default;

long CGUICheckBox::LoadProperty(const TiXmlElement* e, int flags) {
  long r = CGUIBaseObject::LoadProperty(e, flags);
  if (r < 0) return r;
  mChecked = gui::AttrInt(e, L"Checked", mChecked) != 0;
  mDisabledCommand = gui::AttrText(e, L"DisabledCommand", mDisabledCommand);
  mCheckedModelName = gui::AttrText(e, L"ModelChecked", mCheckedModelName);
  mCheckedSprite = gui::AttrText(e, L"SpriteChecked", mCheckedSprite);
  return 0;
}

int CGUICheckBox::Load(int flags) {
  CGUIBaseObject::Load(flags);
  // Dropping the old model first means a failed reload leaves none, and RenderAlways then falls
  // back to the checked sprite or the current look. A missing model is logged and the result is
  // still 1.
  mCheckedModel.reset();
  const std::wstring file = GetModelFile();
  if (!mCheckedModelName.empty() && !file.empty()) {
    auto m = std::make_unique<CStaticObject3D>(mGameCore);
    if (m->LoadModel(file, mCheckedModelName, flags, 0)) {
      m->SetRender2D(mRender2D);
      m->SetLocationMatrix(mTemp);
      mCheckedModel = std::move(m);
    } else {
      KEST_LOG_WARNING(L"Form layout: check box %s: no model %s in %s", mName.c_str(), mCheckedModelName.c_str(),
                       file.c_str());
    }
  }
  return 1;
}

int CGUICheckBox::UnLoad(int flags) {
  mCheckedModel.reset();
  return CGUIBaseObject::UnLoad(flags);
}

void CGUICheckBox::UpdateTempMatrix() {
  // The base call comes first because the model copies the mTemp it refreshes.
  CGUIBaseObject::UpdateTempMatrix();
  if (mCheckedModel) mCheckedModel->SetLocationMatrix(mTemp);
}

void CGUICheckBox::SetRender2D(bool on) {
  CGUIBaseObject::SetRender2D(on);
  if (mCheckedModel) mCheckedModel->SetRender2D(on);
}

long CGUICheckBox::RenderAlways() {
  const float a = GetRenderAlpha();
  if (mChecked && mCheckedModel) {
    mCheckedModel->SetAlpha(a);
    mCheckedModel->RenderAlways();
  } else if (mChecked && !mCheckedSprite.empty()) {
    float x, z, w, h;
    GetBox(x, z, w, h);
    gui::DrawSprite(this, mCheckedSprite, x, z, w, h, a, mTint, mRender2D);
  } else {
    RenderLook(GetCurrentLook(), a);
  }
  if (!mText.empty()) RenderText(mText, a);
  return 0;
}

// The flip comes before the command, so a handler that reads the state sees the new value.
void CGUICheckBox::OnClick(const SGUIInput&) {
  mChecked = !mChecked;
  FireCommand(mCommand, -1);
}

void CGUICheckBox::OnDisabledInput(bool hit, const SGUIInput& in) {
  if (hit && in.pressed) mDisabledPressed = true;
  // The press is forgotten on release, or when no button is down, so a press whose release was
  // missed can't complete later. Pressing inside and releasing outside fires nothing.
  if (in.released || (!in.held && !in.pressed)) {
    const bool clicked = mDisabledPressed && in.released && hit;
    mDisabledPressed = false;
    if (clicked) FireCommand(mDisabledCommand, -1);
  }
}

}  // namespace qvxgame
