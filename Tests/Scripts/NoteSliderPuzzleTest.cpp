// The note slider: notes dragged up and down snap to the nearest line; the
// lever plays them, shows their colours and locks those on their lines;
// worked with every note right, it completes the puzzle.
#include <gtest/gtest.h>

#include <cstdio>

#include "Levels/Level_2_MG.h"
#include "Logic/SceneFactory.h"
#include "ScriptTestSupport.h"
#include "qvxgame/StaticObject3D.h"

namespace {

// Notes are 100 apart and 30 wide, so a click in one column cannot hit its neighbour. The index is
// 0 to 5, while piece and action names count from 1.
float NoteX(int i) { return -250.0f + 100.0f * static_cast<float>(i); }
// Where notes 1..6 start, and where they belong.
const float kStart[6] = {-175, -125, 25, -125, -175, 25};
// The lines lie 50 apart from 25 down to -175. No note starts on its right line: the distances are
// 150, 150, 100, 100, 200 and 100.
const float kRight[6] = {-25, 25, -75, -25, 25, -75};

std::string Name(const char* format, int n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, format, n);
  return buf;
}

// Builds six notes, each with a coin, a glow, a green part and an effect mark, and works them as a
// player would. The lever is worked through the two script actions that stand for it.
class NoteSliderPuzzle : public scripttest::ScriptScene {
 protected:
  void SetUp() override {
    ScriptScene::SetUp();
    std::vector<scripttest::SPiece> pieces = {{"S_Mebel1", "", 0, 0, 800, 400, 0.5f}};
    for (int i = 0; i < 6; ++i) {
      const int n = i + 1;
      pieces.push_back({Name("S_Moneta1_%02d", n), Name("T_Nota_%02d", n), NoteX(i), 0, 30, 30});
      pieces.push_back({Name("S_Glow_%02d", n), "", NoteX(i), 0, 40, 40});
      pieces.push_back({Name("S_NotaGreen_%02d", n), "", NoteX(i), 0, 30, 30});
      // The marks are loaded at the origin on purpose: the level has to move them to their columns
      // and right lines itself.
      pieces.push_back({Name("A_EffectNoti%02d", n), "", 0, 0, 10, 10});
    }
    mLevel = Load<CLevel_2_MG>("Back_2_MG.xml", pieces);
    Start(*mLevel);
  }
  float Z(int i) const { return mLevel->Notes[i].CoinZ(); }
  // Grabs note i, moves the mouse to z, lets go and waits for the slide.
  void DragNote(int i, float z, bool letGo = true) {
    // The grab is at the note's present height, so this works again after earlier drags. A note
    // that may not move simply stays, which several tests rely on.
    PointAt(NoteX(i), Z(i));
    PressLeft();
    Frame(*mLevel);
    PointAt(NoteX(i), z);
    Frame(*mLevel);
    // The button stays down here, and the caller has to release it.
    if (!letGo) return;
    ReleaseLeft();
    Frame(*mLevel);
    Frames(*mLevel, 25);
  }
  void Lever() {
    // The order matters: the first action takes the lever and blocks the notes, the second works
    // it and starts the judging. The frames between them stand for the player's pull.
    mLevel->RunAction(L"del_mouse_B2Dergalka", 0, nullptr, -1);
    Frames(*mLevel, 5);
    mLevel->RunAction(L"a_richag_cpp", 0, nullptr, -1);
  }
  int Ran(const wchar_t* action) const { return mLevel->Count(action); }

  std::unique_ptr<scripttest::CRecording<CLevel_2_MG>> mLevel;
};

TEST(NoteSliderFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseLevel> level(CreateLevel(L"Back_2_MG.xml"));
  EXPECT_NE(dynamic_cast<CLevel_2_MG*>(level.get()), nullptr);
}

TEST(NoteSliderSnap, AReleasedNoteSnapsToTheLineWhoseWindowHoldsIt) {
  const struct {
    // In these cases a line takes heights from 29 below it to 20 above it. So -4 goes up to 25,
    // though -25 is closer, and -5 goes down to -25; the same holds at -54 and -55, and so on
    // down.
    float z, line;
  } cases[] = {{25, 25},   {-3, 25},    {-4, 25},     {-5, -25},    {4, 25},      {-54, -25},   {-55, -75},
               {-75, -75}, {-104, -75}, {-105, -125}, {-125, -125}, {-154, -125}, {-155, -175}, {-175, -175}};
  for (const auto& c : cases) EXPECT_EQ(CLevel_2_MG::SnapLine(c.z), c.line) << c.z;
}

