// A new player's first moments in the hall, played through the real game:
// the hall asks for the casual or the expert game; in the casual game the
// first tip then lets only the desk take clicks until the desk is opened,
// while the expert game shows no tips and blocks nothing. The question
// itself holds the game behind it and takes one answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include "ChapterJourney.h"
#include "Logic/EpisodInfo.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "WireJournal.h"

namespace {

const std::filesystem::path kDemo = KEST_BINARY_DIR "/demo";

// The hall's key and candle (Data/Level/Back_1.xml).
constexpr float kKeyX = 120.0f, kKeyZ = -260.0f;
constexpr float kCandleX = -480.0f, kCandleZ = -60.0f;

struct SChoice {
  const char* label;
  float buttonX;  // in the difficulty form (Data/Interface/SelectDifficultyMenu.xml)
  int difficulty, tips;
  int keyBeforeDesk;  // the key's task after a click on it before the desk was opened
};

void PrintTo(const SChoice& c, std::ostream* os) { *os << c.label; }

class FirstTipScenario : public testing::TestWithParam<SChoice> {};

}  // namespace

TEST_P(FirstTipScenario, TheChoiceDecidesWhetherTheFirstTipHoldsTheHallToTheDesk) {
  const SChoice& c = GetParam();
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  std::string j = wire::ToMainMenu();
  j += screen.ClickMenuButton(wire::SMainMenu::kPlayZ);
  j += "frames 90\ntext \"Nora\"\nframes 2\n";
  j += screen.ClickInForm(-100, -80);  // "BOk"
  j += "frames 300\n";
  j += screen.ClickInForm(c.buttonX, -60) + "frames 60\n";
  j += wire::Wait(1.0);                      // the tip comes half a second after the choice
  j += wire::ClickAt(screen, kKeyX, kKeyZ);  // held back while the tip is up
  j += wire::OpenDesk(screen) + wire::CloseCloseUp(screen);
  j += wire::ClickAt(screen, kCandleX, kCandleZ);  // the tip is over
  j += "close\nframes 30\n";

  testsupport::CGameSession game(kDemo);
  const testsupport::SGameRun run = game.Run(j);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0);
  const std::string log = game.ReadUserFile("log.html");
  const auto entries = testsupport::LogEntries(log);
  for (const auto& e : wire::UnexpectedErrors(entries)) ADD_FAILURE() << e;
  const auto trace = game.TraceLines();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "difficulty offered"), 1) << log;

  SUserInfo nora;
  ASSERT_TRUE(wire::FindProfile(game, L"Nora", nora)) << log;
  EXPECT_EQ(nora.Difficulty, c.difficulty);
  EXPECT_EQ(nora.ShowTips, c.tips);
  EXPECT_EQ(wire::TaskState(nora, L"find", L"key"), c.keyBeforeDesk) << log;
  EXPECT_EQ(wire::TaskState(nora, L"find", L"candle"), SADANIE_DELETED) << log;
}

INSTANTIATE_TEST_SUITE_P(Choices, FirstTipScenario,
                         testing::Values(SChoice{"casual", -110.0f, DIFFICULTY_CASUAL, 1, SADANIE_OPEN},
                                         SChoice{"expert", 110.0f, DIFFICULTY_EXPERT, 0, SADANIE_DELETED}),
                         [](const auto& info) { return std::string(info.param.label); });

// The question holds the game while it is up (the hint's recharge does not
// run behind it), and it takes one answer: a second click while it closes
// changes nothing.
TEST(FirstChoiceScenario, TheQuestionHoldsTheGameAndTakesOneAnswer) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  std::string j = wire::NewGameToHall(screen);
  j += wire::Wait(40.0);
  j += screen.ClickInForm(-110, -60) + "frames 3\n";  // casual
  j += screen.ClickInForm(110, -60) + "frames 60\n";  // expert, while the form closes
  j += wire::Wait(10.0) + "close\nframes 30\n";

  testsupport::CGameSession game(kDemo);
  const testsupport::SGameRun run = game.Run(j);
  ASSERT_FALSE(run.timedOut) << run.output;
  const std::string log = game.ReadUserFile("log.html");
  for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(log))) ADD_FAILURE() << e;
  SUserInfo nora;
  ASSERT_TRUE(wire::FindProfile(game, L"Nora", nora)) << log;
  EXPECT_EQ(nora.Difficulty, DIFFICULTY_CASUAL);
  EXPECT_EQ(nora.ShowTips, 1);
  // Forty seconds went by under the question, then ten after it. The hint
  // charges once the opening clip has faded from over the hall (a few
  // seconds), so only part of the last ten counted.
  EXPECT_GT(nora.HintTimer, 2.0f);
  EXPECT_LT(nora.HintTimer, 11.0f);
}
