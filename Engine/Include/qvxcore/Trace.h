#pragma once
// The event trace: with KEST_TRACE=FILE the program appends one line per
// traced event to FILE and flushes it at once, so a test (or a person
// watching a session) reads what happened even after a crash. Without the
// variable nothing is written. The lines are UTF-8; the line kinds are
// described in docs/formats.md ("Event trace").
#include <string>

#pragma GCC visibility push(default)

namespace qvxcore {

// Whether a trace file is open (KEST_TRACE is read on the first call).
bool IsTraceOn();
// Appends one line (a trailing line break is added; line breaks inside are
// written as blanks). Nothing without a trace file.
void TraceLine(const std::wstring& line);
// Formats as the log does (%s a wide string, %hs a narrow one) and traces.
void TraceFormat(const wchar_t* format, ...);
// Points the trace at another file (empty: off), for tests.
void SetTraceFile(const std::string& file);

}  // namespace qvxcore

#pragma GCC visibility pop
