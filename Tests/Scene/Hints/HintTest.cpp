// The hint search and hint display over a level with one close-up. The
// scenes record what they show (flights, tips, item hints); their script
// groups, refused click actions and held item are the test's own.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Levels/BaseLevel.h"
#include "Logic/ActionKeywords.h"
#include "Logic/ActionStep.h"
#include "Logic/BaseEpisod.h"
#include "Logic/BinaryStream.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "Regions/BaseRegion.h"
#include "qvxcore/Random.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

// The same text names the close-up, is its key in the level's ChildRegions and is the parameter of
// the click action that opens it. All three must agree to the letter.
const wchar_t* const kRegion = L"Back_1_reg.xml";

// A chapter that lets every default click through.
class CQuietEpisode : public CBaseEpisod {
 public:
  // Answering 1 keeps the chapter out of the click tests, so a refusal in these tests comes from
  // the scene.
  int RunAction(const std::wstring&, int, const SActionStep*, int) override { return 1; }
  void OpenMap() override { ++MapOpens; }
  int MapOpens = 0;
};

// Level and close-up share one instance, so the lines stand in the order in which they were shown,
// and both see the same held item.
struct SShared {
  std::vector<std::wstring> Shown;  // "L:fly0:T_x", "R:tip:t_key", "L:item:key", "L:act:name", "L:map"
  std::wstring Held;
};

// A scene (level or close-up) that records what the hint shows.
template <class Base>
class CHintScene : public Base {
 public:
  explicit CHintScene(const wchar_t* who) : Who(who) {}
  // Must be set before any hook runs; Say and the held-item query use it without a check.
  SShared* Shared = nullptr;
  std::wstring Who;
  // Exact action names. The click test asks for several names per object, so the rows refuse
  // whichever of them they need.
  std::set<std::wstring> Refused;  // scene click actions that answer 0
  SActionGroupMap Groups;

  // Puts Groups in place of loaded scripts. out points into the map itself, so a counter changed
  // by the search would show up in the test's own table; an unknown name gives null and false.
  bool FindAction(const std::wstring& name, SActionGroup*& out) override {
    auto it = Groups.find(name);
    out = it == Groups.end() ? nullptr : &it->second;
    return out != nullptr;
  }
  // Only mode 0, a real run, leaves an "act:" line. Dry runs stay silent, which lets a test prove
  // that a search ran nothing. The base is not called, so no script follows.
  int OnAction(const std::wstring& name, int mode) override {
    if (mode == 0) Say(L"act:" + name);
    return 1;
  }
  // Records first and then lets the base display run, which moves the exit object; the way-out
  // rows check where it ends up.
  void ShowHintAtObject(int index, qvxgame::CBaseGeometryObject* target, int flight) override {
    const SBackObject* e = this->GetEntry(index);
    const std::wstring name = e ? (e->TriangleModel.empty() ? e->NameModel : e->TriangleModel) : L"?";
    Say(L"fly" + std::to_wstring(flight) + L":" + name + (target ? L"+object" : L""));
    Base::ShowHintAtObject(index, target, flight);
  }
  // The section is written only if it is not k_game_text, so the expected lines stay short while
  // an unusual section would still be noticed.
  void ShowTipFromSection(const std::wstring& key, const std::wstring& section) override {
    Say(L"tip:" + key + (section == L"k_game_text" ? L"" : L"@" + section));
  }
  void ShowHintItem(const std::wstring& name) override { Say(L"item:" + name); }
  void Say(const std::wstring& what) { Shared->Shown.push_back(Who + L":" + what); }

 protected:
  // A listed name answers 0 at once. Any other goes to the base, which can still refuse it, for
  // instance because of a counter in Groups.
  int RunRoadSceneAction(const std::wstring& name, int mode, const SActionStep* pattern, int flags) override {
    if (Refused.count(name)) return 0;
    return Base::RunRoadSceneAction(name, mode, pattern, flags);
  }
  // Read from the shared state, so setting Held once puts the item on the cursor for both scenes.
  std::wstring GetRoadCursorItemName() override { return Shared->Held; }
};

class CHintLevel : public CHintScene<CBaseLevel> {
 public:
  CHintLevel() : CHintScene(L"L") {}
  bool HasMap = false;
  std::wstring Route;
  int RouteLength = 0;
  // Answers from the fields even when Route is empty. That keeps "a map, but no route" apart from
  // "no map", where the base method is asked.
  bool FindHintRoute(std::wstring& route, int& length) override {
    if (!HasMap) return CBaseLevel::FindHintRoute(route, length);
    route = Route;
    length = RouteLength;
    return true;
  }
  void ShowHintOnMap() override {
    Say(L"map");
    CBaseLevel::ShowHintOnMap();
  }
};

class CHintRegion : public CHintScene<CBaseRegion> {
 public:
  CHintRegion() : CHintScene(L"R") {}
  // Lets a test add a second close-up whose lines carry their own letter in the same list.
  explicit CHintRegion(const wchar_t* who) : CHintScene(who) {}
  // A scene class that places items: it takes the named one.
  std::wstring Takes;
  // Each request is logged before the answer, so the list shows who was asked and in what order.
  // The point's x is cut to an integer: 4.0 becomes "@4". With Takes empty, nothing is accepted.
  bool PositionHeldItem(const std::wstring& item, const qvxmath::Vec3& point) override {
    Say(L"place:" + item + L"@" + std::to_wstring(static_cast<int>(point.x)));
    return !Takes.empty() && item == Takes;
  }
  void OnPanelItemCleared(const std::wstring& item) override { Say(L"cleared:" + item); }
};

SActionStep Step(int verb, int type, const std::wstring& p1 = L"") {
  SActionStep s;
  s.Verb = verb;
  s.Type = type;
  s.par1 = p1;
  return s;
}

