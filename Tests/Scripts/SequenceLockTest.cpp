// The two sequence locks: buttons pressed in one order open them once the
// note is known; a wrong press resets after half a second; the scripts can
// play the solution by itself.
#include <memory>
#include <ostream>

#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"
#include "Regions/Region_30_2.h"
#include "Regions/Region_45_1.h"

namespace {

using puzzletest::SObj;

// One record per lock scene; each TEST_P below runs once with each of the two records.
struct SLockCase {
  const char* file;
  // Zero-based button indices in the order to press; {1, 2, 0, 3} means areas T_Knopka2,
  // T_Knopka3, T_Knopka1, T_Knopka4.
  std::vector<int> order;
  const wchar_t* noteFlag;
  // The tests set this to 1 for a lock that can still be played and to 3 for one already opened.
  const wchar_t* wonFlag;
  const wchar_t* noNote;
  const wchar_t* skip;
  const wchar_t* win;
  float winDelay;  // from the last right press to the win action, at least
};

const SLockCase kButtons{"Back_30_reg_2.xml",    {1, 2, 0, 3},
                         L"test_zapiska_mg_b30", L"test_dont_win_game_b30r2",
                         L"a_nugen_kod_b30r2",   L"a_skip_buttons_b30_reg2",
                         L"a_win_game_b30r2",    0.5f};
const SLockCase kKeys{"Back_45_reg_1.xml",
                      {1, 2, 0, 3, 5, 4, 6},
                      L"test_zapiska_mg_b45",
                      L"test_dont_win_game_b45r1",
                      L"B45_R1_put_text",
                      L"a_skip_buttons_b45_reg1",
                      L"a_win_game_b45r1",
                      // The last key's pop-up and the win delay both run the
                      // shared timer, which halves the 0.3 s.
                      0.15f};

// Test names and messages show the scene file, not the record's bytes.
void PrintTo(const SLockCase& c, std::ostream* os) { *os << c.file; }

// The format must take exactly one int; a name over 31 characters would be cut short.
std::string Numbered(const char* format, int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, n);
  return buf;
}

class SequenceLock : public puzzletest::PuzzleTest, public ::testing::WithParamInterface<SLockCase> {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    const bool keys = IsKeys();
    // The first object differs by scene: S_BlackStat, which has no click area, or button 1's
    // model. That is why the button loop below adds the model and area only from n = 2.
    std::vector<SObj> objects = {{keys ? "S_BlackStat" : "S_Knopka_01", keys ? "" : "T_Knopka1", -300, 0, 40}};
    if (keys) {
      // Key models are numbered two ahead of their click areas: index 0 pairs S_Klavisha_03 with
      // T_Klavisha_01 at x = -300, index 6 pairs S_Klavisha_09 with T_Klavisha_07 at x = 300.
      for (int i = 0; i < 7; ++i)
        objects.push_back(
            {Numbered("S_Klavisha_%02d", i + 3), Numbered("T_Klavisha_%02d", i + 1), -300.0f + 100 * i, 0, 40});
    } else {
      for (int n = 1; n <= 4; ++n) {
        const float x = -300.0f + 200 * (n - 1);
        if (n > 1) objects.push_back({Numbered("S_Knopka_%02d", n), Numbered("T_Knopka%d", n), x, 0, 40});
        objects.push_back({Numbered("S_KnopkaPush_%02d", n), "", x, 0, 40});
        objects.push_back({Numbered("S_SelKnopka_%02d", n), "", x, 0, 40});
      }
    }
    WriteScene("Data/Regions", GetParam().file, objects);
    // The two recording types are unrelated pointers, so one branch is cast to the shared base to
    // give the conditional a common type.
    mRegion.reset(keys ? static_cast<CSequenceLockRegion*>(new puzzletest::TRecording<CRegion_45_1>())
                       : new puzzletest::TRecording<CRegion_30_2>());
    ASSERT_TRUE(mRegion->LoadBack(L"Data\\Regions\\" + qvxcore::WideFromUtf8(GetParam().file)));
  }
  bool IsKeys() const { return std::string(GetParam().file) == kKeys.file; }
  void Start() { mRegion->OnAction(L"a_back_start", 0); }
  // Call this before Start, so that both flags are in place when a_back_start is handled.
  void KnowNote() {
    SetFlag(L"find", GetParam().noteFlag, 1);
    SetFlag(L"find", GetParam().wonFlag, 1);
  }
  std::string AreaOf(int button) const {
    return IsKeys() ? Numbered("T_Klavisha_%02d", button + 1) : Numbered("T_Knopka%d", button + 1);
  }
  // A press on a button: down in one frame, up in the next, then a rest.
  void Press(int button, float settle = 0.05f) { Click(*mRegion, AreaOf(button), settle); }
  // Ran belongs to the recording type, not the shared base, so the downcast must match the type
  // SetUp created. Names are compared exactly, including case.
  int Ran(const wchar_t* name) const {
    const auto& ran = IsKeys() ? static_cast<puzzletest::TRecording<CRegion_45_1>&>(*mRegion).Ran
                               : static_cast<puzzletest::TRecording<CRegion_30_2>&>(*mRegion).Ran;
    return static_cast<int>(std::count(ran.begin(), ran.end(), name));
  }
  int Wins() const { return Ran(GetParam().win); }

  std::unique_ptr<CSequenceLockRegion> mRegion;
};

