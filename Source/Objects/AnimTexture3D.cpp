/*
 * Shows a flip-book effect: one model whose first mesh part changes texture at a fixed interval.
 * The XML Load collects the numbered frame textures and the model, Update turns elapsed time into
 * a frame index, and Render writes that frame's name into the part before drawing. mTextures and
 * mNames grow together, so one index serves both, and mCount is their shared length. An effect
 * without frames or without a model draws nothing.
 */
#include "Objects/AnimTexture3D.h"

#include <algorithm>
#include <cstdio>

#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/StaticObject3D.h"

namespace {

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}

// The caller passes its own __LINE__, because used in here the macro would give the same line for
// every error.
void LogError(const wchar_t* text, int line) {
  qvxcore::InitError(L"%s", text);
  qvxcore::ErrorAddFileAndLine(__FILE__, line);
  qvxcore::AddDebugError();
}

}  // namespace

CAnimTexture3D::CAnimTexture3D(qvxgame::CGameCore* core) : CBaseEffect(core) {}

CAnimTexture3D::~CAnimTexture3D() { CAnimTexture3D::Release(0); }

void CAnimTexture3D::Release(int flags) {
  for (qvxcore::CTexture& t : mTextures) t.Release();
  mTextures.clear();
  mNames.clear();
  mModel.reset();
  mTimer = 0.0f;
  mDeltaTime = 0.0f;
  mIndex = 0;
  mCount = 0;
  CBaseEffect::Release(flags);
}

long CAnimTexture3D::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  qvxcore::CRenderSystem* render = qvxcore::CRenderSystem::Active();
  if (render == nullptr) {
    LogError(L"Null render system", __LINE__);
    return kEffectFail;
  }
  if (properties == nullptr) {
    LogError(L"Null xml element.", __LINE__);
    return kEffectFail;
  }
  const TiXmlAttribute* name = Attr(properties, L"NameModel");
  if (name == nullptr) {
    LogError(L"No find attribute NameModel", __LINE__);
    return kEffectFail;
  }
  std::wstring file = sceneFile;
  if (const TiXmlAttribute* a = Attr(properties, L"NameFile")) file = a->ValueUtf8();
  // The model stays in a local until the required attributes are checked, so an early return
  // leaves mModel empty.
  auto model = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
  if (!model->LoadModel(file, name->ValueUtf8(), flags, 0)) {
    // The effect stays in the scene and draws nothing.
    LogError(L"Load animation texture mesh model.", __LINE__);
    return 0;
  }
  const TiXmlAttribute* base = Attr(properties, L"BaseTexture");
  if (base == nullptr) {
    LogError(L"No find attribute BaseTexture", __LINE__);
    return kEffectFail;
  }
  std::wstring ext = L".tga";
  if (const TiXmlAttribute* a = Attr(properties, L"ExtTexture")) ext = a->ValueUtf8();
  // With BaseTexture "fire" and the default extension, number 1 is fire01.tga and number 12 is
  // fire12.tga. If only 01 and 03 exist, they become frames 0 and 1.
  for (int k = 1; k <= kMaxFrames; ++k) {
    wchar_t number[16];
    std::swprintf(number, 16, L"%02d", k);
    const std::wstring frame = base->ValueUtf8() + number + ext;
    // Numbers without a file are gaps in the series, not errors.
    if (!qvxfile::DataFileExists(frame, qvxfile::FT_TEXTURE)) continue;
    qvxcore::CTexture texture;
    if (render->LoadTexture(frame, texture, (flags & 2) ? 1 : 0, 0) < 0) continue;
    mTextures.push_back(texture);
    mNames.push_back(frame);
  }
  if (const TiXmlAttribute* a = Attr(properties, L"DeltaTime")) mDeltaTime = a->FloatValue();
  mModel = std::move(model);
  auto& parts = mModel->GetMesh()->Parts();
  if (const TiXmlAttribute* a = Attr(properties, L"Render"))
    if (!parts.empty()) parts[0].renderSetting = a->ValueUtf8();
  float alpha = 1.0f;
  if (const TiXmlAttribute* a = Attr(properties, L"Alpha")) alpha = std::clamp(a->FloatValue(), 0.0f, 1.0f);
  mModel->GetMesh()->SetAlphaAll(alpha);
  // The 2D mode and world matrix held by the effect are handed to the new model, since the setters
  // below reach only a model that already exists.
  mModel->SetRender2D(mRender2D);
  mModel->SetWorldMatrix3D(mWorld);
  mCount = static_cast<int>(mTextures.size());
  return 0;
}

long CAnimTexture3D::Update(float dt, qvxgame::CMouseCursor*) {
  // A DeltaTime of 0 or less keeps the first frame; without this test the loop below would never
  // end.
  if (mCount <= 0 || !(mDeltaTime > 0.0f)) return 0;
  mTimer += dt;
  // A long step may pass several frames, and the remainder is kept: with DeltaTime 0.5, dt 1.25
  // and 3 frames, index 2 goes to 0 and then 1, leaving 0.25 in the timer.
  while (mTimer >= mDeltaTime) {
    ++mIndex;
    mTimer -= mDeltaTime;
    if (mIndex >= mCount) mIndex = 0;
  }
  return 0;
}

long CAnimTexture3D::Render() {
  // An empty series has mCount 0, so index 0 already fails this test.
  if (!mModel || mIndex < 0 || mIndex >= mCount) return 0;
  auto& parts = mModel->GetMesh()->Parts();
  if (parts.empty()) return 0;
  parts[0].texture = mNames[size_t(mIndex)];
  return mModel->RenderAlways();
}

void CAnimTexture3D::SetAlpha(float alpha) {
  CBaseEffect::SetAlpha(alpha);
  if (mModel) mModel->GetMesh()->SetAlphaAll(alpha);
}

void CAnimTexture3D::SetWorldMatrix3D(const qvxmath::Mat4& world) {
  CBaseEffect::SetWorldMatrix3D(world);
  if (mModel) mModel->SetWorldMatrix3D(world);
}

void CAnimTexture3D::SetRender2D(bool on) {
  CBaseEffect::SetRender2D(on);
  if (mModel) mModel->SetRender2D(on);
}

int CAnimTexture3D::Load(int flags) {
  // Frame textures are loaded only when this bit is set, whereas the model gets the flags in any
  // case.
  if (flags & 2)
    for (qvxcore::CTexture& t : mTextures) t.Load();
  if (mModel) mModel->Load(flags);
  return 1;
}

int CAnimTexture3D::UnLoad(int flags) {
  if (flags & 2)
    for (qvxcore::CTexture& t : mTextures) t.UnLoad();
  if (mModel) mModel->UnLoad(flags);
  return 1;
}
