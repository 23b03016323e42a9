// The owl's talk in the demo's garden: a click on the owl starts the dialog;
// its subtitles come in their order, the owl speaks during each line, the
// talk's timed action lets a feather fall, and its end brings the panel
// back. The talk is played to its end, skipped line by line by clicks, and
// ended by the panel's skip button.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChapterJourney.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";
constexpr float kSkipDialogX = 420.0f, kSkipDialogZ = -300.0f;  // the panel's "BSkipDialog"

// The trace lines that start with one of the prefixes, in their order.
std::vector<std::string> Picked(const std::vector<std::string>& lines, const std::vector<std::string>& prefixes) {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    for (const std::string& p : prefixes)
      if (line.rfind(p, 0) == 0) out.push_back(line);
  return out;
}

const std::vector<std::string> kTalk = {"dialog-text",
                                        "action Back_Garden.xml mc_click_owl",
                                        "action Back_Garden.xml a_owl_talk",
                                        "action Back_Garden.xml a_dialog_start_talk",
                                        "action Back_Garden.xml a_dialog_stop_talk",
                                        "action Back_Garden.xml a_owl_feather",
                                        "action Back_Garden.xml a_dialog_end"};

class DialogScenario : public testing::Test {
 protected:
  // The journal into the garden, the click on the owl, then what `talk`
  // adds; the talk's trace lines.
  template <class FTalk>
  std::vector<std::string> Play(FTalk talk) {
    const wire::CScreen screen = wire::ProbeScreen(kDemo);
    EXPECT_TRUE(screen.Valid());
    std::string j = wire::IntoHall(screen) + wire::HallToGarden(screen);
    j += wire::ClickAt(screen, wire::SChapter::kOwlX, wire::SChapter::kOwlZ, 0.5) + talk(screen);
    j += "close\nframes 30\n";
    const testsupport::SGameRun run = mGame.Run(j, 240);
    EXPECT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    mLog = mGame.ReadUserFile("log.html");
    for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(mLog))) ADD_FAILURE() << e;
    return Picked(mGame.TraceLines(), kTalk);
  }
  testsupport::CGameSession mGame{kDemo};
  std::string mLog;
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

}  // namespace

TEST_F(DialogScenario, TheOwlsTalkPlaysToItsEnd) {
  const auto lines = Play([](const wire::CScreen&) { return wire::Wait(9.0); });
  const std::vector<std::string> expected = {
      "action Back_Garden.xml mc_click_owl 0",  // it stays clickable
      "action Back_Garden.xml a_owl_talk 1",
      "dialog-text owl_1",
      "action Back_Garden.xml a_dialog_start_talk 1",
      "action Back_Garden.xml a_dialog_stop_talk 1",
      "dialog-text off",
      "dialog-text owl_2",
      "action Back_Garden.xml a_dialog_start_talk 1",
      "action Back_Garden.xml a_owl_feather 1",
      "action Back_Garden.xml a_dialog_stop_talk 1",
      "dialog-text off",
      "action Back_Garden.xml a_dialog_end 1",
  };
  ASSERT_EQ(lines.size(), expected.size()) << Lines(lines) << mLog;
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << i << "\n" << Lines(lines);
}

bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const auto& l : lines)
    if (l.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST_F(DialogScenario, AClickSkipsToTheNextLineAndAnotherEndsTheTalk) {
  const auto lines = Play([](const wire::CScreen& screen) {
    std::string j = wire::Wait(1.5);
    j += wire::ClickAt(screen, 480.0f, 380.0f, 0.2);  // anywhere: on to the second line
    j += wire::ClickAt(screen, 480.0f, 380.0f, 2.0);  // no later skip point: the end
    return j;
  });
  ASSERT_TRUE(Has(lines, "dialog-text owl_1")) << Lines(lines) << mLog;
  // The click jumped to the second line's skip point (3.4 - 0.1) at once.
  EXPECT_TRUE(Has(lines, "dialog-text owl_2 at 3.30")) << Lines(lines);
  // The feather's moment (4.5 s) was never reached.
  EXPECT_FALSE(Has(lines, "action Back_Garden.xml a_owl_feather")) << Lines(lines);
  EXPECT_EQ(lines.back().rfind("action Back_Garden.xml a_dialog_end 1", 0), 0u) << Lines(lines);
}

TEST_F(DialogScenario, TheSkipButtonEndsTheTalkInItsFirstLine) {
  const auto lines = Play([](const wire::CScreen& screen) {
    return wire::Wait(1.5) + wire::ClickAt(screen, kSkipDialogX, kSkipDialogZ, 2.0);
  });
  ASSERT_TRUE(Has(lines, "dialog-text owl_1")) << Lines(lines) << mLog;
  EXPECT_FALSE(Has(lines, "dialog-text owl_2")) << Lines(lines);
  EXPECT_EQ(lines.back().rfind("action Back_Garden.xml a_dialog_end 1", 0), 0u) << Lines(lines);
}