TEST_P(SequenceLock, TheSceneFileMakesItsClass) {
  std::unique_ptr<CBaseRegion> region(CreateRegion(qvxcore::WideFromUtf8(GetParam().file)));
  EXPECT_NE(dynamic_cast<CSequenceLockRegion*>(region.get()), nullptr);
  // This checks the fixture's region, so the order the tests press is tied to the class's own
  // table.
  EXPECT_EQ(mRegion->Table().Combination, GetParam().order);
}

TEST_P(SequenceLock, WithTheNoteTheOrderOpensItOnceAfterItsDelay) {
  KnowNote();
  Start();
  ASSERT_EQ(mRegion->Note, 1);
  const std::vector<int>& order = GetParam().order;
  // The last press is left out because its delay is measured separately, without a rest after the
  // click.
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    Press(order[i], 0.4f);
    ASSERT_EQ(mRegion->Correct, 1) << i;
    if (!IsKeys()) {  // a right prefix keeps its buttons down
      for (size_t j = 0; j <= i; ++j) EXPECT_EQ(mRegion->Buttons[static_cast<size_t>(order[j])].Pressed, 1);
    }
  }
  Press(order.back(), 0.0f);
  EXPECT_EQ(Wins(), 0);
  // For the buttons this looks 0.4 s after the last press, then again at 1.0 s; for the keys at
  // 0.05 s and 0.65 s.
  Idle(*mRegion, GetParam().winDelay - 0.1f);
  EXPECT_EQ(Wins(), 0);
  Idle(*mRegion, 0.6f);
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(mRegion->Running, 0);
  Idle(*mRegion, 1.0f);
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(Ran(GetParam().noNote), 0);
}

TEST_P(SequenceLock, AWrongPressResetsAfterHalfASecondAndIgnoresPressesMeanwhile) {
  KnowNote();
  Start();
  const std::vector<int>& order = GetParam().order;
  Press(order[0], 0.4f);
  // Both orders start 1, 2, 0, so button 0 is pressed where button 2 is due.
  Press(order[2], 0.0f);  // pressed out of turn
  EXPECT_EQ(mRegion->ResetPending, 1);
  EXPECT_EQ(mRegion->Count, -1);
  // This would be a right first press, so a Count still at -1 shows that it was dropped.
  Press(order[0], 0.0f);  // ignored while the reset waits
  EXPECT_EQ(mRegion->Count, -1);
  Idle(*mRegion, 0.5f);
  EXPECT_EQ(mRegion->ResetPending, 0);
  for (const CSequenceLockRegion::SLockButton& b : mRegion->Buttons) EXPECT_EQ(b.Pressed, 0);
  // Entering the whole order again shows that the reset goes back to the first step and leaves the
  // lock playable.
  for (int b : order) Press(b, 0.4f);
  Idle(*mRegion, 1.0f);
  EXPECT_EQ(Wins(), 1);
}

