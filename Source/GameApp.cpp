/*
 * Starts the game, runs its frame loop, answers window messages and takes everything down again.
 * Init prepares files, settings, window, renderer, input, sound and video in that order, InitGame
 * readies the game object, and Run then updates and renders until a step fails or the window
 * system reports the end. Messages enter through WindowProc, and HandleMessage turns them into
 * activity changes, which go through Activate to Pause or UnPause, and into display changes.
 * Display changes set the 2D size first, then the window, then the render device, then the
 * interface. ReleaseNoWindow clears up when the window is destroyed and Release handles what is
 * left, so both null the pointers they delete.
 */
#include "GameApp.h"

#include "AppConfig.h"
#include "AppSetting.h"
#include "DisplayModes.h"
#include "FrameStats.h"
#include "Game.h"
#include "GameStates.h"
#include "Globals.h"
#include "Interface/WallpaperSetter.h"
#include "LoadProgress.h"
#include "Platform/SingleInstance.h"
#include "Platform/Thread.h"
#include "SceneObjectLocator.h"
#include "TiXml/TiXml.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxcore/WindowSystem.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/Camera.h"
#include "qvxgame/GUIEditBox.h"
#include "qvxgame/GUILabel.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameLight.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TextManager.h"
#include "qvxvideo/VideoPlayer.h"

namespace {

// Longest step, in seconds, that one frame may hand to the game. A frame that took 0.2 s is passed
// on as 0.05 s, so below 20 frames a second the game runs slower than the clock instead of making
// large jumps.
constexpr float kMaxFrameTime = 0.05f;

}  // namespace

// The game object exists from here on, but it is not initialised until InitGame. The desktop size
// is read and saved before Init can change the display mode.
CGameApp::CGameApp() {
  KEST_LOG_INFO(L"GameApp Constructor");
  mGame = new CGame();
  KEST_LOG_INFO(L"New Game Ok.");
  mFrameLimiter.SetFps(60);
  ReadDesktopMetrics(0);
  SaveDesktopSize();
}

CGameApp::~CGameApp() {
  Release();
  mFrameLimiter.Stop();
}

// --- start-up ---------------------------------------------------------------

bool CGameApp::Init(const std::wstring& settingsFile) {
  // Each failure returns at once and leaves what was already built in place; the destructor's
  // Release takes it down. The file system comes first, ahead of the settings, texts and render
  // files.
  KEST_LOG_INFO(L"Init. Beg");
  if (!ConfigApp.InitFileSystem(mFileSystem, nullptr)) {
    KEST_LOG_ERROR(L"Init FileSystem from ConfigApp.");
    return false;
  }
  mIniName = settingsFile;
  KEST_LOG_INFO(L"Read info for ini. Beg");
  ReadVideoSettings();
  KEST_LOG_INFO(L"Read info for ini. OK.");
  // The mode list and the default window mode are in place before InitRenderParams settles the
  // final parameters, which InitWindow and InitRender then both use.
  if (!FindDisplayModes()) {
    KEST_LOG_ERROR(L"Find global mode.");
    return false;
  }
  SetDefaultWindowMode();
  FindDesktopMode();
  if (!InitRenderParams(mRenderParams)) {
    KEST_LOG_ERROR(L"No init render params.");
    return false;
  }
  KEST_LOG_INFO(L"FindMode. OK.");
  WriteVideoSettings();
  // The chain stops at the first step that returns false. The window must precede the renderer and
  // the input, because both are given its handle.
  if (!InitTextManager() || !InitWindow() || !InitRender() || !InitInput() || !InitSound() || !InitVideo())
    return false;
  LoadFpsLabel();
  LoadConsole();
  KEST_LOG_INFO(L"Init. OK.");
  if (mLoadProgress && mLoadProgress->Init()) {
    KEST_LOG_INFO(L"Init Load Progress. OK.");
    return true;
  }
  KEST_LOG_ERROR(L"Init load progress");
  return false;
}

// Having no text manager is not an error: InitWindow then falls back to mWindowTitle.
bool CGameApp::InitTextManager() {
  if (!mTextManager) return true;
  mTextManager->Release();
  if (!ConfigApp.InitTextManager(mTextManager, nullptr)) {
    KEST_LOG_ERROR(L"Init TextManager from ConfigApp");
    return false;
  }
  return true;
}

