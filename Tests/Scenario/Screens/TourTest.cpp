// The screen tour: one journal plays the demo through the SDL backend on the
// offscreen video driver at 1280 x 960 and at 1024 x 768, from the logos
// through the menus, the hall, the pause and options, the journal, the map,
// the scroll library and the library's hidden-object shelf to the chapter's
// end, the bonus choice, the extras, the profiles and the exit question, and
// writes a picture of every screen and overlay into the build folder
// (screens/tour/<size>/) and a contact sheet of them all (screens/tour.png).
// Those pictures are for a person to look at; what a program can judge is
// judged here: the log holds only what the game prescribes on a machine
// without a sound card, every control a player can click shows something
// where it is clicked, and a control with a hover look changes under the
// pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Scenario/ChapterEnd.h"
#include "Scenario/ChapterJourney.h"
#include "Scenario/WireJournal.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";
const fs::path kScreens = KEST_BINARY_DIR "/screens";
const fs::path kSource = KEST_SOURCE_DIR;

// Long frames keep the software renderer's work small (the game takes at
// most 0.05 s a frame); waits are in game seconds.
constexpr const char* kFrameTime = "0.05";

// Where the pointer rests while a screen is taken: the window's top left
// corner, away from every control.
constexpr const char* kRest = "move 1 1\n";

// A control of a form to check on a screen: the layout file, the control's
// name, and where the form's centre stands in the layout.
struct SControl {
  const char* form;
  const char* name;
  float originX, originZ;
};

struct SBox {
  float x = 0, z = 0, w = 0, h = 0;
  bool hover = false;
};

// An attribute of one element's text; empty when it has none.
std::string Attribute(const std::string& element, const std::string& name) {
  const std::regex re("\\s" + name + "=\"([^\"]*)\"", std::regex::icase);
  std::smatch m;
  return std::regex_search(element, m, re) ? m[1].str() : std::string();
}
float Number(const std::string& element, const std::string& name) {
  const std::string v = Attribute(element, name);
  return v.empty() ? 0.0f : std::stof(v);
}

// The control's box in the layout, from its form file.
bool ControlBox(const SControl& c, SBox& out) {
  const std::string text = testsupport::ReadFile(kSource / "Demo/Data/Interface" / c.form);
  const std::regex tag("<[A-Za-z]+\\s[^>]*>");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it) {
    const std::string e = it->str();
    if (e.rfind("<Form", 0) == 0 || Attribute(e, "Name") != c.name) continue;
    out.x = c.originX + Number(e, "X");
    out.z = c.originZ + Number(e, "Z");
    out.w = Number(e, "Width");
    out.h = Number(e, "Height");
    out.hover = !Attribute(e, "SpriteHover").empty() || !Attribute(e, "ModelHover").empty();
    return out.w > 0 && out.h > 0;
  }
  return false;
}

// A stop of the tour: the steps from the stop before, the screen's name, and
// the controls that screen offers.
struct SStop {
  std::string name;
  std::string steps;
  std::vector<SControl> controls;
  // Whether the pointer goes to rest before the picture (the panel, say,
  // slides away without it).
  bool rest = true;
};

// Sliding forms come to rest a few units off the centre.
SControl InForm(const char* form, const char* name) { return {form, name, wire::kFormRestX, wire::kFormRestZ}; }

std::vector<SControl> FormControls(const char* form, std::initializer_list<const char*> names) {
  std::vector<SControl> out;
  for (const char* n : names) out.push_back(InForm(form, n));
  return out;
}

// The main menu's column moves down with the layout's height (see
// wire::CScreen::ClickMenuButton).
std::vector<SControl> MenuControls(float layoutH) {
  const float shift = (std::min(960.0f, layoutH) - 768.0f) * -0.5f;
  std::vector<SControl> out;
  for (const char* n : {"B_play", "B_options", "B_changePlayer", "B_quit", "B_extras"})
    out.push_back({"MainMenu.xml", n, 0.0f, shift});
  return out;
}

// The game panel keeps to the bottom edge of the layout: its places are
// those of a 768-high layout, moved down with a taller one.
float PanelShift(float layoutH) { return 384.0f - layoutH * 0.5f; }

std::vector<SControl> PanelControls(float layoutH) {
  std::vector<SControl> out;
  for (const char* n : {"BMenu", "BDnevnik", "BMap", "BHint"})
    out.push_back({"GamePanel.xml", n, 0.0f, PanelShift(layoutH)});
  return out;
}

