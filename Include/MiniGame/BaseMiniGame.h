#pragma once
// The frame a mini-game step runs in. For now only what the step machine
// needs of it: made and initialised at start-up, loaded and started by its
// step, updated and drawn until it is closed.
#include "qvxgame/BaseObject.h"

class CBaseMiniGame : public qvxgame::CBaseObject {
 public:
  explicit CBaseMiniGame(qvxgame::CGameCore* core);
  ~CBaseMiniGame() override;

  // Negative on failure.
  virtual long Init(int flags);
  int Load(int flags) override;
  int UnLoad(int flags) override;
  // Opens the frame: it is no longer closed. Negative on failure.
  virtual long Start();
  // Ends the game: the frame reports closed from now on.
  virtual void Close();
  // An exclusive game replaces the scene on screen (behind a fade).
  virtual bool IsExclusive() const { return false; }
  virtual bool ReInit();
  virtual void ReLoadTexts();
  bool IsClosed() const { return mClosed; }
  // Whether the closed game was solved, and whether it silences the scene's
  // ambient sounds while it runs.
  virtual bool IsWon() const { return false; }
  virtual bool StopsSceneSounds() const { return false; }
  bool IsLoaded() const { return mLoaded; }

 protected:
  bool mClosed = true;
  bool mLoaded = false;
};
