#pragma once
// A scene's or chapter's one-shot sounds: plays sounds of the game core's
// sound system and remembers which of them are its own, so they can be
// paused, resumed and stopped together.
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace qvxgame {

class CGameCore;
class CGameSoundSystem;

class CGManagerSound {
 public:
  explicit CGManagerSound(CGameCore* core);
  // A manager over a given sound system (tests and tools).
  explicit CGManagerSound(CGameSoundSystem* sound);
  virtual ~CGManagerSound();
  CGManagerSound(const CGManagerSound&) = delete;
  CGManagerSound& operator=(const CGManagerSound&) = delete;

  // Forgets every sound (stopping none) and runs from a clean state.
  virtual void Start();
  // Plays "name" at "volume" (0..1) after "delay" seconds. flag 1 restarts
  // the sound when it already plays; 0 leaves it playing.
  virtual bool Play(const std::wstring& name, float volume, float delay, int flag);
  // Forgets the sounds that have ended.
  virtual void Update();
  virtual void Pause();
  virtual void Resume();
  virtual void Stop(const std::wstring& name, float fade);
  virtual void StopAll(float fade);

  bool IsPaused() const { return mPaused; }
  // The sounds it holds that are still active (tests).
  int GetActiveCount() const;
  const std::vector<std::wstring>& GetSounds() const { return mNames; }

 private:
  CGameSoundSystem* mSound;
  std::vector<std::wstring> mNames;
  bool mPaused = false;
};

}  // namespace qvxgame

#pragma GCC visibility pop
