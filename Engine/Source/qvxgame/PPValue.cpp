/*
 * Produces a number per channel: fixed, random, sweeping or steadily growing, depending on mSpeed
 * and mRandom. Step writes the next value, GetValue only reads it, and ResetPhase puts the ramp
 * back to its start.
 */
#include "qvxgame/PPValue.h"

#include "qvxcore/Random.h"

namespace qvxgame {

namespace {
bool HasSlot(const std::vector<float>& list, int channel) {
  return channel >= 0 && static_cast<std::size_t>(channel) < list.size();
}
}  // namespace

void CPPValue::ResetPhase(int channel) {
  // With mEnabled at 0 the phase is kept, so the ramp goes on from where it was.
  if (mEnabled == 0 || mPhases.empty()) return;
  if (IsConstant()) {
    mPhases[0] = 0.0f;
  } else if (HasSlot(mPhases, channel)) {
    mPhases[static_cast<std::size_t>(channel)] = 0.0f;
  }
}

void CPPValue::Step(int channel) {
  if (mPhases.empty()) return;
  const int slot = IsConstant() ? 0 : channel;
  // Both lists grow together; checking both keeps a hand-built generator
  // with uneven lists from reading past either.
  if (!HasSlot(mValues, slot) || !HasSlot(mPhases, slot)) return;
  float& value = mValues[static_cast<std::size_t>(slot)];
  float& phase = mPhases[static_cast<std::size_t>(slot)];

  if (mSpeed == 0.0f) {
    if (mRandom == 0) {
      value = mMin;
    } else {
      value = mMin + (mMax - mMin) * static_cast<float>(qvxcore::Rand()) / static_cast<float>(qvxcore::kRandMax);
    }
  } else if (mRandom != 0) {
    // With 10 to 20 and a speed of 0.25 the steps give 10, 12.5, 15, 17.5, 20 and then 10 again.
    value = mMin * (1.0f - phase) + mMax * phase;
    phase += mSpeed;
    if (phase > 1.0f) phase = 0.0f;
  } else {
    // This ramp has no upper end: from 10 with speed 2 come 10, 12, 14 and so on.
    value = mMin + phase;
    phase += mSpeed;
  }
}

float CPPValue::GetValue(int channel) const {
  if (IsConstant() || !HasSlot(mValues, channel)) return mMin;
  return mValues[static_cast<std::size_t>(channel)];
}

}  // namespace qvxgame
