#pragma once
// A scene's or chapter's ambient loops and music. Each entry is either a
// continuous loop or a sound repeated with random pauses between plays.
// Stopping all keeps the entries so Restart can bring them back; stopping one
// by name forgets it.
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace qvxgame {

class CGameCore;
class CGameSoundSystem;

class CGManagerAmbientSound {
 public:
  explicit CGManagerAmbientSound(CGameCore* core);
  explicit CGManagerAmbientSound(CGameSoundSystem* sound);
  virtual ~CGManagerAmbientSound();
  CGManagerAmbientSound(const CGManagerAmbientSound&) = delete;
  CGManagerAmbientSound& operator=(const CGManagerAmbientSound&) = delete;

  // Forgets every entry (stopping none).
  virtual void Start();
  // Plays "name" at "volume", fading in over "fadeIn" seconds (the same time
  // is its fade when it is stopped with a fade; 1 s when 0).
  // repeat 0: a continuous loop. repeat 1: played once, then again after a
  // pause drawn between pauseMin and pauseMax seconds, without end.
  // Playing a name the manager holds already replaces its settings; a loop
  // that already plays is not restarted.
  virtual bool Play(const std::wstring& name, float volume, float fadeIn, int repeat, float pauseMin, float pauseMax);
  virtual void Update(float dt);
  // Starts every held entry again (after StopAll).
  virtual void Restart();
  virtual void Stop(const std::wstring& name, float fade);
  // Stops every entry, with each entry's fade or at once; entries are kept.
  virtual void StopAll(bool withFade);
  void FadeOut() { StopAll(true); }
  virtual void Pause();
  virtual void Resume();

  bool IsPaused() const { return mPaused; }
  int GetEntryCount() const { return static_cast<int>(mEntries.size()); }
  // Entries started and not stopped (tests).
  int GetRunningCount() const;

 private:
  struct SEntry {
    std::wstring name;
    float volume = 1;
    float fadeIn = 0;
    int repeat = 0;
    float pauseMin = 0, pauseMax = 0;
    bool running = false;
    bool waiting = false;  // repeat: between two plays
    float wait = 0;
  };
  void Launch(SEntry& e, int flag);
  float NextPause(const SEntry& e);

  CGameSoundSystem* mSound;
  std::vector<SEntry> mEntries;
  bool mPaused = false;
};

}  // namespace qvxgame

#pragma GCC visibility pop
