/*
 * Turns a text script into timed input events, feeds them to the main loop in place of real input,
 * and can write the events of a run back as such a script. ParseJournal makes lines into steps,
 * StartReplay loads them, and each Pump call plays steps until one has to wait. Recording reads
 * the same event list after playback, so a replayed run can itself be recorded. Pump raises the
 * frame count last, and the recorder derives its pauses from that count.
 */
#include "Backend/Journal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <limits>
#include <sstream>

#include "Platform/Text.h"
#include "qvxcore/Log.h"
#include "qvxcore/Trace.h"
#include "qvxcore/VirtualKeys.h"

namespace kest::backend {
namespace {

// Upper bounds that keep every count and time inside what the frame counters
// hold; no real script comes near them.
constexpr std::int64_t kMaxFrames = 1'000'000'000'000LL;
constexpr double kMaxWaitSeconds = 1.0e9;

// The quoted flag lets the parsers refuse "5" in quotes as a number and lets the text command
// insist on quotes. An empty quoted string is still a token.
struct SToken {
  std::string text;
  bool quoted = false;
};

// The carriage return counts as a blank, so files with Windows line ends parse the same. The line
// feed is missing because ParseJournal has already cut the text there.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string ToLower(std::string_view text) { return platform::FoldCase(text); }

// Splits a line into tokens: words separated by blanks, or double-quoted
// strings with \" and \\ escapes. An unquoted word starting with # ends the
// line as a comment.
bool Tokenize(std::string_view line, std::vector<SToken>& tokens, std::string& error) {
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    // The # is tested only where a token starts: "a #b" ends after a, while "a#b" is one word and
    // a # inside quotes is plain text.
    if (i >= line.size() || line[i] == '#') return true;
    SToken token;
    if (line[i] == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // Any other escape refuses the line, so a path in quotes needs doubled or forward
          // slashes: "C:\shots.png" fails at \s.
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
            error = "only \\\" and \\\\ are escapes in a quoted string";
            return false;
          }
          c = line[i++];
        }
        token.text.push_back(c);
      }
      if (!closed) {
        error = "quoted string not closed";
        return false;
      }
      // Without this check "a"b would silently become two tokens.
      if (i < line.size() && !IsSpace(line[i])) {
        error = "text straight after a closing quote";
        return false;
      }
    } else {
      while (i < line.size() && !IsSpace(line[i])) token.text.push_back(line[i++]);
    }
    tokens.push_back(std::move(token));
  }
}

// The whole word must be the number: "12x" stops before the end and fails, as does a value too big
// for an int. A minus sign is accepted, a plus sign is not.
bool ParseInt(const SToken& token, int& value) {
  if (token.quoted) return false;
  const char* begin = token.text.data();
  const char* end = begin + token.text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && ptr == end;
}

bool ParseFrames(const SToken& token, std::int64_t& value) {
  if (token.quoted) return false;
  const char* begin = token.text.data();
  const char* end = begin + token.text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && ptr == end && value >= 0 && value <= kMaxFrames;
}

// Fixed format takes no exponent, so "1e3" stops at the e and is refused. from_chars still reads
// "inf" and "nan", hence the finite test.
bool ParseSeconds(const SToken& token, double& value) {
  if (token.quoted || token.text.empty()) return false;
  const char* begin = token.text.data();
  const char* end = begin + token.text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
  return ec == std::errc() && ptr == end && std::isfinite(value) && value >= 0.0 && value <= kMaxWaitSeconds;
}

bool ParseButton(const SToken& token, int& button) {
  std::string name = ToLower(token.text);
  if (name == "left") {
    button = 0;
    return true;
  }
  if (name == "right") {
    button = 1;
    return true;
  }
  return false;
}