// The options form moves its Apply and Cancel 91 units right of where its
// layout puts them.
std::vector<SControl> OptionsControls() {
  std::vector<SControl> out = FormControls(
      "OptionsMenu.xml",
      {"SlayderMusik", "SlayderSound", "SlayderSreda", "CheckFull", "CheckCursor", "CheckWide", "BLeft", "BRight"});
  for (const char* n : {"BApply", "BCancel"})
    out.push_back({"OptionsMenu.xml", n, wire::kFormRestX + 91.0f, wire::kFormRestZ});
  return out;
}

using wire::Wait;
using SCE = wire::SChapterEnd;
using SC = wire::SChapter;

// The tour from the first start (no profile) to the exit question.
std::vector<SStop> Tour(const wire::CScreen& s, float layoutH) {
  const auto menuClick = [&](float z) { return s.ClickMenuButton(z); };
  const float down = PanelShift(layoutH);
  // A click on the panel, and a press that rests the pointer there first
  // (the panel slides up under it).
  const auto panel = [&](float x, float z) { return s.Click(x, z + down); };
  const auto press = [&](float x, float z, double seconds = 1.5) { return wire::PressAt(s, x, z + down, seconds); };
  const auto hover = [&](float x, float z) { return "move" + s.Click(x, z).substr(5); };
  std::vector<SStop> t;
  t.push_back({"logos", "frames 30\n", {}});
  t.push_back({"loading", "frames 45\n", {}});
  // Loading steps through every scene of the catalogue; the notice comes
  // once it is done, so the wait grows with the gallery.
  t.push_back({"no_sound", "frames 400\n", {{"NoSound.xml", "BOk", 0.0f, 0.0f}}});
  t.push_back({"start_screen", s.Click(0, -60) + "wait 3\n", {}});
  t.push_back({"intro", "click 10 10\nwait 3\n", {}});
  t.push_back({"main_menu", Wait(CMainMenu::kIntroLength + 2.5), MenuControls(layoutH)});
  t.push_back({"name_window", menuClick(wire::SMainMenu::kPlayZ) + "wait 1.5\ntext \"Nora\"\nframes 2\n",
               FormControls("UserNameMenu.xml", {"EditName", "BOk", "BCancel"})});
  t.push_back({"opening_clip", s.ClickInForm(-100, -80) + "wait 1.5\n", {}});
  t.push_back({"difficulty", "wait 4\n", FormControls("SelectDifficultyMenu.xml", {"BCasual", "BExpert"})});
  t.push_back({"hall_tip", wire::ChooseCasual(s) + Wait(1.0), {}});
  t.push_back({"closeup", wire::OpenDesk(s), {}});
  t.push_back({"hall", wire::CloseCloseUp(s), {}});
  // The candle found flies into the inventory strip (a second's flight):
  // the picture catches it on its way.
  t.push_back({"find_flight", s.ClickScene(SCE::kCandleX, SCE::kCandleZ) + "frames 8\n", {}});
  t.push_back({"panel_open",
               "wait 2\n" + wire::ClickAt(s, SCE::kKeyX, SCE::kKeyZ) + wire::OpenDesk(s) + wire::TakeLetter(s) +
                   wire::ClickAt(s, SC::kAmulet1X, SC::kAmulet1Z) + hover(0, -340 + down) + "wait 1.5\n",
               PanelControls(layoutH), false});
  t.push_back({"hint", panel(430, -340) + "frames 20\n", {}});
  // The casual game's tip on the lock comes first; its OK closes it.
  t.push_back(
      {"minigame", Wait(3.0) + s.ClickScene(SCE::kLampX, SCE::kLampZ) + Wait(3.0) + s.Click(140, -77) + Wait(1.0), {}});
  t.push_back({"pause", s.Click(SCE::kFrameSkipX, SCE::kFrameSkipZ) + Wait(3.0) + press(SCE::kMenuX, SCE::kMenuZ, 2.0),
               FormControls("EscMenu.xml", {"BContinue", "BOptions", "BExit"})});
  t.push_back({"options", s.ClickInForm(0, -60) + Wait(2.0), OptionsControls()});
  t.push_back({"pause_again", s.ClickInForm(130, -210) + Wait(2.0), {}});
  t.push_back({"journal",
               s.ClickInForm(SCE::kContinueX, SCE::kContinueZ) + Wait(2.0) + press(SCE::kJournalX, SCE::kJournalZ, 2.0),
               {}});
  t.push_back({"garden", wire::PressAt(s, SCE::kBackArrowX, SCE::kBackArrowZ) + wire::HallToGarden(s), {}});
  // The owl on the shed's roof talks: its first line, the owl speaking (the
  // pointer moved off it).
  t.push_back({"garden_dialog", wire::ClickAt(s, SC::kOwlX, SC::kOwlZ, 0.2) + hover(300, 150) + Wait(1.3), {}});
  // The talk ends by itself and the panel comes back.
  t.push_back(
      {"shed",
       Wait(7.0) + wire::ClickAt(s, SC::kAmulet2X, SC::kAmulet2Z) + wire::CutHedgeAndTakeRose(s) + wire::OpenShed(s),
       {}});
  t.push_back({"map_tooltip",
               wire::ClickInCloseUp(s, SC::kAmulet3X, SC::kAmulet3Z) + wire::OpenChestAndTakeMedal(s) +
                   wire::GardenToHall(s) + press(SCE::kMapX, SCE::kMapZ) + hover(SCE::kMapLibraryX, SCE::kMapLibraryZ) +
                   "wait 1\n",
               {}});
  t.push_back({"library", s.Click(SCE::kMapLibraryX, SCE::kMapLibraryZ) + Wait(wire::kTravelSeconds), {}});
  t.push_back({"scroll_window", wire::PressAt(s, SCE::kSceneScrollX, SCE::kSceneScrollZ), {}});
  // A scroll's window takes the click that closes it (and holds the game
  // meanwhile); the collection plaque the scroll brought then slides in.
  t.push_back({"plaque", press(SCE::kMapX, SCE::kMapZ), {}});
  t.push_back(
      {"scroll_library", wire::PressAt(s, SCE::kMapHallX, SCE::kMapHallZ) + press(SCE::kScrollsX, SCE::kScrollsZ), {}});
  t.push_back({"scroll_library_back", hover(SCE::kBackArrowX, SCE::kBackArrowZ) + "frames 10\n", {}});
  // The shelf's pieces but the last: the fourth's name crossed out on the
  // list a moment after it was found, then the list with one piece left.
  std::string shelf = s.Click(SCE::kBackArrowX, SCE::kBackArrowZ) + Wait(2.0);
  for (size_t i = 0; i + 2 < std::size(SCE::kShelf); ++i)
    shelf += s.ClickScene(SCE::kShelf[i].x, SCE::kShelf[i].z) + "frames 40\n";
  const auto& fourth = SCE::kShelf[std::size(SCE::kShelf) - 2];
  t.push_back({"hidden_object_found", shelf + s.ClickScene(fourth.x, fourth.z) + Wait(1.2), {}});
  t.push_back({"hidden_objects", hover(0, -340 + down) + "wait 1.5\n", {}});
  // The last piece ends the chapter: the main menu comes back with the
  // story's end and, under it, the choice of what to play next.
  t.push_back({"chapter_end", wire::ShelfLastAndChapterEnd(s), FormControls("WinMenu.xml", {"BOk"})});
  t.push_back({"bonus_choice", s.ClickInForm(0, -80) + Wait(2.0), FormControls("PlayMenu.xml", {"B1", "B2", "B3"})});
  // Without a guide (the demo configures none) the extras show two section
  // buttons, closed up by 100 units each.
  t.push_back({"extras",
               s.ClickInForm(0, -165) + Wait(2.0) + menuClick(-160) + Wait(2.5),
               {{"ExtrasMenu.xml", "B1", wire::kFormRestX + 100.0f, wire::kFormRestZ},
                {"ExtrasMenu.xml", "B3", wire::kFormRestX - 100.0f, wire::kFormRestZ},
                InForm("ExtrasMenu.xml", "BClose")}});
  t.push_back({"profiles", s.ClickInForm(470, 352) + Wait(2.0) + menuClick(wire::SMainMenu::kChangeZ) + Wait(2.0),
               FormControls("UserMenu.xml", {"BOk", "BCancel", "BCreate", "BDelete"})});
  t.push_back({"exit_question", s.ClickInForm(150, -200) + Wait(2.0) + menuClick(wire::SMainMenu::kQuitZ) + Wait(2.0),
               FormControls("ExitMenu.xml", {"BYes", "BNo"})});
  return t;
}