TEST_P(SequenceLock, WithoutTheNoteEveryPressSaysSoAndResets) {
  SetFlag(L"find", GetParam().wonFlag, 1);
  Start();
  ASSERT_EQ(mRegion->Note, 0);
  for (int b : GetParam().order) {
    // The 0.6 s rest outlasts the half-second reset; a shorter one would let the next press be
    // ignored and spoil the message count.
    Press(b, 0.6f);
    EXPECT_EQ(mRegion->ResetPending, 0);
  }
  EXPECT_EQ(Ran(GetParam().noNote), static_cast<int>(GetParam().order.size()));
  EXPECT_EQ(Wins(), 0);
  // Without the note the scripts' solve-by-itself only stops the lock.
  mRegion->OnAction(GetParam().skip, 0);
  // With the note, the same action wins within two seconds, so this wait is long enough to show
  // that nothing plays.
  Idle(*mRegion, 2.0f);
  EXPECT_EQ(Wins(), 0);
  EXPECT_EQ(mRegion->Running, 0);
  Press(GetParam().order[0]);
  EXPECT_EQ(Ran(GetParam().noNote), static_cast<int>(GetParam().order.size()));
}

TEST_P(SequenceLock, WithTheNoteTheScriptsCanPlayTheSolutionByItself) {
  KnowNote();
  Start();
  mRegion->OnAction(GetParam().skip, 0);
  // Running drops at once, yet the solution still plays on and wins below.
  EXPECT_EQ(mRegion->Running, 0);
  Idle(*mRegion, 0.2f);
  if (IsKeys()) {
    // One key down at a time: the first step's, then from the third step on.
    EXPECT_EQ(mRegion->Buttons[1].Pressed, 1);
    // At 0.2 s step one holds key 1; at 0.5 s step three, order[2], holds key 0.
    Idle(*mRegion, 0.3f);
    EXPECT_EQ(mRegion->Buttons[1].Pressed, 0);
    EXPECT_EQ(mRegion->Buttons[0].Pressed, 1);
  } else {
    for (const CSequenceLockRegion::SLockButton& b : mRegion->Buttons) EXPECT_EQ(b.Pressed, 1);
  }
  Idle(*mRegion, 1.5f);
  EXPECT_EQ(Wins(), 1);
  Idle(*mRegion, 1.0f);
  EXPECT_EQ(Wins(), 1);
}

TEST_P(SequenceLock, AnOpenedLockStaysStillAndTheStartActionRunsItAgain) {
  SetFlag(L"find", GetParam().noteFlag, 1);
  SetFlag(L"find", GetParam().wonFlag, 3);
  Start();
  EXPECT_EQ(mRegion->Running, 0);
  // Note stays 0 although the note flag is set, because the start finds the lock already opened.
  EXPECT_EQ(mRegion->Note, 0);
  Press(GetParam().order[0]);
  EXPECT_EQ(mRegion->Count, -1);
  EXPECT_EQ(mRegion->OnAction(L"a_back_start", 1), 1);  // a test run changes nothing
  // The won flag is still 3 here, so this action starts the lock regardless of it.
  mRegion->OnAction(IsKeys() ? L"A_RUN_MINIGAME_B45_REG1" : L"a_run_minigame_b30_reg2", 0);
  EXPECT_EQ(mRegion->Running, 1);
}

INSTANTIATE_TEST_SUITE_P(Locks, SequenceLock, ::testing::Values(kButtons, kKeys),
                         [](const ::testing::TestParamInfo<SLockCase>& info) {
                           // The test framework accepts only letters, digits and underscores in
                           // these suffixes, so the file name with its dot can't serve.
                           return std::string(info.param.file) == kKeys.file ? std::string("Keys")
                                                                             : std::string("Buttons");
                         });

}  // namespace
