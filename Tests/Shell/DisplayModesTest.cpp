/*
 * Checks the arithmetic and lookups that choose a display mode and the size of the 2D layout. The
 * layout tests pass sizes in and get a width and height back. The mode tests work through globals:
 * the fixture supplies a mode list and a desktop size, earlier calls store the desktop and window
 * modes, and InitRenderParams combines them into the caller's parameters. The last tests cover
 * desktop restore, rotation and the reset of the globals.
 */
#include <gtest/gtest.h>

#include "DisplayModes.h"
#include "Globals.h"

namespace {

struct SLayoutCase {
  const char* what;
  int modeW, modeH, fullScreen, wide, deskW, deskH;
  float width2D, height2D;
};

class LayoutSize : public ::testing::TestWithParam<SLayoutCase> {};

TEST_P(LayoutSize, FollowsTheWideScreenRule) {
  const SLayoutCase& c = GetParam();
  float w = 0, h = 0;
  ComputeLayoutSize(c.modeW, c.modeH, c.fullScreen, c.wide, c.deskW, c.deskH, w, h);
  // The exact comparison relies on rounding to whole numbers: 768 x 16 / 9 = 1365.33 has to arrive
  // as 1365, and 1100 x 768 / 740 = 1141.6 as 1142.
  EXPECT_EQ(w, c.width2D) << c.what;
  EXPECT_EQ(h, c.height2D) << c.what;
}

// Windowed 1000x500 grows to 1024x512, then to the least height 768, which makes it 1536 wide. In
// full screen without the wide flag the desktop's shape counts, not the mode's: 1280x800 on a 4:3
// desktop gives 800 x 4 / 3 = 1067. On 5:4 a width of 1280 would need a height of 1024, so 960 is
// taken and the width becomes 1200; the small 800x600 mode there gets 1024 / 1.25 = 819.
INSTANTIATE_TEST_SUITE_P(
    Modes, LayoutSize,
    ::testing::Values(
        // Windowed: the window's shape, at least 1024 x 768; the wide flag is not looked at.
        SLayoutCase{"windowed 1280x960", 1280, 960, 0, 0, 1920, 1080, 1280, 960},
        SLayoutCase{"windowed 1280x960 wide", 1280, 960, 0, 1, 1920, 1080, 1280, 960},
        SLayoutCase{"windowed 800x600", 800, 600, 0, 0, 1920, 1080, 1024, 768},
        SLayoutCase{"windowed 1000x500: too narrow, then too low", 1000, 500, 0, 0, 1920, 1080, 1536, 768},
        SLayoutCase{"windowed 900x900: H capped to 960", 900, 900, 0, 0, 1920, 1080, 1024, 960},
        SLayoutCase{"windowed 1600x700: too low, W capped", 1600, 700, 0, 0, 1920, 1080, 1280, 768},
        SLayoutCase{"windowed 1100x740: too low", 1100, 740, 0, 0, 1920, 1080, 1142, 768},
        SLayoutCase{"windowed tall window counts by its sides", 960, 1280, 0, 0, 1920, 1080, 1280, 960},
        // Full screen, case 1 (both sides above the design size).
        SLayoutCase{"1920x1080 on 16:9", 1920, 1080, 1, 0, 1920, 1080, 1365, 768},
        SLayoutCase{"1920x1080 on 16:9 wide", 1920, 1080, 1, 1, 1920, 1080, 1280, 768},
        SLayoutCase{"1600x1200 on 4:3", 1600, 1200, 1, 0, 1600, 1200, 1280, 960},
        SLayoutCase{"1920x1200 on 16:10", 1920, 1200, 1, 0, 1920, 1200, 1280, 800},
        SLayoutCase{"2560x2048 on 5:4: h above 960", 2560, 2048, 1, 0, 1280, 1024, 1200, 960},
        SLayoutCase{"1600x1200 on 1:1: W below 1024", 1600, 1200, 1, 0, 1000, 1000, 1024, 1024},
        SLayoutCase{"1600x1200 on 1:1 wide: H capped", 1600, 1200, 1, 1, 1000, 1000, 1024, 960},
        // Case 2 (above 1024 x 768).
        SLayoutCase{"1280x960 on 16:9: less wide than the desktop", 1280, 960, 1, 0, 1920, 1080, 1365, 768},
        SLayoutCase{"1280x800 on 4:3: wider than the desktop", 1280, 800, 1, 0, 1024, 768, 1067, 800},
        SLayoutCase{"1152x864 on 4:3", 1152, 864, 1, 0, 1600, 1200, 1152, 864},
        SLayoutCase{"1280x1000 on 1:1: W below 1024", 1280, 1000, 1, 0, 900, 900, 1024, 1024},
        // Case 3 (small modes).
        SLayoutCase{"1024x768 on 16:10", 1024, 768, 1, 0, 1680, 1050, 1229, 768},
        SLayoutCase{"1024x768 on 4:3", 1024, 768, 1, 0, 1024, 768, 1024, 768},
        SLayoutCase{"800x600 on 5:4: h above 768", 800, 600, 1, 0, 1280, 1024, 1024, 819},
        SLayoutCase{"1024x768 on 16:9 wide: W capped", 1024, 768, 1, 1, 2560, 1080, 1280, 768}));

// A desktop of 0 x 0 has no ratio, so the mode's own 4:3 is used. In the second call neither has
// one, and a result of 0 / 0 would be nan, which fails EXPECT_GE.
TEST(LayoutSize, UnknownDesktopIsTakenAsShapedLikeTheMode) {
  float w = 0, h = 0;
  ComputeLayoutSize(1024, 768, 1, 0, 0, 0, w, h);
  EXPECT_EQ(w, 1024.0f);
  EXPECT_EQ(h, 768.0f);
  ComputeLayoutSize(0, 0, 0, 0, 0, 0, w, h);
  EXPECT_GE(w, 1024.0f) << "a zero mode still gives a usable layout";
  EXPECT_GE(h, 768.0f);
}

// A mode list like an adapter's: several sizes, some with several refresh rates.
class ModeList : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    // The tests depend on the order and the gaps: 1920x1080 stands at index 3 with 50 and 60 and
    // again at index 4 with 144, and 1280x960 has no rate.
    mList.modes = {{800, 600, {60, 75}},   {1024, 768, {60}},   {1280, 960, {}},
                   {1920, 1080, {50, 60}}, {1920, 1080, {144}}, {1600, 1200, {60}}};
    mDisplayModes = &mList;
    mDesktopWidth = 1920;
    mDesktopHeight = 1080;
  }
  // The global points into the fixture, which does not outlive the test, so it must be cleared
  // here.
  void TearDown() override { mDisplayModes = nullptr; }
  qvxcore::SDisplayModeI mList;
};

