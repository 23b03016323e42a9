// The hint over real scenes: the levels and close-ups of Fixtures/Hints
// loaded with models made for the test, their tasks opened the way the
// chapter opens them, and the way out found by the map of the same tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene3D/GltfBuilder.h"
#include "Globals.h"
#include "Interface/Map.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodeLoader.h"
#include "Logic/EpisodeServices.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "Regions/BaseRegion.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Random.h"
#include "qvxgame/GameCore.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::wstring>;

// KEST_FIXTURES comes from the build. The tree is only read here; each test works on a copy, so
// writing models does not touch the fixtures.
const fs::path kHints = fs::path(KEST_FIXTURES) / "Hints";

// Every object any fixture scene names, each on its own spot.
const char* const kModels[] = {"B_Back", "S_Apple", "S_Lever", "S_Cup",   "S_KeyPick", "S_Lock",     "S_Drawer",
                               "S_Coin", "S_Gear",  "S_Crank", "S_Shelf", "S_Switch",  "S_DoorFind", "S_Arch"};

// What a scene showed: "fly0:T_Apple", "fly0:T_DoorFind+object", "tip:t_x", "item:gear", "map".
template <class Base>
class CShowing : public Base {
 public:
  // Level and close-up write to the same list, which keeps the order of lines across both. It must
  // be set before the first hint, as the methods below use it unchecked.
  Lines* Shown = nullptr;
  // An entry is named by its click area, or by its model if it has no area; an index without an
  // entry gives "?". The suffix "+object" tells a flight to a given render object from one to the
  // entry alone. The real display runs afterwards.
  void ShowHintAtObject(int index, qvxgame::CBaseGeometryObject* target, int flight) override {
    const SBackObject* e = this->GetEntry(index);
    const std::wstring name = e ? (e->TriangleModel.empty() ? e->NameModel : e->TriangleModel) : L"?";
    Shown->push_back(L"fly" + std::to_wstring(flight) + L":" + name + (target ? L"+object" : L""));
    Base::ShowHintAtObject(index, target, flight);
  }
  // Tips and item hints stop at the record; the base display is not called, so no text box or
  // panel is needed.
  void ShowTipFromSection(const std::wstring& key, const std::wstring&) override { Shown->push_back(L"tip:" + key); }
  void ShowHintItem(const std::wstring& name) override { Shown->push_back(L"item:" + name); }
};

class CShowingLevel : public CShowing<CBaseLevel> {
 public:
  // The base still runs after the record, since the way-out test checks the map opening and the
  // flight state that follow from it.
  void ShowHintOnMap() override {
    Shown->push_back(L"map");
    CBaseLevel::ShowHintOnMap();
  }
};
using CShowingRegion = CShowing<CBaseRegion>;

// The chapter: its levels, the tasks it opens, every script answered yes.
class CHintChapter : public CBaseEpisod {
 public:
  int RunAction(const std::wstring&, int, const SActionStep*, int) override { return 1; }
  // Counts the request without opening anything; the base method is not called.
  void OpenMap() override { ++MapOpens; }
  int MapOpens = 0;
};

// The arguments of OpenSadanieSimple: the kind of task, its object, and the key of its tip, empty
// for none.
struct STask {
  const wchar_t* tag;
  const wchar_t* name;
  const wchar_t* text;
};

