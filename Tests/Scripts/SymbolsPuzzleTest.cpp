// The rotating picture symbols: four buttons each carry the symbols on their
// three board points one step around; the puzzle is solved when all six
// stand within a tenth of a unit of their goals.
#include <memory>

#include "Levels/Level_55_MG7.h"
#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"

namespace {

using puzzletest::SObj;
using Level = puzzletest::TRecording<CLevel_55_MG7>;

class SymbolsPuzzle : public puzzletest::PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    std::vector<SObj> objects = {{"WS_MG7Back55", "", 0, 0, 400}};
    // All six symbols lie at the origin in the scene file, so the places the tests find them on
    // come from the a_back_start action.
    for (const char* m : {"S_Oblako", "S_Ship", "S_Delfin", "S_Lodka", "S_Palma", "S_Chayka"})
      objects.push_back({m, "", 0, 0, 30});
    for (int n = 1; n <= 4; ++n) {
      const std::string nn = "0" + std::to_string(n);
      const float x = -450.0f + 180.0f * n;
      // The click mesh sits on the raised button; the pressed and highlighted pieces share its
      // place and have none.
      objects.push_back({"S_Knopka_" + nn, "TM_B55Knopka" + std::to_string(n), x, -400, 25});
      objects.push_back({"S_KnopkaDown_" + nn, "", x, -400, 25});
      objects.push_back({"S_KnopkaSel_" + nn, "", x, -400, 25});
    }
    WriteScene("Data/Level", "Back_55_MG7.xml", objects);
    // The scene file has to be written before it is loaded, and the start action needs the loaded
    // models.
    ASSERT_TRUE(mLevel.LoadBack(L"Data\\Level\\Back_55_MG7.xml"));
    mLevel.OnAction(L"a_back_start", 0);
  }
  // 0.6 s is enough for a turn to finish, so the next Press is not swallowed by a move still under
  // way.
  void Press(int button) { Click(mLevel, "TM_B55Knopka" + std::to_string(button), 0.6f); }
  qvxmath::Vec3 At(const char* model) { return Model(mLevel, model)->GetPosition3D(); }

  Level mLevel;
};

TEST(SymbolsPuzzleFactory, TheSceneFileMakesTheClass) {
  // The mixed case shows that the factory ignores case when it matches the file name.
  std::unique_ptr<CBaseLevel> level(CreateLevel(L"back_55_mg7.XML"));
  EXPECT_NE(dynamic_cast<CLevel_55_MG7*>(level.get()), nullptr);
}

TEST_F(SymbolsPuzzle, SymbolsStartOnTheirStartPointsAndButtonsWaitForTheStart) {
  const struct {
    const char* model;
    float x, z;
  } starts[] = {{"S_Oblako", -353, -140}, {"S_Ship", 0, 230},   {"S_Delfin", 182, 40},
                {"S_Lodka", -181, 42},    {"S_Palma", 0, -141}, {"S_Chayka", 356, -141}};
  for (const auto& s : starts) {
    EXPECT_FLOAT_EQ(At(s.model).x, s.x) << s.model;
    EXPECT_FLOAT_EQ(At(s.model).z, s.z) << s.model;
  }
  // Before the start action a press changes nothing; the same press after it moves the cloud from
  // x -353 to 0.
  Press(2);
  EXPECT_FLOAT_EQ(At("S_Oblako").x, -353);
  mLevel.OnAction(L"a_b55_mg7_start_mg", 0);
  Press(2);  // ring 0: the symbol on point 6 goes to point 1
  EXPECT_FLOAT_EQ(At("S_Oblako").x, 0);
  EXPECT_FLOAT_EQ(At("S_Oblako").z, -141);
}

TEST_F(SymbolsPuzzle, TheUsedKnobStartsThePuzzleAtTheSceneStart) {
  SetFlag(L"push", L"B55Knopka", 3);
  // SetUp ran this action without the flag, so it has to run again for the flag to be seen.
  mLevel.OnAction(L"a_back_start", 0);
  EXPECT_EQ(mLevel.Started, 1);
}

TEST_F(SymbolsPuzzle, TheKnownSequenceSolvesOnceAndThenTakesNoInput) {
  mLevel.OnAction(L"a_b55_mg7_start_mg", 0);
  for (int b : {2, 3, 2, 1, 4}) Press(b);
  // Five of the six presses are not enough; the last press of button 3 brings the final symbols
  // home.
  EXPECT_EQ(mLevel.Count(L"a_Back_55_MG7_complete"), 0);
  Press(3);
  EXPECT_EQ(mLevel.Count(L"a_Back_55_MG7_complete"), 1);
  const qvxmath::Vec3 before = At("S_Ship");
  Press(1);
  Press(4);
  EXPECT_EQ(mLevel.Count(L"a_Back_55_MG7_complete"), 1);
  EXPECT_FLOAT_EQ(At("S_Ship").x, before.x);
  EXPECT_FLOAT_EQ(At("S_Ship").z, before.z);
}

