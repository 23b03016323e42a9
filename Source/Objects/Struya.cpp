/*
 * Draws a stream as one mesh rendered once per layer, each layer with its own scrolling texture
 * matrix. A state machine moves it from hidden through growing, widening and flowing to ending,
 * and Update changes length, width and alpha along the way. Load or SetStreamState starts it, and
 * Refresh turns the three factors into the drawn matrix and the material alpha. Refresh has to
 * follow changes to them, because Render uses only those prepared results.
 */
#include "Objects/Struya.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GameCore.h"

namespace {

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}
// A missing attribute leaves the target as it was, so the defaults set by Release stay in force.
void ReadFloat(const TiXmlElement* e, const wchar_t* name, float& out) {
  if (const TiXmlAttribute* a = Attr(e, name)) out = a->FloatValue();
}

// Texture stage state 24: the texture transform flags (2: two coordinates).
constexpr int kTextureTransformFlags = 24;

// A default matrix is all zeros and would collapse the mesh, so matrices start from here.
qvxmath::Mat4 Identity() {
  qvxmath::Mat4 m;
  qvxmath::Mat4Identity(m);
  return m;
}

}  // namespace

CStruya::CStruya(qvxgame::CGameCore* core) : CBaseEffect(core), mWorldDrawn(Identity()), mBase(Identity()) {}

CStruya::~CStruya() { CStruya::Release(0); }

// Prefers the renderer of the game core and falls back to the active one. Both may be missing, so
// callers check for null.
qvxcore::CRenderSystem* CStruya::RenderSystem() const {
  if (GetGameCore() && GetGameCore()->GetRender()) return GetGameCore()->GetRender();
  return qvxcore::CRenderSystem::Active();
}

void CStruya::Release(int flags) {
  mLayers.clear();
  mMesh.Release();
  mTimeBegin = mTimeEnd = mTimeScale = mTime = 0.0f;
  mLength = mWidthScale = 1.0f;
  mEffectAlpha = 1.0f;
  mAlphaFactor = 0.0f;
  mFlowTimer = 0.0f;
  mKeepFlowing = 0;
  mState = kHidden;
  mRenderSeting = -1;
  CBaseEffect::Release(flags);
}

// Reads the mesh, timings and layers, and may start the stream at once. A mesh that fails to load
// is logged and returns 0, with the effect left hidden and without layers.
long CStruya::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  qvxcore::CRenderSystem* render = RenderSystem();
  if (!render) {
    KEST_LOG_ERROR(L"Null render system");
    return kEffectFail;
  }
  if (!properties) {
    KEST_LOG_ERROR(L"Null xml element.");
    return kEffectFail;
  }
  std::wstring file = sceneFile;
  // NameFile is optional and replaces the scene file as the source of the mesh; NameModel is
  // required.
  if (const TiXmlAttribute* a = Attr(properties, L"NameFile")) file = a->ValueUtf8();
  const TiXmlAttribute* nameAttr = Attr(properties, L"NameModel");
  if (!nameAttr) {
    KEST_LOG_ERROR(L"No find attribute  NameModel");
    return kEffectFail;
  }
  if (render->LoadMesh(file, mMesh, nameAttr->ValueUtf8(), flags, 0) < 0) {
    KEST_LOG_ERROR(L"Load struya model.");
    return 0;
  }
  ReadFloat(properties, L"TimeBegin", mTimeBegin);
  ReadFloat(properties, L"Time", mTime);
  ReadFloat(properties, L"TimeEnd", mTimeEnd);
  ReadFloat(properties, L"TimeScale", mTimeScale);
  int start = kHidden;
  if (const TiXmlAttribute* a = Attr(properties, L"State")) start = a->IntValue();
  // A number outside the accepted range counts as hidden, so the effect waits for SetStreamState.
  if (start < kHidden || start > kFlowing) start = kHidden;
  for (const TiXmlElement* s = properties->IterateChildrenElementUpper(std::wstring_view(L"Struya"), nullptr); s;
       s = properties->IterateChildrenElementUpper(std::wstring_view(L"Struya"), s)) {
    SLayer layer;
    ReadFloat(s, L"dv", layer.Offset);
    ReadFloat(s, L"Speed", layer.Speed);
    layer.TextureMatrix = Identity();
    // With two texture coordinates the third row acts as the shift, so this element moves the
    // picture along v.
    layer.TextureMatrix(2, 1) = layer.Offset;
    mLayers.push_back(layer);
  }
  std::memcpy(mBase.m, mMesh.GetTransform().data(), sizeof(mBase.m));
  mWorldDrawn = mBase * GetTempMatrix();
  mMaterial = mMesh.GetD3DMaterial(0);
  mRenderSeting = render->GetRenderSetingID(L"MT_STRUYA");
  // Comes last because it calls Refresh, which needs the base matrix and material read above.
  // Keep-flowing is 1, so the stream does not end by itself.
  if (start != kHidden) SetStreamState(1, start, 1);
  return 0;
}

