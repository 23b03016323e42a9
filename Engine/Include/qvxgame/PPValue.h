#pragma once
// A float value generator with one value and one phase per channel. Each
// Step draws a new value for a channel: a constant, a uniform random value
// between min and max, or a value that moves with the channel's phase.
#include <cstdint>
#include <vector>

#pragma GCC visibility push(default)

namespace qvxgame {

class CPPValue {
 public:
  // Speed 0 and random 0: one value and one phase (slot 0) serve every
  // channel.
  bool IsConstant() const { return mSpeed == 0.0f && mRandom == 0; }

  // Puts the channel's phase (slot 0 for a constant) back to 0; only while
  // enabled and once there is a phase at all.
  void ResetPhase(int channel);

  // Computes the channel's next value:
  //   speed 0, random 0:   min
  //   speed 0, random 1:   uniform in [min, max]
  //   speed s, random 1:   min * (1 - phase) + max * phase; phase += s, and
  //                        back to 0 once it is above 1
  //   speed s, random 0:   min + phase; phase += s
  // A channel without a slot is left alone.
  void Step(int channel);

  // The channel's current value; min for a constant or a channel without a
  // slot.
  float GetValue(int channel) const;

  std::vector<float> mValues;
  std::vector<float> mPhases;
  float mMin = 0.0f;
  float mMax = 0.0f;
  float mSpeed = 0.0f;
  std::int32_t mRandom = 0;
  std::int32_t mEnabled = 1;
};

}  // namespace qvxgame

#pragma GCC visibility pop
