/*
 * Holds the engine pointers and folder names that the rest of the program shares, and answers the
 * shell calls, several of them with nothing to do or a fixed result.
 */
#include "ShellLink.h"

#include "qvxcore/InputSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxmath/Vec3.h"

qvxgame::CGameCore* mGameCore = nullptr;
qvxcore::CRenderSystem* mRenderSys = nullptr;
qvxcore::CInputSystem* mInputSys = nullptr;
qvxgame::CGameSoundSystem* mSoundSys = nullptr;
qvxvideo::CVideoPlayer* mVideoPlayer = nullptr;
qvxgame::CMouseCursor* mCursor = nullptr;
qvxgame::CCamera* mCamera = nullptr;
qvxgame::CStaticObject3D* mWideBack = nullptr;
std::wstring mUserDataFolder;
std::wstring mGameFolder;

bool ShellIsActive() { return true; }

void ShellInitCamera() {}

void ShellUpdateCursorPosition() {
  // The pointers are null until the engine objects are created, so an early call does nothing.
  if (!mCursor || !mInputSys) return;
  int x = 0, y = 0;
  mInputSys->GetMousePos(x, y);
  mCursor->SetPosition2D(qvxmath::Vec3(static_cast<float>(x), static_cast<float>(y), 0.0f), 1);
}

void ShellRepairRotatedDisplay() {}

qvxcore::SDevInitParams mRenderParams;
qvxcore::SDevInitParams mNewRenderParams;
qvxcore::SDevInitParams mPrevRenderParams;
int mModeChange = 0;
int mModeChangeResult = 0;

int ShellFindModeIndex(int width, int height) {
  (void)width;
  (void)height;
  // No size is ever matched to a mode index.
  return -1;
}

void ShellWriteVideoSettings() {}

// Before the user data folder is known this gives ./game.ini.
std::wstring ShellSettingsFile() { return (mUserDataFolder.empty() ? std::wstring(L".") : mUserDataFolder) + L"/game.ini"; }
