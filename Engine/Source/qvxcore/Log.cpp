/*
 * Writes HTML log tables for three channels (log, soundlog, videolog) and hands each committed
 * entry to kest::RecordLogEntry as well. An entry is built in steps on one thread: InitError
 * formats the text into the thread-local tPending, ErrorAddFileAndLine adds the source position,
 * and one of the AddDebug functions moves the entry into a channel as a table row. The channels
 * share tPending, so the commit call decides where an entry goes, not the InitError that started
 * it. Each channel guards its own file and path with a mutex.
 */
#include "qvxcore/Log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <filesystem>
#include <mutex>
#include <string>

#include "Common/LogFormat.h"
#include "Platform/Text.h"

namespace {

// One entry under construction. A thread holds a single one, so the next StartEntry discards
// whatever was not committed.
struct SPending {
  std::wstring text;  // already escaped
  std::wstring raw;   // unescaped, for tests and the console
  std::string file;
  int line = 0;
};

// Per thread, so entries built at the same time on two threads do not mix and building one needs
// no lock.
thread_local SPending tPending;

class CLogChannel {
 public:
  explicit CLogChannel(const char* title) : mTitle(title) {}
  ~CLogChannel() { Close(); }

  // Starts a fresh file, closing the one already open and truncating an old file of the same name.
  // Returns 0, or -1 when the file cannot be opened, which leaves the channel closed and Path()
  // empty.
  long Open(const wchar_t* folder, const wchar_t* file) {
    std::lock_guard<std::mutex> lock(mMutex);
    // CloseLocked and not Close: std::mutex is not recursive and is already held here.
    CloseLocked();
    // A null folder leaves the name relative to the working directory, and a null file name
    // becomes log.html.
    std::filesystem::path path = std::filesystem::path(platform::ToUtf8(folder ? folder : L"")) /
                                 std::filesystem::path(platform::ToUtf8(file ? file : L"log.html"));
    mFile = std::fopen(path.c_str(), "wb");
    if (!mFile) return -1;
    mPath = platform::FromUtf8(path.string());
    std::fprintf(mFile,
                 "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%s</title>\n"
                 "<style>body{font-family:sans-serif;font-size:13px}"
                 "table{border-collapse:collapse}td{padding:2px 8px;vertical-align:top}"
                 "tr.error td{color:#b00000}tr.warning td{color:#a06000}tr.info td{color:#204020}"
                 "td.src{color:#777}</style></head><body>\n<h3>%s</h3>\n<table>\n"
                 "<tr><th>time</th><th>level</th><th>text</th><th>source</th></tr>\n",
                 mTitle, mTitle);
    std::fflush(mFile);
    return 0;
  }

  void Close() {
    std::lock_guard<std::mutex> lock(mMutex);
    CloseLocked();
  }

  // Takes over the calling thread's pending entry, so a second commit without a new InitError
  // records an empty one.
  void Commit(qvxcore::ELogLevel level) {
    SPending entry = std::move(tPending);
    // A moved-from entry has unspecified strings and keeps its old line number, hence the explicit
    // reset.
    tPending = SPending{};
    std::lock_guard<std::mutex> lock(mMutex);
    const char* cls = level == qvxcore::ELogLevel::Error     ? "error"
                      : level == qvxcore::ELogLevel::Warning ? "warning"
                                                             : "info";
    // Only the last path component is kept, whichever separator is used: src/core/Mesh.cpp becomes
    // Mesh.cpp.
    std::string file = entry.file;
    auto slash = file.find_last_of("/\\");
    if (slash != std::string::npos) file = file.substr(slash + 1);
    if (mFile) {
      std::time_t now = std::time(nullptr);
      char stamp[32] = {};
      std::tm tmv{};
      localtime_r(&now, &tmv);
      std::strftime(stamp, sizeof stamp, "%H:%M:%S", &tmv);
      std::string src = file.empty() ? std::string()
                                     : platform::ToUtf8(qvxcore::HtmlEscape(platform::FromUtf8(file))) + ":" +
                                           std::to_string(entry.line);
      std::fprintf(mFile, "<tr class=\"%s\"><td>%s</td><td>%s</td><td>%s</td><td class=\"src\">%s</td></tr>\n", cls,
                   stamp, cls, platform::ToUtf8(entry.text).c_str(), src.c_str());
      // Flushed row by row, so a crash does not lose entries still sitting in the stdio buffer.
      std::fflush(mFile);
    } else if (level != qvxcore::ELogLevel::Info) {
      std::fprintf(stderr, "[%s] %s (%s:%d)\n", cls, platform::ToUtf8(entry.raw).c_str(), file.c_str(), entry.line);
    }
    // Runs with mMutex held, so nothing reached from here may log to the same channel.
    kest::RecordLogEntry(level, entry.raw, file, entry.line, mTitle);
  }

