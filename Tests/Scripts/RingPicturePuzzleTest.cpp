// The ring picture puzzle: a part's click swaps its pair of places, the
// centre button turns the ring; the scene file's layout is the solution.
#include <cmath>
#include <memory>

#include "Levels/Level_4_MG.h"
#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"

namespace {

using puzzletest::SObj;
using Level = puzzletest::TRecording<CLevel_4_MG>;

const char* const kParts[8][2] = {{"S_GolubSmall", "T_GolubSmall"},   {"S_ChertBig", "T_ChertBig"},
                                  {"S_CherepSmall", "T_CherepSmall"}, {"S_angelSmall", "T_angelSmall"},
                                  {"S_GlolubBig", "T_GlolubBig"},     {"S_ChertSmall", "T_ChertSmall"},
                                  {"S_CherepBig", "T_CherepBig"},     {"S_AngelBig", "T_AngelBig"}};

class RingPicturePuzzle : public puzzletest::PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    std::vector<SObj> objects = {{"S_Ctntr", "T_Centr", -11, 60, 40}};
    for (int i = 0; i < 4; ++i) {
      // Part i + 4 on ring place i (on the circle about the button), part i
      // on pair place i.
      const float phi = i * 3.14159265f / 2.0f;
      const float x = std::cos(phi) * 209 - 11, z = 60 - std::sin(phi) * 209;
      objects.push_back({kParts[i + 4][0], kParts[i + 4][1], x, z, 30});
      objects.push_back({kParts[i][0], kParts[i][1], 500.0f, -300.0f + 150.0f * i, 30});
    }
    WriteScene("Data/Level", "Back_4_MG.xml", objects);
    ASSERT_TRUE(mLevel.LoadBack(L"Data\\Level\\Back_4_MG.xml"));
    mLevel.InitBack(nullptr, nullptr);
    mLevel.OnAction(L"a_back_start", 0);
    mLevel.UpdateLevelObjects(0.0f);
  }
  // One move: "R" the centre button, "S<a>" the pair a (through the part a
  // + 4 of the ring place or the part a of the pair place, alternately).
  void Play(const std::vector<std::string>& moves) {
    int n = 0;
    for (const std::string& m : moves) {
      if (m == "R") {
        Click(mLevel, "T_Centr", 1.1f);
      } else {
        const int a = m[1] - '0';
        Click(mLevel, kParts[(n++ % 2) ? a : a + 4][1], 1.1f);
      }
    }
  }
  qvxmath::Vec3 At(int part) const { return mLevel.Parts[part]->GetPosition3D(); }
  std::vector<int> Layout() const {
    std::vector<int> out;
    for (int p = 0; p < 8; ++p) out.push_back(mLevel.Places.PieceAt(p));
    return out;
  }

  Level mLevel;
};

TEST(RingPicturePuzzleFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseLevel> level(CreateLevel(L"Back_4_MG.xml"));
  EXPECT_NE(dynamic_cast<CLevel_4_MG*>(level.get()), nullptr);
  std::unique_ptr<CBaseLevel> other(CreateLevel(L"Back_4_MG2.xml"));
  EXPECT_EQ(dynamic_cast<CLevel_4_MG*>(other.get()), nullptr);
}

TEST_F(RingPicturePuzzle, TheStartScramblesTheSceneFilesLayout) {
  EXPECT_EQ(Layout(), (std::vector<int>{6, 7, 3, 2, 5, 4, 0, 1}));
  // Part 6 stands on ring place 0, where part 4 was authored.
  EXPECT_FLOAT_EQ(At(6).x, PointOf("S_GlolubBig").x);
  EXPECT_FLOAT_EQ(At(6).z, PointOf("S_GlolubBig").z);
  EXPECT_FLOAT_EQ(At(5).x, PointOf("S_GolubSmall").x);
  // Nothing moves before the start action.
  Play({"R"});
  EXPECT_EQ(Layout(), (std::vector<int>{6, 7, 3, 2, 5, 4, 0, 1}));
}

