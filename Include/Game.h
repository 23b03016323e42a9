#pragma once
// The game controller: creates the game's long-lived objects at start-up
// (profiles, the story logic, sounds, particles, every interface form) and
// runs the top-level state machine between the menus and the game.
#include "GameStates.h"
#include "qvxcore/Timer.h"

namespace qvxgame {
class CGameCore;
class CBaseObject;
}  // namespace qvxgame

class CGame {
 public:
  CGame();
  virtual ~CGame();
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  // Profiles, camera transforms and the first loading step; false on cancel.
  bool Init(qvxgame::CGameCore* core);
  // Every loader in order, then the current profile; false when a loader
  // fails (logged) or the loading screen reports a cancel (not logged).
  bool StartGame();
  bool LoadSounds();
  bool LoadParticles();
  bool LoadInterface();

  // False exactly when the current state is quit.
  bool Update(float dt);
  // Draws the current state and applies a requested one; always true.
  bool Render();
  void ApplyState();
  bool ReInit();
  void Pause();
  void UnPause();
  // The window's close button: true swallows the close (the next Update quits).
  bool OnClose();
  bool Release();
  void UpdateTimeScaleCheat();
  void ReLoadTexts();
};

// The sound system's progress callback: a loading step per sound from the
// second one on; 0 stops the loading (cancelled).
int SoundLoadProgress(int index, int count);

extern qvxcore::CTimer mGameTimer;
extern int mSoundLoadCount;

// The interface forms, null until LoadInterface made them. Each is a plain
// layout form until its own class exists.
using CInterfaceForm = qvxgame::CBaseObject;
extern CInterfaceForm* mMainMenu;
extern CInterfaceForm* mUserMenu;
extern CInterfaceForm* mUserNameMenu;
extern CInterfaceForm* mUserDeleteMenu;
extern CInterfaceForm* mUserExistMenu;
extern CInterfaceForm* mUserNameMenuMnogo;
extern CInterfaceForm* mOptionsMenu;
extern CInterfaceForm* mSaveOptionsMenu;
extern CInterfaceForm* mSelectDifficultyMenu;
extern CInterfaceForm* mEscMenu;
extern CInterfaceForm* mExitMenu;
extern CInterfaceForm* mGamePanel;
extern CInterfaceForm* mHintMenu;
extern CInterfaceForm* mRegionHintMenu;
extern CInterfaceForm* mMiniGameHintMenu;
extern CInterfaceForm* mDnevnik;
extern CInterfaceForm* mLibrary;
extern CInterfaceForm* mMap;
extern CInterfaceForm* mRolikInterfaceMenu;
extern CInterfaceForm* mUserDestroyMenu;
extern CInterfaceForm* mNoSoundMenu;
extern CInterfaceForm* mBeyondMenu;
extern CInterfaceForm* mBonusDisableMenu;
extern CInterfaceForm* mExtrasMenu;
extern CInterfaceForm* mPlayMenu;
extern CInterfaceForm* mWarningMenu;
extern CInterfaceForm* mWinMenu;
extern CInterfaceForm* mWallpaperMenu;
extern CInterfaceForm* mDataWindow;
extern CInterfaceForm* mBadWindowModeMenu;
