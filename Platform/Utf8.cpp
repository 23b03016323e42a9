/*
 * Translates between wide strings, one code point per element, and UTF-8 bytes. ToUtf8 replaces
 * what cannot be encoded and hands each code point to Append; FromUtf8 validates while it decodes.
 * Neither reports an error: bad input shows up as U+FFFD in the result.
 */
#include "Platform/Utf8.h"

#include <type_traits>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Picks the shortest form for the value, as UTF-8 demands: U+00E9 becomes C3 A9 and U+1F600
// becomes F0 9F 98 80. Expects a code point that ToUtf8 has already filtered.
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
  // Only a lower bound, exact for plain ASCII; the string grows when longer forms occur.
  out.reserve(text.size());
  for (wchar_t wc : text) {
    auto cp = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(wc));
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    Append(out, cp);
  }
  return out;
}

std::wstring FromUtf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  // Read as unsigned, since with a signed char the bytes from 0x80 up would be negative and fail
  // the range tests.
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
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      out.push_back(static_cast<wchar_t>(kReplacement));
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k < len; ++k) {
      // A sequence cut off by the end of the text stops here, before reading past it, and becomes
      // one U+FFFD.
      if (i + k >= n) break;
      const unsigned char c = p[i + k];
      // Only the second byte has narrowed bounds; later ones may be anything from 80 to BF.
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

}  // namespace platform
