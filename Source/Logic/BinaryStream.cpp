/*
 * Turns numbers, text and raw bytes into a byte buffer and back. Numbers are stored lowest byte
 * first whatever the machine's own order, and text fills a field of fixed width in UTF-16 units,
 * padded with zeros. The writer grows its buffer with each call. The reader checks what remains
 * before it moves, so a failed read leaves its position unchanged. Fields carry no type or name,
 * so they must be read in the order and widths they were written.
 */
#include "Logic/BinaryStream.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDFFF; }
// A character that is one UTF-16 unit of the same value.
bool SingleUnit(wchar_t c) {
  // Works for wide characters of two or four bytes: one above 0xFFFF fails the test, and so does
  // either half of a surrogate pair.
  const auto v = static_cast<uint32_t>(c);
  return v < 0xD800 || (v > 0xDFFF && v < 0x10000);
}

}  // namespace

namespace {

// The units a field of "fieldBytes" holds for "text": at most the field's
// width, and a surrogate pair is never split.
std::u16string FieldUnits(const std::wstring& text, size_t fieldBytes) {
  std::u16string units = WideToUtf16(text);
  const size_t width = fieldBytes / 2;
  if (units.size() > width) {
    size_t keep = width;
    // An 8-byte field holds four units. Three letters and an emoji need five, and the fourth would
    // be the first half of the pair, so only the three letters are kept.
    if (keep > 0 && IsHighSurrogate(units[keep - 1])) --keep;
    units.resize(keep);
  }
  return units;
}

}  // namespace

std::wstring CutToTextField(const std::wstring& text, size_t fieldBytes) {
  return Utf16ToWide(FieldUnits(text, fieldBytes));
}

bool CBinaryWriter::WriteBytes(const void* data, size_t size) {
  // With no bytes to copy the data pointer may be null, which memcpy does not allow.
  if (size == 0) return true;
  const size_t start = mData.size();
  mData.resize(start + size);
  std::memcpy(mData.data() + start, data, size);
  return true;
}

bool CBinaryWriter::WriteUInt32(uint32_t value) {
  const size_t start = mData.size();
  mData.resize(start + 4);
  uint8_t* b = mData.data() + start;
  // The value 0x01020304 is stored as 04 03 02 01.
  b[0] = static_cast<uint8_t>(value);
  b[1] = static_cast<uint8_t>(value >> 8);
  b[2] = static_cast<uint8_t>(value >> 16);
  b[3] = static_cast<uint8_t>(value >> 24);
  return true;
}

bool CBinaryWriter::WriteInt32(int32_t value) { return WriteUInt32(static_cast<uint32_t>(value)); }

bool CBinaryWriter::WriteFloat(float value) {
  uint32_t bits = 0;
  static_assert(sizeof(bits) == sizeof(value));
  // Copies the bit pattern, so the float comes back exactly, with no rounding through text or
  // integers.
  std::memcpy(&bits, &value, sizeof(bits));
  return WriteUInt32(bits);
}

bool CBinaryWriter::WriteText(const std::wstring& text, size_t fieldBytes) {
  const size_t start = mData.size();
  mData.resize(start + fieldBytes, 0);  // the zero unit and the unused rest
  uint8_t* field = mData.data() + start;
  const size_t width = fieldBytes / 2;
  // Text of one unit a character (nearly all of it) is stored as it is read;
  // anything else takes the general conversion.
  if (std::all_of(text.begin(), text.end(), SingleUnit)) {
    // Longer text is cut at the field's width. Text that fills the field has no closing zero unit,
    // which ReadText accepts.
    const size_t n = std::min(text.size(), width);
    for (size_t i = 0; i < n; ++i) {
      const auto u = static_cast<uint32_t>(text[i]);
      field[2 * i] = static_cast<uint8_t>(u);
      field[2 * i + 1] = static_cast<uint8_t>(u >> 8);
    }
    return true;
  }
  const std::u16string units = FieldUnits(text, fieldBytes);
  for (size_t i = 0; i < units.size(); ++i) {
    field[2 * i] = static_cast<uint8_t>(units[i]);
    field[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
  }
  return true;
}

bool CBinaryReader::ReadBytes(void* out, size_t size) {
  if (size > Remaining()) return false;
  if (size > 0) std::memcpy(out, mData.data() + mOffset, size);
  mOffset += size;
  return true;
}

bool CBinaryReader::Skip(size_t size) {
  if (size > Remaining()) return false;
  mOffset += size;
  return true;
}

bool CBinaryReader::ReadUInt32(uint32_t& out) {
  if (Remaining() < 4) return false;
  const uint8_t* p = mData.data() + mOffset;
  // Each byte is widened to unsigned before its shift; as a plain int, a high byte of 0x80 or more
  // would run into the sign bit.
  out = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
        (static_cast<uint32_t>(p[3]) << 24);
  mOffset += 4;
  return true;
}

bool CBinaryReader::ReadInt32(int32_t& out) {
  uint32_t bits = 0;
  if (!ReadUInt32(bits)) return false;
  out = static_cast<int32_t>(bits);
  return true;
}

bool CBinaryReader::ReadFloat(float& out) {
  uint32_t bits = 0;
  if (!ReadUInt32(bits)) return false;
  std::memcpy(&out, &bits, sizeof(out));
  return true;
}

bool CBinaryReader::ReadText(std::wstring& out, size_t fieldBytes) {
  if (fieldBytes > Remaining()) return false;
  const uint8_t* p = mData.data() + mOffset;
  size_t length = 0;  // units before the first zero unit
  bool single = true;
  // Stops at the first zero unit or at the end of the field. In a field of odd width the last byte
  // is not read as text, only skipped.
  for (size_t i = 0; i + 1 < fieldBytes; i += 2, ++length) {
    const char16_t u = static_cast<char16_t>(p[i] | (p[i + 1] << 8));
    if (u == 0) break;
    single = single && !IsSurrogate(u);
  }
  // The whole field is passed over however short the text is, so the next read starts at the next
  // field.
  mOffset += fieldBytes;
  if (single) {
    out.resize(length);
    for (size_t i = 0; i < length; ++i) out[i] = static_cast<wchar_t>(p[2 * i] | (p[2 * i + 1] << 8));
    return true;
  }
  // Surrogates need the real conversion, because where a wide character has four bytes a pair
  // becomes one character.
  std::u16string units(length, u'\0');
  for (size_t i = 0; i < length; ++i) units[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
  out = Utf16ToWide(units);
  return true;
}