TEST_F(ModeList, FindModeIndexTakesTheFirstExactSize) {
  EXPECT_EQ(FindModeIndex(1920, 1080), 3);
  EXPECT_EQ(FindModeIndex(800, 600), 0);
  EXPECT_EQ(FindModeIndex(1080, 1920), -1);
  EXPECT_EQ(FindModeIndex(1280, 1024), -1);
  mDisplayModes = nullptr;
  EXPECT_EQ(FindModeIndex(800, 600), -1);
}

TEST_F(ModeList, DesktopModeIsTheLastMatchingEntryWithRates) {
  FindDesktopMode();
  EXPECT_EQ(mDesktopMode.width, 1920);
  EXPECT_EQ(mDesktopMode.height, 1080);
  EXPECT_EQ(mDesktopMode.refreshRate, 144);
  EXPECT_EQ(mDesktopMode.format, 22);

  // This search finds no usable entry and must zero the earlier result, not keep 1920x1080 at 144.
  mDesktopWidth = 1280;
  mDesktopHeight = 960;  // listed, but without a refresh rate
  FindDesktopMode();
  EXPECT_EQ(mDesktopMode.width, 0);
  EXPECT_EQ(mDesktopMode.refreshRate, 0);
}

// The two set-up calls come before InitRenderParams, which uses what they stored: the window size
// 1280x960 and the desktop rate 144. The 640x480 asked for is overwritten.
TEST_F(ModeList, WindowedTakesTheDefaultWindowModeAndTheDesktopRate) {
  SetDefaultWindowMode();
  FindDesktopMode();
  qvxcore::SDevInitParams p = ZeroRenderParams();
  p.width = 640;
  p.height = 480;
  ASSERT_TRUE(InitRenderParams(p));
  EXPECT_EQ(p.fullScreen, 0);
  EXPECT_EQ(p.width, 1280);
  EXPECT_EQ(p.height, 960);
  EXPECT_EQ(p.refreshRate, 144);
  EXPECT_EQ(p.format, 22);
}

