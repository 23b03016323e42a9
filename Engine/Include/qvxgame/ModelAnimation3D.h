#pragma once
// A model of the animation-model manager placed in a scene, playing named
// animations. The play state and time are kept here; the model is drawn
// with its current transform.
#include <string>

#include "qvxcore/Mesh.h"
#include "qvxgame/BaseGeometryObject.h"

namespace qvxgame {

class CAnimModelManager;

class CModelAnimation3D : public CBaseGeometryObject {
 public:
  explicit CModelAnimation3D(CGameCore* core = nullptr);
  using CBaseObject::Load;

  // Takes the model "name" from the manager (the game core's, or the
  // default one). Nonzero on success; a failure is logged.
  int LoadAnimation(const std::wstring& name, int flags, int reserved);
  void SetManager(CAnimModelManager* manager) { mManager = manager; }

  // Starts an animation; an empty name stops after the current one.
  int Play(const std::wstring& name, bool restart, bool reverse, float start, void* onEnd, void* data);
  int PlayLoop(const std::wstring& name, bool restart, bool reverse, float start, void* onEnd, void* data);
  int PlayBlend(const std::wstring& name, bool restart, bool reverse, float start, void* onEnd, void* data);
  int PlayBlendLoop(const std::wstring& name, bool restart, bool reverse, float start, void* onEnd, void* data);
  void Stop(int mode) override;
  bool IsPlay() const { return mPlaying; }
  bool IsLoop() const { return mLoop; }
  const std::wstring& GetAnimationName() const { return mAnimation; }
  float GetAnimationTime() const { return mTime; }

  long Update(float dt, CMouseCursor* cursor) override;
  long Render() override;
  void LoadTransformForMesh() override;
  void SetRender2D(bool on) override;
  void Release(int flags = 0) override;

  qvxcore::CMesh* GetMesh() { return &mMesh; }
  bool GetAABBox(qvxmath::Vec3& minOut, qvxmath::Vec3& maxOut) const;

 private:
  int Start(const std::wstring& name, bool restart, bool loop, float start);

  CAnimModelManager* mManager = nullptr;
  qvxcore::CMesh mMesh;
  std::wstring mAnimation;
  float mTime = 0;
  bool mPlaying = false;
  bool mLoop = false;
};

}  // namespace qvxgame
