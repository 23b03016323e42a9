#pragma once
// The game controller. This first form has no forms and no game states of
// its own: it loads the "Game" settings at start, quits when the window is
// closed and writes the settings back at release.
#include <string>

namespace qvxgame { class CGameCore; }

class CGame {
 public:
  CGame() = default;
  virtual ~CGame() = default;

  bool Init(qvxgame::CGameCore* core);
  // Start-up loading; false when it was cancelled.
  bool StartGame();
  // False once quitting was asked for.
  bool Update(float dt);
  bool Render();
  void Pause();
  void UnPause();
  // The window's close button: asks to quit; true when the game handles the
  // close itself (the window stays until the loop ends).
  bool OnClose();
  bool ReInit();
  bool Release();

  bool IsQuitRequested() const { return mQuit; }
  const std::wstring& GetPlayerName() const { return mPlayerName; }

 private:
  bool mQuit = false;
  bool mStarted = false;
  std::wstring mPlayerName;
};
