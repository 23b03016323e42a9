// The event source: journal replay frame by frame, recording, and the parser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Backend/Journal.h"
#include "Backend/Null/NullBackend.h"
#include "qvxcore/Log.h"
#include "qvxcore/VirtualKeys.h"

using kest::backend::CEventSource;
using kest::backend::CNullBackend;
using kest::backend::Event;
using kest::backend::EventType;

namespace {

using Frames = std::vector<std::vector<std::string>>;

// The count runs on through the whole process, so tests take it before and after a step and
// compare the two instead of expecting a fixed number.
int Errors() { return qvxcore::GetLogCount(qvxcore::ELogLevel::Error); }

// The process id in the folder name keeps test processes running side by side apart. The folder is
// created on demand, the file is not, so a name nobody has written can serve as a missing file.
std::filesystem::path TempPath(const std::string& name) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kest-journal-tests-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

// Binary mode keeps line ends as they were written. A file that cannot be opened gives an empty
// string, which the callers' own checks then catch.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A compact, readable form of an event for comparing whole frames.
std::string Describe(const Event& e) {
  std::ostringstream s;
  // Button 0 is left, 1 is right and any other number prints as middle. Keys further down print as
  // their numeric code, so A reads "keydown 65".
  const char* button = e.button == 0 ? "L" : e.button == 1 ? "R" : "M";
  switch (e.type) {
    case EventType::MouseMove:
      s << "move " << e.x << ' ' << e.y;
      break;
    case EventType::MouseDown:
      s << "down " << button << ' ' << e.x << ' ' << e.y;
      break;
    case EventType::MouseUp:
      s << "up " << button << ' ' << e.x << ' ' << e.y;
      break;
    case EventType::MouseWheel:
      // Only y is shown, so a difference in a wheel event's x would not be noticed by a
      // comparison.
      s << "wheel " << e.y;
      break;
    case EventType::KeyDown:
      s << "keydown " << e.key;
      break;
    case EventType::KeyUp:
      s << "keyup " << e.key;
      break;
    case EventType::Text:
      s << "text " << e.text;
      break;
    case EventType::Close:
      s << "close";
      break;
    case EventType::FocusGained:
      s << "focus";
      break;
    case EventType::FocusLost:
      s << "unfocus";
      break;
    case EventType::Minimized:
      s << "minimized";
      break;
    case EventType::Restored:
      s << "restored";
      break;
    case EventType::Resized:
      s << "resized " << e.x << ' ' << e.y;
      break;
    case EventType::Screenshot:
      s << "shot " << e.text;
      break;
  }
  return s.str();
}

// Each Pump call is one frame and adds one entry, even when it brings no events. Idle frames
// therefore count in comparisons, and a event that comes a frame early or late makes them fail.
Frames PumpFrames(CEventSource& source, int frames) {
  Frames out;
  for (int i = 0; i < frames; ++i) {
    std::vector<std::string> frame;
    for (const Event& e : source.Pump()) frame.push_back(Describe(e));
    out.push_back(frame);
  }
  return out;
}

// Runs a script on a fresh backend and source, so no pointer position or leftover event carries
// over between scripts. The name "test" is what log messages call the journal.
Frames Play(const std::string& script, int frames, double frameTime = 1.0 / 60.0) {
  CNullBackend backend(frameTime);
  CEventSource source(backend);
  source.SetJournalText(script, "test");
  return PumpFrames(source, frames);
}

// Used for failure messages only: one line per frame, each event in brackets, so an idle frame is
// a line with nothing after the colon.
std::string Print(const Frames& frames) {
  std::ostringstream s;
  for (size_t i = 0; i < frames.size(); ++i) {
    s << "  frame " << i << ':';
    for (const auto& e : frames[i]) s << " [" << e << ']';
    s << '\n';
  }
  return s.str();
}

// The position comes before button and key, which is why key events are made with three zeros
// ahead of the key code and text events with four.
Event Make(EventType type, int x = 0, int y = 0, int button = 0, int key = 0, std::string text = {}) {
  Event e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.button = button;
  e.key = key;
  e.text = std::move(text);
  return e;
}

}  // namespace

