/*
 * Loads texts from XML and looks them up by key, either in a named section or through the sections
 * registered as roots. Load has to come first, and the order of the AddGroupRoot calls decides
 * which section answers a lookup without a section. A miss gives an empty string, as does any
 * lookup after Release.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "Support/TestSupport.h"
#include "qvxcore/Log.h"
#include "qvxgame/TextManager.h"

namespace {

TEST(TextManager, KeysBySectionAndRootOrder) {
  testsupport::CCurrentDirGuard cwd(KEST_FIXTURES "/FileSystem");
  qvxgame::CTextManager texts;
  ASSERT_EQ(texts.Load(L"Data\\texts.xml"), 0);

  EXPECT_EQ(texts.GetText(L"play", L"Menu"), L"Play");
  EXPECT_EQ(texts.GetText(L"quote", L"Menu"), L"A & B");
  EXPECT_EQ(texts.GetText(L"ru", L"Game"), L"Привет");
  EXPECT_EQ(texts.GetText(L"loose"), L"Outside");
  EXPECT_EQ(texts.GetText(L"play"), L"") << "no root section yet";

  texts.AddGroupRoot(L"Game");
  texts.AddGroupRoot(L"Menu");
  EXPECT_EQ(texts.GetText(L"play"), L"Play the game") << "roots are searched in the order they were added";
  EXPECT_EQ(texts.GetText(L"quote"), L"A & B");
  EXPECT_EQ(texts.GetText(L"missing"), L"");
  EXPECT_EQ(texts.GetText(L"PLAY", L"Menu"), L"") << "keys are exact";

  qvxgame::SInitInfoKeyText key;
  // wcsncpy adds no terminator when the source fills the whole count; these names are far shorter
  // than 99.
  std::wcsncpy(key.Section, L"Menu", 99);
  std::wcsncpy(key.Key, L"play", 99);
  EXPECT_EQ(texts.GetText(key), L"Play");
  // An empty section falls back to the roots, where Game comes before Menu.
  key.Section[0] = 0;
  EXPECT_EQ(texts.GetText(key), L"Play the game");

  texts.Release();
  EXPECT_EQ(texts.GetText(L"play", L"Menu"), L"");
}

TEST(TextManager, BadFilesFailWithALogEntry) {
  testsupport::CTempDir dir("texts");
  testsupport::WriteFile(dir / "wrong_root.xml", "<Strings><Text Key=\"a\">b</Text></Strings>");
  // The Text element is never closed, so parsing fails before the root is judged.
  testsupport::WriteFile(dir / "broken.xml", "<Texts><Text Key=\"a\">b</Texts>");
  testsupport::CCurrentDirGuard cwd(dir.Path());
  qvxgame::CTextManager texts;
  EXPECT_LT(texts.Load(L"wrong_root.xml"), 0);
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"no Texts root"));
  EXPECT_LT(texts.Load(L"broken.xml"), 0);
  EXPECT_LT(texts.Load(L"absent.xml"), 0);
  EXPECT_EQ(texts.GetText(L"a"), L"");
}

}  // namespace
