/*
 * Works out display sizes and sets up what depends on them: the size of the 2D layout, the
 * desktop's size, the list of display modes, and the light, cursor and camera. The results live in
 * globals, so the order of calls matters. The desktop size comes first, then FindDisplayModes,
 * then FindDesktopMode and InitRenderParams, which search that list. ApplyScreenSize2D must have
 * set mWidth2D and mHeight2D before InitCursor and InitCamera hand them on.
 */
#include "DisplayModes.h"

#include <algorithm>

#include "Globals.h"
#include "Helpers.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/WindowSystem.h"
#include "qvxgame/Camera.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameLight.h"
#include "qvxgame/MouseCursor.h"

namespace {

constexpr int kFormatX8R8G8B8 = 22;

float R(float x) { return RoundToNearest(x); }

}  // namespace

// Chooses the size in layout units for a mode. The longer side is taken as the width, so a 768 by
// 1024 mode is treated like 1024 by 768. Full screen follows the desktop's proportions A, a window
// its own proportions u. The steps aim at no less than 1024 by 768, and the caps at 1280 and 960
// may give up the exact proportions.
void ComputeLayoutSize(int modeW, int modeH, int fullScreen, int wide, int deskW, int deskH, float& width2D,
                       float& height2D) {
  const float L = float(std::max(modeW, modeH));
  // At least 1, because S divides L below.
  const float S = float(std::max(1, std::min(modeW, modeH)));
  const float u = L / S;
  const float deskL = float(std::max(deskW, deskH));
  const float deskS = float(std::min(deskW, deskH));
  // A desktop of unknown size is taken to be shaped like the mode.
  const float A = deskS > 0.0f ? deskL / deskS : u;
  float W = 0.0f;
  float H = 0.0f;
  if (fullScreen) {
    if (L > 1280.0f && S > 960.0f) {
      // For large modes the width of 1280 is tried first. A 1920 by 1200 desktop has A = 1.6, so h
      // is 800 and the layout 1280 by 800. At 1920 by 1080 h is 720, below 768, and the layout
      // grows to about 1365 by 768.
      float h = R(1280.0f / A);
      if (h <= 960.0f) {
        W = 1280.0f;
        H = h;
        if (H < 768.0f) {
          W = R(768.0f * A);
          H = 768.0f;
        }
      } else {
        W = R(960.0f * A);
        H = 960.0f;
        if (W < 1024.0f) {
          W = 1024.0f;
          H = R(1024.0f / A);
        }
      }
    } else if (L > 1024.0f && S > 768.0f) {
      // A mode narrower than the desktop keeps its width, and a wider one its height. A 1280 by
      // 1024 mode on a 1920 by 1200 desktop has u = 1.25 and A = 1.6, which gives 1280 by 800.
      if (u < A) {
        W = L;
        H = R(L / A);
        if (H < 768.0f) {
          W = R(768.0f * A);
          H = 768.0f;
        }
      } else {
        W = R(S * A);
        H = S;
        if (W < 1024.0f) {
          W = 1024.0f;
          H = R(1024.0f / A);
        }
      }
    } else {
      // Small modes get the smallest layout with the desktop's proportions that covers 1024 by
      // 768. For A = 1.25 h is about 819, so the width stays 1024; for a wider desktop the height
      // stays 768 and the width grows.
      float h = R(1024.0f / A);
      if (h > 768.0f) {
        W = 1024.0f;
        H = h;
      } else {
        W = R(768.0f * A);
        H = 768.0f;
      }
    }
    // Cuts one side only and leaves the other, so the proportions change: 1280 by 1024 becomes
    // 1280 by 960, and 1365 by 768 becomes 1280 by 768.
    if (wide) {
      if (W > 1280.0f)
        W = 1280.0f;
      else if (H > 960.0f)
        H = 960.0f;
    }
  } else {
    // A window that already has 1024 by 768 or more keeps its own size as the layout, with no
    // upper limit: 1600 by 1200 stays as it is.
    W = L;
    H = S;
    if (W == 800.0f && H == 600.0f) {
      W = 1024.0f;
      H = 768.0f;
    }
    if (W < 1024.0f) {
      W = 1024.0f;
      H = R(1024.0f / u);
      if (H < 768.0f) {
        W = R(768.0f * u);
        H = 768.0f;
      } else if (H > 960.0f) {
        H = 960.0f;
      }
    } else if (H < 768.0f) {
      // A wide, low window such as 1280 by 720 is raised to a height of 768. The width would then
      // be about 1365 and is cut to 1280, so the result is 1280 by 768.
      W = R(768.0f * u);
      H = 768.0f;
      if (W < 1024.0f) {
        W = 1024.0f;
        H = R(1024.0f / u);
      } else if (W > 1280.0f) {
        W = 1280.0f;
      }
    }
  }
  width2D = W;
  height2D = H;
}

void ComputeScreenSize2D(float& width2D, float& height2D, const qvxcore::SDevInitParams& params) {
  if (params.fullScreen && mRenderSys) mRenderSys->UpdateWideKoef();
  ComputeLayoutSize(params.width, params.height, params.fullScreen, params.wide, mDesktopWidth, mDesktopHeight, width2D,
                    height2D);
}