// Whether "text" is well-formed UTF-8 without control characters.
bool IsCleanUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    unsigned int code = 0;
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra and must exist: a three-byte character at 0 in
    // a two-byte string gives 2 >= 2 and fails.
    if (i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      code = (code << 6) | (d & 0x3F);
    }
    // Smallest code each length may carry, indexed by the number of continuation bytes. It refuses
    // overlong forms, which would let control characters through: C0 8A decodes to 0x0A, below
    // 0x80.
    static constexpr unsigned int kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// The length must exceed 4, so a bare ".png" with no name is refused.
bool EndsWithPng(const std::string& path) {
  return path.size() > 4 && ToLower(std::string_view(path).substr(path.size() - 4)) == ".png";
}

// The inverse of Tokenize's quoted branch: a"b is written as "a\"b" and reads back unchanged.
std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// Keeps the typed text a journal line can hold: no control characters.
std::string Printable(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Plain char may be signed, which would make UTF-8 bytes from 0x80 up negative and drop them
    // in the comparison.
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) out.push_back(c);
  }
  return out;
}

// These are the real window's events that Pump lets through during replay; real mouse, key and
// text input is held back.
bool IsWindowEvent(EventType type) {
  switch (type) {
    case EventType::Close:
    case EventType::FocusGained:
    case EventType::FocusLost:
    case EventType::Minimized:
    case EventType::Restored:
    case EventType::Resized:
      return true;
    default:
      return false;
  }
}

// Parses one line at a time but remembers the pointer position between lines, so one parser must
// see the whole journal in order. Each command checks its arguments before the first Add, so a
// refused line leaves no steps behind.
class CParser {
 public:
  explicit CParser(std::vector<JournalStep>& steps) : m_steps(steps) {}

  // Returns an empty string on success, else the reason the line is refused.
  std::string Line(std::string_view line, int number) {
    std::vector<SToken> tokens;
    std::string error;
    if (!Tokenize(line, tokens, error)) return error;
    if (tokens.empty()) return std::string();
    m_line = number;
    // A quoted first word gives an empty command, which matches no branch and ends as an unknown
    // command.
    const std::string command = tokens[0].quoted ? std::string() : ToLower(tokens[0].text);
    const std::size_t args = tokens.size() - 1;
    // Tested before any token is read, since tokens[1] and beyond exist only when the count is
    // right.
    auto arity = [&](std::size_t want) { return args == want; };

    if (command == "frames") {
      std::int64_t frames = 0;
      if (!arity(1) || !ParseFrames(tokens[1], frames)) return "frames needs one whole number of frames";
      AddFrames(frames);
    } else if (command == "wait") {
      double seconds = 0.0;
      if (!arity(1) || !ParseSeconds(tokens[1], seconds)) return "wait needs a number of seconds, 0 or more";
      JournalStep step;
      step.kind = JournalStep::Kind::Wait;
      step.seconds = seconds;
      Add(std::move(step));
    } else if (command == "move") {
      int x = 0;
      int y = 0;
      if (!arity(2) || !ParseInt(tokens[1], x) || !ParseInt(tokens[2], y)) return "move needs X and Y";
      AddMove(x, y);
    } else if (command == "down" || command == "up") {
      int button = 0;
      if (!arity(1) || !ParseButton(tokens[1], button)) return command + " needs left or right";
      AddButton(command == "down" ? EventType::MouseDown : EventType::MouseUp, button);
    } else if (command == "click") {
      int x = 0;
      int y = 0;
      int button = 0;
      if ((args != 2 && args != 3) || !ParseInt(tokens[1], x) || !ParseInt(tokens[2], y))
        return "click needs X and Y and an optional left or right";
      if (args == 3 && !ParseButton(tokens[3], button)) return "click's button is left or right";
      AddMove(x, y);
      AddButton(EventType::MouseDown, button);
      // The frame between press and release lets the game run a pass with the button held. "click
      // 10 20" becomes move, down, frames 1, up, and the up arrives with the next Pump.
      AddFrames(1);
      AddButton(EventType::MouseUp, button);
    } else if (command == "move-object" || command == "click-object") {
      const bool click = command == "click-object";
      // -1 means move without pressing; PlayObjectStep presses only for 0 or more.
      int button = click ? 0 : -1;
      if (click ? (args != 1 && args != 2) : !arity(1))
        return click ? "click-object needs an object name and an optional left or right"
                     : "move-object needs an object name";
      if (tokens[1].text.empty()) return command + " needs an object name";
      if (args == 2 && !ParseButton(tokens[2], button)) return "click-object's button is left or right";
      JournalStep step;
      step.kind = JournalStep::Kind::Object;
      step.object = tokens[1].text;
      step.button = button;
      Add(std::move(step));
      // The release comes a frame later, as with "click".
      if (click) AddFrames(1);
    } else if (command == "key" || command == "keydown" || command == "keyup") {
      if (!arity(1) || tokens[1].quoted) return command + " needs a key name";
      int key = qvxcore::VirtualKeyFromName(tokens[1].text);
      if (key == 0) return "unknown key name \"" + tokens[1].text + "\"";
      // "key" is both halves with a frame between them; keydown and keyup each skip the other's
      // half.
      if (command != "keyup") AddKey(EventType::KeyDown, key);
      if (command == "key") AddFrames(1);
      if (command != "keydown") AddKey(EventType::KeyUp, key);
    } else if (command == "text") {
      if (!arity(1) || !tokens[1].quoted) return "text needs one quoted string";
      if (!IsCleanUtf8(tokens[1].text)) return "text must be UTF-8 without control characters";
      // Empty text is valid but adds no step.
      if (!tokens[1].text.empty()) {
        Event event;
        event.type = EventType::Text;
        event.text = tokens[1].text;
        AddEvent(std::move(event));
      }
    } else if (command == "close") {
      if (!arity(0)) return "close takes nothing";
      Event event;
      event.type = EventType::Close;
      AddEvent(std::move(event));
    } else if (command == "screenshot") {
      if (!arity(1) || !EndsWithPng(tokens[1].text)) return "screenshot needs one FILE.png";
      Event event;
      event.type = EventType::Screenshot;
      std::error_code ec;
      // Resolved while parsing, so a later change of the working directory doesn't move the
      // picture. If that fails, the name is used as written.
      std::filesystem::path full = std::filesystem::absolute(tokens[1].text, ec);
      event.text = ec ? tokens[1].text : full.string();
      AddEvent(std::move(event));
    } else {
      return "unknown command \"" + tokens[0].text + "\"";
    }
    return std::string();
  }

