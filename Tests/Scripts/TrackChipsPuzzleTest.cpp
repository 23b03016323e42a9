// The track chips: dragging a chip carries every chip of its track along
// it, keeping their spacing; a chip on a junction leaves along the crossing
// track it is pulled on; the chips of a track snap to its points on release;
// a chip on every target solves the board.
#include <gtest/gtest.h>

#include <cmath>

#include "Levels/Level_9_MG.h"
#include "ScriptTestSupport.h"

namespace {

using qvxmath::Vec3;

struct SAt {
  const char* name;
  float x, z;
};
// The junctions' click meshes where their tracks cross.
const SAt kJunctions[] = {{"T_Prod_05", 5, 54},    {"T_Prod_07", 5, 165},  {"T_Prod_08", 102, 106},
                          {"T_Prod_11", 102, 11},  {"T_Prod_09", 6, -49},  {"T_Prod_12", -91, 10},
                          {"T_Prod_10", -94, 110}, {"T_Prod_03", 5, 262},  {"T_Prod_14", 184, 152},
                          {"T_Prod_17", 187, -34}, {"T_Prod_16", 5, -139}, {"T_Prod_19", -177, -35},
                          {"T_Prod_02", -179, 145}};
const char* const kTargets[] = {"T_Prod_05", "T_Prod_03", "T_Prod_14", "T_Prod_17",
                                "T_Prod_16", "T_Prod_19", "T_Prod_02"};

Vec3 JunctionAt(const char* name) {
  for (const SAt& j : kJunctions)
    if (std::string(j.name) == name) return Vec3(j.x, 0, j.z);
  return Vec3();
}

std::string Numbered(const char* prefix, int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%02d", prefix, n);
  return buf;
}

class TrackChips : public scripttest::ScriptScene {
 protected:
  void SetUp() override {
    ScriptScene::SetUp();
    std::vector<scripttest::SPiece> pieces = {{"S_Board", "", 0, 60, 600, 600, 0.5f}};
    for (const SAt& j : kJunctions) pieces.push_back({"", j.name, j.x, j.z, 30, 30});
    for (int n = 1; n <= 7; ++n) {
      pieces.push_back({Numbered("S_Fishka_", n), Numbered("T_Podsvetka_", n), 0, 0, 36, 36, 2});
      pieces.push_back({Numbered("A_Podsvetka_", n), "", 0, 0, 44, 44, 1.5f});
    }
    mLevel = Load<CLevel_9_MG>("Back_9_MG.xml", pieces);
    Start(*mLevel);
    mLevel->RunAction(L"Level_9_MG_Start", 0, nullptr, -1);
  }
  CLevel_9_MG::STrackBoard& Board() { return mLevel->mBoard; }
  Vec3 Chip(int i) { return Board().Chips[static_cast<size_t>(i)].GetPosition(); }
  int Finals() const { return mLevel->Count(L"Level_9_MG_Final_Effect"); }
  // Grabs at (x, z), pulls through the points, lets go and waits out the snap.
  void Drag(float x, float z, const std::vector<std::pair<float, float>>& path) {
    PointAt(x, z);
    PressLeft();
    Frame(*mLevel);
    for (const auto& [px, pz] : path) {
      PointAt(px, pz);
      Frame(*mLevel);
    }
    ReleaseLeft();
    Frame(*mLevel);
    Frames(*mLevel, 20);
  }
  static void ExpectAt(const Vec3& got, float x, float z, const char* what) {
    EXPECT_NEAR(got.x, x, 0.5f) << what;
    EXPECT_NEAR(got.z, z, 0.5f) << what;
  }

