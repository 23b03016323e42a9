// Journals that address the demo's scene objects by name: the pointer goes
// to the click mesh (or model) of that name in the scene in front, a close-up
// before its level, and the trace tells what the clicks did.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChapterJourney.h"

namespace {

const std::string kDemo = KEST_BINARY_DIR "/demo";

size_t Find(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

}  // namespace

TEST(ObjectJournalScenario, ObjectsAreClickedByNameAndTheTraceFollows) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CGameSession game(kDemo);
  std::string j = wire::IntoHall(screen);
  // The desk by its click mesh; in the open close-up the letter, which is
  // the close-up's (the hall has no such object).
  j += "click-object TR_B1R1\n" + wire::Wait(wire::kCloseUpSeconds);
  j += "click-object t_letter\n" + wire::Wait(wire::kCloseUpDoneSeconds);
  j += "click-object TPO_garden\n" + wire::Wait(wire::kTravelSeconds);
  // A model's name works too (the shed has no click mesh of that name);
  // the desk is not in the garden: reported, and the journal goes on.
  j += "move-object S_Shed\nframes 2\nmove-object S_Desk\n";
  j += "click-object TPO_hall\n" + wire::Wait(wire::kTravelSeconds);
  j += "close\nframes 30\n";
  testsupport::SGameRun run = game.Run(j, 200);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;

  const std::vector<std::string> trace = game.TraceLines();
  std::string all;
  for (const auto& l : trace) all += l + "\n";
  const size_t hall = Find(trace, "scene Back_1.xml");
  const size_t desk = Find(trace, "scene Back_1_reg_1.xml");
  const size_t garden = Find(trace, "scene Back_Garden.xml");
  ASSERT_LT(hall, trace.size()) << all;
  EXPECT_LT(Find(trace, "step Step_002"), hall) << all;
  EXPECT_LT(hall, desk) << all;
  EXPECT_LT(desk, garden) << all;
  // An action's line is written when it has run: after what it caused.
  EXPECT_LT(desk, Find(trace, "action Back_1.xml mc_region_B1R1 1")) << all;
  EXPECT_LT(desk, Find(trace, "action Back_1.xml mc_portal_garden 1")) << all;
  // The garden has no desk: the line was passed over and the journal went
  // on to the arch back to the hall.
  const size_t missing =
      std::find_if(trace.begin(), trace.end(),
                   [](const std::string& l) {
                     return l.rfind("journal line ", 0) == 0 && l.find("no object S_Desk") != std::string::npos;
                   }) -
      trace.begin();
  EXPECT_LT(garden, missing) << all;
  EXPECT_LT(missing, Find(trace, "action Back_Garden.xml mc_portal_hall 1")) << all;
  // The level asks its close-up about its own actions first; that is no
  // action of the close-up's.
  EXPECT_EQ(Find(trace, "action Back_1_reg_1.xml mc_portal_garden 1"), trace.size()) << all;
  // A close-up is entered when it opens, not with its level.
  EXPECT_EQ(Find(trace, "scene Back_Garden_reg_1.xml"), trace.size()) << all;

  SUserInfo nora;
  ASSERT_TRUE(wire::FindProfile(game, L"Nora", nora));
  EXPECT_EQ(wire::TaskState(nora, L"find", L"letter"), SADANIE_DELETED);
}