 private:
  void Add(JournalStep step) {
    // Kept so that a step failing during playback can still name its journal line.
    step.line = m_line;
    m_steps.push_back(std::move(step));
  }
  void AddEvent(Event event) {
    JournalStep step;
    step.kind = JournalStep::Kind::Event;
    step.event = std::move(event);
    Add(std::move(step));
  }
  void AddFrames(std::int64_t frames) {
    JournalStep step;
    step.kind = JournalStep::Kind::Frames;
    step.frames = frames;
    Add(std::move(step));
  }
  void AddMove(int x, int y) {
    m_x = x;
    m_y = y;
    Event event;
    event.type = EventType::MouseMove;
    event.x = x;
    event.y = y;
    AddEvent(std::move(event));
  }
  // Buttons act where the pointer last moved to, as a real mouse does.
  void AddButton(EventType type, int button) {
    Event event;
    event.type = type;
    event.button = button;
    // Provisional: PlayFrame puts the playback position in its place, because where an object step
    // moves the pointer isn't known while parsing.
    event.x = m_x;
    event.y = m_y;
    AddEvent(std::move(event));
  }
  void AddKey(EventType type, int key) {
    Event event;
    event.type = type;
    event.key = key;
    AddEvent(std::move(event));
  }

  std::vector<JournalStep>& m_steps;
  int m_line = 0;
  int m_x = 0;
  int m_y = 0;
};

}  // namespace

