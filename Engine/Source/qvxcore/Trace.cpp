/*
 * Appends lines of text to a trace file as UTF-8, one line per call. The file comes from
 * SetTraceFile or, if that has not been called by the first query or write, from KEST_TRACE. All
 * calls share one object whose mutex guards the handle; without an open file they write nothing.
 */
#include "qvxcore/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "Common/LogFormat.h"
#include "Platform/Text.h"

namespace {

class CTrace {
 public:
  bool IsOn() {
    std::lock_guard<std::mutex> lock(mMutex);
    OpenFromEnvironment();
    return mFile != nullptr;
  }

  void Write(const std::wstring& line) {
    std::lock_guard<std::mutex> lock(mMutex);
    OpenFromEnvironment();
    if (!mFile) return;
    std::wstring flat = line;
    // Line breaks become spaces, so one call stays one line in the file.
    for (wchar_t& c : flat)
      if (c == L'\n' || c == L'\r') c = L' ';
    const std::string text = platform::ToUtf8(flat);
    std::fwrite(text.data(), 1, text.size(), mFile);
    std::fputc('\n', mFile);
    std::fflush(mFile);
  }

  void Open(const std::string& file) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Set even for an empty name, which turns tracing off and keeps the environment from turning
    // it on later.
    mConfigured = true;
    CloseLocked();
    if (!file.empty()) mFile = std::fopen(file.c_str(), "ab");
  }

  ~CTrace() { CloseLocked(); }

 private:
  // The caller holds mMutex, which is not recursive, so no lock is taken here.
  void OpenFromEnvironment() {
    if (mConfigured) return;
    mConfigured = true;
    const char* file = std::getenv("KEST_TRACE");
    if (file && *file) {
      mFile = std::fopen(file, "ab");
      if (!mFile) std::fprintf(stderr, "[warning] cannot open the trace file %s\n", file);
    }
  }
  void CloseLocked() {
    if (mFile) std::fclose(mFile);
    mFile = nullptr;
  }

  std::mutex mMutex;
  bool mConfigured = false;
  std::FILE* mFile = nullptr;
};

CTrace& Trace() {
  static CTrace trace;
  return trace;
}

}  // namespace

namespace qvxcore {

bool IsTraceOn() { return Trace().IsOn(); }

void TraceLine(const std::wstring& line) { Trace().Write(line); }

void TraceFormat(const wchar_t* format, ...) {
  // Skips the cost of formatting when nothing would be written.
  if (!format || !IsTraceOn()) return;
  va_list args;
  va_start(args, format);
  std::wstring escaped, raw;
  kest::FormatLogText(format, args, escaped, raw);
  va_end(args);
  Trace().Write(raw);
}

void SetTraceFile(const std::string& file) { Trace().Open(file); }

}  // namespace qvxcore
