/*
 * Emits rain drops from a line above the picture and lets a particle pool carry them. The XML Load
 * reads ranges and sizes the pool, which is built there or later by Load(int). Update swings the
 * wind, emits the drops that are due and steps the pool, and Render draws it. Without a pool,
 * emission and drawing are skipped.
 */
#include "Objects/RORain.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "Helpers.h"
#include "Objects/EffectKeys.h"
#include "qvxcore/RenderSystem.h"

using namespace effectkeys;

namespace {
constexpr float kTwoPi = 6.2831855f;
// Height above the picture's centre where the drops start.
constexpr float kTopZ = 512.0f;
// How strongly a drop leans toward the middle, per unit of its distance.
constexpr float kLean = 0.13f;

// A name that is too long is cut to leave room for the closing zero.
void CopyTexture(wchar_t (&out)[PointsSystemDesc::kTextureChars], const std::wstring& name) {
  const size_t n = std::min(name.size(), static_cast<size_t>(PointsSystemDesc::kTextureChars - 1));
  std::wmemcpy(out, name.c_str(), n);
  out[n] = 0;
}
}  // namespace

CRORain::CRORain(qvxgame::CGameCore* core) : CBaseEffect(nullptr), mCore(core) {}

CRORain::~CRORain() { CRORain::Release(0); }

void CRORain::Release(int flags) {
  mPool.reset();
  CBaseEffect::Release(flags);
}

long CRORain::Load(const TiXmlElement* properties, const std::wstring&, int flags) {
  Release(0);
  if (properties == nullptr) {
    LogError(__FILE__, __LINE__, L"Null xml element.");
    return kEffectFail;
  }
  std::wstring texture;
  if (ReadText(properties, L"Texture", texture)) CopyTexture(mDesc.texture, texture);
  ReadFloat(properties, L"T", mDesc.lifetime);
  ReadFloat(properties, L"dt", mDt);
  ReadFloat(properties, L"VzMin", mVzMin);
  ReadFloat(properties, L"VzMax", mVzMax);
  ReadFloat(properties, L"VxMin", mVxMin);
  ReadFloat(properties, L"VxMax", mVxMax);
  ReadFloat(properties, L"Size", mSize);
  ReadFloat(properties, L"Alpha", mAlphaDrops);
  ReadFloat(properties, L"Xmax", mXmax);
  ReadFloat(properties, L"Xmin", mXmin);
  // A zero or negative interval would keep the emission loop from ending;
  // a pool of no drops has no room for the one just emitted.
  mDt = AtLeastMinDuration(mDt);
  // Room for the drops alive at one time, plus a tenth: lifetime 4 and interval 0.25 give 16 * 1.1
  // = 17.6, so 17. The interval must be corrected first, as it divides here.
  mDesc.count = std::max(1, static_cast<int>(mDesc.lifetime / mDt * 1.1f));
  if (flags & 2) MakePool();
  return 0;
}

// Uses mDesc as Load filled it. If Init fails the pool is dropped, and the other methods test for
// that.
void CRORain::MakePool() {
  mPool = std::make_unique<PointsSystem>();
  if (!mPool->Init(mDesc)) {
    mPool.reset();
    return;
  }
  if (qvxcore::CRenderSystem* render = RenderOf(mCore)) {
    const int rain = render->GetRenderSetingID(L"MT_RAIN");
    if (rain >= 0) mPool->SetRenderSeting(rain);
  }
  mPool->SetWorldMatrix3D(GetTempMatrix());
}

// Starts with an empty pool, so drops already falling are lost.
int CRORain::Load(int) {
  mPool.reset();
  MakePool();
  return 1;
}

int CRORain::UnLoad(int) { return 1; }

void CRORain::SetAlpha(float alpha) {
  CBaseEffect::SetAlpha(alpha);
  mEffectAlpha = alpha;
}

// Rounds to the nearest step, so 0.5 gives 128. Values outside 0 to 1 are cut, as they would spill
// out of the byte.
uint32_t CRORain::DropAlpha() const {
  const float a = mAlphaDrops * mEffectAlpha;
  if (a >= 1.0f) return 255;
  if (a <= 0.0f) return 0;
  return static_cast<uint32_t>(a * 255.0f + 0.5f);
}

// Needs a pool, which Update checks. The gust swings between 0 and 1: phase 0.25 gives mVxMax,
// 0.75 gives mVxMin. The lean is then subtracted, so a drop at x = 100 gets -13 and one at -100
// gets +13.
void CRORain::EmitDrop() {
  const float x = mXmin + RandomUnit() * (mXmax - mXmin);
  const float vz = mVzMin + RandomUnit() * (mVzMax - mVzMin);
  const float gust = (std::sin(kTwoPi * mGustPhase) + 1.0f) / 2.0f;
  const float vx = mVxMin + (mVxMax - mVxMin) * gust - kLean * x;
  const int before = mPool->GetCount();
  mPool->Emit(x, 0, kTopZ, vx, 0, vz, 0, 0);
  // A full pool takes no drop: there is no new particle to dress.
  if (mPool->GetCount() == before) return;
  SPointsParticle* p = mPool->GetParticle(mPool->GetCount() - 1);
  p->sizeX = mSize;
  p->sizeY = 2.0f * mSize;
  // Alpha sits in the top byte and the colour is black. It is fixed at birth, so SetAlpha affects
  // only drops emitted later.
  p->color = DropAlpha() << 24;
  const float length = std::sqrt(vx * vx + vz * vz);
  // The unit vector of travel orients the drop. A motionless drop has no direction and keeps what
  // Emit set.
  if (length > 0.0f) {
    p->fx = vx / length;
    p->fy = 0;
    p->fz = vz / length;
  }
}

long CRORain::Update(float dt, qvxgame::CMouseCursor*) {
  mGustPhase += 0.1f * dt;
  if (mGustPhase > 1.0f) mGustPhase -= 1.0f;
  if (!mPool) return 0;
  mEmitTimer += dt;
  // Catches up after a long frame: a timer of 0.9 with interval 0.25 emits three drops and carries
  // 0.15 over. New drops are then stepped along with the old ones.
  while (mEmitTimer > mDt) {
    mEmitTimer -= mDt;
    EmitDrop();
  }
  mPool->Step(dt);
  return 0;
}

long CRORain::Render() { return mPool ? mPool->Render() : 0; }

void CRORain::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  if (mPool) mPool->SetWorldMatrix3D(GetTempMatrix());
}
