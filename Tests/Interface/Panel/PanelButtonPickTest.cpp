// The panel's own buttons, as the engine runs them: after the load they
// pick with the 2D cursor, so a pointer on a button reaches it wherever the
// scene's camera stands.
#include <gtest/gtest.h>

#include <memory>

#include "PanelTestSupport.h"
#include "qvxgame/GUIBaseObject.h"

namespace {

class PanelButtonPick : public ::testing::Test {
 protected:
  void SetUp() override {
    mCore = std::make_unique<qvxgame::CGameCore>();
    mCurrentUser = SUserInfo();
    mPanel = std::make_unique<CGamePanel>(mCore.get(), nullptr);
  }
  void TearDown() override { mPanel.reset(); }
  // Whether the pointer at a layout point is over the named button (the
  // layout's buttons follow the panel's top offset).
  bool Hovers(const wchar_t* button, float x, float z) {
    qvxgame::CGUIBaseObject* b = mPanel->GetChild(button);
    if (!b) return false;
    qvxgame::CMouseCursor cursor;
    cursor.SetPosition2D(qvxmath::Vec3(x, z + mPanel->GetTopOffset(), 0.0f), 0);
    b->Update(0.0f, &cursor);
    return (b->GetEvent() & qvxgame::GUI_EVENT_HOVER) != 0;
  }

  testsupport::CCurrentDirGuard mDir{KEST_FIXTURES "/Panel"};
  std::unique_ptr<qvxgame::CGameCore> mCore;
  std::unique_ptr<CGamePanel> mPanel;
};

}  // namespace

TEST_F(PanelButtonPick, ButtonsPickWithThe2DCursorAfterTheLoad) {
  ASSERT_EQ(mPanel->Load(L"Interface\\GamePanel.xml", 9), 0);
  EXPECT_TRUE(mPanel->GetRender2D());
  for (const wchar_t* name : {L"BHint", L"BMenu"}) {
    qvxgame::CGUIBaseObject* b = mPanel->GetChild(name);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->GetRender2D());
  }
  // The fixture's hint button is 80 x 80 at (420, -330); the menu button
  // 60 x 40 at (-440, -360).
  EXPECT_TRUE(Hovers(L"BHint", 420.0f, -330.0f));
  EXPECT_TRUE(Hovers(L"BHint", 455.0f, -295.0f));
  EXPECT_FALSE(Hovers(L"BHint", 470.0f, -330.0f));
  EXPECT_TRUE(Hovers(L"BMenu", -440.0f, -360.0f));
  EXPECT_FALSE(Hovers(L"BMenu", 420.0f, -330.0f));
}
