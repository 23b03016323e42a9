#pragma once
// Little-endian binary blocks of the game's own file formats: a writer that
// appends to a byte vector and a bounds-checked reader over a byte span.
//
// Text lives in fixed-width fields of UTF-16LE code units. A value shorter
// than its field is followed by a zero unit; a value that fills the field is
// stored without one and read back whole; a longer value is cut to the field
// (never in the middle of a surrogate pair). wchar_t is 32-bit here, so text
// is always converted at this boundary and never copied raw.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "Platform/Text.h"

// UTF-32 (std::wstring) <-> UTF-16 code units. Values that cannot be encoded
// become U+FFFD; so do lone surrogates when decoding.
inline std::u16string WideToUtf16(const std::wstring& text) { return platform::ToUtf16(text); }
inline std::wstring Utf16ToWide(const std::u16string& units) { return platform::FromUtf16(units); }
// The value as it survives a text field of "fieldBytes" bytes.
std::wstring CutToTextField(const std::wstring& text, size_t fieldBytes);

class CBinaryWriter {
 public:
  CBinaryWriter() = default;

  // Every write answers true; the result lets record writers stop at the
  // first failing write the same way for every kind of sink.
  bool WriteBytes(const void* data, size_t size);
  bool WriteInt32(int32_t value);
  bool WriteUInt32(uint32_t value);
  bool WriteFloat(float value);
  // A fixed-width text field; "fieldBytes" is even (520, 100, 80, 60 ...).
  bool WriteText(const std::wstring& text, size_t fieldBytes);

  // Room for "size" more bytes, so a large block is written without the
  // buffer growing on the way.
  void Reserve(size_t size) { mData.reserve(mData.size() + size); }
  const std::vector<uint8_t>& Data() const { return mData; }
  std::vector<uint8_t>& Data() { return mData; }
  size_t Size() const { return mData.size(); }
  void Clear() { mData.clear(); }

 private:
  std::vector<uint8_t> mData;
};

class CBinaryReader {
 public:
  CBinaryReader() = default;
  explicit CBinaryReader(std::span<const uint8_t> data) : mData(data) {}
  CBinaryReader(const uint8_t* data, size_t size) : mData(data, size) {}
  explicit CBinaryReader(const std::vector<uint8_t>& data) : mData(data.data(), data.size()) {}
  // The reader only looks at the bytes: they must outlive it.
  explicit CBinaryReader(std::vector<uint8_t>&&) = delete;

  // Each read answers false and consumes nothing when fewer bytes remain
  // than it needs; the output is then left unchanged.
  bool ReadBytes(void* out, size_t size);
  bool ReadInt32(int32_t& out);
  bool ReadUInt32(uint32_t& out);
  bool ReadFloat(float& out);
  // A fixed-width text field: the units up to the first zero unit, or all
  // of them when the field holds none.
  bool ReadText(std::wstring& out, size_t fieldBytes);
  bool Skip(size_t size);

  size_t Offset() const { return mOffset; }
  size_t Remaining() const { return mData.size() - mOffset; }
  size_t Size() const { return mData.size(); }
  bool AtEnd() const { return mOffset == mData.size(); }

 private:
  std::span<const uint8_t> mData;
  size_t mOffset = 0;
};