struct SPicture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

bool Decode(const fs::path& file, SPicture& out) {
  int n = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &out.width, &out.height, &n, 3);
  if (pixels == nullptr) return false;
  out.rgb.assign(pixels, pixels + size_t(out.width) * size_t(out.height) * 3);
  stbi_image_free(pixels);
  return true;
}

int Distance(const unsigned char* a, const unsigned char* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

struct SPixelBox {
  int x0, y0, x1, y1;  // inclusive-exclusive, clamped to the picture
};

// One tour at one window size.
class CTourRun {
 public:
  CTourRun(int width, int height) : mWidth(width), mHeight(height) {}

  std::string Label() const { return std::to_string(mWidth) + "x" + std::to_string(mHeight); }
  fs::path Folder() const { return kScreens / "tour" / Label(); }
  fs::path Shot(size_t index, const std::string& name) const {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02zu_", index);
    return Folder() / (prefix + name + ".png");
  }

  void Start() {
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    mGame = std::make_unique<testsupport::CGameSession>(kDemo);
    testsupport::CGameSession& game = *mGame;
    game.SetEnv("KEST_BACKEND", "sdl");
    game.SetEnv("SDL_VIDEODRIVER", "offscreen");
    // A machine without a sound card: no audio device opens.
    game.SetEnv("SDL_AUDIODRIVER", "none");
    game.SetEnv("KEST_FIXED_DT", kFrameTime);
    // The GL driver keeps allocations to the end of the process; they are
    // not ours to report.
    const char* asan = std::getenv("ASAN_OPTIONS");
    game.SetEnv("ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0");
    // A full screen of the tour's size (a window is always 1280 x 960).
    fs::create_directories(game.UserDataFolder());
    fs::create_directories(Folder() / "hover");
    testsupport::WriteFile(game.UserDataFolder() / "game.ini",
                           "[Video]\nFullScreen=1\nWidth=" + std::to_string(mWidth) +
                               "\nHeight=" + std::to_string(mHeight) + "\nWide=0\n");
    const std::string ini = testsupport::ReadFile(game.UserDataFolder() / "game.ini");
    mScreen = wire::CScreen(ini);
    float lw = 0, lh = 0;
    ComputeLayoutSize(mWidth, mHeight, 1, 0, mWidth, mHeight, lw, lh);
    mLayoutW = lw;
    mLayoutH = lh;

    mStops = Tour(mScreen, mLayoutH);
    std::string journal;
    for (size_t i = 0; i < mStops.size(); ++i) {
      const SStop& stop = mStops[i];
      journal += stop.steps;
      const bool forms = !stop.controls.empty() && stop.rest;
      if (forms) journal += std::string(kRest) + "frames 3\n";
      journal += "screenshot \"" + Shot(i, stop.name).string() + "\"\nframes 1\n";
      for (size_t c = 0; c < stop.controls.size(); ++c) {
        SBox box;
        if (!ControlBox(stop.controls[c], box) || !box.hover) continue;
        journal += "move" + mScreen.Click(box.x, box.z).substr(5) + "frames 4\n";
        journal += "screenshot \"" + HoverShot(i, c).string() + "\"\nframes 1\n";
      }
      if (forms) journal += std::string(kRest) + "frames 3\n";
    }
    // The exit question's "Yes" ends the game.
    journal += mScreen.ClickInForm(-100, -60) + "frames 40\n" + s_close;
    mPid = game.StartJournal(journal);
  }

  void Finish() {
    mRun = mGame->Wait(mPid, mGame->OutputFile(), 1800);
    mLog = mGame->ReadUserFile("log.html");
    mSoundLog = mGame->ReadUserFile("soundlog.html");
  }

  fs::path HoverShot(size_t stop, size_t control) const {
    return Folder() / "hover" / (mStops[stop].name + "_" + std::to_string(control) + ".png");
  }

  SPixelBox Pixels(const SBox& b) const {
    const float sx = float(mWidth) / mLayoutW, sz = float(mHeight) / mLayoutH;
    SPixelBox p;
    p.x0 = std::clamp(int(std::lround((b.x - b.w / 2) * sx + mWidth * 0.5f)), 0, mWidth);
    p.x1 = std::clamp(int(std::lround((b.x + b.w / 2) * sx + mWidth * 0.5f)), 0, mWidth);
    p.y0 = std::clamp(int(std::lround(mHeight * 0.5f - (b.z + b.h / 2) * sz)), 0, mHeight);
    p.y1 = std::clamp(int(std::lround(mHeight * 0.5f - (b.z - b.h / 2) * sz)), 0, mHeight);
    return p;
  }

  static inline const char* s_close = "close\nframes 10\n";
  std::unique_ptr<testsupport::CGameSession> mGame;
  pid_t mPid = -1;
  int mWidth, mHeight;
  float mLayoutW = 0, mLayoutH = 0;
  wire::CScreen mScreen{""};
  std::vector<SStop> mStops;
  testsupport::SGameRun mRun;
  std::string mLog, mSoundLog;
};

// The colour that most of a ring just outside a box has: what the form
// shows around the control.
void RingColour(const SPicture& p, const SPixelBox& b, unsigned char out[3]) {
  std::map<uint32_t, int> counts;
  const int m = 6;
  for (int y = std::max(0, b.y0 - m); y < std::min(p.height, b.y1 + m); ++y)
    for (int x = std::max(0, b.x0 - m); x < std::min(p.width, b.x1 + m); ++x) {
      if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) continue;
      const unsigned char* c = p.At(x, y);
      ++counts[uint32_t(c[0] >> 3) << 10 | uint32_t(c[1] >> 3) << 5 | uint32_t(c[2] >> 3)];
    }
  uint32_t best = 0;
  int most = -1;
  for (const auto& [c, n] : counts)
    if (n > most) most = n, best = c;
  out[0] = (best >> 10 & 31) << 3 | 4;
  out[1] = (best >> 5 & 31) << 3 | 4;
  out[2] = (best & 31) << 3 | 4;
}