// Each script is pumped for as many frames as its expectation lists, so the trailing close entries
// are part of what is checked.
TEST(Journal, ScriptsGiveTheseEventsFrameByFrame) {
  struct SCase {
    const char* script;
    Frames expected;
  };
  const std::string esc = std::to_string(qvxcore::VK_ESCAPE);
  // To trace one: "frames 3" passes three idle frames, the end of the journal adds a fourth, and
  // Close arrives in the fifth. With "frames 2" before a move, frames 0 and 1 are idle and the
  // move comes in frame 2.
  const SCase cases[] = {
      // Commands with nothing between them share a frame; the end adds one
      // frame, then Close comes every frame.
      {"move 10 20\ndown left\nup left", {{"move 10 20", "down L 10 20", "up L 10 20"}, {"close"}, {"close"}}},
      // click: move and press now, release in the next frame.
      {"click 5 6", {{"move 5 6", "down L 5 6"}, {"up L 5 6"}, {"close"}}},
      // What follows a click or key comes with its release.
      {"click 5 6 right\nkey Escape\nmove 1 1",
       {{"move 5 6", "down R 5 6"}, {"up R 5 6", "keydown " + esc}, {"keyup " + esc, "move 1 1"}, {"close"}}},
      {"frames 2\nmove 1 1", {{}, {}, {"move 1 1"}, {"close"}}},
      {"frames 0\nmove 1 1", {{"move 1 1"}, {"close"}}},
      {"frames 3", {{}, {}, {}, {}, {"close"}}},
      {"", {{}, {"close"}, {"close"}}},
      {"keydown a\nframes 1\nkeyup A", {{"keydown 65"}, {"keyup 65"}, {"close"}}},
      {"down right\nframes 1\nup right", {{"down R 0 0"}, {"up R 0 0"}, {"close"}}},
      // Comments, blank lines, blanks and case do not matter.
      {"# a comment\n\n   MOVE 1 2   # why\r\n\tframes 1 # more\nKey f1",
       {{"move 1 2"}, {"keydown 112"}, {"keyup 112"}, {"close"}}},
      {"text \"a\\\"b\\\\c # not a comment\"", {{"text a\"b\\c # not a comment"}, {"close"}}},
      {"text \"h\xC3\xA9llo \xE2\x82\xAC\"", {{"text h\xC3\xA9llo \xE2\x82\xAC"}, {"close"}}},
      {"text \"\"\nmove 2 2", {{"move 2 2"}, {"close"}}},
      // A close in the middle does not end the journal.
      {"close\nframes 1\nmove 3 3", {{"close"}, {"move 3 3"}, {"close"}}},
      {"move -4 7\nclick 100 200\nmove 5 5\ndown left",
       {{"move -4 7", "move 100 200", "down L 100 200"}, {"up L 100 200", "move 5 5", "down L 5 5"}, {"close"}}},
      // A UTF-8 byte order mark at the start is not a command.
      {"\xEF\xBB\xBFmove 1 1", {{"move 1 1"}, {"close"}}},
  };
  for (const SCase& c : cases) {
    // Taken anew for each script, so a parse error is reported against the script that caused it.
    int errors = Errors();
    Frames got = Play(c.script, static_cast<int>(c.expected.size()));
    EXPECT_EQ(got, c.expected) << "script:\n" << c.script << "\ngot:\n" << Print(got);
    EXPECT_EQ(Errors(), errors) << c.script;
  }
}

