#pragma once
// Sounds and music by name, in volume groups. Sounds come from sound lists
// (XML, see docs/formats.md); each has a file, a group, a loop flag and a base
// volume. The volume heard is base x the sound's own volume x its group's.
//
// Without an audio device the system stays silent and IsNoSound() is true;
// every call then still answers, so the game runs on.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace kest::backend {
class IAudioDevice;
}

namespace qvxgame {

// Called once for every entry of a sound list, after it was loaded, with its
// index and the number of entries; a 0 result stops loading the list.
using SoundLoadCallback = int (*)(int index, int count);

// GetSoundState values: 0 and 1 are active.
enum ESoundState {
  SOUND_PLAYING = 0,  // playing, or waiting out its start delay
  SOUND_PAUSED = 1,
  SOUND_STOPPED = 2,
  SOUND_UNKNOWN = 3,  // no sound of that name
};

class CGameSoundSystem {
 public:
  CGameSoundSystem();
  virtual ~CGameSoundSystem();
  CGameSoundSystem(const CGameSoundSystem&) = delete;
  CGameSoundSystem& operator=(const CGameSoundSystem&) = delete;

  // Opens the audio device the environment asks for, with "groups" volume
  // groups (all at 1.0). False when no device opens: the system is then
  // silent (IsNoSound) but usable.
  bool Init(int groups);
  // The same with a given device (tests).
  bool Init(int groups, std::unique_ptr<kest::backend::IAudioDevice> device);
  void Release();
  bool IsNoSound() const;

  void SetVolume(int group, float value);
  float GetVolume(int group) const;
  int GetGroupCount() const { return static_cast<int>(mGroups.size()); }

  // Reads a sound list and loads its sounds. False when the list cannot be
  // read or has no "Sounds" root; a sound whose file is missing or damaged
  // is logged and left out, the others load.
  bool LoadFromXml(const std::wstring& file, SoundLoadCallback callback = nullptr);

  // Plays a sound once (or looped when its list entry says Loop) after
  // "delay" seconds. flag 1: a sound that is already playing starts again
  // from the beginning; 0: it is left playing. False for an unknown name
  // (logged once per name).
  bool PlaySound(const std::wstring& name, float delay, int flag);
  // Plays a sound looped, fading in over "fadeIn" seconds; flag as PlaySound.
  bool PlayLoop(const std::wstring& name, float fadeIn, int flag);
  // Stops a sound, fading out over "fade" seconds (0 = at once).
  bool StopSound(const std::wstring& name, float fade);
  void StopAll(float fade);
  int GetSoundState(const std::wstring& name) const;
  bool PauseSound(const std::wstring& name);
  bool ResumeSound(const std::wstring& name);
  bool UnPauseSound(const std::wstring& name) { return ResumeSound(name); }
  // The sound's own volume factor (1.0 until set); applies at once.
  bool SetSoundVolume(const std::wstring& name, float value);
  float GetSoundVolume(const std::wstring& name) const;
  bool HasSound(const std::wstring& name) const;

  // Pauses everything (the window lost focus); Resume restarts what Pause
  // stopped, leaving sounds paused by name paused.
  void Pause();
  void Resume();
  void UnPause() { Resume(); }
  bool IsPaused() const { return mPaused; }

  // Advances start delays and the device's clock (the video player calls
  // this every frame with the unscaled frame time).
  void Update(float dt);

  kest::backend::IAudioDevice* GetDevice() const { return mDevice.get(); }
  // The device channel a sound plays on, -1 when none (tests).
  int GetSoundChannel(const std::wstring& name) const;

 private:
  struct SSound {
    std::wstring name;
    std::wstring file;
    int group = 0;
    bool listLoop = false;
    float baseVolume = 1;
    float ownVolume = 1;
    int sample = -1;
    int channel = -1;
    bool pending = false;  // waiting out a delay
    float delayLeft = 0;
    bool pendingLoop = false;
    float pendingFade = 0;
    bool userPaused = false;
  };

  SSound* Find(const std::wstring& name);
  const SSound* Find(const std::wstring& name) const;
  bool Start(const std::wstring& name, float delay, float fadeIn, bool forceLoop, int flag);
  void StartNow(SSound& s, bool loop, float fadeIn);
  bool IsOnChannel(const SSound& s) const;
  float EffectiveVolume(const SSound& s) const;
  void ReportUnknown(const std::wstring& name) const;

  std::unique_ptr<kest::backend::IAudioDevice> mDevice;
  bool mNoSound = true;
  bool mPaused = false;
  std::vector<float> mGroups;
  std::map<std::wstring, SSound> mSounds;  // by lower-case name
  std::map<int, std::wstring> mChannelOwner;
  mutable std::set<std::wstring> mReportedUnknown;
};

}  // namespace qvxgame

#pragma GCC visibility pop
