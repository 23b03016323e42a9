#include "qvxgame/ModelAnimation3D.h"

#include <algorithm>

#include "GeomUtil.h"
#include "qvxcore/Log.h"
#include "qvxgame/AnimModelManager.h"
#include "qvxgame/GameCore.h"

namespace qvxgame {

CModelAnimation3D::CModelAnimation3D(CGameCore* core) : CBaseGeometryObject(core) {}

int CModelAnimation3D::LoadAnimation(const std::wstring& name, int, int) {
  CAnimModelManager* manager = mManager;
  if (!manager && mGameCore) manager = mGameCore->GetAnimModelManager();
  if (!manager) manager = &CAnimModelManager::Default();
  const qvxcore::CMesh* mesh = manager->Find(name);
  if (!mesh) {
    KEST_LOG_ERROR(L"No find animation model %s", name.c_str());
    mMesh.Release();
    return 0;
  }
  mMesh = *mesh;
  SetName(name);
  LoadTransformForMesh();
  return 1;
}

int CModelAnimation3D::Start(const std::wstring& name, bool restart, bool loop, float start) {
  if (name.empty()) {
    mLoop = false;  // the current animation ends at its end
    return 1;
  }
  if (restart || name != mAnimation || !mPlaying) mTime = std::max(0.0f, start);
  mAnimation = name;
  mLoop = loop;
  mPlaying = true;
  return 1;
}

int CModelAnimation3D::Play(const std::wstring& n, bool r, bool, float s, void*, void*) { return Start(n, r, false, s); }
int CModelAnimation3D::PlayLoop(const std::wstring& n, bool r, bool, float s, void*, void*) { return Start(n, r, true, s); }
int CModelAnimation3D::PlayBlend(const std::wstring& n, bool r, bool, float s, void*, void*) { return Start(n, r, false, s); }
int CModelAnimation3D::PlayBlendLoop(const std::wstring& n, bool r, bool, float s, void*, void*) {
  return Start(n, r, true, s);
}

void CModelAnimation3D::Stop(int) {
  mPlaying = false;
  mTime = 0;
}

long CModelAnimation3D::Update(float dt, CMouseCursor*) {
  if (mPlaying && !mPaused && dt > 0) mTime += dt;
  return 0;
}

long CModelAnimation3D::Render() {
  if (!mVisible || mMesh.IsEmpty()) return 0;
  const auto& parts = mMesh.Parts();
  for (size_t i = 0; i < parts.size(); ++i) {
    const float a = mAlpha * parts[i].alpha;
    if (!(a > 0.0f)) continue;
    qvxcore::SDrawCall call;
    call.object = this;
    call.mesh = &mMesh;
    call.part = i;
    call.texture = parts[i].texture;
    call.renderSetting = parts[i].renderSetting;
    call.transform = geom::ToSMatrix(mTemp);
    call.alpha = a;
    call.render2D = mRender2D;
    call.smooth = parts[i].smooth;
    qvxcore::SubmitDraw(call);
  }
  return 0;
}

void CModelAnimation3D::LoadTransformForMesh() { SetTransformFromMatrix(geom::ToMat4(mMesh.GetTransform())); }

void CModelAnimation3D::SetRender2D(bool on) {
  CBaseGeometryObject::SetRender2D(on);
  mMesh.SetAllSmooth(on ? 1 : 0);
}

void CModelAnimation3D::Release(int flags) {
  mMesh.Release();
  mAnimation.clear();
  mPlaying = mLoop = false;
  mTime = 0;
  CBaseGeometryObject::Release(flags);
}

bool CModelAnimation3D::GetAABBox(qvxmath::Vec3& minOut, qvxmath::Vec3& maxOut) const {
  float lo[3], hi[3];
  const bool any = mMesh.GetBounds(lo, hi);
  minOut = qvxmath::Vec3(lo[0] * mScale.x, lo[1] * mScale.y, lo[2] * mScale.z);
  maxOut = qvxmath::Vec3(hi[0] * mScale.x, hi[1] * mScale.y, hi[2] * mScale.z);
  return any;
}

}  // namespace qvxgame