  std::wstring Path() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPath;
  }

 private:
  // The caller must hold mMutex. The tags written here close those that the header in Open leaves
  // open.
  void CloseLocked() {
    if (mFile) {
      std::fputs("</table>\n</body></html>\n", mFile);
      std::fclose(mFile);
      mFile = nullptr;
    }
    mPath.clear();
  }

  // Only the pointer is kept, so the text must outlive the channel, as the literals below do.
  const char* mTitle;
  std::mutex mMutex;
  std::FILE* mFile = nullptr;
  std::wstring mPath;
};

// A function-local static is built on first use, so logging also works from static initialisers
// elsewhere.
CLogChannel& MainLog() {
  static CLogChannel log("log");
  return log;
}
CLogChannel& SoundLog() {
  static CLogChannel log("soundlog");
  return log;
}
CLogChannel& VideoLog() {
  static CLogChannel log("videolog");
  return log;
}

// Clears first, so that the file and line of an earlier uncommitted entry cannot stick to the new
// text.
void StartEntry(const wchar_t* format, va_list args) {
  tPending = SPending{};
  kest::FormatLogText(format, args, tPending.text, tPending.raw);
}

}  // namespace

namespace qvxcore {

long InitDebugSystem(const wchar_t* folder, const wchar_t* file) { return MainLog().Open(folder, file); }
void ReleaseDebugSystem() {
  MainLog().Close();
  SoundLog().Close();
  VideoLog().Close();
}

void InitError(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  StartEntry(format, args);
  va_end(args);
}

// Call it after InitError, which resets the source, and before the AddDebug call that commits the
// entry.
void ErrorAddFileAndLine(const char* file, int line) {
  tPending.file = file ? file : "";
  tPending.line = line;
}

void AddDebugError() { MainLog().Commit(ELogLevel::Error); }
void AddDebugWarning() { MainLog().Commit(ELogLevel::Warning); }
void AddDebugInfo() { MainLog().Commit(ELogLevel::Info); }

std::wstring GetPendingLogText() { return tPending.raw; }
std::wstring GetDebugLogPath() { return MainLog().Path(); }
int GetLogCount(ELogLevel level) { return kest::CountLogEntries(level); }

// Works in one pass, so the ampersands it adds are not escaped again: x&y becomes x&amp;y. Control
// characters other than newline and tab, a carriage return included, turn into U+FFFD.
std::wstring HtmlEscape(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    switch (c) {
      case L'&':
        out += L"&amp;";
        break;
      case L'<':
        out += L"&lt;";
        break;
      case L'>':
        out += L"&gt;";
        break;
      case L'"':
        out += L"&quot;";
        break;
      case L'\'':
        out += L"&#39;";
        break;
      default:
        if (c < 0x20 && c != L'\n' && c != L'\t')
          out += L"&#xFFFD;";
        else
          out.push_back(c);
    }
  }
  return out;
}

}  // namespace qvxcore

// InitError is repeated for each namespace because a C variadic function cannot hand its arguments
// on to another variadic one.
#define KEST_DEFINE_LOG_CHANNEL(ns, init, channel)                                                   \
  namespace ns {                                                                                     \
  long init(const wchar_t* folder, const wchar_t* file) { return channel().Open(folder, file); }     \
  void InitError(const wchar_t* format, ...) {                                                       \
    va_list args;                                                                                    \
    va_start(args, format);                                                                          \
    StartEntry(format, args);                                                                        \
    va_end(args);                                                                                    \
  }                                                                                                  \
  void ErrorAddFileAndLine(const char* file, int line) { qvxcore::ErrorAddFileAndLine(file, line); } \
  void AddDebugError() { channel().Commit(qvxcore::ELogLevel::Error); }                              \
  void AddDebugWarning() { channel().Commit(qvxcore::ELogLevel::Warning); }                          \
  void AddDebugInfo() { channel().Commit(qvxcore::ELogLevel::Info); }                                \
  std::wstring GetDebugLogPath() { return channel().Path(); }                                        \
  }

KEST_DEFINE_LOG_CHANNEL(qvxsound, InitDebugSystemSound, SoundLog)
KEST_DEFINE_LOG_CHANNEL(qvxvideo, InitDebugSystemVideo, VideoLog)