// Rebuilds from mBase each time, so scales do not pile up over frames. Rows 0 and 2 are scaled
// before the placement is applied, which stretches the mesh along its own axes. With effect alpha
// 0.5 and factor 0.4 the material gets 0.2.
void CStruya::Refresh() {
  qvxmath::Mat4 scaled = mBase;
  for (int c = 0; c < 4; ++c) {
    scaled(0, c) *= mWidthScale;
    scaled(2, c) *= mLength;
  }
  mWorldDrawn = scaled * GetTempMatrix();
  const float a = mEffectAlpha * mAlphaFactor;
  mMaterial.Diffuse.a = a;
  mMaterial.Ambient.a = a;
  if (!mMesh.IsEmpty()) mMesh.SetD3DMaterial(mMaterial, 0);
}

// Asks for a state. A forced call or a hidden stream starts fresh with that state's opening
// values; a stream that is ending turns back to growing from its present size; one already running
// keeps its state. In each of these cases the flow timer starts again.
void CStruya::SetStreamState(int keepFlowing, int state, int force) {
  mKeepFlowing = keepFlowing;
  const bool fresh = force != 0 || mState == kHidden;
  switch (state) {
    case kGrowing:
      if (fresh) {
        mState = kGrowing;
        mLength = 0.2f;
        mWidthScale = 0.5f;
        mAlphaFactor = 0.0f;
      } else if (mState == kEnding) {
        // Length is not reset here. If it is already 1, the next growing step with a positive
        // TimeBegin passes straight on to widening.
        mState = kGrowing;
      }
      break;
    case kWidening:
      if (fresh) {
        mState = kWidening;
        mLength = 1.0f;
        mWidthScale = 0.5f;
        mAlphaFactor = 1.0f;
      } else if (mState == kEnding) {
        mState = kGrowing;
      }
      break;
    case kFlowing:
      if (fresh) {
        mState = kFlowing;
        mLength = 1.0f;
        mWidthScale = 1.0f;
        mAlphaFactor = 1.0f;
      } else if (mState == kEnding) {
        mState = kGrowing;
      }
      break;
    case kEnding:
      // Only a forced end jumps to full size first; otherwise the stream shrinks from the width it
      // has.
      if (force) {
        mLength = 1.0f;
        mWidthScale = 1.0f;
        mAlphaFactor = 1.0f;
      } else if (mState == kHidden) {
        return;  // nothing to end
      }
      mState = kEnding;
      break;
    default:
      break;
  }
  mFlowTimer = 0.0f;
  Refresh();
}