// A relative path is joined to the current folder and an absolute one is kept as it is. Quotes
// allow a space in the path, and the extension is accepted in capitals.
TEST(Journal, ScreenshotPathsAreResolvedAgainstTheCurrentFolder) {
  std::string here = std::filesystem::current_path().string();
  Frames got = Play("screenshot out/a.PNG\nscreenshot \"/tmp/with space.png\"", 2);
  Frames expected = {{"shot " + (std::filesystem::path(here) / "out/a.PNG").string(), "shot /tmp/with space.png"},
                     {"close"}};
  EXPECT_EQ(got, expected) << Print(got);
}

// A wait must not end early, so a part of a frame counts as a whole one: 0.51 s at 60 frames a
// second is 30.6 frames and becomes 31. A negative time or a frame time of zero gives no frames.
TEST(Journal, WaitRoundsUpToWholeFrames) {
  struct SCase {
    double seconds;
    double frameTime;
    std::int64_t frames;
  };
  const SCase cases[] = {
      {0.0, 1.0 / 60.0, 0},
      {0.5, 1.0 / 60.0, 30},
      {0.51, 1.0 / 60.0, 31},
      {1.0 / 60.0, 1.0 / 60.0, 1},
      {0.001, 1.0 / 60.0, 1},
      {1.0, 0.1, 10},
      {0.3, 0.1, 3},
      {2.0, 1.0 / 30.0, 60},
      {0.7, 0.1, 7},
      {-1.0, 0.1, 0},
      {1.0, 0.0, 0},
      // Whole numbers of frames that floating point division lands just above.
      {4.15, 1.0 / 60.0, 249},
      {0.14, 0.02, 7},
      {0.07, 0.01, 7},
  };
  for (const SCase& c : cases) {
    // The last three cases rule out a bare ceiling: a quotient a hair above 249 would turn into
    // 250, so tiny excesses have to be tolerated before rounding up.
    EXPECT_EQ(kest::backend::WaitFrames(c.seconds, c.frameTime), c.frames) << c.seconds << " / " << c.frameTime;
  }
  // The quotient is about 1e309, beyond the range of a double, so it is infinite. It has to be
  // limited before it becomes an integer; converting it directly would be undefined.
  EXPECT_GT(kest::backend::WaitFrames(1e9, 1e-300), 0) << "no overflow";
}

// Run at two frame rates, because the same half second is 30 frames at 1/60 and 5 frames at 0.1.
TEST(Journal, WaitLetsGameTimePassOnTheFixedClock) {
  for (double frameTime : {1.0 / 60.0, 0.1}) {
    CNullBackend backend(frameTime);
    CEventSource source(backend);
    source.SetJournalText("move 1 1\nwait 0.5\nmove 2 2\nwait 0\nmove 3 3", "test");
    std::int64_t waitFrames = kest::backend::WaitFrames(0.5, frameTime);
    // One frame more than the wait is pumped: at 0.1 that makes six, with the first move in frame
    // 0, frames 1 to 4 idle and the rest in frame 5.
    Frames got = PumpFrames(source, static_cast<int>(waitFrames) + 1);
    EXPECT_EQ(got.front(), std::vector<std::string>{"move 1 1"});
    for (std::int64_t i = 1; i < waitFrames; ++i) EXPECT_TRUE(got[i].empty()) << i;
    // Both moves share the last frame, since "wait 0" takes no frame.
    EXPECT_EQ(got.back(), (std::vector<std::string>{"move 2 2", "move 3 3"})) << Print(got);
  }
}

namespace {
// A backend on a clock the test moves by hand, like a real window's.
class CRealClockBackend : public CNullBackend {
 public:
  // Pumping does not advance this clock; it stands still until the test assigns a new time.
  double Now() override { return now; }
  // This answer makes a wait follow Now() instead of being turned into a number of frames.
  bool HasFixedClock() const override { return false; }
  // With a frame time of zero WaitFrames gives 0, so a wait that counted frames here would be over
  // at once and the test would notice.
  double FrameTime() const override { return 0.0; }
  // Starts well away from zero, so a wait that took its seconds for an absolute time would end
  // immediately.
  double now = 100.0;
};
}  // namespace

