// The click road over a small scripted level: click areas made from quads
// in a click-mesh file, a recording chapter and a stand-in panel hand, and
// a cursor moved by the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene3D/GltfBuilder.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "Regions/BaseRegion.h"
#include "Roliki/BaseRolik.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Random.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

// A chapter that records the actions it is asked and the tasks it marks.
class CRecordingEpisode : public CBaseEpisod {
 public:
  // The name is logged before the veto is decided, so a vetoed action still shows in the log; the
  // answer 0 is what stops the caller.
  int RunAction(const std::wstring& name, int, const SActionStep*, int) override {
    Log->push_back(L"E:" + name);
    return name == Veto ? 0 : 1;
  }
  void MarkSadanieSimpleDone(const std::wstring& tag, const std::wstring& name) override {
    Log->push_back(L"done:" + tag + L"_" + name);
  }
  void RememberPredmet(const std::wstring& item) override { Log->push_back(L"remember:" + item); }
  bool TakeKusok(const std::wstring& tag, const std::wstring& name, int id, int) override {
    Log->push_back(L"kusok:" + tag + L"_" + name + L"_" + std::to_wstring(id));
    return true;
  }
  bool IsLeavingLevel() const override { return Leaving; }
  // Points at the level's own log, so chapter and scene entries form one sequence and their
  // relative order can be compared. SetUp must set it before an action runs, since it is used
  // without a null check.
  std::vector<std::wstring>* Log = nullptr;
  std::wstring Veto;
  bool Leaving = false;
};

// A level whose scene actions, panel and mouse button are the test's.
class CScriptedLevel : public CBaseLevel {
 public:
  std::vector<std::wstring> Log;
  std::wstring StopAction;  // the scene action that answers 0
  std::wstring Held;        // the item in the hand
  bool Panel = true;
  bool OverPanel = false;
  bool Pressed = false;
  std::vector<int> Cursors;
  std::vector<std::wstring> Tips;

 protected:
  // Mode 1 is logged with "T:" and other modes with "S:". The stopping action is logged too and
  // then answers 0, so it is the last entry of its chain.
  int RunRoadSceneAction(const std::wstring& name, int mode, const SActionStep*, int) override {
    Log.push_back((mode == 1 ? L"T:" : L"S:") + name);
    return name == StopAction ? 0 : 1;
  }
  bool HasRoadPanel() override { return Panel; }
  // The hand is Held and nothing else: taking an item fills it, returning one clears it, and the
  // next frame sees the result.
  bool IsRoadCursorEmpty() override { return Held.empty(); }
  std::wstring GetRoadCursorItemName() override { return Held; }
  void RoadTakeItem(const std::wstring& name, qvxgame::CBaseGeometryObject*) override {
    Log.push_back(L"take:" + name);
    Held = name;
  }
  void RoadReturnItem(int how) override {
    Log.push_back(L"return:" + std::to_wstring(how));
    Held.clear();
  }
  void RoadSetCursorKind(int kind, qvxgame::CBaseGeometryObject*, qvxgame::CBaseGeometryObject*) override {
    Cursors.push_back(kind);
  }
  bool IsRoadMouseOverPanel(qvxgame::CMouseCursor*) override { return OverPanel; }
  void RoadShowTip(const std::wstring& text) override { Tips.push_back(L"tip:" + text); }
  void RoadShowItemTip(const std::wstring& item) override { Tips.push_back(L"item:" + item); }
  bool IsRoadButtonPressed() override { return Pressed; }
  void PlayRoadClickSound() override { Log.push_back(L"sound:I_Klik_po_iskomomu_obektu"); }
};

// Describes a horizontal square, 40 units on a side, centred on x and z and lying at the given
// height.
struct SArea {
  const char* name;
  float x, z, height;
};

class ClickRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    qvxcore::SRand(1);
    // The user's progress is global, so it is reset both here and in TearDown to keep one test's
    // tasks out of the next.
    mCurrentUser = SUserInfo();
    using namespace gltftest;
    std::vector<SNode> nodes;
    for (const SArea& a : kAreas)
      nodes.push_back(SNode{a.name, {QuadXZ(a.x - 20, a.z - 20, a.x + 20, a.z + 20, a.height)}, {}, ""});
    // All areas go into one file as named nodes; AddEntry later loads a single node from it by
    // name.
    testsupport::WriteFile(mDir.Path() / "areas.qvxt", Build(nodes));
    mEpisode.Log = &mLevel.Log;
    mLevel.Episode = &mEpisode;
    mLevel.SetName(L"Back_click.xml");
  }
  // The table holds raw pointers made in AddEntry, so the fixture deletes them. Each is nulled
  // because the entries stay in the table and a second pass must not delete them again.
  void TearDown() override {
    for (SBackObject& e : mLevel.ObjectTable) {
      delete e.Triangle;
      e.Triangle = nullptr;
    }
    mCurrentUser = SUserInfo();
    // SetUp writes areas.qvxt anew, so the reader's cached copy is dropped with the test that used
    // it.
    qvxcore::ClearGltfCache();
  }

  // An open entry with the click area of that name, in a simple group.
  int AddSimple(const std::string& area, const std::wstring& tag, const std::wstring& name, int selEntry = -1) {
    // Groups refer to a table entry by its index, so the entry has to exist before the group
    // record is added.
    const int index = AddEntry(area);
    mLevel.SimpleGroups[tag].push_back(SSimpleObject{name, index, selEntry});
    return index;
  }
  int AddEntry(const std::string& area) {
    SBackObject e;
    e.Triangle = new qvxgame::CTriangleObject3D(nullptr);
    EXPECT_TRUE(e.Triangle->LoadModel(L"areas.qvxt", std::wstring(area.begin(), area.end()), 0, 0));
    e.TriangleModel = std::wstring(area.begin(), area.end());
    // With VisibleTri and State both 1 the area takes part in picking. A finished object ends with
    // 0 and 3, and presses then pass through it.
    e.VisibleTri = 1;
    e.State = 1;
    mLevel.ObjectTable.push_back(e);
    return static_cast<int>(mLevel.ObjectTable.size()) - 1;
  }
  // The areas lie in the XZ plane, so the ground z goes into the second cursor coordinate.
  void MoveTo(float x, float z) { mCursor.SetPosition2D(qvxmath::Vec3(x, z, 0), 0); }
  // The button state is read afresh on each update, so two calls with true in a row act as two
  // presses, not as one held button.
  void Frame(bool press) {
    mLevel.Pressed = press;
    mLevel.UpdateCursorObjects(1.0f / 60.0f, &mCursor, false);
  }
  // rfind with position 0 tests only the start of the string. "S:mm_" removes the hover chain,
  // while "S:m" removes both the hover and the click chains and leaves the default's own effects.
  std::vector<std::wstring> Without(const std::wstring& prefix) const {
    std::vector<std::wstring> out;
    for (const std::wstring& s : mLevel.Log)
      if (s.rfind(prefix, 0) != 0) out.push_back(s);
    return out;
  }

  // T_A, T_B, T_Low and T_High share one spot and differ at most in height, which makes ties and
  // overlaps. The other squares lie far enough apart for the cursor to be over one at a time.
  static constexpr SArea kAreas[] = {
      {"T_A", 0, 0, 10},      {"T_B", 0, 0, 10},    {"T_Low", 0, 0, 5},    {"T_High", 0, 0, 30},
      {"TS_Side", 200, 0, 1}, {"T_Far", 400, 0, 1}, {"TK_P1", -200, 0, 1}, {"TK_P2", -200, 100, 1},
  };
  // The directory is declared before the guard because the guard is built from its path, and
  // members are destroyed in reverse order. Models are loaded by bare file name, which needs this
  // directory to be current.
  testsupport::CTempDir mDir{"click"};
  testsupport::CCurrentDirGuard mCwd{mDir.Path()};
  CScriptedLevel mLevel;
  CRecordingEpisode mEpisode;
  qvxgame::CMouseCursor mCursor;
};

