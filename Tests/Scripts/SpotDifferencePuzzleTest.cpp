// Spot the difference: a click on a difference marks it in both pictures
// and sends a mark to the next progress slot; a click beside one is a wrong
// click; the last slot taken runs the final action.
#include <gtest/gtest.h>

#include "Levels/Level_39_MG.h"
#include "ScriptTestSupport.h"
#include "qvxgame/StaticObject3D.h"

namespace {

using Spot = CLevel_39_MG;

const float kField = 320.0f;  // the pictures' centres at -320 and +320
// Difference n in the left picture; its twin lies 640 to the right.
float DiffX(int n) { return -kField - 250.0f + 100.0f * static_cast<float>((n - 1) % 5); }
// Integer division starts a new row after every fifth difference: n = 5 lies at x -170, z 200, and
// n = 6 is back at x -570 with z 50.
float DiffZ(int n) { return 200.0f - 150.0f * static_cast<float>((n - 1) / 5); }

// The format must take exactly one int. snprintf cuts a longer result to fit the buffer, so an
// overlong name would come back shortened and no longer match its piece.
std::string Name(const char* format, int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, n);
  return buf;
}

class SpotDifference : public scripttest::ScriptScene {
 protected:
  void SetUp() override {
    ScriptScene::SetUp();
    std::vector<scripttest::SPiece> pieces = {{"", "T_PoleLeft", -kField, 0, 620, 600, 0.2f},
                                              {"", "T_PoleRight", kField, 0, 620, 600, 0.2f}};
    for (int n = 1; n <= 15; ++n) {
      // Centres 100 apart with pieces 60 wide leave a strip of 40 between neighbours that belongs
      // to no difference; the wrong-click test aims into it.
      pieces.push_back({Name("S_SelL_%02d", n), Name("T_PredmL%02d", n), DiffX(n), DiffZ(n), 60, 60});
      pieces.push_back({Name("S_SelR_%02d", n), Name("T_PredR_%02d", n), DiffX(n) + 2 * kField, DiffZ(n), 60, 60});
      // Both rows of slots lie below the pictures, whose lower edge is at z -300. Slot 1 is at x
      // -590 in the left row and at x 70 in the right one.
      pieces.push_back({Name("S_Progress1_%02d", n), "", -630.0f + 40 * n, -420, 30, 30});
      pieces.push_back({Name("S_Progress2_%02d", n), "", 30.0f + 40 * n, -420, 30, 30});
    }
    pieces.push_back({"S_Yes", "", 0, 0, 40, 40, 3});
    pieces.push_back({"S_Net", "", 0, 0, 40, 40, 3});
    pieces.push_back({"S_Kyrsor", "", 0, 0, 40, 40, 3});
    mLevel = Load<Spot>("Back_39_MG.xml", pieces);
    Start(*mLevel);
  }
  // With the default rest of 0 no frames are added after the click, so a test can look at a mark
  // before it has had time to move.
  void ClickDiff(int n, bool right = false, float rest = 0.0f) {
    Click(*mLevel, DiffX(n) + (right ? 2 * kField : 0.0f), DiffZ(n));
    Rest(rest);
  }
  void Rest(float seconds) {
    for (float s = 0; s < seconds; s += 1.0f / 60.0f) Frame(*mLevel);
  }
  // A pair's Flag1 is 1 once it is found, so the sum is the number of finds.
  int Found() const {
    int n = 0;
    for (const auto& p : mLevel->Game.Pairs) n += p.Flag1;
    return n;
  }
  int Ran(const wchar_t* name) const { return mLevel->Count(name); }

  std::unique_ptr<scripttest::CRecording<Spot>> mLevel;
};

