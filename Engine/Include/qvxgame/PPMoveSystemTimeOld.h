#pragma once
// A time-keyed value track with independent channels. Each key draws a
// duration and a target value from its generators when a channel enters it;
// the channel's value then glides from the previous target to the new one
// over that duration (or holds the previous one, without interpolation).
// After the last key the track starts again at the first while loops remain.
//
// Use: write a channel's mPending with the frame time, call Update, and
// unless it returned -1, read GetValue.
#include <cstdint>
#include <vector>

#include "qvxgame/PPValue.h"

#pragma GCC visibility push(default)

namespace qvxgame {

struct SPPMoveKey {
  // Room for ten channels in each generator; everything else zero except
  // the generators' enabled flags.
  SPPMoveKey();

  CPPValue mDuration;
  CPPValue mValue;
  // 1: the value glides from the previous target to this key's over the
  // key; 0: the previous target holds through the key.
  std::int32_t mInterpolate = 0;
  // Carried for the key's builder; the track does not read it.
  std::int32_t mUserFlag = 0;
};

struct SPPMoveChannel {
  float mTime = 0.0f;
  float mKeyStart = 0.0f;
  float mKeyEnd = 0.0f;
  // Time given but not yet consumed by Update.
  float mPending = 0.0f;
  // For the caller's own bookkeeping; the track does not read it.
  float mTarget = 0.0f;
  float mStartValue = 0.0f;
  float mEndValue = 0.0f;
  std::int32_t mKeyIndex = 0;
  // Wraps still allowed; negative: without end.
  std::int32_t mLoopsLeft = 0;
};

class CPPMoveSystemTimeOld {
 public:
  CPPMoveSystemTimeOld() = default;
  CPPMoveSystemTimeOld(const CPPMoveSystemTimeOld&) = default;
  CPPMoveSystemTimeOld& operator=(const CPPMoveSystemTimeOld&) = default;
  virtual ~CPPMoveSystemTimeOld() = default;

  // Key changes one Update may make before the rest of the pending time is
  // dropped, so that a huge frame time or keys of no length cannot hold the
  // frame up.
  static constexpr int kMaxKeyChangesPerUpdate = 256;

  // A new channel at time 0 before the first key, with the default loop
  // count; every key's generators get a slot for it. Returns its number.
  int AddChannel();

  // Consumes the channel's pending time. 1: at least one key change
  // happened; 0: none; -1: no keys, no such channel, or the loops ran out
  // (the channel then stays past its last key); -2: the channel is past its
  // last key.
  int Update(int channel);

  // The channel's current value; 0 without keys or for no such channel.
  virtual float GetValue(int channel) const;

  std::vector<SPPMoveKey> mKeys;
  std::vector<SPPMoveChannel> mChannels;
  // Loops a new channel gets; negative: without end.
  std::int32_t mLoopCount = 0;

 private:
  bool HasChannel(int channel) const { return channel >= 0 && static_cast<std::size_t>(channel) < mChannels.size(); }
};

}  // namespace qvxgame

#pragma GCC visibility pop
