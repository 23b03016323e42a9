// The demo's opening clip and the hall lamp's mini game, played through the
// real game: a new game plays the clip with its two subtitle lines at their
// times (or the player skips it) and goes on into the chapter; in the hall a
// click on the lamp opens the mini-game frame, whose skip or close button
// brings the player back into the hall, where the chapter goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ChapterJourney.h"
#include "DisplayModes.h"
#include "Logic/EpisodInfo.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "WireJournal.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";

// The layout size of the window a probe run opened (the same rule the game
// uses), for the clip form, which is laid out against the screen's edges.
struct SLayout {
  float w = 0.0f, h = 0.0f;
};

SLayout LayoutOf(const std::string& ini) {
  const int width = wire::IniInt(ini, "Width", 0), height = wire::IniInt(ini, "Height", 0);
  SLayout l;
  ComputeLayoutSize(width, height, wire::IniInt(ini, "FullScreen", 0), wire::IniInt(ini, "Wide", 0), width, height, l.w,
                    l.h);
  return l;
}

// Where the clip form (Data/Interface/RolikInterfaceMenu.xml) puts its skip
// button for the demo's 16:9 clip: 430 units right of the middle, moved out
// with the screen's width past 1024, and in the middle of the top bar, which
// keeps at least 56 units between the picture and the screen's edge.
void ClipSkipButton(const SLayout& l, float& x, float& z) {
  x = 430.0f - (std::min(1280.0f, l.w) - 1024.0f) * -0.5f;
  float bar = (0.5625f * l.w - 512.0f) * 0.5f;
  if (l.h / 2.0f - 256.0f - bar < 56.0f) bar = l.h / 2.0f - 256.0f - 56.0f;
  z = (l.h / 2.0f + bar + 256.0f) / 2.0f;
}

// To the main menu, "Play", a new player's name and "OK": the story starts.
std::string NewGame(const wire::CScreen& screen) {
  std::string j = wire::ToMainMenu();
  j += screen.ClickMenuButton(wire::SMainMenu::kPlayZ);
  j += "frames 90\ntext \"Nora\"\nframes 2\n";
  j += screen.ClickInForm(-100, -80);  // "BOk"
  return j;
}

// The opening clip's first frame comes about 90 frames after "OK" (the cover
// fade over the menu takes one second); this is about a third of a second
// into the clip, before its closing fade starts at 0.8 s.
constexpr int kFramesToSkip = 110;

// The hall's lamp (Data/Level/Back_1.xml, drawn by the demo's art at 380,
// 160) and the frame's buttons (Data/MiniGame/MGButtons_v_01.xml), which
// stand on the screen, in interface units.
constexpr float kLampX = 380.0f, kLampZ = 160.0f;
constexpr float kFrameSkipX = 290.0f, kFrameCloseX = 440.0f, kFrameButtonZ = 330.0f;
// The hall's key, clicked afterwards to see the chapter go on.
constexpr float kKeyX = 120.0f, kKeyZ = -260.0f;

// "video-text KEY at T" lines of the clip, in order, as (key, time).
struct SShown {
  std::string key;
  float time;
};

std::vector<SShown> SubtitleNotes(const std::vector<std::string>& entries) {
  std::vector<SShown> out;
  for (const auto& e : entries) {
    char key[64] = {0};
    float t = 0.0f;
    const size_t at = e.find("video-text ");
    if (at == std::string::npos) continue;
    if (std::sscanf(e.c_str() + at, "video-text %63s at %f", key, &t) == 2) out.push_back({key, t});
  }
  return out;
}

struct SRun {
  std::string log;
  std::vector<std::string> entries;
  std::vector<std::string> trace;
};

void ExpectOnlyTheCloseFails(const std::vector<std::string>& entries) {
  for (const auto& e : entries)
    if (e.rfind("error|", 0) == 0) {
      EXPECT_EQ(e.rfind("error|Update game.|", 0), 0u) << e;
    }
}

