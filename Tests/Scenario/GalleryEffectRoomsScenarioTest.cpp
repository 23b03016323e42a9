// The gallery's effects hall played through the real game: from the first
// hall through the arch to the effects hall, then each effect room entered
// through its picture and left by its sign back to the hall. In the motion
// room the cat is clicked and jumps; at the pond the valve starts the stream.
// The trace shows every room, its click actions and every way back; the log
// shows that every effect of the rooms loaded.
#include <gtest/gtest.h>

#include "GalleryJourney.h"

namespace {

const std::string kDemo = KEST_BINARY_DIR "/demo";

struct SRoom {
  const char* level;      // the room's level name
  const char* click;      // a click mesh to click while in the room, or null
  const char* clickLine;  // the trace line that click gives (the cat's action returns 0)
};

const SRoom kRooms[] = {
    {"Back_Fx_Lights", nullptr, nullptr},
    {"Back_Fx_Motion", "T_Cat", "action Back_Fx_Motion.xml mc_click_cat 0"},
    {"Back_Fx_Fire", nullptr, nullptr},
    {"Back_Fx_Wind", nullptr, nullptr},
    {"Back_Fx_Water", "T_Valve", "action Back_Fx_Water.xml mc_click_valve 1"},
    {"Back_Fx_Rain", nullptr, nullptr},
};

}  // namespace

TEST(GalleryEffectRooms, EachRoomOpensFromItsPictureAndLeadsBackToTheHall) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CGameSession game(kDemo);
  wire::PrepareBonusPlayer(game);
  std::string j = wire::IntoGallery(screen);
  j += wire::FromFirstHallTo(3);
  for (const SRoom& room : kRooms) {
    j += wire::ClickObject(std::string("TPO_") + room.level, wire::kGalleryTravelSeconds + 0.5);
    if (room.click) j += wire::ClickObject(room.click, 1.0);
    j += wire::ClickObject("TPO_Back_Gallery_3", wire::kGalleryTravelSeconds);
  }
  j += "frames 10\nclose\nframes 30\n";
  testsupport::SGameRun run = game.Run(j, 300);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;

  const auto trace = game.TraceLines();
  const std::string all = wire::TraceText(trace);
  size_t at = wire::TraceIndex(trace, "scene Back_Gallery_3.xml");
  ASSERT_LT(at, trace.size()) << all;
  for (const SRoom& room : kRooms) {
    SCOPED_TRACE(room.level);
    const std::string file = std::string(room.level) + ".xml";
    const size_t picture =
        wire::TraceIndex(trace, "action Back_Gallery_3.xml mc_portal_" + std::string(room.level) + " 1", at);
    const size_t inside = wire::TraceIndex(trace, "scene " + file, picture);
    ASSERT_LT(inside, trace.size()) << all;
    EXPECT_LT(picture, inside) << all;
    if (room.clickLine) EXPECT_LT(wire::TraceIndex(trace, room.clickLine, inside), trace.size()) << all;
    const size_t sign = wire::TraceIndex(trace, "action " + file + " mc_portal_Back_Gallery_3 1", inside);
    const size_t back = wire::TraceIndex(trace, "scene Back_Gallery_3.xml", sign);
    ASSERT_LT(back, trace.size()) << all;
    EXPECT_LT(sign, back) << all;
    at = back;
  }
  const std::string log = game.ReadUserFile("log.html");
  for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(log))) ADD_FAILURE() << e;
  for (const char* text : {"is not available", "Load object", "No find object", "Invalid dynamic cast"})
    EXPECT_EQ(log.find(text), std::string::npos) << text;
}
