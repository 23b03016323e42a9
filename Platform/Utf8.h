#pragma once
// Conversion between the wide strings the program keeps in memory and the
// UTF-8 the system speaks (file names, ini files, command arguments).
// wchar_t is 32-bit here: one wchar_t holds one code point.
#include <string>
#include <string_view>

namespace platform {

// Code points that cannot be encoded (surrogates, values above U+10FFFF)
// become U+FFFD.
std::string ToUtf8(std::wstring_view text);

// Each malformed sequence (stray continuation byte, overlong form, surrogate,
// value above U+10FFFF, cut-off sequence) becomes one U+FFFD; decoding goes
// on with the next byte that may start a sequence.
std::wstring FromUtf8(std::string_view text);

}  // namespace platform
