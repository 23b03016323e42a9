// The random-range value generator and the time-keyed value track.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "qvxcore/Random.h"
#include "qvxgame/PPMoveSystemTimeOld.h"

using qvxgame::CPPMoveSystemTimeOld;
using qvxgame::CPPValue;
using qvxgame::SPPMoveKey;

namespace {

// Every slot starts at min with phase 0, the state AddChannel gives a new slot. A constant
// generator needs one slot, others one for each channel.
CPPValue Generator(float min, float max, float speed, int random, int slots) {
  CPPValue g;
  g.mMin = min;
  g.mMax = max;
  g.mSpeed = speed;
  g.mRandom = random;
  for (int i = 0; i < slots; ++i) {
    g.mValues.push_back(min);
    g.mPhases.push_back(0.0f);
  }
  return g;
}

// A key with a constant duration and a constant target.
SPPMoveKey FixedKey(float duration, float value, int interpolate = 1) {
  // Setting only the minimum is enough, since a generator without speed or random is constant and
  // reads its min.
  SPPMoveKey k;
  k.mDuration.mMin = duration;
  k.mValue.mMin = value;
  k.mInterpolate = interpolate;
  return k;
}

// A key whose duration and target are drawn from ranges, as the light rays
// build theirs.
SPPMoveKey RandomKey(float durMin, float durMax, float valMin, float valMax) {
  // Random without speed: a step draws a new value from the range instead of sliding through it by
  // phase.
  SPPMoveKey k;
  k.mDuration.mMin = durMin;
  k.mDuration.mMax = durMax;
  k.mDuration.mRandom = 1;
  k.mValue.mMin = valMin;
  k.mValue.mMax = valMax;
  k.mValue.mRandom = 1;
  k.mInterpolate = 1;
  return k;
}

// Update takes its time from the channel's mPending, so this sets it first, replacing what was
// there. The result is 0 while the key stays the same, 1 when a key was entered, -1 when there is
// nothing to play or the loops have just run out, and -2 on calls after that end.
int Feed(CPPMoveSystemTimeOld& track, int channel, float dt) {
  track.mChannels[static_cast<std::size_t>(channel)].mPending = dt;
  return track.Update(channel);
}

class ValueTrack : public testing::Test {
 protected:
  // A fixed seed makes the random draws the same on every run.
  void SetUp() override { qvxcore::SRand(2024); }
};

}  // namespace

