/*
 * Scatters short-lived glares over the points of a mesh and draws them as one list of flat
 * textured quads. Load by properties reads the settings, takes the texture and the quad size from
 * a model, loads the points and fills the fixed part of the vertex buffer. Update ages the glares,
 * removes expired ones, adds new ones on a timer and rewrites the vertices, which Render then
 * draws. The first mCount entries of mGlares are the live ones; the rest are spares waiting for
 * reuse.
 */
#include "Objects/ROBliki.h"

#include <algorithm>
#include <cmath>

#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/Random.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/StaticObject3D.h"

namespace {

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}
// A missing attribute leaves the output untouched, so the value it held before the call serves as
// the default.
void ReadFloat(const TiXmlElement* e, const wchar_t* name, float& out) {
  if (const TiXmlAttribute* a = Attr(e, name)) out = a->FloatValue();
}

constexpr uint32_t kFvf = 322;  // position, diffuse colour, one texture coordinate pair
constexpr int kSpecularState = 29;
constexpr int kLightingState = 137;
constexpr int kColorOpState = 1, kColorArg1State = 2;  // texture stage states
constexpr uint32_t kSelectArg1 = 2, kModulate = 4, kArgTexture = 2;
// The shortest glare life taken from the data: a lifetime of 0 would make
// the birth interval 0 and the birth loop endless.
constexpr float kMinT = 0.01f;

}  // namespace

CROBliki::CROBliki(qvxgame::CGameCore* core) : CBaseEffect(core) {}

// The qualified call names this class's Release directly, because virtual dispatch no longer
// reaches a derived class during destruction.
CROBliki::~CROBliki() { CROBliki::Release(0); }

// The core's renderer comes first and the active one is the fallback. The result can still be
// null, so callers test it.
qvxcore::CRenderSystem* CROBliki::RenderSystem() const {
  if (GetGameCore() && GetGameCore()->GetRender()) return GetGameCore()->GetRender();
  return qvxcore::CRenderSystem::Active();
}

// Puts the settings back to their defaults as well as freeing resources. Load by properties relies
// on this, since it overwrites only what the element supplies. The mSize of 10 stays in force when
// no point mesh gets loaded.
void CROBliki::Release(int flags) {
  mModel.reset();
  mPoints.reset();
  mGlares.clear();
  mBuffer.Release();
  if (!mTexture.IsEmpty()) mTexture.Release();
  mCount = 0;
  mSize = 10;
  mT = 0.3f;
  mVisibleShare = 0.5f;
  mHalfSize = 0.0f;
  mAlpha = 0.25f;
  mEffectAlpha = 1.0f;
  mMinScale = mMaxScale = 1.0f;
  mDepthMax = mDepthMin = 0.0f;
  mBirthTimer = 0.0f;
  CBaseEffect::Release(flags);
}

// Only the first mesh part's texture is used, since all the glares are drawn in one call with one
// texture. The old texture is released before the new one is loaded.
void CROBliki::CopyModelTexture() {
  qvxcore::CRenderSystem* render = RenderSystem();
  if (!render || !mModel || mModel->GetMesh()->GetCountParts() == 0) return;
  if (!mTexture.IsEmpty()) mTexture.Release();
  const std::wstring& name = mModel->GetMesh()->Parts()[0].texture;
  if (!name.empty()) render->LoadTexture(name, mTexture, 1, 0);
}

