// A chapter driving a real level: the scene of Fixtures/LevelWire loaded
// with its models made for the test, the chapter read from the same tree,
// and the level reached only through what the chapter asks of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Engine/Scene3D/GltfBuilder.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodeLoader.h"
#include "Logic/EpisodeServices.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxcore/Random.h"

namespace {

// Each test works on its own copy of the scene, with models generated beside it, so nothing is
// written into the fixture tree. SetUp fills the shared profile from the chapter file, loads the
// level and publishes it through mLevels and mLogic. The tests then start the chapter, step it
// frame by frame, and compare what its link reports with the level's own object visibility.
const std::filesystem::path kWire = std::filesystem::path(KEST_FIXTURES) / "LevelWire";

class LevelWire : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(kWire, mDir.Path(), std::filesystem::copy_options::recursive);
    using namespace gltftest;
    // Each node is a 20 by 20 quad centred on x, so S_Start at 100 spans 90 to 110 and the objects
    // never overlap.
    auto node = [](const char* name, float x) { return SNode{name, {QuadXZ(x - 10, -10, x + 10, 10, 0)}, {}, ""}; };
    testsupport::WriteFile(mDir.Path() / "Data/Models/hall.qvxm",
                           Build({node("B_Back", 0), node("S_Start", 100), node("S_Beg", 200), node("S_Key", 300)}));
    testsupport::WriteFile(mDir.Path() / "Data/Models/hall.qvxt", Build({node("T_Key", 300)}));

    qvxcore::SRand(3);
    mCurrentUser = SUserInfo();
    SEpisodInfoMap infos;
    ASSERT_TRUE(LoadLogic(kLogicFile, infos));
    auto it = infos.find(L"Wire");
    ASSERT_NE(it, infos.end());
    mCurrentUser.Progress = it->second;

    ASSERT_TRUE(mHall.LoadBack(L"Data\\Level\\Hall.xml"));
    mHall.SetName(L"Hall");
    mLevels = {&mHall};
    mLogic = &mLogicObject;
  }
  void TearDown() override {
    // The list holds the address of a fixture member, so it is emptied before mHall is destroyed.
    mLevels.clear();
    mLogic = nullptr;
    mCurrentUser = SUserInfo();
    qvxcore::ClearGltfCache();
  }

  // Update and Render go together because a requested state change is taken up in Render, not when
  // it is asked for.
  int Frame(float dt = 0.3f) {
    const int r = mEpisode.Update(dt, nullptr);
    mEpisode.Render();
    return r;
  }

  // Two frames of 0.3 s add up to 0.6 s, enough to finish the half-second reveal; one would leave
  // the level still starting.
  void StartInHall() {
    ASSERT_TRUE(mEpisode.Init());
    mEpisode.Start();
    Frame();
    Frame();
    ASSERT_EQ(mEpisode.State, ES_LEVEL);
    ASSERT_EQ(mEpisode.CurrentLevel, &mHall);
  }

  testsupport::CTempDir mDir{"levelwire"};
  // Declared after mDir, so the old working directory is restored before the temporary one goes.
  // The relative data paths in SetUp depend on it.
  testsupport::CCurrentDirGuard mCwd{mDir.Path()};
  CLogic mLogicObject;
  CBaseLevel mHall;
  CBaseEpisod mEpisode;  // last: released before the level it drives
};

TEST_F(LevelWire, TheChapterReachesTheLevelThroughItsLink) {
  IEpisodeLevel& link = EpisodeLevelOf(&mHall);
  EXPECT_EQ(&link, &mHall.GetEpisodeLink());
  EXPECT_EQ(link.GetXmlPath(), mHall.GetXmlPath());
  // A null level still gets the quiet answers.
  EXPECT_EQ(EpisodeLevelOf(nullptr).StartBack(1), 1);
}

TEST_F(LevelWire, FirstStartRunsTheStartAndFirstVisitActions) {
  ASSERT_TRUE(mCurrentUser.Progress.HasBackBeg(L"Hall"));
  StartInHall();
  EXPECT_FALSE(mHall.IsObjectVisible(L"S_Start"));
  EXPECT_FALSE(mHall.IsObjectVisible(L"S_Beg"));
  EXPECT_TRUE(mHall.IsObjectVisible(L"B_Back"));
  EXPECT_FALSE(mCurrentUser.Progress.HasBackBeg(L"Hall"));
}

TEST_F(LevelWire, LaterStartsRunOnlyTheStartAction) {
  StartInHall();
  IEpisodeLevel& link = EpisodeLevelOf(&mHall);
  // Both objects were hidden by the first start. Showing them again lets the second start prove
  // which action still runs.
  link.SetObjectVisibleInRegion(L"", L"S_Start", 1, L"", 0);
  link.SetObjectVisibleInRegion(L"", L"S_Beg", 1, L"", 0);
  ASSERT_TRUE(link.IsObjectVisibleInRegion(L"", L"S_Beg"));
  ASSERT_EQ(link.StartBack(1), 1);
  EXPECT_FALSE(mHall.IsObjectVisible(L"S_Start"));
  EXPECT_TRUE(mHall.IsObjectVisible(L"S_Beg"));
}

TEST_F(LevelWire, AddressedOperationsReachTheLevelOrNothing) {
  StartInHall();
  IEpisodeLevel& link = EpisodeLevelOf(&mHall);
  link.SetObjectVisibleInRegion(L"", L"S_Key", 0, L"", 0);
  EXPECT_FALSE(mHall.IsObjectVisible(L"S_Key"));
  EXPECT_FALSE(link.IsObjectVisibleInRegion(L"", L"S_Key"));
  // An unknown close-up changes nothing and answers false.
  link.SetObjectVisibleInRegion(L"Nowhere", L"B_Back", 0, L"", 0);
  EXPECT_TRUE(mHall.IsObjectVisible(L"B_Back"));
  // B_Back is visible in the level itself, so the false answer can only come from the unknown
  // close-up.
  EXPECT_FALSE(link.IsObjectVisibleInRegion(L"Nowhere", L"B_Back"));
}

}  // namespace
