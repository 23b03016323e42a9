#pragma once
// The application object: brings the engine's systems up in a fixed order,
// opens the game window, runs the main loop that drives the game controller,
// answers the window's messages and releases everything in a fixed order.
#include <cstdint>
#include <string>

#include "qvxcore/Timer.h"

namespace qvxgame {
class CGUIEditBox;
class CGUILabel;
class CStaticObject3D;
}  // namespace qvxgame

class CGameApp final {
 public:
  CGameApp();
  ~CGameApp();
  CGameApp(const CGameApp&) = delete;
  CGameApp& operator=(const CGameApp&) = delete;

  // The developer console: a one-line edit box over a backdrop.
  virtual bool LoadConsole();
  virtual void RenderConsole();
  virtual void ReInitConsole();
  virtual void UpdateConsole(float dt);
  virtual void OpenConsole();

  bool Init(const std::wstring& settingsFile);
  bool InitGame();
  void Run();
  void ReleaseGame();

  bool Update(float dt);
  bool RenderFrame(float dt);

  bool IsActive() const { return mActive != 0 && mMinimized == 0; }
  void Activate();
  bool Pause();
  bool UnPause();

  void SetFpsText(int frames);
  void RenderFpsLabel();
  void ReInitFpsLabel();

  // Display changes.
  bool CorrectDisplay();
  void ChangeScreenModeForAltEnter();
  // Applies a pending mode change after the frame; false when it failed for good.
  bool ApplyModeChange();

  static intptr_t WindowProc(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);

  int GetQuitRequested() const { return mQuitRequested; }
  // The frame-rate label's text, empty without a label.
  std::wstring GetFpsText() const;
  bool IsConsoleOpen() const { return mConsoleOpen != 0; }
  bool IsFpsVisible() const { return mFpsVisible != 0; }

 private:
  bool InitTextManager();
  bool InitWindow();
  bool InitRender();
  bool InitInput();
  bool InitSound();
  bool InitVideo();
  void LoadFpsLabel();
  void DeleteFpsAndConsole();
  void HandleCheats();
  void Release();
  void ReleaseNoWindow();
  void ApplyPendingWallpaper();
  void ShowSystemCursorOnce();
  intptr_t HandleMessage(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);

  qvxcore::CTimer mTimer;
  // The frame-rate label and the console, laid out by "Data/fps.xml"; owned.
  qvxgame::CGUILabel* mFpsLabel = nullptr;
  uint8_t mFpsVisible = 0;
  uint8_t mLimiterOn = 1;
  qvxgame::CGUIEditBox* mConsoleEdit = nullptr;
  qvxgame::CStaticObject3D* mConsoleBack = nullptr;
  uint8_t mConsoleOpen = 0;
  int mActive = 1;
  int mMinimized = 0;
  int mLastActive = 1;
  int mQuitRequested = 0;
};