bool CGameApp::InitWindow() {
  std::wstring title;
  if (mTextManager) title = mTextManager->GetText(L"window_app_name_QJ");
  if (title.empty()) title = mWindowTitle;
  // A running game was looked for before this start touched the user data
  // folder (WinMain); here the window is this process's own.
  if (!mWindowSys) {
    KEST_LOG_ERROR(L"Init window.");
    return false;
  }
  mWindowSys->UpdateSizeDesktop(0);
  // A negative result means failure, as with the other Init and ReInit calls compared with zero
  // here. The address of mRenderParams.fullScreen is passed, not its value, so the window system
  // can write to it.
  if (mWindowSys->Init(L"QVX Class name", title, 104, mRenderParams.width, mRenderParams.height,
                       &mRenderParams.fullScreen, &CGameApp::WindowProc, nullptr) < 0) {
    KEST_LOG_ERROR(L"Init window.");
    return false;
  }
  if (mInputSys) mInputSys->UpdateVisibleSysCursor(0);
  InstallSceneObjectLocator();
  KEST_LOG_INFO(L"Init window [OK].");
  return true;
}

bool CGameApp::InitRender() {
  if (!mRenderSys) {
    KEST_LOG_ERROR(L"Init render.");
    return false;
  }
  mRenderSys->SetSizeGraphicsInfo(mDesignWidth, mDesignHeight);
  // The 2D size is derived from the render parameters and given to the renderer and the camera
  // class before the device is opened.
  ComputeScreenSize2D(mWidth2D, mHeight2D, mRenderParams);
  mRenderSys->Set2DSizeInfo(mWidth2D, mHeight2D);
  mRenderSys->Set2DOrthoInfo(mWidth2D, mHeight2D);
  qvxgame::CCamera::SetLayoutSize(mWidth2D, mHeight2D);
  if (mRenderSys->Init(mWindowSys->GetHandle(), mRenderParams) < 0) {
    KEST_LOG_ERROR(L"Init render.");
    return false;
  }
  WriteVideoSettings();
  mRenderSys->GetVertexBufferManager().SetSaveDirectory(mUserDataFolder);
  mRenderSys->SetTextureSaveDirectory(mUserDataFolder);
  mRenderSys->SetZEnable(0);
  if (mRenderSys->LoadSetingsFromXml(L"BaseSetings.xml", 1) < 0) {
    KEST_LOG_ERROR(L"Init render setings.");
    return false;
  }
  qvxgame::CalculateInterfaceKoef(mGameCore);
  if (!ConfigApp.InitRenderSystem(mRenderSys, nullptr)) {
    KEST_LOG_ERROR(L"Init RenderSystem from ConfigApp");
    return false;
  }
  qvxcore::CVertexBufferManager& buffers = mRenderSys->GetVertexBufferManager();
  buffers.AddInfoBuffer(0, 0x142, 1, 0x100000);
  buffers.AddInfoBuffer(0, 0x102, 1, 0x40010);
  buffers.AddInfoBuffer(0, 0x12, 1, 0x100000);
  buffers.AddInfoBuffer(0, 0x100, 1, 640000);

  // This model is optional. If it does not load, the error is logged, the pointer goes back to
  // null and start-up continues, so any user of mWideBack has to test it.
  mWideBack = new qvxgame::CStaticObject3D(mGameCore);
  if (mWideBack->LoadModel(L"obrezka_screen.qvxm", nullptr, 15, 0)) {
    mWideBack->SetPosition3D(0.0f, 490.0f, 0.0f);
  } else {
    KEST_LOG_ERROR(L"Load Wide Back model.");
    delete mWideBack;
    mWideBack = nullptr;
  }
  if (!InitLight()) {
    KEST_LOG_ERROR(L"Init light.");
    return false;
  }
  if (!InitCursor()) {
    KEST_LOG_ERROR(L"init mouse cursor.");
    return false;
  }
  InitCamera();
  KEST_LOG_INFO(L"Init render [OK].");
  return true;
}

// Makes the system cursor visible for the loading phase; InitGame and then each active frame of
// Run switch it off again.
bool CGameApp::InitInput() {
  if (!mInputSys || mInputSys->Init(mWindowSys ? mWindowSys->GetHandle() : nullptr) < 0) {
    KEST_LOG_ERROR(L"Init input.");
    return false;
  }
  mInputSys->Update();
  mInputSys->SetVisibleSystemCursor(1);
  mInputSys->UpdateVisibleSysCursor(1);
  KEST_LOG_INFO(L"Init input [OK].");
  return true;
}

// Returns true on every path, so a sound failure is only logged and does not stop the chain in
// Init.
bool CGameApp::InitSound() {
  // The game runs on without sound: a silent sound system still answers.
  if (!mSoundSys) {
    KEST_LOG_ERROR(L"Init sound.");
    return true;
  }
  const bool ok = mSoundSys->Init(4);
  for (int group = 0; group < 4; ++group) mSoundSys->SetVolume(group, 1.0f);
  if (ok)
    KEST_LOG_INFO(L"Init sound [OK].");
  else
    KEST_LOG_ERROR(L"Init sound.");
  return true;
}

