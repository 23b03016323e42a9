// The gallery of the demo's bonus chapter follows its convention: every
// hall holds at most twelve pictures, each picture is a portal "TPO_" + a
// level's name whose click runs the chapter's "a_open_back_" + that name,
// which opens the level; every gallery level hangs in exactly one hall, has
// its portal task opened at the chapter's start and its own scripts; the
// halls link by arches, stand on the map, and the first hall's door ends
// the chapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Levels/BaseLevel.h"
#include "Logic/ActionKeywords.h"
#include "Logic/Logic.h"
#include "Regions/BaseRegion.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxgame/GameCore.h"

namespace {

namespace fs = std::filesystem;
const fs::path kDemo = fs::path(KEST_BINARY_DIR) / "demo";

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

bool IsHall(const std::wstring& level) { return level.rfind(L"Back_Gallery_", 0) == 0; }

class CDemoGalleryContent : public ::testing::Test {
 protected:
  CDemoGalleryContent() {
    qvxcore::InitDebugSystem(mTemp.Path().wstring().c_str(), L"log.html");
    qvxcore::ClearGltfCache();
    mLogic = &Logic;
    Logic.Host.Core = &mCore;
  }
  ~CDemoGalleryContent() override {
    Logic.Reset();
    mLogic = nullptr;
    qvxcore::ClearGltfCache();
    qvxcore::ReleaseDebugSystem();
  }
  void SetUp() override {
    ASSERT_TRUE(Logic.LoadLevels());
    ASSERT_TRUE(Logic.LoadRegions());
    ASSERT_TRUE(Logic.LoadLogic(kLogicFile));
    ASSERT_EQ(Logic.EpisodInfos.count(L"Gallery"), 1u);
  }
  const SEpisodInfo& Gallery() const { return Logic.EpisodInfos.at(L"Gallery"); }
  const SActionGroup* ChapterAction(const std::wstring& name) const {
    auto it = Gallery().Actions.Groups.find(name);
    return it == Gallery().Actions.Groups.end() ? nullptr : &it->second;
  }
  const SActionGroup* SceneAction(const std::wstring& level, const std::wstring& name) const {
    auto back = Gallery().Actions.Backs.find(level);
    if (back == Gallery().Actions.Backs.end()) return nullptr;
    auto it = back->second.Groups.find(name);
    return it == back->second.Groups.end() ? nullptr : &it->second;
  }
  static bool Has(const SActionGroup* group, int verb, int type, const std::wstring& par1) {
    if (!group) return false;
    for (const SActionStep& s : group->Steps)
      if (s.Verb == verb && s.Type == type && s.par1 == par1) return true;
    return false;
  }

