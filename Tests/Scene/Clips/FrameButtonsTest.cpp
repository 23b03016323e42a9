// The mini game that is its frame alone: its skip and close buttons, the
// rules hint in the game's mini-game hint box, a frame without buttons; and
// the frame's and the clip form's buttons answering the pointer where they
// are drawn while the scene camera's view is wider than the interface.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "ClipTestSupport.h"
#include "Globals.h"
#include "Interface/HintMenu.h"
#include "Interface/RolikInterfaceMenu.h"
#include "Logic/UserInfo.h"
#include "MiniGame/FrameMiniGame.h"
#include "Support/TestSupport.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Trace.h"
#include "qvxgame/Camera.h"
#include "qvxgame/GUIBaseObject.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/MouseCursor.h"

namespace {

enum : unsigned { kLButtonDown = 0x0201, kLButtonUp = 0x0202 };

// A headless core, a cursor on a 1024 x 768 interface and the scene camera
// looking down on a view of the design size (1280 x 960): a scene point is
// 1.25 times the interface point over it.
class FrameButtons : public clips::CClipTree {
 protected:
  FrameButtons() {
    mCurrentUser = SUserInfo();
    mCore = std::make_unique<qvxgame::CGameCore>();
    mCursor = std::make_unique<qvxgame::CMouseCursor>(mCore.get());
    mCursor->SetScreenInfo(1024.0f, 768.0f, 1024.0f, 768.0f);
    mCamera = std::make_unique<qvxgame::CCamera>(mCore.get());
    mCamera->SetPosition3D(qvxmath::Vec3(0.0f, 1010.0f, 0.0f));
    mCamera->SetDirection3D(qvxmath::Vec3(0.0f, -1.0f, 0.0f), qvxmath::Vec3(0.0f, 0.0f, 1.0f));
    mCamera->Update(0.0f, nullptr);
    mCursor->SetCamera(mCamera.get());
  }
  ~FrameButtons() override {
    delete mMiniGameHintMenu;
    mMiniGameHintMenu = nullptr;
    mCurrentUser = SUserInfo();
  }

  // One frame of the mouse at an interface point.
  void Mouse(float x, float z, bool down = false, bool up = false) {
    qvxcore::CInputSystem* input = mCore->GetInput();
    if (down) input->InputWindowProc(nullptr, kLButtonDown, 0, 0);
    if (up) input->InputWindowProc(nullptr, kLButtonUp, 0, 0);
    input->Update(0.0f);
    mCursor->SetPosition2D(qvxmath::Vec3(x, z, 0.0f), 0);
  }

  // A frame of the demo's kind ("Lock"), opened and updated until its
  // overlay has faded out (at most 3 s).
  std::unique_ptr<CFrameMiniGame> OpenFrame() {
    auto frame = std::make_unique<CFrameMiniGame>(mCore.get());
    frame->SetName(L"Lock");
    frame->Init(8);
    frame->Load(3);
    frame->Start();
    RunWhile(*frame, MGS_FADE_IN);
    return frame;
  }
  float RunWhile(CFrameMiniGame& frame, int state) {
    float t = 0.0f;
    while (frame.State == state && t < 3.0f) {
      Mouse(0.0f, 0.0f);
      frame.Update(0.05f, mCursor.get());
      t += 0.05f;
    }
    return t;
  }
  // Press and release over a button's place.
  void Click(CFrameMiniGame& frame, const qvxgame::CGUIBaseObject* button) {
    ASSERT_NE(button, nullptr);
    const qvxmath::Vec3 at = button->GetPosition3D();
    Mouse(at.x, at.z, true, false);
    frame.Update(0.01f, mCursor.get());
    Mouse(at.x, at.z, false, true);
    frame.Update(0.01f, mCursor.get());
  }

  std::unique_ptr<qvxgame::CGameCore> mCore;
  std::unique_ptr<qvxgame::CMouseCursor> mCursor;
  std::unique_ptr<qvxgame::CCamera> mCamera;
};

}  // namespace

TEST_F(FrameButtons, SkipCountsAsSolvedCloseDoesNotAndBothCloseAfterTheFade) {
  struct SCase {
    const char* button;
    bool won;
    const char* note;
  };
  for (const SCase& c :
       {SCase{"BSkip", true, "minigame Lock skipped"}, SCase{"BClose", false, "minigame Lock closed"}}) {
    SCOPED_TRACE(c.button);
    testsupport::CTempDir traceDir("frame-trace");
    qvxcore::SetTraceFile((traceDir.Path() / "trace.txt").string());
    std::unique_ptr<CFrameMiniGame> frame = OpenFrame();
    ASSERT_EQ(frame->State, MGS_ACTIVE);
    Click(*frame, frame->Menu->GetChild(std::wstring(c.button, c.button + std::strlen(c.button))));
    EXPECT_EQ(frame->IsWon(), c.won);
    EXPECT_EQ(frame->Closed, 1);
    EXPECT_FALSE(frame->IsClosed());  // the overlay fades back in first
    const float t = RunWhile(*frame, MGS_FADE_OUT);
    EXPECT_TRUE(frame->IsClosed());
    EXPECT_NEAR(t, 1.0f, 0.1f);
    qvxcore::SetTraceFile("");
    EXPECT_NE(testsupport::ReadFile(traceDir.Path() / "trace.txt").find(c.note), std::string::npos);
    // Opened again, it starts unsolved.
    frame->Start();
    EXPECT_FALSE(frame->IsWon());
    EXPECT_FALSE(frame->IsClosed());
  }
}

