// Layout values that no form means (a damaged or hand-edited file): each is
// logged once and the control keeps its default, so a control stays where
// the player can reach it; values in range are taken as written.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "qvxcore/Log.h"
#include "qvxgame/GUIForm.h"

namespace {

using namespace qvxgame;

int WarningsAbout(const std::wstring& text) {
  int n = 0;
  for (const qvxcore::SLogEntry& e : qvxcore::GetRecentLogEntries())
    if (e.level == qvxcore::ELogLevel::Warning && e.text.find(text) != std::wstring::npos) ++n;
  return n;
}

TEST(LayoutRange, OutOfRangeValuesAreLoggedAndReplacedByTheirDefaults) {
  testsupport::CCurrentDirGuard cwd{KEST_FIXTURES "/Gui"};
  qvxcore::ClearRecentLogEntries();
  CGameCore core;
  CGUIForm form{&core};
  ASSERT_EQ(form.Load(L"Data\\Interface\\AbsurdMenu.xml", 0), 0);

  const CGUIBaseObject* huge = form.GetChild(L"BHuge");
  const CGUIBaseObject* nan = form.GetChild(L"BNan");
  const CGUIBaseObject* negative = form.GetChild(L"BNegative");
  const CGUIBaseObject* play = form.GetChild(L"BPlay");
  ASSERT_TRUE(huge && nan && negative && play);
  EXPECT_EQ(huge->GetWidth(), 0.0f);
  EXPECT_EQ(huge->GetHeight(), 40.0f);
  EXPECT_EQ(nan->GetWidth(), 80.0f);
  EXPECT_EQ(nan->GetHeight(), 0.0f);
  EXPECT_EQ(negative->GetWidth(), 0.0f);
  EXPECT_EQ(negative->GetHeight(), 30.0f);
  EXPECT_EQ(play->GetWidth(), 120.0f);
  EXPECT_EQ(play->GetHeight(), 40.0f);

  struct SExpected {
    const wchar_t* text;
  } logged[] = {{L"BHuge Width=\"1e38\""},   {L"BNan Height=\"nan\""},     {L"BNan Z=\"inf\""},
                {L"BNegative Width=\"-5\""}, {L"BNegative Scale=\"1e9\""}, {L"LText FontSize=\"-2\""},
                {L"LText MaxWidth=\"1e38\""}};
  for (const SExpected& e : logged) EXPECT_EQ(WarningsAbout(e.text), 1) << std::wstring(e.text).size();
  EXPECT_EQ(WarningsAbout(L"BPlay"), 0);
  EXPECT_EQ(WarningsAbout(L"Height=\"40\""), 0);
}

}  // namespace
