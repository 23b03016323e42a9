/*
 * Checks how loading progress is turned into a percentage, from point times stored by an earlier
 * run or, without a usable file, from a time curve. The tests write files as raw floats, call
 * Start to load them, then move a scripted clock and call AddPoint for each loading point. Save
 * closes the loop by writing the recorded times, which are read back and compared. The last test
 * stands apart and checks the scale of the bar's overlay as a plain calculation.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LoadProgress.h"
#include "ProgressTracker.h"
#include "Support/TestSupport.h"

namespace {

// A tracker on a clock the test sets.
class CScriptedTracker : public CProgressTracker {
 public:
  float GetTime() override { return mNow; }
  float mNow = 0.0f;
};

// Packs each float low byte first whatever the host's order: 1.0f has the bits 0x3F800000 and
// becomes 00 00 80 3F.
std::string Floats(const std::vector<float>& values) {
  std::string bytes;
  for (float v : values) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  }
  return bytes;
}

// The reverse of Floats. The division drops an incomplete tail, so 6 bytes give one value.
std::vector<float> ReadFloats(const std::filesystem::path& file) {
  const std::string bytes = testsupport::ReadFile(file);
  std::vector<float> out(bytes.size() / 4);
  for (size_t i = 0; i < out.size(); ++i) {
    uint32_t bits = 0;
    // The uint8_t cast comes first because plain char may be signed, and a byte of 0x80 or more
    // would then spread ones over the higher bits.
    for (int b = 0; b < 4; ++b) bits |= uint32_t(uint8_t(bytes[i * 4 + b])) << (8 * b);
    std::memcpy(&out[i], &bits, 4);
  }
  return out;
}

class TrackerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    mTracker.mUserFile = (mDir.Path() / "user" / "progressInfo").wstring();
    mTracker.mGameFile = (mDir.Path() / "game" / "Data" / "progressInfo").wstring();
    // The game folder is left out; WriteFile creates it when a test needs it.
    std::filesystem::create_directories(mDir.Path() / "user");
  }
  testsupport::CTempDir mDir{"tracker"};
  CScriptedTracker mTracker;
};

}  // namespace

TEST_F(TrackerFiles, WithoutAFileTheBarFollowsTheTimeCurve) {
  mTracker.Start();
  EXPECT_FALSE(mTracker.mFileFound);
  // The values fit 100 * t / (t + 5): 15 seconds give 1500 / 20 = 75. Such a curve nears 100 but
  // does not reach it.
  const struct {
    float t;
    float percent;
  } cases[] = {{0.0f, 0.0f}, {5.0f, 50.0f}, {15.0f, 75.0f}, {45.0f, 90.0f}};
  for (const auto& c : cases) {
    mTracker.mNow = c.t;
    EXPECT_NEAR(mTracker.AddPoint(), c.percent, 1e-3) << "t = " << c.t;
  }
}

TEST_F(TrackerFiles, StoredTimesScaleByTheLastOneAndExtraPointsHoldAt99) {
  std::vector<float> stored(40, 1.0f);
  for (int i = 0; i < 40; ++i) stored[i] = 0.5f * static_cast<float>(i + 1);
  // The ramp would give 5.5 here; 5.0 makes the expected share an even 25 percent.
  stored[10] = 5.0f;
  stored[39] = 20.0f;
  testsupport::WriteFile(mTracker.mUserFile, Floats(stored));
  mTracker.Start();
  ASSERT_TRUE(mTracker.mFileFound);
  EXPECT_FLOAT_EQ(mTracker.mTotal, 20.0f);
  std::vector<float> percents;
  for (int i = 0; i < 42; ++i) {
    // Steps of 0.02 keep each point far enough from the last to be shown. These times are unlike
    // the stored ones, so the percentages must come from the stored value at the same index.
    mTracker.mNow = 0.02f * static_cast<float>(i + 1);
    percents.push_back(mTracker.AddPoint());
  }
  EXPECT_NEAR(percents[10], 25.0f, 1e-4);   // 5.0 / 20.0
  EXPECT_NEAR(percents[39], 100.0f, 1e-4);  // the last stored point
  EXPECT_NEAR(percents[40], 99.0f, 1e-4);   // one more than stored
  EXPECT_NEAR(percents[41], 99.0f, 1e-4);   // and beyond
}

TEST_F(TrackerFiles, PointsCloserThanAHundredthAreNotShown) {
  mTracker.Start();
  // The gap counts from the last point shown, not the last one added: 0.011 is only 0.002 after
  // 0.009 but 0.011 after 0.000, so it shows. A hidden point returns a negative number.
  const struct {
    float t;
    bool shown;
  } cases[] = {{0.000f, true}, {0.005f, false}, {0.009f, false}, {0.011f, true}, {0.015f, false}, {0.03f, true}};
  for (const auto& c : cases) {
    mTracker.mNow = c.t;
    EXPECT_EQ(mTracker.AddPoint() >= 0.0f, c.shown) << "t = " << c.t;
  }
  // Every point is recorded, shown or not.
  EXPECT_EQ(mTracker.mRecorded.size(), 6u);
}

TEST_F(TrackerFiles, UnusableFilesCountAsNoFile) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"last value zero", Floats({1.0f, 2.0f, 0.0f})},
      {"last value negative", Floats({1.0f, -3.0f})},
      {"shorter than one value", std::string("\x01\x02", 2)},
  };
  for (const auto& c : cases) {
    testsupport::WriteFile(mTracker.mUserFile, c.bytes);
    // Set back before Start, so that 5.0 below means five seconds into the run on each pass.
    mTracker.mNow = 0.0f;
    mTracker.Start();
    EXPECT_FALSE(mTracker.mFileFound) << c.what;
    mTracker.mNow = 5.0f;
    EXPECT_NEAR(mTracker.AddPoint(), 50.0f, 1e-3) << c.what;
  }
}

TEST_F(TrackerFiles, UserFileComesFirstThenTheGamesCopy) {
  testsupport::WriteFile(mTracker.mGameFile, Floats({1.0f, 4.0f}));
  mTracker.Start();
  ASSERT_TRUE(mTracker.mFileFound);
  EXPECT_FLOAT_EQ(mTracker.mTotal, 4.0f);
  // Another count and another last value tell the two files apart; a size of 3 also shows that the
  // second Start replaced the list and did not append to it.
  testsupport::WriteFile(mTracker.mUserFile, Floats({2.0f, 8.0f, 10.0f}));
  mTracker.Start();
  EXPECT_FLOAT_EQ(mTracker.mTotal, 10.0f);
  EXPECT_EQ(mTracker.mStored.size(), 3u);
}

TEST_F(TrackerFiles, SaveWritesThisRunsPointsAsRawFloats) {
  testsupport::WriteFile(mTracker.mUserFile, Floats({9.0f}));
  mTracker.Start();
  mTracker.Save();  // nothing recorded: the old file stays
  EXPECT_EQ(ReadFloats(mTracker.mUserFile), std::vector<float>({9.0f}));
  // These times are exact in binary and the clock stood at 0 at Start, so the floats can be
  // compared for equality.
  for (float t : {0.25f, 1.5f, 3.0f}) {
    mTracker.mNow = t;
    mTracker.AddPoint();
  }
  mTracker.Save();
  EXPECT_EQ(ReadFloats(mTracker.mUserFile), std::vector<float>({0.25f, 1.5f, 3.0f}));
}

TEST(LoadProgressBar, OverlayShrinksFromWhereTheLogosEnded) {
  // The scale is the part still to go, (100 - percent) / (100 - start), held within 0 and 1: 70
  // from 40 gives 30 / 60 = 0.5, and 30 from 40 stays at 1. With a start of 99.99 almost nothing
  // is left to divide by, and 0 is expected even at 99.995.
  const struct {
    float percent, start, scale;
  } cases[] = {
      {0.0f, 0.0f, 1.0f},   {50.0f, 0.0f, 0.5f},  {100.0f, 0.0f, 0.0f},   {101.0f, 0.0f, 0.0f},    {40.0f, 40.0f, 1.0f},
      {70.0f, 40.0f, 0.5f}, {30.0f, 40.0f, 1.0f}, {100.0f, 99.99f, 0.0f}, {99.995f, 99.99f, 0.0f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(CLoadProgress::BarScale(c.percent, c.start), c.scale, 1e-5)
        << "percent " << c.percent << " start " << c.start;
}
