/*
 * Sways a model by turning it about the y axis along a sine wave. The XML Load stores the resting
 * direction and works out the amplitude, and Update turns the model from that direction to the
 * current angle. Angles come in as degrees and are held in radians.
 */
#include "Objects/ROSimpleDerevo.h"

#include <cmath>
#include <cwchar>

#include "Helpers.h"
#include "Objects/EffectKeys.h"
#include "qvxgame/StaticObject3D.h"

using namespace effectkeys;

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kDegree = 0.017453292f;
}  // namespace

CROSimpleDerevo::CROSimpleDerevo(qvxgame::CGameCore* core) : CBaseEffect(nullptr), mCore(core) {
  // A random start keeps neighbouring models from swaying in step. The default mChastota must not
  // be zero, as it divides here.
  mPhaseOffset = RandomUnit() * kTwoPi / mChastota;
}

CROSimpleDerevo::~CROSimpleDerevo() { CROSimpleDerevo::Release(0); }

void CROSimpleDerevo::Release(int flags) {
  mModel.reset();
  CBaseEffect::Release(flags);
}

long CROSimpleDerevo::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  if (properties == nullptr) return kEffectFail;
  std::wstring name, file = sceneFile;
  ReadText(properties, L"FileModel", file);
  if (ReadText(properties, L"NameModel", name)) {
    mModel = std::make_unique<qvxgame::CStaticObject3D>(mCore);
    if (!mModel->LoadModel(file, name, flags | 8, 0)) mModel.reset();
  }
  if (mModel) {
    AdoptModelPlacement(*this, *mModel);
    // Taken once, before any sway, as the direction that Update returns to.
    mBaseDirection = mModel->GetDirection3D();
    mModel->SetRender2D(false);
    mModel->GetMesh()->SetAllSmooth(0);
    std::vector<std::wstring> parts;
    SplitString(name, L"_", parts);
    // The last part of a name with more than two parts is the amplitude in degrees: "a_b_5" gives
    // about 0.087 radians. Text that is no number gives 0, and so no sway.
    if (parts.size() > 2) mAmplitude = static_cast<float>(std::wcstod(parts.back().c_str(), nullptr)) * kDegree;
  }
  float degrees = 0;
  // Read after the name, so an explicit Amplituda wins.
  if (ReadFloat(properties, L"Amplituda", degrees)) mAmplitude = degrees * kDegree;
  ReadFloat(properties, L"Chastota", mChastota);
  ReadFloat(properties, L"dAlpha", mPhaseOffset);
  UpdateTempMatrix();
  return 0;
}

long CROSimpleDerevo::Update(float dt, qvxgame::CMouseCursor*) {
  mPhase += mChastota * dt;
  // A full turn is taken off to keep the phase small; the sine is the same.
  if (mPhase > kTwoPi) mPhase -= kTwoPi;
  mAngle = std::sin(mPhaseOffset + mPhase) * mAmplitude;
  if (mModel) {
    // The rotation adds to the present direction, so the resting one is restored first. Otherwise
    // the angles would pile up from call to call.
    mModel->SetDirection3D(mBaseDirection);
    mModel->RotateAxisY(mAngle);
  }
  return 0;
}

long CROSimpleDerevo::Render() { return mModel ? mModel->Render() : 0; }

void CROSimpleDerevo::SetAlpha(float alpha) {
  CBaseEffect::SetAlpha(alpha);
  if (mModel) mModel->SetAlpha(alpha);
}

// Having no model counts as success.
int CROSimpleDerevo::Load(int flags) { return mModel ? mModel->Load(flags) : 1; }
int CROSimpleDerevo::UnLoad(int flags) { return mModel ? mModel->UnLoad(flags) : 1; }

void CROSimpleDerevo::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  if (mModel) mModel->SetWorldMatrix3D(GetTempMatrix());
}

void CROSimpleDerevo::LoadTransformForMesh() {
  CBaseEffect::LoadTransformForMesh();
  if (mModel) AdoptModelPlacement(*this, *mModel);
}

void CROSimpleDerevo::GetModelNames(std::vector<std::wstring>& names) {
  // The list is emptied first, so names from an earlier call do not remain when there is no model.
  names.clear();
  if (mModel) names.push_back(mModel->GetName());
}