// The one place that changes the layout size. The render system, the camera class, the camera
// object and the interface factor all have to get the same pair, so a new user of the size belongs
// here too.
void ApplyScreenSize2D(const qvxcore::SDevInitParams& params) {
  ComputeScreenSize2D(mWidth2D, mHeight2D, params);
  if (mRenderSys) {
    mRenderSys->Set2DSizeInfo(mWidth2D, mHeight2D);
    mRenderSys->Set2DOrthoInfo(mWidth2D, mHeight2D);
  }
  qvxgame::CCamera::SetLayoutSize(mWidth2D, mHeight2D);
  // The scene is drawn with the layout's span at the scene's plane; the
  // cursor's world point must use the same span, or clicks miss what shows.
  if (mCamera) mCamera->SetOrthoSize(mWidth2D, mHeight2D);
  qvxgame::CalculateInterfaceKoef(mGameCore);
}

// A non-zero "rotated" swaps the known sides without asking the system. Otherwise the window
// system is asked, or the render system if there is none; with neither the old size stays.
void ReadDesktopMetrics(int rotated) {
  if (rotated) {
    std::swap(mDesktopWidth, mDesktopHeight);
    return;
  }
  if (mWindowSys) {
    mWindowSys->UpdateSizeDesktop(0);
    mDesktopWidth = mWindowSys->GetDesktopWidth();
    mDesktopHeight = mWindowSys->GetDesktopHeight();
  } else if (mRenderSys) {
    mRenderSys->UpdateSizeDesktop(0);
    mRenderSys->GetDesktopSize(mDesktopWidth, mDesktopHeight);
  }
}

void SaveDesktopSize() {
  mStartDesktopWidth = mDesktopWidth;
  mStartDesktopHeight = mDesktopHeight;
}

// Returns false and leaves the outputs alone when nothing changed. Otherwise it gives the start
// size, turned to the current orientation: with a start of 1920 by 1080 and a current 768 by 1024
// the outputs are 1080 by 1920. A square desktop counts as not tall.
bool DesktopRestoreSize(int curW, int curH, int startW, int startH, int& outW, int& outH) {
  if (curW == startW && curH == startH) return false;
  outW = startW;
  outH = startH;
  const bool curTall = curW < curH;
  const bool startTall = startW < startH;
  if (curTall != startTall) std::swap(outW, outH);
  return true;
}

void RestoreDesktopMode() {
  // The desktop mode itself is never changed by this program: a full-screen
  // window hands the display back when it closes. What is left is to notice
  // a desktop that did not come back.
  if (!mWindowSys || mStartDesktopWidth <= 0) return;
  mWindowSys->UpdateSizeDesktop(0);
  int w = 0;
  int h = 0;
  if (DesktopRestoreSize(mWindowSys->GetDesktopWidth(), mWindowSys->GetDesktopHeight(), mStartDesktopWidth,
                         mStartDesktopHeight, w, h))
    KEST_LOG_INFO(L"Restore desktop. w = %i h = %i", w, h);
}

// Replaces the mode list, so pointers and indexes into the old one are no longer valid. The search
// depends on mRenderParams.fullScreen, which must be set beforehand.
bool FindDisplayModes() {
  if (!mRenderSys) return false;
  qvxcore::SFindModeParams params;
  params.format = kFormatX8R8G8B8;
  params.PushFormat(kFormatX8R8G8B8);
  params.bitsPerPixel = 32;
  params.minWidth = 800;
  params.minHeight = 600;
  params.windowed = mRenderParams.fullScreen ? 0 : 1;
  if (mDisplayModes) mRenderSys->GetAddapterInfo()->ReleaseMode(mDisplayModes);
  mDisplayModes = mRenderSys->FindMode(params);
  if (mDisplayModes && mDisplayModes->modes.empty()) mRenderSys->GetAddapterInfo()->ReleaseMode(mDisplayModes);
  return mDisplayModes != nullptr;
}

void SetDefaultWindowMode() { mDefaultWindowMode = SVideoMode{1280, 960, 60, kFormatX8R8G8B8}; }

// An entry must match both sides and have at least one refresh rate. The last match wins, with the
// last rate in its list. If nothing matches, the width stays 0.
void FindDesktopMode() {
  mDesktopMode = SVideoMode{};
  if (mDisplayModes)
    for (const qvxcore::SDisplayModeEntry& e : mDisplayModes->modes)
      if (e.width == mDesktopWidth && e.height == mDesktopHeight && !e.refreshRates.empty())
        mDesktopMode = SVideoMode{e.width, e.height, e.refreshRates.back(), kFormatX8R8G8B8};
  if (mDesktopMode.width == 0) KEST_LOG_ERROR(L"No find node desktop.");
}

int FindModeIndex(int width, int height) {
  if (!mDisplayModes) return -1;
  for (size_t i = 0; i < mDisplayModes->modes.size(); ++i)
    if (mDisplayModes->modes[i].width == width && mDisplayModes->modes[i].height == height) return int(i);
  return -1;
}