TEST_F(NoteSliderPuzzle, TheNotesStartOnTheirLinesWithTheirMarksOnTheRightHeights) {
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Z(i), kStart[i]) << i;
    EXPECT_EQ(mLevel->Notes[i].Target, kRight[i]) << i;
    EXPECT_EQ(mLevel->Notes[i].Movable, 1) << i;
    const qvxmath::Vec3 mark =
        mLevel->GetObjectByName(qvxcore::WideFromUtf8(Name("A_EffectNoti%02d", i + 1)))->GetPosition3D();
    EXPECT_FLOAT_EQ(mark.x, NoteX(i)) << i;
    EXPECT_FLOAT_EQ(mark.z, kRight[i]) << i;
  }
  EXPECT_EQ(mLevel->Active, 1);
}

TEST_F(NoteSliderPuzzle, ADraggedNoteFollowsTheMouseAndSlidesExactlyOntoItsLine) {
  DragNote(0, -60, false);
  EXPECT_FLOAT_EQ(Z(0), -60.0f);
  EXPECT_FLOAT_EQ(mLevel->GetStaticObject(L"S_NotaGreen_01")->GetPosition3D().z, -60.0f);  // its parts with it
  // A height beyond the lines is refused whole and not cut to the top line, so the note keeps its
  // last good height of -60.
  PointAt(NoteX(0), 60);  // above the top line: it stays
  Frame(*mLevel);
  EXPECT_FLOAT_EQ(Z(0), -60.0f);
  ReleaseLeft();
  Frame(*mLevel);
  EXPECT_EQ(mLevel->Notes[0].Moving, 1);
  // A sliding note cannot be grabbed again until it has reached its line.
  EXPECT_EQ(mLevel->Notes[0].Movable, 0);
  Frames(*mLevel, 25);
  // Exact equality is meant: the slide has to end by setting the line's own value, not by stopping
  // close to it. From -60 that line is -75.
  EXPECT_EQ(Z(0), -75.0f);  // exactly, coin and height alike
  EXPECT_EQ(mLevel->Notes[0].Height, -75.0f);
  EXPECT_EQ(mLevel->Notes[0].Movable, 1);
  DragNote(0, -3);
  EXPECT_EQ(Z(0), 25.0f);
}

TEST_F(NoteSliderPuzzle, TheLeverPlaysShowsTheColoursAndLocksTheRightNotes) {
  DragNote(0, -25);  // right
  DragNote(2, -25);  // one line above its own: orange
  Lever();
  EXPECT_EQ(mLevel->Playing, 1);
  // Five seconds reach past the end of the playback at 4.5 s.
  Frames(*mLevel, 60 * 5);
  EXPECT_EQ(Ran(L"a_start_molotochegi_from_cpp"), 1);
  EXPECT_EQ(Ran(L"a_nota_01_green"), 3);
  // This note stands at -25 and belongs at -75. One line, 50, is orange; the two notes below are
  // 150 and 100 away and turn red.
  EXPECT_EQ(Ran(L"a_nota_03_orange"), 3);
  EXPECT_EQ(Ran(L"a_nota_02_red"), 3);  // 150 away
  EXPECT_EQ(Ran(L"a_nota_04_red"), 3);  // two lines off
  EXPECT_EQ(Ran(L"a_open_richag_from_cpp"), 1);
  EXPECT_EQ(mLevel->Playing, 0);
  // The lock falls on notes that are right. The orange one can still be moved.
  EXPECT_EQ(mLevel->Notes[0].Movable, 0);
  EXPECT_EQ(mLevel->Notes[2].Movable, 1);
  // A locked note is not taken.
  DragNote(0, -75);
  EXPECT_EQ(Z(0), -25.0f);
  EXPECT_EQ(Ran(L"a_Back_2_MG_complete"), 0);
}

TEST_F(NoteSliderPuzzle, WhileTheLeverIsTakenNoNoteMoves) {
  mLevel->RunAction(L"del_mouse_B2Dergalka", 0, nullptr, -1);
  // The lever has been taken but not yet worked, and that is enough to block the drag: the note
  // stays on its starting line.
  DragNote(0, -25);
  EXPECT_EQ(Z(0), -175.0f);
}