// The share of a box's pixels that stand out clearly from a colour.
double ShareAwayFrom(const SPicture& p, const SPixelBox& b, const unsigned char colour[3]) {
  size_t away = 0, all = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x, ++all)
      if (Distance(p.At(x, y), colour) > 60) ++away;
  return all ? double(away) / double(all) : 0.0;
}

// The share of a box's pixels that differ between two pictures, leaving out
// the quarter right of and below the box's centre, where the pointer is drawn.
double ShareChanged(const SPicture& a, const SPicture& b, const SPixelBox& box) {
  const int cx = (box.x0 + box.x1) / 2 - 2, cy = (box.y0 + box.y1) / 2 - 2;
  size_t changed = 0, all = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      if (x >= cx && y >= cy) continue;
      ++all;
      if (Distance(a.At(x, y), b.At(x, y)) > 30) ++changed;
    }
  return all ? double(changed) / double(all) : 0.0;
}

// The contact sheet: every picture of every run, shrunk, in rows.
void WriteContactSheet(const std::vector<std::vector<fs::path>>& runs) {
  constexpr int kThumbW = 320, kThumbH = 240, kColumns = 8, kGap = 4;
  size_t rows = 0;
  for (const auto& run : runs) rows += (run.size() + kColumns - 1) / kColumns;
  const int w = kColumns * (kThumbW + kGap), h = int(rows) * (kThumbH + kGap);
  std::vector<unsigned char> sheet(size_t(w) * h * 3, 32);
  int row = 0;
  for (const auto& run : runs) {
    for (size_t i = 0; i < run.size(); ++i) {
      SPicture p;
      if (!Decode(run[i], p)) continue;
      const int ox = int(i % kColumns) * (kThumbW + kGap), oy = (row + int(i / kColumns)) * (kThumbH + kGap);
      for (int y = 0; y < kThumbH; ++y)
        for (int x = 0; x < kThumbW; ++x) {
          const unsigned char* c = p.At(x * p.width / kThumbW, y * p.height / kThumbH);
          std::copy(c, c + 3, &sheet[(size_t(oy + y) * w + ox + x) * 3]);
        }
    }
    row += int((run.size() + kColumns - 1) / kColumns);
  }
  stbi_write_png((kScreens / "tour.png").c_str(), w, h, 3, sheet.data(), w * 3);
}