TEST_F(RingPicturePuzzle, AShortestSolutionCompletesOnceAndThenTakesNoInput) {
  mLevel.OnAction(L"a_startB4MG", 0);
  Play({"R", "S1", "S2", "S3", "R", "R", "S0", "S1", "S2"});
  EXPECT_EQ(mLevel.Count(L"a_Back_4_MG_complete"), 0);
  Play({"R"});
  EXPECT_EQ(mLevel.Count(L"a_Back_4_MG_complete"), 1);
  EXPECT_EQ(mLevel.Active, 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(At(i + 4).x, PointOf(kParts[i + 4][0]).x) << i;
    EXPECT_FLOAT_EQ(At(i).z, PointOf(kParts[i][0]).z) << i;
  }
  Play({"S0", "R"});
  EXPECT_EQ(mLevel.Count(L"a_Back_4_MG_complete"), 1);
  EXPECT_EQ(Layout(), (std::vector<int>{4, 5, 6, 7, 0, 1, 2, 3}));
}

TEST_F(RingPicturePuzzle, PartsComingHomeRunTheirOwnActions) {
  mLevel.OnAction(L"a_startB4MG", 0);
  auto after = [&](const std::vector<std::string>& moves) {
    mLevel.Ran.clear();
    Play(moves);
    return mLevel.Ran;
  };
  using Names = std::vector<std::wstring>;
  EXPECT_EQ(after({"R", "S1", "S2"}), Names{});
  EXPECT_EQ(after({"S3"}), Names{L"a_part_chage_B14MG4_04"});  // part 3 to place 7 by a swap
  EXPECT_EQ(after({"R", "R", "S0"}), Names{L"a_part_chage_B14MG4_01"});
  EXPECT_EQ(after({"S1"}), Names{L"a_part_chage_B14MG4_02"});
  EXPECT_EQ(after({"S2"}), Names{L"a_part_chage_B14MG4_03"});
  // The last turn brings the four big parts home together.
  EXPECT_EQ(after({"R"}), (Names{L"a_part_chage_B14MG4_05", L"a_part_chage_B14MG4_06", L"a_part_chage_B14MG4_07",
                                 L"a_part_chage_B14MG4_08", L"a_Back_4_MG_complete"}));
}

TEST_F(RingPicturePuzzle, ClicksDuringAMoveAreIgnored) {
  mLevel.OnAction(L"a_startB4MG", 0);
  Click(mLevel, "T_Centr", 0.2f);
  Click(mLevel, "T_GolubSmall", 0.2f);  // during the turn
  Click(mLevel, "T_Centr", 1.0f);       // the button still rests
  EXPECT_EQ(Layout(), (std::vector<int>{2, 6, 7, 3, 5, 4, 0, 1}));
  Click(mLevel, "T_angelSmall", 0.3f);
  Click(mLevel, "T_Centr", 1.0f);  // during the swap
  EXPECT_EQ(Layout(), (std::vector<int>{2, 6, 7, 1, 5, 4, 0, 3}));
}

TEST_F(RingPicturePuzzle, TheOwnSkipFadesInTheSolvedPictureAndRunsNothing) {
  mLevel.OnAction(L"a_startB4MG", 0);
  mLevel.OnAction(L"a_skip", 0);  // not this puzzle's skip
  EXPECT_EQ(mLevel.State, CLevel_4_MG::STATE_WAIT);
  mLevel.OnAction(L"a_skipB4MG", 0);
  EXPECT_FLOAT_EQ(mLevel.Parts[0]->GetAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(At(0).z, PointOf("S_GolubSmall").z);
  Idle(mLevel, 0.5f);
  EXPECT_NEAR(mLevel.Parts[3]->GetAlpha(), 0.5f, 0.02f);
  Idle(mLevel, 0.6f);
  EXPECT_EQ(mLevel.Active, 0);
  EXPECT_TRUE(mLevel.Ran.empty());
}

TEST_F(RingPicturePuzzle, ASolvedPuzzleFirstEnteredShowsItsPartsOnTheirSolvedPlaces) {
  SetFlag(L"find", L"B4_Win_mg4_pol", 1);
  Level fresh;
  ASSERT_TRUE(fresh.LoadBack(L"Data\\Level\\Back_4_MG.xml"));
  fresh.OnAction(L"a_back_start", 0);
  fresh.UpdateLevelObjects(0.0f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(fresh.Parts[i + 4]->GetPosition3D().x, PointOf(kParts[i + 4][0]).x) << i;
    EXPECT_FLOAT_EQ(fresh.Parts[i]->GetPosition3D().z, PointOf(kParts[i][0]).z) << i;
  }
}

}  // namespace