TEST_F(SymbolsPuzzle, AWrongSequenceDoesNotSolve) {
  mLevel.OnAction(L"a_b55_mg7_start_mg", 0);
  // These are the same six presses as in the solution with only the first two swapped, so the
  // order matters, not just how often each button is used.
  for (int b : {3, 2, 2, 1, 4, 3}) Press(b);
  EXPECT_EQ(mLevel.Count(L"a_Back_55_MG7_complete"), 0);
}

TEST_F(SymbolsPuzzle, APressWhileSymbolsMoveIsIgnored) {
  mLevel.OnAction(L"a_b55_mg7_start_mg", 0);
  // After 0.1 s the first turn is still running when the second click arrives.
  Click(mLevel, "TM_B55Knopka2", 0.1f);
  Click(mLevel, "TM_B55Knopka1", 0.6f);  // while ring 0's symbols are under way
  // Only ring 0 turned: the cloud went from point 6 to point 1, the ship
  // (on point 4, ring 1's) stayed.
  EXPECT_FLOAT_EQ(At("S_Oblako").x, 0);
  EXPECT_FLOAT_EQ(At("S_Ship").z, 230);
}

TEST_F(SymbolsPuzzle, AHeldButtonTurnsOnce) {
  mLevel.OnAction(L"a_b55_mg7_start_mg", 0);
  const qvxmath::Vec3 p = PointOf("TM_B55Knopka2");
  Mouse(p, true);
  // 120 frames are two seconds, more than three times what Press allows for a turn, so a button
  // that repeated while held would have time to turn again.
  for (int i = 0; i < 120; ++i) {
    Mouse(p);
    mLevel.OnUpdate(1.0f / 60.0f, mCursor.get());
  }
  Mouse(p, false, true);
  mLevel.OnUpdate(1.0f / 60.0f, mCursor.get());
  EXPECT_FLOAT_EQ(At("S_Oblako").x, 0);  // one step, not three
  EXPECT_FLOAT_EQ(At("S_Oblako").z, -141);
}

TEST_F(SymbolsPuzzle, ASymbolCountsAsOnItsGoalWithinATenth) {
  for (float off : {0.0f, 0.09f, -0.09f, 0.11f, 0.5f}) {
    // Each round starts afresh: a completed puzzle does not complete twice, and clearing the
    // recorded actions brings the count back to 0.
    mLevel.OnAction(L"a_back_start", 0);
    mLevel.Ran.clear();
    // All six symbols are shifted by the same amount along x, so they pass or fail together.
    for (auto& p : mLevel.Pieces) p.Current = p.Goal + qvxmath::Vec3(off, 0, 0);
    mLevel.OnUpdate(1.0f / 60.0f, nullptr);
    // The limit counts on both sides: 0.09 and -0.09 complete, 0.11 does not. Exactly 0.1 is left
    // out, as rounding could tip it either way.
    EXPECT_EQ(mLevel.Count(L"a_Back_55_MG7_complete"), std::abs(off) < 0.1f ? 1 : 0) << off;
  }
}

TEST_F(SymbolsPuzzle, SkipPutsTheSymbolsOnTheirGoalsOnce) {
  mLevel.OnAction(L"a_skip", 0);
  // The skip works without the start action, and the completion is counted after the next update,
  // which needs no cursor.
  mLevel.OnUpdate(1.0f / 60.0f, nullptr);
  EXPECT_EQ(mLevel.Count(L"a_Back_55_MG7_complete"), 1);
  EXPECT_FLOAT_EQ(At("S_Oblako").z, 230);  // its goal, point 4
  mLevel.OnAction(L"a_skip", 0);
  mLevel.OnUpdate(1.0f / 60.0f, nullptr);
  EXPECT_EQ(mLevel.Count(L"a_Back_55_MG7_complete"), 1);
}

TEST_F(SymbolsPuzzle, TheThirdButtonIsDrawnOnlyOnceStarted) {
  auto drawn = [&](const char* model) {
    // Old draws are cleared first, so only this call counts. Rendering the one background entry
    // also draws the buttons and symbols, and a model counts as drawn when its own object is among
    // the recorded draws.
    qvxcore::ClearRecordedDraws();
    for (SBackObject& e : mLevel.ObjectTable)
      if (e.NameModel == L"WS_MG7Back55") mLevel.RenderObject(e);
    const void* obj = Model(mLevel, model);
    for (const auto& d : qvxcore::GetRecordedDraws())
      if (d.object == obj) return true;
    return false;
  };
  EXPECT_TRUE(drawn("S_Knopka_01"));
  EXPECT_FALSE(drawn("S_Knopka_03"));
  mLevel.OnAction(L"a_b55_mg7_start_mg", 0);
  EXPECT_TRUE(drawn("S_Knopka_03"));
  EXPECT_TRUE(drawn("S_Palma"));
  // This action takes the symbols out of the drawing, though the puzzle has been started and they
  // were drawn just before.
  mLevel.OnAction(L"a_b55_mg7_stop_render_symbols", 0);
  EXPECT_FALSE(drawn("S_Palma"));
}

}  // namespace