TEST_F(ModeList, WindowedWithoutDefaultModeGoesFullScreenAtTheDesktopSize) {
  qvxcore::SDevInitParams p = ZeroRenderParams();
  ASSERT_TRUE(InitRenderParams(p));
  EXPECT_EQ(p.fullScreen, 1);
  EXPECT_EQ(p.width, 1920);
  EXPECT_EQ(p.height, 1080);
  EXPECT_EQ(p.refreshRate, 60) << "the first 1920x1080 entry's last rate";
}

// The rate is the last one listed for the entry found, so 800x600 runs at 75. 1366x768 ends as
// 1920x1080 at 60, from index 3, and not at the 144 of index 4.
TEST_F(ModeList, FullScreenFallsBackToTheDesktopSizeThenFails) {
  struct SCase {
    int w, h;
    bool ok;
    int outW, outH, rate;
  } cases[] = {{1600, 1200, true, 1600, 1200, 60},
               {1280, 960, true, 1280, 960, 60},   // no rates listed: 60
               {1366, 768, true, 1920, 1080, 60},  // not offered: the desktop size
               {800, 600, true, 800, 600, 75}};
  for (const SCase& c : cases) {
    qvxcore::SDevInitParams p = ZeroRenderParams();
    p.fullScreen = 1;
    p.width = c.w;
    p.height = c.h;
    EXPECT_EQ(InitRenderParams(p), c.ok) << c.w << "x" << c.h;
    EXPECT_EQ(p.width, c.outW) << c.w << "x" << c.h;
    EXPECT_EQ(p.height, c.outH) << c.w << "x" << c.h;
    EXPECT_EQ(p.refreshRate, c.rate) << c.w << "x" << c.h;
  }
  mDesktopWidth = 2560;
  mDesktopHeight = 1440;
  qvxcore::SDevInitParams p = ZeroRenderParams();
  p.fullScreen = 1;
  p.width = 1366;
  p.height = 768;
  EXPECT_FALSE(InitRenderParams(p)) << "neither the asked nor the desktop size is offered";
}

// False means that the size is already right and nothing needs restoring. At 720x1280 the height
// exceeds the width, so the start size 1920x1080 is turned to 1080x1920.
TEST(DesktopRestore, TheStartSizeIsPutBackInTheCurrentOrientation) {
  int w = 0, h = 0;
  EXPECT_FALSE(DesktopRestoreSize(1920, 1080, 1920, 1080, w, h));
  ASSERT_TRUE(DesktopRestoreSize(1280, 720, 1920, 1080, w, h));
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
  ASSERT_TRUE(DesktopRestoreSize(720, 1280, 1920, 1080, w, h)) << "rotated meanwhile";
  EXPECT_EQ(w, 1080);
  EXPECT_EQ(h, 1920);
}

TEST(DesktopMetrics, RotationSwapsTheStoredSizeAndSavingKeepsIt) {
  ResetGlobals();
  mDesktopWidth = 1920;
  mDesktopHeight = 1080;
  // Has to run before the rotation: it copies 1920x1080 into the start size, which then stays put
  // while ReadDesktopMetrics(1) swaps the current pair.
  SaveDesktopSize();
  ReadDesktopMetrics(1);
  EXPECT_EQ(mDesktopWidth, 1080);
  EXPECT_EQ(mDesktopHeight, 1920);
  EXPECT_EQ(mStartDesktopWidth, 1920);
  EXPECT_EQ(mStartDesktopHeight, 1080);
}

TEST(Globals, ResetClearsWhatStartUpFillsButNotTheDesignValues) {
  mModeChange = 3;
  mDesktopWidth = 5;
  mRenderParams.width = 99;
  mWidth2D = 10;
  mLanguage = L"de";
  mTimeScale = 0.5f;
  ResetGlobals();
  EXPECT_EQ(mModeChange, 0);
  EXPECT_EQ(mDesktopWidth, 0);
  EXPECT_EQ(mRenderParams.width, 0);
  EXPECT_EQ(mRenderParams.adapter, 0);
  EXPECT_EQ(mWidth2D, 0.0f);
  EXPECT_TRUE(mLanguage.empty());
  EXPECT_EQ(mTimeScale, 0.5f) << "initialised data, not reset";
  EXPECT_EQ(mDesignWidth, 1280.0f);
  EXPECT_EQ(mDesignHeight, 960.0f);
  // The reset does not touch mTimeScale, so 0.5 would carry over into tests that run later.
  mTimeScale = 1.0f;
}

}  // namespace
