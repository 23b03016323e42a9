// The keypad close-up: six digits and enter; the right code completes it
// once the code is known, a wrong one blinks the display for a second.
#include <memory>

#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"
#include "Regions/Region_55_2.h"

namespace {

using puzzletest::SObj;
using Region = puzzletest::TRecording<CRegion_55_2>;

std::string Key(int number) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "TM_B55Kn_%02d", number);
  return buf;
}
// Keys 1 to 9 carry their own digit and 0 is on key 11; key 10 deletes and key 12 enters.
std::string DigitKey(int digit) { return Key(digit == 0 ? 11 : digit); }

class KeypadLock : public puzzletest::PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    std::vector<SObj> objects = {{"S_B55TenjKnopki_01", "", 0, 0, 400}};
    for (int n = 1; n <= 12; ++n) {
      char model[24];
      std::snprintf(model, sizeof model, "S_B55Knopka_%02d", n);
      // Three keys to a row: key 5 is in column 1 of row 1, at (-50, -100).
      objects.push_back({model, Key(n), -150.0f + 100.0f * ((n - 1) % 3), -200.0f + 100.0f * ((n - 1) / 3), 40});
    }
    // Each of the six places of the display has ten digit pictures, all at the same spot: place 1
    // at x -150, place 6 at x 350.
    for (int r = 1; r <= 6; ++r)
      for (int d = 1; d <= 10; ++d) {
        char model[24];
        std::snprintf(model, sizeof model, "S_B55Cifra%d_%02d", r, d);
        objects.push_back({model, "", -250.0f + 100.0f * r, 300, 30});
      }
    WriteScene("Data/Regions", "Back_55_reg_2.xml", objects);
    ASSERT_TRUE(mRegion.LoadBack(L"Data\\Regions\\Back_55_reg_2.xml"));
    mRegion.OnAction(L"a_back_start", 0);
  }
  void TearDown() override {
    // The core is set on the button class, not on one button, so it would outlast this test; it is
    // cleared before the base class tears down.
    CButton::SetGameCore(nullptr);
    PuzzleTest::TearDown();
  }
  void Type(std::initializer_list<int> digits) {
    for (int d : digits) Click(mRegion, DigitKey(d), 0.1f);
  }
  void Enter() { Click(mRegion, Key(12), 0.1f); }
  // Only the first EnteredCount elements of Digits belong to the entry. The two pointers make the
  // vector copy that range.
  std::vector<int> Entry() const { return {mRegion.Digits, mRegion.Digits + mRegion.EnteredCount}; }
  int Completions() const { return mRegion.Count(L"a_b55r2_mg_completed"); }
  int NoCode() const { return mRegion.Count(L"a_show_text_no_kod_b55"); }

  Region mRegion;
};

TEST(KeypadLockFactory, TheSceneFileMakesTheClass) {
  // The odd capitals are deliberate: the scene name is matched without regard to case.
  std::unique_ptr<CBaseRegion> region(CreateRegion(L"back_55_REG_2.xml"));
  EXPECT_NE(dynamic_cast<CRegion_55_2*>(region.get()), nullptr);
}

TEST_F(KeypadLock, InactiveAfterTheStartUntilTheScriptsActivateIt) {
  Type({9});
  EXPECT_TRUE(Entry().empty());
  mRegion.OnAction(L"a_activate_buttons", 0);
  Type({9});
  EXPECT_EQ(Entry(), std::vector<int>{9});
}

TEST_F(KeypadLock, TheCodeCompletesItOnceKnown) {
  // This action alone makes the keys react; the next one makes the code known. With only the
  // first, enter clears the entry without testing it.
  mRegion.OnAction(L"a_reset_counter_b55r2", 0);
  mRegion.OnAction(L"a_start_mg_b55r2", 0);
  Type({9, 4, 9, 2, 3, 7});
  EXPECT_EQ(Entry(), (std::vector<int>{9, 4, 9, 2, 3, 7}));
  EXPECT_EQ(Completions(), 0);
  Enter();
  EXPECT_EQ(Completions(), 1);
  EXPECT_EQ(mRegion.Active, 0);
  Enter();
  EXPECT_EQ(Completions(), 1);
  EXPECT_EQ(NoCode(), 0);
}

