// The grid path: cells lit one by one, each next to the last and carrying
// the next mark of the cycle; a wrong cell puts the board out.
#include <gtest/gtest.h>

#include "Levels/Level_10_MG.h"
#include "ScriptTestSupport.h"
#include "qvxgame/StaticObject3D.h"

namespace {

using Board = CLevel_10_MG;

float CellX(int column) { return -200.0f + 100.0f * static_cast<float>(column); }
// Row 0 is the top row and z grows upward: row 0 lies at z 200 and row 4 at z -200, so cell (4, 4)
// is the bottom right corner at (200, -200).
float CellZ(int row) { return 200.0f - 100.0f * static_cast<float>(row); }

class GridPath : public scripttest::ScriptScene {
 protected:
  void SetUp() override {
    ScriptScene::SetUp();
    std::vector<scripttest::SPiece> pieces = {{"S_Shablon", "", 0, 0, 600, 600, 0.5f}};
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c) {
        const int n = Board::CellNumber(r, c);
        // The centre has number 0 and gets neither overlay nor click area, so 24 cells can be
        // clicked.
        if (n == 0) continue;
        char overlay[16], area[16];
        std::snprintf(overlay, sizeof overlay, "A_Paz_%02d", n);
        std::snprintf(area, sizeof area, "T_Paz_%02d", n);
        pieces.push_back({overlay, area, CellX(c), CellZ(r), 90, 90});
      }
    for (const char* arrow : {"S_StrelkaUp", "S_StrelkaRight", "S_StrelkaDown", "S_StrelkaLeft"})
      pieces.push_back({arrow, "", 0, 0, 20, 20, 2});
    for (int i = 1; i <= 3; ++i)
      pieces.push_back({"S_StrelkaProgres_0" + std::to_string(i), "", 400, 300 - 60.0f * i, 30, 30, 2});
    mLevel = Load<Board>("Back_10_MG.xml", pieces);
    Start(*mLevel);
    // The scene start alone leaves the board in BOARD_STOPPED, where clicks are ignored; this
    // action is what lets the tests click cells.
    mLevel->RunAction(L"Level_10_MG_Start", 0, nullptr, -1);
  }
  void Cell(int row, int column) { Click(*mLevel, CellX(column), CellZ(row)); }
  void Number(int n) {
    const auto [r, c] = Board::TemplateCell(n);
    Cell(r, c);
  }
  // The centre counts too, as it is lit from the start: after n right cells this returns n + 1,
  // and 25 on the full board.
  int LitCount() const {
    int lit = 0;
    for (const auto& c : mLevel->Board.Cells) lit += c.Lit;
    return lit;
  }
  int Finals() const { return mLevel->Count(L"Level_10_MG_Final_Effect"); }

  std::unique_ptr<scripttest::CRecording<Board>> mLevel;
};

TEST(GridPathBoard, TheTemplateWalksOrthogonalNeighboursThroughTheMarkCycle) {
  for (int n = 1; n <= 24; ++n) {
    const auto [r, c] = Board::TemplateCell(n);
    // The marks repeat every four cells: cell 1 has mark 0, cell 4 mark 3 and cell 5 mark 0 again.
    EXPECT_EQ(Board::CellMark(r, c), (n - 1) % 4) << n;
    if (n > 1) {
      const auto [pr, pc] = Board::TemplateCell(n - 1);
      // A row and column distance that adds up to 1 means the cells share a side; a diagonal step
      // would give 2.
      EXPECT_EQ(std::abs(r - pr) + std::abs(c - pc), 1) << n;
    }
  }
  EXPECT_EQ(Board::CellNumber(2, 2), 0);
  EXPECT_EQ(Board::CellMark(2, 2), -1);
}

TEST_F(GridPath, TheTemplateOrderSolvesItAndTheFinalEffectRunsOnceAtFullLight) {
  for (int n = 1; n <= 24; ++n) Number(n);
  EXPECT_EQ(LitCount(), 25);
  EXPECT_EQ(mLevel->Board.Path.size(), 24u);
  EXPECT_EQ(Finals(), 0);  // the last cell is still brightening
  Frames(*mLevel, 30);
  EXPECT_EQ(Finals(), 1);
  EXPECT_EQ(mLevel->Board.State, Board::BOARD_SOLVED);
  // The solved board goes on being updated, so the effect must not run again with each frame.
  Frames(*mLevel, 30);
  EXPECT_EQ(Finals(), 1);
}

TEST_F(GridPath, AWrongCellPutsOutEverythingButTheCentre) {
  struct {
    const char* what;
    int before;  // template cells lit first
    int row, column;
  } const wrong[] = {
      {"a lit neighbour with the wrong mark", 2, 4, 4},     // cell 01 (mark 0) where 2 is due
      {"a dark neighbour with the wrong mark", 1, 4, 3},    // cell 12 (mark 3) where 1 is due
      {"the right mark away from the last cell", 1, 2, 3},  // cell 10 (mark 1)
  };
  for (const auto& w : wrong) {
    // Each case starts from the board the previous one put out, so this also shows that a reset
    // board takes the template from cell 1 again.
    for (int n = 1; n <= w.before; ++n) Number(n);
    ASSERT_EQ(LitCount(), 1 + w.before) << w.what;
    Cell(w.row, w.column);
    EXPECT_EQ(LitCount(), 1) << w.what;
    EXPECT_TRUE(mLevel->Board.Cell(2, 2).Lit) << w.what;
    EXPECT_EQ(mLevel->Board.NextMark, 0) << w.what;
    EXPECT_TRUE(mLevel->Board.Path.empty()) << w.what;
    // A last row of -1 means there is no last cell, so the next click has no neighbour to be
    // checked against.
    EXPECT_EQ(mLevel->Board.LastRow, -1) << w.what;
    EXPECT_EQ(mLevel->Board.Arrows[Board::ARROW_UP].Shown, 0) << w.what;
  }
  // The first cell after a reset may be any cell with mark 0.
  Cell(0, 4);  // cell 05
  EXPECT_EQ(LitCount(), 2);
  Cell(2, 2);  // the centre has no click mesh
  // A centre click treated as a wrong cell would have brought the count down to 1.
  EXPECT_EQ(LitCount(), 2);
}