TEST(Journal, WaitOnARealClockWaitsForTheTime) {
  CRealClockBackend backend;
  CEventSource source(backend);
  source.SetJournalText("wait 1.5\nmove 1 1", "test");
  // The first pump reaches the wait line and starts the wait at 100.0, so it is due at 101.5.
  EXPECT_TRUE(source.Pump().empty());
  backend.now = 101.0;
  EXPECT_TRUE(source.Pump().empty());
  // A second pump at the same time shows that the number of frames plays no part.
  EXPECT_TRUE(source.Pump().empty());
  // Reaching the due time exactly is enough. The values are exact in binary, so no rounding blurs
  // the comparison.
  backend.now = 101.5;
  ASSERT_EQ(source.Pump().size(), 1u);
}

// A program that ignores the first Close must still be asked again, so the source repeats it each
// frame instead of going quiet.
TEST(Journal, EndOfJournalKeepsClosing) {
  CNullBackend backend;
  CEventSource source(backend);
  source.SetJournalText("move 1 1", "test");
  EXPECT_TRUE(source.IsReplaying());
  source.Pump();
  // The frame that plays the last line does not count as the end yet; the flag is set with the
  // first Close.
  EXPECT_FALSE(source.HasJournalEnded());
  for (int i = 0; i < 5; ++i) {
    const auto& events = source.Pump();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, EventType::Close);
    EXPECT_TRUE(source.HasJournalEnded());
  }
  // One frame with the move and five with Close: frames go on being counted after the journal has
  // ended.
  EXPECT_EQ(source.FrameCount(), 6);
}

TEST(Journal, MalformedLinesAreLoggedWithTheirNumberAndSkipped) {
  // The list covers missing, surplus and mistyped arguments, numbers that are negative,
  // fractional, not finite or too large for their type, unknown names, and bad quoting or escapes.
  // The byte strings are invalid UTF-8: a byte that cannot occur, an overlong form and an encoded
  // surrogate.
  const char* bad[] = {
      "frames",
      "frames -1",
      "frames x",
      "frames 1 2",
      "frames 1.5",
      "wait -1",
      "wait abc",
      "wait nan",
      "wait inf",
      "wait 1e999",
      "wait",
      "move 1",
      "move a b",
      "move 1 2 3",
      "move 99999999999 1",
      "down middle",
      "up",
      "click 1",
      "click 1 2 middle",
      "click 1 2 left 4",
      "key",
      "key NoSuchKey",
      "keydown \"A\"",
      "keyup F13",
      "text abc",
      "text \"abc",
      "text \"a\\nb\"",
      "text \"\xFF\"",
      "text \"a\tb\"",
      "text \"a\" \"b\"",
      "text \"a\"b",
      "close now",
      "screenshot",
      "screenshot a.txt",
      "screenshot .png",
      "dance",
      "\"move\" 1 2",
      "move-object",
      "move-object a b",
      "click-object",
      "click-object S_Key middle",
      "click-object S_Key left 2",
      "click-object \"\"",
      "text \"\xC0\xAF\"",
      "text \"\xED\xA0\x80\"",
  };
  for (const char* line : bad) {
    // The bad line sits between two good ones, which fixes its number at 2 and shows that reading
    // goes on after it.
    std::string script = std::string("move 1 1\n") + line + "\nmove 2 2";
    // The expected message is the same for each bad line, so an entry left from the previous round
    // would satisfy the search below.
    qvxcore::ClearRecentLogEntries();
    int errors = Errors();
    Frames got = Play(script, 1);
    // Exactly one error per bad line; a second one for the same line would fail as well.
    EXPECT_EQ(Errors(), errors + 1) << line;
    EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"Journal test, line 2 skipped")) << line;
    // Both moves land in one frame, so a skipped line takes no time either.
    EXPECT_EQ(got, (Frames{{"move 1 1", "move 2 2"}})) << line << "\n" << Print(got);
  }
}

