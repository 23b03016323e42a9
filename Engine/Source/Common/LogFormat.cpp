/*
 * Expands a printf-style wide format in one pass over its characters, taking arguments from the
 * list in the order the conversions ask for them. Numbers are handed to swprintf one conversion at
 * a time, while strings and characters are converted, cut and padded here. The second half keeps
 * recent log entries in a bounded queue beside running counts per level. One mutex guards both,
 * and the functions in the two namespaces share that state.
 */
#include "Common/LogFormat.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <deque>
#include <mutex>

#include "Platform/Text.h"

namespace kest {
namespace {

// Adds piece with spaces up to width and never shortens it. With width 5 and left false, "ab"
// comes out as three spaces and "ab"; a width of 0 or less adds nothing.
void Pad(std::wstring& out, const std::wstring& piece, int width, bool left) {
  if (width > 0 && static_cast<int>(piece.size()) < width) {
    std::wstring fill(static_cast<size_t>(width) - piece.size(), L' ');
    out += left ? piece + fill : fill + piece;
  } else {
    out += piece;
  }
}

template <typename T>
void AppendNumber(std::wstring& out, const std::wstring& conversion, T value) {
  // swprintf returns a negative number when the result does not fit the buffer, and then nothing
  // is appended. T must be the type the conversion names, since swprintf reads it as a variable
  // argument.
  std::array<wchar_t, 512> buffer{};
  int n = std::swprintf(buffer.data(), buffer.size(), conversion.c_str(), value);
  if (n > 0) out.append(buffer.data(), std::min<size_t>(static_cast<size_t>(n), buffer.size() - 1));
}

}  // namespace

// Consumes args, so the caller must have started the list and must end it. A null format counts as
// an empty one.
void FormatLogText(const wchar_t* format, va_list args, std::wstring& escaped, std::wstring& raw) {
  raw.clear();
  if (!format) format = L"";
  const wchar_t* p = format;
  while (*p) {
    if (*p != L'%') {
      raw.push_back(*p++);
      continue;
    }
    // Remembers the percent sign, so an unfinished or unknown conversion can be copied out as
    // written.
    const wchar_t* start = p++;
    if (*p == L'%') {
      raw.push_back(L'%');
      ++p;
      continue;
    }
    std::wstring flags;
    while (*p && std::wcschr(L"-+ #0", *p)) flags.push_back(*p++);
    int width = -1;
    if (*p == L'*') {
      width = va_arg(args, int);
      ++p;
    } else if (*p >= L'0' && *p <= L'9') {
      // The cap applies after each digit, so a long run of digits cannot overflow the int: 99999
      // goes 9, 99, 999, 4096, 4096.
      width = 0;
      while (*p >= L'0' && *p <= L'9') width = std::min(width * 10 + (*p++ - L'0'), 4096);
    }
    int precision = -1;
    if (*p == L'.') {
      ++p;
      // A dot without digits means precision 0, so "%.s" prints nothing.
      precision = 0;
      if (*p == L'*') {
        precision = va_arg(args, int);
        ++p;
      } else {
        while (*p >= L'0' && *p <= L'9') precision = std::min(precision * 10 + (*p++ - L'0'), 4096);
      }
    }
    std::wstring length;
    while (*p && std::wcschr(L"hlLqjzt", *p)) length.push_back(*p++);
    if (length == L"I64") length = L"ll";
    wchar_t conv = *p;
    if (!conv) {
      // The format ended inside a conversion. p stands on the terminator, so the loop has to stop
      // here.
      raw.append(start, p);
      break;
    }
    ++p;
    bool left = flags.find(L'-') != std::wstring::npos;
    // Rebuilt with any star already replaced by its number, which leaves the value as the sole
    // argument for swprintf: "%*d" with 5 and 42 becomes "%5d".
    std::wstring conversion = L"%" + flags;
    if (width >= 0) conversion += std::to_wstring(width);
    if (precision >= 0) conversion += L"." + std::to_wstring(precision);
    switch (conv) {
      case L'd':
      case L'i':
        // The type read here has to match what the caller passed, or the arguments after it would
        // be misread. Short types arrive promoted to int, so they take the last branch.
        if (length == L"ll" || length == L"j" || length == L"q")
          AppendNumber(raw, conversion + L"lld", va_arg(args, long long));
        else if (length == L"l" || length == L"z" || length == L"t")
          AppendNumber(raw, conversion + L"ld", va_arg(args, long));
        else
          AppendNumber(raw, conversion + L"d", va_arg(args, int));
        break;
      case L'u':
      case L'x':
      case L'X':
      case L'o': {
        std::wstring c(1, conv);
        if (length == L"ll" || length == L"j" || length == L"q")
          AppendNumber(raw, conversion + L"ll" + c, va_arg(args, unsigned long long));
        else if (length == L"l" || length == L"z" || length == L"t")
          AppendNumber(raw, conversion + L"l" + c, va_arg(args, unsigned long));
        else
          AppendNumber(raw, conversion + c, va_arg(args, unsigned int));
        break;
      }
      case L'f':
      case L'F':
      case L'e':
      case L'E':
      case L'g':
      case L'G':
      case L'a':
      case L'A':
        if (length == L"L")
          AppendNumber(raw, conversion + L"L" + std::wstring(1, conv), va_arg(args, long double));
        else
          AppendNumber(raw, conversion + std::wstring(1, conv), va_arg(args, double));
        break;
      case L'c':
      case L'C': {
        // A zero character becomes a space, which keeps a terminator out of the middle of the
        // text.
        wchar_t c = static_cast<wchar_t>(va_arg(args, int));
        Pad(raw, std::wstring(1, c ? c : L' '), width, left);
        break;
      }
      case L's':
      case L'S': {
        std::wstring text;
        bool narrow = conv == L'S' || length == L"h";
        if (narrow) {
          const char* s = va_arg(args, const char*);
          text = s ? platform::FromUtf8(s) : L"(null)";
        } else {
          const wchar_t* s = va_arg(args, const wchar_t*);
          text = s ? std::wstring(s) : L"(null)";
        }
        // The cut comes after the conversion to wide text, so precision counts wide characters and
        // not UTF-8 bytes. It also comes before padding: "%5.2s" with "abcd" gives three spaces
        // and "ab".
        if (precision >= 0 && static_cast<int>(text.size()) > precision) text.resize(static_cast<size_t>(precision));
        Pad(raw, text, width, left);
        break;
      }
      case L'p': {
        void* ptr = va_arg(args, void*);
        AppendNumber(raw, std::wstring(L"%p"), ptr);
        break;
      }
      // The argument is still taken from the list, so the conversions that follow read their own.
      case L'n':
        (void)va_arg(args, void*);  // never written through
        break;
      default:
        raw.append(start, p);  // unknown conversion: shown as written
        break;
    }
  }
  escaped = qvxcore::HtmlEscape(raw);
}

std::wstring FormatText(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring escaped, raw;
  FormatLogText(format, args, escaped, raw);
  va_end(args);
  return raw;
}

namespace {
std::mutex gEntriesMutex;
std::deque<qvxcore::SLogEntry> gEntries;
// Indexed by the numeric level, which must be 0 to 2. These are running totals: dropping or
// clearing entries does not lower them.
int gCounts[3] = {0, 0, 0};
constexpr size_t kKeep = 2000;
}  // namespace

void RecordLogEntry(qvxcore::ELogLevel level, const std::wstring& text, const std::string& file, int line,
                    const char* log) {
  std::lock_guard<std::mutex> lock(gEntriesMutex);
  gCounts[static_cast<int>(level)]++;
  gEntries.push_back(qvxcore::SLogEntry{level, text, file, line, log ? log : ""});
  // One entry goes in and at most one goes out, so the queue holds the newest 2000.
  if (gEntries.size() > kKeep) gEntries.pop_front();
}

int CountLogEntries(qvxcore::ELogLevel level) {
  std::lock_guard<std::mutex> lock(gEntriesMutex);
  return gCounts[static_cast<int>(level)];
}

}  // namespace kest

namespace qvxcore {

// Returns a copy made under the lock, so the caller can walk it while other threads go on logging.
std::vector<SLogEntry> GetRecentLogEntries() {
  std::lock_guard<std::mutex> lock(kest::gEntriesMutex);
  return {kest::gEntries.begin(), kest::gEntries.end()};
}

void ClearRecentLogEntries() {
  std::lock_guard<std::mutex> lock(kest::gEntriesMutex);
  kest::gEntries.clear();
}

// Searches just the entries still kept, with case respected. An empty text matches any entry of
// that level.
bool LogContains(ELogLevel level, const std::wstring& text) {
  std::lock_guard<std::mutex> lock(kest::gEntriesMutex);
  for (const auto& e : kest::gEntries)
    if (e.level == level && e.text.find(text) != std::wstring::npos) return true;
  return false;
}

}  // namespace qvxcore