TEST_F(GridPath, ArrowsPointFromTheLastCellAtItsDarkNeighboursAndTheDueMarkShows) {
  Number(1);  // the bottom right corner
  Frames(*mLevel, 30);
  const auto& arrows = mLevel->Board.Arrows;
  // Both dark neighbours of (4, 4) get an arrow, although the left one, cell 12, has mark 3 and
  // would be wrong now: arrows show where a cell is dark, not which one is right. Down and right
  // would leave the board.
  EXPECT_EQ(arrows[Board::ARROW_UP].Shown, 1);
  EXPECT_EQ(arrows[Board::ARROW_LEFT].Shown, 1);
  EXPECT_EQ(arrows[Board::ARROW_DOWN].Shown, 0);
  EXPECT_EQ(arrows[Board::ARROW_RIGHT].Shown, 0);
  EXPECT_FLOAT_EQ(arrows[Board::ARROW_UP].Base.x, CellX(4));
  EXPECT_FLOAT_EQ(arrows[Board::ARROW_UP].Base.z, CellZ(4));
  // The up arrow bobs upward from the cell, on the picture.
  const qvxmath::Vec3 at = arrows[Board::ARROW_UP].Object->GetPosition3D();
  EXPECT_GE(at.z, CellZ(4));
  EXPECT_FLOAT_EQ(at.x, CellX(4));
  EXPECT_EQ(mLevel->Board.NextMark, 1);
  // Entries 4 to 7 stand for marks 0 to 3, so the one shown is 4 + NextMark: 5 here, and 6 after
  // the second cell.
  for (int i = 4; i < 8; ++i) EXPECT_EQ(arrows[i].Shown, i == 5 ? 1 : 0) << i;
  Number(2);
  Frames(*mLevel, 30);
  // From (3, 4): up to cell 03, left to cell 11; down is lit now.
  EXPECT_EQ(arrows[Board::ARROW_UP].Shown, 1);
  EXPECT_EQ(arrows[Board::ARROW_LEFT].Shown, 1);
  EXPECT_EQ(arrows[Board::ARROW_DOWN].Shown, 0);
  EXPECT_EQ(arrows[6].Shown, 1);
}

TEST_F(GridPath, TheSkipPutsTheBoardOutThenLightsTheTemplateCellByCell) {
  Number(1);
  Number(2);
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  EXPECT_EQ(LitCount(), 1);
  EXPECT_EQ(mLevel->Board.State, Board::BOARD_AUTO);
  Frames(*mLevel, 60);  // a second: about eight cells
  const int afterOneSecond = LitCount() - 1;
  EXPECT_GE(afterOneSecond, 7);
  EXPECT_LE(afterOneSecond, 10);
  // The newest cell is left out, since it may still be brightening.
  for (int n = 1; n < afterOneSecond; ++n) {
    const auto [r, c] = Board::TemplateCell(n);
    EXPECT_TRUE(mLevel->Board.Cell(r, c).FullyLit()) << n;
  }
  // At about eight cells a second the 24 cells need some three seconds; with the second above,
  // four have passed.
  Frames(*mLevel, 60 * 3);
  EXPECT_EQ(LitCount(), 25);
  EXPECT_EQ(Finals(), 1);
  // On a running board this would be a wrong cell and would put everything else out.
  Cell(4, 4);  // solved: clicks change nothing
  EXPECT_EQ(LitCount(), 25);
}

TEST_F(GridPath, NothingMovesWhileStoppedOrWithoutACursor) {
  mLevel->RunAction(L"Level_10_MG_Stop", 0, nullptr, -1);
  Number(1);
  EXPECT_EQ(LitCount(), 1);
  mLevel->RunAction(L"Level_10_MG_Start", 0, nullptr, -1);
  Number(1);
  ASSERT_EQ(LitCount(), 2);
  const float alpha = mLevel->Board.Cell(4, 4).Alpha;
  // The cell was lit just now and is still brightening, so an update that ran without a cursor
  // would change its alpha.
  mLevel->OnUpdate(0.1f, nullptr);
  EXPECT_FLOAT_EQ(mLevel->Board.Cell(4, 4).Alpha, alpha);
  // The second argument 1 asks only whether the action is known: the answer is 1 and the board
  // stays as it is.
  EXPECT_EQ(mLevel->RunAction(L"a_back_start", 1, nullptr, -1), 1);
  EXPECT_EQ(LitCount(), 2);  // a test run changes nothing
  Start(*mLevel);
  EXPECT_EQ(LitCount(), 1);
  EXPECT_EQ(mLevel->Board.State, Board::BOARD_STOPPED);
}

}  // namespace