SUserInfo Profile(const testsupport::CGameSession& game, const std::string& log) {
  SUserInfo nora;
  EXPECT_TRUE(wire::FindProfile(game, L"Nora", nora)) << log;
  return nora;
}

class ClipScenario : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::CGameSession probe(kDemo);
    testsupport::SGameRun run = probe.Run("frames 2\nclose\n");
    ASSERT_FALSE(run.timedOut) << run.output;
    const std::string ini = probe.ReadUserFile("game.ini");
    mScreen = std::make_unique<wire::CScreen>(ini);
    mLayout = LayoutOf(ini);
    ASSERT_TRUE(mScreen->Valid());
  }

  SRun Play(testsupport::CGameSession& game, const std::string& journal) {
    testsupport::SGameRun run = game.Run(journal);
    EXPECT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 0);
    SRun r;
    r.log = game.ReadUserFile("log.html");
    r.entries = testsupport::LogEntries(r.log);
    r.trace = game.TraceLines();
    return r;
  }

  std::unique_ptr<wire::CScreen> mScreen;
  SLayout mLayout;
};

}  // namespace

TEST_F(ClipScenario, TheOpeningClipShowsItsTwoLinesAtTheirTimesAndTheLaterOneWins) {
  testsupport::CGameSession game(kDemo);
  const SRun r = Play(game, NewGame(*mScreen) + "frames 300\nclose\nframes 30\n");
  ExpectOnlyTheCloseFails(r.entries);

  // Data/Roliki/intro.xml: intro_1 from 0.1 to 1.0 s, intro_2 from 0.6 to
  // 1.8 s. The first is shown in the first frame past 0.1 s; the second
  // takes over at 0.6 s while the first is still due, and nothing goes back
  // to the first; the line goes off once 1.8 s are over, as the clip closes.
  const std::vector<SShown> shown = SubtitleNotes(r.trace);
  ASSERT_EQ(shown.size(), 3u) << r.log;
  EXPECT_EQ(shown[0].key, "intro_1");
  EXPECT_GT(shown[0].time, 0.1f);
  EXPECT_LT(shown[0].time, 0.1f + 1.5f / 60.0f);
  EXPECT_EQ(shown[1].key, "intro_2");
  EXPECT_GE(shown[1].time, 0.6f - 1e-4f);
  EXPECT_LT(shown[1].time, 0.6f + 1.5f / 60.0f);
  EXPECT_EQ(shown[2].key, "off");
  EXPECT_GT(shown[2].time, 1.8f);
  EXPECT_LT(shown[2].time, 2.0f);

  // The clip is over before the chapter starts.
  const size_t off = wire::IndexOf(r.trace, "video-text off");
  const size_t chapter = wire::IndexOf(r.trace, "episode Chapter1 started");
  ASSERT_LT(chapter, r.trace.size()) << r.log;
  EXPECT_LT(off, chapter);

  const SUserInfo nora = Profile(game, r.log);
  EXPECT_EQ(nora.StepName, L"Step_003");
  EXPECT_EQ(nora.Progress.CurrentBack, L"Back_1.xml");
}

TEST_F(ClipScenario, TheClipsSkipButtonEndsItAndTheGameGoesOnIntoTheChapter) {
  float x = 0.0f, z = 0.0f;
  ClipSkipButton(mLayout, x, z);
  testsupport::CGameSession game(kDemo);
  // Skipped at about 0.33 s: the skip starts the closing fade (one second),
  // so the clip is over at about 1.35 s, where it would otherwise still run.
  // The window closes 1.35 s after the skip: the unskipped clip would only
  // end at 1.82 s and the chapter would not have started yet.
  std::string j = NewGame(*mScreen);
  j += "frames " + std::to_string(kFramesToSkip) + "\n";
  j += mScreen->Click(x, z);
  j += "frames 81\nclose\nframes 30\n";
  const SRun r = Play(game, j);
  ExpectOnlyTheCloseFails(r.entries);

  const std::vector<SShown> shown = SubtitleNotes(r.trace);
  ASSERT_FALSE(shown.empty()) << r.log;
  EXPECT_EQ(shown[0].key, "intro_1");
  // The clip never reached the end of its last line.
  for (const SShown& s : shown) EXPECT_NE(s.key, "off") << s.time;
  ASSERT_TRUE(wire::HasEntry(r.trace, "episode Chapter1 started")) << r.log;

  const SUserInfo nora = Profile(game, r.log);
  EXPECT_EQ(nora.StepName, L"Step_003");
  EXPECT_EQ(nora.Progress.CurrentBack, L"Back_1.xml");
  EXPECT_TRUE(nora.SavedRolik.empty());
}

