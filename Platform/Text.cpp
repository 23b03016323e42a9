/*
 * Converts text between 32-bit wide strings, UTF-8 and UTF-16, and compares it without regard to
 * the case of A to Z. The decoders and encoders never fail: whatever has no valid form turns into
 * U+FFFD and the loop carries on. The comparisons all go through SameFolded, which folds one
 * character at a time with the constexpr FoldCase overloads from the header and so allocates
 * nothing. No state is kept between calls.
 */
#include "Platform/Text.h"

#include <cstdint>

#include <type_traits>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Writes one code point as 1 to 4 bytes: the lead byte holds the top bits, each further byte the
// next 6. U+20AC gives E2 82 AC. The caller must already have replaced surrogates and values above
// 0x10FFFF, since nothing is checked here.
void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::string ToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    // Going through the unsigned type turns a negative wchar_t into a value above 0x10FFFF, which
    // the next line replaces.
    auto cp = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(wc));
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    Append(out, cp);
  }
  return out;
}

// Decodes by lead byte, then checks each following byte before taking its 6 bits. Every pass
// consumes at least one byte, so the loop ends on any input, and no byte yields more than one
// character, so the reserved size is enough.
std::wstring FromUtf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      out.push_back(static_cast<wchar_t>(b));
      ++i;
      continue;
    }
    size_t len = 0;
    char32_t cp = 0;
    // Bounds of the second byte rule out overlong forms, surrogates and
    // values above U+10FFFF in one place.
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 could only start overlong forms and F5 to FF lie beyond U+10FFFF, so these leads,
    // like stray continuation bytes, fall through to the last branch.
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      cp = b & 0x0F;
      // E0 followed by 80 to 9F would be an overlong form; ED followed by A0 to BF would be a
      // surrogate.
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      cp = b & 0x07;
      // F0 followed by 80 to 8F would be overlong; F4 followed by 90 or more would pass U+10FFFF.
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      out.push_back(static_cast<wchar_t>(kReplacement));
      ++i;
      continue;
    }
    // k ends as the number of bytes accepted, lead included. For E2 82 41 it stops at 2: one
    // U+FFFD replaces E2 82, and 41 is then decoded as "A". For ED A0 80 it stops at 1, and the
    // two bytes left over each give a U+FFFD of their own.
    size_t k = 1;
    for (; k < len; ++k) {
      if (i + k >= n) break;
      const unsigned char c = p[i + k];
      const unsigned char min = (k == 1) ? lo : 0x80;
      const unsigned char max = (k == 1) ? hi : 0xBF;
      if (c < min || c > max) break;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (k == len) {
      out.push_back(static_cast<wchar_t>(cp));
      i += len;
    } else {
      // The maximal valid prefix is replaced as a whole.
      out.push_back(static_cast<wchar_t>(kReplacement));
      i += k;
    }
  }
  return out;
}

namespace {

template <class View>
bool SameFolded(View a, View b) {
  // Folding never changes the length, so unequal sizes settle the answer and b[i] stays in range
  // below.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

}  // namespace

std::wstring FoldCase(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = FoldCase(c);
  return out;
}

std::string FoldCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldCase(c);
  return out;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) { return SameFolded(a, b); }
bool EqualsNoCase(std::string_view a, std::string_view b) { return SameFolded(a, b); }

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() && SameFolded(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix) {
  // The size test must come first, or the subtraction would wrap around. An empty suffix matches
  // any text.
  return text.size() >= suffix.size() && SameFolded(text.substr(text.size() - suffix.size()), suffix);
}

std::u16string ToUtf16(std::wstring_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    const auto c = static_cast<uint32_t>(wc);
    if (c < 0x10000) {
      out.push_back((c >= 0xD800 && c <= 0xDFFF) ? char16_t(kReplacement) : static_cast<char16_t>(c));
    } else if (c <= 0x10FFFF) {
      // U+1F600 leaves v = 0xF600: the upper ten bits give D83D, the lower ten DE00.
      const uint32_t v = c - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      out.push_back(char16_t(kReplacement));
    }
  }
  return out;
}

std::wstring FromUtf16(std::u16string_view units) {
  auto high = [](char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
  auto low = [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
  std::wstring out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    // A high half joins only with a low half right after it; at the end of the text, or before
    // anything else, it is replaced alone and the next unit is looked at afresh.
    if (high(u) && i + 1 < units.size() && low(units[i + 1])) {
      out.push_back(static_cast<wchar_t>(0x10000 + ((uint32_t(u) - 0xD800) << 10) + (uint32_t(units[i + 1]) - 0xDC00)));
      ++i;
    } else if (high(u) || low(u)) {
      out.push_back(static_cast<wchar_t>(kReplacement));
    } else {
      out.push_back(static_cast<wchar_t>(u));
    }
  }
  return out;
}

}  // namespace platform