// Like InitSound, this cannot fail the start. It takes the sound system from the game core and
// therefore runs after InitSound.
bool CGameApp::InitVideo() {
  if (!mVideoPlayer) {
    KEST_LOG_ERROR(L"Init video.");
    return true;
  }
  mVideoPlayer->SetSoundSystem(mGameCore ? mGameCore->GetSound() : nullptr);
  mVideoPlayer->SetDefaultVolumeIndex(0);
  for (int index : {0, 2, 1, 3}) mVideoPlayer->SetVolume(index, 1.0f);
  KEST_LOG_INFO(L"Init video [OK].");
  return true;
}

// Can be called again, since it drops the old label first. A missing file or Label element leaves
// mFpsLabel null without an error, and the other label methods test for that.
void CGameApp::LoadFpsLabel() {
  mFpsVisible = 0;
  delete mFpsLabel;
  mFpsLabel = nullptr;
  TiXmlDocument doc(L"Data/fps.xml");
  if (!doc.LoadFile()) return;
  const TiXmlElement* root = doc.RootElement();
  const TiXmlElement* element = root ? root->FirstChildElementUpper(L"Label") : nullptr;
  if (!element) return;
  mFpsLabel = new qvxgame::CGUILabel(mGameCore, nullptr);
  // The element belongs to doc, so the label has to be loaded before doc goes out of scope at the
  // end of this method.
  if (mFpsLabel->Load(element, 3) < 0) {
    KEST_LOG_ERROR(L"Load info label fps.");
    delete mFpsLabel;
    mFpsLabel = nullptr;
    return;
  }
  mFpsLabel->SetRender2D(true);
}

// While the label is hidden its text is not updated, so GetFpsText can return an old count.
void CGameApp::SetFpsText(int frames) {
  if (mFpsVisible && mFpsLabel) mFpsLabel->SetText(std::to_wstring(frames));
}

void CGameApp::RenderFpsLabel() {
  if (mFpsVisible && mFpsLabel) mFpsLabel->Render();
}

void CGameApp::ReInitFpsLabel() {
  if (mFpsLabel) mFpsLabel->ReInit();
}

std::wstring CGameApp::GetFpsText() const { return mFpsLabel ? mFpsLabel->GetText() : std::wstring(); }

void CGameApp::DeleteFpsAndConsole() {
  delete mFpsLabel;
  mFpsLabel = nullptr;
  delete mConsoleEdit;
  mConsoleEdit = nullptr;
  delete mConsoleBack;
  mConsoleBack = nullptr;
}

// Reuses an existing game object, including one that ReleaseGame has released but not deleted, and
// creates one only when there is none.
bool CGameApp::InitGame() {
  if (mInputSys) {
    mInputSys->Update();
    mInputSys->UpdateVisibleSysCursor(0);
  }
  if (!mGame) mGame = new CGame();
  if (!mGame->Init(mGameCore)) {
    KEST_LOG_ERROR(L"Init game.");
    return false;
  }
  KEST_LOG_INFO(L"Game init [OK].");
  // Restarts the clock so that the time spent loading does not count towards the next measured
  // frame.
  mTimer.Reset();
  return true;
}

// --- the main loop ------------------------------------------------------------

void CGameApp::ShowSystemCursorOnce() {
  if (mInputSys) mInputSys->UpdateVisibleSysCursor(1);
}

void CGameApp::ApplyPendingWallpaper() {
  // Sets the wallpaper chosen in full screen; the setter clears the pending
  // name and shows nothing for a deferred application.
  SetWallpaper(mPendingWallpaper, 0, true);
}