TEST_F(FrameButtons, TheButtonsDoNothingWhileTheOverlayStillHidesTheGame) {
  auto frame = std::make_unique<CFrameMiniGame>(mCore.get());
  frame->SetName(L"Lock");
  frame->Init(8);
  frame->Start();
  Click(*frame, frame->BSkip);
  EXPECT_EQ(frame->State, MGS_FADE_IN);
  EXPECT_EQ(frame->Closed, 0);
  EXPECT_FALSE(frame->IsWon());
}

TEST_F(FrameButtons, AFrameWithoutButtonsClosesUnsolvedOnceOpenRatherThanKeepThePlayer) {
  auto frame = std::make_unique<CFrameMiniGame>(mCore.get());
  frame->SetName(L"Lock");
  frame->ButtonsType = 1;  // "MGButtons_v_02.xml" is not in the tree
  frame->Init(8);
  ASSERT_EQ(frame->Menu, nullptr);
  frame->Start();
  RunWhile(*frame, MGS_FADE_IN);
  EXPECT_EQ(frame->Closed, 1);
  EXPECT_FALSE(frame->IsWon());
  EXPECT_TRUE(Logged("Mini game Lock has no close or skip button")) << LogText();
  RunWhile(*frame, MGS_FADE_OUT);
  EXPECT_TRUE(frame->IsClosed());
}

TEST_F(FrameButtons, TheRulesShowInTheMiniGameHintBoxAndTheHintButtonShowsThemAgain) {
  std::filesystem::copy_file(std::filesystem::path(KEST_SOURCE_DIR) / "Demo/Data/Interface/HintMenu.xml",
                             "HintMenu.xml");
  mMiniGameHintMenu = new CHintMenu(mCore.get());
  ASSERT_TRUE(mMiniGameHintMenu->Load(L"HintMenu.xml"));
  ASSERT_NE(mMiniGameHintMenu->FindHint(L"Lock_Hint_01"), nullptr);

  std::unique_ptr<CFrameMiniGame> frame = OpenFrame();
  EXPECT_EQ(mMiniGameHintMenu->GetSelectedName(), L"Lock_Hint_01");
  ASSERT_EQ(mMiniGameHintMenu->GetQueue().size(), 1u);
  // Closed from the box, then asked for again with the hint button.
  mMiniGameHintMenu->Close(1, 0.0f);
  EXPECT_TRUE(mMiniGameHintMenu->GetQueue().empty());
  Click(*frame, frame->BHint);
  EXPECT_EQ(mMiniGameHintMenu->GetQueue().size(), 1u);
  // Closing the game closes its rules.
  frame->Close();
  EXPECT_TRUE(mMiniGameHintMenu->GetQueue().empty());
}

TEST_F(FrameButtons, TheClipFormsSkipButtonAnswersWhereItIsDrawn) {
  testsupport::WriteFile(std::filesystem::current_path() / "Rolik.xml",
                         "<Form Name=\"Rolik\">\n"
                         "  <Button Name=\"BSkip\" X=\"430\" Z=\"424\" Width=\"140\" Height=\"44\" Text=\"Skip\"/>\n"
                         "  <Label Name=\"LText\" Z=\"-424\"/>\n"
                         "</Form>\n");
  CRolikInterfaceMenu menu(mCore.get(), nullptr);
  ASSERT_GE(menu.Load(L"Rolik.xml", 1), 0);
  menu.Reset();
  menu.SetBarHeight(32.0f);
  ASSERT_NE(menu.GetSkipButton(), nullptr);
  const qvxmath::Vec3 at = menu.GetSkipButton()->GetPosition3D();
  // Inside the screen (512 x 384 from the middle), where the scene's point
  // under the pointer would lie outside the button.
  ASSERT_LT(at.x + 70.0f, 512.0f);
  ASSERT_LT(at.z, 384.0f);
  Mouse(at.x, at.z, true, false);
  EXPECT_EQ(menu.Update(0.01f, mCursor.get()), 0);
  Mouse(at.x, at.z, false, true);
  EXPECT_EQ(menu.Update(0.01f, mCursor.get()), 1);
}