// A chain goes from the specific to the general: the area, then tag and name, then the tag alone,
// then the group. A pressed frame runs the hover chain as well, so the click part filters it out.
TEST_F(ClickRoad, HoverAndClickRunTheChainsInOrderAndTheFindDefault) {
  const int index = AddSimple("T_A", L"find", L"apple");
  MoveTo(0, 0);
  Frame(false);
  EXPECT_EQ(mLevel.Log, (std::vector<std::wstring>{L"S:mm_T_A", L"S:mm_find_apple", L"S:mm_find", L"S:mm_simple"}));
  mLevel.Log.clear();
  Frame(true);
  EXPECT_EQ(Without(L"S:mm_"), (std::vector<std::wstring>{L"S:mc_T_A", L"S:mc_find_apple", L"S:mc_find", L"S:mc_simple",
                                                          L"E:del_find_apple", L"done:find_apple", L"remember:apple",
                                                          L"sound:I_Klik_po_iskomomu_obektu"}));
  const SBackObject& e = mLevel.ObjectTable[static_cast<size_t>(index)];
  // State 3 is the finished state. A found object also loses its picture and its click area, and
  // the state is stored for saving.
  EXPECT_EQ(e.State, 3);
  EXPECT_EQ(e.Visible, 0);
  EXPECT_EQ(e.VisibleTri, 0);
  int saved = 0;
  ASSERT_TRUE(mLevel.GetSavedState(index, saved));
  EXPECT_EQ(saved, 3);
  // Done: the next press reaches nothing but the empty ground.
  mLevel.Log.clear();
  Frame(true);
  EXPECT_EQ(mLevel.Log, (std::vector<std::wstring>{L"S:mc_empty"}));
}

TEST_F(ClickRoad, EachTagsDefault) {
  struct SCase {
    const wchar_t* tag;
    std::wstring held;
    std::vector<std::wstring> tail;  // after the "mc_" chain
    int state;
  };
  // An empty tail with state 1 means the default did nothing: find and mouse refuse while an item
  // is held, whereas hog accepts one. The sfind case keeps state 1 and is not marked done, because
  // its item only moves into the hand.
  const SCase cases[] = {
      {L"free", L"", {L"E:del_free_x", L"done:free_x", L"sound:I_Klik_po_iskomomu_obektu"}, 3},
      {L"sfind", L"", {L"E:del_sfind_x", L"sound:I_Klik_po_iskomomu_obektu", L"take:x"}, 1},
      {L"hog", L"other", {L"E:del_hog_x", L"done:hog_x"}, 3},
      {L"mouse", L"", {L"E:del_mouse_x", L"done:mouse_x"}, 3},
      {L"mouse", L"other", {}, 1},
      {L"click", L"", {L"E:del_click_x", L"done:click_x"}, 3},
      {L"morph", L"", {L"E:del_morph_x", L"done:morph_x"}, 3},
      {L"lupa", L"", {L"E:del_lupa_x", L"done:lupa_x"}, 3},
      {L"find", L"other", {}, 1},
      {L"region", L"", {}, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.tag, c.tag + wcslen(c.tag)));
    // Each case needs a fresh fixture, so the two hooks are called by hand. TearDown has to come
    // before the table is cleared, or the pointers to the click areas would be lost undeleted.
    TearDown();
    mLevel.ObjectTable.clear();
    mLevel.SimpleGroups.clear();
    mLevel.Log.clear();
    SetUp();
    const int index = AddSimple("T_A", c.tag, L"x");
    mLevel.Held = c.held;
    MoveTo(0, 0);
    Frame(true);
    std::vector<std::wstring> tail;
    for (const std::wstring& s : Without(L"S:m")) tail.push_back(s);
    EXPECT_EQ(tail, c.tail);
    EXPECT_EQ(mLevel.ObjectTable[static_cast<size_t>(index)].State, c.state);
  }
}