long CROBliki::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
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
  if (const TiXmlAttribute* nameAttr = Attr(properties, L"NameModel")) {
    const std::wstring name = nameAttr->ValueUtf8();
    std::wstring file = sceneFile;
    if (const TiXmlAttribute* a = Attr(properties, L"FileModel")) file = a->ValueUtf8();
    mModel = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
    if (!mModel->LoadModel(file, name, flags | 8, 0)) mModel.reset();
    std::wstring pointFile = sceneFile;
    // By default the point file is the scene file with its last letter changed to P, and the point
    // mesh is the model name with its first letter changed to P. A model "Glare" thus looks for
    // "Plare" unless NameSpline is given.
    if (!pointFile.empty()) pointFile.back() = L'P';
    if (const TiXmlAttribute* a = Attr(properties, L"FileModelP")) pointFile = a->ValueUtf8();
    std::wstring pointName = name;
    if (!pointName.empty()) pointName.front() = L'P';
    if (const TiXmlAttribute* a = Attr(properties, L"NameSpline")) pointName = a->ValueUtf8();
    mPoints = std::make_unique<qvxcore::CMeshPoint>();
    if (render->LoadMesh(pointFile, *mPoints, pointName, 0x0FFFFFFF, 0) < 0) mPoints.reset();
  }
  if (mModel) {
    mModel->SetRender2D(false);
    mModel->GetMesh()->SetAllSmooth(0);
  }
  ReadFloat(properties, L"T", mT);
  float percent = 50.0f;
  ReadFloat(properties, L"ProcentVisible", percent);
  ReadFloat(properties, L"Alpha", mAlpha);
  ReadFloat(properties, L"MinScale", mMinScale);
  ReadFloat(properties, L"MaxScale", mMaxScale);
  // The negated test also catches NaN, which falls back to 0.3, while a number that is too small
  // is raised to kMinT.
  if (!(mT >= kMinT)) mT = std::isnan(mT) ? 0.3f : kMinT;
  mVisibleShare = std::clamp(std::isnan(percent) ? 50.0f : percent, 0.0f, 100.0f) / 100.0f;

  mCount = 0;
  if (mPoints) {
    const auto& list = mPoints->GetListPoint();
    // The product is cut down to a whole number: 25 points at 50 percent give 12 glares. An empty
    // list gives 0, and then no buffer is created.
    mSize = static_cast<int>(static_cast<float>(list.size()) * mVisibleShare);
    // Both limits start from a real point, so the range is right even when every height is
    // negative.
    mDepthMax = mDepthMin = list.empty() ? 0.0f : list[0].position.y;
    for (const auto& p : list) {
      mDepthMax = std::max(mDepthMax, p.position.y);
      mDepthMin = std::min(mDepthMin, p.position.y);
    }
  }
  mGlares.clear();
  for (int i = 0; i < mSize; ++i) mGlares.push_back(std::make_unique<SGlare>());
  mDeclaration = render->GetDeclarationID(L"XYZDiffuseTex1");
  mRenderSeting = render->GetRenderSetingID(L"MT_PARTICLE");
  if (mModel) {
    qvxmath::Vec3 mn, mx;
    mModel->GetAABBox(mn, mx);
    // Half the model's extent along z becomes the half side of a quad. Without a model it stays 0
    // and the quads have no area.
    mHalfSize = (mx.z - mn.z) / 2.0f;
  }
  // Each glare takes two triangles, which is 6 vertices of 24 bytes, or 144 bytes.
  if (mSize > 0 && render->CreateVertexBuffer(mSize * 144, 24, 0, kFvf, 1, mBuffer) >= 0) {
    void* data = nullptr;
    if (mBuffer.Lock(0, 0, &data, 0) >= 0 && data) {
      static const float uv[6][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 0}, {0, 0}};
      auto* v = static_cast<SVertex*>(data);
      for (int i = 0; i < mSize * 6; ++i) {
        // Texture coordinates are written only here. WriteVertices changes just position and
        // colour, so its corner order must match this table.
        v[i] = SVertex{0, 0, 0, 0, uv[i % 6][0], uv[i % 6][1]};
      }
      mBuffer.Unlock();
    }
  }
  if (mModel) {
    mModel->Load(flags);
    CopyModelTexture();
  }
  return 0;
}

// Fades a glare in and out along a parabola that is 0 at t = 0 and t = 1 and highest at 0.5. With
// mAlpha 0.25 and full effect alpha, the middle gives 0.25 * 255 + 0.5, cut to 64. The negated
// test turns NaN into 0 before the cast.
uint8_t CROBliki::AlphaByte(float t) const {
  const float b = 4.0f * t * (1.0f - t) * mAlpha * mEffectAlpha;
  if (b >= 1.0f) return 255;
  if (!(b > 0.0f)) return 0;
  return static_cast<uint8_t>(b * 255.0f + 0.5f);
}

