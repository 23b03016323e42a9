/*
 * Defines the objects, settings and display modes that the rest of the program shares, with their
 * start values. ResetGlobals puts many of them back to those values, and ZeroRenderParams supplies
 * the blank display settings for both. SoundOf finds a sound system through a game core or,
 * failing that, through the shared pointer.
 */
#include "Globals.h"

#include "qvxgame/GameCore.h"

std::wstring mWindowTitle;
int mStartupLoading = 0;
std::wstring mGameFolder;
std::wstring mUserDataFolder;
std::wstring mIniName;

CGameApp* mApp = nullptr;
CGame* mGame = nullptr;
qvxgame::CGameCore* mGameCore = nullptr;
qvxcore::CWindowSystem* mWindowSys = nullptr;
qvxcore::CInputSystem* mInputSys = nullptr;
qvxcore::CRenderSystem* mRenderSys = nullptr;
qvxgame::CGameSoundSystem* mSoundSys = nullptr;
qvxgame::CAnimModelManager* mAnimModelManager = nullptr;
qvxgame::CTextManager* mTextManager = nullptr;
qvxvideo::CVideoPlayer* mVideoPlayer = nullptr;
qvxgame::CParticleStateManager* mParticleStateManager = nullptr;
qvxfile::CFileSystem* mFileSystem = nullptr;
CLoadProgress* mLoadProgress = nullptr;
qvxgame::CGameLight* mLight = nullptr;
qvxgame::CMouseCursor* mCursor = nullptr;
qvxgame::CCamera* mCamera = nullptr;
qvxgame::CStaticObject3D* mWideBack = nullptr;

float mFpsTime = 0.0f;
int mFrameCount = 0;
float mTimeScale = 1.0f;
platform::CFrameLimiter mFrameLimiter;

float mSoundVolume = 1.0f;
float mMusikVolume = 1.0f;
float mEffectVolume = 1.0f;

float mDesignWidth = 1280.0f;
float mDesignHeight = 960.0f;
float mWidth2D = 0.0f;
float mHeight2D = 0.0f;
// Calling a function during static initialization is fine here, because ZeroRenderParams reads no
// other global and so does not depend on initialization order.
qvxcore::SDevInitParams mRenderParams = ZeroRenderParams();
qvxcore::SDevInitParams mNewRenderParams = ZeroRenderParams();
qvxcore::SDevInitParams mPrevRenderParams = ZeroRenderParams();
SVideoMode mDesktopMode;
SVideoMode mDefaultWindowMode;
qvxcore::SDisplayModeI* mDisplayModes = nullptr;
int mDesktopWidth = 0;
int mDesktopHeight = 0;
int mStartDesktopWidth = 0;
int mStartDesktopHeight = 0;
int mModeChange = 0;
int mModeChangeResult = 0;
int mAltEnterCount = 0;

platform::CSingleInstance* mSingleInstance = nullptr;
int mCloseSent = 0;
std::wstring mPendingWallpaper;

std::wstring mConsoleCommand;
std::wstring mLanguage;

// Each field is assigned by name, so the result does not rely on the struct having defaults; a
// newly added field needs a line here too.
qvxcore::SDevInitParams ZeroRenderParams() {
  qvxcore::SDevInitParams p;
  p.adapter = 0;
  p.fullScreen = 0;
  p.width = 0;
  p.height = 0;
  p.refreshRate = 0;
  p.format = 0;
  p.antialiasing = 0;
  p.wide = 0;
  p.reserved = 0;
  return p;
}

// Pointers are only set to null and nothing is deleted, so whatever they own must be released
// before the call. mApp, the window title, folders, volumes, design size, time scale and
// mSingleInstance keep their values.
void ResetGlobals() {
  mWidth2D = 0.0f;
  mHeight2D = 0.0f;
  mRenderParams = ZeroRenderParams();
  mNewRenderParams = ZeroRenderParams();
  mPrevRenderParams = ZeroRenderParams();
  mDesktopMode = SVideoMode{};
  mDefaultWindowMode = SVideoMode{};
  mDesktopWidth = mDesktopHeight = 0;
  mStartDesktopWidth = mStartDesktopHeight = 0;
  mModeChange = 0;
  mModeChangeResult = 0;
  mWindowSys = nullptr;
  mInputSys = nullptr;
  mRenderSys = nullptr;
  mSoundSys = nullptr;
  mAnimModelManager = nullptr;
  mTextManager = nullptr;
  mVideoPlayer = nullptr;
  mParticleStateManager = nullptr;
  mFileSystem = nullptr;
  mGameCore = nullptr;
  mLight = nullptr;
  mCursor = nullptr;
  mCamera = nullptr;
  mLoadProgress = nullptr;
  mWideBack = nullptr;
  mGame = nullptr;
  mDisplayModes = nullptr;
  mConsoleCommand.clear();
  mLanguage.clear();
}

// A null core is allowed. The result can still be null when mSoundSys is not set, so callers must
// check it.
qvxgame::CGameSoundSystem* SoundOf(qvxgame::CGameCore* core) {
  if (core && core->GetSound()) return core->GetSound();
  return mSoundSys;
}
