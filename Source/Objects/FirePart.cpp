/*
 * Builds a fire from up to three parts, a CFire and two point-sprite pools for flames and glow,
 * and runs them as one effect. Load creates only the parts its XML holds, so the later calls test
 * each pointer first. Update emits particles by elapsed time and then steps the pools, and Render
 * draws what is there. The sprite callbacks have no instance to read, so they take their scale
 * from sScale, which Update sets; it and the two emission accumulators are shared by all
 * instances.
 */
#include "Objects/FirePart.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "Objects/Fire.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Random.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GameCore.h"

namespace {

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}
// An absent attribute leaves out as it was, so the value set beforehand serves as the default.
void ReadFloat(const TiXmlElement* e, const wchar_t* name, float& out) {
  if (const TiXmlAttribute* a = Attr(e, name)) out = a->FloatValue();
}
const TiXmlElement* Child(const TiXmlElement* e, const wchar_t* name) {
  return e ? e->FirstChildElementUpper(std::wstring_view(name)) : nullptr;
}

// Maps a Rand result of 0 to 32767 onto 0 to 1, both ends included.
float R() { return static_cast<float>(qvxcore::Rand()) / 32767.0f; }

// Rounds to the nearest step, so 0.5 gives 128. The negated test sends NaN to 0 along with
// negative values, which keeps the float from reaching the cast.
uint32_t Byte(float v) {
  if (v >= 1.0f) return 255;
  if (!(v > 0.0f)) return 0;
  return static_cast<uint32_t>(v * 255.0f + 0.5f);
}

// The shortest emission interval taken from the data: at 0 the emission
// loop would never end.
constexpr float kMinDTime = 0.01f;

void ReadSpread(const TiXmlElement* e, std::wstring& texture, CFirePart::SSpread& s) {
  if (const TiXmlAttribute* a = Attr(e, L"Texture")) texture = a->ValueUtf8();
  ReadFloat(e, L"Dx", s.Dx);
  ReadFloat(e, L"Dz", s.Dz);
  ReadFloat(e, L"DVx", s.DVx);
  ReadFloat(e, L"DVz", s.DVz);
  ReadFloat(e, L"DTime", s.DTime);
  // Written as a negated comparison so that NaN is replaced too.
  if (!(s.DTime >= kMinDTime)) s.DTime = kMinDTime;
}

// A name longer than the buffer is cut to kTextureChars - 1 characters, which leaves room for the
// terminator.
void CopyName(wchar_t (&out)[PointsSystemDesc::kTextureChars], const std::wstring& name) {
  const size_t n = std::min(name.size(), static_cast<size_t>(PointsSystemDesc::kTextureChars - 1));
  std::wmemcpy(out, name.c_str(), n);
  out[n] = 0;
}

}  // namespace

CFirePart::CFirePart(qvxgame::CGameCore* core) : CBaseEffect(core) {}

CFirePart::~CFirePart() { CFirePart::Release(0); }

void CFirePart::ResetShared() {
  sScale = 1.0f;
  sFlameAccumulator = 0.0f;
  sGlowAccumulator = 0.0f;
}

float CFirePart::FlameSize(float t) { return (40.0f - 20.0f * t) * sScale; }

// Red stays full while green falls through the four stops, and alpha follows a half sine. At t =
// 0.5 the band is 1 and f is about 0.515, so green is about 0.366, or 93, and alpha is 255. Near t
// = 1 green dips just below 0, which Byte clamps.
uint32_t CFirePart::FlameColour(float t) {
  static const float kStops[4] = {0.7f, 0.5f, 0.24f, 0.0f};
  const int band = std::clamp(static_cast<int>(t / 0.334f - 0.01f), 0, 2);
  const float f = (t - 0.33f * static_cast<float>(band)) / 0.33f;
  const float green = kStops[band] * (1.0f - f) + kStops[band + 1] * f;
  const float alpha = std::sin(3.14159265f * t);
  return (Byte(alpha) << 24) | (Byte(1.0f) << 16) | (Byte(green) << 8) | Byte(0.0f);
}

// The cast truncates toward zero, so frames run from 6 at t = 0 to 25 at t = 1, inside the
// 32-frame atlas.
int32_t CFirePart::FlameFrame(float t) { return 6 - static_cast<int32_t>(0.001f - 20.0f * t); }

