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
  virtual bool StartGame();
  bool LoadSounds();
  bool LoadParticles();
  bool LoadInterface();

  // False exactly when the current state is quit.
  virtual bool Update(float dt);
  // Draws the current state and applies a requested one; always true.
  virtual bool Render();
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

// The interface forms, null until LoadInterface made them; each form's
// header declares its global.
using CShellForm = qvxgame::CBaseObject;
#include "Interface/BadWindowModeMenu.h"
#include "Interface/BeyondMenu.h"
#include "Interface/BonusDisableMenu.h"
#include "Interface/DataWindow.h"
#include "Interface/Dnevnik.h"
#include "Interface/EscMenu.h"
#include "Interface/ExitMenu.h"
#include "Interface/ExtrasMenu.h"
#include "Interface/GamePanel.h"
#include "Interface/HintMenu.h"
#include "Interface/Library.h"
#include "Interface/MainMenu.h"
#include "Interface/Map.h"
#include "Interface/NoSoundMenu.h"
#include "Interface/OptionsMenu.h"
#include "Interface/PlayMenu.h"
#include "Interface/RolikInterfaceMenu.h"
#include "Interface/SaveOptionsMenu.h"
#include "Interface/SelectDifficultyMenu.h"
#include "Interface/UserDeleteMenu.h"
#include "Interface/UserDestroyMenu.h"
#include "Interface/UserExistMenu.h"
#include "Interface/UserMenu.h"
#include "Interface/UserNameMenu.h"
#include "Interface/UserNameMenuMnogo.h"
#include "Interface/WallpaperMenu.h"
#include "Interface/WarningMenu.h"
#include "Interface/WinMenu.h"
