/*
 * Plays glTF animations on a mesh whose parts hang on nodes of a scene. LoadAnimation takes scene,
 * mesh and part nodes from an animation model and orders the nodes below the model's root, parents
 * first. Start picks an animation by name, Update moves mTime, and Pose turns that time into node
 * matrices. Render and GetPartTransform read those matrices, so a change of time or animation
 * takes effect only once Pose has run. mPlaying says that time advances, while mPosed says that
 * the animation shapes the pose; a finished single play has only the second.
 */
#include "qvxgame/ModelAnimation3D.h"

#include <algorithm>
#include <cmath>

#include "GeomUtil.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxgame/AnimModelManager.h"
#include "qvxgame/GameCore.h"

namespace qvxgame {

namespace {
// The inverse of a 4x4 matrix; the identity when it has none.
qvxcore::SMatrix Inverse(const qvxcore::SMatrix& m) {
  // Builds the matrix of cofactors first and divides it by the determinant at the end. The
  // determinant comes from the first four elements and the cofactors already computed for them.
  const float* a = m.data();
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // Written as a negated comparison so that a NaN determinant also takes this way out. A uniform
  // scale of 0.001 gives about 1e-9 and is still inverted; one of 1e-7 gives about 1e-21 and
  // counts as having no inverse.
  if (!(std::fabs(det) > 1e-20f) || !std::isfinite(det)) return qvxcore::IdentityMatrix();
  qvxcore::SMatrix out;
  for (int i = 0; i < 16; ++i) out[static_cast<size_t>(i)] = inv[i] / det;
  return out;
}
}  // namespace

CModelAnimation3D::CModelAnimation3D(CGameCore* core) : CBaseGeometryObject(core) {}

// Returns 1 on success and 0 when the model is missing or has no scene. The old model is dropped
// in both cases, so after a failure the object has no mesh and Render draws nothing.
int CModelAnimation3D::LoadAnimation(const std::wstring& name, int, int) {
  CAnimModelManager* manager = mManager;
  // The object's own manager goes first, then the game core's, then the shared default one.
  if (!manager && mGameCore) manager = mGameCore->GetAnimModelManager();
  if (!manager) manager = &CAnimModelManager::Default();
  const SAnimModel* model = manager->FindModel(name);
  mMesh.Release();
  mScene.reset();
  mNodes.clear();
  mIndexOf.clear();
  mPartNodes.clear();
  mAnimIndex = -1;
  mAnimation.clear();
  mPlaying = mLoop = mReverse = mPosed = false;
  mTime = 0;
  if (!model || !model->scene) {
    KEST_LOG_ERROR(L"No find animation model %s", name.c_str());
    mLocal.clear();
    mRelative.clear();
    mRestRelative.clear();
    return 0;
  }
  mScene = model->scene;
  mRoot = model->root;
  mMesh = model->mesh;
  mPartNodes = model->partNodes;
  // The root and the nodes below it, parents before their children.
  const size_t count = mScene->nodes.size();
  // mIndexOf leads from a scene node to its place in mNodes, with -1 for nodes outside this model.
  // With root 2 and its children 0 and 4 in a scene of five nodes, mNodes is {2, 0, 4} and
  // mIndexOf is {1, -1, 0, -1, 2}.
  mIndexOf.assign(count, -1);
  mNodes.push_back(mRoot);
  mIndexOf[static_cast<size_t>(mRoot)] = 0;
  // mNodes grows while it is walked, which gives a breadth-first order. The test for a negative
  // index keeps a node from being added twice, so the walk ends even if parent links form a ring.
  for (size_t k = 0; k < mNodes.size(); ++k)
    for (size_t i = 0; i < count; ++i)
      if (mScene->nodes[i].parent == mNodes[k] && mIndexOf[i] < 0) {
        mIndexOf[i] = static_cast<int>(mNodes.size());
        mNodes.push_back(static_cast<int>(i));
      }
  mRestRootInverse = Inverse(mScene->nodes[static_cast<size_t>(mRoot)].local);
  // mPosed is false here, so this computes the rest pose. It has to be copied now, before an
  // animation overwrites mRelative, because GetAABBox measures with it.
  Pose();
  mRestRelative = mRelative;
  SetName(name);
  // The new mesh arrives with its own smooth flags; they are set to match the 2D mode, as
  // SetRender2D does for a mesh already loaded.
  mMesh.SetAllSmooth(mRender2D ? 1 : 0);
  LoadTransformForMesh();
  return 1;
}

// Accepts any integer: a negative or too large node gives -1, the same answer as a node outside
// the model.
int CModelAnimation3D::LocalIndex(int node) const {
  return node >= 0 && static_cast<size_t>(node) < mIndexOf.size() ? mIndexOf[static_cast<size_t>(node)] : -1;
}

float CModelAnimation3D::GetAnimationDuration() const {
  if (!mScene || mAnimIndex < 0 || static_cast<size_t>(mAnimIndex) >= mScene->animations.size()) return 0;
  return mScene->animations[static_cast<size_t>(mAnimIndex)].duration;
}

// Fills mLocal with each node's matrix relative to its parent, mRelative with its matrix relative
// to the root, and mRootAdjust with the root's own movement away from rest. Without a posed
// animation the nodes' rest matrices are used.
void CModelAnimation3D::Pose() {
  if (!mScene) return;
  const size_t n = mNodes.size();
  mLocal.resize(n);
  mRelative.resize(n);
  const qvxcore::SGltfAnimation* anim =
      mPosed && mAnimIndex >= 0 && static_cast<size_t>(mAnimIndex) < mScene->animations.size()
          ? &mScene->animations[static_cast<size_t>(mAnimIndex)]
          : nullptr;
  if (!anim) {
    for (size_t j = 0; j < n; ++j) mLocal[j] = mScene->nodes[static_cast<size_t>(mNodes[j])].local;
  } else {
    struct STrs {
      float t[3], r[4], s[3];
      bool animated = false;
    };
    // Each node starts from its rest translation, rotation and scale, so a channel that turns a
    // node leaves the other two parts at rest.
    std::vector<STrs> trs(n);
    for (size_t j = 0; j < n; ++j) {
      const qvxcore::SGltfNode& node = mScene->nodes[static_cast<size_t>(mNodes[j])];
      std::copy(node.translation, node.translation + 3, trs[j].t);
      std::copy(node.rotation, node.rotation + 4, trs[j].r);
      std::copy(node.scale, node.scale + 3, trs[j].s);
    }
    // mTime runs forwards in both directions of play; only the sampled time is mirrored. At 0.5 in
    // a reversed animation of length 2 the sample is taken at 1.5.
    const float time = mReverse ? anim->duration - mTime : mTime;
    for (const qvxcore::SGltfChannel& ch : anim->channels) {
      const int j = LocalIndex(ch.node);
      if (j < 0) continue;  // a node of another model of the file
      float v[4];
      qvxcore::SampleChannel(ch, time, v);
      STrs& x = trs[static_cast<size_t>(j)];
      x.animated = true;
      if (ch.path == qvxcore::EGltfPath::Translation)
        std::copy(v, v + 3, x.t);
      else if (ch.path == qvxcore::EGltfPath::Rotation)
        std::copy(v, v + 4, x.r);
      else
        std::copy(v, v + 3, x.s);
    }
    for (size_t j = 0; j < n; ++j) {
      const qvxcore::SGltfNode& node = mScene->nodes[static_cast<size_t>(mNodes[j])];
      // A node that no channel touches keeps its stored matrix instead of one rebuilt from the
      // three parts.
      mLocal[j] = trs[j].animated ? qvxcore::ComposeTransform(trs[j].t, trs[j].r, trs[j].s) : node.local;
    }
  }
  // Parents come first, so each node's parent is done before it.
  mRelative[0] = qvxcore::IdentityMatrix();
  for (size_t j = 1; j < n; ++j) {
    const int parent = LocalIndex(mScene->nodes[static_cast<size_t>(mNodes[j])].parent);
    // The child's matrix stands on the left and is applied first, then the parent's. Swapping the
    // two would turn children about the wrong origin.
    mRelative[j] = parent >= 0 ? qvxcore::MultiplyMatrix(mLocal[j], mRelative[static_cast<size_t>(parent)]) : mLocal[j];
  }
  // Takes the root's rest placement out of its animated one. A root resting at x = 5 and animated
  // to x = 7 moves the model by 2, and a root at rest gives the identity.
  mRootAdjust = anim ? qvxcore::MultiplyMatrix(mLocal[0], mRestRootInverse) : qvxcore::IdentityMatrix();
}

// Shared by the play methods. An unknown name returns 0 and leaves the running animation as it
// was.
int CModelAnimation3D::Start(const std::wstring& name, bool restart, bool loop, bool reverse, float start) {
  if (name.empty()) {
    mLoop = false;  // the current animation ends at its end
    return 1;
  }
  const int index = mScene ? mScene->FindAnimation(name) : -1;
  if (index < 0) {
    KEST_LOG_ERROR(L"No find animation %s for model %s", name.c_str(), mName.c_str());
    return 0;
  }
  // Asking again for what is already playing in the same direction keeps its time unless restart
  // is set; only the loop flag can change. A single play that has finished no longer counts as
  // playing, so the same request starts it again.
  const bool same = index == mAnimIndex && mPlaying && reverse == mReverse;
  mAnimIndex = index;
  mAnimation = name;
  mLoop = loop;
  mReverse = reverse;
  if (restart || !same) {
    const float length = GetAnimationDuration();
    // A start beyond the end is cut to the length: 5 on an animation of length 2 gives 2. As mTime
    // is mirrored for reverse play, start then counts back from the animation's end.
    mTime = std::isfinite(start) ? std::clamp(start, 0.0f, length) : 0.0f;
  }
  mPlaying = true;
  mPosed = true;
  Pose();
  return 1;
}

int CModelAnimation3D::Play(const std::wstring& n, bool r, bool rev, float s, void*, void*) {
  return Start(n, r, false, rev, s);
}
int CModelAnimation3D::PlayLoop(const std::wstring& n, bool r, bool rev, float s, void*, void*) {
  return Start(n, r, true, rev, s);
}
int CModelAnimation3D::PlayBlend(const std::wstring& n, bool r, bool rev, float s, void*, void*) {
  return Start(n, r, false, rev, s);
}
int CModelAnimation3D::PlayBlendLoop(const std::wstring& n, bool r, bool rev, float s, void*, void*) {
  return Start(n, r, true, rev, s);
}

// Goes back to the rest pose, unlike the natural end of a single play, which holds its last pose.
// The chosen animation stays set, so GetAnimationDuration still answers for it.
void CModelAnimation3D::Stop(int) {
  mPlaying = false;
  mPosed = false;
  mTime = 0;
  Pose();
}

long CModelAnimation3D::Update(float dt, CMouseCursor*) {
  // The negated test turns away zero, negative and NaN steps together; an infinite one is caught
  // by the last check.
  if (!mPlaying || mPaused || !(dt > 0.0f) || !std::isfinite(dt)) return 0;
  const float length = GetAnimationDuration();
  mTime += dt;
  if (!(length > 0.0f)) {
    mTime = 0;  // a single pose: a looped one holds it, a single play is over
    if (!mLoop) mPlaying = false;
  } else if (mTime >= length) {
    if (mLoop) {
      // The remainder keeps the time beyond the end: 1.9 plus 0.3 on a length of 2 goes on at 0.2.
      // It also copes with a step longer than several rounds. The length is above zero here,
      // without which fmod would give NaN.
      mTime = std::fmod(mTime, length);
    } else {
      mTime = length;
      mPlaying = false;  // the last pose stays
    }
  }
  Pose();
  return 0;
}

// Applies the node's place below the root first, then the root's movement, then the object's
// transform in mTemp. A part without a node in this model uses the identity for the first step.
qvxcore::SMatrix CModelAnimation3D::GetPartTransform(size_t part) const {
  const int j = part < mPartNodes.size() ? LocalIndex(mPartNodes[part]) : -1;
  const qvxcore::SMatrix rel = j >= 0 && static_cast<size_t>(j) < mRelative.size() ? mRelative[static_cast<size_t>(j)]
                                                                                   : qvxcore::IdentityMatrix();
  return qvxcore::MultiplyMatrix(qvxcore::MultiplyMatrix(rel, mRootAdjust), geom::ToSMatrix(mTemp));
}

bool CModelAnimation3D::GetNodeTransform(const std::wstring& node, qvxcore::SMatrix& out) const {
  if (!mScene) return false;
  // The first pass wants the exact name and the second ignores case, so of two nodes named "Arm"
  // and "arm" the exact one wins whatever their order. The matrix handed out is relative to the
  // node's parent, and out stays untouched when nothing matches.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t j = 0; j < mNodes.size() && j < mLocal.size(); ++j) {
      const std::wstring& name = mScene->nodes[static_cast<size_t>(mNodes[j])].name;
      if (pass == 0 ? name == node : qvxcore::SameNameNoCase(name, node)) {
        out = mLocal[j];
        return true;
      }
    }
  return false;
}