float CFirePart::GlowSize(float t) { return (10.0f - 10.0f * t) * 4.0f * sScale; }

// White throughout; alpha climbs until t = 0.1, peaks at 0.2 (51 of 255), then falls to 0 at t =
// 1.
uint32_t CFirePart::GlowColour(float t) {
  const float a = t < 0.1f ? t / 0.1f : 1.0f - (t - 0.1f) / 0.9f;
  return (Byte(a * 0.2f) << 24) | 0x00FFFFFFu;
}

void CFirePart::Release(int flags) {
  mFire.reset();
  mGlow.reset();
  mFlames.reset();
  CBaseEffect::Release(flags);
}

// Null properties return 0 with nothing loaded. A part that fails to load is dropped and the rest
// carry on, so the result is 0 in that case as well.
long CFirePart::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  if (!properties) return 0;
  ReadFloat(properties, L"Scale", mScale);
  if (const TiXmlElement* fire = Child(properties, L"Fire")) {
    mFire = std::make_unique<CFire>(GetGameCore());
    if (mFire->Load(fire, sceneFile, flags) < 0)
      mFire.reset();
    else
      mBase = mFire->GetFirePoint();
  }
  if (const TiXmlElement* part = Child(properties, L"FirePart")) {
    // Force and drag must be read before the two pools are set up, because each descriptor copies
    // them.
    if (const TiXmlElement* f = Child(part, L"F")) {
      ReadFloat(f, L"x", mForce[0]);
      ReadFloat(f, L"y", mForce[1]);
      ReadFloat(f, L"z", mForce[2]);
      ReadFloat(f, L"Ks", mKs);
    }
    if (const TiXmlElement* flame = Child(part, L"Fire")) {
      ReadSpread(flame, mFlameTexture, mFlame);
      mFlameDesc = PointsSystemDesc{};
      CopyName(mFlameDesc.texture, mFlameTexture);
      mFlameDesc.count = 200;
      mFlameDesc.lifetime = 2.0f;
      mFlameDesc.forceX = mForce[0];
      mFlameDesc.forceY = mForce[1];
      mFlameDesc.forceZ = mForce[2];
      mFlameDesc.drag = mKs;
      mFlameDesc.atlasFrames = 32;
      mFlameDesc.size = &CFirePart::FlameSize;
      mFlameDesc.color = &CFirePart::FlameColour;
      mFlameDesc.frame = &CFirePart::FlameFrame;
      mFlames = std::make_unique<PointsSystem>();
      if (!mFlames->Init(mFlameDesc)) mFlames.reset();
    }
    if (const TiXmlElement* overlay = Child(part, L"Overlay")) {
      ReadSpread(overlay, mGlowTexture, mGlowSpread);
      PointsSystemDesc desc;
      CopyName(desc.texture, mGlowTexture);
      desc.count = 50;
      desc.lifetime = 1.0f;
      desc.forceX = mForce[0];
      desc.forceY = mForce[1];
      desc.forceZ = mForce[2];
      desc.drag = mKs;
      desc.atlasFrames = 1;
      desc.size = &CFirePart::GlowSize;
      desc.color = &CFirePart::GlowColour;
      mGlow = std::make_unique<PointsSystem>();
      if (!mGlow->Init(desc)) {
        mGlow.reset();
      } else if (qvxcore::CRenderSystem* render = qvxcore::CRenderSystem::Active()) {
        mGlow->SetRenderSeting(render->GetRenderSetingID(L"MT_PARTICLE_OVERLAY"));
      }
    }
    // A model named here overrides the base point taken from CFire, but only when both its
    // transform and its box are found. The point is the middle of the box in x and its lower edge
    // in z: translation 10 with a box from -1 to 3 gives x = 11.
    if (const TiXmlElement* pos = Child(part, L"Pos")) {
      qvxcore::CRenderSystem* render =
          GetGameCore() && GetGameCore()->GetRender() ? GetGameCore()->GetRender() : qvxcore::CRenderSystem::Active();
      if (const TiXmlAttribute* a = Attr(pos, L"NameModel"); a && render) {
        const std::wstring name = a->ValueUtf8();
        qvxcore::SMatrix t;
        float mn[3], mx[3];
        if (render->GetMatrixTransform(t, sceneFile, name) && render->GetAABBox(mn, mx, sceneFile, name))
          mBase = qvxmath::Vec3(t[12] + (mn[0] + mx[0]) / 2.0f, t[13], t[14] + mn[2]);
      }
    }
  }
  UpdateTempMatrix();
  Update(0.0f, nullptr);
  return 0;
}