// Returns at once if the game does not start or the window system reports 3. Leaving the loop by
// break instead goes on to the pending wallpaper and the close message below.
void CGameApp::Run() {
  if (mGame && !mGame->StartGame()) {
    KEST_LOG_ERROR(L"Start game.");
    return;
  }
  KEST_LOG_INFO(L"Start game [OK].");
  // While this flag is set, WM_CLOSE cancels loading, Activate leaves the input state alone and
  // WM_NCPAINT draws nothing. It must drop before the loop, or closing the window would only
  // cancel a load that is over.
  mStartupLoading = 0;
  CFrameStats frameStats;  // KEST_FRAME_STATS; written when Run ends
  for (;;) {
    if (frameStats.IsOn()) frameStats.BeginFrame(mGameState);
    if (!mWindowSys || mWindowSys->PeekMessageWindow() == 3) {
      mTimer.Reset();
      return;
    }
    if (mSingleInstance && mSingleInstance->PollRaiseRequest())
      BringWindowToFront(mWindowSys ? mWindowSys->GetHandle() : nullptr, 1);
    // An inactive game neither updates nor renders here. Resetting the timer keeps the time away
    // out of the next dt, and the 10 ms sleep stops the loop from using a whole processor core
    // while it still polls messages.
    if (!IsActive()) {
      mTimer.Reset();
      platform::SleepMs(10);
      ShowSystemCursorOnce();
      continue;
    }
    // The wait comes before the timer is read, so the time spent waiting is part of this frame's
    // dt.
    if (mLimiterOn) mFrameLimiter.WaitFrame();
    float dt = mTimer.GetElapsedTime();
    // The real time is added before dt is capped, so the displayed rate follows the clock and not
    // the slowed game time.
    mFpsTime += dt;
    if (dt > kMaxFrameTime) dt = kMaxFrameTime;
    ++mFrameCount;
    // One pass for each full second. After a 2.3 s stall the first pass shows the frames counted,
    // the second shows 0, and 0.3 s is carried over.
    while (mFpsTime >= 1.0f) {
      mFpsTime -= 1.0f;
      SetFpsText(mFrameCount);
      mFrameCount = 0;
    }
    if (mInputSys) mInputSys->Update(dt);
    if (mVideoPlayer) mVideoPlayer->Update(dt);
    if (mWindowSys) mWindowSys->CorrectSizeWindow(mRenderParams.width, mRenderParams.height, mRenderParams.fullScreen);
    // The game applies its time scale itself; the input and the video run
    // on the frame's own time.
    if (!Update(dt)) break;
    // A mode change requested during Update skips drawing for this frame. ApplyModeChange below
    // then rebuilds the window and device outside Begin and End.
    if (mModeChange == 0 && !RenderFrame(dt)) break;
    if (mInputSys) mInputSys->UpdateVisibleSysCursor(0);
    if (mModeChange != 0 && !ApplyModeChange()) break;
  }
  // A wallpaper still waiting when the loop ends is applied now, before the window closes.
  if (!mPendingWallpaper.empty()) ApplyPendingWallpaper();
  if (!mCloseSent) {
    // Set before the message is sent, so that the WM_CLOSE handler does not ask the game's OnClose
    // again and the close goes through.
    mCloseSent = 1;
    if (mWindowSys) mWindowSys->SendMessageWindow(qvxcore::WM_CLOSE, 0, 0);
    if (mWindowSys) mWindowSys->PeekMessageWindow();
    ShowSystemCursorOnce();
  }
}

// Returns false only when the game's own update fails, which ends Run. With no renderer or a lost
// device it returns true without updating, so the game stands still until the device is back.
bool CGameApp::Update(float dt) {
  if (!mRenderSys || mRenderSys->IsDeviceLost()) return true;
  if (IsActive()) {
    UpdateConsole(dt);
    HandleCheats();
  }
  if (mGame && !mGame->Update(dt)) {
    KEST_LOG_ERROR(L"Update game.");
    return false;
  }
  return true;
}

// The result tells Run whether to go on, not whether anything was drawn: a failed Clear or Begin
// skips the frame and still returns true.
bool CGameApp::RenderFrame(float) {
  if (!mRenderSys) return true;
  const long coop = mRenderSys->TestCooperativeLevel();
  if (coop >= 0) {
    if (mRenderSys->Clear() < 0 || mRenderSys->Begin() < 0) return true;
    if (mGame && !mGame->Render()) {
      KEST_LOG_ERROR(L"Render game.");
      return false;
    }
    // The frame rate label and the console are drawn after the game, with depth testing off, so
    // they lie on top of the scene.
    mRenderSys->SetZEnable(0);
    RenderFpsLabel();
    RenderConsole();
    mRenderSys->End();
    return true;
  }
  if (coop == qvxcore::RS_INVALID_CALL) {
    int w = 0;
    int h = 0;
    mRenderSys->UpdateSizeDesktop(0);
    mRenderSys->GetDesktopSize(w, h);
    KEST_LOG_INFO(L"RenderFrame. w = %i h = %i wb = %i hb = %i", w, h, mDesktopWidth, mDesktopHeight);
    // True when the desktop changed between landscape and portrait. With 1920x1080 stored and
    // 1080x1920 just read, w < h while the stored width exceeds the stored height. A square size
    // on either side does not count.
    const bool rotated = (w < h && mDesktopWidth > mDesktopHeight) || (w > h && mDesktopWidth < mDesktopHeight);
    if (rotated) {
      if (!mRenderSys->IsFullScreen()) return true;
      ReadDesktopMetrics(1);
      if (mWindowSys) mWindowSys->UpdateSizeDesktop(1);
      // The render system already holds the size just read.
      return CorrectDisplay();
    }
    // Without a rotation, an invalid call in full screen ends the loop, while in a window the
    // frame is just skipped.
    return !mRenderSys->IsFullScreen();
  }
  return true;
}

// --- activation ---------------------------------------------------------------

void CGameApp::Activate() {
  const int active = IsActive() ? 1 : 0;
  if (!mStartupLoading && mInputSys) mInputSys->ClearAllState();
  if (active == mLastActive) return;
  mLastActive = active;
  KEST_LOG_INFO(L"Activate. Active = %i", mActive);
  if (active) {
    UnPause();
  } else {
    // Leaving the game shows the desktop, so a wallpaper that was waiting is applied at this
    // point.
    if (!mPendingWallpaper.empty()) ApplyPendingWallpaper();
    Pause();
    ShowSystemCursorOnce();
  }
}

