#include "Objects/MaxAnim.h"

#include <cmath>

#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxgame/StaticObject3D.h"

namespace {

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}

}  // namespace

CMaxAnim::CMaxAnim(qvxgame::CGameCore* core) : CBaseEffect(core) {}

CMaxAnim::~CMaxAnim() { CMaxAnim::Release(0); }

void CMaxAnim::Release(int flags) {
  mModel.reset();
  mTarget = nullptr;
  mPlaying = false;
  mHolding = false;
  mTime = 0.0f;
  CBaseEffect::Release(flags);
}

long CMaxAnim::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  mLength = 1.0f;
  mStayVisible = false;
  if (!properties) {
    qvxcore::InitError(L"Null xml element.");
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
    return kEffectFail;
  }
  const TiXmlAttribute* name = Attr(properties, L"NameModel");
  if (name == nullptr) return kEffectFail;
  std::wstring file = sceneFile;
  if (const TiXmlAttribute* a = Attr(properties, L"NameFile")) file = a->ValueUtf8();
  mModel = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
  if (!mModel->LoadModel(file, name->ValueUtf8(), flags | 8, 0)) {
    mModel.reset();
    return kEffectFail;
  }
  if (const TiXmlAttribute* a = Attr(properties, L"Time")) {
    const float length = a->FloatValue();
    // A length that is not a positive number would never reach the end.
    if (std::isfinite(length) && length > 0.0f) mLength = length;
  }
  if (const TiXmlAttribute* a = Attr(properties, L"Visible")) mStayVisible = a->IntValue() != 0;
  return 0;
}

void CMaxAnim::AttachObject(qvxgame::CBaseGeometryObject* object) {
  mTarget = object;
  if (mTarget) mTarget->SetRender2D(false);
}

void CMaxAnim::PlayAnim(int mode) {
  mMode = mode;
  mHolding = false;
  if (mode == 3) {
    mTime = mLength;
    mPlaying = false;
    mHolding = true;
    return;
  }
  mTime = 0.0f;
  mPlaying = true;
}

void CMaxAnim::StopAnim() {
  mPlaying = false;
  mHolding = false;
}

long CMaxAnim::Update(float dt, qvxgame::CMouseCursor*) {
  if (!mPlaying || !(dt > 0.0f)) return 0;
  mTime += dt;
  if (mTime < mLength) return 0;
  if (mMode == 1) {
    mTime = std::fmod(mTime, mLength);
  } else {
    mTime = mLength;
    mPlaying = false;
    mHolding = mMode == 2;
  }
  return 0;
}

bool CMaxAnim::IsShown() const { return mModel && (mPlaying || mHolding || mStayVisible); }

long CMaxAnim::Render() {
  if (!IsShown()) return 0;
  return mModel->Render();
}

long CMaxAnim::RenderTruncated() {
  if (!IsShown()) return 0;
  return mModel->RenderTruncateTexture();
}
