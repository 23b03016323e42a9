#pragma once
// The program's text helpers, one of each: conversion between the wide
// strings kept in memory and the UTF-8 and UTF-16 outside (file names, ini
// files, XML, typed text, binary fields), and case-blind comparison.
//
// wchar_t is 32-bit here: one wchar_t holds one code point.
//
// Case-blind comparison has one rule: only the Latin letters A to Z fold to
// a to z; every other character, other alphabets included, compares exactly.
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

// Code points above U+FFFF become surrogate pairs; surrogates and values
// above U+10FFFF become U+FFFD.
std::u16string ToUtf16(std::wstring_view text);

// Surrogate pairs join; a lone surrogate becomes U+FFFD.
std::wstring FromUtf16(std::u16string_view units);

// The folding rule: A to Z become a to z, nothing else changes.
constexpr wchar_t FoldCase(wchar_t c) { return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c; }
constexpr char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
std::wstring FoldCase(std::wstring_view text);
std::string FoldCase(std::string_view text);  // UTF-8 bytes above 0x7F stay as they are

bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix);
bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix);

}  // namespace platform