// A bad line is logged and skipped while the rest still plays, so the result may be shorter than
// the script, or empty, but parsing as a whole doesn't fail.
std::vector<JournalStep> ParseJournal(std::string_view text, const std::string& name) {
  std::vector<JournalStep> steps;
  // A UTF-8 byte order mark would otherwise stick to the first word and make it an unknown
  // command.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  CParser parser(steps);
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    // On a last line without a line feed, end is npos and substr takes all that remains.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (number < std::numeric_limits<int>::max()) ++number;
    std::string error = parser.Line(line, number);
    if (!error.empty()) {
      KEST_LOG_ERROR(L"Journal %hs, line %d skipped: %hs", name.c_str(), number, error.c_str());
    }
  }
  return steps;
}

// Rounds up, so a wait isn't cut short: 0.51 s at 1/60 s is 30.6 frames and gives 31. The negated
// tests also turn NaN into 0.
std::int64_t WaitFrames(double seconds, double frameTime) {
  if (!(seconds > 0.0) || !(frameTime > 0.0)) return 0;
  // A wait that is a whole number of frames but misses it by rounding (0.5 s
  // at 1/60 s) must not gain a frame.
  double frames = std::ceil(seconds / frameTime - 1e-9);
  // Must come before the cast, as converting a double too large for the integer is undefined.
  // Written negated so that infinity and NaN reach the cap too.
  if (!(frames < static_cast<double>(kMaxFrames))) return kMaxFrames;
  return frames < 0.0 ? 0 : static_cast<std::int64_t>(frames);
}

CEventSource::CEventSource(IBackend& backend) : m_backend(backend) {}

// Stopping here writes the idle frames at the end of the recording.
CEventSource::~CEventSource() { StopRecording(); }

// Both variables may be set, and then the recording holds the replayed events. An empty value
// counts as unset.
void CEventSource::ConfigureFromEnvironment() {
  const char* journal = std::getenv("KEST_JOURNAL");
  if (journal && *journal) OpenJournal(journal);
  const char* record = std::getenv("KEST_RECORD");
  if (record && *record) StartRecording(record);
}

bool CEventSource::OpenJournal(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    KEST_LOG_ERROR(L"Cannot open the journal %hs; closing the window", file.c_str());
    // An empty script still closes the window, on the second Pump, so an unattended run with a
    // wrong path ends instead of idling.
    StartReplay({});
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  StartReplay(ParseJournal(text, file));
  return true;
}

void CEventSource::SetJournalText(std::string_view text, const std::string& name) {
  StartReplay(ParseJournal(text, name));
}

// Resets the whole playback state, so a new journal starts with the pointer at 0, 0 and no wait
// left over from the previous one.
void CEventSource::StartReplay(std::vector<JournalStep> steps) {
  m_replaying = true;
  m_steps = std::move(steps);
  m_next = 0;
  m_pendingFrames = 0;
  m_waitingForTime = false;
  m_deadline = 0.0;
  m_endReached = false;
  m_finished = false;
  m_pointerX = m_pointerY = 0;
  m_pendingRelease = -1;
}

// Call once per main-loop turn: a call is one frame to the journal and the recorder. The returned
// list is reused, so it holds good only until the next call.
const std::vector<Event>& CEventSource::Pump() {
  m_events.clear();
  m_raw.clear();
  // Pumped during replay as well, because this call moves the fixed clock and brings the window's
  // own events.
  m_backend.PumpEvents(m_raw);
  if (!m_replaying) {
    m_events.swap(m_raw);
  } else {
    PlayFrame();
    // Input comes from the journal alone; what happens to the real window
    // (closed, resized, focus) still reaches the game.
    for (Event& event : m_raw) {
      if (IsWindowEvent(event.type)) m_events.push_back(std::move(event));
    }
  }
  // Runs before the count goes up, so RecordFrame sees the number of the frame these events belong
  // to.
  if (m_record.is_open()) RecordFrame();
  ++m_frameCount;
  return m_events;
}

