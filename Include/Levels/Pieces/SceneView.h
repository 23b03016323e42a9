#pragma once
// The scene matrix of a scene, written by scene classes that move the view:
// a uniform scale on its diagonal and an x and z shift in its translation,
// handed to every entry that follows the view (CBaseBack::ApplyZoomMatrix).
#include <functional>

#include "qvxmath/Vec3.h"

class CBaseBack;

// Writes scale and shift into the scene matrix and applies it.
void ApplySceneView(CBaseBack& scene, float scale, float x, float z);

// A shake of the view: an offset that moves from one random target to the
// next, "rate" targets per second. The class draws each target (its own
// rule and range) and turns the offset into the scene view.
class CViewShake {
 public:
  using Target = std::function<qvxmath::Vec3()>;

  // Back at rest: offset, both targets and the phase 0.
  void Reset();
  // Advances the phase by rate x dt; each time it passes 1 it keeps its
  // fraction, the target reached becomes the start and "next" draws the
  // new target. Returns the offset now.
  qvxmath::Vec3 Update(float dt, float rate, const Target& next);
  const qvxmath::Vec3& Offset() const { return mOffset; }
  const qvxmath::Vec3& From() const { return mFrom; }
  const qvxmath::Vec3& To() const { return mTo; }
  float Phase() const { return mPhase; }

 private:
  qvxmath::Vec3 mFrom, mTo, mOffset;
  float mPhase = 0.0f;
};
