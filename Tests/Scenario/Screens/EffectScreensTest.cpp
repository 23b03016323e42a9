// The effect rooms drawn for real: a player with the bonus unlocked walks
// from the gallery's first hall to the effects hall and into each room
// through its picture, and a few frames of each are written as PNGs
// (screens/fx_*.png). Every effect's place on the screen must change between
// the frames: each one is drawn and moves.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Scenario/GalleryJourney.h"
#include "Scenario/Screens/Offscreen.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

const fs::path kScreens = KEST_BINARY_DIR "/screens";
constexpr int kFrames = 4;
constexpr const char* kFrameTime = "0.05";

// Where an effect shows, in scene units (x right, z up, centre and size).
struct SBox {
  const char* effect;
  float x, z, w, h;
};

struct SLevel {
  const char* level;
  // What the journal does once the level is open, before the first frame.
  std::string (*prepare)(const wire::CScreen&);
  std::vector<SBox> boxes;
};

// The key L brings a strike: the first frame shows the flash, the last the
// dark sky after it.
std::string StrikeNow(const wire::CScreen&) { return "key L\nframes 2\n"; }
// A click on the cat plays its jump.
std::string ClickCat(const wire::CScreen&) { return "click-object T_Cat\nframes 2\n"; }
// The rain needs nothing: it falls from the start.
std::string Nothing(const wire::CScreen&) { return ""; }

const std::vector<SLevel> kLevels = {
    {"Back_Fx_Lights",
     StrikeNow,
     {{"lamp", -380, 232, 160, 160},
      {"glitter", -330, -175, 180, 90},
      {"dust rays", -20, 40, 200, 500},
      {"sparks", 330, -80, 120, 80},
      {"lightning", 330, 230, 200, 240}}},
    {"Back_Fx_Motion",
     ClickCat,
     {{"morph", 380, 200, 140, 140},
      {"bird", 110, 215, 520, 120},
      {"water", 250, -250, 400, 80},
      {"ripple", -300, -120, 140, 200},
      {"floating", 200, -160, 200, 100},
      {"sway", -110, 125, 170, 80},
      {"cat", 380, 130, 160, 260}}},
    {"Back_Fx_Rain",
     Nothing,
     {{"rain left", -350, 100, 200, 300},
      {"rain right", 350, 0, 200, 300},
      {"rain over the street", 330, -220, 300, 160},
      {"sign", -190, 120, 160, 120}}},
};

fs::path FrameFile(const SLevel& level, int frame) {
  return kScreens / ("fx_" + std::string(level.level) + "_" + std::to_string(frame) + ".png");
}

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

// The window pixel of a scene point, read back from the journal's click.
void ToPixel(const wire::CScreen& s, float x, float z, int& px, int& py) {
  px = py = 0;
  std::sscanf(s.ClickScene(x, z).c_str(), "click %d %d", &px, &py);
}

// The share of the box's pixels that differ clearly between two pictures.
double ChangedShare(const wire::CScreen& s, const SPicture& a, const SPicture& b, const SBox& box) {
  int x0, y0, x1, y1;
  ToPixel(s, box.x - box.w / 2, box.z + box.h / 2, x0, y0);
  ToPixel(s, box.x + box.w / 2, box.z - box.h / 2, x1, y1);
  x0 = std::max(0, x0), y0 = std::max(0, y0);
  x1 = std::min(a.width - 1, x1), y1 = std::min(a.height - 1, y1);
  size_t changed = 0, all = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c]));
      changed += d > 24;
      ++all;
    }
  return all ? double(changed) / double(all) : 0.0;
}

class EffectScreens : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    fs::create_directories(kScreens);
    sDemo = std::make_unique<testsupport::CTempDir>("fx-screens");
    const fs::path demo = sDemo->Path() / "demo";
    fs::copy(KEST_BINARY_DIR "/demo", demo, fs::copy_options::recursive);
    testsupport::CGameSession game(demo);
    std::string skip;
    const std::optional<wire::CScreen> started = screens::StartOffscreen(game, skip, kFrameTime);
    if (!skip.empty()) {
      sSkipped = skip;
      return;
    }
    ASSERT_TRUE(started);
    sScreen = std::make_unique<wire::CScreen>(*started);

    wire::PrepareBonusPlayer(game);
    std::string j = wire::IntoGallery(*sScreen);
    j += wire::FromFirstHallTo(3);
    for (const SLevel& level : kLevels) {
      for (int f = 0; f < kFrames; ++f) fs::remove(FrameFile(level, f));
      j += wire::ClickObject(std::string("TPO_") + level.level, wire::kGalleryTravelSeconds);
      j += level.prepare(*sScreen);
      for (int f = 0; f < kFrames; ++f) j += "screenshot \"" + FrameFile(level, f).string() + "\"\nwait 0.25\n";
      j += wire::ClickObject("TPO_Back_Gallery_3", wire::kGalleryTravelSeconds);
    }
    j += "close\nframes 10\n";
    sRun = game.Run(j, 600);
    sLog = game.ReadUserFile("log.html");
  }
  static void TearDownTestSuite() { sDemo.reset(); }

  void SetUp() override {
    if (!sSkipped.empty()) GTEST_SKIP() << sSkipped;
    ASSERT_FALSE(sRun.timedOut) << sRun.output;
    EXPECT_EQ(sRun.exitCode, 0) << sRun.output;
  }

  static inline std::unique_ptr<testsupport::CTempDir> sDemo;
  static inline std::unique_ptr<wire::CScreen> sScreen;
  static inline testsupport::SGameRun sRun;
  static inline std::string sLog;
  static inline std::string sSkipped;
};

}  // namespace

TEST_F(EffectScreens, EveryEffectLoadsIsDrawnAndMoves) {
  for (const SLevel& level : kLevels) {
    SCOPED_TRACE(level.level);
    std::vector<SPicture> frames(kFrames);
    for (int f = 0; f < kFrames; ++f) ASSERT_TRUE(Decode(FrameFile(level, f), frames[size_t(f)])) << sLog;
    for (const SBox& box : level.boxes) {
      double most = 0;
      for (int a = 0; a < kFrames; ++a)
        for (int b = a + 1; b < kFrames; ++b)
          most = std::max(most, ChangedShare(*sScreen, frames[size_t(a)], frames[size_t(b)], box));
      EXPECT_GT(most, 0.02) << box.effect;
    }
  }
  // Every effect of the levels loaded.
  for (const char* text : {"is not available", "Load object", "No find object", "Invalid dynamic cast"})
    EXPECT_EQ(sLog.find(text), std::string::npos) << text << "\n" << sLog;
}
