// The figures on splines: three snakes in four slots of a ring; a click
// slides a figure along its track into the free slot next to it, forward
// when it can; each figure in its own slot completes.
#include <memory>

#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"
#include "Regions/Region_35_1.h"
#include "qvxgame/PointObject3D.h"

namespace {

using puzzletest::SObj;
using Region = puzzletest::TRecording<CRegion_35_1>;

// The slots: 0, 2 and 3 where the figures start, 1 free above them.
const qvxmath::Vec3 kSlots[4] = {{-172, 0, -8}, {-116, 0, 120}, {-61, 0, -13}, {58, 0, -12}};

// Track k runs from slot k - 1 to slot k, bowed upwards, five points.
std::string Tracks(bool broken = false) {
  std::vector<gltftest::SNode> nodes;
  for (int k = 1; k <= 4; ++k) {
    const qvxmath::Vec3 a = kSlots[k - 1], b = kSlots[k % 4];
    gltftest::SPrim prim;
    prim.mode = 0;
    for (int i = 0; i < 5; ++i) {
      const float t = i / 4.0f;
      const qvxmath::Vec3 p = a + (b - a) * t;
      prim.positions.insert(prim.positions.end(), {p.x, 0.0f, p.z + 40.0f * t * (1 - t)});
    }
    if (!(broken && k == 2)) nodes.push_back({"P_B35R1spline" + std::to_string(k), {prim}, {}, ""});
  }
  return gltftest::Build(nodes);
}

class SplineFiguresPuzzle : public puzzletest::PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    std::vector<SObj> objects = {{"S_Kusok_01", "", 0, -200, 20}};
    for (int n = 1; n <= 3; ++n) {
      const std::string nn = "0" + std::to_string(n);
      objects.push_back({"S_Zmey_" + nn, "T_Zmey_" + nn, 0, 300, 25});
      objects.push_back({"S_SelZmey_" + nn, "", 0, 300, 25});
    }
    WriteScene("Data/Regions", "Back_35_reg_1.xml", objects);
  }
  void Open(bool broken = false) {
    testsupport::WriteFile(mDir / "Back_35_reg_1.QVXP", Tracks(broken));
    ASSERT_TRUE(mRegion.LoadBack(L"Data\\Regions\\Back_35_reg_1.xml"));
    mRegion.Load(1);
    mRegion.OnAction(L"a_back_start", 0);
  }
  qvxmath::Vec3 Where(int figure) const {
    return Model(const_cast<Region&>(mRegion), "S_Zmey_0" + std::to_string(figure))->GetPosition3D();
  }
  void Press(int figure, float settle = 0.5f) { ClickAt(mRegion, Where(figure), settle); }
  int Wins() const { return mRegion.Count(L"a_final_b35r1_mg"); }
  void ExpectSlots(int s0, int s1, int s2, int s3) {
    EXPECT_EQ(mRegion.FigureIn(0), s0);
    EXPECT_EQ(mRegion.FigureIn(1), s1);
    EXPECT_EQ(mRegion.FigureIn(2), s2);
    EXPECT_EQ(mRegion.FigureIn(3), s3);
  }
  static void ExpectAt(const qvxmath::Vec3& p, const qvxmath::Vec3& q) {
    EXPECT_NEAR(p.x, q.x, 0.01f);
    EXPECT_NEAR(p.z, q.z, 0.01f);
  }

  Region mRegion;
};

TEST(SplineFiguresPuzzleFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseRegion> region(CreateRegion(L"BACK_35_REG_1.xml"));
  EXPECT_NE(dynamic_cast<CRegion_35_1*>(region.get()), nullptr);
}

TEST_F(SplineFiguresPuzzle, LoadsItsFourTracksAndSetsTheFiguresOnTheirStartPlaces) {
  Open();
  for (int k = 0; k < 4; ++k) {
    ASSERT_NE(mRegion.Tracks[k], nullptr) << k;
    EXPECT_EQ(mRegion.Tracks[k]->GetCountPoint(), 5u);
  }
  ExpectSlots(2, 0, 3, 1);
  ExpectAt(Where(1), {58, 0, -12});
  ExpectAt(Where(2), {-172, 0, -8});
  ExpectAt(Where(3), {-61, 0, -13});
  EXPECT_EQ(mRegion.Running, 1);
}

// Every move goes forward into the single free slot, and the figures keep
// their order round the ring.
TEST_F(SplineFiguresPuzzle, FourForwardMovesSolveItOnce) {
  Open();
  const struct {
    int figure;
    int slots[4];
  } moves[] = {{2, {0, 2, 3, 1}}, {1, {1, 2, 3, 0}}, {3, {1, 2, 0, 3}}, {2, {1, 0, 2, 3}}};
  for (const auto& m : moves) {
    EXPECT_EQ(Wins(), 0);
    Press(m.figure);
    ExpectSlots(m.slots[0], m.slots[1], m.slots[2], m.slots[3]);
  }
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(mRegion.Running, 0);
  ExpectAt(Where(1), kSlots[0]);  // at the end of its track
  Press(1);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(SplineFiguresPuzzle, AFigureGoesBackOnlyWhenTheNextSlotIsTaken) {
  Open();
  Press(3);  // slot 3 ahead is taken, slot 1 behind is free
  ExpectSlots(2, 3, 0, 1);
  ExpectAt(Where(3), kSlots[1]);
  Press(3);  // the slot ahead is free again: forward, back where it was
  ExpectSlots(2, 0, 3, 1);
}

TEST_F(SplineFiguresPuzzle, AFigureBetweenTwoOthersNeitherLightsNorMoves) {
  Open();
  Mouse(Where(1));
  mRegion.OnUpdate(1.0f / 60, mCursor.get());
  EXPECT_EQ(mRegion.Figures[0].GetState(), CButton::STATE_IDLE);
  Press(1);
  ExpectSlots(2, 0, 3, 1);
  Mouse(Where(2));
  mRegion.OnUpdate(1.0f / 60, mCursor.get());
  EXPECT_EQ(mRegion.Figures[1].GetState(), CButton::STATE_HOVER);
}

TEST_F(SplineFiguresPuzzle, TheMouseIsIgnoredWhileAFigureMoves) {
  Open();
  Press(2, 0.0f);  // four segments at 15 a second: still on its way
  EXPECT_EQ(mRegion.Slots[0].Direction, CRegion_35_1::SSplineSlot::FORWARD);
  Press(3, 0.5f);
  ExpectSlots(0, 2, 3, 1);  // only the first figure went
}

TEST_F(SplineFiguresPuzzle, TheSkipAndTheFinalActionStopItAndAFinishedOneStartsStopped) {
  for (const wchar_t* action : {L"a_skip", L"a_final_b35r1_mg"}) {
    Open();
    mRegion.OnAction(action, 0);
    EXPECT_EQ(mRegion.Running, 0);
    Press(2);
    ExpectSlots(2, 0, 3, 1);
  }
  SetFlag(L"find", L"B35R1CompleteMG", SADANIE_OPEN);
  Open();
  EXPECT_EQ(mRegion.Running, 0);
  EXPECT_EQ(mRegion.OnAction(L"a_back_start", 1), 1);
}

TEST_F(SplineFiguresPuzzle, AMissingTrackLeavesItsFigureWhereItIs) {
  Open(true);
  EXPECT_EQ(mRegion.Tracks[1], nullptr);
  Press(3);  // backward along track 2
  ExpectAt(Where(3), {-61, 0, -13});
  EXPECT_EQ(mRegion.FigureIn(2), 3);
}

}  // namespace