void CEventSource::PlayFrame() {
  Event close;
  close.type = EventType::Close;
  if (m_finished) {
    m_events.push_back(close);
    return;
  }
  // "frames 3" sets 3; the next two calls count to 2 and 1 and return, and the third reaches 0 and
  // goes on in the same call.
  if (m_pendingFrames > 0 && --m_pendingFrames > 0) return;
  if (m_waitingForTime) {
    if (m_backend.Now() < m_deadline) return;
    m_waitingForTime = false;
  }
  // Comes after the waits and before further steps. The one-frame step the parser puts behind
  // click-object delays it to the next call.
  if (m_pendingRelease >= 0) {
    Event up;
    up.type = EventType::MouseUp;
    up.button = m_pendingRelease;
    up.x = m_pointerX;
    up.y = m_pointerY;
    m_events.push_back(up);
    m_pendingRelease = -1;
  }
  while (m_next < m_steps.size()) {
    // Moved on before the step runs, so a return for a pause resumes at the following step.
    const JournalStep& step = m_steps[m_next++];
    switch (step.kind) {
      case JournalStep::Kind::Event: {
        Event event = step.event;
        // Follows the pointer during playback: after "move 10 10" and a move-object that lands on
        // 400, 300, "down left" was parsed at 10, 10 but is sent at 400, 300.
        if (event.type == EventType::MouseMove) {
          m_pointerX = event.x;
          m_pointerY = event.y;
        } else if (event.type == EventType::MouseDown || event.type == EventType::MouseUp) {
          // A button acts where the pointer is, wherever the last move took it.
          event.x = m_pointerX;
          event.y = m_pointerY;
        }
        m_events.push_back(std::move(event));
        break;
      }
      case JournalStep::Kind::Object:
        // The result is ignored on purpose: a missing object presses nothing, yet the frame behind
        // a click-object still passes, so later lines keep their timing.
        PlayObjectStep(step);
        break;
      case JournalStep::Kind::Frames:
        // "frames 0" doesn't end the turn; the next step joins the same frame.
        if (step.frames > 0) {
          m_pendingFrames = step.frames;
          return;
        }
        break;
      case JournalStep::Kind::Wait:
        // On a fixed clock the wait becomes a frame count, so 0.5 s at 1/60 s is 30 calls however
        // fast they run. On a real clock it is a deadline counted from the moment this step is
        // reached.
        if (m_backend.HasFixedClock()) {
          m_pendingFrames = WaitFrames(step.seconds, m_backend.FrameTime());
          if (m_pendingFrames > 0) return;
        } else if (step.seconds > 0.0) {
          m_waitingForTime = true;
          m_deadline = m_backend.Now() + step.seconds;
          return;
        }
        break;
    }
  }
  // The end of the journal lets one more frame pass, so the last commands'
  // frame is drawn (and its screenshot taken), then closes the window, and
  // keeps closing it in case the game asks first.
  if (!m_endReached) {
    // The call that plays the last step also gets here. The next call counts 1 down to 0, finds no
    // steps left and sends the first Close.
    m_endReached = true;
    m_pendingFrames = 1;
    return;
  }
  m_finished = true;
  m_events.push_back(close);
}

// The object is looked up at playback, as its place depends on the scene shown then. When it isn't
// found, the event list and pointer stay as they were.
bool CEventSource::PlayObjectStep(const JournalStep& step) {
  int x = 0;
  int y = 0;
  if (!m_locator || !m_locator(step.object, x, y)) {
    KEST_LOG_WARNING(L"Journal line %d: no object %hs is visible in the scene in front; the line is passed over",
                     step.line, step.object.c_str());
    qvxcore::TraceFormat(L"journal line %d: no object %hs", step.line, step.object.c_str());
    return false;
  }
  Event move;
  move.type = EventType::MouseMove;
  move.x = m_pointerX = x;
  move.y = m_pointerY = y;
  m_events.push_back(move);
  if (step.button >= 0) {
    Event down;
    down.type = EventType::MouseDown;
    down.button = step.button;
    down.x = x;
    down.y = y;
    m_events.push_back(down);
    // Only noted here: PlayFrame sends the release on a later call, at the pointer position set
    // above.
    m_pendingRelease = step.button;
  }
  return true;
}