// ---- the mini-game frame in the hall ------------------------------------------------

namespace {

struct SFrameButton {
  const char* label;
  float x;
  const char* note;  // what the game logs for the button
  bool solved;
};

void PrintTo(const SFrameButton& b, std::ostream* os) { *os << b.label; }

class MiniGameScenario : public ClipScenario, public testing::WithParamInterface<SFrameButton> {};

int LampClickMesh(SUserInfo& profile) {
  int visible = -1;  // stays -1 when the hall keeps no record of it
  profile.SceneSaves[L"Back_1.xml"].Objects.GetVisibleTri(L"S_Lamp", L"T_Lamp", visible);
  return visible;
}

}  // namespace

TEST_P(MiniGameScenario, TheLampsLockOpensInItsFrameAndItsButtonLeadsBackIntoTheHall) {
  const SFrameButton& button = GetParam();
  testsupport::CGameSession game(kDemo);
  // Into the hall, a click on the lamp: the scene fades to dark, the frame
  // opens, its overlay fades out over a second and the rules show. The
  // button, then the frame's closing fade and the scene's fade back; then
  // the lamp once more and the key.
  std::string j = wire::IntoHall(*mScreen);
  j += mScreen->ClickScene(kLampX, kLampZ);
  j += "wait 3\n";
  j += mScreen->Click(button.x, kFrameButtonZ);
  j += "wait 3\n";
  j += mScreen->ClickScene(kLampX, kLampZ);
  j += "wait 3\n";
  j += mScreen->ClickScene(kKeyX, kKeyZ);
  j += "frames 60\nclose\nframes 30\n";
  const SRun r = Play(game, j);
  ExpectOnlyTheCloseFails(r.entries);

  const size_t opened = wire::IndexOf(r.trace, "minigame Lock opened");
  ASSERT_LT(opened, r.trace.size()) << r.log;
  const size_t pressed = wire::IndexOf(r.trace, button.note);
  ASSERT_LT(pressed, r.trace.size()) << r.log;
  EXPECT_LT(opened, pressed);
  // An open lock takes no more clicks; a closed one opens again.
  size_t opens = 0;
  for (const auto& e : r.trace)
    if (e.find("minigame Lock opened") != std::string::npos) ++opens;
  EXPECT_EQ(opens, button.solved ? 1u : 2u) << r.log;

  SUserInfo nora = Profile(game, r.log);
  EXPECT_EQ(nora.StepName, L"Step_003");
  EXPECT_EQ(nora.Progress.CurrentBack, L"Back_1.xml");
  EXPECT_EQ(LampClickMesh(nora), button.solved ? 0 : 1);
  if (button.solved) {
    // Back in the hall, the chapter goes on: the key is found.
    EXPECT_EQ(wire::TaskState(nora, L"find", L"key"), SADANIE_DELETED);
  }
}

INSTANTIATE_TEST_SUITE_P(FrameButtons, MiniGameScenario,
                         testing::Values(SFrameButton{"skip", kFrameSkipX, "minigame Lock skipped", true},
                                         SFrameButton{"close", kFrameCloseX, "minigame Lock closed", false}),
                         [](const auto& info) { return std::string(info.param.label); });