TEST_F(ValueTrack, GeneratorStepTable) {
  struct Case {
    const char* what;
    float min, max, speed;
    int random;
    float phase;
    float value, phaseAfter;
  };
  // Step takes the value from the current phase and advances the phase afterwards: 10 to 20 at
  // phase 0.5 gives 15, then the phase becomes 0.75. Going past 1 restarts at 0 without a
  // remainder: 0.9 + 0.25 = 1.15 becomes 0, not 0.15.
  const Case cases[] = {
      {"constant", 3.0f, 9.0f, 0.0f, 0, 0.4f, 3.0f, 0.4f},
      {"random with speed: min to max by phase", 10.0f, 20.0f, 0.25f, 1, 0.5f, 15.0f, 0.75f},
      {"random with speed: phase past 1 restarts", 10.0f, 20.0f, 0.25f, 1, 0.9f, 10.0f * (1.0f - 0.9f) + 20.0f * 0.9f,
       0.0f},
      {"random with speed: phase exactly 1 is kept", 10.0f, 20.0f, 0.5f, 1, 0.5f, 15.0f, 1.0f},
      {"speed without random: min plus phase, no limit", 1.0f, 5.0f, 0.5f, 0, 0.75f, 1.75f, 1.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPPValue g = Generator(c.min, c.max, c.speed, c.random, 2);
    // A constant keeps its state in slot 0 whatever the channel; the others use slot 1 for channel
    // 1.
    const int slot = g.IsConstant() ? 0 : 1;
    g.mPhases[slot] = c.phase;
    g.Step(1);
    EXPECT_FLOAT_EQ(c.value, g.mValues[slot]);
    EXPECT_FLOAT_EQ(c.phaseAfter, g.mPhases[slot]);
    EXPECT_FLOAT_EQ(c.value, g.GetValue(1));
  }
}

TEST_F(ValueTrack, GeneratorRandomDrawWithoutSpeed) {
  CPPValue g = Generator(2.0f, 4.0f, 0.0f, 1, 1);
  qvxcore::SRand(1);
  g.Step(0);
  // The first draw after seed 1 is 41 out of 32767, scaled onto the range: 2 + 2 * 41 / 32767,
  // about 2.0025. A change to the random sequence shows up here.
  EXPECT_FLOAT_EQ(2.0f + 2.0f * 41.0f / 32767.0f, g.GetValue(0));
  EXPECT_EQ(0.0f, g.mPhases[0]);
  for (int i = 0; i < 1000; ++i) {
    g.Step(0);
    ASSERT_GE(g.GetValue(0), 2.0f);
    ASSERT_LE(g.GetValue(0), 4.0f);
  }
}

TEST_F(ValueTrack, GeneratorIgnoresChannelsWithoutSlot) {
  CPPValue g = Generator(1.0f, 2.0f, 0.5f, 0, 2);
  g.mPhases = {0.3f, 0.3f};
  // With two slots, channels 2 and -1 lie just outside either end, and neither call may touch the
  // slots there are.
  g.Step(2);
  g.Step(-1);
  EXPECT_EQ((std::vector<float>{1.0f, 1.0f}), g.mValues);
  EXPECT_EQ((std::vector<float>{0.3f, 0.3f}), g.mPhases);
  EXPECT_EQ(1.0f, g.GetValue(5));  // no slot: min
  EXPECT_EQ(1.0f, g.GetValue(-1));

  g.ResetPhase(7);
  EXPECT_EQ(0.3f, g.mPhases[1]);
  // Resetting the phase has no effect while the generator is disabled.
  g.mEnabled = 0;
  g.ResetPhase(1);
  EXPECT_EQ(0.3f, g.mPhases[1]);
  g.mEnabled = 1;
  g.ResetPhase(1);
  EXPECT_EQ(0.0f, g.mPhases[1]);
  EXPECT_EQ(0.3f, g.mPhases[0]);

  CPPValue empty;
  empty.mSpeed = 1.0f;
  empty.Step(0);  // no slots at all: nothing
  empty.ResetPhase(0);
  EXPECT_TRUE(empty.mValues.empty());
}

TEST_F(ValueTrack, ConstantGeneratorUsesSlotZeroForEveryChannel) {
  CPPValue g = Generator(6.0f, 0.0f, 0.0f, 0, 1);
  g.mValues[0] = 99.0f;
  g.mPhases[0] = 0.7f;
  // Channel 12 has no slot of its own, but a constant maps every channel to slot 0, so the 99 is
  // overwritten with min.
  g.Step(12);
  EXPECT_EQ(6.0f, g.mValues[0]);
  g.ResetPhase(12);
  EXPECT_EQ(0.0f, g.mPhases[0]);
  g.mValues[0] = 99.0f;
  EXPECT_EQ(6.0f, g.GetValue(0));  // a constant always reads its min
}

TEST_F(ValueTrack, WithoutKeysOrChannel) {
  CPPMoveSystemTimeOld track;
  EXPECT_EQ(-1, track.Update(0));
  EXPECT_EQ(0.0f, track.GetValue(0));
  const int ch = track.AddChannel();
  EXPECT_EQ(0, ch);
  // A channel and waiting time are not enough: without keys Update still returns -1.
  track.mChannels[0].mPending = 1.0f;
  EXPECT_EQ(-1, track.Update(0));
  EXPECT_EQ(0.0f, track.GetValue(0));

  track.mKeys.push_back(FixedKey(1.0f, 5.0f));
  EXPECT_EQ(-1, track.Update(1));
  EXPECT_EQ(-1, track.Update(-1));
  EXPECT_EQ(0.0f, track.GetValue(1));
  EXPECT_EQ(0.0f, track.GetValue(-1));
}

TEST_F(ValueTrack, AddChannelGivesEveryKeyASlot) {
  CPPMoveSystemTimeOld track;
  track.mLoopCount = 3;
  track.mKeys.push_back(FixedKey(1.0f, 0.5f));               // both generators constant
  track.mKeys.push_back(RandomKey(1.0f, 2.0f, 0.1f, 0.7f));  // both random
  for (int i = 0; i < 5; ++i) EXPECT_EQ(i, track.AddChannel());
  // Constant generators stay at one slot however many channels are added, while random ones grow
  // by one for each channel.
  EXPECT_EQ(1u, track.mKeys[0].mDuration.mValues.size());
  EXPECT_EQ(1u, track.mKeys[0].mValue.mPhases.size());
  EXPECT_EQ(5u, track.mKeys[1].mDuration.mValues.size());
  EXPECT_EQ(5u, track.mKeys[1].mValue.mPhases.size());
  EXPECT_EQ(0.1f, track.mKeys[1].mValue.mValues[4]);
  for (const auto& c : track.mChannels) {
    // The channel takes its loops from mLoopCount when it is added, so the count has to be set
    // before AddChannel. The keys come first too, because that call gives them their slots.
    EXPECT_EQ(3, c.mLoopsLeft);
    EXPECT_EQ(0, c.mKeyIndex);
    EXPECT_EQ(0.0f, c.mKeyEnd);
  }
}

TEST_F(ValueTrack, RisesToTheTargetOverTheKeyAndHolds) {
  // One key of 1 s towards 0.5, repeating without end.
  CPPMoveSystemTimeOld track;
  track.mLoopCount = -1;
  track.mKeys.push_back(FixedKey(1.0f, 0.5f));
  track.AddChannel();
  EXPECT_EQ(0.0f, track.GetValue(0));

  EXPECT_EQ(0, Feed(track, 0, 0.0f));  // nothing to consume: nothing changes
  EXPECT_EQ(0.0f, track.mChannels[0].mTime);
  EXPECT_EQ(0.0f, track.GetValue(0));

  EXPECT_EQ(1, Feed(track, 0, 0.25f));  // enters the key at once
  // The first key starts from 0, so after a quarter of it the value is 0.5 * 0.25 = 0.125.
  EXPECT_FLOAT_EQ(0.125f, track.GetValue(0));
  EXPECT_EQ(0, Feed(track, 0, 0.25f));
  EXPECT_FLOAT_EQ(0.25f, track.GetValue(0));
  EXPECT_EQ(0, Feed(track, 0, 0.25f));
  EXPECT_EQ(1, Feed(track, 0, 0.25f));  // reaches the key end: the next cycle starts
  EXPECT_FLOAT_EQ(0.5f, track.GetValue(0));
  // The next cycle runs from the previous target to the same target, 0.5 to 0.5, so the value no
  // longer moves.
  for (int i = 0; i < 40; ++i) {
    ASSERT_GE(Feed(track, 0, 0.25f), 0);
    EXPECT_FLOAT_EQ(0.5f, track.GetValue(0));
  }
}

TEST_F(ValueTrack, TimeCarriesAcrossKeyEnds) {
  // Keys of 1 s towards 10, 20 and 30. A new channel enters key 1 first,
  // then 2, then wraps to 0: 0 -> 20 over [0, 1], 20 -> 30 over [1, 2],
  // 30 -> 10 over [2, 3], 10 -> 20 over [3, 4], ...
  CPPMoveSystemTimeOld track;
  track.mLoopCount = -1;
  track.mKeys = {FixedKey(1.0f, 10.0f), FixedKey(1.0f, 20.0f), FixedKey(1.0f, 30.0f)};
  track.AddChannel();

  // The from table holds the target of the key before. For t = 1.5, k is 1 and idx is 2, halfway
  // from 20 to 30, which is 25. The first second is apart because it rises from 0, not from 10.
  auto expected = [](double t) {
    const double from[] = {30, 10, 20};
    const double to[] = {10, 20, 30};
    if (t <= 1.0) return 20.0 * t;
    const double k = std::floor(t);
    const int key = static_cast<int>(k) % 3;
    // Key 1 starts at t = 0, so the key whose span is [k, k + 1] is (k + 1) % 3.
    const int idx = (key + 1) % 3;
    const double f = t - k;
    return from[idx] * (1.0 - f) + to[idx] * f;
  };

  const float dt = 0.3f;  // does not divide the key length: every key end is crossed mid-frame
  double t = 0.0;
  for (int frame = 0; frame < 40; ++frame) {
    ASSERT_GE(Feed(track, 0, dt), 0);
    t += dt;
    SCOPED_TRACE(testing::Message() << "t = " << t);
    EXPECT_NEAR(t, track.mChannels[0].mTime, 1e-4);
    EXPECT_NEAR(expected(t), track.GetValue(0), 1e-3);
    // The whole frame is used up, including the part that falls after a key end.
    EXPECT_EQ(0.0f, track.mChannels[0].mPending);
  }
}

TEST_F(ValueTrack, EveryUpdateEnds) {
  struct Case {
    const char* what;
    int keys;
    float duration;
    float pending;
  };
  // Keys without length never use up time, and a huge frame would have to cross about a billion
  // keys. With endless loops Update therefore needs a limit of its own on the keys it passes in
  // one call.
  const Case cases[] = {
      {"three keys of no length", 3, 0.0f, 0.1f},
      {"five keys of negative length", 5, -1.0f, 0.1f},
      {"one key of no length", 1, 0.0f, 0.1f},
      {"three keys, a huge frame", 3, 1.0f, 1e9f},
      {"three keys, an infinite frame", 3, 1.0f, std::numeric_limits<float>::infinity()},
      {"one key, a huge frame", 1, 1.0f, 1e9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPPMoveSystemTimeOld track;
    track.mLoopCount = -1;
    for (int k = 0; k < c.keys; ++k) track.mKeys.push_back(FixedKey(c.duration, static_cast<float>(k)));
    track.AddChannel();
    for (int call = 0; call < 3; ++call) {
      EXPECT_EQ(1, Feed(track, 0, c.pending));
      EXPECT_EQ(0.0f, track.mChannels[0].mPending);  // the rest was dropped, not kept for later
    }
    EXPECT_TRUE(std::isfinite(track.GetValue(0)));
  }
}

TEST_F(ValueTrack, KeyOfNoLengthShowsItsTargetAtOnce) {
  const float durations[] = {0.0f, -0.5f};
  for (float d : durations) {
    SCOPED_TRACE(testing::Message() << "duration " << d);
    CPPMoveSystemTimeOld track;
    track.mLoopCount = -1;
    track.mKeys = {FixedKey(d, 8.0f)};
    track.AddChannel();
    EXPECT_EQ(1, Feed(track, 0, 0.1f));
    const auto& c = track.mChannels[0];
    // A span of zero or less has no usable fraction, so the value is the key's target itself.
    EXPECT_LE(c.mKeyEnd - c.mKeyStart, 0.0f);
    EXPECT_EQ(8.0f, track.GetValue(0));
  }
}

TEST_F(ValueTrack, WithoutInterpolationThePreviousTargetHolds) {
  CPPMoveSystemTimeOld track;
  track.mLoopCount = -1;
  track.mKeys = {FixedKey(1.0f, 6.0f, 0)};
  track.AddChannel();
  EXPECT_EQ(1, Feed(track, 0, 0.5f));
  EXPECT_EQ(0.0f, track.GetValue(0));   // start value of the first cycle
  EXPECT_EQ(1, Feed(track, 0, 0.75f));  // into the second cycle
  // At 0.5 + 0.75 = 1.25 s the first cycle is over, so its target 6 is now the previous one and is
  // held.
  EXPECT_EQ(6.0f, track.GetValue(0));
}

TEST_F(ValueTrack, LoopsRunOut) {
  struct Case {
    int loops;
    int keys;
    int updatesBeforeEnd;  // Updates of 0.5 s that return 0 or 1
    float lastValue;
  };
  // Keys of 1 s. A new channel enters key 1 at time 0 (with one key: a wrap
  // to key 0, which takes a loop), so loops L of one key end at time L.
  const Case cases[] = {{0, 1, 0, 0.0f}, {1, 1, 1, 3.0f}, {2, 1, 3, 3.0f}, {0, 2, 1, 4.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "loops " << c.loops << ", keys " << c.keys);
    CPPMoveSystemTimeOld track;
    track.mLoopCount = c.loops;
    for (int k = 0; k < c.keys; ++k) track.mKeys.push_back(FixedKey(1.0f, 3.0f + k));
    track.AddChannel();
    // With two loops of one key, the updates to 0.5, 1.0 and 1.5 s succeed and the one to 2.0 s
    // ends the track. With no loops and two keys, key 1 plays first without a wrap, so the track
    // ends at 1 s on its target 4.
    for (int i = 0; i < c.updatesBeforeEnd; ++i) ASSERT_GE(Feed(track, 0, 0.5f), 0) << "update " << i;
    EXPECT_EQ(-1, Feed(track, 0, 0.5f));
    const float last = track.GetValue(0);
    EXPECT_EQ(c.lastValue, last);
    for (int i = 0; i < 3; ++i) {
      // The end is reported once as -1; later calls give -2 and leave the last value standing.
      EXPECT_EQ(-2, Feed(track, 0, 0.5f));
      EXPECT_EQ(last, track.GetValue(0));
    }
  }
}

TEST_F(ValueTrack, ChannelsRunIndependently) {
  CPPMoveSystemTimeOld track;
  track.mLoopCount = -1;
  track.mKeys = {RandomKey(1.0f, 2.0f, 0.1f, 0.7f)};
  track.AddChannel();
  track.AddChannel();
  // Time goes to channel 0 alone, so channel 1 must keep its start value and time although both
  // share the key.
  Feed(track, 0, 0.5f);
  EXPECT_EQ(0.0f, track.GetValue(1));
  EXPECT_EQ(0.0f, track.mChannels[1].mTime);
  EXPECT_EQ(0.5f, track.mChannels[0].mTime);
}

TEST_F(ValueTrack, RandomTrackWandersWithinItsRange) {
  CPPMoveSystemTimeOld track;
  track.mLoopCount = -1;
  track.mKeys = {RandomKey(1.0f, 2.0f, 0.1f, 0.7f)};
  track.AddChannel();
  const float dt = 1.0f / 60.0f;
  double t = 0.0;
  int changes = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    const int r = Feed(track, 0, dt);
    ASSERT_GE(r, 0);
    // Keys last at least 1 s, far longer than a frame, so one update enters at most one key and
    // the sum of results counts the keys.
    changes += r;
    t += dt;
    const float v = track.GetValue(0);
    // The first key climbs from 0 and may last up to 2 s, so the lower bound 0.1 holds only after
    // that. Later keys run between two targets that are both in the range.
    ASSERT_GE(v, t > 2.0 ? 0.1f : 0.0f);
    ASSERT_LE(v, 0.7f);
    const auto& c = track.mChannels[0];
    ASSERT_GE(c.mKeyEnd - c.mKeyStart, 1.0f);
    ASSERT_LE(c.mKeyEnd - c.mKeyStart, 2.0f);
  }
  // A minute of keys lasting 1 to 2 s.
  EXPECT_GE(changes, 30);
  // At 2 s each a minute holds 30 keys. At 1 s each it has 60 key ends, plus the entry in the very
  // first update: 61.
  EXPECT_LE(changes, 61);
  // The channel adds up 3600 small float steps, so its time may drift a little from the double
  // sum.
  EXPECT_NEAR(t, track.mChannels[0].mTime, 0.05);
}
