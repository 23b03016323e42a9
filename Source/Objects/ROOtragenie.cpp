/*
 * Makes a model ripple sideways by shifting the x of its vertices along a sine wave that runs over
 * z. The XML Load keeps the resting x of the first mesh part, and Update rewrites the vertices
 * from those values in fixed steps. Render draws the mesh as Update left it. Both work on part 0
 * only, and vertex order must stay the same between them.
 */
#include "Objects/ROOtragenie.h"

#include <algorithm>
#include <cmath>

#include "Objects/EffectKeys.h"
#include "qvxgame/StaticObject3D.h"

using namespace effectkeys;

CROOtragenie::CROOtragenie(qvxgame::CGameCore* core) : CBaseEffect(core) {}

CROOtragenie::~CROOtragenie() { CROOtragenie::Release(0); }

void CROOtragenie::Release(int flags) {
  mModel.reset();
  mRestX.clear();
  mVertexCount = 0;
  CBaseEffect::Release(flags);
}

long CROOtragenie::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  if (properties == nullptr) return kEffectFail;
  std::wstring name, file = sceneFile;
  ReadText(properties, L"FileModel", file);
  if (ReadText(properties, L"NameModel", name)) {
    mModel = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
    if (mModel->LoadModel(file, name, flags | 8 | 1, 0))
      AdoptModelPlacement(*this, *mModel);
    else
      mModel.reset();
  }
  ReadFloat(properties, L"Amplituda", mAmplituda);
  float percent = 0;
  // Given in percent and kept as a share, so 150 becomes 1.5.
  if (ReadFloat(properties, L"StopProcent", percent)) mStopShare = percent / 100.0f;
  ReadFloat(properties, L"Skorost", mSkorost);
  ReadFloat(properties, L"KoefSdvigAmplituda", mKoefSdvigAmplituda);
  // SetAlpha overwrites mOwnAlpha, so a reload puts the default back before reading.
  mOwnAlpha = 0.85f;
  ReadFloat(properties, L"Alpha", mOwnAlpha);
  if (mModel) {
    mModel->SetRender2D(false);
    mModel->GetMesh()->SetAllSmooth(0);
    if (mModel->GetMesh()->GetCountParts() > 0) {
      // These are the undisturbed positions. They must be taken before the first Update moves a
      // vertex.
      for (const auto& v : mModel->GetMesh()->Parts()[0].vertices) mRestX.push_back(v.x);
      mVertexCount = static_cast<int>(mRestX.size());
    }
    mModel->SetAlpha(mOwnAlpha);
  }
  UpdateTempMatrix();
  return 0;
}

long CROOtragenie::Update(float dt, qvxgame::CMouseCursor*) {
  if (!mModel) return 0;
  mPhase += mSkorost * dt;
  mStepTimer += dt;
  // The phase above advances on every call, but the vertices are rewritten at most once per call
  // and only after more than kStep has built up.
  if (!(mStepTimer > kStep)) return 0;
  mStepTimer -= kStep;
  qvxcore::CMesh* mesh = mModel->GetMesh();
  if (mesh->GetCountParts() == 0) return 0;
  auto& vertices = mesh->Parts()[0].vertices;
  float lo[3], hi[3];
  if (!mesh->GetBounds(lo, hi)) return 0;
  const float h = hi[2] - lo[2];
  // A flat model has no height for the wave to travel down: it stays still.
  if (!(h > 0.0f)) return 0;
  // Scales the wavelength to the model's height. With h = 90 and 36 vertices, 36 / 6 + 3 = 9 parts
  // of 10 units each, so k is pi / 10 and half a wave covers 10 units when the coefficient is 1.
  // The vertex count is divided as an integer.
  const float k = 3.14159265f / (h / (static_cast<float>(mVertexCount / 6) + 3.0f)) * mKoefSdvigAmplituda;
  // The smaller size guards both arrays should the mesh have changed since the load.
  const size_t n = std::min(vertices.size(), mRestX.size());
  for (size_t i = 0; i < n; ++i) {
    const float z = vertices[i].z;
    float s = 1.0f;
    if (mStopShare > 1.0f) s = std::min(1.0f, (-z / h) / mStopShare);
    // Written from the resting x, not added to the present one, so the shape does not drift.
    vertices[i].x = mRestX[i] + std::sin(mPhase + k * z) * mAmplituda * s;
  }
  return 0;
}

long CROOtragenie::Render() { return mModel ? mModel->Render() : 0; }

void CROOtragenie::SetAlpha(float alpha) {
  CBaseEffect::SetAlpha(alpha);
  mOwnAlpha = alpha;
  if (mModel) mModel->SetAlpha(alpha);
}

int CROOtragenie::Load(int flags) { return mModel ? mModel->Load(flags) : 1; }
int CROOtragenie::UnLoad(int flags) { return mModel ? mModel->UnLoad(flags) : 1; }

void CROOtragenie::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  if (mModel) mModel->SetWorldMatrix3D(GetTempMatrix());
}

void CROOtragenie::LoadTransformForMesh() {
  CBaseEffect::LoadTransformForMesh();
  if (mModel) AdoptModelPlacement(*this, *mModel);
}