// Plays both tours at once (the software renderer is slow) and writes the
// contact sheet; empty when the offscreen driver does not work here.
std::string PlayTours(std::vector<CTourRun>& runs) {
  testsupport::CGameSession probe(kDemo);
  probe.SetEnv("KEST_BACKEND", "sdl");
  probe.SetEnv("SDL_VIDEODRIVER", "offscreen");
  const testsupport::SGameRun run = probe.Run("frames 2\nclose\n");
  if (run.timedOut || probe.ReadUserFile("log.html").find("SDL backend not available") != std::string::npos)
    return "no offscreen video driver here";
  runs.reserve(2);
  runs.emplace_back(1280, 960);
  runs.emplace_back(1024, 768);
  for (CTourRun& r : runs) r.Start();
  std::vector<std::vector<fs::path>> shots;
  for (CTourRun& r : runs) {
    r.Finish();
    shots.emplace_back();
    for (size_t i = 0; i < r.mStops.size(); ++i) shots.back().push_back(r.Shot(i, r.mStops[i].name));
  }
  WriteContactSheet(shots);
  return "";
}

}  // namespace

// One test: the tour is long, and each of its checks reads the same run.
TEST(ScreenTour, EveryScreenIsReadableUsableAndClean) {
  std::vector<CTourRun> runs;
  if (const std::string skipped = PlayTours(runs); !skipped.empty()) GTEST_SKIP() << skipped;
  for (const CTourRun& r : runs) {
    ASSERT_FALSE(r.mRun.timedOut) << r.Label() << "\n" << r.mRun.output;
    ASSERT_EQ(r.mRun.exitCode, 0) << r.Label() << "\n" << r.mRun.output;
  }
  {
    SCOPED_TRACE("every stop leaves a picture");
    for (const CTourRun& r : runs)
      for (size_t i = 0; i < r.mStops.size(); ++i) {
        SPicture p;
        EXPECT_TRUE(Decode(r.Shot(i, r.mStops[i].name), p)) << r.Shot(i, r.mStops[i].name);
        EXPECT_EQ(p.width, r.mWidth);
        EXPECT_EQ(p.height, r.mHeight);
      }
    EXPECT_TRUE(fs::exists(kScreens / "tour.png"));
  }
  // On a machine without a sound card the game says so once ("Init sound.")
  // and, at the normal quit, "Update game."; anything else is a fault of the
  // demo or the program: a missing texture, model, sound or effect class.
  {
    SCOPED_TRACE("the logs");
    for (const CTourRun& r : runs) {
      SCOPED_TRACE(r.Label());
      for (const std::string* log : {&r.mLog, &r.mSoundLog})
        for (const std::string& e : testsupport::LogEntries(*log)) {
          const bool bad = e.rfind("error|", 0) == 0 || e.rfind("warning|", 0) == 0;
          if (!bad) continue;
          const bool prescribed = e.rfind("error|Init sound.|", 0) == 0 || e.rfind("error|Update game.|", 0) == 0 ||
                                  e.rfind("warning|Init sound.|", 0) == 0;
          EXPECT_TRUE(prescribed) << e;
        }
    }
  }
  // Every control of every form on the tour shows something where it is
  // clicked: its box does not look like what surrounds it.
  {
    SCOPED_TRACE("controls drawn");
    for (const CTourRun& r : runs)
      for (size_t i = 0; i < r.mStops.size(); ++i) {
        if (r.mStops[i].controls.empty()) continue;
        SPicture p;
        ASSERT_TRUE(Decode(r.Shot(i, r.mStops[i].name), p));
        for (const SControl& c : r.mStops[i].controls) {
          SCOPED_TRACE(r.Label() + " " + r.mStops[i].name + " " + c.form + " " + c.name);
          SBox box;
          ASSERT_TRUE(ControlBox(c, box));
          const SPixelBox px = r.Pixels(box);
          unsigned char around[3];
          RingColour(p, px, around);
          EXPECT_GT(ShareAwayFrom(p, px, around), 0.015) << "nothing drawn at its click area";
        }
      }
  }
  // A control whose form gives it a hover look changes under the pointer.
  {
    SCOPED_TRACE("hover looks");
    for (const CTourRun& r : runs)
      for (size_t i = 0; i < r.mStops.size(); ++i) {
        SPicture base;
        if (r.mStops[i].controls.empty()) continue;
        ASSERT_TRUE(Decode(r.Shot(i, r.mStops[i].name), base));
        for (size_t c = 0; c < r.mStops[i].controls.size(); ++c) {
          SBox box;
          if (!ControlBox(r.mStops[i].controls[c], box) || !box.hover) continue;
          SCOPED_TRACE(r.Label() + " " + r.mStops[i].name + " " + r.mStops[i].controls[c].name);
          SPicture hover;
          ASSERT_TRUE(Decode(r.HoverShot(i, c), hover));
          EXPECT_GT(ShareChanged(base, hover, r.Pixels(box)), 0.1) << "the hover look shows no change";
        }
      }
  }
}
