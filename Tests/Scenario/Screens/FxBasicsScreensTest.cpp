// The first effects room drawn for real (SDL backend, offscreen driver),
// reached through its picture in the gallery's first hall: three pictures
// a little apart in time differ inside every alcove, where the effects are,
// and stay the same on the wall around them; its sign leads back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Scenario/GalleryJourney.h"
#include "Scenario/Screens/Offscreen.h"
#include "Scenario/WireJournal.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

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

// A place of the room in the layout (x right, z up), centre and size.
struct SArea {
  const char* what;
  float x, z, w, h;
};
// The alcoves as the demo art paints them, each with its effect.
const SArea kAlcoves[] = {
    {"clock (frame loop)", -330, 175, 170, 170}, {"pendulum (up and down)", 0, 180, 140, 190},
    {"ball (model loop)", 330, 180, 160, 200},   {"lantern (texture loop)", -330, -95, 125, 190},
    {"screen (flip-book)", 0, -95, 210, 150},    {"sparks (particle pool)", 330, -80, 240, 200},
};
// Bare wall between the alcoves.
const SArea kWall[] = {{"wall between the top alcoves", -165, 160, 30, 200}, {"wall between the rows", 0, 22, 800, 14}};

// Pixels inside an area that differ clearly between two pictures.
int Differing(const SPicture& a, const SPicture& b, const SArea& r, float layoutW, float layoutH) {
  const int x0 = int(std::lround((r.x - r.w * 0.5f) * a.width / layoutW + a.width * 0.5f));
  const int x1 = int(std::lround((r.x + r.w * 0.5f) * a.width / layoutW + a.width * 0.5f));
  const int y0 = int(std::lround(a.height * 0.5f - (r.z + r.h * 0.5f) * a.height / layoutH));
  const int y1 = int(std::lround(a.height * 0.5f - (r.z - r.h * 0.5f) * a.height / layoutH));
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(a.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(a.width, x1); ++x) {
      const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c]));
      if (d > 24) ++n;
    }
  return n;
}

TEST(FxBasicsScreens, EveryEffectMovesAndTheWallStaysStill) {
  testsupport::CTempDir dir("fx-basics-screens");
  const fs::path demo = dir.Path() / "demo";
  fs::copy(KEST_BINARY_DIR "/demo", demo, fs::copy_options::recursive);
  const fs::path out = screens::Folder();

  testsupport::CGameSession game(demo);
  std::string skip;
  const std::optional<wire::CScreen> started = screens::StartOffscreen(game, skip, "0.05");
  if (!skip.empty()) GTEST_SKIP() << skip;
  ASSERT_TRUE(started);
  const wire::CScreen& screen = *started;

  // A player with the bonus unlocked into the gallery, then the room's picture.
  wire::PrepareBonusPlayer(game);
  std::string j = wire::IntoGallery(screen);
  j += wire::ClickObject("TPO_Back_Fx_Basics", wire::kGalleryTravelSeconds + 1.0);
  std::vector<fs::path> shots;
  for (int i = 1; i <= 3; ++i) {
    shots.push_back(out / ("fx_basics_" + std::to_string(i) + ".png"));
    fs::remove(shots.back());
    j += "screenshot \"" + shots.back().string() + "\"\nframes 1\nwait 0.45\n";
  }
  // The sign leads back to the first hall.
  j += wire::ClickObject("TPO_Back_Gallery_1", wire::kGalleryTravelSeconds);
  j += "close\nframes 10\n";
  testsupport::SGameRun run = game.Run(j, 600);
  ASSERT_FALSE(run.timedOut) << run.output;
  const std::string log = game.ReadUserFile("log.html");
  const std::string trace = testsupport::ReadFile(game.TraceFile());
  const size_t room = trace.find("scene Back_Fx_Basics.xml");
  ASSERT_NE(room, std::string::npos) << trace;
  EXPECT_NE(trace.find("scene Back_Gallery_1.xml", room), std::string::npos) << trace;

  std::vector<SPicture> pictures(3);
  for (size_t i = 0; i < 3; ++i) ASSERT_TRUE(Decode(shots[i], pictures[i])) << shots[i] << "\n" << log;
  // The layout's size, as the game derives it from its window.
  const float layoutW = screen.LayoutWidth(), layoutH = screen.LayoutHeight();
  for (const SArea& a : kAlcoves) {
    // Three pictures 0.45 s apart: a pendulum can be caught on both sides of
    // its turn in the same place, but never three times.
    const int moved = std::max(Differing(pictures[0], pictures[1], a, layoutW, layoutH),
                               Differing(pictures[1], pictures[2], a, layoutW, layoutH));
    EXPECT_GT(moved, 30) << a.what << " does not move";
  }
  for (const SArea& a : kWall)
    EXPECT_LT(Differing(pictures[0], pictures[2], a, layoutW, layoutH), 5) << a.what << " changes";
  // The room loads cleanly: no error names its files, models or settings.
  for (const std::string& e : testsupport::LogEntries(log)) {
    if (e.rfind("error|", 0) != 0) continue;
    for (const char* mine : {"fx_basics", "Fx_Basics", "fx_spark", "S_Clock", "S_Pendulum", "S_Ball", "S_Lantern",
                             "S_Screen", "S_Brazier", "PointsSystem", "MT_PARTICLE", "particle"})
      EXPECT_EQ(e.find(mine), std::string::npos) << e;
  }
}

}  // namespace
