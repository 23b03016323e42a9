#pragma once
// A model of the animation-model manager placed in a scene, playing the
// named animations of its file. The model is its node and the nodes below
// it (sub-objects); an animation moves their translation, rotation and
// scale, and each sub-object is drawn with its animated transform under the
// object's own. The object's transform stands for the model's node as the
// file places it, so an animation of that node moves the model relative to
// wherever the object is put.
//
// Playing: Play runs an animation once and holds its last pose; PlayLoop
// repeats it. Play with an empty name lets the current animation end at its
// end instead of repeating. Stop returns the model to its rest pose. The
// blending forms play like the plain ones.
#include <memory>
#include <string>
#include <vector>

#include "qvxcore/Mesh.h"
#include "qvxgame/BaseGeometryObject.h"

#pragma GCC visibility push(default)

namespace qvxcore {
class CGltfScene;
}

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

  // Starts an animation of the model's file at "start" seconds (backwards
  // from its end when "reverse"); an empty name lets the current one end
  // at its end. A name the file lacks is logged and gives 0. The callback
  // arguments are kept for callers.
  int Play(const std::wstring& name, bool restart, bool reverse, float start, void* onEnd, void* data);
  int PlayLoop(const std::wstring& name, bool restart, bool reverse, float start, void* onEnd, void* data);
  int PlayBlend(const std::wstring& name, bool restart, bool reverse, float start, void* onEnd, void* data);
  int PlayBlendLoop(const std::wstring& name, bool restart, bool reverse, float start, void* onEnd, void* data);
  void Stop(int mode) override;
  bool IsPlay() const { return mPlaying; }
  bool IsLoop() const { return mLoop; }
  const std::wstring& GetAnimationName() const { return mAnimation; }
  float GetAnimationTime() const { return mTime; }
  // The length of the current animation in seconds (0 when none).
  float GetAnimationDuration() const;

  long Update(float dt, CMouseCursor* cursor) override;
  long Render() override;
  void LoadTransformForMesh() override;
  void SetRender2D(bool on) override;
  void Release(int flags = 0) override;

  // Every part of every sub-object, each in its sub-object's own space.
  qvxcore::CMesh* GetMesh() { return &mMesh; }
  // The bounds of the model in its rest pose around its own origin, scaled
  // by the object's scale. False and zero bounds when empty.
  bool GetAABBox(qvxmath::Vec3& minOut, qvxmath::Vec3& maxOut) const;
  // The current local transform of a sub-object's node (animated or at
  // rest); false when the model has no node of that name.
  bool GetNodeTransform(const std::wstring& node, qvxcore::SMatrix& out) const;
  // The transform part "part" of the mesh is drawn with now.
  qvxcore::SMatrix GetPartTransform(size_t part) const;

 private:
  int Start(const std::wstring& name, bool restart, bool loop, bool reverse, float start);
  // The node transforms at the current time (or at rest when nothing plays).
  void Pose();
  int LocalIndex(int node) const;

  CAnimModelManager* mManager = nullptr;
  std::shared_ptr<const qvxcore::CGltfScene> mScene;
  int mRoot = -1;
  qvxcore::CMesh mMesh;
  std::vector<int> mPartNodes;
  std::vector<int> mNodes;                  // the root and the nodes below it, parents first
  std::vector<int> mIndexOf;                // scene node -> index into mNodes, -1 outside the model
  std::vector<qvxcore::SMatrix> mLocal;     // their current local transforms
  std::vector<qvxcore::SMatrix> mRelative;  // node to the root's space: the locals from the node up to below the root
  std::vector<qvxcore::SMatrix> mRestRelative;
  qvxcore::SMatrix mRestRootInverse = qvxcore::IdentityMatrix();
  qvxcore::SMatrix mRootAdjust = qvxcore::IdentityMatrix();  // animated root local * inverse(rest root local)
  int mAnimIndex = -1;
  std::wstring mAnimation;
  float mTime = 0;
  bool mPlaying = false;
  bool mLoop = false;
  bool mReverse = false;
  bool mPosed = false;  // an animation's pose is applied (else the rest pose)
};

}  // namespace qvxgame

#pragma GCC visibility pop