bool CEventSource::StartRecording(const std::string& file) {
  StopRecording();
  m_record.open(file, std::ios::binary | std::ios::trunc);
  if (!m_record) {
    KEST_LOG_ERROR(L"Cannot write the journal %hs", file.c_str());
    m_record.close();
    return false;
  }
  m_recordName = file;
  // Pauses are counted from this frame, so a recording begun mid-run doesn't include the time
  // before it. The pointer starts at 0, 0, as in a replay.
  m_recordFrame = m_frameCount;
  m_recordX = 0;
  m_recordY = 0;
  m_record << "# Recorded event journal, frame time " << m_backend.FrameTime() << " s\n";
  m_record.flush();
  return true;
}

void CEventSource::StopRecording() {
  if (!m_record.is_open()) return;
  // The count is already one past the last pumped frame. With the last events at frame 10 and a
  // count of 15, "frames 4" is written, which keeps the idle tail in the replay.
  std::int64_t last = m_frameCount - 1;
  if (last > m_recordFrame) m_record << "frames " << (last - m_recordFrame) << "\n";
  m_record.close();
  // Checked after closing, since buffered text may fail to reach the disk only then.
  if (m_record.fail()) KEST_LOG_ERROR(L"Cannot finish the journal %hs", m_recordName.c_str());
}

// Collects the frame's lines in a buffer first, because an idle frame must write nothing and the
// pause has to stand before the commands.
void CEventSource::RecordFrame() {
  std::ostringstream lines;
  auto moveTo = [&](int x, int y) {
    lines << "move " << x << ' ' << y << '\n';
    m_recordX = x;
    m_recordY = y;
  };
  for (std::size_t i = 0; i < m_events.size(); ++i) {
    const Event& event = m_events[i];
    switch (event.type) {
      case EventType::MouseMove:
        // Only where the pointer ends up before the next other event counts.
        if (i + 1 < m_events.size() && m_events[i + 1].type == EventType::MouseMove) break;
        moveTo(event.x, event.y);
        break;
      case EventType::MouseDown:
      case EventType::MouseUp:
        if (event.button != 0 && event.button != 1) break;  // no journal form for others
        // A journal button has no position of its own, so a press away from the last recorded
        // point needs a move line first.
        if (event.x != m_recordX || event.y != m_recordY) moveTo(event.x, event.y);
        lines << (event.type == EventType::MouseDown ? "down " : "up ") << (event.button == 0 ? "left" : "right")
              << '\n';
        break;
      case EventType::KeyDown:
      case EventType::KeyUp: {
        std::string name = qvxcore::VirtualKeyName(event.key);
        if (name.empty()) {
          // Written as a comment, which the parser skips, so the key is noted but not replayed.
          lines << "# key code " << event.key << " has no name\n";
          break;
        }
        lines << (event.type == EventType::KeyDown ? "keydown " : "keyup ") << name << '\n';
        break;
      }
      case EventType::Text: {
        std::string text = Printable(event.text);
        if (!text.empty()) lines << "text " << Quote(text) << '\n';
        break;
      }
      case EventType::Close:
        lines << "close\n";
        break;
      case EventType::Screenshot:
        lines << "screenshot " << Quote(event.text) << '\n';
        break;
      default:
        break;  // wheel and window changes have no journal form
    }
  }
  std::string text = lines.str();
  if (text.empty()) return;
  // The gap since the last written frame: events at frames 2 and 7 put "frames 5" between them.
  // Events in the first recorded frame have no gap and get no such line.
  if (m_frameCount > m_recordFrame) m_record << "frames " << (m_frameCount - m_recordFrame) << '\n';
  m_recordFrame = m_frameCount;
  m_record << text;
  // Flushed per written frame, so a run that dies still leaves the events up to that point.
  m_record.flush();
}

}  // namespace kest::backend
