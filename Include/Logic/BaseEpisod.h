#pragma once
// One chapter of the story. For now only the life cycle the step machine
// drives: bound to its levels by Init (a new chapter) or Resume (a saved
// one), started, updated until it reports the chapter finished, paused under
// menus and released. Requested states are applied at the start of each
// update; state 0 (nothing running) ends the chapter. The levels' play,
// actions, fades and sounds are still to come.
#include <string>
#include <vector>

class CBaseLevel;
namespace qvxgame { class CMouseCursor; }

enum EEpisodState : int {
  ES_NONE = 0,
  ES_LEVEL = 1,
  ES_LEVEL_START = 2,
  ES_ESC_MENU_REQUEST = 6,
  ES_EXTRAS_REQUEST = 11,
};

class CBaseEpisod {
 public:
  CBaseEpisod();
  virtual ~CBaseEpisod();
  CBaseEpisod(const CBaseEpisod&) = delete;
  CBaseEpisod& operator=(const CBaseEpisod&) = delete;

  // Binds the levels of the current profile's progress; false when the
  // chapter is already done (End below 1 and every back ended).
  virtual bool Init();
  virtual bool Resume();
  // A level is asked for; true.
  virtual bool Start();
  // 1 chapter finished, 2 pause menu asked for, 3 extras asked for, else 0.
  virtual int Update(float dt, qvxgame::CMouseCursor* cursor);
  virtual void Render();
  virtual void UpdatePaused(float dt);
  virtual void PrepareSave();
  virtual void StopAllSounds();
  virtual void PauseSounds();
  virtual void ResumeSounds();
  virtual void StopAndRelease();
  // A developer word; true when it was taken.
  virtual bool DebugCommand(const std::vector<std::wstring>& words);

  int State = ES_NONE;
  int RequestedState = ES_NONE;
  std::wstring Name;
  std::vector<CBaseLevel*> Levels;

 private:
  bool BindLevels();
};