TEST_F(KeypadLock, AWrongOrShortEntryBlinksForASecondDuringWhichNoKeyReacts) {
  mRegion.OnAction(L"a_reset_counter_b55r2", 0);
  mRegion.OnAction(L"a_start_mg_b55r2", 0);
  // One entry is wrong in its last digit alone; the other is the right code cut off after five
  // digits.
  for (auto entry : {std::vector<int>{9, 4, 9, 2, 3, 8}, std::vector<int>{9, 4, 9, 2, 3}}) {
    for (int d : entry) Type({d});
    Enter();
    EXPECT_GT(mRegion.FlashTimer, 0.0f);
    EXPECT_TRUE(Entry().empty());
    // A digit typed during the blink is dropped, not kept for later: the entry holds only the 5
    // typed after it.
    Type({5});  // frozen
    EXPECT_TRUE(Entry().empty());
    Idle(mRegion, 1.0f);
    EXPECT_EQ(mRegion.FlashTimer, 0.0f);
    Type({5});
    EXPECT_EQ(Entry(), std::vector<int>{5});
    // Without this the leftover 5 would make the next, five-digit entry six digits long, and the
    // short case would go untested.
    mRegion.ClearEntry();
  }
  EXPECT_EQ(Completions(), 0);
}

TEST_F(KeypadLock, WithoutTheCodeDigitsStillEnterButEnterClearsInsteadOfTesting) {
  mRegion.OnAction(L"a_reset_counter_b55r2", 0);
  Type({9, 4, 9, 2, 3, 7});
  // Each key press gives the hint once, so six digits make 6 and the enter below makes 7.
  EXPECT_EQ(NoCode(), 6);
  EXPECT_EQ(Entry().size(), 6u);
  Enter();
  EXPECT_EQ(NoCode(), 7);
  EXPECT_TRUE(Entry().empty());
  // The digits were the right code, yet there is neither a blink nor a completion, which shows
  // that the entry was never compared.
  EXPECT_EQ(mRegion.FlashTimer, 0.0f);
  EXPECT_EQ(Completions(), 0);
}

TEST_F(KeypadLock, ASeventhDigitStartsANewEntryAndDeleteTakesTheLast) {
  mRegion.OnAction(L"a_reset_counter_b55r2", 0);
  mRegion.OnAction(L"a_start_mg_b55r2", 0);
  Type({1, 2, 3, 4, 5, 6, 0});
  EXPECT_EQ(Entry(), std::vector<int>{0});
  Type({8});
  Click(mRegion, Key(10), 0.1f);
  EXPECT_EQ(Entry(), std::vector<int>{0});
  Click(mRegion, Key(10), 0.1f);
  // The first of these two clicks removes the 0; the second meets an empty entry and must leave it
  // empty.
  Click(mRegion, Key(10), 0.1f);
  EXPECT_TRUE(Entry().empty());
}

TEST_F(KeypadLock, TheSkipStopsTheKeypadAndForgetsTheCode) {
  mRegion.OnAction(L"a_reset_counter_b55r2", 0);
  mRegion.OnAction(L"a_start_mg_b55r2", 0);
  EXPECT_EQ(mRegion.OnAction(L"a_skip", 1), 1);
  EXPECT_EQ(mRegion.Active, 1);  // a test run changes nothing
  // Action names are matched without regard to case as well.
  mRegion.OnAction(L"A_SKIP", 0);
  EXPECT_EQ(mRegion.Active, 0);
  EXPECT_EQ(mRegion.CodeKnown, 0);
  Type({9});
  EXPECT_TRUE(Entry().empty());
}

}  // namespace
