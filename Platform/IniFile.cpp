/*
 * Reads and writes ini values through SimpleIni, loading the file anew for each lookup or change.
 * A string read looks up the value, strips quotes and cuts it to the buffer size; the integer read
 * takes that string and parses its digits. A write checks the names, loads the file, changes one
 * value and hands the full text to WriteFileAtomically.
 */
#include "Platform/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "Platform/AtomicWrite.h"
#include "Platform/Folders.h"
#include "Platform/Text.h"

// Only the narrow (UTF-8) form is used; the wide conversions are ours.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace platform {
namespace {

// The classic integer read looks at no more than this many characters.
constexpr size_t kIntBufferSize = 30;

// Reads answer Missing and Failed alike, with the default. A write tells them apart: Missing
// starts a new file, Failed stops it.
enum class ELoad { Ok, Missing, Failed };

// Reads the whole file; Missing when there is none.
ELoad ReadWholeFile(const std::string& path, std::string& data) {
  data.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ELoad::Missing : ELoad::Failed;
  struct stat st {};
  // A folder can be opened for reading too, so the type is checked, on the descriptor itself and
  // not on the path.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return ELoad::Failed;
  }
  char buf[8192];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return ELoad::Failed;
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return ELoad::Ok;
}

ELoad LoadIni(const std::wstring& path, CSimpleIniA& ini) {
  ini.SetUnicode(true);
  ini.SetMultiKey(true);  // keep duplicates so the first one is what reads see
  ini.SetMultiLine(false);
  ini.SetSpaces(false);
  // SimpleIni leaves quotes in the values, so rewriting the file keeps them in other entries;
  // ReadString strips them itself.
  ini.SetQuotes(false);
  std::string data;
  const ELoad result = ReadWholeFile(ToNativePathUtf8(path), data);
  if (result != ELoad::Ok) return result;
  if (ini.LoadData(data) < 0) return ELoad::Failed;
  return ELoad::Ok;
}

bool HasLineBreak(std::string_view s) {
  // The explicit length 3 brings the zero character into the set. Values pass on as C strings,
  // which a zero would cut short.
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool ValidSection(std::string_view s) {
  return !s.empty() && !HasLineBreak(s) && s.find(']') == std::string_view::npos;
}

bool ValidKey(std::string_view s) {
  if (s.empty() || HasLineBreak(s) || s.find('=') != std::string_view::npos) return false;
  // A key starting like a section or a comment would not read back as a key.
  return s.front() != '[' && s.front() != ';' && s.front() != '#';
}

std::wstring StripQuotes(std::wstring value) {
  // One pair only is removed, and the size test stops a single quote character from counting as
  // both ends.
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

std::wstring Truncate(std::wstring value, size_t bufferSize) {
  // Size 0 needs its own case, since 0 - 1 would wrap to a huge limit. Size 1 gives an empty
  // string.
  if (bufferSize == 0) return {};
  if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
  return value;
}

int ParseProfileInt(std::wstring_view text, int defaultValue) {
  // Only empty text gives the default: "abc" gives 0 and "-12px" gives -12.
  if (text.empty()) return defaultValue;
  size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) {
    negative = text[i] == L'-';
    ++i;
  }
  uint32_t value = 0;  // wraps like the unsigned result of the classic call
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
    value = value * 10u + static_cast<uint32_t>(text[i] - L'0');
  // Negating as unsigned avoids signed overflow: 12 becomes 4294967284, which the cast turns into
  // -12. Likewise "4294967295" reads as -1.
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

}  // namespace

CIniFile::CIniFile(std::wstring path) : mPath(std::move(path)) {}

bool CIniFile::CreateIfMissing() const {
  if (mPath.empty()) return false;
  // Without O_EXCL an existing file also counts as success, and without O_TRUNC its content stays.
  const int fd = open(ToNativePathUtf8(mPath).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  return true;
}

std::wstring CIniFile::ReadString(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue,
                                  size_t bufferSize) const {
  std::wstring fallback(defaultValue);
  // Trailing blanks of the default are dropped, as the classic call does.
  while (!fallback.empty() && fallback.back() == L' ') fallback.pop_back();
  // The default is cut before the lookup, so each early return below already obeys the size limit.
  // Its quotes are kept.
  fallback = Truncate(std::move(fallback), bufferSize);
  if (mPath.empty()) return fallback;
  CSimpleIniA ini;
  if (LoadIni(mPath, ini) != ELoad::Ok) return fallback;
  const std::string s = ToUtf8(section);
  const std::string k = ToUtf8(key);
  const char* value = ini.GetValue(s.c_str(), k.c_str(), nullptr);
  if (!value) return fallback;
  // Quotes come off before the cut, so they take no room: "abcd" in quotes with a bufferSize of 4
  // gives abc.
  return Truncate(StripQuotes(FromUtf8(value)), bufferSize);
}

int CIniFile::ReadInt(std::wstring_view section, std::wstring_view key, int defaultValue) const {
  if (mPath.empty()) return defaultValue;
  // With an empty default here, a missing key and an empty value look the same, and both give
  // defaultValue.
  const std::wstring text = ReadString(section, key, L"", kIntBufferSize);
  return ParseProfileInt(text, defaultValue);
}

bool CIniFile::WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value) const {
  if (mPath.empty()) return false;
  const std::string s = ToUtf8(section);
  const std::string k = ToUtf8(key);
  const std::string v = ToUtf8(value);
  // Refused before the file is loaded, so bad names leave it untouched.
  if (!ValidSection(s) || !ValidKey(k) || HasLineBreak(v)) return false;
  CSimpleIniA ini;
  // An existing file that cannot be read is never replaced.
  if (LoadIni(mPath, ini) == ELoad::Failed) return false;
  // An existing key keeps the spelling the file gives it.
  std::string keyName = k;
  CSimpleIniA::TNamesDepend keys;
  if (ini.GetAllKeys(s.c_str(), keys)) {
    // The comparison only orders names; two names are equal, ignoring case, when neither sorts
    // before the other.
    const SI_NoCase<char> less;
    for (const auto& entry : keys)
      if (!less(entry.pItem, k.c_str()) && !less(k.c_str(), entry.pItem)) {
        keyName = entry.pItem;
        break;
      }
  }
  // The final true replaces all duplicates of the key with this value. Without it the load's
  // multi-key setting would add another entry, and reads would still see the old first one.
  if (ini.SetValue(s.c_str(), keyName.c_str(), v.c_str(), nullptr, true) < 0) return false;
  std::string text;
  // The false leaves out the byte-order mark, so a file that had one loses it on rewriting.
  if (ini.Save(text, false) < 0) return false;
  return WriteFileAtomically(ToNativePathUtf8(mPath), text);
}

bool CIniFile::WriteInt(std::wstring_view section, std::wstring_view key, int value) const {
  return WriteString(section, key, std::to_wstring(value));
}

std::wstring GetPrivateProfileString(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue,
                                     size_t bufferSize, std::wstring_view path) {
  return CIniFile(std::wstring(path)).ReadString(section, key, defaultValue, bufferSize);
}

int GetPrivateProfileInt(std::wstring_view section, std::wstring_view key, int defaultValue, std::wstring_view path) {
  return CIniFile(std::wstring(path)).ReadInt(section, key, defaultValue);
}

bool WritePrivateProfileString(std::wstring_view section, std::wstring_view key, std::wstring_view value,
                               std::wstring_view path) {
  return CIniFile(std::wstring(path)).WriteString(section, key, value);
}

}  // namespace platform
