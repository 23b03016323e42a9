// The mirror ray: the board's file with its defaults and its refusals; a
// ray that grows to its length limit; mirrors lit by a ray tip reflecting
// by their state's angle (99: none); a click turning a mirror back one
// state on release; the crystal's win once; the skip's win states once.
#include <gtest/gtest.h>

#include <cmath>

#include "Levels/Level_26_MG2.h"
#include "Levels/MirrorsInfo.h"
#include "ScriptTestSupport.h"

namespace {

using qvxcore::ELogLevel;
using qvxcore::LogContains;

// ---- the file ----------------------------------------------------------------------------

TEST(MirrorsInfoFile, MissingKeysKeepTheirDefaultsAndKeysAreFoundInAnyLetterCase) {
  SMirrorsInfo info;
  // The root, its attribute and the mirror are written in different letter cases on purpose, and
  // the Other element must not be counted as a mirror.
  ASSERT_TRUE(
      info.ReadText("<mirrorsinfo mountz=\"-12.5\"><MIRROR hitmodelname=\"TM_A\"/><Other/></mirrorsinfo>", L"m.xml"));
  EXPECT_TRUE(info.HasRoot);
  // An absent setting stays an empty optional, so it can be told from a written zero. Model names
  // and angles have no such state and fall back to empty and 0.
  EXPECT_FALSE(info.IncomingRayAng);
  EXPECT_FALSE(info.RaySpeed);
  EXPECT_FALSE(info.MountX);
  ASSERT_TRUE(info.MountZ);
  EXPECT_EQ(*info.MountZ, -12.5f);
  ASSERT_EQ(info.Mirrors.size(), 1u);
  const SMirrorsInfo::SMirror& m = info.Mirrors[0];
  EXPECT_EQ(m.HitModelName.value_or(L""), L"TM_A");
  for (int s = 0; s < 4; ++s) {
    EXPECT_TRUE(m.ModelNames[s].empty());
    EXPECT_EQ(m.Angles[s], 0.0f);
  }
  EXPECT_FALSE(m.State);
  EXPECT_FALSE(m.WinState);

  // The same object is read again. Valid XML without the expected root is a successful read with
  // HasRoot false; only broken XML makes ReadText return false.
  EXPECT_TRUE(info.ReadText("<Other/>", L"m.xml"));
  EXPECT_FALSE(info.HasRoot);
  EXPECT_FALSE(info.ReadText("<MirrorsInfo", L"m.xml")) << "not XML";
  // The mirror from the first read must not survive the later ones.
  EXPECT_TRUE(info.Mirrors.empty());
}

TEST(MirrorsInfoFile, BadValuesAreLoggedAndRefused) {
  // A number is refused when it has no digits, is too large for a float, is nan or has text after
  // it, and the default then stays. A state out of range is different: 7 is logged but kept. 99 is
  // an ordinary angle to the reader and logs nothing.
  struct SCase {
    const char* attributes;  // of the one Mirror element
    const wchar_t* logged;   // empty: nothing logged
    float ang1;
    int state;  // -100: none
  } cases[] = {
      {"Ang1=\"0.5\" State=\"2\"", L"", 0.5f, 2},
      {"Ang1=\"half\"", L"Ang1=\"half\" is not a number", 0.0f, -100},
      {"Ang1=\"1e60\"", L"is not a number", 0.0f, -100},
      {"Ang1=\"nan\"", L"is not a number", 0.0f, -100},
      {"Ang1=\"2 3\"", L"is not a number", 0.0f, -100},
      {"State=\"one\"", L"is not a whole number", 0.0f, -100},
      {"State=\"7\"", L"State=7 is not a state 0 to 3", 0.0f, 7},
      {"Ang1=\"99\"", L"", 99.0f, -100},
  };
  for (const SCase& c : cases) {
    // Entries from the previous case would otherwise satisfy this one's search or spoil the check
    // that nothing was logged.
    qvxcore::ClearRecentLogEntries();
    SMirrorsInfo info;
    ASSERT_TRUE(info.ReadText(std::string("<MirrorsInfo><Mirror ") + c.attributes + "/></MirrorsInfo>", L"m.xml"));
    ASSERT_EQ(info.Mirrors.size(), 1u) << c.attributes;
    EXPECT_EQ(info.Mirrors[0].Angles[1], c.ang1) << c.attributes;
    EXPECT_EQ(info.Mirrors[0].State.value_or(-100), c.state) << c.attributes;
    if (*c.logged)
      EXPECT_TRUE(LogContains(ELogLevel::Warning, c.logged)) << c.attributes;
    else
      EXPECT_TRUE(qvxcore::GetRecentLogEntries().empty()) << c.attributes;
  }
}

TEST(MirrorsInfoFile, LongNamesAndMirrorsBeyondTheBoardAreLoggedAndLeftOut) {
  // 259 characters is the longest name kept, so the two strings sit on either side of the limit.
  const std::string fits(259, 'a'), tooLong(260, 'b');
  std::string text = "<MirrorsInfo><Mirror ModelName0=\"" + fits + "\" ModelName1=\"" + tooLong + "\" HitModelName=\"" +
                     tooLong + "\"/>";
  // With the named mirror in front this makes 20. The sixteen kept are that one and those with
  // angles 0 to 14, so the last holds 14.
  for (int i = 0; i < 19; ++i) text += "<Mirror Ang0=\"" + std::to_string(i) + "\"/>";
  text += "</MirrorsInfo>";
  qvxcore::ClearRecentLogEntries();
  SMirrorsInfo info;
  ASSERT_TRUE(info.ReadText(text, L"m.xml"));
  ASSERT_EQ(info.Mirrors.size(), SMirrorsInfo::kMaxMirrors);
  EXPECT_EQ(info.Mirrors[0].ModelNames[0].size(), 259u);
  EXPECT_TRUE(info.Mirrors[0].ModelNames[1].empty());
  // A refused hit model name leaves its optional empty, as if the key had been absent.
  EXPECT_FALSE(info.Mirrors[0].HitModelName);
  EXPECT_EQ(info.Mirrors.back().Angles[0], 14.0f) << "the first sixteen are kept, in order";
  EXPECT_TRUE(LogContains(ELogLevel::Warning, L"ModelName1 is longer than 259 characters"));
  EXPECT_TRUE(LogContains(ELogLevel::Warning, L"20 mirrors, a board holds 16"));
}

// ---- the board ---------------------------------------------------------------------------

class MirrorRay : public scripttest::ScriptScene {
 protected:
  // The incoming ray enters from the left along +x; mirror 1 sits at the
  // origin; the crystal waits above it.
  void Build(const std::string& file) {
    // An empty string writes no file, which gives the test of the missing file its case. The file
    // must be in place before Start, which reads it.
    if (!file.empty()) testsupport::WriteFile(mDir.Path() / "Data/Animation/a_b26_mg2_mirrors_info.xml", file);
    // The crystal's hit model is 40 high around z 300, so its lower edge is at 280. There are just
    // two lit models for the mirror, which leaves its third slot null.
    mLevel = Load<CLevel_26_MG2>("Back_26_MG2.xml", {{"A_Luch_04", "", 0, 460, 10, 10, 0.5f},
                                                     {"", "TM_B26MG2Luch04", 0, 300, 40, 40, 0},
                                                     {"S_M1_Flat", "TM_M1", 0, 0, 40, 40, 1},
                                                     {"S_M1_Up", "", 0, 0, 40, 40, 1},
                                                     {"S_Zerkalo1_01", "", 0, 0, 44, 44, 1.5f},
                                                     {"S_Zerkalo1_02", "", 0, 0, 44, 44, 1.5f}});
    // Clearing between Load and Start keeps the loading messages out, so tests see what Start
    // itself logs.
    qvxcore::ClearRecentLogEntries();
    Start(*mLevel);
  }
  static std::string Board(const char* mirror) {
    return std::string("<MirrorsInfo IncomingRayAng=\"0\" facRaySpeed=\"400\" MountX=\"-300\" MountZ=\"0\">") + mirror +
           "</MirrorsInfo>";
  }
  int Wins() const { return mLevel->Count(L"a_Back_26_MG2_complete"); }
  CLevel_26_MG2::CMirror& Mirror(int i) { return *mLevel->mMirrors[static_cast<size_t>(i)]; }