// Scene objects by name: the locator stands in for the game's scenes.
TEST(Journal, ObjectLinesGoWhereTheLocatorSaysWhenTheyPlay) {
  struct SCase {
    const char* script;
    Frames expected;
  };
  const SCase cases[] = {
      {"move-object S_Key", {{"move 120 340"}, {"close"}}},
      // A click presses where the object is now and releases a frame later.
      {"click-object T_Rope_01\nmove 1 1",
       {{"move 300 400", "down L 300 400"}, {"up L 300 400", "move 1 1"}, {"close"}}},
      {"click-object \"T_Rope_01\" RIGHT", {{"move 300 400", "down R 300 400"}, {"up R 300 400"}, {"close"}}},
      // Plain buttons act where the object line left the pointer.
      {"move-object S_Key\ndown left\nframes 1\nup left",
       {{"move 120 340", "down L 120 340"}, {"up L 120 340"}, {"close"}}},
      // An object that is not there: the line is passed over, the journal
      // goes on (and a click's release frame still passes).
      {"click-object S_Gone\nmove 7 7", {{}, {"move 7 7"}, {"close"}}},
      {"move-object S_Gone\nmove 7 7", {{"move 7 7"}, {"close"}}},
  };
  for (const SCase& c : cases) {
    CNullBackend backend(1.0 / 60.0);
    CEventSource source(backend);
    // Counts the locator's calls. Each script has one object line and expects one call, so the
    // release of a click reuses the point found for its press instead of looking again.
    int asked = 0;
    // The locator fills in x and y and returns true when it knows the name. On false they are left
    // alone and must not be used.
    source.SetObjectLocator([&](const std::string& name, int& x, int& y) {
      ++asked;
      if (name == "S_Key") {
        x = 120;
        y = 340;
        return true;
      }
      if (name == "T_Rope_01") {
        x = 300;
        y = 400;
        return true;
      }
      return false;
    });
    source.SetJournalText(c.script, "test");
    const int errors = Errors();
    // An object that is not there may be down to the state of the game, so it counts as a warning,
    // while the error count has to stay the same.
    const int warnings = qvxcore::GetLogCount(qvxcore::ELogLevel::Warning);
    // Two scripts name the same missing object, so older entries are dropped before the message is
    // searched for.
    qvxcore::ClearRecentLogEntries();
    Frames got = PumpFrames(source, static_cast<int>(c.expected.size()));
    EXPECT_EQ(got, c.expected) << "script:\n" << c.script << "\ngot:\n" << Print(got);
    EXPECT_EQ(asked, 1) << c.script;
    EXPECT_EQ(Errors(), errors) << c.script;
    const bool missing = std::string(c.script).find("S_Gone") != std::string::npos;
    EXPECT_EQ(qvxcore::GetLogCount(qvxcore::ELogLevel::Warning), warnings + (missing ? 1 : 0)) << c.script;
    if (missing) EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Warning, L"no object S_Gone")) << c.script;
  }
}

// The point is looked up when the line plays, not when the journal is read:
// an object that moved in the meantime is clicked where it is then.
TEST(Journal, ObjectLinesAskAtPlayTimeAndWithoutALocatorArePassedOver) {
  CNullBackend backend(1.0 / 60.0);
  CEventSource source(backend);
  source.SetJournalText("move-object A\nframes 1\nmove-object A", "test");
  int x = 10;
  // Each call answers 10 further right, so the results 10 and 20 show one lookup per line. The
  // locator is also set after the journal text was read, which a lookup during reading could not
  // have used.
  source.SetObjectLocator([&](const std::string&, int& ox, int& oy) {
    ox = x;
    oy = 5;
    x += 10;
    return true;
  });
  EXPECT_EQ(PumpFrames(source, 2), (Frames{{"move 10 5"}, {"move 20 5"}}));

  // With no locator an object line is treated like one whose object is missing: one warning, no
  // event, and the next line plays in the same frame.
  CEventSource none(backend);
  none.SetJournalText("move-object A\nmove 3 3", "test");
  const int warnings = qvxcore::GetLogCount(qvxcore::ELogLevel::Warning);
  EXPECT_EQ(PumpFrames(none, 1), (Frames{{"move 3 3"}}));
  EXPECT_EQ(qvxcore::GetLogCount(qvxcore::ELogLevel::Warning), warnings + 1);
}

