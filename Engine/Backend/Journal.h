#pragma once
// The engine's event source: one Pump() per main-loop turn (one frame) gives
// that frame's events. Live, they are the backend's own. With a journal (a
// text file of commands, KEST_JOURNAL) the journal's commands are played
// instead; with KEST_RECORD the events of every frame are written out as a
// journal that replays them. The journal format is described in
// docs/formats.md ("Event journal").
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Backend/Backend.h"

namespace kest::backend {

// One step of a parsed journal. Commands that span two frames (click, key)
// are stored as their parts with a one-frame step between them.
struct JournalStep {
  // Object: the pointer goes to a scene object found by name when the step
  // plays (and, with a button, presses it there and releases it a frame later).
  enum class Kind { Event, Frames, Wait, Object };
  Kind kind = Kind::Event;
  Event event;              // Kind::Event
  std::int64_t frames = 0;  // Kind::Frames
  double seconds = 0.0;     // Kind::Wait, game time
  std::string object;       // Kind::Object: the object's name
  int button = -1;          // Kind::Object: -1 only move, else 0 left, 1 right
  int line = 0;             // source line, for messages
};

// Finds the window point (pixels) over a scene object by name; false when
// no object of that name is visible in the scene in front.
using ObjectLocator = std::function<bool(const std::string& name, int& x, int& y)>;

// Parses journal text. A malformed line is logged with "name" and its line
// number and skipped; the rest is still read.
std::vector<JournalStep> ParseJournal(std::string_view text, const std::string& name);

// The number of frames a wait of "seconds" lasts at "frameTime" per frame:
// rounded up, so the wait is never shorter than asked.
std::int64_t WaitFrames(double seconds, double frameTime);

class CEventSource {
 public:
  explicit CEventSource(IBackend& backend);
  ~CEventSource();
  CEventSource(const CEventSource&) = delete;
  CEventSource& operator=(const CEventSource&) = delete;

  // Applies KEST_JOURNAL (replay that file) and KEST_RECORD (record to that
  // file). The journal is read whole before a recording is opened, so both
  // may name the same file.
  void ConfigureFromEnvironment();

  // Replays a journal file. A file that cannot be read is logged and
  // replayed as an empty journal: the window closes at once instead of the
  // session waiting forever for input nobody will give.
  bool OpenJournal(const std::string& file);
  // Replays a journal held in memory.
  void SetJournalText(std::string_view text, const std::string& name = "journal");

  // Writes every later frame's events to "file" as journal lines.
  bool StartRecording(const std::string& file);
  // Writes the idle frames since the last event and closes the file.
  void StopRecording();

  // Runs one frame: drains the backend and returns this frame's events,
  // valid until the next call.
  const std::vector<Event>& Pump();

  // Who answers "move-object" and "click-object" (the game, which knows its
  // scenes). Without one every such line is reported and passed over.
  void SetObjectLocator(ObjectLocator locator) { m_locator = std::move(locator); }

  bool IsReplaying() const { return m_replaying; }
  bool IsRecording() const { return m_record.is_open(); }
  // True once the journal is played out and Close is being sent each frame.
  bool HasJournalEnded() const { return m_finished; }
  // Frames pumped so far.
  std::int64_t FrameCount() const { return m_frameCount; }

 private:
  void StartReplay(std::vector<JournalStep> steps);
  void PlayFrame();
  // False when the object is not to be found (reported; the journal goes on).
  bool PlayObjectStep(const JournalStep& step);
  void RecordFrame();

  IBackend& m_backend;
  std::vector<Event> m_events;
  std::vector<Event> m_raw;
  std::int64_t m_frameCount = 0;

  // Replay.
  bool m_replaying = false;
  std::vector<JournalStep> m_steps;
  std::size_t m_next = 0;
  std::int64_t m_pendingFrames = 0;
  bool m_waitingForTime = false;
  double m_deadline = 0.0;
  bool m_endReached = false;
  bool m_finished = false;
  ObjectLocator m_locator;
  // Where replayed input last left the pointer: buttons act there.
  int m_pointerX = 0;
  int m_pointerY = 0;
  // The button a click-object pressed, released in the next played frame.
  int m_pendingRelease = -1;

  // Recording.
  std::ofstream m_record;
  std::string m_recordName;
  std::int64_t m_recordFrame = 0;
  int m_recordX = 0;
  int m_recordY = 0;
};

}  // namespace kest::backend
