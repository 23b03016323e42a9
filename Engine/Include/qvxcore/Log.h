#pragma once
// The engine's HTML logs. An entry is made in three calls: InitError starts it
// with a printf-style wide format, ErrorAddFileAndLine adds the source place,
// and AddDebugError / AddDebugWarning / AddDebugInfo commit it at a level.
//
// Formats are the program's own text; data never becomes a format. "%s" takes
// a wide string (const wchar_t*), "%hs" a narrow one; every argument is
// HTML-escaped before it is written.
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace qvxcore {

enum class ELogLevel { Error, Warning, Info };

// A committed entry as kept in memory (the most recent ones), for tests and
// the developer console.
struct SLogEntry {
  ELogLevel level = ELogLevel::Info;
  std::wstring text;  // unescaped
  std::string file;   // source file name without folders
  int line = 0;
  std::string log;  // "log", "soundlog" or "videolog"
};
std::vector<SLogEntry> GetRecentLogEntries();
void ClearRecentLogEntries();
// True when a recent entry at "level" contains "text".
bool LogContains(ELogLevel level, const std::wstring& text);

// Opens (creates anew) the main log "file" in "folder". Returns 0, negative on failure.
long InitDebugSystem(const wchar_t* folder, const wchar_t* file);
void ReleaseDebugSystem();

void InitError(const wchar_t* format, ...);
void ErrorAddFileAndLine(const char* file, int line);
void AddDebugError();
void AddDebugWarning();
void AddDebugInfo();

// The text the last InitError call prepared, without escaping (for tests and the console).
std::wstring GetPendingLogText();
// Path of the open main log, empty when none.
std::wstring GetDebugLogPath();
// Number of entries committed at a level since start-up (all logs together).
int GetLogCount(ELogLevel level);

// Escapes &, <, >, " and ' for HTML.
std::wstring HtmlEscape(const std::wstring& text);

}  // namespace qvxcore

// The sound and video logs take entries the same way.
#define KEST_DECLARE_LOG_CHANNEL(ns, init)               \
  namespace ns {                                         \
  long init(const wchar_t* folder, const wchar_t* file); \
  void InitError(const wchar_t* format, ...);            \
  void ErrorAddFileAndLine(const char* file, int line);  \
  void AddDebugError();                                  \
  void AddDebugWarning();                                \
  void AddDebugInfo();                                   \
  std::wstring GetDebugLogPath();                        \
  }
KEST_DECLARE_LOG_CHANNEL(qvxsound, InitDebugSystemSound)
KEST_DECLARE_LOG_CHANNEL(qvxvideo, InitDebugSystemVideo)

// One-line forms of the three-call protocol, used throughout the program.
#define KEST_LOG_AT(ns, commit, ...)               \
  do {                                             \
    ::ns::InitError(__VA_ARGS__);                  \
    ::ns::ErrorAddFileAndLine(__FILE__, __LINE__); \
    ::ns::commit();                                \
  } while (0)
#define KEST_LOG_ERROR(...) KEST_LOG_AT(qvxcore, AddDebugError, __VA_ARGS__)
#define KEST_LOG_WARNING(...) KEST_LOG_AT(qvxcore, AddDebugWarning, __VA_ARGS__)
#define KEST_LOG_INFO(...) KEST_LOG_AT(qvxcore, AddDebugInfo, __VA_ARGS__)
#define KEST_SOUND_LOG_ERROR(...) KEST_LOG_AT(qvxsound, AddDebugError, __VA_ARGS__)
#define KEST_SOUND_LOG_WARNING(...) KEST_LOG_AT(qvxsound, AddDebugWarning, __VA_ARGS__)
#define KEST_SOUND_LOG_INFO(...) KEST_LOG_AT(qvxsound, AddDebugInfo, __VA_ARGS__)
#define KEST_VIDEO_LOG_ERROR(...) KEST_LOG_AT(qvxvideo, AddDebugError, __VA_ARGS__)
#define KEST_VIDEO_LOG_WARNING(...) KEST_LOG_AT(qvxvideo, AddDebugWarning, __VA_ARGS__)
#define KEST_VIDEO_LOG_INFO(...) KEST_LOG_AT(qvxvideo, AddDebugInfo, __VA_ARGS__)

#pragma GCC visibility pop
