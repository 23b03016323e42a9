/*
 * Shows the logo sequence and then a progress bar while the game loads. Init prepares the logo,
 * the tracker and the screen objects; Step is then called repeatedly to pump messages, take the
 * percentage from the tracker and draw one frame, and it returns false once loading is cancelled.
 * The bar covers the span from the percentage at which the logos ended up to 100. Finish saves the
 * tracker and pushes the percentage past 100, which GetState reads together with the logo state.
 */
#include "LoadProgress.h"

#include <algorithm>
#include <string>

#include "AppConfig.h"
#include "DisplayModes.h"
#include "GameApp.h"
#include "Globals.h"
#include "Logo.h"
#include "Platform/Thread.h"
#include "ProgressTracker.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxcore/WindowSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxmath/Vec3.h"

// The position in this table is the object's index: kBarObject and the blur constants refer to it,
// and DrawObjects draws in this order.
const wchar_t* const CLoadProgress::kObjectNames[kObjectCount] = {
    L"S_startscreen", L"WS_startscreen",  L"S_startscreenBlur",   L"WS_startscreenBlur",
    L"S_logo2QJ",     L"S_loader_karkas", L"Alpha_loader_shkala", L"S_loader_shkala",
};
const wchar_t* const CLoadProgress::kModelFile = L"Q_MM.QVXM";

CLoadProgress::CLoadProgress() = default;

CLoadProgress::~CLoadProgress() { Release(); }

qvxgame::CStaticObject3D* CLoadProgress::GetObject(int index) const {
  if (index < 0 || index >= kObjectCount) return nullptr;
  return mObjects[index].object;
}

void CLoadProgress::ReleaseObjects() {
  for (SObject& o : mObjects) {
    if (o.object) {
      o.object->Release();
      delete o.object;
    }
    // Clearing the entry makes a second release harmless, which matters because Init, Release and
    // the destructor all come through here.
    o = SObject{};
  }
}

void CLoadProgress::Release() {
  ReleaseObjects();
  mLogo.reset();
}

bool CLoadProgress::Init() {
  mLogo = std::make_unique<CLogo>(ConfigApp.mLogoTimePlus, ConfigApp.mLogoTimeVisible, ConfigApp.mLogoTimeMinus,
                                  ConfigApp.mLogoSkip);
  // A logo that cannot be loaded is not an error: Step finds none and goes straight to the bar.
  if (!mLogo->Load(L"DataLoc\\Logo", mRenderSys, mInputSys)) mLogo.reset();

  mTracker = std::make_unique<CProgressTracker>();
  mTracker->mUserFile = mUserDataFolder.empty() ? std::wstring() : mUserDataFolder + L"/progressInfo";
  mTracker->mGameFile = (mGameFolder.empty() ? std::wstring(L".") : mGameFolder) + L"/Data/progressInfo";
  mTracker->Start();

  mPercent = 0.0f;
  mStartPercent = 0.0f;
  mLogosFinished = 0;
  mTimer.Reset();

  ReleaseObjects();
  for (int i = 0; i < kObjectCount; ++i) {
    mObjects[i].object = new qvxgame::CStaticObject3D(mGameCore);
    if (mObjects[i].object->LoadModel(kModelFile, kObjectNames[i], 11, 0) <= 0) {
      KEST_LOG_ERROR(L"Load objects load progress. Object = %s", kObjectNames[i]);
      return false;
    }
    // Set after a successful load, so an object whose model failed is still freed later but is not
    // drawn.
    mObjects[i].loaded = true;
  }
  // Restarted so that the time spent loading the models does not count towards the first step.
  mTimer.Reset();
  return true;
}

// Runs from 1 at startPercent down to 0 at 100. With a start of 20 and 60 percent loaded it is 1 -
// 40 / 80 = 0.5. A start at or near 100 returns 0 and avoids dividing by zero, and the clamp takes
// care of the 101 that Finish sets.
float CLoadProgress::BarScale(float percent, float startPercent) {
  if (startPercent >= 99.99f) return 0.0f;
  return std::clamp(1.0f - (percent - startPercent) / (100.0f - startPercent), 0.0f, 1.0f);
}

void CLoadProgress::PumpMessages() {
  qvxcore::CWindowSystem* window = mGameCore ? mGameCore->GetWindow() : nullptr;
  // Until no message is left; a close ends the pumping at once, and a
  // source that never runs dry (a replayed journal's idle close) cannot
  // hold loading here.
  for (int i = 0; window && i < 1000 && !mCancel; ++i)
    if (window->PeekMessageWindow() != 1) break;
  RepairRotatedDisplay(window);
}

namespace {

void UpdateCursorPosition() {
  if (!mCursor || !mInputSys) return;
  int x = 0, y = 0;
  mInputSys->GetMousePos(x, y);
  mCursor->SetPosition2D(qvxmath::Vec3(static_cast<float>(x), static_cast<float>(y), 0.0f), 1);
}

}  // namespace

