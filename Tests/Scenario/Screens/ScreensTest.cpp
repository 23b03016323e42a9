// Screenshots of the demo drawn for real: one journal runs through the SDL
// backend on the offscreen video driver (software GL) and writes a picture
// of each screen into the build folder (screens/). Each must show a picture:
// it decodes, has enough colours, is neither one flat colour nor black, and
// differs from the other screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Scenario/ChapterJourney.h"
#include "Scenario/WireJournal.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";
const fs::path kScreens = KEST_BINARY_DIR "/screens";

// The software renderer is slow, the more so under the sanitizers: a long
// frame keeps the number of drawn frames small. Waits are in game seconds.
constexpr const char* kFrameTime = "0.05";

// A screen of the demo and how to get there from the screen before it.
struct SShot {
  const char* name;
  std::string (*steps)(const wire::CScreen&);
};

// Loading draws a frame a step, and the steps grow with the demo's scenes:
// the journeys' own way to the menu leaves room for them.
std::string ToMainMenu(const wire::CScreen&) { return wire::ToMainMenu(); }

// A new player into the hall, once the opening clip has played: the hall
// asks for the difficulty over its dimmed picture.
std::string ToDifficulty(const wire::CScreen& s) {
  std::string j = s.ClickMenuButton(wire::SMainMenu::kPlayZ);
  j += "wait 1.5\ntext \"Nora\"\nframes 2\n";
  j += s.ClickInForm(-100, -80);  // "BOk"
  return j + "wait 5\n";
}

// The casual game: the hall with its first tip.
std::string ToHall(const wire::CScreen& s) { return wire::ChooseCasual(s); }

// The desk of the hall opens its close-up.
std::string ToDeskCloseUp(const wire::CScreen& s) { return wire::OpenDesk(s) + "wait 0.5\n"; }

// The close-up's close button, then the library door of the hall.
std::string ToLibrary(const wire::CScreen& s) { return wire::CloseCloseUp(s) + wire::HallToLibrary(s) + "wait 2\n"; }

// The panel's journal button.
std::string ToJournal(const wire::CScreen& s) { return s.Click(-440, -310) + "wait 3\n"; }

// The panel's map button, which turns the open journal into the map.
std::string ToMap(const wire::CScreen& s) { return s.Click(-350, -310) + "wait 4\n"; }

const std::vector<SShot> kShots = {
    {"main_menu", ToMainMenu},     {"difficulty", ToDifficulty}, {"hall", ToHall}, {"closeup", ToDeskCloseUp},
    {"hidden_objects", ToLibrary}, {"journal", ToJournal},       {"map", ToMap},
};

fs::path ShotFile(const SShot& shot) { return kScreens / (std::string(shot.name) + ".png"); }

struct SPicture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

bool Decode(const fs::path& file, SPicture& out) {
  int n = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &out.width, &out.height, &n, 3);
  if (pixels == nullptr) return false;
  out.rgb.assign(pixels, pixels + size_t(out.width) * size_t(out.height) * 3);
  stbi_image_free(pixels);
  return true;
}

size_t PixelCount(const SPicture& p) { return p.rgb.size() / 3; }

uint32_t Pixel(const SPicture& p, size_t i) {
  return uint32_t(p.rgb[i * 3]) << 16 | uint32_t(p.rgb[i * 3 + 1]) << 8 | p.rgb[i * 3 + 2];
}

// The share of pixels that differ clearly between two pictures of one size.
double DifferentShare(const SPicture& a, const SPicture& b) {
  size_t differ = 0;
  for (size_t i = 0; i < a.rgb.size(); i += 3) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c]));
    if (d > 24) ++differ;
  }
  return double(differ) / double(PixelCount(a));
}

class Screens : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    fs::create_directories(kScreens);
    for (const SShot& shot : kShots) fs::remove(ShotFile(shot));
    testsupport::CGameSession game(kDemo);
    game.SetEnv("KEST_BACKEND", "sdl");
    game.SetEnv("SDL_VIDEODRIVER", "offscreen");
    game.SetEnv("KEST_FIXED_DT", kFrameTime);
    // The GL driver keeps allocations to the end of the process; they are
    // not ours to report.
    const char* asan = std::getenv("ASAN_OPTIONS");
    game.SetEnv("ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0");

    // The window the offscreen driver gives decides where the clicks go.
    testsupport::SGameRun probe = game.Run("frames 2\nclose\n");
    ASSERT_FALSE(probe.timedOut) << probe.output;
    const std::string log = game.ReadUserFile("log.html");
    if (log.find("SDL backend not available") != std::string::npos) {
      sSkipped = "no offscreen video driver here";
      return;
    }
    const wire::CScreen screen(game.ReadUserFile("game.ini"));
    ASSERT_TRUE(screen.Valid());

    std::string journal;
    for (const SShot& shot : kShots) {
      journal += shot.steps(screen);
      journal += "screenshot \"" + ShotFile(shot).string() + "\"\nframes 1\n";
    }
    journal += "close\nframes 10\n";
    sRun = game.Run(journal, 600);
    sLog = game.ReadUserFile("log.html");
  }

  void SetUp() override {
    if (!sSkipped.empty()) GTEST_SKIP() << sSkipped;
    ASSERT_FALSE(sRun.timedOut) << sRun.output;
    EXPECT_EQ(sRun.exitCode, 0) << sRun.output;
  }

  static inline testsupport::SGameRun sRun;
  static inline std::string sLog;
  static inline std::string sSkipped;
};

}  // namespace

TEST_F(Screens, EveryScreenShowsAPicture) {
  std::map<std::string, SPicture> pictures;
  for (const SShot& shot : kShots) {
    SCOPED_TRACE(shot.name);
    SPicture p;
    ASSERT_TRUE(Decode(ShotFile(shot), p)) << ShotFile(shot) << "\n" << sLog;
    ASSERT_GT(p.width, 0);
    ASSERT_GT(p.height, 0);
    std::set<uint32_t> colours;
    std::map<uint32_t, size_t> counts;
    double brightness = 0.0;
    for (size_t i = 0; i < PixelCount(p); ++i) {
      const uint32_t c = Pixel(p, i);
      colours.insert(c);
      ++counts[c];
      brightness += (p.rgb[i * 3] + p.rgb[i * 3 + 1] + p.rgb[i * 3 + 2]) / 3.0;
    }
    size_t most = 0;
    for (const auto& [c, n] : counts) most = std::max(most, n);
    EXPECT_GE(colours.size(), 64u);
    EXPECT_LT(double(most) / double(PixelCount(p)), 0.8) << "mostly one colour";
    EXPECT_GT(brightness / double(PixelCount(p)), 16.0) << "black";
    pictures.emplace(shot.name, std::move(p));
  }
  // Each screen differs from every other one: no step left the picture as it was.
  for (auto a = pictures.begin(); a != pictures.end(); ++a)
    for (auto b = std::next(a); b != pictures.end(); ++b) {
      ASSERT_EQ(a->second.width, b->second.width);
      ASSERT_EQ(a->second.height, b->second.height);
      EXPECT_GT(DifferentShare(a->second, b->second), 0.1) << a->first << " and " << b->first;
    }
}
