/*
 * Rocks a model around its loaded position with two independent sine waves, one on x and one on z.
 * The XML Load reads the waves and stores the base position, Update turns the phases into an
 * offset, and Render sets base plus offset again before drawing. The base itself is not moved by
 * the animation.
 */
#include "Objects/ROPlavaet.h"

#include <cmath>

#include "Helpers.h"
#include "Objects/EffectKeys.h"
#include "qvxgame/StaticObject3D.h"

using namespace effectkeys;

namespace {

constexpr float kTwoPi = 6.2831855f;

// A frequency from data: a zero or negative one would divide by zero in
// the phase offset and stand the model still.
float PositiveFrequency(float f) { return AtLeastMinDuration(f); }

// The order matters: a frequency read from the data draws a new random offset, and dAlpha, read
// last, replaces it. With frequency 2 and a draw of 0.5 the offset is about 1.57. An absent
// element leaves the defaults alone.
void ReadAxis(const TiXmlElement* e, float& amplitude, float& frequency, float& offset) {
  if (e == nullptr) return;
  ReadFloat(e, L"Amplituda", amplitude);
  if (ReadFloat(e, L"Chastota", frequency)) {
    frequency = PositiveFrequency(frequency);
    offset = RandomUnit() * kTwoPi / frequency;
  }
  ReadFloat(e, L"dAlpha", offset);
}

}  // namespace

// The base class receives null, so the core is kept in mCore for making the model. The random
// offsets keep several models from swaying together; they divide by the default frequencies, which
// must not be zero.
CROPlavaet::CROPlavaet(qvxgame::CGameCore* core) : CBaseEffect(nullptr), mCore(core) {
  mOffsetX = RandomUnit() * kTwoPi / mChastotaX;
  mOffsetZ = RandomUnit() * kTwoPi / mChastotaZ;
}

CROPlavaet::~CROPlavaet() { CROPlavaet::Release(0); }

void CROPlavaet::Release(int flags) {
  mModel.reset();
  CBaseEffect::Release(flags);
}

long CROPlavaet::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  if (properties == nullptr) return kEffectFail;
  std::wstring name, file = sceneFile;
  ReadText(properties, L"FileModel", file);
  if (ReadText(properties, L"NameModel", name)) {
    mModel = std::make_unique<qvxgame::CStaticObject3D>(mCore);
    if (mModel->LoadModel(file, name, flags | 8, 0))
      AdoptModelPlacement(*this, *mModel);
    else
      mModel.reset();
  }
  ReadAxis(Child(properties, L"PropertiesX"), mAmplitudaX, mChastotaX, mOffsetX);
  ReadAxis(Child(properties, L"PropertiesZ"), mAmplitudaZ, mChastotaZ, mOffsetZ);
  if (mModel) {
    mModel->SetRender2D(false);
    mModel->GetMesh()->SetAllSmooth(0);
    // Must follow the placement step above, as all later positions are measured from this point.
    mBase = mModel->GetPosition3D();
  }
  UpdateTempMatrix();
  return 0;
}

long CROPlavaet::Update(float dt, qvxgame::CMouseCursor*) {
  mPhaseX += mChastotaX * dt;
  mPhaseZ += mChastotaZ * dt;
  // Sine repeats after a full turn, so 6.3 can become about 0.017 without a jump.
  if (mPhaseX > kTwoPi) mPhaseX -= kTwoPi;
  if (mPhaseZ > kTwoPi) mPhaseZ -= kTwoPi;
  mOffset = qvxmath::Vec3(std::sin(mOffsetX + mPhaseX) * mAmplitudaX, 0.0f, std::sin(mOffsetZ + mPhaseZ) * mAmplitudaZ);
  if (mModel) mModel->SetPosition3D(mBase + mOffset);
  return 0;
}

long CROPlavaet::Render() {
  if (!mModel) return 0;
  // Set again so that a position given to the model since the last Update does not show in the
  // draw.
  mModel->SetPosition3D(mBase + mOffset);
  return mModel->Render();
}

void CROPlavaet::SetAlpha(float alpha) {
  CBaseEffect::SetAlpha(alpha);
  if (mModel) mModel->SetAlpha(alpha);
}

// A missing model counts as success.
int CROPlavaet::Load(int flags) { return mModel ? mModel->Load(flags) : 1; }
int CROPlavaet::UnLoad(int flags) { return mModel ? mModel->UnLoad(flags) : 1; }

void CROPlavaet::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  if (mModel) mModel->SetWorldMatrix3D(GetTempMatrix());
}

void CROPlavaet::LoadTransformForMesh() {
  CBaseEffect::LoadTransformForMesh();
  if (mModel) AdoptModelPlacement(*this, *mModel);
}