long CModelAnimation3D::Render() {
  if (!mVisible || mMesh.IsEmpty()) return 0;
  const auto& parts = mMesh.Parts();
  for (size_t i = 0; i < parts.size(); ++i) {
    const float a = mAlpha * parts[i].alpha;
    // Skips parts that are fully transparent, and also those whose alpha is NaN.
    if (!(a > 0.0f)) continue;
    qvxcore::SDrawCall call;
    call.object = this;
    // The draw call points at this object's mesh and names the part by index; only the transform
    // is worked out here for each part.
    call.mesh = &mMesh;
    call.part = i;
    call.texture = parts[i].texture;
    call.renderSetting = parts[i].renderSetting;
    call.transform = GetPartTransform(i);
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
  mScene.reset();
  mRoot = -1;
  mNodes.clear();
  mIndexOf.clear();
  mPartNodes.clear();
  mLocal.clear();
  mRelative.clear();
  mRestRelative.clear();
  // Both root matrices return to the identity, so GetPartTransform gives the bare object transform
  // after a release.
  mRootAdjust = mRestRootInverse = qvxcore::IdentityMatrix();
  mAnimIndex = -1;
  mAnimation.clear();
  mPlaying = mLoop = mReverse = mPosed = false;
  mTime = 0;
  CBaseGeometryObject::Release(flags);
}

// The box covers the rest pose with mScale applied; the current animation, the object's rotation
// and its position are left out. With no vertices it returns false and a box of zeros.
bool CModelAnimation3D::GetAABBox(qvxmath::Vec3& minOut, qvxmath::Vec3& maxOut) const {
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool any = false;
  const auto& parts = mMesh.Parts();
  for (size_t i = 0; i < parts.size(); ++i) {
    const int j = i < mPartNodes.size() ? LocalIndex(mPartNodes[i]) : -1;
    const qvxcore::SMatrix m = j >= 0 && static_cast<size_t>(j) < mRestRelative.size()
                                   ? mRestRelative[static_cast<size_t>(j)]
                                   : qvxcore::IdentityMatrix();
    for (const qvxcore::SVertex& v : parts[i].vertices) {
      const float p[3] = {v.x, v.y, v.z};
      float q[3];
      qvxcore::TransformPoint(m, p, q);
      for (int c = 0; c < 3; ++c) {
        // The first vertex replaces the zeros the bounds start with. Comparing against them would
        // pull the origin into the box of a mesh that lies away from it.
        lo[c] = any ? std::min(lo[c], q[c]) : q[c];
        hi[c] = any ? std::max(hi[c], q[c]) : q[c];
      }
      any = true;
    }
  }
  const float s[3] = {mScale.x, mScale.y, mScale.z};
  for (int c = 0; c < 3; ++c) {
    float a = lo[c] * s[c], b = hi[c] * s[c];
    // A negative scale swaps the ends: -1 to 2 scaled by -2 becomes 2 and -4, which are put back
    // in order as -4 to 2.
    if (a > b) std::swap(a, b);
    lo[c] = a;
    hi[c] = b;
  }
  minOut = qvxmath::Vec3(lo[0], lo[1], lo[2]);
  maxOut = qvxmath::Vec3(hi[0], hi[1], hi[2]);
  return any;
}

}  // namespace qvxgame
