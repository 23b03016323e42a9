/*
 * Sets the scene's scale and shift, and produces a shake offset that glides between targets.
 */
#include "Levels/Pieces/SceneView.h"

#include <cmath>

#include "Levels/BaseBack.h"
#include "Levels/Pieces/SceneMath.h"

void ApplySceneView(CBaseBack& scene, float scale, float x, float z) {
  qvxmath::Mat4& m = scene.SceneMatrix;
  m(0, 0) = m(1, 1) = m(2, 2) = scale;
  m(3, 0) = x;
  m(3, 2) = z;
  scene.ApplyZoomMatrix();
}

void CViewShake::Reset() {
  mFrom = mTo = mOffset = qvxmath::Vec3();
  mPhase = 0.0f;
}

qvxmath::Vec3 CViewShake::Update(float dt, float rate, const Target& next) {
  mPhase += rate * dt;
  if (mPhase > 1.0f) {
    // Drops whole turns after a long frame: 2.3 becomes 0.3, with one new target.
    mPhase -= std::floor(mPhase);
    // Starting from the old target keeps the offset continuous.
    mFrom = mTo;
    mTo = next ? next() : qvxmath::Vec3();
  }
  mOffset = LerpVec3(mFrom, mTo, mPhase);
  return mOffset;
}