long CROBliki::Update(float dt, qvxgame::CMouseCursor*) {
  // Going backwards makes the swap work: the glare moved into slot i comes from the end of the
  // live range and has already been aged in this pass. With five live, an expired slot 2 trades
  // places with slot 4.
  for (int i = mCount - 1; i >= 0; --i) {
    SGlare& g = *mGlares[static_cast<size_t>(i)];
    g.age += dt;
    if (g.age > mT) {
      std::swap(mGlares[static_cast<size_t>(i)], mGlares[static_cast<size_t>(mCount - 1)]);
      --mCount;
    }
  }
  mBirthTimer += dt;
  // A size or share of 0 makes the interval infinite, so nothing is born. With mT 0.3, mSize 10
  // and a share of 0.5 it is 0.06, which keeps about 5 glares alive.
  mBirthInterval = mT / (static_cast<float>(mSize) * mVisibleShare);
  const size_t points = mPoints ? mPoints->GetCountPoint() : 0;
  while (mBirthInterval < mBirthTimer) {
    mBirthTimer -= mBirthInterval;
    // The timer has already been reduced, so the loop still ends when there are no points. In the
    // same way, a birth that finds all slots taken is dropped rather than postponed.
    if (points == 0) continue;
    const auto& p = mPoints->GetListPoint()[static_cast<size_t>(qvxcore::Rand()) % points].position;
    if (mCount < mSize) {
      *mGlares[static_cast<size_t>(mCount)] = SGlare{p.x, p.y, p.z, 0.0f};
      ++mCount;
    }
  }
  WriteVertices();
  return 0;
}

// Builds quads lying flat in the xz plane, already in world space, which is why Render sets an
// identity transform.
void CROBliki::WriteVertices() {
  if (mCount <= 0 || !mBuffer.IsCreated()) return;
  void* data = nullptr;
  if (mBuffer.Lock(0, 0, &data, 0) < 0 || !data) return;
  auto* v = static_cast<SVertex*>(data);
  const float wx = GetTempMatrix()(3, 0), wz = GetTempMatrix()(3, 2);
  for (int i = 0; i < mCount; ++i) {
    const SGlare& g = *mGlares[static_cast<size_t>(i)];
    const float t = g.age / mT;
    float factor = mMinScale;
    if (mMaxScale - mMinScale > 0.01f && std::fabs(mDepthMax - mDepthMin) > 0.01f) {
      // Height picks the scale. With scales 0.5 and 1.5 and heights from 0 to 100, a glare at 25
      // gets 0.75 * 0.5 + 0.25 * 1.5 = 0.75. The test above avoids dividing by a range near zero.
      const float e = std::clamp((g.y - mDepthMin) / (mDepthMax - mDepthMin), 0.0f, 1.0f);
      factor = (1.0f - e) * mMinScale + e * mMaxScale;
    }
    const float h = factor * mHalfSize;
    const uint32_t color = static_cast<uint32_t>(AlphaByte(t)) << 24;
    static const float offsets[6][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
    for (int k = 0; k < 6; ++k) {
      SVertex& out = v[i * 6 + k];
      out.x = wx + offsets[k][0] * h + g.x;
      out.y = g.y;
      out.z = wz + offsets[k][1] * h + g.z;
      out.color = color;
    }
  }
  mBuffer.Unlock();
}

long CROBliki::Render() {
  qvxcore::CRenderSystem* render = RenderSystem();
  if (!render || mCount <= 0 || !mBuffer.IsCreated()) return 0;
  render->SetTransformIdentity();
  render->SetDeclaration(mDeclaration);
  render->BindRenderSeting(mRenderSeting, 1, 0, 1);
  render->SetStreamSource(0, &mBuffer, 0, 24);
  render->SetRenderState(kSpecularState, 0);
  render->SetTexture(0, mTexture);
  // A glare's vertices carry only its brightness in their alpha: its
  // colour is its texture's.
  render->SetTextureStageState(0, kColorOpState, kSelectArg1);
  render->SetTextureStageState(0, kColorArg1State, kArgTexture);
  render->DrawPrimitive(qvxcore::PT_TRIANGLELIST, 0, 2 * mCount);
  // Puts modulation back, so that later draws do not inherit the texture-only colour.
  render->SetTextureStageState(0, kColorOpState, kModulate);
  render->SetRenderState(kLightingState, 1);
  render->SetStreamSource(0, nullptr);
  return 0;
}

int CROBliki::Load(int flags) {
  // Birth time left over from before is dropped, so it cannot cause a burst of new glares.
  mBirthTimer = 0.0f;
  if (mModel) {
    mModel->Load(flags);
    CopyModelTexture();
  }
  return 1;
}

int CROBliki::UnLoad(int flags) {
  if (mModel) mModel->UnLoad(flags);
  return 1;
}

// The base call comes first because the model is given the matrix it produces.
void CROBliki::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  if (mModel) mModel->SetWorldMatrix3D(GetTempMatrix());
}