// Ref is the action's counter. The default of 1 does not hold a click back here, while the mc_find
// group built with 5 does.
SActionGroup Group(const std::wstring& name, std::vector<SActionStep> steps, int ref = 1) {
  SActionGroup g;
  g.Name = name;
  g.Steps = std::move(steps);
  g.Ret = 1;
  g.Ref = ref;
  return g;
}

// The Add helpers fill both halves of a task: the scene's own tables, and the user's progress that
// says whether it is still open. Hint() then asks the level and leaves the lines in mShared.Shown.
// Tests with a table of cases rebuild this state for each row.
class SceneHints : public ::testing::Test {
 public:  // the case tables build through the fixture
  // Resets the user and the links but not the scenes' tables, so a test that runs several rows has
  // to clear those itself.
  void SetUp() override {
    qvxcore::SRand(3);
    mCurrentUser = SUserInfo();
    mLogic = &mCatalogue;
    mLevel.Shared = &mShared;
    mRegion.Shared = &mShared;
    mLevel.SetName(L"Back_1.xml");
    mRegion.SetName(kRegion);
    mLevel.Episode = &mEpisode;
    mRegion.Episode = &mEpisode;
    mRegion.Parent = &mLevel;
    mLevel.ChildRegions[kRegion] = &mRegion;
  }
  void TearDown() override {
    // The casts give both list elements one type, which the loop needs as the two scenes are
    // different classes.
    for (CBaseBack* scene : {static_cast<CBaseBack*>(&mLevel), static_cast<CBaseBack*>(&mRegion)})
      for (SBackObject& e : scene->ObjectTable) {
        // The triangles are made with new by the tests and belong to the table, while Object
        // points at a local of the test and is only dropped. Clearing both pointers lets TearDown
        // run again without a second delete.
        delete e.Triangle;
        e.Triangle = nullptr;
        e.Object = nullptr;
      }
    mLogic = nullptr;
    mCurrentUser = SUserInfo();
  }

  // An open, pickable entry with a click area of that name.
  static int AddEntry(CBaseBack& scene, const std::wstring& area) {
    SBackObject e;
    e.TriangleModel = area;
    e.VisibleTri = 1;
    e.State = 1;
    e.Update = 1;
    scene.ObjectTable.push_back(e);
    // The index is the position in ObjectTable and is stored in groups and maps, so entries may be
    // appended but not moved.
    const int index = static_cast<int>(scene.ObjectTable.size()) - 1;
    // A second entry with the same area takes over the name here, while the first is still reached
    // by the index its group holds.
    scene.ObjectIndexByTriangle[area] = index;
    return index;
  }
  // A simple object with its entry "T_<name>" and an open progress entry.
  static int AddSimple(CBaseBack& scene, const std::wstring& tag, const std::wstring& name,
                       const std::wstring& text = L"", int state = SADANIE_OPEN) {
    const int index = AddEntry(scene, L"T_" + name);
    // The tag and name here and in the progress entry below must be the same; they are what ties
    // the object to its task.
    scene.SimpleGroups[tag].push_back(SSimpleObject{name, index, -1});
    SSadanieSimple task;
    task.Name = name;
    task.State = state;
    task.Text = text;
    // Progress is one store for the whole user, so tasks of the level and of the close-up end up
    // in the same lists.
    mCurrentUser.Progress.SadanieSimple[tag].push_back(task);
    return index;
  }
  // A complex object with pieces "TK_<name>_0<n>"; present lists the
  // progress pieces still to be found.
  static void AddComplex(CBaseBack& scene, const std::wstring& tag, const std::wstring& name,
                         const std::vector<int>& present) {
    // For example "vase" with {0, 1} makes the entries TK_vase_01 and TK_vase_02.
    SComplexObject o;
    o.Name = name;
    SSadanieComplex task;
    task.Name = name;
    task.State = SADANIE_OPEN;
    for (size_t i = 0; i < present.size(); ++i) {
      const int num = static_cast<int>(i) + 1;
      const int entry = AddEntry(scene, L"TK_" + name + L"_0" + std::to_wstring(num));
      o.Pieces.push_back(SKusok{num, entry, -1});
      // Each piece goes into play whatever present says; present only reaches the progress entry.
      // The two can thus disagree, which the piece counts make use of.
      o.ActivePieces.push_back(SKusok{num, entry, -1});
      task.Kusoks.push_back(SSadanieKusok{num, present[i], 0, L""});
    }
    scene.ComplexGroups[tag].push_back(o);
    mCurrentUser.Progress.SadanieComplex[tag].push_back(task);
  }
  // A region object of the level whose click would open the close-up.
  void AddRegionObject(const std::wstring& name, const std::wstring& text = L"",
                       const std::wstring& prefix = L"mc_region_") {
    AddSimple(mLevel, L"region", name, text);
    // The search learns which close-up lies behind the object from this step's parameter, so the
    // object alone would lead nowhere.
    mLevel.Groups[prefix + name] = Group(prefix + name, {Step(AV_RUN, AT_REGION, kRegion)});
  }
  void Own(const std::wstring& item, bool known = true, const std::wstring& tip = L"") {
    mCurrentUser.Predmets.push_back(SUserPredmet{item, 1});
    // With known false the item is in the inventory only, which the push rows use to show that
    // ownership is not enough.
    if (known) mCatalogue.PushPredmets[item].KeyTextTips = tip;
  }
  void OpenCloseUp(int openState = 0) {
    // The mode and the current region belong together for an open close-up. A row that needs a
    // longer queue sets it after this call.
    mLevel.ModeQueue = {4};
    mLevel.CurrentRegion = &mRegion;
    mRegion.OpenState = openState;
  }
  // Always asks the level, even with the close-up open, so the rows also cover how the level
  // passes the question on.
  int Hint() {
    mShared.Shown.clear();
    return mLevel.ShowHint(0);
  }
  // The whole saved form of the user, one number per byte, so that comparing two snapshots notices
  // a change in whatever Write stores.
  std::vector<std::wstring> Bytes() const {
    CBinaryWriter w;
    EXPECT_TRUE(mCurrentUser.Write(w));
    std::vector<std::wstring> out;
    for (uint8_t b : w.Data()) out.push_back(std::to_wstring(b));
    return out;
  }

