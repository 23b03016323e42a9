// The eighth hall's drag puzzles as a player sees them, through the SDL
// backend offscreen (build-test/screens/gallery_drag_*.png): each level as
// it opens and again with pieces taken, carried and put down by the mouse,
// one run a level. The pictures are checked by eye; the test checks that
// each was written and is not blank.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Scenario/DragJournal.h"
#include "Scenario/Screens/Offscreen.h"

namespace {

const std::string kDemo = KEST_BINARY_DIR "/demo";

// A level as it opens, then while played: "moves" takes the screen (for
// the pointer's pixels) and may take a picture in the middle.
struct SVisit {
  std::string level, name;
  std::function<std::string(const wire::CScreen&, const std::function<std::string(const std::string&)>&)> moves;
};

void PrintTo(const SVisit& v, std::ostream* os) { *os << v.level; }

class GalleryDragScreens : public testing::TestWithParam<SVisit> {};

}  // namespace

TEST_P(GalleryDragScreens, TheLevelIsPicturedAsItOpensAndWhilePlayed) {
  const SVisit& v = GetParam();
  testsupport::CGameSession game(kDemo);
  wire::PrepareBonusPlayer(game);
  std::string skip;
  const std::optional<wire::CScreen> started = screens::StartOffscreen(game, skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  ASSERT_TRUE(started);
  const wire::CScreen& screen = *started;
  screens::CShots shots("gallery_drag_");
  const auto shot = [&](const std::string& name) { return shots.Take(name); };
  std::string j = wire::IntoGallery(screen) + wire::FromFirstHallTo(8);
  if (v.name == "notes") j += shot("hall");
  j += wire::ClickObject("TPO_" + v.level, wire::kGalleryTravelSeconds) + shot(v.name) + v.moves(screen, shot) +
       shot(v.name + "_played") + "close\nframes 30\n";
  testsupport::SGameRun run = game.Run(j, 600);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(game.ReadUserFile("log.html"))))
    ADD_FAILURE() << e;
  shots.ExpectWritten();
}

namespace {

using Shot = std::function<std::string(const std::string&)>;

// Three notes moved (one held in the middle of its drag for the picture),
// then the lever: the playback's colours.
std::string Notes(const wire::CScreen& s, const Shot& shot) {
  std::string j = drag::MoveNote(s, 0, drag::kNoteStart[0], drag::kNoteRight[0]);
  j += drag::MoveNote(s, 2, drag::kNoteStart[2], -25);
  j += "move-object T_Nota_02\nframes 2\ndown left\nframes 2\n" + drag::MoveTo(s, drag::NoteX(1), -40) + "frames 3\n";
  j += shot("notes_held") + "up left\nwait 0.6\n";
  return j + wire::ClickObject("T_B2Dergalka", 5.0);
}

// The magnet carried halfway, then over the nail.
std::string Magnet(const wire::CScreen& s, const Shot& shot) {
  std::string j = wire::ClickObject("T_Magnit", 0.3) + drag::MoveTo(s, -20, -20) + "frames 10\n" + shot("magnet_held");
  return j + "move-object T_Gvozd_01\nframes 4\n" + shot("magnet_catch") + "wait 0.5\n";
}

// The last plane of the chain dragged: every plane moves.
std::string Planes(const wire::CScreen& s, const Shot& shot) {
  std::string j = drag::Carry(s, "TM_Samolet_03", drag::TrackX(3), 200, drag::TrackX(3), 170);
  j += "move-object TM_Samolet_01\nframes 2\ndown left\nframes 2\n" + drag::MoveTo(s, drag::TrackX(1), -60) +
       "frames 3\n" + shot("planes_stop") + "up left\nwait 0.3\n";
  return j;
}

// Weights and stones sent to their pans, one still in flight.
std::string Balance(const wire::CScreen&, const Shot& shot) {
  std::string j;
  for (const char* n : {"T_Girya20", "T_Girya10", "T_Kamen_02", "T_Kamen_05"}) j += wire::ClickObject(n, 0.4);
  j += "move-object T_Girya3\nframes 4\n" + shot("balance_hover");
  return j + "wait 2\n";
}

// Pieces put in place, one carried.
std::string Parchment(const wire::CScreen& s, const Shot& shot) {
  std::string j;
  for (int k : {0, 12, 1, 5, 8})
    j += drag::CarryPiece(s, k, drag::PieceX(k), drag::PieceZ(k), drag::kScatter[k][0], drag::kScatter[k][1]);
  j += "move-object T_Part_04\nframes 2\ndown left\nframes 1\nup left\nframes 2\n" + drag::MoveTo(s, -100, 0) +
       "frames 20\n" + shot("parchment_held");
  return j;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Hall8, GalleryDragScreens,
                         testing::Values(SVisit{"Back_2_MG", "notes", Notes}, SVisit{"Back_14_MG", "magnet", Magnet},
                                         SVisit{"Back_26_MG", "planes", Planes},
                                         SVisit{"Back_41_MG25", "balance", Balance},
                                         SVisit{"Back_12_MG17", "parchment", Parchment}),
                         [](const testing::TestParamInfo<SVisit>& info) { return info.param.name; });