TEST(Journal, JournalFileIsReadAndAMissingOneClosesAtOnce) {
  std::filesystem::path file = TempPath("play.journal");
  {
    // The inner block closes the stream, so the text is on disk before the journal is opened.
    std::ofstream out(file, std::ios::binary);
    out << "# test\nclick 10 10\nframes 2\nkey Return\n";
  }
  {
    CNullBackend backend;
    CEventSource source(backend);
    EXPECT_TRUE(source.OpenJournal(file.string()));
    // The release of the click comes in frame 1 and "frames 2" counts from there, passing frames 1
    // and 2, so the key goes down in frame 3 and up in frame 4.
    Frames got = PumpFrames(source, 6);
    Frames expected = {{"move 10 10", "down L 10 10"}, {"up L 10 10"}, {}, {"keydown 13"}, {"keyup 13"}, {"close"}};
    EXPECT_EQ(got, expected) << Print(got);
  }
  {
    CNullBackend backend;
    CEventSource source(backend);
    int errors = Errors();
    EXPECT_FALSE(source.OpenJournal(TempPath("missing.journal").string()));
    EXPECT_EQ(Errors(), errors + 1);
    // A file that cannot be read acts as an empty journal, one idle frame and then Close, so an
    // unattended run ends instead of waiting for input. Live input does not take over.
    EXPECT_EQ(PumpFrames(source, 2), (Frames{{}, {"close"}}));
  }
}

// Live mouse and key input would disturb a replay and is dropped. Focus changes and Close come
// from the window itself and still have to reach the program.
TEST(Journal, ReplayDropsLiveInputButKeepsWindowEvents) {
  CNullBackend backend;
  CEventSource source(backend);
  source.SetJournalText("frames 1\nmove 7 7", "test");
  backend.PushEvent(Make(EventType::MouseMove, 50, 50));
  backend.PushEvent(Make(EventType::KeyDown, 0, 0, 0, 'A'));
  backend.PushEvent(Make(EventType::FocusLost));
  EXPECT_EQ(PumpFrames(source, 1), (Frames{{"unfocus"}}));
  backend.PushEvent(Make(EventType::MouseDown, 1, 1));
  backend.PushEvent(Make(EventType::Close));
  // The journal's events come first in the frame and the window's follow.
  EXPECT_EQ(PumpFrames(source, 1), (Frames{{"move 7 7", "close"}}));
}

TEST(Journal, LiveEventsPassThroughUntouched) {
  CNullBackend backend;
  CEventSource source(backend);
  EXPECT_FALSE(source.IsReplaying());
  backend.PushEvent(Make(EventType::MouseWheel, 0, -1));
  backend.PushEvent(Make(EventType::MouseDown, 3, 4, 2));
  EXPECT_EQ(PumpFrames(source, 2), (Frames{{"wheel -1", "down M 3 4"}, {}}));
  // The fixed clock moves one frame time each time the backend is drained, so after two pumps it
  // must read 2/60. Draining twice in a frame would make game time run at double speed.
  EXPECT_DOUBLE_EQ(backend.Now(), 2.0 / 60.0) << "each frame drains the backend once";
}

