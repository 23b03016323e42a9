// The gallery chapter of the bonus part: the play menu's bonus opens the
// first hall; a picture leads to its level and back; the arch to the
// second hall and back; the door out ends the chapter, and the bonus goes
// on to the lock and the closing clip.
#include <gtest/gtest.h>

#include "GalleryJourney.h"

namespace {

const std::string kDemo = KEST_BINARY_DIR "/demo";

}  // namespace

TEST(GalleryScenario, TheHallsLeadToTheirLevelsAndTheDoorEndsTheChapter) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CGameSession game(kDemo);
  wire::PrepareBonusPlayer(game);
  std::string j = wire::IntoGallery(screen);
  j += wire::ClickObject("TPO_Back_Gallery_2", wire::kGalleryTravelSeconds);
  j += wire::ClickObject("TPO_Back_Gallery_1", wire::kGalleryTravelSeconds);
  j += wire::ClickObject("TPO_exit", 2.0);
  j += "frames 30\nclose\nframes 30\n";
  testsupport::SGameRun run = game.Run(j, 200);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;

  const auto trace = game.TraceLines();
  const std::string all = wire::TraceText(trace);
  const size_t gallery = wire::TraceIndex(trace, "step Step_004");
  const size_t first = wire::TraceIndex(trace, "scene Back_Gallery_1.xml", gallery);
  const size_t second = wire::TraceIndex(trace, "scene Back_Gallery_2.xml", first);
  const size_t back = wire::TraceIndex(trace, "scene Back_Gallery_1.xml", second);
  ASSERT_LT(gallery, trace.size()) << all;
  EXPECT_LT(first, second) << all;
  EXPECT_LT(second, back) << all;
  EXPECT_LT(back, wire::TraceIndex(trace, "action Back_Gallery_1.xml mc_portal_exit 1", back)) << all;
  // The door ends the chapter: the bonus part goes on to the lock.
  EXPECT_LT(back, wire::TraceIndex(trace, "step Step_006", back)) << all;
  const std::string log = game.ReadUserFile("log.html");
  for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(log))) ADD_FAILURE() << e;
}
