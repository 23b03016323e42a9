// The book swap: a lifted book and a second one swap along arcs; books that
// land home lock and glow; twelve home completes.
#include <memory>

#include "Levels/Level_28_MG1.h"
#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"

namespace {

using puzzletest::SObj;
using Level = puzzletest::TRecording<CLevel_28_MG1>;

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Loads a written scene of twelve books and drives it by clicks and simulated time. Tests that
// play send a_start_b28mg1 first, because a_back_start alone leaves Running at 0.
class BookSwapPuzzle : public puzzletest::PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    std::vector<SObj> objects = {{"S_Kusok_02", "", 0, -200, 20}};
    for (int n = 1; n <= 12; ++n) {
      // Books stand 85 apart, from x = -465 for book 1 to 470 for book 12, so pieces of size 30 do
      // not overlap.
      const float x = -550.0f + 85 * n;
      objects.push_back({"S_Book_" + Two(n), "T_Book_" + Two(n), x, 0, 30});
      objects.push_back({"S_TenBook_" + Two(n), "", x + 5, -5, 30});
      objects.push_back({"S_SelOverlay_" + Two(n), "", x, 0, 30});
    }
    WriteScene("Data/Level", "Back_28_MG1.xml", objects);
    ASSERT_TRUE(mLevel.LoadBack(L"Data\\Level\\Back_28_MG1.xml"));
    mLevel.OnAction(L"a_back_start", 0);
  }
  // n counts from 1 like the scene names, while Books counts from 0.
  CLevel_28_MG1::SSwapBook& Book(int n) { return mLevel.Books[n - 1]; }
  // Each position is read just before its click, since earlier swaps move the books. The 1.5 s
  // covers a whole swap, which the phase test sees finished about 1.47 s after the second click.
  void Swap(int a, int b) {
    ClickAt(mLevel, Book(a).Position(), 0.3f);
    ClickAt(mLevel, Book(b).Position(), 1.5f);
  }
  int Wins() const { return mLevel.Count(L"a_Back_28_MG1_complete"); }

  Level mLevel;
};

TEST(BookSwapPuzzleFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseLevel> level(CreateLevel(L"Back_28_MG1.xml"));
  EXPECT_NE(dynamic_cast<CLevel_28_MG1*>(level.get()), nullptr);
}

TEST_F(BookSwapPuzzle, EveryBookStartsOnAnothersPlaceWithItsShadow) {
  EXPECT_FLOAT_EQ(Book(1).Position().x, Book(6).Home.x);
  EXPECT_FLOAT_EQ(Book(12).Position().x, Book(7).Home.x);
  EXPECT_FLOAT_EQ(Book(1).Shadow->GetPosition3D().x, Book(6).Home.x + 5);
  EXPECT_EQ(mLevel.Running, 0);
}

TEST_F(BookSwapPuzzle, SevenSwapsBringEveryBookHomeOnce) {
  mLevel.OnAction(L"a_start_b28mg1", 0);
  // Four pairs sit on each other's homes and take one swap each; books 1, 6, 5 and 4 form a ring
  // that takes three. Book 1 starts on home 6, so each ring swap sends its partner home and leaves
  // book 1 on the next partner's home. The seventh swap stands apart to show that six do not win.
  for (const auto& s : {std::pair{2, 11}, {3, 10}, {7, 12}, {8, 9}, {1, 6}, {1, 5}}) Swap(s.first, s.second);
  EXPECT_EQ(Wins(), 0);
  EXPECT_EQ(Book(6).Loose, 0);
  EXPECT_EQ(Book(1).Loose, 1);
  Swap(1, 4);
  EXPECT_EQ(Wins(), 1);
  for (int n = 1; n <= 12; ++n) EXPECT_FLOAT_EQ(Book(n).Position().x, Book(n).Home.x) << n;
  EXPECT_NEAR(Book(3).Glow, 0.3f, 0.05f);
}

TEST_F(BookSwapPuzzle, AHomeBookCannotBeSwappedOutAgain) {
  mLevel.OnAction(L"a_start_b28mg1", 0);
  Swap(2, 11);
  const qvxmath::Vec3 home = Book(2).Position();
  Swap(2, 3);  // book 2 takes no click: book 3 is lifted, and book 11 swaps with it
  EXPECT_FLOAT_EQ(Book(2).Position().x, home.x);
  EXPECT_EQ(Book(2).Loose, 0);
}

TEST_F(BookSwapPuzzle, ASwapTakesItsPhasesInTurn) {
  mLevel.OnAction(L"a_start_b28mg1", 0);
  ClickAt(mLevel, Book(2).Position(), 0.3f);
  ClickAt(mLevel, Book(11).Position(), 0.0f);
  EXPECT_EQ(Book(11).Lifting, 1);
  Idle(mLevel, 0.25f);
  // With flags of 0 or 1, a sum of 2 means that both books are in the phase.
  EXPECT_EQ(Book(2).Growing + Book(11).Growing, 2);
  Idle(mLevel, 0.22f);
  EXPECT_EQ(Book(2).Moving + Book(11).Moving, 2);
  EXPECT_FLOAT_EQ(Book(2).Scale, 1.05f);
  // Other loose books can already be picked.
  ClickAt(mLevel, Book(3).Position(), 0.0f);
  EXPECT_EQ(Book(3).Lifting, 1);
  Idle(mLevel, 0.5f);
  EXPECT_EQ(Book(2).Shrinking, 1);
  Idle(mLevel, 0.5f);
  EXPECT_EQ(Book(2).Loose + Book(11).Loose, 0);
}

TEST_F(BookSwapPuzzle, SkipFliesEveryLooseBookHomeAndCompletes) {
  mLevel.OnAction(L"a_start_b28mg1", 0);
  mLevel.OnAction(L"a_skip", 0);
  Idle(mLevel, 1.2f);
  EXPECT_EQ(Wins(), 1);
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(Book(n).Loose, 0) << n;
}

}  // namespace
