// The program's generator and the draws built on it.
#include <gtest/gtest.h>

#include <vector>

#include "Helpers.h"
#include "qvxcore/Random.h"

TEST(RandomGenerator, SequenceFromKnownSeeds) {
  // Seed 1: x = 1 * 214013 + 2531011 = 2745024; 2745024 >> 16 = 41, and so on.
  qvxcore::SRand(1);
  const int fromOne[] = {41, 18467, 6334, 26500, 19169, 15724};
  for (int expected : fromOne) EXPECT_EQ(expected, qvxcore::Rand());

  qvxcore::SRand(12345);
  // Here x = 12345 * 214013 + 2531011 = 2644521496, and its top 16 bits are 40352. Cut to 15 bits
  // that is 7584, so this seed also covers the cut, which 41 would not show.
  const int from12345[] = {7584, 19164, 25795, 22125, 5828, 23405};
  for (int expected : from12345) EXPECT_EQ(expected, qvxcore::Rand());
}

TEST(RandomGenerator, ReseedingRepeatsAndStaysInRange) {
  qvxcore::SRand(777);
  std::vector<int> first;
  for (int i = 0; i < 1000; ++i) first.push_back(qvxcore::Rand());
  qvxcore::SRand(777);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(first[i], qvxcore::Rand());

  // The full 32-bit state wraps around: a large seed works as well.
  qvxcore::SRand(0xFFFFFFFFu);
  // The range checks alone would pass for a generator stuck in the middle, so both ends must turn
  // up as well.
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 200000; ++i) {
    const int v = qvxcore::Rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, qvxcore::kRandMax);
    sawLow |= v < 100;
    sawHigh |= v > qvxcore::kRandMax - 100;
  }
  EXPECT_TRUE(sawLow);
  EXPECT_TRUE(sawHigh);
}

TEST(RandomUnit, StaysInTheClosedUnitInterval) {
  qvxcore::SRand(4242);
  // The start values are the wrong way round on purpose, so the first draw replaces them.
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 200000; ++i) {
    const float r = RandomUnit();
    ASSERT_GE(r, 0.0f);
    ASSERT_LE(r, 1.0f);
    lo = r < lo ? r : lo;
    hi = r > hi ? r : hi;
  }
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);

  // It is the generator's value over 32767.
  qvxcore::SRand(1);
  EXPECT_FLOAT_EQ(41.0f / 32767.0f, RandomUnit());
}

TEST(RandomIndex, StaysBelowTheCount) {
  qvxcore::SRand(99);
  std::vector<int> seen(5, 0);
  for (int i = 0; i < 20000; ++i) {
    const int k = RandomIndex(5);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 5);
    ++seen[k];
  }
  // An even spread would give 4000 each. The seed is fixed, so the outcome does not change between
  // runs.
  for (int count : seen) EXPECT_GT(count, 3000);

  EXPECT_EQ(0, RandomIndex(1));
  // With nothing to choose from the answer is -1, which callers must test before using it as an
  // index.
  EXPECT_EQ(-1, RandomIndex(0));
  EXPECT_EQ(-1, RandomIndex(-3));
}

TEST(RandomIndex, DrawOfExactlyOneGivesTheLastCandidate) {
  // Find a seed whose first draw is the top value 32767 (RandomUnit() == 1).
  unsigned seed = 0;
  for (;; ++seed) {
    qvxcore::SRand(seed);
    if (qvxcore::Rand() == qvxcore::kRandMax) break;
    // The bound keeps the search from running on if the top value does not come up.
    ASSERT_LT(seed, 10000000u);
  }
  const int counts[] = {1, 2, 3, 7, 100};
  for (int n : counts) {
    // Each count needs the seed set anew, since RandomIndex uses up a draw. A draw of 1 times n
    // would be n, one past the end, so the result has to be held at n - 1.
    qvxcore::SRand(seed);
    EXPECT_EQ(n - 1, RandomIndex(n)) << "n = " << n;
  }
}