// Turns the wish in params into a mode that can be used. A window takes the default window size
// and the desktop's refresh rate; without a default size it is turned into full screen at desktop
// size. Full screen needs an exact match in the mode list and otherwise falls back to the
// desktop's mode. When false is returned, params may already have been changed.
bool InitRenderParams(qvxcore::SDevInitParams& params) {
  if (!params.fullScreen) {
    if (mDefaultWindowMode.width) {
      params.width = mDefaultWindowMode.width;
      params.height = mDefaultWindowMode.height;
      params.format = mDefaultWindowMode.format;
      params.refreshRate = mDesktopMode.refreshRate;
      return true;
    }
    params.fullScreen = 1;
    params.width = mDesktopWidth;
    params.height = mDesktopHeight;
  }
  int index = FindModeIndex(params.width, params.height);
  if (index < 0) index = FindModeIndex(mDesktopWidth, mDesktopHeight);
  if (index < 0) {
    KEST_LOG_ERROR(L"Init Render Params. No find video mode.");
    return false;
  }
  // A found index also proves that mDisplayModes is not null, since FindModeIndex returns -1
  // without a list.
  const qvxcore::SDisplayModeEntry& e = mDisplayModes->modes[size_t(index)];
  params.width = e.width;
  params.height = e.height;
  params.refreshRate = e.refreshRates.empty() ? 60 : e.refreshRates.back();
  return true;
}

bool BringWindowToFront(void* window, int restore) {
  (void)restore;  // the window system restores a minimised window when it raises it
  // Accepts just the program's own window; any other handle is refused.
  if (!mWindowSys || !window || window != mWindowSys->GetHandle()) return false;
  mWindowSys->BringToFront();
  return true;
}

bool InitLight() {
  if (!mLight) return false;
  qvxgame::SLightInfo info;
  info.Type = 3;
  info.Diffuse = qvxmath::Vec4(1, 1, 1, 1);
  info.Ambient = qvxmath::Vec4(0, 0, 0, 1);
  info.Specular = qvxmath::Vec4(1, 1, 1, 1);
  // Straight down the y axis, the same way the camera from InitCamera looks.
  info.Direction = qvxmath::Vec3(0, -1, 0);
  info.Range = 1000.0f;
  info.Attenuation0 = 1.0f;
  info.Attenuation1 = 0.0f;
  info.Attenuation2 = 0.0f;
  mLight->Init(L"Light", info, 1);
  if (mRenderSys) mRenderSys->SetRenderState(139, 0xFEFEFEFEu);
  return true;
}

bool InitCursor() {
  if (!mCursor) return false;
  if (mCursor->Load(L"Data\\Cursors\\Cursors.xml") < 0) {
    KEST_LOG_ERROR(L"Load info for mouse cursor.");
    return false;
  }
  // The cursor needs both the pixel size and the layout size. Its start position is in pixels, the
  // middle of the back buffer: 960, 540 for 1920 by 1080.
  const float bw = mRenderSys ? float(mRenderSys->GetBackBufferWidth()) : mDesignWidth;
  const float bh = mRenderSys ? float(mRenderSys->GetBackBufferHeight()) : mDesignHeight;
  mCursor->SetScreenInfo(bw, bh, mWidth2D, mHeight2D);
  mCursor->SetCamera(mCamera);
  mCursor->SetPosition2D(qvxmath::Vec3(bw * 0.5f, bh * 0.5f, 0.0f), 1);
  mCursor->SetVisible(1);
  mCursor->SetWindowsCursor(1);
  if (mInputSys) {
    mInputSys->Update();
    mInputSys->SetVisibleSystemCursor(1);
    mInputSys->UpdateVisibleSysCursor(1);
  }
  return true;
}

void InitCamera() {
  if (!mCamera) return;
  mCamera->SetProjectionType(qvxgame::CCamera::PROJ_PERSPECTIVE);
  mCamera->SetOrthoSize(mWidth2D, mHeight2D);
  if (mRenderSys) {
    mCamera->SetFov(mRenderSys->GetFovX(), mRenderSys->GetFovY());
    mCamera->SetWideKoef(mRenderSys->GetWideKoefX(), mRenderSys->GetWideKoefY());
  }
  // The camera stands at y = 1010 and looks straight down, so the far plane reaches to y = -100.
  // Moving the camera up without raising this value would cut off the lowest part of the scene.
  mCamera->SetFar(1110.0f);
  mCamera->SetNear(0.1f);
  mCamera->SetPosition3D(qvxmath::Vec3(0.0f, 1010.0f, 0.0f));
  mCamera->SetDirection3D(qvxmath::Vec3(0.0f, -1.0f, 0.0f), qvxmath::Vec3(0.0f, 0.0f, 1.0f));
  // Comes after all the setters and before the matrices are read for the render system.
  mCamera->Update(0.0f, nullptr);
  if (mRenderSys) {
    mRenderSys->SetTransform(qvxcore::TS_VIEW, mCamera->GetViewMatrix());
    mRenderSys->SetTransform(qvxcore::TS_PROJECTION, mCamera->GetProjectionMatrix(1));
  }
}
