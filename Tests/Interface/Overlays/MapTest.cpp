// The map: its locations as read from the layout, the location states, the
// route the level hint asks for, the current location, the fades and the
// travel that follows a click on a location.
#include <algorithm>

#include "OverlayTestSupport.h"

namespace overlaytest {
namespace {

class MapTest : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    mMapForm = Make<CTestMap>(L"Map.xml");
    for (const wchar_t* name :
         {L"Hall", L"Yard", L"Garden", L"Well", L"Cellar", L"Vault", L"Attic", L"Shed", L"Tower"}) {
      auto level = std::make_unique<CBaseLevel>();
      level->SetName(std::wstring(name) + L".xml");
      mEpisode.LevelList.push_back(level.get());
      mLevels.push_back(std::move(level));
    }
    mEpisode.Current = Level(L"Hall");
  }
  void TearDown() override {
    mMapForm.reset();
    OverlayTest::TearDown();
  }
  CBaseLevel* Level(const std::wstring& name) {
    for (auto& level : mLevels)
      if (level->GetName() == name + L".xml") return level.get();
    return nullptr;
  }
  int IndexOf(const std::wstring& name) const {
    for (int i = 0; i < mMapForm->GetLocationCount(); ++i)
      if (mMapForm->GetLocation(i).Name == name) return i;
    return -1;
  }
  const SMapLocation& Loc(const std::wstring& name) const { return mMapForm->GetLocation(IndexOf(name)); }
  void Opened(std::initializer_list<const wchar_t*> names) {
    mCurrentUser.MapLevels.clear();
    for (const wchar_t* n : names) mCurrentUser.MapLevels.emplace_back(n);
  }
  // Opens the map and runs the opening fade to its end.
  void OpenFully() {
    mMapForm->Open(&mEpisode);
    for (int i = 0; i < 10 && mMapForm->GetFadeState() != 0; ++i) mMapForm->UpdateFade(0.1f);
  }
  long Frame(float dt, bool press = false, bool release = false) {
    mMapForm->Mouse = SMouse{press, release};
    const long r = mMapForm->Update(dt, &mMouse);
    mMapForm->Mouse = SMouse{};
    return r;
  }
  void PointAtMarker(const char* name) {
    for (const SMarker& m : kMarkers)
      if (std::string(m.name) == name) PointAt(m.x, m.z);
  }

  std::unique_ptr<CTestMap> mMapForm;
  std::vector<std::unique_ptr<CBaseLevel>> mLevels;
  CTestEpisode mEpisode;
};

TEST_F(MapTest, LocationsAreReadInDocumentOrderWithTheirNeighboursAndMarkers) {
  ASSERT_EQ(mMapForm->GetLocationCount(), 9);
  EXPECT_EQ(mMapForm->GetLocation(0).Name, L"Hall");
  EXPECT_EQ(Loc(L"Hall").SceneFile, L"Data\\Level\\Hall.xml");
  EXPECT_EQ(Loc(L"Hall").Text, L"The hall");
  ASSERT_EQ(Loc(L"Hall").Neighbours.size(), 3u);
  EXPECT_EQ(Loc(L"Hall").Neighbours[1].Name, L"Cellar");
  EXPECT_EQ(Loc(L"Hall").Neighbours[1].Portal, L"P_hall_cellar");
  EXPECT_NE(Loc(L"Hall").Click, nullptr);
  // A scene without a marker of its own stands under its ParentBack, and
  // the neighbours written before that element are not read.
  const SMapLocation& shed = Loc(L"Shed");
  EXPECT_EQ(shed.InMap, 0);
  EXPECT_EQ(shed.ParentBack, L"Yard");
  EXPECT_EQ(shed.Click, nullptr);
  EXPECT_TRUE(shed.Text.empty());
  ASSERT_EQ(shed.Neighbours.size(), 1u);
  EXPECT_EQ(shed.Neighbours[0].Portal, L"P_shed_yard");
  // A bonus location takes its click mesh from the bonus map's file.
  EXPECT_EQ(Loc(L"Tower").Bonus, 1);
  EXPECT_EQ(Loc(L"Tower").ModelName, L"TowerModel");
  EXPECT_NE(Loc(L"Tower").Click, nullptr);
}

TEST_F(MapTest, MoreThanAHundredLevelElementsKeepTheFirstHundred) {
  std::string xml = "<Form Name=\"Big\">";
  for (int i = 0; i < 120; ++i) xml += "<Level Name=\"L" + std::to_string(i) + "\"><InMap Value=\"0\"/></Level>";
  testsupport::WriteFile(mTemp / "Data/Interface/Big.xml", xml + "</Form>");
  auto big = Make<CTestMap>(L"Big.xml");
  EXPECT_EQ(big->GetLocationCount(), CMap::kMaxLocations);
  EXPECT_EQ(big->GetLocation(99).Name, L"L99");
}