TEST_F(SpotDifference, EveryDifferenceFoundFillsTheSlotsAndTheFinalActionRunsOnce) {
  ASSERT_EQ(mLevel->Game.State, Spot::GAME_PLAYING);
  for (int n = 1; n <= 15; ++n) {
    // Even numbers are clicked in the right picture, so both sides count. The rest of 0.1 s is far
    // shorter than a mark's wait, so each find comes while the previous mark is still on show.
    ClickDiff(n, n % 2 == 0, 0.1f);
    EXPECT_EQ(Found(), n) << n;
  }
  // The game is solved when the last slot is reserved, not when its mark lands: 0.1 s after the
  // click that mark is still waiting.
  EXPECT_EQ(mLevel->Game.State, Spot::GAME_SOLVED);
  EXPECT_EQ(Ran(L"b39_mg_finalEffect"), 1);
  Rest(1.0f);
  EXPECT_EQ(Ran(L"b39_mg_finalEffect"), 1);
  for (const auto& slot : mLevel->Game.Slots) EXPECT_EQ(slot.Flag2, 1);
}

TEST_F(SpotDifference, AClickBesideADifferenceOrOnAFoundOneIsAWrongClickShownTwoThirdsOfASecond) {
  // 45 to the right is past this difference's edge at 30 and short of the next one's at 70.
  Click(*mLevel, DiffX(1) + 45, DiffZ(1));  // on the picture, between differences
  EXPECT_EQ(Found(), 0);
  EXPECT_EQ(mLevel->Game.Wrong.Active, 1);
  Rest(0.6f);
  EXPECT_EQ(mLevel->Game.Wrong.Active, 1);
  Rest(0.1f);
  EXPECT_EQ(mLevel->Game.Wrong.Active, 0);

  // The short rest keeps the found mark active, so the next click has something to replace.
  ClickDiff(4, false, 0.1f);
  ASSERT_EQ(Found(), 1);
  ClickDiff(4, true);  // its twin: found already
  EXPECT_EQ(Found(), 1);
  EXPECT_EQ(mLevel->Game.Wrong.Active, 1);
  EXPECT_EQ(mLevel->Game.Found.Active, 0);  // the wrong mark replaces the found one

  // The pictures end at x -10 and 10 and at z 300. The wrong mark still active here is the one
  // from the click before.
  Click(*mLevel, 0, 450);  // off both pictures: nothing at all
  EXPECT_EQ(mLevel->Game.Wrong.Active, 1);
}

TEST_F(SpotDifference, TheMarkWaitsThenFliesToTheFirstFreeSlotOnTheClickedSide) {
  ClickDiff(2, true);
  const auto& flight = mLevel->Game.Found;
  EXPECT_EQ(flight.Moving, 1);
  EXPECT_EQ(flight.ArrivalSlot, 0);
  EXPECT_FLOAT_EQ(flight.Target.x, 30.0f + 40);  // "S_Progress2_01": the right-hand side
  EXPECT_FLOAT_EQ(flight.Current.x, DiffX(2) + 2 * kField);
  Rest(0.6f);
  EXPECT_FLOAT_EQ(flight.T, 0.0f);  // shown where it was found for 2/3 s
  Rest(0.4f);
  EXPECT_GT(flight.T, 0.0f);
  EXPECT_EQ(mLevel->Game.Slots[0].Flag1, 0);
  // The rests add up to 1.5 s. At 1.0 s the mark was still flying, so the landing falls between
  // the two.
  Rest(0.5f);
  EXPECT_EQ(mLevel->Game.Slots[0].Flag1, 1);
  EXPECT_EQ(flight.Active, 0);
  EXPECT_FLOAT_EQ(flight.Current.x, 30.0f + 40);

  // Two finds in quick succession: the first one's slot fills at once.
  ClickDiff(5);
  // Flag2 reserves a slot at the click and Flag1 is set on arrival. The second find needs the only
  // flight, so the first mark's slot is filled without waiting for it to land.
  ClickDiff(6);
  EXPECT_EQ(mLevel->Game.Slots[1].Flag1, 1);
  EXPECT_EQ(mLevel->Game.Slots[2].Flag1, 0);
  EXPECT_EQ(mLevel->Game.Slots[2].Flag2, 1);
  EXPECT_FLOAT_EQ(mLevel->Game.Found.Target.x, -630.0f + 40 * 3);  // the left-hand slots now
}

