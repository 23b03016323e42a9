/*
 * Checks the conversion between UTF-8 and wide strings in both directions. Well-formed text must
 * survive the round trip, while anything that cannot be encoded or decoded turns into U+FFFD and
 * the text around it is kept.
 */
#include "Platform/Text.h"

#include <gtest/gtest.h>

using platform::FromUtf8;
using platform::ToUtf8;

TEST(Utf8, RoundTripsEveryEncodingLength) {
  // One character each of one, two, three and four bytes; the final z shows that reading resumes
  // at the right byte.
  const std::wstring text = L"a\u00e9\u20ac\U0001F600z";
  const std::string bytes = ToUtf8(text);
  EXPECT_EQ(bytes, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");
  EXPECT_EQ(FromUtf8(bytes), text);
  EXPECT_EQ(FromUtf8(""), L"");
}

TEST(Utf8, UnencodableCodePointsBecomeReplacement) {
  std::wstring text = L"x";
  text.push_back(static_cast<wchar_t>(0xD800));
  text.push_back(static_cast<wchar_t>(0x110000));
  text.push_back(L'y');
  EXPECT_EQ(ToUtf8(text), "x\xEF\xBF\xBD\xEF\xBF\xBDy");
}

TEST(Utf8, MalformedInputIsReplacedNotFatal) {
  struct SCase {
    const char* name;
    std::string bytes;
    std::wstring expected;
  };
  // The number of marks matters: E2 82 is a valid start cut short and gives one, but 80 may not
  // follow E0, so E0 80 AF gives three.
  const SCase cases[] = {
      {"stray continuation",
       "a\x80"
       "b",
       L"a\uFFFDb"},
      {"overlong slash", "\xC0\xAF", L"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut at the end", "ok\xE2\x82", L"ok\uFFFD"},
      {"cut before ASCII",
       "\xE2\x82"
       "A",
       L"\uFFFDA"},
      {"invalid lead", "\xFF\xFE", L"\uFFFD\uFFFD"},
      {"largest valid", "\xF4\x8F\xBF\xBF", L"\U0010FFFF"},
  };
  for (const SCase& c : cases) EXPECT_EQ(FromUtf8(c.bytes), c.expected) << c.name;
}
