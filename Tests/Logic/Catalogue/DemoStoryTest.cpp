// The demo's story loads as the game loads it at start-up and plays its
// main story from the opening clip through the chapter.
#include <gtest/gtest.h>

#include <algorithm>

#include "Levels/BaseLevel.h"
#include "Logic/SceneFactory.h"
#include "LogicFixture.h"
#include "qvxfile/FileSystem.h"

namespace {

class CDemoStoryTest : public logic2::CStoryTest {
 protected:
  CDemoStoryTest() : CStoryTest(std::filesystem::path(KEST_BINARY_DIR) / "demo") {}
};

TEST_F(CDemoStoryTest, TheWholeCatalogueLoadsAndTheMainStoryPlays) {
  // The model folder, as the demo's configuration mounts it (the frames'
  // overlay model is named without its folder).
  // The count runs from the program's start: only this test's own count.
  const int errorsBefore = qvxcore::GetLogCount(qvxcore::ELogLevel::Error);
  qvxfile::CFileSystem files;
  ASSERT_EQ(files.Init(std::filesystem::current_path().wstring()), 0);
  ASSERT_EQ(files.InsertPath(L"Data\\Models", 0, qvxfile::FT_MODEL), 0);
  LoadCatalogue();
  ASSERT_TRUE(Logic.LoadPredmets(kPredmetsFile));
  ASSERT_TRUE(Logic.LoadHogPredmets(kHogPredmetsFile));
  EXPECT_EQ(qvxcore::GetLogCount(qvxcore::ELogLevel::Error) - errorsBefore, 0) << LogText();

  // The main story, then the bonus part: the gallery chapter, the lock and
  // the closing clip.
  EXPECT_EQ(Logic.Steps.size(), 7u);
  ASSERT_GE(mLevels.size(), 3u);
  EXPECT_STREQ(LevelClassFor(mLevels[0]->GetName()), L"CLevel_1");
  EXPECT_NE(Logic.FindRegion(L"Back_1_reg_1.xml"), nullptr);
  EXPECT_NE(Logic.FindMiniGame(L"Lock"), nullptr);
  EXPECT_EQ(mRoliki.size(), 2u);
  EXPECT_FALSE(Logic.PushPredmets.at(L"Key").Mesh.IsEmpty());
  EXPECT_FALSE(Logic.FreePredmets.at(L"Lamp").Mesh.IsEmpty());
  EXPECT_EQ(Logic.ReplacePredmets.at(L"KeyAndNote").size(), 2u);
  EXPECT_EQ(Logic.HogPredmets.size(), 8u);
  ASSERT_EQ(Logic.EpisodInfos.count(L"Chapter1"), 1u);
  ASSERT_EQ(Logic.EpisodInfos.count(L"Gallery"), 1u);

  Begin();
  EXPECT_EQ(Logic.State, LS_ROLIK);
  Logic.Update(0.1f, nullptr);
  ASSERT_EQ(Logic.State, LS_EPISOD);
  // Every level the chapter names, its own and the effect levels it hosts.
  EXPECT_EQ(Logic.Episod->Levels.size(), Logic.EpisodInfos.at(L"Chapter1").Backs.size());
  FinishEpisod();
  EXPECT_EQ(mCurrentUser.MainStoryCompleted, 1);
  EXPECT_EQ(mNextGameState, GS_MAIN_MENU);
}

}  // namespace