TEST_F(ClickRoad, CursorKindPerTag) {
  struct SCase {
    const wchar_t* tag;
    bool held;
    std::vector<int> kinds;
  };
  // An empty list means the cursor kind was never set. A held item takes the cursor away from find
  // and mouse, but push shows kind 1 even with an empty hand.
  const SCase cases[] = {
      {L"push", false, {1}},  {L"spush", true, {1}}, {L"find", false, {2}},   {L"find", true, {}},
      {L"sfind", false, {2}}, {L"free", false, {2}}, {L"morph", false, {2}},  {L"mouse", false, {3}},
      {L"mouse", true, {}},   {L"hog", true, {4}},   {L"region", false, {4}}, {L"hpush", false, {}},
      {L"click", false, {}},  {L"lupa", false, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.tag, c.tag + wcslen(c.tag)) << " held " << c.held);
    mLevel.ObjectTable.clear();
    mLevel.SimpleGroups.clear();
    mLevel.Cursors.clear();
    AddSimple("T_A", c.tag, L"x");
    mLevel.Held = c.held ? L"thing" : L"";
    MoveTo(0, 0);
    Frame(false);
    EXPECT_EQ(mLevel.Cursors, c.kinds);
    // The areas are deleted here because the table is cleared right after, and TearDown would no
    // longer find them.
    for (SBackObject& e : mLevel.ObjectTable) delete e.Triangle;
    mLevel.ObjectTable.clear();
  }
}

// The same object is pressed three times with a different hand: empty, wrong item, right item.
// Only the last press may change its state.
TEST_F(ClickRoad, PushTakesOnlyItsOwnItem) {
  const int index = AddSimple("T_A", L"push", L"key");
  MoveTo(0, 0);
  // Empty hand: the item's tip.
  Frame(true);
  EXPECT_EQ(mLevel.Tips, (std::vector<std::wstring>{L"item:key"}));
  // A wrong item: the default tip once, after the picking pass.
  mLevel.Tips.clear();
  mLevel.Held = L"rope";
  Frame(true);
  EXPECT_EQ(mLevel.Tips, (std::vector<std::wstring>{L"tip:"}));
  EXPECT_EQ(mLevel.ObjectTable[static_cast<size_t>(index)].State, 1);
  // The right item is used up; the object stays visible, done.
  mLevel.Tips.clear();
  mLevel.Log.clear();
  mLevel.Held = L"key";
  Frame(true);
  EXPECT_TRUE(mLevel.Tips.empty());
  // The chapter is asked first, then the task is marked, and the item leaves the hand last. Unlike
  // a find, no click sound is played.
  EXPECT_EQ(Without(L"S:m"), (std::vector<std::wstring>{L"E:del_push_key", L"done:push_key", L"return:2"}));
  const SBackObject& e = mLevel.ObjectTable[static_cast<size_t>(index)];
  EXPECT_EQ(e.State, 3);
  EXPECT_EQ(e.Visible, 1);
  EXPECT_EQ(e.VisibleTri, 0);
}

// Both del actions are asked before either task is marked, and the sfind task is marked before the
// spush one. The item is returned once.
TEST_F(ClickRoad, SpushMarksTheFindTwinToo) {
  AddSimple("T_A", L"spush", L"key");
  mLevel.Held = L"key";
  MoveTo(0, 0);
  Frame(true);
  EXPECT_EQ(Without(L"S:m"), (std::vector<std::wstring>{L"E:del_spush_key", L"E:del_sfind_key", L"done:sfind_key",
                                                        L"done:spush_key", L"return:2"}));
}

