#include <gtest/gtest.h>

#include "Platform/Text.h"

namespace {

// One folding rule for every case-blind name: A to Z only.
TEST(TextFold, OnlyLatinCapitalsFold) {
  struct SCase {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
  };
  const SCase cases[] = {
      {L"Back_5.XML", L"back_5.xml", true},
      {L"", L"", true},
      {L"abc", L"abcd", false},
      {L"[\\]^_`", L"[\\]^_`", true},
      {L"@", L"`", false},                                    // the characters next to the letters stay apart
      {L"Z[", L"z{", false},                                  // '[' and '{' differ by the same bit as case
      {L"\u00C4rger", L"\u00E4rger", false},                  // Latin-1 capitals compare exactly
      {L"\u0416\u0430\u0440", L"\u0436\u0430\u0440", false},  // so do Cyrillic ones
      {L"\u0416AR", L"\u0416ar", true},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(platform::EqualsNoCase(c.a, c.b), c.same) << "wide: " << platform::ToUtf8(c.a);
    const std::string a = platform::ToUtf8(c.a), b = platform::ToUtf8(c.b);
    EXPECT_EQ(platform::EqualsNoCase(a, b), c.same) << "UTF-8: " << a;
  }
  EXPECT_EQ(platform::FoldCase(std::wstring(L"MiXeD \u00C9")), L"mixed \u00C9");
  EXPECT_EQ(platform::FoldCase(std::string("D3DRS_ZENABLE")), "d3drs_zenable");
  EXPECT_TRUE(platform::StartsWithNoCase(L"A_OPEN_back_Back_5", L"a_open_back_"));
  EXPECT_FALSE(platform::StartsWithNoCase(L"a_op", L"a_open"));
  EXPECT_TRUE(platform::EndsWithNoCase(L"Data\\Fonts\\Menu.TTF", L".ttf"));
  EXPECT_FALSE(platform::EndsWithNoCase(L"ttf", L".ttf"));
}

TEST(TextUtf16, PairsJoinAndWhatCannotBeEncodedIsReplaced) {
  const std::wstring text = L"a\u00E9\u0416\U0001F600z";
  const std::u16string units = platform::ToUtf16(text);
  EXPECT_EQ(units, std::u16string(u"a\u00E9\u0416\xD83D\xDE00z"));
  EXPECT_EQ(platform::FromUtf16(units), text);
  std::wstring bad;
  bad += wchar_t(0xD800);
  bad += wchar_t(0x110000);
  EXPECT_EQ(platform::ToUtf16(bad), std::u16string(u"\uFFFD\uFFFD"));
  // A pair cut in half, and a low half alone.
  EXPECT_EQ(platform::FromUtf16(std::u16string(u"\xD83D") + u"a" + u"\xDE00"), L"\uFFFDa\uFFFD");
  // Typed text arrives as UTF-8 and leaves as UTF-16 units.
  EXPECT_EQ(platform::ToUtf16(platform::FromUtf8("\xD0\x96\xF0\x9F\x98\x80")), std::u16string(u"\u0416\xD83D\xDE00"));
}

}  // namespace
