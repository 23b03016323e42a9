/*
 * Computes the pose of a form while it opens or closes. Step advances the phase, eases it into a
 * blend value and fills the pose from that; state 1 opens, -1 closes, and other values give a
 * default pose. The phase is not reset at the end, so the caller must reset it before the next
 * transition.
 */
#include "Interface/FormAnimation.h"

#include <cmath>

const qvxmath::Vec3 CFormAnimation::kRestPoint{4.0f, 0.0f, 4.0f};

// Phase 0 gives 0, 1.571 gives 0.5 and 3.142 gives 1, with a slow start and finish.
float CFormAnimation::Ease(float phase) { return (std::sin(phase - 1.5707964f) + 1.0f) * 0.5f; }

static qvxmath::Vec3 Mix(const qvxmath::Vec3& from, const qvxmath::Vec3& to, float a) {
  return from * (1.0f - a) + to * a;
}

CFormAnimation::EResult CFormAnimation::Step(int& state, float& phase, float dt, const SFormMotion& motion,
                                             SFormPose& pose) {
  pose = SFormPose();
  if (state == 1) {
    phase += dt * motion.openSpeed;
    EResult result = STEP_RUNNING;
    float a = 0.0f;
    if (!(phase < kPhaseEnd)) {
      state = 0;
      a = 1.0f;
      result = STEP_OPENED;
    } else {
      a = Ease(phase);
    }
    pose.alpha = a;
    if (motion.closeScale > 0.0f) {
      pose.hasScale = true;
      // Grows from 0.2 to 1; halfway it is 0.6.
      pose.scale = a + (1.0f - a) * 0.2f;
    }
    if (motion.slides) {
      pose.hasPosition = true;
      pose.position = Mix(motion.openFrom, kRestPoint, a);
    }
    pose.dimmerAlpha = motion.dimmerFactor * a;
    return result;
  }
  if (state == -1) {
    phase += dt * motion.closeSpeed;
    EResult result = STEP_RUNNING;
    float a = 0.0f;
    if (!(phase < kPhaseEnd)) {
      state = 0;
      a = 1.0f;
      result = STEP_CLOSED;
    } else {
      a = Ease(phase);
    }
    if (motion.closeScale > 0.0f) {
      pose.hasScale = true;
      pose.scale = (1.0f - a) + a * motion.closeScale;
    }
    if (motion.slides) {
      pose.hasPosition = true;
      pose.position = Mix(kRestPoint, motion.closeTo, a);
    }
    pose.alpha = 1.0f - a;
    pose.dimmerAlpha = motion.dimmerFactor * (1.0f - a);
    return result;
  }
  state = 0;
  return STEP_NONE;
}