  std::unique_ptr<scripttest::CRecording<CLevel_9_MG>> mLevel;
};

TEST_F(TrackChips, TracksWrapWhenClosedStopAtTheEndsWhenOpenAndClampPastAnEnd) {
  const CLevel_9_MG::SSpline& line = Board().Tracks[0];
  const CLevel_9_MG::SSpline& ring = Board().Tracks[3];
  struct SCase {
    const CLevel_9_MG::SSpline* track;
    int index;
    float x, z;
    bool valid;
  } cases[] = {
      {&line, -1, 5, 345, false}, {&line, 0, 5, 345, true},     {&line, 6, 5, -225, true},
      {&line, 7, 5, -225, false}, {&ring, -1, -179, 144, true}, {&ring, 6, 5, 264, true},
  };
  for (const SCase& c : cases) {
    ExpectAt(c.track->GetPoint(c.index), c.x, c.z, "GetPoint");
    EXPECT_EQ(c.track->IsValidIndex(c.index), c.valid) << c.index;
  }
  EXPECT_EQ(ring.NextIndex(5), 0);
  EXPECT_EQ(ring.PrevIndex(0), 5);
  // The end segments of an open track, whichever end point is nearest.
  EXPECT_EQ(line.FindSegment(Vec3(5, 0, 350)), 0);
  EXPECT_EQ(line.FindSegment(Vec3(5, 0, -230)), 5);
  EXPECT_EQ(line.FindSegment(Vec3(5, 0, 200)), 1);

  bool clamped = false;
  ExpectAt(line.Project(Vec3(40, 0, 400), clamped), 5, 345, "past the top");
  EXPECT_TRUE(clamped);
  ExpectAt(line.Project(Vec3(40, 0, 300), clamped), 5, 300, "inside");
  EXPECT_FALSE(clamped);
  Vec3 beyond(5, 0, -300);
  EXPECT_TRUE(line.ClampToEnd(beyond));
  ExpectAt(beyond, 5, -225, "clamped to the end");
  Vec3 inside(5, 0, -200);
  EXPECT_FALSE(line.ClampToEnd(inside));
  Vec3 onRing(300, 0, 300);
  EXPECT_FALSE(ring.ClampToEnd(onRing));
}

TEST_F(TrackChips, ChipsStartOnTheirTracksAndAClickWithoutAPullMovesNothing) {
  const float start[7][2] = {{5, 260}, {183, 151}, {254, -72}, {5, -225}, {5, -40}, {-176, -34}, {-179, 145}};
  for (int i = 0; i < 7; ++i) ExpectAt(Chip(i), start[i][0], start[i][1], "start");
  Drag(5, 260, {{5, 275}, {15, 280}});  // never more than 25 from the grab
  for (int i = 0; i < 7; ++i) ExpectAt(Chip(i), start[i][0], start[i][1], "after the click");
  EXPECT_EQ(Board().DragState, 0);
}

TEST_F(TrackChips, APullCarriesTheTrackKeepingItsSpacingAndTheReleaseSnapsToPoints) {
  // Chip 1 up its line: chips 4 and 5 on the same line follow, one point each.
  Drag(5, 260, {{5, 280}, {5, 300}, {5, 320}, {5, 340}});
  ExpectAt(Chip(0), 5, 345, "held chip");
  ExpectAt(Chip(4), 5, 60, "chip 5");
  ExpectAt(Chip(3), 5, -135, "chip 4");
  ExpectAt(Chip(1), 183, 151, "chip 2 is on another track");
  EXPECT_EQ(Board().DragState, 0);
  EXPECT_EQ(Board().SnapT, 1.0f);
}

TEST_F(TrackChips, AChipReachingTheEndOfAnOpenLineBlocksTheMoveAndSnapsTheGroup) {
  // Chip 4 already stands at the lower end of the line, so chip 1 cannot go down.
  PointAt(5, 260);
  PressLeft();
  Frame(*mLevel);
  PointAt(5, 230);
  Frame(*mLevel);
  EXPECT_EQ(Board().DragState, 3);  // released at once
  ReleaseLeft();
  Frames(*mLevel, 20);
  ExpectAt(Chip(0), 5, 260, "chip 1 back on its point");
  ExpectAt(Chip(3), 5, -225, "chip 4 at the end");
  ExpectAt(Chip(4), 5, -40, "chip 5");
}

TEST_F(TrackChips, AChipOnAJunctionLeavesAlongTheTrackItIsPulledOnAndJunctionChipsJoinIt) {
  // Chip 1 stands where the line 0 meets the outer ring (track 3); pulled
  // toward the ring's next corner it leaves along the ring, and every chip
  // standing on one of the ring's junctions joins the ring.
  const Vec3 dir = Vec3(179, 0, -112) * (1.0f / std::sqrt(179.0f * 179 + 112.0f * 112));
  PointAt(5, 260);
  PressLeft();
  Frame(*mLevel);
  const Vec3 p = Vec3(5, 0, 260) + dir * 40.0f;
  PointAt(p.x, p.z);
  Frame(*mLevel);
  const std::vector<int>& track = Board().ChipTrack;
  EXPECT_EQ(track[0], 3);
  EXPECT_EQ(track[1], 3);  // on T_Prod_14
  EXPECT_EQ(track[5], 3);  // on T_Prod_19
  EXPECT_EQ(track[6], 3);  // on T_Prod_02
  EXPECT_EQ(track[2], 2);
  EXPECT_EQ(track[3], 0);
  EXPECT_EQ(track[4], 0);
  ReleaseLeft();
  Frames(*mLevel, 20);

  // Pulled along its line instead, the chip stays on the line.
  Start(*mLevel);
  PointAt(5, 260);
  PressLeft();
  Frame(*mLevel);
  PointAt(5, 300);
  Frame(*mLevel);
  EXPECT_EQ(Board().ChipTrack[0], 0);
  EXPECT_EQ(Board().ChipTrack[1], 1);
  ReleaseLeft();
  Frames(*mLevel, 20);
}

TEST_F(TrackChips, AnyChipOnEachTargetSolvesOnceAndAnUncoveredTargetDoesNot) {
  for (int i = 0; i < 6; ++i) Board().Chips[static_cast<size_t>(i)].SetPosition(JunctionAt(kTargets[(i + 3) % 7]));
  Frames(*mLevel, 3);
  EXPECT_EQ(Board().State, 1);
  EXPECT_EQ(Finals(), 0);
  Board().Chips[6].SetPosition(JunctionAt(kTargets[(6 + 3) % 7]));
  Frames(*mLevel, 3);
  EXPECT_EQ(Board().State, 4);
  EXPECT_EQ(Finals(), 1);
  for (const auto& c : Board().Chips) EXPECT_FALSE(c.Highlighted);
  Frames(*mLevel, 5);
  EXPECT_EQ(Finals(), 1);
}

// Eight drags that solve the board from its start, each one point along a
// track (the demo's journey plays the same ones).
TEST_F(TrackChips, EightDragsOfOnePointEachSolveTheBoard) {
  struct SDrag {
    int chip;
    float x0, z0, x1, z1;
  } drags[] = {{1, 5, 260, 5, 345},  {2, 183, 151, 101, 105}, {4, 5, -135, -177, -35}, {2, 101, 105, 183, 151},
               {4, -91, 10, 6, -49}, {1, 5, 345, 5, 260},     {5, 5, -40, 102, 11},    {3, 254, -72, 186, -33}};
  for (const SDrag& d : drags) {
    EXPECT_EQ(Finals(), 0);
    ExpectAt(Chip(d.chip - 1), d.x0, d.z0, "before the drag");
    std::vector<std::pair<float, float>> path;
    for (int k = 1; k <= 10; ++k) path.push_back({d.x0 + (d.x1 - d.x0) * k / 10.0f, d.z0 + (d.z1 - d.z0) * k / 10.0f});
    path.push_back(path.back());
    Drag(d.x0, d.z0, path);
    ExpectAt(Chip(d.chip - 1), d.x1, d.z1, "after the drag");
  }
  EXPECT_EQ(Board().State, 4);
  EXPECT_EQ(Finals(), 1);
}

TEST_F(TrackChips, TheSkipPutsChipIOnTargetIAndSolvesWhileTheStopAndTestRunsDoNothing) {
  EXPECT_EQ(mLevel->OnAction(L"a_skip", 1), 1);
  ExpectAt(Chip(0), 5, 260, "a test run moves nothing");
  mLevel->RunAction(L"Level_10_MG_Stop", 0, nullptr, -1);
  EXPECT_EQ(Board().State, 0);
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  for (int i = 0; i < 7; ++i) {
    const Vec3 t = JunctionAt(kTargets[i]);
    ExpectAt(Chip(i), t.x, t.z, kTargets[i]);
  }
  EXPECT_EQ(Board().State, 4);
  Frame(*mLevel);
  EXPECT_EQ(Finals(), 1);
}

TEST_F(TrackChips, ASolvedStoryFlagStartsTheChipsOnTheTargetsAndTheBoardStopped) {
  SetFlag(L"find", L"Level_9_MG_Complete", 1);
  Start(*mLevel);
  EXPECT_EQ(Board().State, 0);
  for (int i = 0; i < 7; ++i) {
    const Vec3 t = JunctionAt(kTargets[i]);
    ExpectAt(Chip(i), t.x, t.z, kTargets[i]);
  }
  Frames(*mLevel, 3);
  EXPECT_EQ(Finals(), 0);
}

}  // namespace
