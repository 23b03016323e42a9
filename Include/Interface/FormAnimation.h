#pragma once
// The opening and closing motion every interface form shares: one phase that
// runs from 0 to pi, eased with a half sine, driving alpha, scale, position
// along the form's path and the dimmer behind it.
#include "qvxmath/Vec3.h"

// How one form moves while it opens and closes.
struct SFormMotion {
  // Sliding forms move from openFrom to the resting point and from there to
  // closeTo; the others keep their place.
  bool slides = false;
  qvxmath::Vec3 openFrom{4.0f, 0.0f, 4.0f};
  qvxmath::Vec3 closeTo{4.0f, 0.0f, 4.0f};
  // Scale reached at the end of the closing; 0 keeps the scale (alpha only).
  float closeScale = 0.2f;
  // Dimmer alpha at the fully open pose; 0 for forms without a dimmer.
  float dimmerFactor = 0.0f;
  float openSpeed = 5.0f;
  float closeSpeed = 7.0f;
};

// What one animation step asks of the form.
struct SFormPose {
  float alpha = 1.0f;
  bool hasScale = false;
  float scale = 1.0f;
  bool hasPosition = false;
  qvxmath::Vec3 position{4.0f, 0.0f, 4.0f};
  float dimmerAlpha = 0.0f;
};

class CFormAnimation {
 public:
  // Single-precision pi: the end of every phase.
  static constexpr float kPhaseEnd = 3.1415927f;
  // The point every sliding form rests at.
  static const qvxmath::Vec3 kRestPoint;

  enum EResult {
    STEP_NONE = 0,     // no animation ran (the state was not 1 or -1)
    STEP_RUNNING = 1,  // still moving
    STEP_OPENED = 2,   // the opening reached its end in this step
    STEP_CLOSED = 3,   // the closing reached its end in this step
  };

  // (sin(phase - pi/2) + 1) / 2: 0 at phase 0, 1 at pi.
  static float Ease(float phase);

  // One step of the animation of a form in state "state" (1 opening, -1
  // closing; any other value is set to 0 and nothing moves). Advances the
  // phase, ends the animation (state 0) when the phase reaches pi, and fills
  // the pose the form must take.
  static EResult Step(int& state, float& phase, float dt, const SFormMotion& motion, SFormPose& pose);
};