// Events go through a recording source, the file is replayed, and the two lists of frames must
// agree entry by entry, idle frames included.
TEST(Journal, RecordThenReplayGivesTheSameEvents) {
  std::filesystem::path file = TempPath("record.journal");
  // What a live session delivers, frame by frame.
  std::vector<std::vector<Event>> live(12);
  live[0] = {Make(EventType::MouseMove, 10, 10), Make(EventType::MouseDown, 10, 10, 0)};
  // The idle frames 1 and 2 make this the third frame after the first events, which the file has
  // to hold as "frames 3".
  live[3] = {Make(EventType::MouseUp, 10, 10, 0), Make(EventType::MouseMove, 20, 30)};
  live[4] = {Make(EventType::KeyDown, 0, 0, 0, qvxcore::VK_ESCAPE)};
  live[5] = {Make(EventType::KeyUp, 0, 0, 0, qvxcore::VK_ESCAPE),
             Make(EventType::Text, 0, 0, 0, 0, "h\xC3\xA9 \"q\" \\ # x")};
  live[6] = {Make(EventType::MouseDown, 20, 30, 1), Make(EventType::MouseUp, 20, 30, 1),
             Make(EventType::KeyDown, 0, 0, 0, qvxcore::VK_F5), Make(EventType::KeyDown, 0, 0, 0, qvxcore::VK_OEM_3)};
  // Frames 10 and 11 stay empty. After this Close the file needs "frames 2" to reach frame 11, the
  // last one.
  live[9] = {Make(EventType::Close)};

  Frames recorded;
  {
    CNullBackend backend;
    CEventSource source(backend);
    ASSERT_TRUE(source.StartRecording(file.string()));
    EXPECT_TRUE(source.IsRecording());
    for (const auto& frame : live) {
      for (const Event& e : frame) backend.PushEvent(e);
      std::vector<std::string> got;
      // What the program gets from Pump is kept, not what was pushed, so the replay is measured
      // against the delivered events.
      for (const Event& e : source.Pump()) got.push_back(Describe(e));
      recorded.push_back(got);
    }
    // Recording has to stop before the file is read, so that the idle frames after the last event
    // are in it.
    source.StopRecording();
    EXPECT_FALSE(source.IsRecording());
  }
  std::string text = ReadAll(file);
  EXPECT_NE(text.find("frames 3\n"), std::string::npos) << text;
  // Nine is the length of "frames 2" with its line end.
  EXPECT_EQ(text.substr(text.size() - 9), "frames 2\n") << "the idle frames at the end are kept:\n" << text;

  int errors = Errors();
  CNullBackend backend;
  CEventSource source(backend);
  ASSERT_TRUE(source.OpenJournal(file.string()));
  EXPECT_EQ(Errors(), errors) << text;
  Frames replayed = PumpFrames(source, static_cast<int>(live.size()));
  EXPECT_EQ(replayed, recorded) << "recorded:\n" << Print(recorded) << "replayed:\n" << Print(replayed) << text;
  // Close starts only after the twelve recorded frames, so the end of the journal adds no frame
  // beyond the recorded length.
  EXPECT_EQ(PumpFrames(source, 2), (Frames{{"close"}, {"close"}}));
}

TEST(Journal, RecordingCoalescesMovesAndSkipsWhatHasNoJournalForm) {
  std::filesystem::path file = TempPath("coalesce.journal");
  {
    CNullBackend backend;
    CEventSource source(backend);
    source.Pump();  // recording may start in the middle of a session
    ASSERT_TRUE(source.StartRecording(file.string()));
    // Three moves in one frame with nothing between them; only the last position, 3 3, is written.
    for (int x = 1; x <= 3; ++x) backend.PushEvent(Make(EventType::MouseMove, x, x));
    backend.PushEvent(Make(EventType::MouseDown, 3, 3, 0));
    // A middle button has no journal form. Nothing is written for it, not even a move to 9 9.
    backend.PushEvent(Make(EventType::MouseDown, 9, 9, 2));  // middle button
    backend.PushEvent(Make(EventType::MouseWheel, 0, 1));
    backend.PushEvent(Make(EventType::Resized, 800, 600));
    // Code 0xE5 is 229. It is kept as a comment line, which tells a reader about the key and is
    // ignored on replay.
    backend.PushEvent(Make(EventType::KeyDown, 0, 0, 0, 0xE5));  // no name
    source.Pump();
    // This idle frame puts the next event two frames after the press, hence "frames 2" in the
    // file.
    source.Pump();
    // A press away from the last move records the move it implies.
    backend.PushEvent(Make(EventType::MouseUp, 40, 50, 0));
    source.Pump();
  }  // the event source stops recording when it goes
  std::string text = ReadAll(file);
  // The file's first line is cut off before comparing, so its wording is not fixed by this test.
  // The body starts with the move: the frame pumped before recording began is not counted.
  std::string body = text.substr(text.find('\n') + 1);
  EXPECT_EQ(body, "move 3 3\ndown left\n# key code 229 has no name\nframes 2\nmove 40 50\nup left\n") << text;
}

