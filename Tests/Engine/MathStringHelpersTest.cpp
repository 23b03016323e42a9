// Rounding and the text and path splitters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Helpers.h"

// Each row is rounded once and compared exactly. Adding a half and flooring would turn 2.5 into 3,
// so the rows at .5 pin the tie rule. 0.49999997 and 0.50000006 are the floats next to 0.5 on
// either side and must round apart, to 0 and 1. The compare treats -0.0 and 0.0 as equal, so the
// sign of a zero result is not checked.
TEST(MathRoundToNearest, HalvesGoTowardZero) {
  struct Case {
    float in;
    float out;
  };
  const Case cases[] = {
      {2.5f, 2.0f},
      {-2.5f, -2.0f},
      {0.5f, 0.0f},
      {-0.5f, 0.0f},
      {1.5f, 1.0f},
      {2.6f, 3.0f},
      {-2.6f, -3.0f},
      {3.0f, 3.0f},
      {-3.0f, -3.0f},
      {0.0f, 0.0f},
      {2.4f, 2.0f},
      {-2.4f, -2.0f},
      {0.49999997f, 0.0f},
      {0.50000006f, 1.0f},
      {1000000.5f, 1000000.0f},
      {-1000000.75f, -1000001.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x = " << c.in);
    EXPECT_EQ(c.out, RoundToNearest(c.in));
  }
}

// A run of separators counts as one and a leading run yields nothing, but text that ends in a
// separator gets one empty last part. So "a,b,," gives a, b and "", while ",,," gives a single "".
// Empty text gives no parts.
TEST(MathSplitString, CommaTable) {
  struct Case {
    std::wstring text;
    std::vector<std::wstring> parts;
  };
  const Case cases[] = {
      {L"a,b", {L"a", L"b"}}, {L"a,,b", {L"a", L"b"}},
      {L",a", {L"a"}},        {L"a,", {L"a", L""}},
      {L",,,", {L""}},        {L"", {}},
      {L"abc", {L"abc"}},     {L"a,b,,", {L"a", L"b", L""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "text \"" << std::string(c.text.begin(), c.text.end()) << "\"");
    // The old entry must vanish in each row, even for empty text, which shows that the output is
    // replaced and not appended to.
    std::vector<std::wstring> out = {L"stale"};
    SplitString(c.text, L",", out);
    EXPECT_EQ(c.parts, out);
  }
}

TEST(MathSplitString, AnyCharacterOfTheSetSplits) {
  std::vector<std::wstring> out;
  // The second argument is a set of characters, not one separator string: the mixed run " ;"
  // before w is skipped as a whole, like ";;".
  SplitString(L"x y;;z ;w", L" ;", out);
  EXPECT_EQ((std::vector<std::wstring>{L"x", L"y", L"z", L"w"}), out);
  SplitString(L"Profile.dat", L".", out);
  EXPECT_EQ((std::vector<std::wstring>{L"Profile", L"dat"}), out);
}

// The folder keeps its trailing slash and the extension its dot, so the four parts joined give the
// path back. The extension starts at the last dot after the last slash: "a.b.c" splits into "a.b"
// and ".c", but the dot in "dir.v2\file" belongs to the folder.
TEST(MathSplitPath, Table) {
  struct Case {
    std::wstring path, drive, folder, name, ext;
  };
  const Case cases[] = {
      {L"C:\\Games\\Data\\Back_1.xml", L"C:", L"\\Games\\Data\\", L"Back_1", L".xml"},
      {L"Data\\Level\\Levels.xml", L"", L"Data\\Level\\", L"Levels", L".xml"},
      {L"Data/Level/a.b.c", L"", L"Data/Level/", L"a.b", L".c"},
      {L"name", L"", L"", L"name", L""},
      {L"name.", L"", L"", L"name", L"."},
      {L".hidden", L"", L"", L"", L".hidden"},
      {L"dir.v2\\file", L"", L"dir.v2\\", L"file", L""},
      {L"D:file.tga", L"D:", L"", L"file", L".tga"},
      {L"folder\\", L"", L"folder\\", L"", L""},
      {L"", L"", L"", L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "path \"" << std::string(c.path.begin(), c.path.end()) << "\"");
    // Parts missing from the path must be overwritten with empty strings, so the outputs start out
    // non-empty.
    std::wstring drive = L"x", folder = L"x", name = L"x", ext = L"x";
    SplitPath(c.path, &drive, &folder, &name, &ext);
    EXPECT_TRUE(drive == c.drive);
    EXPECT_TRUE(folder == c.folder);
    EXPECT_TRUE(name == c.name);
    EXPECT_TRUE(ext == c.ext);
  }
}

TEST(MathSplitPath, NullOutputsAreSkippedAndPartsAreCut) {
  std::wstring name;
  SplitPath(L"C:\\a\\file.txt", nullptr, nullptr, &name, nullptr);
  EXPECT_TRUE(name == L"file");

  // A name of 400 characters is cut to 259, and the cut must not disturb the folder before it or
  // the extension after it.
  const std::wstring longName(400, L'n');
  std::wstring folder, ext;
  SplitPath(L"dir\\" + longName + L".ext", nullptr, &folder, &name, &ext);
  EXPECT_EQ(259u, name.size());
  EXPECT_TRUE(folder == L"dir\\");
  EXPECT_TRUE(ext == L".ext");
}
