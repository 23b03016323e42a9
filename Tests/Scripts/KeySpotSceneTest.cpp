// The key spot: the scene is solved as soon as no object's click area
// covers one of the key's four test points; objects slide only sideways;
// the skip and the story flag clear the key's zone without a win.
#include <gtest/gtest.h>

#include "Levels/Level_48_1.h"
#include "ScriptTestSupport.h"
#include "qvxgame/StaticObject3D.h"

namespace {

using qvxmath::Vec3;

std::string Name(const char* format, int n) {
  char buf[40];
  std::snprintf(buf, sizeof buf, format, n);
  return buf;
}

class KeySpot : public scripttest::ScriptScene {
 protected:
  // With coverKey object 1 lies over the key's third test point only; the
  // rest lie in a row at the top, away from the key.
  void Build(const std::vector<scripttest::SPiece>& extra, bool coverKey) {
    std::vector<scripttest::SPiece> pieces = {{"A_PuhLetaet_01", "", 0, 400, 20, 20, 0.5f}};
    for (int n = 1; n <= 37; ++n) {
      const bool onKey = coverKey && n == 1;
      pieces.push_back({Name("S_Predmet_%02d", n), Name("T_Predmet_%02d", n),
                        onKey ? -262.0f : -500.0f + 25.0f * static_cast<float>(n), onKey ? -125.0f : 300.0f, 20.0f,
                        20.0f, 1});
    }
    for (const auto& p : extra) pieces.push_back(p);
    mLevel = Load<CLevel_48_1>("Back_48_1.xml", pieces);
    Start(*mLevel);
  }
  int Wins() const { return mLevel->Count(L"a_Back_48_1_complete"); }
  SPhysPredmet& Item(int number) { return mLevel->mItems.Items[static_cast<size_t>(37 - number)]; }

  std::unique_ptr<scripttest::CRecording<CLevel_48_1>> mLevel;
};

TEST_F(KeySpot, AnAreaCoversTheKeyWhenItHoldsAnyOfTheFourTestPoints) {
  struct SCase {
    const char* area;
    float x, z, w, h;
    bool covers;
  } cases[] = {
      {"T_Probe_01", -328, -118, 4, 4, true},   {"T_Probe_02", -288, -124, 4, 4, true},
      {"T_Probe_03", -262, -129, 4, 4, true},   {"T_Probe_04", -320, -113, 4, 4, true},
      {"T_Probe_05", -300, -140, 4, 4, false},  // between the points
      {"T_Probe_06", -284, -60, 20, 20, false},
  };
  std::vector<scripttest::SPiece> extra;
  for (const SCase& c : cases) extra.push_back({"", c.area, c.x, c.z, c.w, c.h});
  Build(extra, false);
  for (const SCase& c : cases)
    EXPECT_EQ(CLevel_48_1::KeyCovered(mLevel->GetTriangleObject(qvxcore::WideFromUtf8(c.area))), c.covers) << c.area;
  EXPECT_FALSE(CLevel_48_1::KeyCovered(nullptr));
}

TEST_F(KeySpot, WithNothingOverTheKeyTheFirstFrameWinsOnce) {
  Build({}, false);
  Frame(*mLevel);
  EXPECT_EQ(Wins(), 1);
  Frames(*mLevel, 5);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(KeySpot, AnObjectOverPartOfTheKeyBlocksTheWinUntilItIsFlungSideways) {
  Build({}, true);
  Frames(*mLevel, 3);
  EXPECT_EQ(Wins(), 0);
  const float z = Item(1).GetModelPosition().z;
  // A flick up and to the right: the object slides right only.
  PointAt(-262, -125);
  PressLeft();
  Frame(*mLevel);
  PointAt(-242, -105);
  Frame(*mLevel);
  ReleaseLeft();
  Frames(*mLevel, 120);
  EXPECT_EQ(Item(1).GetModelPosition().z, z);
  EXPECT_GT(Item(1).GetModelPosition().x, -240.0f);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(KeySpot, TheSkipFlingsTheZoneToBothSidesWithoutAWin) {
  Build({{"S_Extra", "", 0, 0, 10, 10}}, true);
  // Object 2 sits in the zone left of the key's centre.
  Item(2).SetPosition(Vec3(-350, 1, -126));
  Item(2).Position = Vec3(-350, 1, -126);
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  EXPECT_EQ(mLevel->mDone, 1);
  EXPECT_EQ(Item(1).Push.x, 9000.0f) << "x -262 is right of -284";
  EXPECT_EQ(Item(2).Push.x, -9000.0f);
  EXPECT_EQ(Item(10).Push.LengthSquared(), 0.0f) << "outside the zone";
  Frames(*mLevel, 120);
  EXPECT_GT(Item(1).GetModelPosition().x, -100.0f);
  EXPECT_LT(Item(2).GetModelPosition().x, -500.0f);
  EXPECT_EQ(Wins(), 0);
}

TEST_F(KeySpot, TheKeyFlagPutsTheZoneAsideAndTakesNoInput) {
  SetFlag(L"find", L"B48Klyuch", 1);
  Build({}, true);
  EXPECT_EQ(mLevel->mDone, 1);
  EXPECT_NEAR(Item(1).GetModelPosition().x, -112.0f, 0.01f);
  EXPECT_NEAR(Item(1).GetModelPosition().z, -125.0f, 0.01f);
  Frames(*mLevel, 3);
  EXPECT_EQ(Wins(), 0);
  EXPECT_EQ(mLevel->OnAction(L"a_skip", 1), 1);
}

}  // namespace