// TempPath creates only the top folder, so the folders below it do not exist and the file cannot
// be opened.
TEST(Journal, RecordingToAnUnwritablePlaceIsLoggedAndHarmless) {
  CNullBackend backend;
  CEventSource source(backend);
  int errors = Errors();
  EXPECT_FALSE(source.StartRecording((TempPath("no-such-folder") / "x" / "r.journal").string()));
  EXPECT_EQ(Errors(), errors + 1);
  EXPECT_FALSE(source.IsRecording());
  // Events must still reach the program after the failed start.
  backend.PushEvent(Make(EventType::Close));
  EXPECT_EQ(PumpFrames(source, 1), (Frames{{"close"}}));
}

// Both variables are set together to show that replay and recording can run at once on the same
// source.
TEST(Journal, EnvironmentSelectsReplayAndRecording) {
  std::filesystem::path journal = TempPath("env.journal");
  std::filesystem::path record = TempPath("env-record.journal");
  {
    std::ofstream out(journal, std::ios::binary);
    out << "key Space\n";
  }
  setenv("KEST_JOURNAL", journal.string().c_str(), 1);
  setenv("KEST_RECORD", record.string().c_str(), 1);
  {
    CNullBackend backend;
    CEventSource source(backend);
    source.ConfigureFromEnvironment();
    // Cleared as soon as they have been read, because the environment belongs to the whole process
    // and other tests must not pick them up. The source keeps working without them.
    unsetenv("KEST_JOURNAL");
    unsetenv("KEST_RECORD");
    EXPECT_TRUE(source.IsReplaying());
    EXPECT_TRUE(source.IsRecording());
    EXPECT_EQ(PumpFrames(source, 3), (Frames{{"keydown 32"}, {"keyup 32"}, {"close"}}));
  }
  std::string text = ReadAll(record);
  // Recording takes in what the replay delivers, including the Close added at the end of the
  // journal, so the recorded file closes on its own line.
  EXPECT_NE(text.find("keydown Space\nframes 1\nkeyup Space\nframes 1\nclose\n"), std::string::npos) << text;
}

// Ties the parser to the documentation: changing the journal syntax without the example fails
// here.
TEST(Journal, TheDocumentedExampleReadsWithoutErrors) {
  std::string doc = ReadAll(std::filesystem::path(KEST_SOURCE_DIR) / "docs" / "formats.md");
  size_t section = doc.find("## Event journal");
  ASSERT_NE(section, std::string::npos);
  // If the heading is missing, the inner search gives npos, the outer one starting there gives
  // npos too, and the assertion below catches both. The fence must be bare, with no language after
  // it.
  size_t start = doc.find("```\n", doc.find("### Example", section));
  ASSERT_NE(start, std::string::npos);
  // Skips the three backticks and the line end.
  start += 4;
  size_t end = doc.find("```", start);
  ASSERT_NE(end, std::string::npos);
  int errors = Errors();
  auto steps = kest::backend::ParseJournal(doc.substr(start, end - start), "example");
  EXPECT_EQ(Errors(), errors);
  // Guards against a block that reads without errors because it is nearly empty.
  EXPECT_GT(steps.size(), 10u);
}