// Glow spreads evenly around the base in z, while flames run from -0.3 to +1.7 times the scaled
// Dz. Spin is 0.4 to 0.8 with a random sign.
void CFirePart::Emit(PointsSystem& pool, const SSpread& s, bool glow) {
  const float x = mBase.x + mScale * s.Dx * (2.0f * R() - 1.0f);
  const float z = glow ? mBase.z + mScale * s.Dz * (2.0f * R() - 1.0f)
                       : mBase.z - 0.3f * mScale * s.Dz + 2.0f * mScale * s.Dz * R();
  const float vx = mScale * s.DVx * (2.0f * R() - 1.0f);
  const float vz = mScale * s.DVz * R();
  float spin = 0.8f - 0.4f * R();
  if (qvxcore::Rand() % 2 != 0) spin = -spin;
  const int before = pool.GetCount();
  pool.Emit(x, mBase.y, z, vx, 0.0f, vz, 0.0f, spin);
  // An unchanged count means the pool took no particle, and the last entry would then be an older
  // one.
  if (pool.GetCount() == before) return;
  const float a = 2.0f * 3.14159265f * R();
  SPointsParticle* p = pool.GetParticle(pool.GetCount() - 1);
  p->fx = std::cos(a);
  p->fy = 0.0f;
  p->fz = std::sin(a);
}

// Emission comes before Step, so new particles move in the same call. With DTime 0.05 and dt 0.06,
// the accumulator gains 0.12, emits twice and carries 0.02 over.
long CFirePart::Update(float dt, qvxgame::CMouseCursor*) {
  sScale = mScale;
  if (mFire) mFire->Update(1.32f * dt, nullptr);
  if (mFlames) {
    sFlameAccumulator += 2.0f * dt;
    while (sFlameAccumulator > mFlame.DTime) {
      sFlameAccumulator -= mFlame.DTime;
      Emit(*mFlames, mFlame, false);
    }
    mFlames->Step(4.42f * dt);
  }
  if (mGlow) {
    sGlowAccumulator += 2.0f * dt;
    while (sGlowAccumulator > mGlowSpread.DTime) {
      sGlowAccumulator -= mGlowSpread.DTime;
      Emit(*mGlow, mGlowSpread, true);
    }
    mGlow->Step(2.0f * dt);
  }
  return 0;
}

long CFirePart::Render() {
  // The callbacks size the sprites as the vertices are filled, at this
  // instance's own scale; drawing needs nothing class-wide.
  if (mFlames) mFlames->Render();
  if (mFire) mFire->Render();
  if (mGlow) mGlow->Render();
  return 0;
}

// The base must compute its matrix first, since the parts receive a copy of the result.
void CFirePart::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  if (mFire) mFire->SetWorldMatrix3D(GetTempMatrix());
  if (mGlow) mGlow->SetWorldMatrix3D(GetTempMatrix());
  if (mFlames) mFlames->SetWorldMatrix3D(GetTempMatrix());
}

void CFirePart::LoadTransformForMesh() {
  CBaseEffect::LoadTransformForMesh();
  if (mFire) mFire->LoadTransformForMesh();
}

void CFirePart::SetAlpha(float alpha) {
  CBaseEffect::SetAlpha(alpha);
  if (mFire) mFire->SetAlpha(alpha);
  if (mGlow) mGlow->SetAlpha(alpha);
  if (mFlames) mFlames->SetAlpha(alpha);
}

// Only CFire has something to unload; without one the answer is 1.
int CFirePart::UnLoad(int flags) { return mFire ? mFire->UnLoad(flags) : 1; }

int CFirePart::Load(int) {
  // A scene is being entered: the class-wide values start again.
  ResetShared();
  return 1;
}