// A test loads a scene with Level(), opens tasks with Open(), fills the inventory with Own() and
// presses the hint with Hint(), which leaves the lines in mShown. The chapter, the levels and
// their close-ups are linked by plain pointers, while mLevels and mRegions own the scenes.
class HintScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table tests call SetUp again for each row in the same directory, so the copy has to
    // accept files that are already there.
    fs::copy(kHints, mDir.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    using namespace gltftest;
    std::vector<SNode> models, areas;
    float x = -600.0f;
    for (const char* name : kModels) {
      // The lambda sees x by reference, so both nodes of a name share one spot. Spots are 80 apart
      // and 20 wide, from -600 for the first to 440 for the fourteenth, so no two overlap.
      auto node = [&](const std::string& n) { return SNode{n, {QuadXZ(x - 10, -10, x + 10, 10, 0)}, {}, ""}; };
      models.push_back(node(name));
      // Skipping two characters drops the prefix: "S_Apple" gives the click area "T_Apple".
      areas.push_back(node("T_" + std::string(name + 2)));
      x += 80.0f;
    }
    testsupport::WriteFile(mDir.Path() / "Data/Models/hints.qvxm", Build(models));
    testsupport::WriteFile(mDir.Path() / "Data/Models/hints.qvxt", Build(areas));

    // A fixed seed makes any random pick among candidates repeat from run to run.
    qvxcore::SRand(3);
    mCurrentUser = SUserInfo();
    SEpisodInfoMap infos;
    ASSERT_TRUE(LoadLogic(kLogicFile, infos));
    // Checked with find first, because the operator[] below would quietly insert an empty chapter
    // for an unknown name.
    ASSERT_NE(infos.find(L"Hints"), infos.end());
    mCurrentUser.Progress = infos[L"Hints"];
    mLogic = &mCatalogue;
    mChapter.MapOpens = 0;
  }
  void TearDown() override {
    mMap = nullptr;
    // The chapter's Levels list is not emptied here although its pointers die now; a caller that
    // goes on using mChapter clears it.
    mLevels.clear();
    mRegions.clear();
    mLogic = nullptr;
    mCurrentUser = SUserInfo();
    qvxcore::ClearGltfCache();
  }

  // The returned pointer is owned by mLevels and lives until TearDown. The checks are EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  CShowingLevel* Level(const std::wstring& scene, const std::wstring& closeUp = L"") {
    auto level = std::make_unique<CShowingLevel>();
    EXPECT_TRUE(level->LoadBack(L"Data\\Level\\" + scene)) << scene;
    level->SetName(scene);
    level->Shown = &mShown;
    level->Episode = &mChapter;
    if (!closeUp.empty()) {
      auto region = std::make_unique<CShowingRegion>();
      EXPECT_TRUE(region->LoadBack(L"Data\\Level\\" + closeUp)) << closeUp;
      region->SetName(closeUp);
      region->Shown = &mShown;
      region->Episode = &mChapter;
      region->Parent = level.get();
      // The close-up is registered under its file name, and Parent gives it the way back to its
      // level.
      level->ChildRegions[closeUp] = region.get();
      mRegions.push_back(std::move(region));
    }
    mChapter.Levels.push_back(level.get());
    mLevels.push_back(std::move(level));
    return mLevels.back().get();
  }
  void Open(const std::vector<STask>& tasks) {
    for (const STask& t : tasks) mChapter.OpenSadanieSimple(t.tag, t.name, t.text, L"", 0);
  }
  // An item needs both halves, one in the user's inventory and one in the catalogue; an item the
  // catalogue does not know gives no push hint.
  void Own(const std::wstring& item) {
    mCurrentUser.Predmets.push_back(SUserPredmet{item, 1});
    mCatalogue.PushPredmets[item];
  }
  // Goes through the link the chapter itself uses, with the scene made current first. The list is
  // emptied, so mShown holds the lines of this press alone.
  int Hint(CShowingLevel* level) {
    mChapter.CurrentLevel = level;
    mShown.clear();
    return EpisodeLevelOf(level).ShowHint(0);
  }

  testsupport::CTempDir mDir{"hints"};
  testsupport::CCurrentDirGuard mCwd{mDir.Path()};
  CLogic mCatalogue;
  Lines mShown;
  std::vector<std::unique_ptr<CShowingRegion>> mRegions;
  std::vector<std::unique_ptr<CShowingLevel>> mLevels;
  CHintChapter mChapter;  // last: it forgets the levels before they go
};

// ---- one scene per step of the hint's order ------------------------------------------

