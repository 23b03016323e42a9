// The meadow of sampled animations in the gallery's third hall: its picture
// opens it, the level's start plays the kite and the ball without a word in
// the log (the ball from its frame cache, the kite from its XML export), the
// bird flies, and the sign leads back to the hall.
#include <gtest/gtest.h>

#include "GalleryJourney.h"

namespace {

const std::string kDemo = KEST_BINARY_DIR "/demo";

}  // namespace

TEST(GalleryAnimationScenario, ThePictureOpensTheMeadowAndItsSignLeadsBack) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CGameSession game(kDemo);
  wire::PrepareBonusPlayer(game);
  std::string j = wire::IntoGallery(screen);
  j += wire::ClickObject("TPO_Back_Gallery_2", wire::kGalleryTravelSeconds);
  j += wire::ClickObject("TPO_Back_Gallery_3", wire::kGalleryTravelSeconds);
  j += wire::ClickObject("TPO_Back_Fx_Animation", wire::kGalleryTravelSeconds);
  j += "wait 6\n";  // the bird's flights and rests, the animations' loops
  j += wire::ClickObject("TPO_Back_Gallery_3", wire::kGalleryTravelSeconds);
  j += "frames 30\nclose\nframes 30\n";
  testsupport::SGameRun run = game.Run(j, 200);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;

  const auto trace = game.TraceLines();
  const std::string all = wire::TraceText(trace);
  const size_t hall = wire::TraceIndex(trace, "scene Back_Gallery_3.xml");
  const size_t meadow = wire::TraceIndex(trace, "scene Back_Fx_Animation.xml", hall);
  const size_t sign = wire::TraceIndex(trace, "action Back_Fx_Animation.xml mc_portal_Back_Gallery_3 1", meadow);
  ASSERT_LT(hall, trace.size()) << all;
  ASSERT_LT(meadow, trace.size()) << all;
  EXPECT_LT(wire::TraceIndex(trace, "action Back_Gallery_3.xml mc_portal_Back_Fx_Animation 1", hall), meadow) << all;
  ASSERT_LT(sign, trace.size()) << all;
  EXPECT_LT(wire::TraceIndex(trace, "scene Back_Gallery_3.xml", sign), trace.size()) << all;

  const std::string log = game.ReadUserFile("log.html");
  for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(log))) ADD_FAILURE() << e;
  // Both animations and the bird load as they are: no damaged cache, no
  // missing export, no bound hit.
  for (const char* text : {"Animation cache", "Animation file", "MaxAnimation", "MOVE_SPLINE", "out of range"})
    EXPECT_EQ(log.find(text), std::string::npos) << text;
}