  CLogic mCatalogue;
  CQuietEpisode mEpisode;
  SShared mShared;
  CHintLevel mLevel;
  CHintRegion mRegion;
};

using Lines = std::vector<std::wstring>;

// ---- the priority of the level's hint ------------------------------------------------

TEST_F(SceneHints, EachStepOfThePriorityAnswersAndShows) {
  struct SCase {
    const char* what;
    std::function<void(SceneHints&)> build;
    int result;
    Lines shown;
  };
  // The rows follow the order of the steps. Many also set up something for a later step, so the
  // expected line shows which one wins and not just that one was found.
  const std::vector<SCase> cases = {
      {"an open close-up answers first",
       [](SceneHints& t) {
         // The level has a find object of its own, yet only a line of the close-up may appear.
         AddSimple(t.mLevel, L"find", L"apple");
         AddSimple(t.mRegion, L"find", L"coin");
         t.OpenCloseUp();
       },
       1,
       {L"R:fly0:T_coin"}},
      {"a find object",
       [](SceneHints& t) {
         // The mouse object is added first, so the order of adding cannot be what puts the apple
         // ahead.
         AddSimple(t.mLevel, L"mouse", L"lever");
         AddSimple(t.mLevel, L"find", L"apple");
       },
       1,
       {L"L:fly0:T_apple"}},
      {"a complex find piece in play",
       [](SceneHints& t) { AddComplex(t.mLevel, L"find", L"vase", {1}); },
       1,
       {L"L:fly0:TK_vase_01"}},
      {"a pickable object goes before a hidden-object item",
       [](SceneHints& t) {
         AddSimple(t.mLevel, L"hog", L"cup");
         AddSimple(t.mLevel, L"free", L"rope");
       },
       1,
       {L"L:fly0:T_rope"}},
      {"a hidden-object item needs no click test",
       [](SceneHints& t) {
         AddSimple(t.mLevel, L"hog", L"cup");
         // The refusal would rule out an object that is click-tested; the cup is shown regardless.
         t.mLevel.Refused.insert(L"mc_T_cup");
       },
       1,
       {L"L:fly0:T_cup"}},
      {"an item to carry and where it goes",
       [](SceneHints& t) {
         const int pick = AddSimple(t.mLevel, L"sfind", L"key");
         // Both objects are called key and would log the same T_key. Renaming the area of the one
         // to pick up tells the two flights apart.
         t.mLevel.ObjectTable[static_cast<size_t>(pick)].TriangleModel = L"T_key_pick";
         AddSimple(t.mLevel, L"spush", L"key");
       },
       1,
       {L"L:fly0:T_key_pick", L"L:fly1:T_key"}},
      {"a carried item goes straight to its place",
       [](SceneHints& t) {
         const int pick = AddSimple(t.mLevel, L"sfind", L"key");
         t.mLevel.ObjectTable[static_cast<size_t>(pick)].TriangleModel = L"T_key_pick";
         AddSimple(t.mLevel, L"spush", L"key");
         // With the key on the cursor the pick-up is skipped and the place gets flight 0, not the
         // 1 it has as the second flight of the row above.
         t.mShared.Held = L"key";
       },
       1,
       {L"L:fly0:T_key"}},
      {"an item to carry without a place is passed over",
       [](SceneHints& t) {
         AddSimple(t.mLevel, L"sfind", L"key");
         AddSimple(t.mLevel, L"mouse", L"lever");
       },
       1,
       {L"L:fly0:T_lever"}},
      {"a region with work, with its tip",
       [](SceneHints& t) {
         t.AddRegionObject(L"drawer", L"t_drawer");
         AddSimple(t.mRegion, L"find", L"coin");
         AddSimple(t.mLevel, L"push", L"gear");  // a later step
         t.Own(L"gear");
       },
       1,
       {L"L:fly0:T_drawer", L"L:tip:t_drawer"}},
      {"a region found through its del action",
       [](SceneHints& t) {
         // The close-up can also be named by the object's del action; there is no mc_region_drawer
         // in this row.
         t.AddRegionObject(L"drawer", L"", L"del_region_");
         AddSimple(t.mRegion, L"find", L"coin");
       },
       1,
       {L"L:fly0:T_drawer"}},
      {"a push with the item in the inventory",
       [](SceneHints& t) {
         AddSimple(t.mLevel, L"push", L"gear");
         t.Own(L"gear");
         AddSimple(t.mLevel, L"mouse", L"lever");
       },
       1,
       {L"L:fly1:T_gear", L"L:item:gear"}},
      {"a push whose item the catalogue does not know is no target",
       [](SceneHints& t) {
         AddSimple(t.mLevel, L"push", L"gear");
         t.Own(L"gear", false);
         AddSimple(t.mLevel, L"mouse", L"lever");
       },
       1,
       {L"L:fly0:T_lever"}},
      {"a push without the item is no target",
       [](SceneHints& t) {
         AddSimple(t.mLevel, L"push", L"gear");
         // The reverse of the row above: the catalogue knows the gear but the inventory does not
         // hold it.
         t.mCatalogue.PushPredmets[L"gear"].KeyTextTips = L"";
         AddSimple(t.mLevel, L"mouse", L"lever");
       },
       1,
       {L"L:fly0:T_lever"}},
      {"an hpush with its item held gets flight 0",
       [](SceneHints& t) {
         AddSimple(t.mLevel, L"hpush", L"crank");
         t.mCatalogue.PushPredmets[L"crank"];
         t.mShared.Held = L"crank";
       },
       1,
       {L"L:fly0:T_crank"}},
      {"an hpush without it: flight 1 and the item",
       [](SceneHints& t) {
         AddSimple(t.mLevel, L"hpush", L"crank");
         // The crank is in the catalogue but not in the inventory, and the place is shown all the
         // same; a push object would be passed over here.
         t.mCatalogue.PushPredmets[L"crank"];
       },
       1,
       {L"L:fly1:T_crank", L"L:item:crank"}},
      {"a region with a push target",
       [](SceneHints& t) {
         t.AddRegionObject(L"drawer");
         AddSimple(t.mRegion, L"push", L"gear");
         t.Own(L"gear");
       },
       1,
       {L"L:fly0:T_drawer"}},
      {"a region object with a tip and no work",
       [](SceneHints& t) { AddSimple(t.mLevel, L"region", L"shelf", L"t_shelf"); },
       1,
       {L"L:fly0:T_shelf", L"L:tip:t_shelf"}},
      {"a mouse object with a tip, even when refused",
       [](SceneHints& t) {
         // A mouse object with a tip text does not go through the click test, so the refusal below
         // changes nothing.
         AddSimple(t.mLevel, L"mouse", L"lever", L"t_lever");
         t.mLevel.Refused.insert(L"mc_T_lever");
       },
       1,
       {L"L:fly0:T_lever", L"L:tip:t_lever"}},
      {"a region with a mouse target",
       [](SceneHints& t) {
         t.AddRegionObject(L"drawer");
         AddSimple(t.mRegion, L"mouse", L"switch");
       },
       1,
       {L"L:fly0:T_drawer"}},
      {"busy: a wait step runs",
       [](SceneHints& t) {
         AddSimple(t.mLevel, L"find", L"apple");
         // Mode 3 stands for a running wait step. The apple would be a target, but the hint
         // answers 0 and shows nothing.
         t.mLevel.ModeQueue = {3};
       },
       0,
       {}},
      {"busy: the open close-up runs a wait step",
       [](SceneHints& t) {
         AddSimple(t.mLevel, L"find", L"apple");
         t.OpenCloseUp();
         // The level itself is in mode 4 here; the wait in the close-up alone is enough to hold
         // the hint back.
         t.mRegion.ModeQueue = {3};
       },
       0,
       {}},
      {"an empty close-up with delayed steps left",
       [](SceneHints& t) {
         AddSimple(t.mLevel, L"find", L"apple");
         t.OpenCloseUp();
         // A step still waiting keeps the close-up from being closed, so there are no "act:" lines
         // either.
         t.mRegion.DelayedSteps.push_back(Step(AV_RUN, AT_REGION, L"x"));
       },
       0,
       {}},
      {"an empty close-up is closed and the level answers",
       [](SceneHints& t) {
         AddSimple(t.mLevel, L"find", L"apple");
         // With 4 as the only mode, one press closes the close-up through both scenes' close
         // actions and still goes on to show the apple.
         t.OpenCloseUp();
       },
       1,
       {L"R:act:close_region", L"L:act:close_region_Back_1_reg.xml", L"L:fly0:T_apple"}},
      {"an empty close-up is closed over a second mode",
       [](SceneHints& t) {
         AddSimple(t.mLevel, L"find", L"apple");
         t.OpenCloseUp();
         // The second mode remains after the close-up's own, so the press closes it but the level
         // does not answer yet.
         t.mLevel.ModeQueue = {4, 0};
       },
       0,
       {L"R:act:close_region", L"L:act:close_region_Back_1_reg.xml"}},
      {"only a tip: the empty close-up still opens",
       [](SceneHints& t) {
         AddSimple(t.mLevel, L"find", L"apple");
         AddSimple(t.mLevel, L"tips", L"first", L"t_first");
         AddSimple(t.mLevel, L"tips", L"second", L"t_second");
         // An empty text and a deleted task are no candidates, which leaves t_first and t_second
         // to choose from. The apple stays unmentioned while the close-up is opening.
         AddSimple(t.mLevel, L"tips", L"third", L"");
         AddSimple(t.mLevel, L"tips", L"done", L"t_done", SADANIE_DELETED);
         t.OpenCloseUp(1);
       },
       0,
       {L"L:tip:t_second"}},
      {"only a tip: the empty close-up closes already, no tips entry",
       [](SceneHints& t) { t.OpenCloseUp(-1); },
       0,
       {L"L:tip:t_d_tips"}},
      {"nothing and no map", [](SceneHints&) {}, 0, {}},
      {"the way out through the exit object",
       [](SceneHints& t) {
         t.mLevel.HasMap = true;
         t.mLevel.Route = L"door";
         t.mLevel.RouteLength = 1;
       },
       -1,
       {L"L:fly0:T_door+object"}},
      {"the way out through the map once the story opened it",
       [](SceneHints& t) {
         t.mLevel.HasMap = true;
         t.mLevel.Route = L"door";
         // The map needs both a route longer than one step and MapOpened; with length 0 in the
         // next row the exit object is used although the map is opened.
         t.mLevel.RouteLength = 2;
         mCurrentUser.MapOpened = 1;
       },
       -1,
       {L"L:map"}},
      {"the map opened but the route has no step: the exit object",
       [](SceneHints& t) {
         t.mLevel.HasMap = true;
         t.mLevel.Route = L"door";
         mCurrentUser.MapOpened = 1;
       },
       -1,
       {L"L:fly0:T_door+object"}},
      {"the way out through a click area alone",
       [](SceneHints& t) {
         t.mLevel.HasMap = true;
         // No object is called T_arch, so the route name is looked up among the click areas, and
         // the flight has no render object to go with it.
         t.mLevel.Route = L"T_arch";
         t.mLevel.RouteLength = 1;
       },
       -1,
       {L"L:fly0:T_arch"}},
      {"a route naming nothing of the level",
       [](SceneHints& t) {
         t.mLevel.HasMap = true;
         t.mLevel.Route = L"nowhere";
         t.mLevel.RouteLength = 1;
       },
       0,
       {}},
      {"a route whose exit object has no render object",
       [](SceneHints& t) {
         t.mLevel.HasMap = true;
         t.mLevel.Route = L"ghost";
         t.mLevel.RouteLength = 1;
         // The name leads to the arch's entry, which has no Object. The hint then gives up and
         // does not fall back on that entry's click area.
         t.mLevel.ObjectIndexByName[L"ghost"] = t.mLevel.GetTriangleIndex(L"T_arch");
       },
       0,
       {}},
      {"no route",
       [](SceneHints& t) {
         // The route stays empty, so an opened map alone is no way out.
         t.mLevel.HasMap = true;
         mCurrentUser.MapOpened = 1;
       },
       0,
       {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Has to come before the tables are cleared: they hold the only pointers to the triangles that
    // TearDown deletes.
    TearDown();
    for (CBaseBack* scene : {static_cast<CBaseBack*>(&mLevel), static_cast<CBaseBack*>(&mRegion)}) {
      scene->ObjectTable.clear();
      scene->ObjectIndexByName.clear();
      scene->ObjectIndexByTriangle.clear();
      scene->SimpleGroups.clear();
      scene->ComplexGroups.clear();
      scene->ModeQueue.clear();
      scene->DelayedSteps.clear();
    }
    mLevel.Groups.clear();
    mLevel.Refused.clear();
    mLevel.HasMap = false;
    mLevel.Route.clear();
    mLevel.RouteLength = 0;
    mLevel.CurrentRegion = nullptr;
    mRegion.OpenState = 0;
    mCatalogue.PushPredmets.clear();
    mShared.Held.clear();
    SetUp();
    // Every level has its exit: an object with a click area, and a bare click area.
    qvxgame::CStaticObject3D door(nullptr);
    const int exit = AddEntry(mLevel, L"T_door");
    mLevel.ObjectTable[static_cast<size_t>(exit)].NameModel = L"door";
    mLevel.ObjectTable[static_cast<size_t>(exit)].Object = &door;
    mLevel.ObjectTable[static_cast<size_t>(exit)].Triangle = new qvxgame::CTriangleObject3D(nullptr);
    mLevel.ObjectTable[static_cast<size_t>(exit)].Triangle->SetPosition3D(5, 6, 7);
    // The exit is reachable by name and by area. The arch below is registered by its area alone,
    // which gives the route rows one of each.
    mLevel.ObjectIndexByName[L"door"] = exit;
    const int arch = AddEntry(mLevel, L"T_arch");
    mLevel.ObjectTable[static_cast<size_t>(arch)].Triangle = new qvxgame::CTriangleObject3D(nullptr);

    // Runs after the exit entries are in place, so the objects of a row start at index 2 of the
    // level's table.
    c.build(*this);
    EXPECT_EQ(Hint(), c.result);
    EXPECT_EQ(mShared.Shown, c.shown);
    if (c.shown == Lines{L"L:fly0:T_door+object"}) {
      EXPECT_EQ(door.GetPosition3D().x, 5.0f);  // the flight goes to the click area's place
      EXPECT_EQ(door.GetPosition3D().z, 7.0f);
    }
    if (c.shown == Lines{L"L:map"}) {
      // The counter is not reset between rows; 1 is right as long as a single row opens the map.
      EXPECT_EQ(mEpisode.MapOpens, 1);
    }
    // door is a local of this pass, so the table must drop its pointer to it before the pass ends.
    TearDown();
  }
}

TEST_F(SceneHints, ClosingTheEmptyCloseUpMarksTheModeAndStartsTheClose) {
  AddSimple(mLevel, L"find", L"apple");
  OpenCloseUp();
  mLevel.ModeQueue = {4, 2};
  EXPECT_EQ(Hint(), 0);
  // The front mode 4 turns into 5 to mark the closing, and the 2 behind it stays untouched.
  // OpenState -1 shows that the close has begun.
  EXPECT_EQ(mLevel.ModeQueue, (std::vector<int>{5, 2}));
  EXPECT_EQ(mRegion.OpenState, -1);
  // A second press while it closes: the close-up no longer takes a close.
  mLevel.ModeQueue = {4};
  EXPECT_EQ(Hint(), 0);
  EXPECT_EQ(mShared.Shown, (Lines{L"L:tip:t_d_tips"}));
}

TEST_F(SceneHints, TheCloseUpsOwnSteps) {
  struct SCase {
    const char* what;
    std::function<void(SceneHints&)> build;
    int result;
    Lines shown;
  };
  const std::vector<SCase> cases = {
      {"carry and place, not held",
       [](SceneHints& t) {
         AddSimple(t.mRegion, L"sfind", L"key");
         AddSimple(t.mRegion, L"spush", L"key");
       },
       1,
       {L"R:fly0:T_key", L"R:fly1:T_key"}},
      {"carry and place, held: only the place",
       [](SceneHints& t) {
         AddSimple(t.mRegion, L"sfind", L"key");
         AddSimple(t.mRegion, L"spush", L"key");
         // In a close-up the place keeps flight 1 even with the item held, where the level's own
         // step uses 0.
         t.mShared.Held = L"key";
       },
       1,
       {L"R:fly1:T_key"}},
      {"an item to carry without a place goes on to the push",
       [](SceneHints& t) {
         // There is no spush for the key, so the pair is incomplete and the search moves on to the
         // gear.
         AddSimple(t.mRegion, L"sfind", L"key");
         AddSimple(t.mRegion, L"push", L"gear");
         t.Own(L"gear");
       },
       1,
       {L"R:fly1:T_gear", L"R:item:gear"}},
      {"a tip mouse object",
       [](SceneHints& t) { AddSimple(t.mRegion, L"mouse", L"switch", L"t_switch"); },
       1,
       {L"R:fly0:T_switch", L"R:tip:t_switch"}},
      {"a mouse target", [](SceneHints& t) { AddSimple(t.mRegion, L"mouse", L"switch"); }, 1, {L"R:fly0:T_switch"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Frees the triangles and resets the user before the tables are emptied. Only the close-up's
    // side is cleared because the rows build nothing on the level.
    TearDown();
    mRegion.ObjectTable.clear();
    mRegion.ObjectIndexByTriangle.clear();
    mRegion.SimpleGroups.clear();
    mCatalogue.PushPredmets.clear();
    mShared.Held.clear();
    SetUp();
    c.build(*this);
    mShared.Shown.clear();
    // Asks the close-up directly and not through Hint(), so the recorded lines have to be cleared
    // by hand above.
    EXPECT_EQ(mRegion.ShowHint(0), c.result);
    EXPECT_EQ(mShared.Shown, c.shown);
  }
}

// ---- the search only looks ------------------------------------------------------------

TEST_F(SceneHints, TheSearchDryRunsAndLeavesStatesAndCountersAsTheyWere) {
  // The region object's close-up is named only while its counter is 3.
  SActionGroup open = Group(L"mc_region_drawer", {}, 3);
  // The step that names the close-up sits in a branch that holds only while the counter equals 3.
  // Had the first search counted it down to 2, the second press would no longer find the drawer.
  SActionIf first;
  SActionCondition ref;
  ref.Verb = CV_REF_QUAL;
  ref.Type = CT_OBJ;
  ref.par_i1 = 3;
  first.Conditions = {ref};
  first.Steps = {Step(AV_RUN, AT_REGION, kRegion)};
  open.Ifs = {first};
  AddSimple(mLevel, L"region", L"drawer");
  mLevel.Groups[L"mc_region_drawer"] = open;
  // The click tests go through the close-up's scripts; a counted action
  // refuses a click until its counter is down, so it stays out of the way.
  AddSimple(mRegion, L"find", L"coin");
  // The coin's own click names another close-up. The level's DryRunRegion must still read kRegion
  // afterwards, so the inner test may not disturb the outer result.
  mRegion.Groups[L"mc_T_coin"] = Group(L"mc_T_coin", {Step(AV_RUN, AT_REGION, L"Back_2_reg.xml")});
  mLevel.Groups[L"mc_find"] = Group(L"mc_find", {}, 5);
  AddSimple(mLevel, L"find", L"pear");  // refused by the counted "mc_find"
  mLevel.ObjectTable.back().VisibleTri = 1;
  int saved = -1;
  mRegion.SetSavedState(0, 1);
  // Taken after all tasks and saved states are set, so any difference at the end comes from the
  // searches.
  const std::vector<std::wstring> before = Bytes();

  // The second pass repeats the same checks, which would come out differently if the first had
  // used up a counter or changed a state.
  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    EXPECT_EQ(Hint(), 1);
    EXPECT_EQ(mShared.Shown, (Lines{L"L:fly0:T_drawer"}));
    EXPECT_TRUE(mLevel.RegionHasWork(L"drawer", 1));
    std::vector<int> list;
    EXPECT_TRUE(mLevel.AddHintCandidate(L"region", L"drawer", list, 0, nullptr));
    EXPECT_EQ(mLevel.DryRunRegion, kRegion);
  }
  // The counters are as built, 3 and 5: neither the accepted click test nor the refused one
  // counted down.
  EXPECT_EQ(mLevel.Groups[L"mc_region_drawer"].Ref, 3);
  EXPECT_EQ(mLevel.Groups[L"mc_find"].Ref, 5);
  EXPECT_EQ(mRegion.OpenState, 0);
  EXPECT_TRUE(mLevel.ModeQueue.empty());
  EXPECT_EQ(mRegion.ObjectTable[0].State, 1);
  ASSERT_TRUE(mRegion.GetSavedState(0, saved));
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(Bytes(), before);
  // Nothing ran for real: no scene hook in run mode.
  for (const std::wstring& s : mShared.Shown) EXPECT_EQ(s.find(L"act:"), std::wstring::npos) << s;
}

// ---- tables of the counts --------------------------------------------------------------

TEST_F(SceneHints, RegionHasWork) {
  struct SCase {
    const char* what;
    std::function<void(SceneHints&)> build;
    // The two answers belong to the second argument of RegionHasWork: 1 tests each click as well,
    // 0 leaves that test out.
    bool withClickTest, withoutClickTest;
  };
  // A push object counts as work even without its item, which CountHintTargets would not accept.
  // Pieces differ by kind: a hog piece marked 0 in the progress is gone, while a push piece marked
  // 0 still counts.
  const std::vector<SCase> cases = {
      {"an empty close-up", [](SceneHints&) {}, false, false},
      {"a findable object", [](SceneHints& t) { AddSimple(t.mRegion, L"find", L"coin"); }, true, true},
      {"a find object whose click is refused",
       [](SceneHints& t) {
         AddSimple(t.mRegion, L"find", L"coin");
         // A find object is ruled out by its refused click in both columns, unlike the mouse
         // object further down.
         t.mRegion.Refused.insert(L"mc_T_coin");
       },
       false, false},
      {"a free object, no click test",
       [](SceneHints& t) {
         AddSimple(t.mRegion, L"free", L"rope");
         t.mRegion.Refused.insert(L"mc_T_rope");
       },
       true, true},
      {"a refused mouse object counts only without the click test",
       [](SceneHints& t) {
         AddSimple(t.mRegion, L"mouse", L"switch");
         t.mRegion.Refused.insert(L"mc_T_switch");
       },
       false, true},
      {"a mouse object whose entry is closed",
       [](SceneHints& t) {
         // A closed entry is no target even though its task is still open in the progress.
         t.mRegion.ObjectTable[static_cast<size_t>(AddSimple(t.mRegion, L"mouse", L"s"))].State = 0;
       },
       false, false},
      {"a push object without its item", [](SceneHints& t) { AddSimple(t.mRegion, L"push", L"gear"); }, true, true},
      {"a push object done in the progress state",
       [](SceneHints& t) { AddSimple(t.mRegion, L"push", L"gear", L"", SADANIE_DELETED); }, false, false},
      {"a complex find piece still present",
       [](SceneHints& t) {
         AddComplex(t.mRegion, L"find", L"vase", {0, 1});
       },
       true, true},
      {"a complex hog piece no longer present", [](SceneHints& t) { AddComplex(t.mRegion, L"hog", L"coins", {0}); },
       false, false},
      {"a complex push piece in play", [](SceneHints& t) { AddComplex(t.mRegion, L"push", L"chest", {0}); }, true,
       true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    mRegion.ObjectTable.clear();
    mRegion.ObjectIndexByTriangle.clear();
    mRegion.SimpleGroups.clear();
    mRegion.ComplexGroups.clear();
    mRegion.Refused.clear();
    mLevel.Groups.clear();
    mLevel.SimpleGroups.clear();
    mLevel.ObjectTable.clear();
    SetUp();
    // Comes after SetUp, which replaces the user and with it the progress entry that this call
    // adds.
    AddRegionObject(L"drawer");
    c.build(*this);
    EXPECT_EQ(mLevel.RegionHasWork(L"drawer", 1), c.withClickTest);
    EXPECT_EQ(mLevel.RegionHasWork(L"drawer", 0), c.withoutClickTest);
  }
}

TEST_F(SceneHints, RegionHasWorkNeedsAKnownCloseUp) {
  AddSimple(mRegion, L"find", L"coin");
  AddRegionObject(L"drawer");
  EXPECT_TRUE(mLevel.RegionHasWork(L"drawer", 1));
  EXPECT_FALSE(mLevel.RegionHasWork(L"cupboard", 1));  // no action names a close-up
  mLevel.Groups[L"mc_region_shelf"] = Group(L"mc_region_shelf", {Step(AV_RUN, AT_REGION, L"Back_9_reg.xml")});
  EXPECT_FALSE(mLevel.RegionHasWork(L"shelf", 1));  // a close-up the level does not have
  // A key with a null pointer is treated like a close-up that is not there; it must not be
  // followed.
  mLevel.ChildRegions[L"Back_9_reg.xml"] = nullptr;
  EXPECT_FALSE(mLevel.RegionHasWork(L"shelf", 1));
  mLevel.ChildRegions.erase(L"Back_9_reg.xml");
  // A close-up name is an exact key.
  mLevel.Groups[L"mc_region_drawer"].Steps[0].par1 = L"back_1_reg.xml";
  EXPECT_FALSE(mLevel.RegionHasWork(L"drawer", 1));
}

TEST_F(SceneHints, CountHintTargets) {
  struct SCase {
    const char* what;
    std::function<void(SceneHints&)> build;
    const wchar_t* kind;
    bool expected;
  };
  // Push asks for an open task, an owned item known to the catalogue and a click that is not
  // refused; the rows take these away one at a time. The other kinds do without the item.
  const std::vector<SCase> cases = {
      {"push: owned and known",
       [](SceneHints& t) {
         AddSimple(t.mRegion, L"push", L"gear");
         t.Own(L"gear");
       },
       L"push", true},
      {"push: owned but unknown to the catalogue",
       [](SceneHints& t) {
         AddSimple(t.mRegion, L"push", L"gear");
         t.Own(L"gear", false);
       },
       L"push", false},
      {"push: known but not owned",
       [](SceneHints& t) {
         AddSimple(t.mRegion, L"push", L"gear");
         t.mCatalogue.PushPredmets[L"gear"];
       },
       L"push", false},
      {"push: a complex piece in play with its item",
       [](SceneHints& t) {
         AddComplex(t.mRegion, L"push", L"chest", {1, 1});
         // For a complex object the item looked for carries the name of the object, not of a
         // piece.
         t.Own(L"chest");
       },
       L"push", true},
      {"push: a refused click",
       [](SceneHints& t) {
         AddSimple(t.mRegion, L"push", L"gear");
         t.Own(L"gear");
         // The refusals in this table use different names, from mc_push_gear for one object to
         // mc_simple for a whole class of clicks. One refusal along the way is enough to drop the
         // target.
         t.mRegion.Refused.insert(L"mc_push_gear");
       },
       L"push", false},
      {"spush: clickable", [](SceneHints& t) { AddSimple(t.mRegion, L"spush", L"key"); }, L"spush", true},
      {"spush: refused",
       [](SceneHints& t) {
         AddSimple(t.mRegion, L"spush", L"key");
         t.mRegion.Refused.insert(L"mc_spush");
       },
       L"spush", false},
      {"hpush: clickable", [](SceneHints& t) { AddSimple(t.mRegion, L"hpush", L"crank"); }, L"hpush", true},
      {"hpush: not open", [](SceneHints& t) { AddSimple(t.mRegion, L"hpush", L"crank", L"", SADANIE_VISIBLE); },
       L"hpush", false},
      {"mouse: a tip text, click refused",
       [](SceneHints& t) {
         AddSimple(t.mRegion, L"mouse", L"switch", L"t_switch");
         t.mRegion.Refused.insert(L"mc_simple");
       },
       L"mouse", true},
      {"mouse: no tip, click refused",
       [](SceneHints& t) {
         AddSimple(t.mRegion, L"mouse", L"switch");
         t.mRegion.Refused.insert(L"mc_simple");
       },
       L"mouse", false},
      {"mouse: no tip, clickable", [](SceneHints& t) { AddSimple(t.mRegion, L"mouse", L"switch"); }, L"mouse", true},
      {"another kind", [](SceneHints& t) { AddSimple(t.mRegion, L"find", L"coin"); }, L"find", false},
      {"no kind", [](SceneHints& t) { AddSimple(t.mRegion, L"mouse", L"switch"); }, nullptr, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    mRegion.ObjectTable.clear();
    mRegion.ObjectIndexByTriangle.clear();
    mRegion.SimpleGroups.clear();
    mRegion.ComplexGroups.clear();
    mRegion.Refused.clear();
    mCatalogue.PushPredmets.clear();
    SetUp();
    c.build(*this);
    EXPECT_EQ(mRegion.CountHintTargets(c.kind), c.expected);
  }
}

TEST_F(SceneHints, ARegionCandidateOfAnUnknownKindIsRefused) {
  AddRegionObject(L"drawer");
  AddSimple(mRegion, L"find", L"coin");
  // The 7 is there beforehand to show that candidates are appended and that a refusal leaves the
  // list as it was.
  std::vector<int> list{7};
  EXPECT_FALSE(mLevel.AddHintCandidate(L"region", L"drawer", list, 3, L"morph"));
  EXPECT_EQ(list, (std::vector<int>{7}));
  EXPECT_TRUE(mLevel.AddHintCandidate(L"region", L"drawer", list, 3, L"find"));
  EXPECT_TRUE(mLevel.AddHintCandidate(L"region", L"drawer", list, 4, nullptr));
  // The close-up holds only a coin to find, so it has nothing of the mouse kind and 5 does not
  // join.
  EXPECT_FALSE(mLevel.AddHintCandidate(L"region", L"drawer", list, 5, L"mouse"));
  EXPECT_TRUE(mLevel.AddHintCandidate(L"find", L"x", list, 6, L"morph"));  // other tags always join
  EXPECT_EQ(list, (std::vector<int>{7, 3, 4, 6}));
}

TEST_F(SceneHints, PieceCountsOfComplexObjects) {
  // First progress piece found, the other two still present.
  AddComplex(mRegion, L"find", L"vase", {0, 1, 1});
  // The same vase gives 0 here and 3 in the piece counts below; AddComplex left all three pieces
  // in play.
  EXPECT_EQ(mRegion.CountActiveFindObjects(), 0);
  EXPECT_EQ(mRegion.CountActivePieceObjects(true), 3);
  EXPECT_EQ(mRegion.CountActivePieceObjects(false), 3);
  // A hidden click area counts only when the area test is skipped.
  mRegion.ObjectTable[2].VisibleTri = 0;
  EXPECT_EQ(mRegion.CountActivePieceObjects(false), 2);
  EXPECT_EQ(mRegion.CountActivePieceObjects(true), 3);
  // The level adds its close-ups.
  AddSimple(mLevel, L"free", L"rope");
  // The rope of the level and the three pieces of its close-up make 4.
  EXPECT_EQ(mLevel.CountActivePieceObjects(true), 4);
}

// ---- what the chapter asks the level ---------------------------------------------------

TEST_F(SceneHints, TheChapterAsksTheLevelForWorkAndHints) {
  // The chapter knows the level only through this interface, so the test uses it as well and not
  // the level's own methods.
  IEpisodeLevel& link = mLevel.GetEpisodeLink();
  EXPECT_FALSE(link.HasActiveObjects());
  EXPECT_EQ(link.ShowHint(0), 0);
  // The level looks afresh from its saved object states, as a level that
  // is not on screen would.
  const int apple = AddSimple(mLevel, L"find", L"apple");
  mLevel.SetSavedVisible(apple, 1);
  mLevel.SetSavedVisibleTri(apple, 1);
  mLevel.SetSavedState(apple, 1);
  EXPECT_TRUE(link.HasActiveObjects());
  mShared.Shown.clear();
  EXPECT_EQ(link.ShowHint(0), 1);
  EXPECT_EQ(mShared.Shown, (Lines{L"L:fly0:T_apple"}));
  // Found in the progress state: no work left, and the hint has nothing.
  mCurrentUser.Progress.SadanieSimple[L"find"][0].State = SADANIE_DELETED;
  EXPECT_FALSE(link.HasActiveObjects());
  mShared.Shown.clear();
  EXPECT_EQ(link.ShowHint(0), 0);
  EXPECT_TRUE(mShared.Shown.empty());
}

TEST_F(SceneHints, AHeldItemGoesToTheCloseUpsOnly) {
  CHintRegion second(L"S");
  second.Shared = &mShared;
  // Only the way back to the level is set; no Episode is needed for passing items on.
  second.Parent = &mLevel;
  mLevel.ChildRegions[L"Back_2_reg.xml"] = &second;  // after kRegion in key order
  mLevel.ChildRegions[L"Back_3_reg.xml"] = nullptr;  // a close-up not bound: passed over
  IEpisodeLevel& link = mLevel.GetEpisodeLink();
  const qvxmath::Vec3 at(4, 0, 2);

  EXPECT_FALSE(link.PositionHeldItem(L"key", at));
  // With no taker each bound close-up is asked once, in key order, and the level itself is not
  // among them.
  EXPECT_EQ(mShared.Shown, (Lines{L"R:place:key@4", L"S:place:key@4"}));

  mShared.Shown.clear();
  second.Takes = L"key";
  EXPECT_TRUE(link.PositionHeldItem(L"key", at));
  // R refuses before S accepts, so both lines appear although the answer is now true.
  EXPECT_EQ(mShared.Shown, (Lines{L"R:place:key@4", L"S:place:key@4"}));

  mShared.Shown.clear();
  mRegion.Takes = L"key";
  EXPECT_TRUE(link.PositionHeldItem(L"key", at));
  EXPECT_EQ(mShared.Shown, (Lines{L"R:place:key@4"}));  // the first that takes it ends the search

  mShared.Shown.clear();
  link.OnPanelItemCleared(L"key");
  // Unlike placing, the notice does not stop at the first close-up: R took the key last, and S
  // still hears of it.
  EXPECT_EQ(mShared.Shown, (Lines{L"R:cleared:key", L"S:cleared:key"}));

  // A plain close-up neither takes an item nor minds a cleared one.
  CBaseRegion plain;
  EXPECT_FALSE(plain.PositionHeldItem(L"key", at));
  plain.OnPanelItemCleared(L"key");
  // second is a local and dies before mLevel does, so its pointer must leave the level's map
  // first.
  mLevel.ChildRegions.erase(L"Back_2_reg.xml");
  mLevel.ChildRegions.erase(L"Back_3_reg.xml");
}

}  // namespace