  std::unique_ptr<scripttest::CRecording<CLevel_26_MG2>> mLevel;
};

// Mirror 1 turns the ray up (state 0), sends none (state 1), starts in state 1.
const char kOneMirror[] =
    "<Mirror ModelName0=\"S_M1_Up\" ModelName1=\"S_M1_Flat\" Ang0=\"1.5707964\" Ang1=\"99\" Ang2=\"3.14\" "
    "Ang3=\"-1.5707964\" HitModelName=\"TM_M1\" State=\"1\" WinState=\"0\"/>";

TEST_F(MirrorRay, WithoutTheFileTheDefaultsStandTheFailureIsLoggedAndTheRayStopsAt1000After20Seconds) {
  Build("");
  EXPECT_TRUE(LogContains(ELogLevel::Error,
                          L"Some error occurred when trying to read "
                          L"Data\\Animation\\a_b26_mg2_mirrors_info.xml XML file."));
  EXPECT_TRUE(mLevel->mMirrors.empty());
  ASSERT_EQ(mLevel->mHitList.size(), 1u) << "only the crystal";
  EXPECT_EQ(mLevel->mRay.OriginX, 800.0f);
  EXPECT_EQ(mLevel->mRay.OriginY, 200.0f);
  EXPECT_EQ(mLevel->mRay.OriginZ, -300.0f);
  EXPECT_EQ(mLevel->mRay.TurnAngle, 1.6f);
  // The default ray grows by 50 a second: 19 seconds give 950. The next 70 frames would carry it
  // to about 1008, so it must have been cut at exactly 1000.
  Frames(*mLevel, 19 * 60);
  EXPECT_NEAR(mLevel->mRay.Length, 950.0f, 1.0f);
  Frames(*mLevel, 70);
  EXPECT_EQ(mLevel->mRay.Length, 1000.0f);
  Frames(*mLevel, 60);
  EXPECT_EQ(mLevel->mRay.Length, 1000.0f);
  EXPECT_EQ(Wins(), 0);
}

TEST_F(MirrorRay, AStateAngleOf99LightsTheMirrorButSendsNoRay) {
  Build(Board(kOneMirror));
  ASSERT_EQ(mLevel->mMirrors.size(), 1u);
  EXPECT_EQ(Mirror(0).State, 1);
  EXPECT_EQ(mLevel->mRay.OriginX, -300.0f);
  Frames(*mLevel, 120);
  EXPECT_EQ(Mirror(0).IsLit(), 1);
  // The ray starts at x -300 and the mirror's left edge is at -20, which gives 280. The tolerance
  // allows for a tip that moves in steps.
  EXPECT_NEAR(mLevel->mRay.Length, 280.0f, 4.01f) << "the incoming ray stops at the mirror";
  EXPECT_EQ(Mirror(0).Ray.Length, 0.0f);
  EXPECT_FALSE(mLevel->mCrystal.IsLit());
  EXPECT_EQ(Wins(), 0);
  EXPECT_NE(Mirror(0).LitModels[1], nullptr);
  EXPECT_EQ(Mirror(0).LitModels[2], nullptr) << "the scene holds no third lit model";
}

TEST_F(MirrorRay, AClickTurnsAMirrorBackOneStateOnReleaseAndTheReflectedRayReachesTheCrystalOnce) {
  Build(Board(kOneMirror));
  Frames(*mLevel, 60);
  PointAt(0, 0);
  PressLeft();
  Frames(*mLevel, 10);
  // The state changes on release, so ten frames with the button down must leave it alone while the
  // hover glow still rises.
  EXPECT_EQ(Mirror(0).State, 1) << "holding the button does nothing";
  EXPECT_GT(Mirror(0).Glow, 0.9f) << "the hover overlay";
  ReleaseLeft();
  Frame(*mLevel);
  // From state 1 one step back is 0, whose angle of a quarter turn sends the ray up to the
  // crystal.
  EXPECT_EQ(Mirror(0).State, 0);
  EXPECT_EQ(Mirror(0).Ray.TurnAngle, 1.5707964f);
  PointAt(-400, -400);
  Frames(*mLevel, 60);
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(mLevel->mCrystal.IsLit(), 1);
  // The crystal's lower edge is 280 above the mirror's middle; the range accepted is about 280 to
  // 288.
  EXPECT_NEAR(Mirror(0).Ray.Length, 284.0f, 4.01f);
  // Solved: clicks do nothing, the rays fade out after a second.
  PointAt(0, 0);
  PressLeft();
  Frame(*mLevel);
  ReleaseLeft();
  Frame(*mLevel);
  // Had this click been taken, the state would have gone from 0 round to 3.
  EXPECT_EQ(Mirror(0).State, 0);
  // Two and a half seconds cover both the wait and the fade. A fade of 1 means the rays are gone.
  Frames(*mLevel, 150);
  EXPECT_EQ(mLevel->mRayFade, 1.0f);
  EXPECT_EQ(Wins(), 1);

  // Turning the state back from 0 gives 3.
  Build(Board(kOneMirror));
  // Stepping back must wrap round, as -1 would be no valid index into the four models and angles.
  Mirror(0).SetState(0);
  Mirror(0).PrevState();
  EXPECT_EQ(Mirror(0).State, 3);
}

TEST_F(MirrorRay, TurningAMirrorRetractsTheRaysDownTheChain) {
  // Mirror 1 turns the ray up to mirror 2, which turns it right.
  const std::string two =
      "<Mirror ModelName0=\"S_M1_Up\" Ang0=\"1.5707964\" Ang1=\"99\" HitModelName=\"TM_M1\"/>"
      "<Mirror Ang0=\"-1.5707964\" HitModelName=\"TM_M2\"/>";
  testsupport::WriteFile(mDir.Path() / "Data/Animation/a_b26_mg2_mirrors_info.xml", Board(two.c_str()));
  // This board needs its own pieces, so Build is not used. The crystal at (400, 400) lies off both
  // reflected rays, so no win can interrupt the test.
  mLevel = Load<CLevel_26_MG2>("Back_26_MG2.xml", {{"A_Luch_04", "", 0, 460, 10, 10, 0.5f},
                                                   {"", "TM_B26MG2Luch04", 400, 400, 40, 40, 0},
                                                   {"S_M1_Up", "TM_M1", 0, 0, 40, 40, 1},
                                                   {"", "TM_M2", 0, 200, 40, 40, 1}});
  Start(*mLevel);
  Frames(*mLevel, 150);
  ASSERT_EQ(Mirror(1).IsLit(), 1);
  EXPECT_GT(Mirror(1).Ray.Length, 100.0f);
  // Turn angles add up along the chain: a quarter turn from mirror 1 and minus a quarter from
  // mirror 2 make exactly 0.
  EXPECT_EQ(Mirror(1).Ray.Angle(), 0.0f) << "up, then turned right";
  PointAt(0, 0);
  PressLeft();
  Frame(*mLevel);
  ReleaseLeft();
  Frame(*mLevel);  // mirror 1 now in state 3: angle 0, so its ray misses mirror 2
  // Neither mirror names a state, so they start in 0 and one click gives 3. The file has no Ang3
  // either, so the angle is 0 and the ray runs straight on.
  EXPECT_EQ(Mirror(0).State, 3);
  // Two frames are enough because the ray of a mirror no longer lit is cut to zero at once and
  // does not shrink slowly.
  Frames(*mLevel, 2);
  EXPECT_EQ(Mirror(1).IsLit(), 0);
  EXPECT_EQ(Mirror(1).Ray.Length, 0.0f);
}

TEST_F(MirrorRay, TheSkipAppliesTheWinStatesOnceAndTheRaysThenWinTheOrdinaryWay) {
  Build(Board(kOneMirror));
  EXPECT_EQ(mLevel->OnAction(L"a_skip", 1), 1);
  EXPECT_EQ(Mirror(0).State, 1) << "a test run changes nothing";
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  // The win state in the file is 0, while the mirror started in 1.
  EXPECT_EQ(Mirror(0).State, 0);
  // A state that is neither the start nor the win state shows whether the second skip touched the
  // mirror.
  Mirror(0).SetState(2);
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  EXPECT_EQ(Mirror(0).State, 2) << "the second skip of the visit does nothing";
  EXPECT_EQ(Wins(), 0);
  // The skip sets states and reports no win. With the right state back, the win still has to wait
  // for the ray to travel to the crystal.
  Mirror(0).SetState(0);
  Frames(*mLevel, 120);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(MirrorRay, TheShownSolvedFlagPutsTheWinStatesUpWithoutRaysOrInput) {
  // The flag is set before Build because Start decides by it whether the board is played or just
  // shown solved.
  SetFlag(L"find", L"b26_mg2_fake_game_complete", 1);
  Build(Board(kOneMirror));
  EXPECT_EQ(mLevel->mActive, 0);
  EXPECT_EQ(Mirror(0).State, 0);
  EXPECT_EQ(mLevel->mRayFade, 1.0f);
  Frames(*mLevel, 120);
  EXPECT_EQ(mLevel->mRay.Length, 0.0f);
  EXPECT_EQ(Wins(), 0);
}

TEST_F(MirrorRay, WithoutACursorNothingAdvances) {
  Build(Board(kOneMirror));
  // OnUpdate is called directly to pass a null cursor for a whole second.
  for (int i = 0; i < 60; ++i) mLevel->OnUpdate(1.0f / 60.0f, nullptr);
  EXPECT_EQ(mLevel->mRay.Length, 0.0f);
  // The step time stays at zero too, so no time is saved up that would make the ray leap once a
  // cursor is there.
  EXPECT_EQ(mLevel->mStepTime, 0.0f);
}

}  // namespace
