/*
 * Moves channels along a shared list of keys, each key giving a duration and a target value
 * through its two generators. A channel keeps its own time, key index and loop count, and Update
 * spends the time waiting in its mPending. GetValue then blends between the values at the current
 * key's start and end.
 */
#include "qvxgame/PPMoveSystemTimeOld.h"

namespace qvxgame {

SPPMoveKey::SPPMoveKey() {
  mDuration.mValues.reserve(10);
  mDuration.mPhases.reserve(10);
  mValue.mValues.reserve(10);
  mValue.mPhases.reserve(10);
}

namespace {
// A constant generator needs one slot for all channels; any other gets one per channel, so that
// the slot's index equals the channel's.
void AddSlot(CPPValue& g) {
  if (g.IsConstant() && !g.mValues.empty()) return;
  g.mValues.push_back(g.mMin);
  g.mPhases.push_back(0.0f);
}
}  // namespace

int CPPMoveSystemTimeOld::AddChannel() {
  SPPMoveChannel c;
  c.mLoopsLeft = mLoopCount;
  mChannels.push_back(c);
  for (SPPMoveKey& key : mKeys) {
    AddSlot(key.mDuration);
    AddSlot(key.mValue);
  }
  return static_cast<int>(mChannels.size()) - 1;
}

// Returns 1 after at least one key change and 0 after none. It gives -1 without keys, for an
// unknown channel or when the loops run out, and -2 if the key index is already outside the list.
int CPPMoveSystemTimeOld::Update(int channel) {
  if (mKeys.empty() || !HasChannel(channel)) return -1;
  SPPMoveChannel& c = mChannels[static_cast<std::size_t>(channel)];
  const int keyCount = static_cast<int>(mKeys.size());
  if (c.mKeyIndex < 0 || c.mKeyIndex >= keyCount) return -2;
  if (!(c.mPending > 0.0f)) return 0;

  int wraps = 0;
  int changes = 0;
  while (c.mPending > 0.0f) {
    if (c.mTime + c.mPending < c.mKeyEnd) {
      c.mTime += c.mPending;
      c.mPending = 0.0f;
      break;
    }

    // A key change at the key's end. What carries on is the part of the
    // time not used to reach that end.
    ++changes;
    ++c.mKeyIndex;
    if (c.mKeyIndex > 2) wraps = 0;
    // Must be computed before mTime is overwritten. With the key's end at 1.0, mTime 0.9 and 0.3
    // pending, 0.2 carries on from 1.0.
    c.mPending = c.mTime + c.mPending - c.mKeyEnd;
    c.mTime = c.mKeyEnd;
    // Keys of zero length use up no time, so this limit is what ends the loop for them; the time
    // left is dropped.
    if (changes >= kMaxKeyChangesPerUpdate) c.mPending = 0.0f;

    if (c.mKeyIndex >= keyCount) {
      // With 2 loops left the list starts over twice and ends at the third wrap. A negative count
      // is not lowered and so repeats without end.
      if (c.mLoopsLeft == 0) return -1;
      c.mKeyIndex = 0;
      if (++wraps > 10) c.mPending = 0.0f;
      if (c.mLoopsLeft > 0) --c.mLoopsLeft;
    }

    SPPMoveKey& key = mKeys[static_cast<std::size_t>(c.mKeyIndex)];
    key.mDuration.ResetPhase(channel);
    key.mDuration.Step(channel);
    c.mKeyStart = c.mKeyEnd;
    c.mKeyEnd += key.mDuration.GetValue(channel);
    // The old target becomes the new start, which keeps the value continuous across keys.
    c.mStartValue = c.mEndValue;
    key.mValue.ResetPhase(channel);
    key.mValue.Step(channel);
    c.mEndValue = key.mValue.GetValue(channel);
  }
  return changes > 0 ? 1 : 0;
}

float CPPMoveSystemTimeOld::GetValue(int channel) const {
  if (mKeys.empty() || !HasChannel(channel)) return 0.0f;
  const SPPMoveChannel& c = mChannels[static_cast<std::size_t>(channel)];
  if (c.mKeyIndex < 0 || static_cast<std::size_t>(c.mKeyIndex) >= mKeys.size()) return c.mEndValue;
  // A key without interpolation holds its start value until the key ends.
  if (mKeys[static_cast<std::size_t>(c.mKeyIndex)].mInterpolate == 0) return c.mStartValue;
  const float span = c.mKeyEnd - c.mKeyStart;
  // A key of zero length counts as finished and gives the end value.
  float f = 1.0f;
  if (span > 0.0f) {
    f = (c.mTime - c.mKeyStart) / span;
    if (f < 0.0f) f = 0.0f;
    if (f > 1.0f) f = 1.0f;
  }
  return c.mStartValue * (1.0f - f) + c.mEndValue * f;
}

}  // namespace qvxgame
