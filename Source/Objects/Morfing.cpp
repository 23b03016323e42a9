/*
 * Shows two models in turn at one place and cross-fades from one to the other. Load reads both and
 * makes the first one's placement that of the whole effect. Update counts up to a randomly drawn
 * interval, blends the models near its end and then swaps their roles. Either model may be
 * missing, so its slot is tested before use.
 */
#include "Objects/Morfing.h"

#include <algorithm>

#include "Helpers.h"
#include "Objects/EffectKeys.h"
#include "qvxgame/StaticObject3D.h"

using namespace effectkeys;

// The base is given no core; the models are created with mCore instead.
CMorfing::CMorfing(qvxgame::CGameCore* core) : CBaseEffect(nullptr), mCore(core) {}

CMorfing::~CMorfing() { CMorfing::Release(0); }

void CMorfing::Release(int flags) {
  mModels[0].reset();
  mModels[1].reset();
  CBaseEffect::Release(flags);
}

// A time between T1 and T2, drawn again at each swap. Equal values give a fixed interval.
float CMorfing::Draw() const { return mT1 + RandomUnit() * (mT2 - mT1); }

long CMorfing::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  if (properties == nullptr) return 0;
  const wchar_t* nameKeys[2] = {L"NameModel", L"NameModel2"};
  const wchar_t* fileKeys[2] = {L"FileModel", L"FileModel2"};
  for (int i = 0; i < 2; ++i) {
    mModels[i].reset();
    std::wstring name, file = sceneFile;
    if (!ReadText(properties, nameKeys[i], name)) continue;
    ReadText(properties, fileKeys[i], file);
    auto model = std::make_unique<qvxgame::CStaticObject3D>(mCore);
    if (model->LoadModel(file, name, i == 0 ? flags : (flags | 1), 0)) mModels[i] = std::move(model);
  }
  ReadFloat(properties, L"T1", mT1);
  ReadFloat(properties, L"T2", mT2);
  mCurrent = 0;
  // T1 and T2 must have been read by now, as Draw() uses them.
  mInterval = Draw();
  mTimer = 0;
  if (mModels[0]) {
    // The first mesh's transform moves to the effect, and both models are then set to identity.
    // Otherwise the placement would be applied twice, once by the model and once by the world
    // matrix.
    SetLocationMatrix(ToMat4(mModels[0]->GetMesh()->GetTransform()));
    qvxmath::Mat4 identity;
    qvxmath::Mat4Identity(identity);
    for (auto& m : mModels)
      if (m) {
        m->SetTransformFromMatrix(identity);
        m->SetLocationMatrix(identity);
      }
  }
  UpdateTempMatrix();
  // A step of zero time gives both models their starting alpha.
  Update(0, nullptr);
  return 0;
}

long CMorfing::Update(float dt, qvxgame::CMouseCursor*) {
  mTimer += dt;
  qvxgame::CStaticObject3D* current = mModels[mCurrent].get();
  qvxgame::CStaticObject3D* other = mModels[1 - mCurrent].get();
  if (mTimer > mInterval) {
    mTimer = 0;
    mCurrent = 1 - mCurrent;
    mInterval = Draw();
    for (auto& m : mModels)
      if (m) m->SetAlpha(0);
    // The new current model takes over at full alpha, which is where the blend had brought it.
    if (mModels[mCurrent]) mModels[mCurrent]->SetAlpha(mSceneAlpha);
    return 0;
  }
  // Stays at 1 until 2 seconds before the interval ends, then falls to 0. With an interval of 10
  // and the timer at 9, x is 0.5 and both models are half visible.
  const float x = std::min(1.0f, (mInterval - mTimer) / 2.0f);
  if (current) current->SetAlpha(mSceneAlpha * x);
  if (other) other->SetAlpha(mSceneAlpha * (1 - x));
  return 0;
}

long CMorfing::Render() {
  for (auto& m : mModels)
    if (m) m->Render();
  return 0;
}

void CMorfing::SetAlpha(float alpha) {
  mSceneAlpha = alpha;
  // Zero time recomputes both alphas from the new scene alpha and leaves the timer where it is.
  Update(0, nullptr);
}

void CMorfing::SetRender2D(bool on) {
  CBaseEffect::SetRender2D(on);
  for (auto& m : mModels)
    if (m) m->SetRender2D(on);
}

void CMorfing::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  for (auto& m : mModels)
    if (m) m->SetWorldMatrix3D(GetTempMatrix());
}

void CMorfing::LoadTransformForMesh() {
  CBaseEffect::LoadTransformForMesh();
  // The first model's placement is the effect's; the models stay at its origin.
  if (mModels[0]) SetLocationMatrix(ToMat4(mModels[0]->GetMesh()->GetTransform()));
}

void CMorfing::GetModelNames(std::vector<std::wstring>& names) {
  // Replaces the caller's list; names already in it are lost.
  names.clear();
  for (auto& m : mModels)
    if (m) names.push_back(m->GetName());
}

int CMorfing::Load(int flags) {
  if (mModels[0]) return mModels[0]->Load(flags);
  if (mModels[1]) return mModels[1]->Load(flags);
  return 1;
}

int CMorfing::UnLoad(int flags) {
  if (mModels[0]) return mModels[0]->UnLoad(flags);
  if (mModels[1]) return mModels[1]->UnLoad(flags);
  return 1;
}