struct SRouteCase {
  const char* what;
  std::vector<const wchar_t*> opened;
  std::vector<const wchar_t*> active;  // levels with something to do
  const wchar_t* portal;
  int steps;
  const wchar_t* target;  // null: none
};

class MapRouteTest : public MapTest, public ::testing::WithParamInterface<SRouteCase> {};

TEST_P(MapRouteTest, RouteFromTheCurrentScene) {
  const SRouteCase& c = GetParam();
  mCurrentUser.MapLevels.assign(c.opened.begin(), c.opened.end());
  for (const wchar_t* name : c.active) mMapForm->ActiveLevels.insert(std::wstring(name) + L".xml");
  EXPECT_EQ(mMapForm->FindRoute(&mEpisode), c.portal) << c.what;
  EXPECT_EQ(mMapForm->GetRouteSteps(), c.steps) << c.what;
  EXPECT_EQ(mMapForm->GetRouteTarget(), c.target ? IndexOf(c.target) : -1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Graph, MapRouteTest,
    ::testing::Values(
        SRouteCase{"a neighbour with an action", {L"Hall", L"Yard"}, {L"Yard"}, L"P_hall_yard", 0, L"Yard"},
        SRouteCase{"three links away", {L"Hall", L"Yard", L"Garden", L"Well"}, {L"Well"}, L"P_hall_yard", 2, L"Well"},
        SRouteCase{
            "an unopened neighbour is never expanded", {L"Hall", L"Yard", L"Vault"}, {L"Vault"}, L"", 0, nullptr},
        SRouteCase{"an unopened location with an action is no goal",
                   {L"Hall", L"Yard", L"Garden"},
                   {L"Well"},
                   L"",
                   0,
                   nullptr},
        SRouteCase{"the first neighbour in order with an action ends the search",
                   {L"Hall", L"Yard", L"Garden", L"Attic"},
                   {L"Garden", L"Attic"},
                   L"P_hall_attic",
                   0,
                   L"Attic"},
        SRouteCase{"an action in a scene under a location makes it a goal",
                   {L"Hall", L"Yard", L"Shed"},
                   {L"Shed"},
                   L"P_hall_yard",
                   0,
                   L"Yard"},
        SRouteCase{"nothing to do anywhere", {L"Hall", L"Yard", L"Garden"}, {}, L"", 0, nullptr}));

TEST_F(MapTest, WithoutAStartTheRouteKeepsItsLastResult) {
  Opened({L"Hall", L"Yard"});
  mMapForm->ActiveLevels = {L"Yard.xml"};
  ASSERT_EQ(mMapForm->FindRoute(&mEpisode), L"P_hall_yard");
  mEpisode.Current = nullptr;
  EXPECT_EQ(mMapForm->FindRoute(&mEpisode), L"");
  EXPECT_EQ(mMapForm->GetRouteTarget(), IndexOf(L"Yard"));
  // A current scene that has no location on the map: the same.
  auto other = std::make_unique<CBaseLevel>();
  other->SetName(L"Nowhere.xml");
  mEpisode.Current = other.get();
  EXPECT_EQ(mMapForm->FindRoute(&mEpisode), L"");
  EXPECT_EQ(mMapForm->GetRouteTarget(), IndexOf(L"Yard"));
}

TEST_F(MapTest, StatesFollowTheProfileAndTheLevels) {
  Opened({L"Hall", L"Yard", L"Shed", L"Garden"});
  mCurrentUser.MapLocation = L"Hall";
  mMapForm->ActiveLevels = {L"Shed.xml"};
  mMapForm->RefreshStates(&mEpisode);
  EXPECT_TRUE(Loc(L"Hall").Opened && Loc(L"Hall").Current);
  EXPECT_FALSE(Loc(L"Cellar").Opened);
  // The Shed's action shows on the Yard, which stands for it on the map.
  EXPECT_TRUE(Loc(L"Yard").Active);
  EXPECT_FALSE(Loc(L"Hall").Active);
  EXPECT_FALSE(Loc(L"Garden").Active);
  EXPECT_FALSE(Loc(L"Tower").Shown);
  EXPECT_TRUE(Loc(L"Hall").Shown);

  // With nothing to do anywhere, the current location is marked active.
  mMapForm->ActiveLevels.clear();
  mMapForm->RefreshStates(&mEpisode);
  EXPECT_TRUE(Loc(L"Hall").Active);
  EXPECT_FALSE(Loc(L"Yard").Active);

  // The bonus chapter shows only its own locations.
  mCurrentUser.CampaignMode = 2;
  mMapForm->RefreshStates(&mEpisode);
  EXPECT_TRUE(Loc(L"Tower").Shown);
  EXPECT_FALSE(Loc(L"Hall").Shown);
}

// A level that still has a usable morph object.
class CMorphLevel : public CBaseLevel {
 public:
  int CountActiveMorphObjects() override { return 1; }
};

TEST_F(MapTest, AnOpenedLocationWhoseLevelHasAMorphObjectIsMarked) {
  CMorphLevel garden;
  garden.SetName(L"Garden.xml");
  std::replace(mEpisode.LevelList.begin(), mEpisode.LevelList.end(), Level(L"Garden"),
               static_cast<CBaseLevel*>(&garden));
  Opened({L"Hall", L"Garden"});
  mMapForm->RefreshStates(&mEpisode);
  EXPECT_TRUE(Loc(L"Garden").Morph);
  EXPECT_FALSE(Loc(L"Hall").Morph);
  // Not opened: not asked.
  Opened({L"Hall"});
  mMapForm->RefreshStates(&mEpisode);
  EXPECT_FALSE(Loc(L"Garden").Morph);
}

TEST_F(MapTest, CurrentLocationOfAStartingLevel) {
  struct {
    const wchar_t* scene;
    const wchar_t* location;
  } cases[] = {
      {L"Data\\Level\\Garden.xml", L"Garden"},
      {L"Data\\Level\\Shed.xml", L"Yard"},     // no marker: its ParentBack
      {L"Data\\Level\\Unknown.xml", L"Yard"},  // nothing matches: unchanged
  };
  for (const auto& c : cases) {
    mMapForm->SetCurrentLocation(c.scene);
    EXPECT_EQ(mCurrentUser.MapLocation, c.location) << c.scene;
  }
}

TEST_F(MapTest, ParentBackCircleStops) {
  testsupport::WriteFile(mTemp / "Data/Interface/Loop.xml",
                         "<Form Name=\"Loop\"><Level Name=\"A\"><InMap Value=\"0\"/><ParentBack Name=\"B\"/></Level>"
                         "<Level Name=\"B\"><InMap Value=\"0\"/><ParentBack Name=\"A\"/></Level></Form>");
  auto loop = Make<CTestMap>(L"Loop.xml");
  mCurrentUser.MapLocation = L"Hall";
  loop->SetCurrentLocation(L"Data\\Level\\A.xml");
  EXPECT_EQ(mCurrentUser.MapLocation, L"Hall");
}

TEST_F(MapTest, FadesTakeAQuarterSecondInAndHalfASecondOut) {
  mMapForm->Open(&mEpisode);
  EXPECT_EQ(mMapForm->GetFadeState(), 1);
  EXPECT_EQ(mMapForm->UpdateFade(0.2f), 0);
  EXPECT_NEAR(mMapForm->GetMapAlpha(), 0.8f, 1e-5f);
  EXPECT_EQ(Frame(0.01f, true, true), 0);  // no input while fading
  EXPECT_EQ(mMapForm->UpdateFade(0.06f), 1);
  EXPECT_EQ(mMapForm->GetFadeState(), 0);
  mMapForm->Close();
  EXPECT_EQ(mMapForm->UpdateFade(0.45f), 0);
  EXPECT_EQ(mMapForm->UpdateFade(0.06f), 1);
  EXPECT_FLOAT_EQ(mMapForm->GetMapAlpha(), 0.0f);
  EXPECT_EQ(mMapForm->Sounds.front(), L"I_Perehod_na_kartu");
  EXPECT_EQ(mMapForm->Sounds.back(), L"I_Zakrytie_karty");
}

TEST_F(MapTest, ClickOnALocationTravelsThereAfterTheClose) {
  Opened({L"Hall", L"Yard", L"Garden", L"Attic"});
  mCurrentUser.MapLocation = L"Hall";
  OpenFully();
  PointAtMarker("Garden");
  EXPECT_EQ(Frame(0.25f), 0);
  EXPECT_EQ(mMapForm->GetHovered(), IndexOf(L"Garden"));
  EXPECT_EQ(mMapForm->Sounds.back(), L"I_Poyavlenie_hinta_D");
  EXPECT_EQ(Frame(0.05f, false, true), 1);
  EXPECT_EQ(mMapForm->GetPendingTravel(), L"a_open_back_Garden");
  EXPECT_EQ(mMapForm->GetFadeState(), -1);
  EXPECT_TRUE(mEpisode.Actions.empty());  // not before the map has closed
  while (!mMapForm->UpdateFade(0.1f)) {
  }
  EXPECT_EQ(mMapForm->RunPendingTravel(), 1);
  EXPECT_EQ(mEpisode.Actions, std::vector<std::wstring>{L"a_open_back_Garden"});
  EXPECT_EQ(mMapForm->RunPendingTravel(), 0);  // once only

  // The next opening forgets a travel that was never run.
  OpenFully();
  PointAtMarker("Yard");
  Frame(0.05f, false, true);
  mMapForm->Open(&mEpisode);
  EXPECT_TRUE(mMapForm->GetPendingTravel().empty());
}

TEST_F(MapTest, ClicksThatDoNotTravel) {
  Opened({L"Hall", L"Yard", L"Attic"});
  mCurrentUser.MapLocation = L"Hall";
  // The current location closes the map without a travel.
  OpenFully();
  PointAtMarker("Hall");
  EXPECT_EQ(Frame(0.05f, false, true), 1);
  EXPECT_TRUE(mMapForm->GetPendingTravel().empty());
  // A location without a travel action does nothing; the map stays open.
  OpenFully();
  PointAtMarker("Attic");
  EXPECT_EQ(Frame(0.05f, false, true), 0);
  EXPECT_EQ(mMapForm->GetFadeState(), 0);
  // An unopened location does not answer the mouse.
  PointAtMarker("Cellar");
  EXPECT_EQ(Frame(0.05f, false, true), 0);
  EXPECT_EQ(mMapForm->GetHovered(), -1);
  // The bonus chapter's location is not clickable in the main story.
  mCurrentUser.MapLevels.emplace_back(L"Tower");
  OpenFully();
  PointAt(300, 200);
  EXPECT_EQ(Frame(0.05f, false, true), 0);
}

TEST_F(MapTest, BackArrowAndCloseButtonCloseTheMap) {
  OpenFully();
  PointAt(0, -300);
  EXPECT_EQ(Frame(0.02f, true, false), 1);
  EXPECT_EQ(mMapForm->GetFadeState(), -1);
  while (!mMapForm->UpdateFade(0.1f)) {
  }
  OpenFully();
  PointAt(450, -100);
  mMapForm->Clicks = {L"BClose"};
  EXPECT_EQ(Frame(0.02f), 1);
  EXPECT_EQ(mMapForm->GetFadeState(), -1);
}

TEST_F(MapTest, TutorialOnFirstOpeningAndTheBoxBlocksTheMap) {
  CTestHintBox box;
  mOverlayHintBox = &box;
  Opened({L"Hall", L"Yard"});
  mCurrentUser.MapLocation = L"Hall";
  mCurrentUser.MapHintStage = 1;
  OpenFully();
  ASSERT_EQ(box.Shown, std::vector<std::wstring>{L"HintMap2"});
  EXPECT_EQ(mCurrentUser.MapHintStage, 2);
  EXPECT_FLOAT_EQ(box.At.z, -255.0f);
  EXPECT_EQ(box.Side, 1);
  EXPECT_EQ(box.Vertical, 8);
  // While the box is open the close button does nothing; a release reads the
  // check box, closes the box and lets the same frame go on.
  mMapForm->Clicks = {L"BClose"};
  box.Check = true;
  EXPECT_EQ(Frame(0.02f), 0);
  EXPECT_EQ(Frame(0.02f, false, true), 1);
  EXPECT_EQ(box.Closed, 1);
  EXPECT_EQ(mCurrentUser.ShowTips, 0);
  // Shown once only.
  mMapForm->Clicks.clear();
  OpenFully();
  EXPECT_EQ(box.Shown.size(), 1u);
}

TEST_F(MapTest, HintTargetIsTheRouteGoalsMarker) {
  Opened({L"Hall", L"Yard", L"Garden", L"Well"});
  mMapForm->ActiveLevels = {L"Well.xml"};
  mMapForm->FindRoute(&mEpisode);
  OpenFully();
  mMapForm->SetHintTarget();
  EXPECT_EQ(mMapForm->GetHintFlightState(), 1);
  EXPECT_FLOAT_EQ(mMapForm->GetHintFlightTarget().x, 300.0f);
  Frame(0.02f);
  EXPECT_EQ(mMapForm->GetHintFlightState(), 2);
  mMapForm->Close();
  EXPECT_EQ(mMapForm->GetHintFlightState(), 0);
}

TEST_F(MapTest, TheChapterReachesTheMapThroughItsLink) {
  EXPECT_EQ(mEpisodeMap, mMapForm->GetEpisodeLink());
  Opened({L"Hall"});
  mEpisodeMap->SetCurrentLocation(L"Data\\Level\\Hall.xml");
  EXPECT_EQ(mCurrentUser.MapLocation, L"Hall");
  mMapForm.reset();
  EXPECT_EQ(mEpisodeMap, nullptr);
}

}  // namespace
}  // namespace overlaytest
