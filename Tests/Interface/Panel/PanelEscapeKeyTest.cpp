// Escape during play: the panel asks the episode for the pause menu exactly
// as its menu button does, once per press, and not while the panel shows a
// dialog or after a scene has taken the key for itself.
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/VirtualKeys.h"
#include "qvxcore/WindowSystem.h"

namespace {

class PanelEscapeKey : public PanelTest {
 protected:
  // The engine's input for the next frame: Escape goes down, or nothing.
  void KeyFrame(bool escape) {
    qvxcore::CInputSystem* in = mCore->GetInput();
    ASSERT_NE(in, nullptr);
    if (escape) in->InputWindowProc(nullptr, qvxcore::WM_KEYDOWN, qvxcore::VK_ESCAPE, 0);
    in->Update(0.0f);
    if (escape) in->InputWindowProc(nullptr, qvxcore::WM_KEYUP, qvxcore::VK_ESCAPE, 0);
  }
};

}  // namespace

TEST_F(PanelEscapeKey, APressAsksForThePauseMenuOnce) {
  mPanel->Restart();
  KeyFrame(false);
  Frame(0.016f);
  EXPECT_EQ(mEpisode.EscRequests, 0);
  KeyFrame(true);
  Frame(0.016f);
  EXPECT_EQ(mEpisode.EscRequests, 1);
  // Held down or let go, it is the same press: no second request.
  KeyFrame(false);
  Frame(0.016f);
  EXPECT_EQ(mEpisode.EscRequests, 1);
  // The menu button and Escape in one frame make one request.
  KeyFrame(true);
  Frame(0.016f, {}, {L"BMenu"});
  EXPECT_EQ(mEpisode.EscRequests, 2);
}

TEST_F(PanelEscapeKey, NoRequestInADialogOrWhenASceneTookTheKey) {
  mPanel->Restart();
  mPanel->SetMode(L"dialog", L"");
  KeyFrame(true);
  Frame(0.016f);
  EXPECT_EQ(mEpisode.EscRequests, 0);
  mPanel->SetMode(L"push", L"");
  KeyFrame(true);
  mCore->GetInput()->ClearStateVKey();  // a hosted puzzle keeps Escape
  Frame(0.016f);
  EXPECT_EQ(mEpisode.EscRequests, 0);
  // In a hidden-object scene and in a puzzle frame the key works as well.
  for (const wchar_t* mode : {L"hog", L"minigame"}) {
    mPanel->SetMode(mode, L"");
    KeyFrame(true);
    Frame(0.016f);
  }
  EXPECT_EQ(mEpisode.EscRequests, 2);
}
