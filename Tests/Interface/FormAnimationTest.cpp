/*
 * Checks the arithmetic that opens and closes a form by calling CFormAnimation's static functions
 * directly, without a form. Step is given the state and phase by reference, advances them by the
 * frame time and fills a pose from the motion settings. State 1 opens, -1 closes, and reaching the
 * end sets the state to 0. The caller therefore has to keep both values between frames and start
 * each run with phase 0.
 */
#include "Interface/FormAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

SFormMotion SlidingMotion() {
  SFormMotion m;
  m.slides = true;
  m.openFrom = qvxmath::Vec3(124.0f, 0.0f, -36.0f);
  m.closeTo = qvxmath::Vec3(-362.0f, 0.0f, -64.0f);
  m.closeScale = 0.2f;
  m.dimmerFactor = 0.7f;
  return m;
}

struct SCurveCase {
  float phase;
  float ease;
};

// The expected values follow (1 - cos(phase)) / 2: phase 0.5 gives (1 - 0.8775826) / 2 =
// 0.0612087.
TEST(FormAnimation, EaseCurveAtChosenPhases) {
  const SCurveCase cases[] = {
      {0.0f, 0.0f}, {0.5f, 0.0612087f}, {1.5707964f, 0.5f}, {2.0f, 0.7080734f}, {3.0f, 0.9949962f},
  };
  for (const SCurveCase& c : cases) EXPECT_NEAR(CFormAnimation::Ease(c.phase), c.ease, 1e-5f) << c.phase;
}

// Pose of the opening at chosen times from Show: alpha, scale and position.
TEST(FormAnimation, OpeningPoseAtChosenTimes) {
  const SFormMotion m = SlidingMotion();
  // Opening advances the phase by 5 per second, so 0.1 s is phase 0.5 and 0.4 s is phase 2.0, the
  // same phases as in the curve test.
  struct SCase {
    float time;
    float alpha;
  } cases[] = {{0.0f, 0.0f}, {0.1f, 0.0612087f}, {0.31415927f, 0.5f}, {0.4f, 0.7080734f}};
  for (const SCase& c : cases) {
    int state = 1;
    float phase = 0.0f;
    SFormPose pose;
    EXPECT_EQ(CFormAnimation::Step(state, phase, c.time, m, pose), CFormAnimation::STEP_RUNNING);
    EXPECT_EQ(state, 1);
    EXPECT_NEAR(pose.alpha, c.alpha, 1e-5f) << c.time;
    EXPECT_TRUE(pose.hasScale);
    // Scale runs from 0.2 to 1 and position from openFrom to (4, 4). At alpha 0.5 that is scale
    // 0.6, x 64 and z -16.
    EXPECT_NEAR(pose.scale, c.alpha + (1.0f - c.alpha) * 0.2f, 1e-5f);
    EXPECT_NEAR(pose.position.x, 124.0f * (1 - c.alpha) + 4.0f * c.alpha, 1e-3f);
    EXPECT_NEAR(pose.position.z, -36.0f * (1 - c.alpha) + 4.0f * c.alpha, 1e-3f);
    EXPECT_NEAR(pose.dimmerAlpha, 0.7f * c.alpha, 1e-5f);
  }
}

TEST(FormAnimation, StepZeroRightAfterShowGivesTheStartPose) {
  const SFormMotion m = SlidingMotion();
  int state = 1;
  float phase = 0.0f;
  SFormPose pose;
  CFormAnimation::Step(state, phase, 0.0f, m, pose);
  EXPECT_FLOAT_EQ(pose.alpha, 0.0f);
  EXPECT_FLOAT_EQ(pose.scale, 0.2f);
  EXPECT_FLOAT_EQ(pose.position.x, 124.0f);
  EXPECT_FLOAT_EQ(pose.position.z, -36.0f);
}

TEST(FormAnimation, LongFrameLandsExactlyOnTheEndPoses) {
  const SFormMotion m = SlidingMotion();
  int state = 1;
  float phase = 0.0f;
  SFormPose pose;
  // Five seconds would be phase 25, where the bare cosine curve gives about 0.004, so the step has
  // to stop at the end pose. Exact comparison shows that no rounding residue is left.
  EXPECT_EQ(CFormAnimation::Step(state, phase, 5.0f, m, pose), CFormAnimation::STEP_OPENED);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(pose.alpha, 1.0f);
  EXPECT_EQ(pose.scale, 1.0f);
  EXPECT_EQ(pose.position.x, 4.0f);
  EXPECT_EQ(pose.position.z, 4.0f);
  EXPECT_FLOAT_EQ(pose.dimmerAlpha, 0.7f);

  state = -1;
  phase = 0.0f;
  EXPECT_EQ(CFormAnimation::Step(state, phase, 5.0f, m, pose), CFormAnimation::STEP_CLOSED);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(pose.alpha, 0.0f);
  EXPECT_FLOAT_EQ(pose.scale, 0.2f);
  EXPECT_EQ(pose.position.x, -362.0f);
  EXPECT_EQ(pose.position.z, -64.0f);
  EXPECT_EQ(pose.dimmerAlpha, 0.0f);
}

TEST(FormAnimation, OpeningTakesPiOverFiveAndClosingPiOverSeven) {
  const SFormMotion m = SlidingMotion();
  for (int dir : {1, -1}) {
    int state = dir;
    float phase = 0.0f;
    SFormPose pose;
    int frames = 0;
    const float dt = 0.001f;
    // The frame limit ends the loop if the state never reaches 0.
    while (state != 0 && frames < 10000) {
      CFormAnimation::Step(state, phase, dt, m, pose);
      ++frames;
    }
    const float expected = dir == 1 ? 3.1415927f / 5.0f : 3.1415927f / 7.0f;
    EXPECT_NEAR(frames * dt, expected, 2 * dt) << dir;
  }
}

TEST(FormAnimation, ClosingMidwayAndAlphaOnlyForms) {
  SFormMotion m;        // no slide
  m.closeScale = 0.0f;  // alpha only
  int state = -1;
  float phase = 0.0f;
  SFormPose pose;
  // Closing runs at 7 per second, so this step lands on phase pi/2, half transparent.
  CFormAnimation::Step(state, phase, 1.5707964f / 7.0f, m, pose);
  EXPECT_NEAR(pose.alpha, 0.5f, 1e-5f);
  EXPECT_FALSE(pose.hasScale);
  EXPECT_FALSE(pose.hasPosition);
}

TEST(FormAnimation, OtherStatesStopWithoutMoving) {
  const SFormMotion m = SlidingMotion();
  for (int s : {0, 2, -2, 7}) {
    int state = s;
    float phase = 1.0f;
    SFormPose pose;
    EXPECT_EQ(CFormAnimation::Step(state, phase, 0.1f, m, pose), CFormAnimation::STEP_NONE);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(phase, 1.0f);
  }
}

}  // namespace