TEST_F(SpotDifference, TheCursorMarkMirrorsTheMouseOnTheOtherPicture) {
  const auto& cursor = mLevel->Game.Cursor;
  EXPECT_FLOAT_EQ(cursor.Distance, 2 * kField);
  PointAt(-400, 100);
  Frame(*mLevel);
  EXPECT_EQ(cursor.Side, 0);
  // The mark is shifted by the distance between the pictures: -400 becomes 240 here, and 500
  // becomes -140 below, with z unchanged.
  EXPECT_FLOAT_EQ(cursor.Model->GetPosition3D().x, -400 + 2 * kField);
  PointAt(500, -100);
  Frame(*mLevel);
  EXPECT_EQ(cursor.Side, 1);
  EXPECT_FLOAT_EQ(cursor.Model->GetPosition3D().x, 500 - 2 * kField);
  EXPECT_FLOAT_EQ(cursor.Model->GetPosition3D().z, -100);
  PointAt(0, 460);
  Frame(*mLevel);
  // Off both pictures Over drops to 0, but Side keeps the last picture touched.
  EXPECT_EQ(cursor.Over, 0);
  EXPECT_EQ(cursor.Side, 1);
}

TEST_F(SpotDifference, TheSkipPausesOncePerMissingDifferenceThenMarksOneEveryHalfSecond) {
  ClickDiff(1, false, 0.1f);
  ClickDiff(2, false, 0.1f);
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  // Two of the fifteen are found already, which leaves 13 pauses.
  EXPECT_EQ(Ran(L"b39_mg_skip_pause"), 13);
  EXPECT_EQ(mLevel->Game.State, Spot::GAME_AUTO);
  Rest(0.45f);
  EXPECT_EQ(Found(), 2);
  Rest(0.1f);
  EXPECT_EQ(Found(), 3);
  // The 13th automatic find is due at 6.5 s, just inside the 6.55 s waited in all.
  Rest(6.0f);
  EXPECT_EQ(Found(), 15);
  EXPECT_EQ(Ran(L"b39_mg_finalEffect"), 1);
}

TEST_F(SpotDifference, ASkipBeforeTheMouseTouchedAPictureTakesTheRightHandSlots) {
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  Rest(0.55f);
  ASSERT_EQ(Found(), 1);
  // The twin of difference 1 stands straight above the first right-hand slot, so start and target
  // both have x 70; only z differs.
  EXPECT_FLOAT_EQ(mLevel->Game.Found.Start.x, DiffX(1) + 2 * kField);
  EXPECT_FLOAT_EQ(mLevel->Game.Found.Target.x, 30.0f + 40);
  Rest(8.0f);
  EXPECT_EQ(Found(), 15);
  EXPECT_EQ(mLevel->Game.State, Spot::GAME_SOLVED);
  EXPECT_EQ(Ran(L"b39_mg_finalEffect"), 1);
}

TEST_F(SpotDifference, TheStoryFlagsLeaveItWaitingForItsStartAction) {
  SetFlag(L"push", L"B39Kartina", SADANIE_OPEN);
  Start(*mLevel);
  EXPECT_EQ(mLevel->Game.State, Spot::GAME_INACTIVE);
  ClickDiff(1);
  EXPECT_EQ(Found(), 0);
  mLevel->RunAction(L"a_start_b39mg", 0, nullptr, -1);
  ClickDiff(1);
  EXPECT_EQ(Found(), 1);
  // A fresh user drops the first flag, so the second one is tested alone.
  mCurrentUser = SUserInfo();
  SetFlag(L"find", L"B40Mish5", SADANIE_OPEN);
  Start(*mLevel);
  EXPECT_EQ(mLevel->Game.State, Spot::GAME_INACTIVE);
  EXPECT_EQ(Found(), 0);
}

}  // namespace
