#pragma once
// The program's process-wide state: the folders, the engine objects cached
// from the core, the display-mode records and the shared timing values.
// Everything here is touched by the main thread only.
#include <string>

#include "Platform/FrameLimiter.h"
#include "qvxcore/RenderSystem.h"

namespace qvxcore {
class CWindowSystem;
class CInputSystem;
}  // namespace qvxcore
namespace qvxvideo {
class CVideoPlayer;
}
namespace qvxfile {
class CFileSystem;
}
namespace qvxgame {
class CGameCore;
class CGameSoundSystem;
class CAnimModelManager;
class CTextManager;
class CParticleStateManager;
class CGameLight;
class CMouseCursor;
class CCamera;
class CStaticObject3D;
}  // namespace qvxgame

namespace platform {
class CSingleInstance;
}

class CGameApp;
class CGame;
class CLoadProgress;

// A display mode: size, refresh rate, pixel format (22 = X8R8G8B8).
struct SVideoMode {
  int width = 0;
  int height = 0;
  int refreshRate = 0;
  int format = 0;
};

// Start-up and folders.
extern std::wstring mWindowTitle;  // the game identifier, the fallback title
extern int mStartupLoading;        // 1 until the start-up loading has run
extern std::wstring mGameFolder;
extern std::wstring mUserDataFolder;  // no trailing separator
extern std::wstring mIniName;         // the settings file's name in mUserDataFolder

// The application and the engine objects.
extern CGameApp* mApp;
extern CGame* mGame;
extern qvxgame::CGameCore* mGameCore;
extern qvxcore::CWindowSystem* mWindowSys;
extern qvxcore::CInputSystem* mInputSys;
extern qvxcore::CRenderSystem* mRenderSys;
extern qvxgame::CGameSoundSystem* mSoundSys;
// The sound system of that engine core, else the game's; null without either.
qvxgame::CGameSoundSystem* SoundOf(qvxgame::CGameCore* core);
extern qvxgame::CAnimModelManager* mAnimModelManager;
extern qvxgame::CTextManager* mTextManager;
extern qvxvideo::CVideoPlayer* mVideoPlayer;
extern qvxgame::CParticleStateManager* mParticleStateManager;
extern qvxfile::CFileSystem* mFileSystem;
extern CLoadProgress* mLoadProgress;
extern qvxgame::CGameLight* mLight;
extern qvxgame::CMouseCursor* mCursor;
extern qvxgame::CCamera* mCamera;
extern qvxgame::CStaticObject3D* mWideBack;

// Frame timing.
extern float mFpsTime;
extern int mFrameCount;
extern float mTimeScale;  // the game's time scale (the video player runs unscaled)
extern platform::CFrameLimiter mFrameLimiter;

// Volumes of the "Game" section.
extern float mSoundVolume;
extern float mMusikVolume;
extern float mEffectVolume;

// Display modes.
extern float mDesignWidth;   // 1280: the design size of every 2D layout
extern float mDesignHeight;  // 960
extern float mWidth2D;
extern float mHeight2D;
extern qvxcore::SDevInitParams mRenderParams;
extern qvxcore::SDevInitParams mNewRenderParams;
extern qvxcore::SDevInitParams mPrevRenderParams;
extern SVideoMode mDesktopMode;
extern SVideoMode mDefaultWindowMode;
extern qvxcore::SDisplayModeI* mDisplayModes;
extern int mDesktopWidth;
extern int mDesktopHeight;
extern int mStartDesktopWidth;
extern int mStartDesktopHeight;
extern int mModeChange;        // 0 none, 1 apply, 2 layout only, 3 revert
extern int mModeChangeResult;  // 0 applied, 1 failed, 2 revert applied
extern int mAltEnterCount;

// Window and shutdown.
extern platform::CSingleInstance* mSingleInstance;  // this game's hold on the user data folder
extern int mCloseSent;
extern std::wstring mPendingWallpaper;

// Console and language.
extern std::wstring mConsoleCommand;
extern std::wstring mLanguage;

// Device parameters with every field 0.
qvxcore::SDevInitParams ZeroRenderParams();

// Puts the globals that start-up fills back to their empty values.
void ResetGlobals();