// The del action is the first step of the default, so an answer of 0 leaves no mark, no remembered
// item and no sound, and the object stays open.
TEST_F(ClickRoad, ADelVetoStopsTheDefaultBeforeAnyChange) {
  const int index = AddSimple("T_A", L"find", L"apple");
  mEpisode.Veto = L"del_find_apple";
  MoveTo(0, 0);
  Frame(true);
  EXPECT_EQ(Without(L"S:m"), (std::vector<std::wstring>{L"E:del_find_apple"}));
  EXPECT_EQ(mLevel.ObjectTable[static_cast<size_t>(index)].State, 1);
}

// The button is down in this frame, yet no "mc_" entry appears: the 0 from the first hover action
// ends the hover chain and also holds back the cursor change and the click.
TEST_F(ClickRoad, AHoverActionAnswering0SuppressesCursorAndPress) {
  AddSimple("T_A", L"find", L"apple");
  mLevel.StopAction = L"mm_T_A";
  MoveTo(0, 0);
  Frame(true);
  EXPECT_EQ(mLevel.Log, (std::vector<std::wstring>{L"S:mm_T_A"}));  // the group handler took the event
  EXPECT_TRUE(mLevel.Cursors.empty());
}

// Hovering over bare ground runs nothing, while a press there runs "mc_empty". With the cursor
// over the panel, even that press is dropped.
TEST_F(ClickRoad, EmptyGroundPanelAndTheSideClickArea) {
  AddSimple("TS_Side", L"find", L"side");
  MoveTo(1000, 1000);
  Frame(false);
  EXPECT_TRUE(mLevel.Log.empty());
  Frame(true);
  EXPECT_EQ(mLevel.Log, (std::vector<std::wstring>{L"S:mc_empty"}));
  mLevel.Log.clear();
  mLevel.OverPanel = true;
  Frame(true);
  EXPECT_TRUE(mLevel.Log.empty());
  mLevel.OverPanel = false;
  // A press on an "?S_" click area runs its chain and then "mc_empty".
  MoveTo(200, 0);
  Frame(true);
  ASSERT_FALSE(mLevel.Log.empty());
  EXPECT_EQ(mLevel.Log.back(), L"S:mc_empty");
}

// An area must be strictly higher to replace the one already picked, so of two at height 10 the
// one added first stays.
TEST_F(ClickRoad, HighestWinsATieKeepsTheEarlierAndAlwaysPickHearsToo) {
  AddSimple("T_A", L"find", L"a");
  AddSimple("T_B", L"find", L"b");  // same height as T_A
  MoveTo(0, 0);
  Frame(false);
  EXPECT_EQ(mLevel.Log.front(), L"S:mm_T_A");
  EXPECT_EQ(std::count(mLevel.Log.begin(), mLevel.Log.end(), L"S:mm_T_B"), 0);

  // This has to happen while T_B is still the last entry, before T_Low and T_High are added.
  mLevel.ObjectTable.back().AlwaysPick = 1;
  const int low = AddSimple("T_Low", L"find", L"low");
  mLevel.ObjectTable[static_cast<size_t>(low)].AlwaysPick = 1;
  AddSimple("T_High", L"find", L"high");
  mLevel.Log.clear();
  Frame(false);
  std::vector<std::wstring> areas;
  // T_A at height 10 stays silent, being neither topmost nor marked AlwaysPick. T_B and T_Low are
  // heard in table order although both lie below T_High at 30.
  for (const std::wstring& s : mLevel.Log)
    if (s.rfind(L"S:mm_T", 0) == 0) areas.push_back(s);
  // The always-pick entries hear their own event before the topmost one.
  EXPECT_EQ(areas, (std::vector<std::wstring>{L"S:mm_T_B", L"S:mm_T_Low", L"S:mm_T_High"}));
}

