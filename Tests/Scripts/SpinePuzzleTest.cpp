// The spine close-up: a click moves a vertebra one place round its cycle,
// the lower two dragging the one above; all three home completes.
#include <memory>

#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"
#include "Regions/Region_37_1.h"

namespace {

using puzzletest::SObj;
using Region = puzzletest::TRecording<CRegion_37_1>;

class SpinePuzzle : public puzzletest::PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    std::vector<SObj> objects;
    const float homes[3][2] = {{0, 22}, {-5, -53}, {0, -130}};
    for (int i = 0; i < 3; ++i) {
      const std::string n = "0" + std::to_string(i + 1);
      objects.push_back({"S_Pozvonok_" + n, "TM_B37R1Pozvonok" + std::to_string(i + 1), homes[i][0], homes[i][1], 25});
      objects.push_back({"S_Sel_" + n, "", homes[i][0], homes[i][1], 25});
    }
    WriteScene("Data/Regions", "Back_37_reg_1.xml", objects);
    ASSERT_TRUE(mRegion.LoadBack(L"Data\\Regions\\Back_37_reg_1.xml"));
    mRegion.OnAction(L"a_back_start", 0);
  }
  void Press(int v) { ClickAt(mRegion, mRegion.Vertebrae[v - 1].Model->GetPosition3D(), 1.1f); }
  int Wins() const { return mRegion.Count(L"a_final_b37r1"); }

  Region mRegion;
};

TEST(SpinePuzzleFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseRegion> region(CreateRegion(L"Back_37_reg_1.xml"));
  EXPECT_NE(dynamic_cast<CRegion_37_1*>(region.get()), nullptr);
}

TEST_F(SpinePuzzle, TheVertebraeStartOnTheirStartPlaces) {
  EXPECT_FLOAT_EQ(mRegion.Vertebrae[2].Model->GetPosition3D().x, -61.0f);
  EXPECT_FLOAT_EQ(mRegion.Vertebrae[0].Model->GetPosition3D().x, 0.0f);  // place 3 is home
  EXPECT_EQ(mRegion.Vertebrae[0].Current, 3);
}

TEST_F(SpinePuzzle, ThreeClicksFromTheBottomUpSolveIt) {
  mRegion.OnAction(L"a_activate_mg_b37r1", 0);
  Press(3);
  EXPECT_EQ(mRegion.Vertebrae[1].Current, 0);  // dragged along
  EXPECT_EQ(mRegion.Vertebrae[0].Current, 3);  // not two up
  Press(2);
  EXPECT_EQ(Wins(), 0);
  Press(1);
  EXPECT_EQ(Wins(), 1);
  Press(1);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(SpinePuzzle, APartialOrWrongSequenceDoesNotSolve) {
  mRegion.OnAction(L"a_activate_mg_b37r1", 0);
  Press(3);
  Press(2);  // the top vertebra was dragged off its home
  EXPECT_EQ(Wins(), 0);
  Press(2);
  Press(2);
  EXPECT_EQ(Wins(), 0);
}

TEST_F(SpinePuzzle, AMoveTakesASecondEasedAndSkipSendsAllHome) {
  mRegion.OnAction(L"a_activate_mg_b37r1", 0);
  ClickAt(mRegion, mRegion.Vertebrae[2].Model->GetPosition3D(), 0.0f);
  Idle(mRegion, 0.5f);
  // Half way in time is half way in distance for the eased curve.
  EXPECT_NEAR(mRegion.Vertebrae[2].Model->GetPosition3D().x, -30.5f, 2.0f);
  mRegion.OnAction(L"a_skip", 0);
  Idle(mRegion, 1.1f);
  EXPECT_EQ(Wins(), 1);
  EXPECT_FLOAT_EQ(mRegion.Vertebrae[2].Model->GetPosition3D().x, 0.0f);
}

}  // namespace