  testsupport::CTempDir mTemp{"demogallery"};
  testsupport::CCurrentDirGuard mCwd{kDemo};
  qvxgame::CGameCore mCore;
  CLogic Logic;
};

TEST_F(CDemoGalleryContent, EveryPictureLeadsToItsLevelThroughItsJumpAction) {
  std::map<std::wstring, CBaseLevel*> levels;
  for (CBaseLevel* l : mLevels) levels[l->GetName()] = l;
  std::map<std::wstring, int> hungIn;  // gallery level -> the number of halls showing it
  std::set<std::wstring> portalTasks;
  const SActionGroup* start = ChapterAction(L"a_init");
  ASSERT_NE(start, nullptr);
  for (const SActionStep& s : start->Steps)
    if (s.Verb == AV_OPEN && s.Type == AT_SADANIE_SIMPLE && s.par1 == L"portal") portalTasks.insert(s.par2);
  // The chapter starts in the first hall.
  ASSERT_FALSE(start->Steps.empty());
  EXPECT_EQ(start->Steps.back().par1, L"Back_Gallery_1.xml");

  int halls = 0;
  for (const auto& [file, level] : levels) {
    if (!IsHall(file)) continue;
    ++halls;
    const std::wstring hall = file.substr(0, file.size() - 4);
    SCOPED_TRACE(Narrow(file));
    EXPECT_EQ(Gallery().Backs.count(file), 1u);
    EXPECT_TRUE(Has(ChapterAction(L"a_open_back_" + hall), AV_OPEN, AT_LEVEL, file));
    EXPECT_TRUE(Has(SceneAction(file, L"a_back_start"), AV_OPEN, AT_MAP_LEVEL, hall)) << "on the map";
    auto portals = level->SimpleGroups.find(L"portal");
    ASSERT_NE(portals, level->SimpleGroups.end());
    int pictures = 0;
    for (const SSimpleObject& p : portals->second) {
      SCOPED_TRACE(Narrow(p.Name));
      EXPECT_EQ(level->GetEntry(p.Entry)->TriangleModel, L"TPO_" + p.Name);
      EXPECT_EQ(portalTasks.count(p.Name), 1u) << "the portal task is opened at the chapter's start";
      if (p.Name == L"exit") {
        EXPECT_EQ(file, L"Back_Gallery_1.xml");
        EXPECT_TRUE(Has(SceneAction(file, L"mc_portal_exit"), AV_RUN, AT_ACTION, L"a_leave_gallery"));
        continue;
      }
      // A picture (or an arch) runs the jump action of the level it leads to.
      EXPECT_TRUE(Has(SceneAction(file, L"mc_portal_" + p.Name), AV_RUN, AT_ACTION, L"a_open_back_" + p.Name));
      EXPECT_TRUE(Has(ChapterAction(L"a_open_back_" + p.Name), AV_OPEN, AT_LEVEL, p.Name + L".xml"));
      EXPECT_EQ(levels.count(p.Name + L".xml"), 1u) << "the level is in Levels.xml";
      if (IsHall(p.Name)) continue;
      ++pictures;
      ++hungIn[p.Name + L".xml"];
    }
    EXPECT_LE(pictures, 12);
  }
  EXPECT_GE(halls, 1);
  // Every level of the gallery hangs in one hall and has its scripts.
  for (const auto& [back, progress] : Gallery().Backs) {
    if (IsHall(back)) continue;
    EXPECT_EQ(hungIn[back], 1) << Narrow(back);
    EXPECT_EQ(Gallery().Actions.Backs.count(back), 1u) << Narrow(back);
  }
  EXPECT_TRUE(Has(ChapterAction(L"a_leave_gallery"), AV_RUN, AT_END, L""));
}

// The pilots of the gallery and what their scripts give their classes.
TEST_F(CDemoGalleryContent, ThePuzzleLevelsSetTheFlagsTheirClassesRead) {
  EXPECT_TRUE(Has(ChapterAction(L"a_open_back_Back_5"), AV_OPEN, AT_SADANIE_SIMPLE, L"find"));
  EXPECT_TRUE(Has(ChapterAction(L"a_open_back_Back_08_MG"), AV_OPEN, AT_SADANIE_SIMPLE, L"find"));
  for (const auto& [level, completion] :
       std::map<std::wstring, std::wstring>{{L"Back_4_MG2.xml", L"a_final_L4MG2"},
                                            {L"Back_5.xml", L"a_win_mgverevka_b5"},
                                            {L"Back_08_MG.xml", L"a_Back_08_MG_complete"}}) {
    SCOPED_TRACE(Narrow(level));
    const SActionGroup* done = SceneAction(level, completion);
    ASSERT_NE(done, nullptr);
    // Marked solved, then back to the hall.
    EXPECT_TRUE(Has(done, AV_OPEN, AT_SADANIE_SIMPLE, L"find"));
    EXPECT_TRUE(Has(done, AV_RUN, AT_ACTION, L"a_open_back_Back_Gallery_1"));
  }
}

// The second hall's cycle and rotation puzzles: each completion marks its
// level solved and leads back to that hall; the jumps give the classes that
// wait for a story flag their flag.
TEST_F(CDemoGalleryContent, TheCycleAndRotationPuzzlesLeadBackToTheSecondHall) {
  for (const auto& [level, completion] :
       std::map<std::wstring, std::wstring>{{L"Back_4_MG.xml", L"a_Back_4_MG_complete"},
                                            {L"Back_18_MG9.xml", L"B18_MG9_winning"},
                                            {L"Back_27_MG1.xml", L"B27_MG1_winning"},
                                            {L"Back_33_MG2.xml", L"a_Back_33_MG2_complete"},
                                            {L"Back_32_MG2.xml", L"a_Back_32_MG2_complete"},
                                            {L"Back_36_MG.xml", L"a_Back_36_MG_complete"},
                                            {L"Back_35_MG1.xml", L"a_Back_35_MG1_complete"},
                                            {L"Back_25.xml", L"a_Back_25_complete"}}) {
    SCOPED_TRACE(Narrow(level));
    const SActionGroup* done = SceneAction(level, completion);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(Has(done, AV_OPEN, AT_SADANIE_SIMPLE, L"find"));
    EXPECT_TRUE(Has(done, AV_RUN, AT_ACTION, L"a_open_back_Back_Gallery_2"));
  }
  for (const wchar_t* jump :
       {L"a_open_back_Back_33_MG2", L"a_open_back_Back_32_MG2", L"a_open_back_Back_36_MG", L"a_open_back_Back_25"})
    EXPECT_TRUE(Has(ChapterAction(jump), AV_OPEN, AT_SADANIE_SIMPLE, L"find")) << Narrow(jump);
  // The cabinet is a close-up of the hall, listed with the close-ups and
  // opened by the hall's picture.
  EXPECT_TRUE(
      Has(SceneAction(L"Back_Gallery_2.xml", L"mc_region_Back_35_reg_2"), AV_RUN, AT_REGION, L"Back_35_reg_2.xml"));
  const auto& hall = Gallery().Actions.Backs.at(L"Back_Gallery_2.xml");
  auto cabinet = hall.Regions.find(L"Back_35_reg_2.xml");
  ASSERT_NE(cabinet, hall.Regions.end());
  auto done = cabinet->second.find(L"a_final_b35r2_mg");
  ASSERT_NE(done, cabinet->second.end());
  EXPECT_TRUE(Has(&done->second, AV_RUN, AT_END, L""));
  EXPECT_TRUE(std::any_of(mRegions.begin(), mRegions.end(),
                          [](CBaseRegion* r) { return r && r->GetName() == L"Back_35_reg_2.xml"; }));
}

}  // namespace