TEST_F(NoteSliderPuzzle, ANewStartTakesTheNotesAgainAfterALeverLeftHalfWorked) {
  // The two rounds leave the lever at different points, once taken and once worked. Start must
  // clear both LeverWait and Playing, or the notes would stay blocked.
  for (const wchar_t* step : {L"del_mouse_B2Dergalka", L"a_richag_cpp"}) {
    mLevel->RunAction(step, 0, nullptr, -1);
    Start(*mLevel);
    EXPECT_EQ(mLevel->LeverWait, 0);
    EXPECT_EQ(mLevel->Playing, 0);
    DragNote(0, -25);
    EXPECT_EQ(Z(0), -25.0f) << std::wstring(step);
    Start(*mLevel);
  }
}

TEST_F(NoteSliderPuzzle, WithEveryNoteRightTheLeverCompletesASecondLaterWithoutHammers) {
  for (int i = 0; i < 6; ++i) DragNote(i, kRight[i]);
  Lever();
  // 58 frames are just under a second after the lever and 62 just over it, so the completion must
  // fall between the two checks.
  Frames(*mLevel, 58);
  EXPECT_EQ(Ran(L"a_Back_2_MG_complete"), 0);
  Frames(*mLevel, 4);
  EXPECT_EQ(Ran(L"a_Back_2_MG_complete"), 1);
  EXPECT_EQ(Ran(L"a_start_molotochegi_from_cpp"), 0);
  EXPECT_EQ(mLevel->Active, 0);
  // The puzzle is no longer active, so another second must not complete it again.
  Frames(*mLevel, 60);
  EXPECT_EQ(Ran(L"a_Back_2_MG_complete"), 1);
}

TEST_F(NoteSliderPuzzle, ASkipDuringThePlaybackWaitsForItsEndThenSlidesTheWrongNotesHome) {
  DragNote(0, -25);
  Lever();
  Frames(*mLevel, 60);
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  EXPECT_EQ(mLevel->SkipPending, 1);
  EXPECT_EQ(mLevel->Skipping, 0);
  // With the 60 frames before the skip this makes 275, or 4.58 s. The playback has just ended and
  // the slide of one second has begun but cannot be over.
  Frames(*mLevel, 60 * 3 + 35);  // to the playback's end at 4.5 s
  ASSERT_EQ(Ran(L"a_open_richag_from_cpp"), 1);
  EXPECT_EQ(mLevel->Skipping, 1);
  EXPECT_EQ(Ran(L"a_richag_for_skip"), 0);
  Frames(*mLevel, 70);  // a one-second slide
  EXPECT_EQ(Ran(L"a_richag_for_skip"), 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Z(i), kRight[i]) << i;
  // The skip puts the notes right but does not finish the puzzle; the lever still has to be
  // worked, and then completes as for a player.
  Lever();
  Frames(*mLevel, 70);
  EXPECT_EQ(Ran(L"a_Back_2_MG_complete"), 1);
  EXPECT_EQ(Ran(L"a_start_molotochegi_from_cpp"), 1);  // only the first playback
}

TEST_F(NoteSliderPuzzle, ASkipOutsideThePlaybackSlidesAtOnceAndANoteOffTheLinesPlaysNothing) {
  DragNote(1, -60, false);
  // The note is held at -60, which is no line, so there is nothing to play. Note 0 rests on its
  // line at -175 and does play.
  EXPECT_FALSE(mLevel->PlayNote(1));  // between two lines: no string
  EXPECT_TRUE(mLevel->PlayNote(0));
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  EXPECT_EQ(mLevel->Skipping, 1);
  EXPECT_FALSE(mLevel->Drag.IsDragging());  // the held note slides with the others
  // Letting go after the skip must not snap the note to the line nearest the mouse, as the skip
  // has ended the drag.
  ReleaseLeft();
  Frames(*mLevel, 70);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Z(i), kRight[i]) << i;
  EXPECT_EQ(Ran(L"a_richag_for_skip"), 1);
  EXPECT_EQ(mLevel->RunAction(L"a_skip", 1, nullptr, -1), 1);
  EXPECT_EQ(mLevel->Skipping, 0);  // a test run changes nothing
}

}  // namespace