bool CGameApp::Pause() {
  // Forgets held keys and buttons: their release may go to another window and would never be seen
  // here.
  if (mInputSys) mInputSys->ClearAllState();
  if (mSoundSys) mSoundSys->Pause();
  if (mVideoPlayer) mVideoPlayer->Frozen(1);
  if (mGame) mGame->Pause();
  // Set only in full screen, while UnPause clears it in either mode, so it cannot stay set if the
  // mode has changed in between.
  if (mRenderSys && mRenderSys->IsFullScreen()) mRenderSys->mPause = 1;
  return true;
}

bool CGameApp::UnPause() {
  KEST_LOG_INFO(L"Beg UnPause");
  if (mSoundSys) mSoundSys->Resume();
  if (mVideoPlayer) mVideoPlayer->Frozen(0);
  KEST_LOG_INFO(L"UnPause. Frozen");
  if (mRenderSys) mRenderSys->mPause = 0;
  // The display may have been rotated or resized while the game was inactive. It is corrected
  // before the game resumes, and the result is not used here.
  CorrectDisplay();
  if (mInputSys) {
    mInputSys->ClearAllState();
    mInputSys->Update();
    mInputSys->UpdateVisibleSysCursor(0);
  }
  if (mGame) mGame->UnPause();
  return true;
}

// --- the window procedure -------------------------------------------------------

intptr_t CGameApp::WindowProc(void* window, unsigned message, uintptr_t wParam, intptr_t lParam) {
  // Input sees the message before the window check, so it also gets messages sent before mApp is
  // set or meant for another window handle.
  if (mInputSys) mInputSys->InputWindowProc(window, message, wParam, lParam);
  if (!mApp || (mWindowSys && window != mWindowSys->GetHandle()))
    return qvxcore::DefWindowProcW(window, message, wParam, lParam);
  return mApp->HandleMessage(window, message, wParam, lParam);
}