long CStruya::Update(float dt, qvxgame::CMouseCursor*) {
  if (mState == kHidden) return 0;
  // The share of TimeBegin that this step covers. Growth starts at length 0.2, so it lasts 0.8 of
  // TimeBegin: with TimeBegin 2 and dt 0.1, g is 0.05 and about 16 steps are needed. Alpha rises
  // five times as fast and is full after about 4.
  const float g = mTimeBegin > 0.0f ? dt / mTimeBegin : 0.0f;
  switch (mState) {
    case kGrowing:
      if (mTimeScale != 0.0f) {
        if (mTimeBegin > 0.0f) {
          mLength += g;
          mAlphaFactor = std::min(1.0f, mAlphaFactor + 5.0f * g);
          if (mLength >= 1.0f) {
            mLength = 1.0f;
            mAlphaFactor = 1.0f;
            mState = kWidening;
          }
        } else {
          mLength = 1.0f;
          mAlphaFactor = 1.0f;
          mFlowTimer = 0.0f;
          mState = kWidening;
        }
      } else if (mTimeBegin > 0.0f) {
        // Without a separate widening time, width grows along with length. From 0.5 it is full
        // before the length is, so the widening state only passes on to flowing.
        mLength += g;
        mWidthScale = std::min(1.0f, mWidthScale + g);
        mAlphaFactor = std::min(1.0f, mAlphaFactor + 5.0f * g);
        if (mLength >= 1.0f) {
          mLength = 1.0f;
          mAlphaFactor = 1.0f;
          mState = kWidening;
        }
      } else {
        mLength = mWidthScale = mAlphaFactor = 1.0f;
        mFlowTimer = 0.0f;
        mState = kFlowing;
      }
      break;
    case kWidening:
      if (mTimeScale > 0.0f) {
        mWidthScale += dt / mTimeScale;
        if (mWidthScale >= 1.0f) {
          mWidthScale = 1.0f;
          mFlowTimer = 0.0f;
          mState = kFlowing;
        }
      } else {
        mWidthScale = 1.0f;
        mFlowTimer = 0.0f;
        mState = kFlowing;
      }
      break;
    case kFlowing:
      mFlowTimer += dt;
      // With keep-flowing at 1 the timer just starts another round; otherwise the stream begins to
      // end.
      if (mFlowTimer >= mTime) {
        mFlowTimer = 0.0f;
        if (mKeepFlowing != 1) mState = kEnding;
      }
      break;
    case kEnding: {
      bool gone = true;
      if (mTimeEnd > 0.0f) {
        const float e = dt / mTimeEnd;
        // Alpha falls only over the last stretch of width, from 0.2 to 0.1. That takes a tenth of
        // TimeEnd, and at ten times the rate alpha drops by 1, so it reaches 0 about when the
        // stream is hidden.
        if (mWidthScale <= 0.2f) mAlphaFactor = std::max(0.0f, mAlphaFactor - 10.0f * e);
        mWidthScale -= e;
        gone = mWidthScale <= 0.1f;
      }
      if (gone) {
        mState = kHidden;
        mWidthScale = 0.1f;
        mFlowTimer = 0.0f;
        mAlphaFactor = 0.0f;
      }
      break;
    }
    default:
      break;
  }
  for (SLayer& layer : mLayers) {
    layer.Offset -= dt * layer.Speed;
    // A whole unit is one repeat of a tiling texture, so the step is not seen: -1.05 becomes
    // -0.05. It keeps the offset small during a long flow.
    if (layer.Offset <= -1.0f) layer.Offset += 1.0f;
    layer.TextureMatrix(2, 1) = layer.Offset;
  }
  Refresh();
  return 0;
}

long CStruya::Render() {
  qvxcore::CRenderSystem* render = RenderSystem();
  if (mState == kHidden || !render || mMesh.IsEmpty()) return 0;
  render->SetTransform(qvxcore::TS_WORLD, mWorldDrawn.m);
  render->SetTextureStageState(0, kTextureTransformFlags, 2);
  // The mesh is drawn with its own material, which carries the stream's alpha.
  render->SetMaterial(mMaterial);
  // Each layer draws the whole mesh again, so a stream without layers shows nothing.
  for (const SLayer& layer : mLayers) {
    render->SetTransform(qvxcore::TS_TEXTURE0, layer.TextureMatrix.m);
    render->BindRenderSeting(mRenderSeting, 1, 0, 1);
    render->RenderMeshEx(&mMesh, 0, 1, 1, 1, 1);
  }
  // Switched off again, or later draws on this stage would have their texture coordinates moved
  // too.
  render->SetTextureStageState(0, kTextureTransformFlags, 0);
  return 0;
}

// Flag 0 hides the stream at once. Other values only drop keep-flowing, so a flowing stream ends
// when its time runs out.
void CStruya::Stop(int flag) {
  mKeepFlowing = 0;
  if (flag == 0) mState = kHidden;
}

void CStruya::SetAlpha(float alpha) {
  // A NaN would pass through clamp and reach the material, so it counts as opaque.
  mEffectAlpha = std::isnan(alpha) ? 1.0f : std::clamp(alpha, 0.0f, 1.0f);
  // A zero step brings the new alpha into the material. A hidden stream returns early and picks it
  // up when it is next started.
  Update(0.0f, nullptr);
}

int CStruya::Load(int) {
  if (qvxcore::CRenderSystem* render = RenderSystem(); render && !mMesh.IsEmpty()) render->PreloadMeshTextures(mMesh);
  return 1;
}

int CStruya::UnLoad(int) { return 1; }

// The mesh transform may have changed, so mBase is copied again before the drawn matrix is
// rebuilt.
void CStruya::LoadTransformForMesh() {
  CBaseEffect::LoadTransformForMesh();
  if (mMesh.IsEmpty()) return;
  std::memcpy(mBase.m, mMesh.GetTransform().data(), sizeof(mBase.m));
  mWorldDrawn = mBase * GetTempMatrix();
}

void CStruya::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  mWorldDrawn = mBase * GetTempMatrix();
}
