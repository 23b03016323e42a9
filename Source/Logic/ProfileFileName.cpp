/*
 * Converts a profile name to a file name and back without losing a character. ProfileFileNameFor
 * escapes what IsKept refuses as a percent sign and four hex digits, and returns an empty string
 * for a name it cannot store. ProfileNameFromFileName undoes this, then encodes its result again
 * and compares, so both directions must change together.
 */
#include "Logic/ProfileFileName.h"

#include <cwchar>

#include "Logic/BinaryStream.h"
#include "Platform/Text.h"

namespace {

constexpr char kExtension[] = ".dat";
constexpr size_t kExtensionLength = 4;
// The longest file name the system allows, in bytes.
constexpr size_t kMaxFileNameBytes = 255;

bool IsKeptAscii(wchar_t c) {
  if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')) return true;
  // wcschr also finds the terminator of the list, so the zero character has to be ruled out
  // separately.
  return std::wcschr(L" -_.,()!'+&=@#~[]{}^$;", c) != nullptr && c != L'\0';
}

bool IsKept(wchar_t c, bool first) {
  if (first && c == L'.') return false;  // no hidden files
  const uint32_t v = static_cast<uint32_t>(c);
  if (v < 0x80) return IsKeptAscii(c);
  return v >= 0xA0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF);
}

// A character the file's UTF-16 name field cannot hold unchanged.
bool IsStorable(wchar_t c) {
  const uint32_t v = static_cast<uint32_t>(c);
  return v != 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF);
}

// Lower-case digits are refused because the encoder writes upper-case ones.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string ProfileFileNameFor(const std::wstring& name) {
  if (name.empty() || WideToUtf16(name).size() > kMaxProfileNameUnits) return {};
  std::wstring encoded;
  for (size_t i = 0; i < name.size(); ++i) {
    const wchar_t c = name[i];
    if (!IsStorable(c)) return {};
    // The percent sign is not among the kept characters, so it is escaped too and a bare one in a
    // file name can only start an escape. The name "a/b" becomes "a%002Fb.dat".
    if (IsKept(c, i == 0)) {
      encoded.push_back(c);
    } else {
      // Only characters below U+00A0 are escaped, so four digits suffice.
      wchar_t buf[8];
      std::swprintf(buf, 8, L"%%%04X", static_cast<unsigned>(c));
      encoded += buf;
    }
  }
  std::string file = platform::ToUtf8(encoded) + kExtension;
  // The length is tested after encoding, since a single slash grows to five bytes.
  if (file.size() > kMaxFileNameBytes) return {};
  return file;
}

bool CanStoreProfileName(const std::wstring& name) { return !ProfileFileNameFor(name).empty(); }

// The output name is set only on success. "%0041.dat" decodes to "A", but "A" encodes to "A.dat",
// so that spelling is refused.
bool ProfileNameFromFileName(const std::string& fileName, std::wstring& name) {
  if (fileName.size() <= kExtensionLength ||
      fileName.compare(fileName.size() - kExtensionLength, kExtensionLength, kExtension) != 0) {
    return false;
  }
  const std::wstring stem = platform::FromUtf8(fileName.substr(0, fileName.size() - kExtensionLength));
  std::wstring out;
  for (size_t i = 0; i < stem.size(); ++i) {
    if (stem[i] != L'%') {
      out.push_back(stem[i]);
      continue;
    }
    if (i + 4 >= stem.size()) return false;
    int value = 0;
    for (size_t k = 1; k <= 4; ++k) {
      const wchar_t d = stem[i + k];
      const int h = d < 0x80 ? HexValue(static_cast<char>(d)) : -1;
      if (h < 0) return false;
      value = value * 16 + h;
    }
    out.push_back(static_cast<wchar_t>(value));
    i += 4;
  }
  // Only the canonical spelling counts, so each name has exactly one file.
  if (ProfileFileNameFor(out) != fileName) return false;
  name = std::move(out);
  return true;
}