// Cases that break go on to DefWindowProcW, which for WM_CLOSE destroys the window and so leads to
// WM_DESTROY. Returning 0 early is what keeps the window open.
intptr_t CGameApp::HandleMessage(void* window, unsigned message, uintptr_t wParam, intptr_t lParam) {
  using namespace qvxcore;
  switch (message) {
    case WM_DESTROY:
      ReleaseNoWindow();
      break;
    case WM_SIZE:
      mMinimized = wParam == SIZE_MINIMIZED ? 1 : 0;
      Activate();
      break;
    case WM_CLOSE:
      if (mStartupLoading) {
        if (mLoadProgress) mLoadProgress->SetCancel();
        return 0;
      }
      // The game can hold back the close by returning true from OnClose. It is asked only while
      // active and only if Run has not already sent the close itself.
      if (!mCloseSent && IsActive() && mGame && mGame->OnClose()) return 0;
      mQuitRequested = 1;
      break;
    case WM_WININICHANGE:
      // While inactive, any new desktop size is simply taken over as the stored one. While active
      // in a window, only a rotation matters, and the stored size is compared before
      // ReadDesktopMetrics is called.
      if (!IsActive()) {
        if (mWindowSys) mWindowSys->UpdateSizeDesktop(0);
        if (mRenderSys) mRenderSys->UpdateSizeDesktop(0);
        ReadDesktopMetrics(0);
        SaveDesktopSize();
      } else if (mRenderSys && !mRenderSys->IsFullScreen()) {
        int w = 0;
        int h = 0;
        mRenderSys->UpdateSizeDesktop(0);
        mRenderSys->GetDesktopSize(w, h);
        const bool rotated = (w < h && mDesktopWidth > mDesktopHeight) || (w > h && mDesktopWidth < mDesktopHeight);
        if (rotated) {
          if (mWindowSys) mWindowSys->UpdateSizeDesktop(0);
          ReadDesktopMetrics(1);
          SaveDesktopSize();
          CorrectDisplay();
        }
      }
      break;
    case WM_ACTIVATEAPP:
      mActive = wParam != 0 ? 1 : 0;
      Activate();
      break;
    case WM_NCPAINT:
      // Run does not draw while the game is inactive, so an uncovered window is repainted from
      // here. The zero step has no effect, as RenderFrame ignores its argument.
      if (!mStartupLoading && !IsActive() && !mCloseSent) RenderFrame(0.0f);
      break;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of wParam itself, hence the mask. An lParam of 13 is the
      // Enter key, so this is Alt+Enter.
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 13) {
        // Raised for the length of the change: messages sent by the window rebuild can reach
        // CorrectDisplay through Activate, and it returns early while the count is above zero.
        ++mAltEnterCount;
        ChangeScreenModeForAltEnter();
        mAltEnterCount = 0;
      }
      break;
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
      // Menus and window dragging run their own message loop inside DefWindowProcW, so Run gets no
      // turn. The game is paused until the matching exit message.
      mActive = 0;
      Activate();
      break;
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE:
      mActive = 1;
      Activate();
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// --- display changes ------------------------------------------------------------

void CGameApp::ChangeScreenModeForAltEnter() {
  KEST_LOG_INFO(L"Begin ChangeScreenModeForAltEnter");
  if (mRenderSys) {
    // A change that fails part way leaves the old mode in effect, and the
    // settings must keep describing that mode.
    const qvxcore::SDevInitParams previous = mRenderParams;
    bool windowChanged = false;
    // Restores the parameters and the 2D size. Window and device are rebuilt only if the window
    // had already taken the new mode; otherwise they are still in the old one.
    auto putBack = [&]() {
      mRenderParams = previous;
      if (windowChanged && mWindowSys) {
        mWindowSys->ReInit(mRenderParams.width, mRenderParams.height, &mRenderParams.fullScreen, 0, nullptr);
        mRenderSys->ReInit(mWindowSys->GetHandle(), mRenderParams, 1);
      }
      ApplyScreenSize2D(mRenderParams);
    };
    bool ok = true;
    if (mRenderParams.fullScreen) {
      SetDefaultWindowMode();
      mRenderParams.fullScreen = 0;
    } else {
      mRenderParams.fullScreen = 1;
      // The desktop size is the starting value, which GetProfileDisplaySize may replace through
      // its arguments.
      int w = mDesktopWidth;
      int h = mDesktopHeight;
      GetProfileDisplaySize(w, h);
      mRenderParams.width = w;
      mRenderParams.height = h;
    }
    if (!InitRenderParams(mRenderParams)) {
      KEST_LOG_ERROR(L"ChangeScreenModeForAltEnter InitRenderParams.");
      ok = false;
    }
    if (ok) {
      ApplyScreenSize2D(mRenderParams);
      if (!mWindowSys ||
          mWindowSys->ReInit(mRenderParams.width, mRenderParams.height, &mRenderParams.fullScreen, 0, nullptr) < 0) {
        KEST_LOG_ERROR(L"ChangeScreenModeForAltEnter mWindowSys ReInit.");
        ok = false;
      } else {
        windowChanged = true;
      }
    }
    if (ok && mRenderSys->ReInit(mWindowSys->GetHandle(), mRenderParams, 1) < 0) {
      KEST_LOG_ERROR(L"ChangeScreenModeForAltEnter mRenderSys ReInit.");
      ok = false;
    }
    if (!ok) {
      putBack();
    } else {
      qvxgame::CalculateInterfaceKoef(mGameCore);
      ReInitFpsLabel();
      ReInitConsole();
      // A failed game ReInit does not go through putBack: the new mode stays in effect, but
      // neither the profile nor the settings are written.
      bool gameOk = true;
      if (mGame) {
        if (!mGame->ReInit()) {
          KEST_LOG_ERROR(L"ChangeScreenModeForAltEnter ReInit Game!!!");
          gameOk = false;
        } else {
          InitCamera();
          StoreDisplayInProfile(mRenderParams);
        }
      }
      if (gameOk) WriteVideoSettings();
    }
  }
  KEST_LOG_INFO(L"End ChangeScreenModeForAltEnter");
}

// Brings the display into line with the desktop. The light path only renews the 2D size, camera
// and game; the full path also rebuilds window and device. It does nothing while another mode
// change is pending or running.
bool CGameApp::CorrectDisplay() {
  KEST_LOG_INFO(L"Begin Correct Display setings");
  if (mModeChange != 0 || mAltEnterCount > 0) return true;
  KEST_LOG_INFO(L"Begin correct. w = %i h = %i", mDesktopWidth, mDesktopHeight);
  bool full = false;
  if (mRenderSys) {
    SetDefaultWindowMode();
    const bool fullScreen = mRenderSys->IsFullScreen();
    const int bw = mRenderSys->GetBackBufferWidth();
    const int bh = mRenderSys->GetBackBufferHeight();
    if (fullScreen) {
      const bool deskWide = mDesktopWidth > mDesktopHeight;
      // Full screen needs a rebuild when the back buffer and desktop differ in orientation. A
      // 1920x1080 buffer on a 1080x1920 desktop gives deskWide false and bw > bh, so full is true.
      full = (deskWide && bw < bh) || (!deskWide && bw > bh);
    } else {
      // In a window the back buffer must match the default window mode exactly; a default width of
      // 0 also forces the rebuild.
      full = mDefaultWindowMode.width == 0 || bw != mDefaultWindowMode.width || bh != mDefaultWindowMode.height;
    }
  }
  if (!full) {
    ApplyScreenSize2D(mRenderParams);
    WriteVideoSettings();
    InitCamera();
    if (mGame && !mGame->ReInit()) {
      KEST_LOG_ERROR(L"Correct Display ReInit Game!!!");
      return false;
    }
    KEST_LOG_INFO(L"End Correct Display setings");
    return true;
  }
  KEST_LOG_INFO(L"Correct Display setings all");
  if (!InitRenderParams(mRenderParams)) {
    KEST_LOG_ERROR(L"Correct Display InitRenderParams.");
    return false;
  }
  ApplyScreenSize2D(mRenderParams);
  if (!mWindowSys ||
      mWindowSys->ReInit(mRenderParams.width, mRenderParams.height, &mRenderParams.fullScreen, 0, nullptr) < 0) {
    KEST_LOG_ERROR(L"Correct Display mWindowSys ReInit.");
    return false;
  }
  // The variable full can only become true when there is a render system, so mRenderSys needs no
  // test on this path.
  if (mRenderSys->ReInit(mWindowSys->GetHandle(), mRenderParams, 1) < 0) {
    KEST_LOG_ERROR(L"Correct Display mRenderSys ReInit.");
    return false;
  }
  qvxgame::CalculateInterfaceKoef(mGameCore);
  ReInitFpsLabel();
  ReInitConsole();
  if (mGame) {
    if (!mGame->ReInit()) {
      KEST_LOG_ERROR(L"Correct Display ReInit Game!!!");
      return false;
    }
    InitCamera();
    StoreDisplayInProfile(mRenderParams);
  }
  WriteVideoSettings();
  KEST_LOG_INFO(L"End Correct Display setings");
  return true;
}

// State 1 applies a new mode, 3 goes back to a former one, 2 only renews the 2D size, and other
// values are dropped. A result of 1 in mModeChangeResult means the mode failed, 2 that going back
// worked. False ends Run.
bool CGameApp::ApplyModeChange() {
  if (mModeChange == 2) {
    mModeChange = 0;
    ApplyScreenSize2D(mNewRenderParams);
    return true;
  }
  if (mModeChange != 1 && mModeChange != 3) {
    mModeChange = 0;
    return true;
  }
  const bool revert = mModeChange == 3;
  // Only size and screen mode come from the request; the adapter, antialiasing and reserved values
  // carry over from the current parameters.
  mNewRenderParams.adapter = mRenderParams.adapter;
  mNewRenderParams.antialiasing = mRenderParams.antialiasing;
  mNewRenderParams.reserved = mRenderParams.reserved;
  bool applied = true;
  if (!InitRenderParams(mNewRenderParams)) {
    if (revert) {
      KEST_LOG_ERROR(L"mRenderSys re ReInit.");
      return false;
    }
    KEST_LOG_ERROR(L"mRenderSys ReInit.");
    mModeChangeResult = 1;
    applied = false;
  }
  if (applied) {
    ApplyScreenSize2D(mNewRenderParams);
    // Read before the device is rebuilt, because afterwards IsFullScreen describes the new mode.
    const bool wasFullScreen = mRenderSys && mRenderSys->IsFullScreen();
    if (!mWindowSys || mWindowSys->ReInit(mNewRenderParams.width, mNewRenderParams.height, &mNewRenderParams.fullScreen,
                                          1, nullptr) < 0) {
      KEST_LOG_ERROR(L"mWindowSys ReInit.");
      return false;
    }
    if (!mRenderSys || mRenderSys->ReInit(mWindowSys->GetHandle(), mNewRenderParams, 1) < 0) {
      // A new mode that the device refuses is reported through mModeChangeResult and the loop goes
      // on. If going back fails too, there is no mode left to fall back on and the loop ends.
      if (revert) {
        KEST_LOG_ERROR(L"mRenderSys re ReInit.");
        return false;
      }
      KEST_LOG_ERROR(L"mRenderSys ReInit.");
      mModeChangeResult = 1;
    } else {
      qvxgame::CalculateInterfaceKoef(mGameCore);
      ReInitFpsLabel();
      ReInitConsole();
      if (wasFullScreen && !mRenderSys->IsFullScreen()) {
        mWindowSys->UpdateSizeDesktop(0);
        mRenderSys->UpdateSizeDesktop(0);
        ReadDesktopMetrics(0);
        RestoreDesktopMode();
      }
    }
  }
  // mRenderParams is not assigned in this method, so comparing it with the request shows a move
  // from full screen to a window, where the desktop comes into view.
  if (!mNewRenderParams.fullScreen && mRenderParams.fullScreen && !mPendingWallpaper.empty()) ApplyPendingWallpaper();
  if (revert) mModeChangeResult = 2;
  mModeChange = 0;
  return true;
}

// --- release ------------------------------------------------------------------

void CGameApp::ReleaseGame() {
  if (!mGame) return;
  KEST_LOG_INFO(L"Game Release Beg.");
  if (!mGame->Release()) KEST_LOG_ERROR(L"Delete game.");
  KEST_LOG_INFO(L"Game Release OK.");
}

// Runs on WM_DESTROY and does nothing unless the window system confirms the deletion. Game objects
// go first and the systems they use after them, with the file system last.
void CGameApp::ReleaseNoWindow() {
  KEST_LOG_INFO(L"Release No Window Beg.");
  if (!mWindowSys || !mWindowSys->IsDelete()) return;
  if (mGame) {
    if (!mGame->Release()) KEST_LOG_ERROR(L"Delete game.");
    delete mGame;
    mGame = nullptr;
    KEST_LOG_INFO(L"Game Release OK.");
  }
  delete mCamera;
  mCamera = nullptr;
  delete mLight;
  mLight = nullptr;
  delete mCursor;
  mCursor = nullptr;
  delete mWideBack;
  mWideBack = nullptr;
  DeleteFpsAndConsole();
  WriteVideoSettings();
  KEST_LOG_INFO(L"SetConfig OK.");
  if (mLoadProgress) {
    mLoadProgress->Release();
    delete mLoadProgress;
    mLoadProgress = nullptr;
  }
  KEST_LOG_INFO(L"LoadProgress Release OK.");
  if (mInputSys) {
    mInputSys->Release();
    mInputSys = nullptr;
  }
  if (mRenderSys) {
    mRenderSys->GetVertexBufferManager().AddLogInfoForBuffers();
    // Frees the mode data through the adapter info while the renderer still exists. The
    // mDisplayModes object itself is deleted later, in Release.
    if (mDisplayModes) mRenderSys->GetAddapterInfo()->ReleaseMode(mDisplayModes);
  }
  KEST_LOG_INFO(L"InputSys Release OK.");
  if (mRenderSys) {
    mRenderSys->Release();
    mRenderSys = nullptr;
  }
  KEST_LOG_INFO(L"RenderSys Release OK.");
  if (mSoundSys) {
    mSoundSys->Release();
    mSoundSys = nullptr;
  }
  KEST_LOG_INFO(L"SoundSys Release OK.");
  mWindowSys->DestroyWnd();
  mWindowSys = nullptr;
  KEST_LOG_INFO(L"WindowSys Release OK.");
  if (mTextManager) {
    mTextManager->Release();
    mTextManager = nullptr;
  }
  KEST_LOG_INFO(L"TextManager Release OK.");
  if (mFileSystem) {
    mFileSystem->Release();
    mFileSystem = nullptr;
  }
  KEST_LOG_INFO(L"FileSystem Release OK.");
}

// Called from the destructor, whether or not ReleaseNoWindow has run. Whatever that method
// released is null by now and is passed over, as deleting a null pointer has no effect.
void CGameApp::Release() {
  KEST_LOG_INFO(L"App Release Beg.");
  delete mGame;
  mGame = nullptr;
  KEST_LOG_INFO(L"Game Release OK.");
  DeleteFpsAndConsole();
  WriteVideoSettings();
  KEST_LOG_INFO(L"SetConfig OK.");
  if (mLoadProgress) {
    mLoadProgress->Release();
    delete mLoadProgress;
    mLoadProgress = nullptr;
  }
  KEST_LOG_INFO(L"LoadProgress Release OK.");
  delete mWideBack;
  mWideBack = nullptr;
  KEST_LOG_INFO(L"WideBack Release OK.");
  if (mRenderSys) {
    mRenderSys->GetVertexBufferManager().AddLogInfoForBuffers();
    // If ReleaseNoWindow ran in full, mRenderSys is null here, so the modes are not released a
    // second time.
    if (mDisplayModes) mRenderSys->GetAddapterInfo()->ReleaseMode(mDisplayModes);
    KEST_LOG_INFO(L"AddLogInfoForBuffers OK.");
  }
  delete mDisplayModes;
  mDisplayModes = nullptr;
  // These pointers are only cleared, not deleted, because the systems belong to the core deleted
  // at the end.
  mWindowSys = nullptr;
  mInputSys = nullptr;
  mRenderSys = nullptr;
  mSoundSys = nullptr;
  mAnimModelManager = nullptr;
  mTextManager = nullptr;
  mVideoPlayer = nullptr;
  mParticleStateManager = nullptr;
  mFileSystem = nullptr;
  // When the window never opened, its release did not run: the light,
  // cursor and camera are still here and go with the core.
  delete mCamera;
  mCamera = nullptr;
  delete mLight;
  mLight = nullptr;
  delete mCursor;
  mCursor = nullptr;
  delete mGameCore;
  mGameCore = nullptr;
  KEST_LOG_INFO(L"GameCore Release OK.");
}
