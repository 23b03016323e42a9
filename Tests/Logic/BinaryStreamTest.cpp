/*
 * Checks the binary stream classes by writing values with CBinaryWriter, comparing the raw bytes,
 * and reading them back through CBinaryReader. Numbers are stored low byte first. Text goes into
 * fields of a fixed byte width as UTF-16, so one field holds half as many units as bytes. The
 * reader moves through its data in order, and a read that does not fit leaves both its position
 * and the output variable alone.
 */
#include "Logic/BinaryStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

TEST(BinaryStream, NumbersAreLittleEndian) {
  CBinaryWriter w;
  w.WriteInt32(0x01020304);
  w.WriteInt32(-2);
  w.WriteFloat(1.0f);
  // -2 is 0xFFFFFFFE and 1.0f is 0x3F800000, each stored from its lowest byte up.
  EXPECT_EQ(w.Data(), Bytes({4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0x80, 0x3F}));

  CBinaryReader r(w.Data());
  int32_t a = 0, b = 0;
  float f = 0;
  ASSERT_TRUE(r.ReadInt32(a) && r.ReadInt32(b) && r.ReadFloat(f));
  EXPECT_EQ(a, 0x01020304);
  EXPECT_EQ(b, -2);
  EXPECT_EQ(f, 1.0f);
  EXPECT_TRUE(r.AtEnd());
}

TEST(BinaryStream, ShortReadConsumesNothingAndKeepsTheOutput) {
  const std::vector<uint8_t> data = Bytes({1, 2, 3});
  CBinaryReader r(data);
  int32_t v = 77;
  EXPECT_FALSE(r.ReadInt32(v));
  EXPECT_EQ(v, 77);
  EXPECT_EQ(r.Offset(), 0u);
  std::wstring text = L"keep";
  EXPECT_FALSE(r.ReadText(text, 4));
  EXPECT_EQ(text, L"keep");
  EXPECT_EQ(r.Remaining(), 3u);
  // Skipping exactly to the end is allowed; one byte further is refused.
  EXPECT_TRUE(r.Skip(3));
  EXPECT_FALSE(r.Skip(1));
}

// A value shorter than its field is zero-terminated; one that fills the
// field has no terminator and comes back whole; a longer one is cut.
TEST(BinaryStream, TextFieldWidths) {
  struct SCase {
    size_t fieldBytes;
    size_t length;
    size_t expectedLength;
  };
  const SCase cases[] = {
      {100, 0, 0},  {100, 1, 1},  {100, 49, 49}, {100, 50, 50},   {100, 51, 50}, {100, 300, 50},
      {60, 29, 29}, {60, 30, 30}, {60, 31, 30},  {520, 260, 260}, {80, 41, 40},
  };
  for (const SCase& c : cases) {
    std::wstring value;
    for (size_t i = 0; i < c.length; ++i) value.push_back(static_cast<wchar_t>(L'a' + i % 26));
    CBinaryWriter w;
    w.WriteText(value, c.fieldBytes);
    ASSERT_EQ(w.Size(), c.fieldBytes);
    // With room to spare, the unit after the text must be zero: 49 characters in a 100-byte field
    // put the terminator at bytes 98 and 99.
    if (c.length < c.fieldBytes / 2) {
      EXPECT_EQ(w.Data()[2 * c.length], 0);
      EXPECT_EQ(w.Data()[2 * c.length + 1], 0);
    }
    CBinaryReader r(w.Data());
    std::wstring back;
    ASSERT_TRUE(r.ReadText(back, c.fieldBytes));
    EXPECT_EQ(back, value.substr(0, c.expectedLength)) << c.fieldBytes << " / " << c.length;
    EXPECT_EQ(CutToTextField(value, c.fieldBytes), back);
  }
}

TEST(BinaryStream, TextIsUtf16LittleEndian) {
  CBinaryWriter w;
  w.WriteText(L"A\u00e9\u0416", 8);
  EXPECT_EQ(w.Data(), Bytes({0x41, 0, 0xE9, 0, 0x16, 0x04, 0, 0}));
}

TEST(BinaryStream, ReadStopsAtTheFirstZeroUnit) {
  const std::vector<uint8_t> data = Bytes({'a', 0, 0, 0, 'b', 0, 'c', 0});
  CBinaryReader r(data);
  std::wstring text;
  ASSERT_TRUE(r.ReadText(text, 8));
  EXPECT_EQ(text, L"a");
  // The text ends at the first zero, yet the read consumes the whole 8-byte field, so the next
  // field would start at the right place.
  EXPECT_TRUE(r.AtEnd());
}

TEST(BinaryStream, CharactersOutsideTheBasicPlaneUseSurrogatePairs) {
  const std::wstring clef = L"\U0001D11E";
  CBinaryWriter w;
  w.WriteText(L"x" + clef, 8);
  // U+1D11E less 0x10000 is 0xD11E; its upper ten bits give 0xD834 and its lower ten 0xDD1E.
  EXPECT_EQ(w.Data(), Bytes({'x', 0, 0x34, 0xD8, 0x1E, 0xDD, 0, 0}));
  CBinaryReader r(w.Data());
  std::wstring back;
  ASSERT_TRUE(r.ReadText(back, 8));
  EXPECT_EQ(back, L"x" + clef);

  // A pair that would straddle the end of the field is left out whole.
  CBinaryWriter cut;
  // "abc" takes 6 of the 8 bytes, and the pair needs 4.
  cut.WriteText(L"abc" + clef, 8);
  CBinaryReader rc(cut.Data());
  ASSERT_TRUE(rc.ReadText(back, 8));
  EXPECT_EQ(back, L"abc");
}

TEST(BinaryStream, UnencodableUnitsBecomeReplacementCharacters) {
  std::wstring bad;
  bad.push_back(static_cast<wchar_t>(0xD800));
  // One past the last Unicode code point, 0x10FFFF; it needs a wchar_t wider than 16 bits to keep
  // this value.
  bad.push_back(static_cast<wchar_t>(0x110000));
  EXPECT_EQ(WideToUtf16(bad), std::u16string(u"\uFFFD\uFFFD"));
  std::u16string lone;
  lone.push_back(0xDC00);
  lone.push_back(u'a');
  lone.push_back(0xD800);
  // A low half with no high half before it and a high half at the end of the string are each
  // replaced, while the plain letter between them survives.
  EXPECT_EQ(Utf16ToWide(lone), L"\uFFFDa\uFFFD");
}

}  // namespace
