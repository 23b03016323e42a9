#include "Logic/BinaryStream.h"

#include <cstring>

namespace {

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }

}  // namespace

namespace {

// The units a field of "fieldBytes" holds for "text": at most the field's
// width, and a surrogate pair is never split.
std::u16string FieldUnits(const std::wstring& text, size_t fieldBytes) {
  std::u16string units = WideToUtf16(text);
  const size_t width = fieldBytes / 2;
  if (units.size() > width) {
    size_t keep = width;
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
  const auto* p = static_cast<const uint8_t*>(data);
  mData.insert(mData.end(), p, p + size);
  return true;
}

bool CBinaryWriter::WriteUInt32(uint32_t value) {
  const uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return WriteBytes(b, 4);
}

bool CBinaryWriter::WriteInt32(int32_t value) { return WriteUInt32(static_cast<uint32_t>(value)); }

bool CBinaryWriter::WriteFloat(float value) {
  uint32_t bits = 0;
  static_assert(sizeof(bits) == sizeof(value));
  std::memcpy(&bits, &value, sizeof(bits));
  return WriteUInt32(bits);
}

bool CBinaryWriter::WriteText(const std::wstring& text, size_t fieldBytes) {
  const std::u16string units = FieldUnits(text, fieldBytes);
  const size_t start = mData.size();
  mData.resize(start + fieldBytes, 0);  // the zero unit and the unused rest
  for (size_t i = 0; i < units.size(); ++i) {
    mData[start + 2 * i] = static_cast<uint8_t>(units[i]);
    mData[start + 2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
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
  std::u16string units;
  for (size_t i = 0; i + 1 < fieldBytes; i += 2) {
    const char16_t u = static_cast<char16_t>(p[i] | (p[i + 1] << 8));
    if (u == 0) break;
    units.push_back(u);
  }
  mOffset += fieldBytes;
  out = Utf16ToWide(units);
  return true;
}
