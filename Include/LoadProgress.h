#pragma once
// The loading screen: shown while the game loads at start-up. For now it only
// keeps the cancel request of a window closed during loading and pumps the
// window between loading steps.
class CLoadProgress {
 public:
  CLoadProgress() = default;
  virtual ~CLoadProgress() = default;

  bool Init();
  // One loading-screen frame; false once the window was closed (cancel).
  bool Step(int insideFrame);
  void Release();

  void SetCancel() { mCancel = 1; }
  int GetCancel() const { return mCancel; }

 private:
  int mCancel = 0;
};
