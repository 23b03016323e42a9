#pragma once
// What the game controller, the loading screen and the console take from the
// application object: the engine objects it keeps in globals and the few of
// its operations they call.
#include <string>

#include "qvxcore/RenderSystem.h"

namespace qvxgame {
class CGameCore;
class CMouseCursor;
class CCamera;
class CStaticObject3D;
class CGameSoundSystem;
}  // namespace qvxgame
namespace qvxcore {
class CRenderSystem;
class CInputSystem;
}  // namespace qvxcore
namespace qvxvideo {
class CVideoPlayer;
}

extern qvxgame::CGameCore* mGameCore;
extern qvxcore::CRenderSystem* mRenderSys;
extern qvxcore::CInputSystem* mInputSys;
extern qvxgame::CGameSoundSystem* mSoundSys;
extern qvxvideo::CVideoPlayer* mVideoPlayer;
extern qvxgame::CMouseCursor* mCursor;
extern qvxgame::CCamera* mCamera;
// The wide-screen border, when the display needs one.
extern qvxgame::CStaticObject3D* mWideBack;
extern std::wstring mUserDataFolder;
extern std::wstring mGameFolder;

// Whether the application is active (its window has the focus).
bool ShellIsActive();
// Sets the camera up again for the current display.
void ShellInitCamera();
// Moves the engine cursor to the mouse.
void ShellUpdateCursorPosition();
// Repairs a device left unusable by a rotated desktop, pumping messages
// between attempts; nothing when the device is fine.
void ShellRepairRotatedDisplay();

// The current, requested and previous device parameters and the pending
// display change (0 none, 1 apply mNewRenderParams, 2 the 2D size only,
// 3 revert to mPrevRenderParams) with its result (0 applied, 1 failed,
// 2 the revert was applied).
extern qvxcore::SDevInitParams mRenderParams;
extern qvxcore::SDevInitParams mNewRenderParams;
extern qvxcore::SDevInitParams mPrevRenderParams;
extern int mModeChange;
extern int mModeChangeResult;
// The index of the display mode of that size, -1 when the adapter has none.
int ShellFindModeIndex(int width, int height);
// Writes mRenderParams to the "Video" section of "game.ini".
void ShellWriteVideoSettings();
// The path of "game.ini" in the user data folder.
std::wstring ShellSettingsFile();