void CLoadProgress::RepairRotatedDisplay(qvxcore::CWindowSystem* window) {
  // A device left unusable by a rotated desktop: swap the stored desktop
  // size and let the application correct the display, a bounded number of
  // times 100 ms apart while the window keeps its messages flowing.
  for (int attempt = 0; attempt < 50 && mApp && mRenderSys; ++attempt) {
    if (mRenderSys->TestCooperativeLevel() != qvxcore::RS_INVALID_CALL) return;
    int w = 0, h = 0;
    mRenderSys->GetDesktopSize(w, h);
    KEST_LOG_INFO(L"LoadProgres. w = %i h = %i wb = %i hb = %i", w, h, mDesktopWidth, mDesktopHeight);
    // Compares orientation, not size. A real desktop of 1080 x 1920 against a stored 1920 x 1080
    // differs and is repaired; if both are wide or both are tall, swapping cannot help and the
    // method gives up.
    if ((w > h) == (mDesktopWidth > mDesktopHeight)) return;
    KEST_LOG_INFO(L"LoadProgres. Correct display");
    std::swap(mDesktopWidth, mDesktopHeight);
    if (window) window->UpdateSizeDesktop(1);
    if (mApp->CorrectDisplay()) return;
    // The correction failed, so the swap is undone and the window told again; otherwise the next
    // attempt would start from an already swapped size.
    std::swap(mDesktopWidth, mDesktopHeight);
    if (window) window->UpdateSizeDesktop(1);
    platform::SleepMs(100);
    for (int i = 0; window && i < 1000 && !mCancel; ++i)
      if (window->PeekMessageWindow() != 1) break;
  }
}

void CLoadProgress::DrawObjects() {
  for (int i = 0; i < kObjectCount; ++i) {
    if (!mObjects[i].loaded) continue;
    if (i == kBarObject)
      mObjects[i].object->RenderTruncateTexture();
    else
      mObjects[i].object->Render();
  }
}

// With insideFrame the caller already has a frame open, so this neither pumps messages nor clears,
// begins or ends a frame; it just adds its drawing.
bool CLoadProgress::Step(bool insideFrame) {
  if (mInputSys) mInputSys->SetVisibleSystemCursor(1);
  if (mCursor) {
    mCursor->SetCursor(L"cur_def", 0);
    mCursor->SetVisible(1);
    UpdateCursorPosition();
  }
  if (mCancel) return false;
  if (!insideFrame) {
    PumpMessages();
    // Closing the window while the messages were pumped stops loading now.
    if (mCancel) return false;
  }

  // The cap keeps a long loading step from making the logo animation jump.
  const float dt = std::min(mTimer.GetElapsedTime(), 0.1f);
  if (mTracker) {
    mPercent = mTracker->AddPoint();
    // Too little time since the last drawn point: skip this frame's drawing.
    if (mPercent < 0.0f) return true;
    if (mPercent > 100.0f) mPercent = 100.0f;
  }

  // Stays 0 while the application is inactive or the device is lost, so logos and cursor stand
  // still while the percentage keeps running.
  float animDt = 0.0f;
  const bool deviceLost = mRenderSys && mRenderSys->IsDeviceLost();
  if ((!mApp || mApp->IsActive()) && !deviceLost) {
    animDt = dt;
    InitCamera();
  }

  if (!mLogosFinished) {
    if (mLogo && mLogo->Step(animDt, !insideFrame)) {
      mLogo->Render(insideFrame);
      return true;
    }
    // The end of the logos, or no logo sequence at all: the bar starts here.
    mStartPercent = mPercent;
    // With the start percentage fixed, the bar begins at full scale even if much was loaded behind
    // the logos. Drawing begins with the next step.
    mLogosFinished = 1;
    return true;
  }

  if (mObjects[kBarObject].loaded) {
    const float m = BarScale(mPercent, mStartPercent);
    mObjects[kBarObject].object->SetScaleX(m);
    if (mObjects[kBlurObject].loaded) mObjects[kBlurObject].object->SetAlpha(m);
    if (mObjects[kBlurWideObject].loaded) mObjects[kBlurWideObject].object->SetAlpha(m);
  }

  if (mRenderSys) mRenderSys->SetTransformIdentity();
  if (mCursor) mCursor->Update(animDt, nullptr);

  if (!mRenderSys) return true;
  if (insideFrame) {
    mRenderSys->SetZEnable(1);
    DrawObjects();
    mRenderSys->SetZEnable(0);
  } else if (mRenderSys->TestCooperativeLevel() >= 0) {
    mRenderSys->Clear();
    // End is called just for a frame that Begin opened.
    if (mRenderSys->Begin() >= 0) {
      mRenderSys->SetZEnable(1);
      DrawObjects();
      mRenderSys->SetZEnable(0);
      if (mWideBack) mWideBack->Render();
      mRenderSys->End();
    }
  }
  return true;
}

// Returns 2 when loading was already complete as the logos ended, so the bar had nothing left to
// show; 1 when loading is complete and the logos are over; 0 otherwise.
int CLoadProgress::GetState() const {
  if (mPercent >= 100.0f && mStartPercent >= 100.0f) return 2;
  if (mPercent >= 100.0f && mLogosFinished) return 1;
  return 0;
}

void CLoadProgress::Finish() {
  if (mTracker) {
    // Saved before the tracker is destroyed. Without a tracker Step leaves mPercent alone, so the
    // 101 set below persists.
    mTracker->Save();
    mTracker.reset();
  }
  mPercent = 101.0f;
}

void CLoadProgress::UpdateLogo(float dt) {
  (void)dt;
  // Passes zero time, so the logo is serviced without advancing. The result is ignored; the change
  // to the bar is left to Step.
  if (mLogo && !mLogosFinished) mLogo->Step(0.0f, false);
}
