#pragma once
// The log's own printf-style formatter and its memory of recent entries.
#include <cstdarg>
#include <string>

#include "qvxcore/Log.h"

namespace kest {

// Formats "format" with "args". Conversions follow the program's convention:
// %s and %ls take a wide string, %hs and %S a narrow one, %c a wide
// character; %n is never honoured. "raw" gets the plain text and "escaped"
// the same text HTML-escaped.
void FormatLogText(const wchar_t* format, va_list args, std::wstring& escaped, std::wstring& raw);
std::wstring FormatText(const wchar_t* format, ...);

void RecordLogEntry(qvxcore::ELogLevel level, const std::wstring& text, const std::string& file, int line,
                    const char* log);
int CountLogEntries(qvxcore::ELogLevel level);

}  // namespace kest
