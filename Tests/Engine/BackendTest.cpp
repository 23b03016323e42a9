// The Null backend and the process-wide backend selection.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Backend/Backend.h"
#include "Backend/Null/NullBackend.h"
#include "Platform/VirtualTime.h"
#include "qvxcore/Log.h"
#include "qvxcore/VirtualKeys.h"

using kest::backend::CNullBackend;
using kest::backend::Event;
using kest::backend::EventType;

namespace {

// The log counts run on for the whole process, so tests compare them with a value taken beforehand
// instead of with zero.
int Errors() { return qvxcore::GetLogCount(qvxcore::ELogLevel::Error); }
int Warnings() { return qvxcore::GetLogCount(qvxcore::ELogLevel::Warning); }

std::filesystem::path TempPath(const std::string& name) {
  // The process id in the folder name keeps test processes that run side by side out of each
  // other's files.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kest-backend-tests-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

std::uint32_t BigEndian32(const std::string& bytes, size_t at) {
  // Each byte goes through unsigned char first; otherwise a byte above 0x7F could be sign-extended
  // and spoil the higher bits. The bytes 00 00 01 40 give 320.
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

}  // namespace

TEST(NullBackend, ClockAdvancesOnlyByFramesAndSleep) {
  // A quarter is exact in binary, so the sums below carry no rounding error.
  CNullBackend backend(0.25);
  EXPECT_TRUE(backend.HasFixedClock());
  EXPECT_DOUBLE_EQ(backend.FrameTime(), 0.25);
  EXPECT_DOUBLE_EQ(backend.Now(), 0.0);
  EXPECT_DOUBLE_EQ(backend.Now(), 0.0);  // reading it does not move it

  std::vector<Event> events;
  // Each pump counts as one frame, so two of them move the clock by 2 * 0.25 = 0.5, even with no
  // events waiting.
  backend.PumpEvents(events);
  backend.PumpEvents(events);
  EXPECT_DOUBLE_EQ(backend.Now(), 0.5);

  // An hour's sleep passes at once on the fixed clock.
  auto start = std::chrono::steady_clock::now();
  backend.Sleep(3600.0);
  // Real time is measured as well, to show that the sleep moved only the backend's clock and did
  // not block.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_DOUBLE_EQ(backend.Now(), 3600.5);

  // Nonsense sleeps never turn the clock back or poison it.
  backend.Sleep(-5.0);
  backend.Sleep(std::nan(""));
  backend.Sleep(INFINITY);
  EXPECT_DOUBLE_EQ(backend.Now(), 3600.5);
}

TEST(NullBackend, RefusesAnUnusableFrameTime) {
  // NaN is false in every ordered comparison, so a plain test for zero or less would let it
  // through; it needs its own case.
  for (double bad : {0.0, -1.0, std::nan("")}) {
    CNullBackend backend(bad);
    EXPECT_DOUBLE_EQ(backend.FrameTime(), 1.0 / 60.0) << bad;
  }
}

TEST(NullBackend, FixedDesktopAndModeList) {
  CNullBackend backend;
  kest::backend::DisplayMode desktop = backend.GetDesktopMode();
  EXPECT_EQ(desktop.width, 1920);
  EXPECT_EQ(desktop.height, 1080);
  EXPECT_EQ(desktop.bitsPerPixel, 32);
  EXPECT_EQ(desktop.refreshRate, 60);

  std::vector<std::pair<int, int>> sizes;
  for (const auto& mode : backend.GetDisplayModes()) {
    EXPECT_EQ(mode.bitsPerPixel, 32);
    EXPECT_EQ(mode.refreshRate, 60);
    sizes.emplace_back(mode.width, mode.height);
  }
  std::vector<std::pair<int, int>> expected = {{800, 600},   {1024, 768}, {1280, 720}, {1280, 960},
                                               {1280, 1024}, {1366, 768}, {1600, 900}, {1920, 1080}};
  // Vectors compare element by element, so this fixes the order of the modes as well as their
  // sizes.
  EXPECT_EQ(sizes, expected);
  EXPECT_EQ(backend.GetDisplayModes().size(), expected.size());  // the list does not grow
}

TEST(NullBackend, WindowKeepsSizeAndFullscreenState) {
  CNullBackend backend;
  // Starting from -1 shows that the zeros below were really written by the call.
  int w = -1;
  int h = -1;
  EXPECT_FALSE(backend.HasWindow());
  backend.GetWindowSize(w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_FALSE(backend.SetWindowMode(800, 600, false)) << "no window to change yet";

  int errors = Errors();
  // A zero width is refused with exactly one logged error and leaves no half-open window behind.
  EXPECT_FALSE(backend.OpenWindow({L"x", 0, 960, false}));
  EXPECT_FALSE(backend.HasWindow());
  EXPECT_EQ(Errors(), errors + 1);

  ASSERT_TRUE(backend.OpenWindow({L"Title", 1280, 960, false}));
  EXPECT_TRUE(backend.HasWindow());
  EXPECT_EQ(backend.WindowTitle(), L"Title");
  backend.GetWindowSize(w, h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
  EXPECT_FALSE(backend.IsFullscreen());

  EXPECT_TRUE(backend.SetWindowMode(1024, 768, true));
  backend.GetWindowSize(w, h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  EXPECT_TRUE(backend.IsFullscreen());

  // One width is below the valid range and one above it. Both calls also ask for windowed mode, so
  // the fullscreen check below shows that no part of a refused request was applied.
  EXPECT_FALSE(backend.SetWindowMode(-1, 768, false));
  EXPECT_FALSE(backend.SetWindowMode(100000, 768, false));
  backend.GetWindowSize(w, h);
  EXPECT_EQ(w, 1024) << "a refused mode leaves the window as it was";
  EXPECT_TRUE(backend.IsFullscreen());

  backend.SetWindowTitle(L"Other");
  EXPECT_EQ(backend.WindowTitle(), L"Other");
  backend.RaiseWindow();
  EXPECT_EQ(backend.RaiseCount(), 1);

  backend.CloseWindow();
  EXPECT_FALSE(backend.HasWindow());
  backend.GetWindowSize(w, h);
  // A closed window reports size 0 again, not its last size.
  EXPECT_EQ(w, 0);
}

TEST(NullBackend, CursorTextInputAndPresentState) {
  CNullBackend backend;
  EXPECT_TRUE(backend.IsSystemCursorShown());
  backend.ShowSystemCursor(false);
  EXPECT_FALSE(backend.IsSystemCursorShown());
  backend.ShowSystemCursor(true);
  EXPECT_TRUE(backend.IsSystemCursorShown());

  EXPECT_FALSE(backend.IsTextInputActive());
  backend.StartTextInput();
  EXPECT_TRUE(backend.IsTextInputActive());
  backend.StopTextInput();
  EXPECT_FALSE(backend.IsTextInputActive());

  EXPECT_EQ(backend.PresentCount(), 0);
  backend.Present();
  backend.Present();
  EXPECT_EQ(backend.PresentCount(), 2);
  // This backend offers neither a renderer nor audio, so code that runs on it must accept null
  // from both.
  EXPECT_EQ(backend.Render(), nullptr);
  EXPECT_EQ(backend.Audio(), nullptr);
}

TEST(NullBackend, PushedEventsArriveOnceInOrder) {
  CNullBackend backend;
  Event move;
  move.type = EventType::MouseMove;
  move.x = 3;
  move.y = 4;
  Event key;
  key.type = EventType::KeyDown;
  key.key = qvxcore::VK_ESCAPE;
  backend.PushEvent(move);
  // The two events differ in type, so a swapped order would show up in the checks below.
  backend.PushEvent(key);

  std::vector<Event> events;
  backend.PumpEvents(events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, EventType::MouseMove);
  EXPECT_EQ(events[0].x, 3);
  EXPECT_EQ(events[1].type, EventType::KeyDown);
  // The key code passes through unchanged: VK_ESCAPE is 0x1B.
  EXPECT_EQ(events[1].key, 0x1B);

  std::vector<Event> next;
  // A second pump into a fresh list shows that the first one emptied the queue.
  backend.PumpEvents(next);
  EXPECT_TRUE(next.empty());
}

TEST(NullBackend, ScreenshotIsAPngOfTheWindowSize) {
  CNullBackend backend;
  std::filesystem::path file = TempPath("shot.png");
  // A picture left by an earlier run would defeat the check that a refused screenshot creates no
  // file.
  std::filesystem::remove(file);

  int errors = Errors();
  EXPECT_FALSE(backend.SaveScreenshot(file.string())) << "no window yet";
  EXPECT_EQ(Errors(), errors + 1);
  EXPECT_FALSE(std::filesystem::exists(file));

  ASSERT_TRUE(backend.OpenWindow({L"t", 320, 200, false}));
  ASSERT_TRUE(backend.SaveScreenshot(file.string()));
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes in all, so a file
  // with image data must be longer. The check also keeps the reads below within the string.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // The chunk's type follows the signature and a 4-byte length, at 8 + 4 = 12. Width and height
  // come next, at 16 and 20, with the high byte first.
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(BigEndian32(bytes, 16), 320u);
  EXPECT_EQ(BigEndian32(bytes, 20), 200u);

  errors = Errors();
  // The parent folders do not exist, so the write has to fail and log one error.
  EXPECT_FALSE(backend.SaveScreenshot((TempPath("no-such-folder") / "x" / "shot.png").string()));
  EXPECT_EQ(Errors(), errors + 1);
}

TEST(BackendSelection, NullUsesThePlatformFrameTime) {
  platform::SetVirtualTimeForTesting(true, 0.05);
  auto backend = kest::backend::CreateBackend("null");
  // The usual frame time is put back before the first check, so a failed assertion cannot leave
  // 0.05 to later tests. It also shows that the backend keeps the frame time it was created with.
  platform::SetVirtualTimeForTesting(true, 1.0 / 60.0);
  ASSERT_TRUE(backend);
  EXPECT_STREQ(backend->Name(), "null");
  EXPECT_TRUE(backend->IsHeadless());
  EXPECT_DOUBLE_EQ(backend->FrameTime(), 0.05);
}

TEST(BackendSelection, SdlFallsBackToHeadlessWithAWarning) {
  // No video driver can open: the SDL backend must give way to the headless one.
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // The value is copied because setenv may invalidate the pointer that getenv returned. Afterwards
  // the pointer itself is only tested for null, to tell an unset variable from an empty one.
  std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  // An unknown backend name must end the same way as a video driver that cannot open: a headless
  // backend and a warning.
  for (const char* name : {"sdl", "nonsense"}) {
    int warnings = Warnings();
    auto backend = kest::backend::CreateBackend(name);
    ASSERT_TRUE(backend) << name;
    EXPECT_TRUE(backend->IsHeadless()) << name;
    // Only an increase is required, as the number of warnings on the way to the fallback is not
    // part of the rule.
    EXPECT_GT(Warnings(), warnings) << name;
  }
  if (old)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

TEST(BackendSelection, ProcessWideBackendFollowsTheEnvironmentAndCanBeReplaced) {
  setenv("KEST_BACKEND", "null", 1);  // as CTest sets it, also when run by hand
  // Drops whatever backend an earlier test left in place, so that the next GetBackend reads the
  // environment set above.
  kest::backend::SetBackend(nullptr);
  kest::backend::IBackend& first = kest::backend::GetBackend();
  EXPECT_STREQ(first.Name(), "null");
  EXPECT_EQ(&kest::backend::GetBackend(), &first) << "created once";

  // A backend put in place is the one answered until it is replaced; the
  // replacement releases it. Its release is watched through a flag, not by
  // comparing addresses: the allocator may hand the freed place to the next.
  struct CWatchedBackend : CNullBackend {
    // The backend writes to the flag in its destructor, so the flag must outlive it. That holds
    // here because the backend is replaced before the test returns.
    explicit CWatchedBackend(bool& released) : CNullBackend(0.5), mReleased(released) {}
    ~CWatchedBackend() override { mReleased = true; }
    bool& mReleased;
  };
  bool released = false;
  auto own = std::make_unique<CWatchedBackend>(released);
  // The address is taken before the move, since own is empty afterwards.
  CNullBackend* raw = own.get();
  kest::backend::SetBackend(std::move(own));
  EXPECT_EQ(&kest::backend::GetBackend(), raw);
  EXPECT_FALSE(released);
  kest::backend::SetBackend(nullptr);
  EXPECT_TRUE(released) << "the replaced backend is released";
  // With nothing in place, GetBackend makes a new backend instead of failing.
  kest::backend::IBackend& fresh = kest::backend::GetBackend();
  EXPECT_STREQ(fresh.Name(), "null") << "made again from the environment";
  EXPECT_EQ(&kest::backend::GetBackend(), &fresh);
  // Leaves no backend from this test to the ones that follow.
  kest::backend::SetBackend(nullptr);
}

TEST(VirtualKeys, NamesGiveWindowsCodesIgnoringCase) {
  struct SCase {
    const char* name;
    int key;
  };
  // Letters and digits use their ASCII codes, with letters in upper case, so "z" gives 'Z'.
  // Function keys count up from 0x70: F12 is 0x70 + 11 = 0x7B. Some names share a code, such as
  // Return and Enter. The near misses at the end, such as F01, F13 and Escapes, show that a name
  // must match as a whole.
  const SCase cases[] = {
      {"Escape", 0x1B},
      {"escape", 0x1B},
      {"ESCAPE", 0x1B},
      {"Return", 0x0D},
      {"Enter", 0x0D},
      {"F1", 0x70},
      {"f12", 0x7B},
      {"F10", 0x79},
      {"PageUp", 0x21},
      {"pagedown", 0x22},
      {"A", 'A'},
      {"z", 'Z'},
      {"0", '0'},
      {"9", '9'},
      {"Space", 0x20},
      {"Tab", 0x09},
      {"Backspace", 0x08},
      {"Left", 0x25},
      {"Up", 0x26},
      {"Right", 0x27},
      {"Down", 0x28},
      {"Home", 0x24},
      {"End", 0x23},
      {"Delete", 0x2E},
      {"Insert", 0x2D},
      {"Shift", 0x10},
      {"Control", 0x11},
      {"Ctrl", 0x11},
      {"Alt", 0x12},
      {"Grave", 0xC0},
      {"Tilde", 0xC0},
      {"Numpad5", 0x65},
      {"Add", 0x6B},
      {"Subtract", 0x6D},
      {"Plus", 0xBB},
      {"Minus", 0xBD},
      // Unknown names give 0.
      {"", 0},
      {"F0", 0},
      {"F13", 0},
      {"F01", 0},
      {"Numpad", 0},
      {"NumpadX", 0},
      {"Escapes", 0},
      {"!", 0},
      {"Esc ape", 0},
  };
  // The quotes make the empty name visible in a failure message.
  for (const SCase& c : cases) EXPECT_EQ(qvxcore::VirtualKeyFromName(c.name), c.key) << '"' << c.name << '"';
}

// Goes from code to name and back. The other direction would not hold for every name: Enter and
// Return both give 0x0D, but that code reads back as Return.
TEST(VirtualKeys, EveryNamedCodeReadsBack) {
  int named = 0;
  for (int key = 0; key < 256; ++key) {
    std::string name = qvxcore::VirtualKeyName(key);
    // Codes without a name are skipped here, so the count below is needed to catch a table that
    // has gone empty.
    if (name.empty()) continue;
    ++named;
    EXPECT_EQ(qvxcore::VirtualKeyFromName(name), key) << name;
  }
  EXPECT_EQ(qvxcore::VirtualKeyName(qvxcore::VK_ESCAPE), "Escape");
  EXPECT_EQ(qvxcore::VirtualKeyName(qvxcore::VK_RETURN), "Return");
  EXPECT_EQ(qvxcore::VirtualKeyName(qvxcore::VK_PRIOR), "PageUp");
  EXPECT_EQ(qvxcore::VirtualKeyName(qvxcore::VK_OEM_3), "Grave");
  // Code 0 has no name, which matches its use as the answer for unknown names.
  EXPECT_EQ(qvxcore::VirtualKeyName(0), "");
  EXPECT_EQ(qvxcore::VirtualKeyName(0xFF), "");
  // A lower bound of 58, made up of 26 letters, 10 digits, 12 function keys and 10 more, so that
  // names can be added without touching this test.
  EXPECT_GE(named, 26 + 10 + 12 + 10);
}