TEST_F(ClickRoad, AComplexPushNeedsOnePressPerPieceAndTheItemLeavesWithTheLast) {
  const int p1 = AddEntry("TK_P1");
  const int p2 = AddEntry("TK_P2");
  SComplexObject chest{L"chest", {{1, p1, -1}, {2, p2, -1}}, {{1, p1, -1}, {2, p2, -1}}};
  mLevel.ComplexGroups[L"push"].push_back(chest);
  SSadanieComplex task;
  task.Name = L"chest";
  task.State = SADANIE_OPEN;
  task.Kusoks = {SSadanieKusok{1, 1, 0, L""}, SSadanieKusok{2, 1, 0, L""}};
  // The default looks at the progress as well as the level's group, so the task is filed under the
  // same tag and name and lists the same two pieces.
  mCurrentUser.Progress.SadanieComplex[L"push"].push_back(task);
  mLevel.Held = L"chest";
  MoveTo(-200, 0);
  Frame(true);
  EXPECT_EQ(mLevel.ObjectTable[static_cast<size_t>(p1)].State, 3);
  EXPECT_EQ(mLevel.Held, L"chest");
  // The progress state now has one piece left.
  mCurrentUser.Progress.SadanieComplex[L"push"][0].Kusoks[0].Present = 0;
  MoveTo(-200, 100);
  Frame(true);
  EXPECT_EQ(mLevel.ObjectTable[static_cast<size_t>(p2)].State, 3);
  EXPECT_TRUE(mLevel.Held.empty());
}

// TestClickActions answers whether the click would go through without carrying it out: true with a
// willing chapter, false once the del action is vetoed, with the entry still open.
TEST_F(ClickRoad, TestTwinsChangeNothing) {
  const int index = AddSimple("T_A", L"find", L"apple");
  EXPECT_TRUE(mLevel.TestClickActions(index, L"simple", L"find", L"apple", nullptr, -1));
  EXPECT_EQ(mLevel.ObjectTable[static_cast<size_t>(index)].State, 1);
  mEpisode.Veto = L"del_find_apple";
  EXPECT_FALSE(mLevel.TestClickActions(index, L"simple", L"find", L"apple", nullptr, -1));
}

// The names tried are built from tag and name, from the area and from the group. A complex object
// also answers to its "_kus" form, and its area name may be null.
TEST(IsActionOfObject, MatchesEveryNameOfTheObjectIgnoringCase) {
  CBaseLevel level;
  EXPECT_TRUE(level.IsActionOfObject(L"DEL_find_Apple", L"simple", L"find", L"apple", L"T_A"));
  EXPECT_TRUE(level.IsActionOfObject(L"mm_t_a", L"simple", L"find", L"apple", L"T_A"));
  EXPECT_TRUE(level.IsActionOfObject(L"mc_simple", L"simple", L"find", L"apple", L"T_A"));
  EXPECT_TRUE(level.IsActionOfObject(L"del_hog_coins_kus", L"complex", L"hog", L"coins", nullptr));
  EXPECT_FALSE(level.IsActionOfObject(L"mc_find_pear", L"simple", L"find", L"apple", L"T_A"));
}

TEST_F(ClickRoad, PortalHoverShowsTheArrowAndMarksThePortal) {
  const int index = AddSimple("T_A", L"portal", L"Hall");
  // Being in the portal group is not enough for this test: the entry is also registered, which
  // gives the level a Portals record whose Hovered flag can be set.
  mLevel.AddPortal(index);
  MoveTo(0, 0);
  Frame(false);
  EXPECT_EQ(mLevel.Cursors, (std::vector<int>{6}));
  ASSERT_EQ(mLevel.Portals.size(), 1u);
  EXPECT_EQ(mLevel.Portals[0].Hovered, 1);
  // A click that does not make the chapter leave plays nothing and moves no camera.
  Frame(true);
  // Leaving stays false in the recording chapter, so the click runs its chain but no zoom starts.
  EXPECT_EQ(mLevel.ZoomState, 0);
}

// ---- close-up timings ----------------------------------------------------------------

