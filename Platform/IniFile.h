#pragma once
// Settings in an ini file, read and written with the rules of the classic
// private-profile calls the game was written against:
//  - section and key names match without regard to (ASCII) case;
//  - a missing file, section or key gives the caller's default;
//  - a returned string holds at most bufferSize - 1 characters (the caller's
//    buffer size, terminator included), so 200 gives at most 199;
//  - a value enclosed in matching single or double quotes loses the quotes;
//  - integers are read from the leading decimal digits (an optional sign
//    first); an empty or missing value gives the default, text that does not
//    start with a digit gives 0.
// Every call reads the file afresh, so nothing is cached between calls.
//
// Writing rewrites the whole file: the new text goes to a temporary file in
// the same folder, is flushed to disk, and is renamed over the old file. A
// write that fails at any step leaves the old file whole and returns false.
// A write whose section, key or value would break the line structure (line
// breaks, a ']' in a section, '=' in a key, an empty name) is refused.
//
// The file is UTF-8; a byte-order mark at its start is skipped.
#include <string>
#include <string_view>
#include <vector>

#include "Platform/AtomicWrite.h"  // ini files are written whole

namespace platform {

class CIniFile {
 public:
  CIniFile() = default;
  // path may use backslashes as separators.
  explicit CIniFile(std::wstring path);

  const std::wstring& GetPath() const { return mPath; }
  void SetPath(std::wstring path) { mPath = std::move(path); }

  // Creates an empty file when none exists (an existing one is untouched).
  // False when the path is empty or the file cannot be made.
  bool CreateIfMissing() const;

  std::wstring ReadString(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue,
                          size_t bufferSize) const;
  int ReadInt(std::wstring_view section, std::wstring_view key, int defaultValue) const;

  bool WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value) const;
  // Written in base 10.
  bool WriteInt(std::wstring_view section, std::wstring_view key, int value) const;

 private:
  std::wstring mPath;
};

// The same rules as free functions, in the shape of the classic calls.
std::wstring GetPrivateProfileString(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue,
                                     size_t bufferSize, std::wstring_view path);
int GetPrivateProfileInt(std::wstring_view section, std::wstring_view key, int defaultValue, std::wstring_view path);
bool WritePrivateProfileString(std::wstring_view section, std::wstring_view key, std::wstring_view value,
                               std::wstring_view path);

}  // namespace platform
