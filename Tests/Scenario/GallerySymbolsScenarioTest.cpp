// The gallery's picture symbols, played through the journal: the buttons
// are clicked by name; a round of one button comes back to the start and
// solves nothing; the known sequence then completes the puzzle once and the
// chapter returns to the hall.
#include <gtest/gtest.h>

#include "GalleryJourney.h"

namespace {

const std::string kDemo = KEST_BINARY_DIR "/demo";

std::string Press(int button) { return wire::ClickObject("TM_B55Knopka" + std::to_string(button), 0.8); }

}  // namespace

TEST(GallerySymbolsScenario, AFullRoundOfOneButtonSolvesNothingAndTheKnownSequenceSolves) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CGameSession game(kDemo);
  wire::PrepareBonusPlayer(game);
  std::string j = wire::IntoGallery(screen);
  j += wire::ClickObject("TPO_Back_Gallery_2", wire::kGalleryTravelSeconds);
  j += wire::ClickObject("TPO_Back_55_MG7", wire::kGalleryTravelSeconds);
  for (int i = 0; i < 3; ++i) j += Press(1);
  j += "wait 1\n";
  for (int b : {2, 3, 2, 1, 4, 3}) j += Press(b);
  j += "wait " + std::to_string(wire::kGalleryTravelSeconds) + "\nclose\nframes 30\n";
  testsupport::SGameRun run = game.Run(j, 300);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;

  const auto trace = game.TraceLines();
  const std::string all = wire::TraceText(trace);
  const size_t level = wire::TraceIndex(trace, "scene Back_55_MG7.xml");
  ASSERT_LT(level, trace.size()) << all;
  const auto wins = wire::TraceWith(trace, "action Back_55_MG7.xml a_Back_55_MG7_complete");
  ASSERT_EQ(wins.size(), 1u) << all;
  EXPECT_EQ(wins[0], "action Back_55_MG7.xml a_Back_55_MG7_complete 1");
  const size_t win = wire::TraceIndex(trace, wins[0], level);
  EXPECT_LT(win, wire::TraceIndex(trace, "scene Back_Gallery_2.xml", win)) << all;

  SUserInfo nora;
  ASSERT_TRUE(wire::FindProfile(game, L"Nora", nora));
  EXPECT_EQ(wire::TaskState(nora, L"find", L"Back_55_MG7Completed"), SADANIE_OPEN);
  const std::string log = game.ReadUserFile("log.html");
  for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(log))) ADD_FAILURE() << e;
}
