#pragma once
// The start-up loading screen: pumps the window while the loaders run, plays
// the logo screens, then shows the start screen with a loading bar whose
// position comes from the previous run's timings (CProgressTracker).
#include <memory>

#include "qvxcore/Timer.h"

namespace qvxgame {
class CStaticObject3D;
}
namespace qvxcore {
class CWindowSystem;
}
class CProgressTracker;
class CLogo;

class CLoadProgress {
 public:
  static constexpr int kObjectCount = 8;
  // The bar overlay and the two blurred copies of the start screen.
  static constexpr int kBarObject = 6;
  static constexpr int kBlurObject = 2;
  static constexpr int kBlurWideObject = 3;
  static const wchar_t* const kObjectNames[kObjectCount];
  static const wchar_t* const kModelFile;

  CLoadProgress();
  ~CLoadProgress();
  CLoadProgress(const CLoadProgress&) = delete;
  CLoadProgress& operator=(const CLoadProgress&) = delete;

  // Loads the logos, starts the tracker and loads the start screen's objects;
  // false when one of the objects is missing.
  bool Init();
  // One loading-screen frame; false when the user closed the window and
  // loading must stop. Loaders call it with insideFrame false.
  bool Step(bool insideFrame);
  // 0 loading; 1 done after the logos; 2 done and the bar was never needed.
  int GetState() const;
  // Stores the timings and ends the tracker.
  void Finish();
  // Lets the logo sequence see the mouse (state 100 updates).
  void UpdateLogo(float dt);
  // Releases the objects and the logo sequence.
  void Release();

  // Set by the window procedure when the window is closed during start-up.
  void SetCancel() { mCancel = 1; }
  int GetCancel() const { return mCancel; }
  float GetPercent() const { return mPercent; }
  float GetStartPercent() const { return mStartPercent; }
  bool LogosFinished() const { return mLogosFinished != 0; }
  // The overlay's share of the bar for a percent, given where the bar started.
  static float BarScale(float percent, float startPercent);
  CProgressTracker* GetTracker() const { return mTracker.get(); }
  CLogo* GetLogo() const { return mLogo.get(); }
  qvxgame::CStaticObject3D* GetObject(int index) const;

 private:
  struct SObject {
    bool loaded = false;
    qvxgame::CStaticObject3D* object = nullptr;
  };
  void ReleaseObjects();
  void PumpMessages();
  void RepairRotatedDisplay(qvxcore::CWindowSystem* window);
  void DrawObjects();

  float mPercent = 0.0f;
  float mStartPercent = 0.0f;
  int mLogosFinished = 0;
  SObject mObjects[kObjectCount];
  std::unique_ptr<CProgressTracker> mTracker;
  std::unique_ptr<CLogo> mLogo;
  qvxcore::CTimer mTimer;
  int mCancel = 0;
};