TEST_F(HintScenes, EachSceneShowsItsStep) {
  struct SCase {
    const char* what;
    const wchar_t* scene;
    const wchar_t* closeUp;
    std::vector<STask> tasks;
    std::vector<std::wstring> owned;
    int result;
    Lines shown;
    bool active;  // what the chapter and the map are told: work left here
  };
  // Rows on the same scene differ only in tasks or items: Drawer.xml is a target with the coin
  // task open and none without it, and Push.xml points at the gear's place with the gear owned and
  // at the lever otherwise.
  const std::vector<SCase> cases = {
      {"a find object before a mouse object",
       L"Find.xml",
       L"",
       {{L"find", L"apple", L""}, {L"mouse", L"lever", L""}},
       {},
       1,
       {L"fly0:T_Apple"},
       true},
      {"a hidden-object item before a mouse object",
       L"Hog.xml",
       L"",
       {{L"hog", L"cup", L""}, {L"mouse", L"lever", L""}},
       {},
       1,
       {L"fly0:T_Cup"},
       true},
      {"an item to carry, then its place",
       L"Carry.xml",
       L"",
       {{L"sfind", L"key", L""}, {L"spush", L"key", L""}},
       {},
       1,
       {L"fly0:T_KeyPick", L"fly1:T_Lock"},
       true},
      {"a close-up with a coin: its drawer and the drawer's tip",
       L"Drawer.xml",
       L"Drawer_reg.xml",
       {{L"region", L"drawer", L"t_drawer"}, {L"find", L"coin", L""}},
       {},
       1,
       {L"fly0:T_Drawer", L"tip:t_drawer"},
       true},
      {"the drawer of a close-up with nothing in it is no target",
       L"Drawer.xml",
       L"Drawer_reg.xml",
       {{L"region", L"drawer", L""}},
       {},
       0,
       {},
       false},
      {"a place for an item of the inventory, and the item",
       L"Push.xml",
       L"",
       {{L"push", L"gear", L""}, {L"mouse", L"lever", L""}},
       {L"gear"},
       1,
       {L"fly1:T_Gear", L"item:gear"},
       true},
      {"a place whose item is not owned: the mouse object",
       L"Push.xml",
       L"",
       {{L"push", L"gear", L""}, {L"mouse", L"lever", L""}},
       {},
       1,
       {L"fly0:T_Lever"},
       true},
      {"a place for a hidden-object item",
       L"Hpush.xml",
       L"",
       {{L"hpush", L"crank", L""}},
       {L"crank"},
       1,
       {L"fly1:T_Crank", L"item:crank"},
       false},  // shown, yet no work of the scene
      {"a shelf with only its tip left",
       L"Tip.xml",
       L"Shelf_reg.xml",
       {{L"region", L"shelf", L"t_shelf"}},
       {},
       1,
       {L"fly0:T_Shelf", L"tip:t_shelf"},
       true},
      {"a mouse object", L"Mouse.xml", L"", {{L"mouse", L"switch", L""}}, {}, 1, {L"fly0:T_Switch"}, true},
      {"tasks of other scenes show nothing here", L"Mouse.xml", L"", {{L"find", L"apple", L""}}, {}, 0, {}, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // gtest has already run SetUp once before the body, so each row first takes that state down
    // and then builds its own, with progress read afresh from the logic file.
    TearDown();
    mChapter.Levels.clear();
    SetUp();
    CShowingLevel* level = Level(c.scene, c.closeUp);
    Open(c.tasks);
    for (const std::wstring& item : c.owned) Own(item);
    EXPECT_EQ(Hint(level), c.result);
    EXPECT_EQ(mShown, c.shown);
    // This is a separate question from the hint's answer: the hidden-object place shows two lines
    // and returns 1, yet counts as no work.
    EXPECT_EQ(EpisodeLevelOf(level).HasActiveObjects(), c.active);
    // The levels are freed by the next TearDown, so the chapter must let go of them before that.
    mChapter.Levels.clear();
  }
}

// ---- the way out ------------------------------------------------------------------------

class HintWayOut : public HintScenes {
 protected:
  void SetUp() override {
    HintScenes::SetUp();
    mCore = std::make_unique<qvxgame::CGameCore>();
    // The global is set before the map form is built and loaded, and is cleared only after the
    // form is gone.
    mGameCore = mCore.get();
    mMapForm = std::make_unique<CMap>(mCore.get(), nullptr);
    ASSERT_GE(mMapForm->Load(L"Data\\Interface\\Map.xml", 9), 0);
    ASSERT_EQ(mMapForm->GetLocationCount(), 4);
    mMap = mMapForm.get();
    // Only three scenes get a level. Yard exists here just as a map location, so it can lie on a
    // way but never hold work itself.
    mEmpty = Level(L"Empty.xml");
    Level(L"Find.xml");
    Level(L"Mouse.xml");
    mCurrentUser.MapLocation = L"Empty";
  }
  // The map form goes before the core it was made with, and the chapter drops its level pointers
  // before the base class frees the levels.
  void TearDown() override {
    mMap = nullptr;
    mMapForm.reset();
    mChapter.Levels.clear();
    HintScenes::TearDown();
    mGameCore = nullptr;
    mCore.reset();
  }
  // Gives -1 for an unknown name, the same value as no route goal, so a target named in the table
  // has to be a location of the map.
  int IndexOf(const std::wstring& name) const {
    for (int i = 0; i < mMapForm->GetLocationCount(); ++i)
      if (mMapForm->GetLocation(i).Name == name) return i;
    return -1;
  }

  std::unique_ptr<qvxgame::CGameCore> mCore;
  std::unique_ptr<CMap> mMapForm;
  CShowingLevel* mEmpty = nullptr;
};

TEST_F(HintWayOut, AnEmptySceneShowsTheWayToWork) {
  struct SCase {
    const char* what;
    std::vector<const wchar_t*> opened;  // the map's opened locations
    std::vector<STask> tasks;
    int mapOpened;
    bool withMap;
    // -1 means that a way out was shown, 0 that there was nothing to show.
    int result;
    Lines shown;
    const wchar_t* target;  // the map's route goal, null for none
  };
  // The distance picks the display: one step away it is the door even with the map opened, while
  // two steps away it is the map if opened and the arch if not. The goal is the scene with the
  // work, so on the way through Yard it is Mouse.
  const std::vector<SCase> cases = {
      {"the door to the next scene with work",
       {L"Empty", L"Find"},
       {{L"find", L"apple", L""}},
       0,
       true,
       -1,
       {L"fly0:T_DoorFind+object"},
       L"Find"},
      {"the next scene, the map opened by the story: still the door",
       {L"Empty", L"Find"},
       {{L"find", L"apple", L""}},
       1,
       true,
       -1,
       {L"fly0:T_DoorFind+object"},
       L"Find"},
      {"two scenes away, the map opened: the map shows it",
       {L"Empty", L"Yard", L"Mouse"},
       {{L"mouse", L"switch", L""}},
       1,
       true,
       -1,
       {L"map"},
       L"Mouse"},
      {"two scenes away before the map is opened: the arch",
       {L"Empty", L"Yard", L"Mouse"},
       {{L"mouse", L"switch", L""}},
       0,
       true,
       -1,
       {L"fly0:T_Arch"},
       L"Mouse"},
      {"the nearest work wins",
       {L"Empty", L"Find", L"Yard", L"Mouse"},
       {{L"mouse", L"switch", L""}, {L"find", L"apple", L""}},
       1,
       true,
       -1,
       {L"fly0:T_DoorFind+object"},
       L"Find"},
      {"work only behind a location not yet opened",
       {L"Empty", L"Yard"},
       {{L"mouse", L"switch", L""}},
       1,
       true,
       0,
       {},
       nullptr},
      {"no work anywhere", {L"Empty", L"Find", L"Yard", L"Mouse"}, {}, 1, true, 0, {}, nullptr},
      {"no map", {L"Empty", L"Find"}, {{L"find", L"apple", L""}}, 0, false, 0, {}, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Both calls are virtual and rebuild the map and the levels too, so mEmpty is a new object for
    // each row.
    TearDown();
    SetUp();
    mCurrentUser.MapLevels.assign(c.opened.begin(), c.opened.end());
    mCurrentUser.MapOpened = c.mapOpened;
    Open(c.tasks);
    // Only the global is cleared; the form stays owned by mMapForm and is taken down as usual.
    if (!c.withMap) mMap = nullptr;
    EXPECT_EQ(Hint(mEmpty), c.result);
    EXPECT_EQ(mShown, c.shown);
    if (!c.withMap) continue;
    EXPECT_EQ(mMapForm->GetRouteTarget(), c.target ? IndexOf(c.target) : -1);
    const bool toMap = c.shown == Lines{L"map"};
    // SetUp puts the counter back to 0 for each row, so 1 means exactly one opening in this row.
    EXPECT_EQ(mChapter.MapOpens, toMap ? 1 : 0);
    EXPECT_EQ(mMapForm->GetHintFlightState(), toMap ? 1 : 0);  // the map marks the goal once it is up
  }
}

}  // namespace
