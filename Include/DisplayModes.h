#pragma once
// Display modes: the desktop size, the adapter's mode list, device
// parameters from the settings, the size of the 2D interface layout for a
// mode, and the set-up of the light, cursor and camera that depend on the
// device.
#include "qvxcore/RenderSystem.h"

// The layout size for a mode of modeW x modeH on a desktop of deskW x deskH:
// at least 1024 x 768, shaped like the desktop in full screen (capped to the
// design size with the wide flag), shaped like the window otherwise.
void ComputeLayoutSize(int modeW, int modeH, int fullScreen, int wide, int deskW, int deskH, float& width2D,
                       float& height2D);
// The same for params on the stored desktop size; in full screen the render
// system's wide-screen factors are recomputed first.
void ComputeScreenSize2D(float& width2D, float& height2D, const qvxcore::SDevInitParams& params);
// Computes the layout for params into mWidth2D / mHeight2D and hands it to
// the render system and the interface scale.
void ApplyScreenSize2D(const qvxcore::SDevInitParams& params);

// rotated 0: read the desktop size; 1: swap the stored width and height.
void ReadDesktopMetrics(int rotated);
void SaveDesktopSize();
// Whether the desktop of curW x curH must be set back to the start size,
// and to which size (the start size turned to the current orientation).
bool DesktopRestoreSize(int curW, int curH, int startW, int startH, int& outW, int& outH);
void RestoreDesktopMode();

bool FindDisplayModes();
void SetDefaultWindowMode();
void FindDesktopMode();
// The first mode of exactly that size in mDisplayModes, or -1.
int FindModeIndex(int width, int height);
// Completes params from the mode list; false when no usable mode exists.
bool InitRenderParams(qvxcore::SDevInitParams& params);

// Brings the game window to the front (restoring it when minimised and
// restore is set); true when it is in front afterwards.
bool BringWindowToFront(void* window, int restore);

bool InitLight();
bool InitCursor();
void InitCamera();

// Where a full-screen mode change keeps the chosen size and flags between
// runs: the current player's profile.
bool GetProfileDisplaySize(int& width, int& height);
void StoreDisplayInProfile(const qvxcore::SDevInitParams& params);
