// The pieces the scene classes share: the scene math, ordered input, the
// toggle row, arming on button up, the drag with a grab offset, the view
// shake and the scene view, and the pattern's helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/ButtonArm.h"
#include "Levels/Pieces/GrabDrag.h"
#include "Levels/Pieces/OrderedInput.h"
#include "Levels/Pieces/SceneMath.h"
#include "Levels/Pieces/SceneView.h"
#include "Levels/Pieces/ToggleSet.h"
#include "Levels/SceneScript.h"
#include "ScriptTestSupport.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"
#include "qvxmath/Mat4.h"

TEST(SceneMath, EaseInOutCosAndTheTurnAboutTheVerticalAxis) {
  EXPECT_FLOAT_EQ(EaseInOutCos(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(EaseInOutCos(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(EaseInOutCos(1.0f), 1.0f);
  EXPECT_NEAR(EaseInOutCos(0.25f), (1.0f - std::cos(3.14159265f * 0.25f)) / 2.0f, 1e-6f);
  // Slow at both ends: the first tenth of the time covers far less than a tenth.
  EXPECT_LT(EaseInOutCos(0.1f), 0.05f);

  qvxmath::Vec3 p(10.0f, 7.0f, 0.0f);
  RotateVec3Y(p, 3.14159265f / 2.0f);
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
  EXPECT_NEAR(p.z, 10.0f, 1e-4f);  // z' = z cos a + x sin a
  EXPECT_FLOAT_EQ(p.y, 7.0f);
  // An angle of exactly 0 leaves the point bit for bit as it was.
  qvxmath::Vec3 q(0.1f, 0.2f, 0.3f);
  RotateVec3Y(q, 0.0f);
  EXPECT_EQ(q.x, 0.1f);
  EXPECT_EQ(q.z, 0.3f);
  const qvxmath::Vec3 m = LerpVec3(qvxmath::Vec3(0, 0, 0), qvxmath::Vec3(10, 20, -40), 0.25f);
  EXPECT_FLOAT_EQ(m.y, 5.0f);
  EXPECT_FLOAT_EQ(m.z, -10.0f);
}

TEST(OrderedInput, AWrongPieceThrowsTheSequenceAwayAndTheNextTryStartsAtTheFirst) {
  COrderedInput order({2, 0, 4, 1, 3});
  EXPECT_EQ(order.Step(), -1);
  EXPECT_EQ(order.Press(2), COrderedInput::ACCEPTED);
  EXPECT_EQ(order.Press(0), COrderedInput::ACCEPTED);
  EXPECT_EQ(order.Press(4), COrderedInput::ACCEPTED);
  EXPECT_EQ(order.Step(), 2);
  EXPECT_EQ(order.Press(3), COrderedInput::WRONG);
  EXPECT_EQ(order.Step(), -1);
  // The second entry is no start.
  EXPECT_EQ(order.Press(0), COrderedInput::WRONG);
  for (int piece : {2, 0, 4, 1}) EXPECT_EQ(order.Press(piece), COrderedInput::ACCEPTED);
  EXPECT_FALSE(order.IsComplete());
  EXPECT_EQ(order.Press(3), COrderedInput::COMPLETED);
  EXPECT_TRUE(order.IsComplete());
  // Past the end nothing more is accepted.
  EXPECT_EQ(order.Press(2), COrderedInput::WRONG);
  EXPECT_FALSE(COrderedInput().IsComplete());
}

TEST(ToggleSet, SwitchesFlipAndMatchOnlyTheWholeSolution) {
  CToggleSet row(3, {1, 0, 1});
  EXPECT_FALSE(row.Matches());
  EXPECT_EQ(row.Flip(0), 0);
  EXPECT_EQ(row.Flip(2), 0);
  EXPECT_TRUE(row.Matches());
  EXPECT_EQ(row.Flip(1), 0);
  EXPECT_FALSE(row.Matches());
  EXPECT_EQ(row.Flip(1), 1);  // back to where it was
  EXPECT_TRUE(row.Matches());
  EXPECT_EQ(row.Flip(3), -1);
  EXPECT_EQ(row.Flip(-1), -1);
  row.Reset();
  EXPECT_EQ(row.States(), (std::vector<int>{0, 0, 0}));
  // A short solution is read as red for the rest; an all-zero solution of
  // an empty row never matches.
  CToggleSet shortSolution(2, {1});
  shortSolution.Flip(0);
  EXPECT_TRUE(shortSolution.Matches());
  EXPECT_FALSE(CToggleSet(0, {}).Matches());
}

TEST(ButtonArm, ArmsInTheFirstFrameWithTheButtonUpAndStaysArmed) {
  CButtonArm arm;
  EXPECT_FALSE(arm.Update(false));  // the click that brought the player here
  EXPECT_FALSE(arm.Update(false));
  EXPECT_TRUE(arm.Update(true));
  EXPECT_TRUE(arm.Update(false));
  arm.Disarm();
  EXPECT_FALSE(arm.IsArmed());
}

TEST(GrabDrag, ThePieceKeepsItsOffsetFromWhereItWasGrabbed) {
  CGrabDrag drag;
  EXPECT_FALSE(drag.IsDragging());
  drag.Grab(3, qvxmath::Vec3(10, 0, 20), qvxmath::Vec3(15, 4, 12));
  EXPECT_EQ(drag.Index(), 3);
  const qvxmath::Vec3 p = drag.Follow(qvxmath::Vec3(110, 0, -80));
  EXPECT_FLOAT_EQ(p.x, 115.0f);
  EXPECT_FLOAT_EQ(p.z, -88.0f);
  EXPECT_FLOAT_EQ(p.y, 4.0f);  // the piece's own height
  EXPECT_EQ(drag.Release(), 3);
  EXPECT_EQ(drag.Release(), -1);
}

TEST(ViewShake, TheOffsetMovesFromTargetToTargetAtTheRate) {
  CViewShake shake;
  int drawn = 0;
  const auto next = [&]() {
    ++drawn;
    return qvxmath::Vec3(10.0f * static_cast<float>(drawn), 0, 0);
  };
  // 20 steps a second: a step lasts 0.05 s.
  qvxmath::Vec3 o = shake.Update(0.03f, 20.0f, next);
  EXPECT_EQ(drawn, 0);
  EXPECT_FLOAT_EQ(o.x, 0.0f);
  o = shake.Update(0.03f, 20.0f, next);  // phase 1.2: the first target is drawn
  EXPECT_EQ(drawn, 1);
  EXPECT_NEAR(shake.Phase(), 0.2f, 1e-5f);
  EXPECT_NEAR(o.x, 2.0f, 1e-4f);
  shake.Update(0.04f, 20.0f, next);  // phase 1.0: not yet past
  EXPECT_EQ(drawn, 1);
  shake.Update(0.01f, 20.0f, next);
  EXPECT_EQ(drawn, 2);
  EXPECT_FLOAT_EQ(shake.From().x, 10.0f);
  shake.Reset();
  EXPECT_FLOAT_EQ(shake.Offset().x, 0.0f);
}

TEST(SceneScriptHelpers, NamesFlagsAndTheFixedStep) {
  EXPECT_EQ(SeriesName(L"O_Verevka1_%.2d", 3), L"O_Verevka1_03");
  EXPECT_EQ(SeriesName(L"T_Kamen_%.2d", 12), L"T_Kamen_12");
  EXPECT_TRUE(IsActionName(L"A_BACK_START", L"a_back_start"));
  EXPECT_FALSE(IsActionName(L"a_back_start2", L"a_back_start"));
  EXPECT_FALSE(IsActionName(L"a_skip", nullptr));

  mCurrentUser = SUserInfo();
  EXPECT_EQ(StoryFlag(L"find", L"B8MGActiveNow"), 0);
  SSadanieSimple task;
  task.Name = L"B8MGActiveNow";
  task.State = SADANIE_DELETED;
  mCurrentUser.Progress.AddSadanieSimple(L"find", task);
  EXPECT_EQ(StoryFlag(L"find", L"B8MGActiveNow"), 3);
  EXPECT_EQ(StoryFlag(L"push", L"B8MGActiveNow"), 0);
  mCurrentUser = SUserInfo();

  float accumulator = 0.0f;
  AdvanceFixedStep(accumulator, 0.035f);
  EXPECT_NEAR(accumulator, 0.005f, 1e-6f);
  AdvanceFixedStep(accumulator, 0.004f);
  EXPECT_NEAR(accumulator, 0.009f, 1e-6f);
}

namespace {
class SceneView : public scripttest::ScriptScene {};
}  // namespace

// The view's scale and shift reach every entry that follows the view; the
// mouse still finds the pieces where they are drawn.
TEST_F(SceneView, ScaleAndShiftReachTheModelsAndTheirClickMeshes) {
  auto level = Load<CBaseLevel>("Back_View.xml", {{"S_Piece", "T_Piece", 100, 50, 40, 40}});
  ApplySceneView(*level, 2.0f, 30.0f, -10.0f);
  EXPECT_FLOAT_EQ(level->SceneMatrix(0, 0), 2.0f);
  EXPECT_FLOAT_EQ(level->SceneMatrix(2, 2), 2.0f);
  EXPECT_FLOAT_EQ(level->SceneMatrix(3, 0), 30.0f);
  EXPECT_FLOAT_EQ(level->SceneMatrix(3, 2), -10.0f);
  qvxgame::CTriangleObject3D* mesh = level->GetTriangleObject(L"T_Piece");
  ASSERT_NE(mesh, nullptr);
  // The piece at (100, 50) scaled by 2 and shifted stands at (230, 90).
  EXPECT_TRUE(IsHit(mesh, qvxmath::Vec3(230, 0, 90)));
  EXPECT_FALSE(IsHit(mesh, qvxmath::Vec3(100, 0, 50)));
  ApplySceneView(*level, 1.0f, 0.0f, 0.0f);
  EXPECT_TRUE(IsHit(mesh, qvxmath::Vec3(100, 0, 50)));
}
