// The content catalogue: levels, close-ups, mini games, clips and dialogs
// loaded from their lists, the lookups by name and the factory table.
#include <gtest/gtest.h>

#include "Levels/BaseLevel.h"
#include "Logic/SceneFactory.h"
#include "LogicFixture.h"
#include "MiniGame/BaseMiniGame.h"
#include "Regions/BaseRegion.h"
#include "Roliki/BaseRolik.h"

namespace {

using logic2::CStoryTest;

TEST_F(CStoryTest, ListsFillTheCatalogueInFileOrder) {
  int steps = 0;
  Logic.Host.LoadStep = [&] {
    ++steps;
    return true;
  };
  LoadCatalogue();
  ASSERT_EQ(mLevels.size(), 2u);
  // A level is named by its file name as listed.
  EXPECT_EQ(mLevels[0]->GetName(), L"Back_1.xml");
  EXPECT_EQ(mLevels[0]->GetXmlPath(), L"Data\\Level\\Back_1.xml");
  EXPECT_EQ(mLevels[1]->GetName(), L"Back_Room.xml");
  ASSERT_EQ(mRegions.size(), 1u);
  EXPECT_EQ(Logic.FindRegion(L"back_1_REG_1.xml"), mRegions[0]);
  EXPECT_EQ(Logic.FindRegion(L"Back_1.xml"), nullptr);
  ASSERT_EQ(mMiniGames.size(), 1u);
  EXPECT_EQ(Logic.FindMiniGame(L"PUZZLE"), mMiniGames[0]);
  EXPECT_EQ(Logic.FindMiniGame(L"Other"), nullptr);
  EXPECT_NE(mRegionFrameForm, nullptr);
  EXPECT_NE(mDialogManager, nullptr);

  // Clips: the first of a name stays; one without a file is left out.
  ASSERT_EQ(mRoliki.size(), 3u);
  EXPECT_EQ(mRoliki.at(L"Intro")->File, L"intro.xml");
  EXPECT_EQ(mRoliki.at(L"Intro")->GetName(), L"Intro");
  EXPECT_EQ(mRoliki.count(L"NoFile"), 0u);
  EXPECT_FALSE(mRoliki.at(L"Intro")->IsLoaded());  // read when its step starts

  // One loading-screen step per level, region and mini game; the episode list
  // makes one before its files and one after each.
  EXPECT_EQ(steps, 2 + 1 + 1 + 1 + 3);
  EXPECT_EQ(Logic.EpisodInfos.size(), 3u);
  EXPECT_TRUE(Logic.ReInit());

  Logic.Reset();
  EXPECT_TRUE(mLevels.empty());
  EXPECT_TRUE(mRegions.empty());
  EXPECT_TRUE(mMiniGames.empty());
  EXPECT_TRUE(mRoliki.empty());
  EXPECT_EQ(mRegionFrameForm, nullptr);
  EXPECT_EQ(mDialogManager, nullptr);
  EXPECT_TRUE(Logic.Steps.empty());
}

TEST_F(CStoryTest, ACancelledLoadingScreenStopsTheSceneLoaders) {
  Logic.Host.LoadStep = [] { return false; };
  EXPECT_FALSE(Logic.LoadLevels());
  EXPECT_EQ(mLevels.size(), 1u);  // what was loaded stays for the controller to release
  EXPECT_FALSE(Logic.LoadRegions());
  EXPECT_FALSE(Logic.LoadMiniGames());
  EXPECT_TRUE(Logic.LoadRoliki());  // makes no loading-screen step
}

class CBrokenTreeTest : public CStoryTest {
 protected:
  CBrokenTreeTest() : CStoryTest(std::filesystem::temp_directory_path()) {}
  void Use(const std::map<std::string, std::string>& files) {
    mTree = std::make_unique<testsupport::CTempDir>("logic2-tree");
    for (const auto& [path, text] : files) testsupport::WriteFile(mTree->Path() / path, text);
    std::filesystem::current_path(mTree->Path());
  }
  std::unique_ptr<testsupport::CTempDir> mTree;
};

TEST_F(CBrokenTreeTest, EachFailingListNamesItsProblem) {
  struct SCase {
    std::map<std::string, std::string> files;
    bool (CLogic::*loader)();
    const char* message;
  } cases[] = {
      {{}, &CLogic::LoadLevels, "No load file for info levels."},
      {{{"Data/Level/Levels.xml", "<Scenes/>"}}, &CLogic::LoadLevels, "No find teg levels."},
      {{}, &CLogic::LoadRegions, "Load form for regions"},
      {{{"Data/Regions/FormRegion.xml", "<Form/>"}}, &CLogic::LoadRegions, "No load file for info regions."},
      {{{"Data/Regions/FormRegion.xml", "<Form/>"}, {"Data/Regions/Regions.xml", "<Levels/>"}},
       &CLogic::LoadRegions,
       "No find teg Regions."},
      {{}, &CLogic::LoadMiniGames, "No load file for info mini games."},
      {{{"Data/MiniGame/MiniGames.xml", "<Games/>"}}, &CLogic::LoadMiniGames, "No find teg MiniGame."},
      {{}, &CLogic::LoadRoliki, "No load file for info roliki."},
      {{{"Data/Roliki/Roliki.xml", "<Clips/>"}}, &CLogic::LoadRoliki, "No find teg Roliki."},
      {{}, &CLogic::LoadDialogs, "No load dialog for gamepanel personages."},
  };
  for (const SCase& c : cases) {
    Use(c.files);
    EXPECT_FALSE((Logic.*c.loader)()) << c.message;
    EXPECT_TRUE(Logged(c.message)) << c.message;
  }
}

// One broken scene file does not stop the game: the level is named in the
// log and left out, the others load.
TEST_F(CBrokenTreeTest, ALevelWhoseSceneFailsIsLeftOutAndTheOthersLoad) {
  Use({{"Data/Level/Levels.xml", "<Levels><Level Xml=\"Gone.xml\"/><Level Xml=\"Bad.xml\"/></Levels>"},
       {"Data/Level/Bad.xml", "<Level"}});
  EXPECT_TRUE(Logic.LoadLevels());
  EXPECT_TRUE(Logged("Load level Gone.xml"));
  EXPECT_TRUE(Logged("Load level Bad.xml"));
  EXPECT_TRUE(mLevels.empty());
}

// The same rule for a close-up: the broken one is named and left out, the
// one after it loads, and start-up goes on.
TEST_F(CBrokenTreeTest, ACloseUpWhoseSceneFailsIsLeftOutAndTheOthersLoad) {
  Use({{"Data/Regions/FormRegion.xml", "<Form/>"},
       {"Data/Regions/Regions.xml",
        "<Regions><Region Xml=\"Gone.xml\"/><Region Xml=\"Bad.xml\"/><Region Xml=\"Good.xml\"/></Regions>"},
       {"Data/Regions/Bad.xml", "<Back"},
       {"Data/Regions/Good.xml", "<Level FileRender=\"good.qvxm\" FileTriangle=\"good.qvxt\"/>"}});
  EXPECT_TRUE(Logic.LoadRegions());
  EXPECT_TRUE(Logged("Load region Gone.xml"));
  EXPECT_TRUE(Logged("Load region Bad.xml"));
  ASSERT_EQ(mRegions.size(), 1u);
  EXPECT_EQ(mRegions[0]->GetName(), L"Good.xml");
}

TEST(SceneFactory, TableIsKeyedByTheBareFileNameIgnoringCase) {
  struct SCase {
    const wchar_t* file;
    const wchar_t* level;
  } levels[] = {
      {L"Back_1.xml", L"CLevel_1"},
      {L"BACK_1.XML", L"CLevel_1"},
      {L"back_2_hog.xml", L"CLevel_2_Hog"},
      {L"Back_42MG1.xml", L"CLevel_42MG1"},
      {L"Back_42_MG1.xml", nullptr},
      {L"Back_55_MG7.xml", L"CLevel_55_MG7"},
      {L"Data\\Level\\Back_1.xml", nullptr},
      {L"Levels/Back_1.xml", nullptr},
      {L"Back_3.xml", nullptr},
      {L"", nullptr},
  };
  for (const SCase& c : levels) {
    const wchar_t* cls = LevelClassFor(c.file);
    if (c.level)
      EXPECT_STREQ(cls, c.level) << std::wstring(c.file);
    else
      EXPECT_EQ(cls, nullptr) << std::wstring(c.file);
    std::unique_ptr<CBaseLevel> level(CreateLevel(c.file));
    EXPECT_NE(level, nullptr);
  }
  EXPECT_STREQ(RegionClassFor(L"Back_2_1_reg_2.xml"), L"CRegion_2_2");
  EXPECT_STREQ(RegionClassFor(L"BACK_55_REG_2.XML"), L"CRegion_55_2");
  EXPECT_EQ(RegionClassFor(L"Back_2_reg_2.xml"), nullptr);
  EXPECT_EQ(RegionClassFor(L"Back_1.xml"), nullptr);  // a level's file is no close-up
  std::unique_ptr<CBaseRegion> region(CreateRegion(L"Back_1_reg_1.xml"));
  EXPECT_NE(region, nullptr);
  for (const wchar_t* name : {L"", L"Chapter1", L"anything"}) {
    std::unique_ptr<CBaseEpisod> episod(CreateEpisod(name));
    ASSERT_NE(episod, nullptr);
    EXPECT_EQ(episod->State, ES_NONE);
  }
}

}  // namespace