TEST(CloseUp, ClosingAfterCompletionHoldsASecondThenTakesAboutHalfASecond) {
  CBaseRegion region;
  region.OpenState = 0;
  // The argument is the time in seconds to hold before the close-up starts to shrink.
  EXPECT_TRUE(region.BeginClose(1.0f));
  EXPECT_FALSE(region.BeginClose(0.0f));  // already closing
  int frames = 0;
  float firstMove = -1;
  // The frame limit makes a close that never ends fail the checks below instead of hanging the
  // run.
  while (region.UpdateClosing(1.0f / 60.0f, nullptr) && frames < 1000) {
    ++frames;
    if (firstMove < 0 && region.FrameAlpha < 1.0f) firstMove = frames / 60.0f;
  }
  EXPECT_NEAR(firstMove, 1.0f, 0.05f);
  // After the hold a phase runs to half of pi at 3 per second, about 0.52 s, so the whole close
  // takes about 1.52 s or some 91 frames.
  EXPECT_NEAR(frames / 60.0f, 1.0f + 1.5707964f / 3.0f, 0.05f);
  EXPECT_FLOAT_EQ(region.SceneMatrix.m[0], 0.3f);
}

TEST(CloseUp, OpeningTakesAboutHalfASecondAndIgnoresStoredResults) {
  CBaseRegion region;
  region.OpenState = 1;
  region.OpenPhase = 0;
  // The result is set before the opening is over, so the loop can check that Update keeps
  // answering 0 until OpenState reaches 0.
  region.Result = 1;
  int frames = 0;
  while (region.OpenState != 0 && frames < 1000) {
    EXPECT_EQ(region.Update(1.0f / 60.0f, nullptr), 0);
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0f, 1.5707964f / 3.0f, 0.03f);
  EXPECT_FLOAT_EQ(region.SceneMatrix.m[14], 50.0f);
  EXPECT_EQ(region.Update(1.0f / 60.0f, nullptr), 1);  // the stored result, now open
}

// ---- mends ---------------------------------------------------------------------------

TEST(ClipFade, AClipWithoutFadeTimeEndsInsteadOfDividingByZero) {
  for (float timeToHide : {0.0f, -3.0f, 2.0f}) {
    SCOPED_TRACE(timeToHide);
    CBaseLevel level;
    CBaseRolik clip(nullptr, L"clip", L"clip.xml");
    clip.TimeToHide = timeToHide;
    // The global points at a clip on the stack, so it is cleared again after the loop and before
    // the clip goes out of scope.
    mFadingRolik = &clip;
    level.FadingClipAlpha = 1.0f;
    int frames = 0;
    while (mFadingRolik && frames < 10000) {
      level.OnUpdate(1.0f / 60.0f, nullptr);
      ++frames;
    }
    mFadingRolik = nullptr;
    // A negative hide time counts as 0, and the fade adds 2 s. Thus 0 and -3 both end after about
    // 2 s, and 2 after about 4 s or 240 frames.
    const float expected = (timeToHide > 0 ? timeToHide : 0.0f) + 2.0f;
    EXPECT_NEAR(frames / 60.0f, expected, 0.1f);
  }
}

// The bound object lives on the stack, so the command must let go of the pointer without deleting
// it. The entry itself stays in the table, with its object and its bound mark cleared.
TEST(DeveloperWords, FormLetsFormBoundEntriesGoBeforeTheOldFormIsDeleted) {
  CBaseLevel level;
  qvxgame::CStaticObject3D child(nullptr);
  SBackObject e;
  e.Object = &child;
  e.FormBound = 1;
  level.ObjectTable.push_back(e);
  level.DebugCommand({L"FORM"});
  EXPECT_EQ(level.ObjectTable[0].Object, nullptr);
  EXPECT_EQ(level.ObjectTable[0].FormBound, 0);
  EXPECT_NE(level.Form, nullptr);
}

}  // namespace
