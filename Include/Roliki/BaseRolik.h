#pragma once
// A video clip of the story: a video drawn on the screen, an optional sound
// and music track started with it, and timed subtitles shown in the clip
// interface (letterbox bars, skip button, subtitle line, closing black-out).
// Made at start-up with its name and clip file ("Data\Roliki\" + File);
// the clip file is read when the clip is about to play.
#include <string>
#include <vector>

#include "qvxgame/BaseObject.h"
#include "qvxgame/TextManager.h"

namespace qvxgame {
class CMouseCursor;
class CVideoObject3D;
}  // namespace qvxgame

// What a clip needs of the clip interface form.
class IRolikInterface {
 public:
  virtual ~IRolikInterface() = default;
  // Skip enabled and opaque, fade progress 1, not fading, no subtitle.
  virtual void Reset() = 0;
  virtual void SetBarHeight(float height) = 0;
  virtual void SetText(const std::wstring& text) = 0;
  virtual void SetTextAlpha(float alpha) = 0;
  // Starts the closing fade once; later calls do nothing.
  virtual void StartFadeOut() = 0;
  // The closing fade has ended.
  virtual bool IsFadedOut() const = 0;
  virtual float GetFadeTime() const = 0;
  // True in the frame the skip button was pressed (the fade then starts).
  virtual bool Update(float dt, qvxgame::CMouseCursor* cursor) = 0;
  // blackOut false: drawn as if no fade were running (no black-out).
  virtual void Render(bool blackOut) = 0;
};

// The game's clip interface, null while the game has none.
IRolikInterface* GetRolikInterface();

// One subtitle: shown while Time1 < Time < Time2.
struct SRolikText {
  std::wstring Text;
  qvxgame::SInitInfoKeyText Key;
  float Time1 = 0.0f;
  float Time2 = 0.0f;
};

class CBaseRolik : public qvxgame::CBaseObject {
 public:
  CBaseRolik(qvxgame::CGameCore* core, const std::wstring& name, const std::wstring& file);
  ~CBaseRolik() override;
  CBaseRolik(const CBaseRolik&) = delete;
  CBaseRolik& operator=(const CBaseRolik&) = delete;

  using qvxgame::CBaseObject::Load;
  // Makes the video object when there is none; Loaded := 1. 1.
  int Load(int flags) override;
  long Render() override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  // Subtitles cleared and the video deleted (Loaded unchanged).
  void Release(int flags = 0) override;
  // Loaded := 0 and the video deleted. 1.
  int UnLoad(int flags) override;
  void SetAlpha(float alpha) override;
  void Pause() override;
  void UnPause() override;

  // The offsets that centre a 1024 x 768 area in the interface.
  virtual void Layout();
  // Subtitle texts again from the text manager (after a language change).
  virtual void RefreshTexts();
  // Reads "Data\Roliki\" + file (File when empty) and makes the video:
  // 1, or 0 when the file does not load or has no "Rolik" root.
  virtual int LoadFromXML(const std::wstring& file, int flags);
  virtual int Reload(int flags);
  // Playback starts at the next Update. 0.
  virtual int Start();

  bool IsFinished() const;
  bool IsLoaded() const { return Loaded != 0; }
  // Stops the video; with "sounds" also the clip's sound and music.
  void Stop(int sounds) override;

  std::wstring File;
  int Loaded = 0;
  qvxgame::CVideoObject3D* Video = nullptr;
  float Time = 0.0f;
  int Loop = 0;
  std::vector<SRolikText> Texts;
  int CurrentText = -1;
  float TimeEnd = 1000.0f;
  float TimeEnd2 = 0.0f;
  std::wstring SoundName;
  std::wstring MusicName;
  float Aspect = 0.5f;
  int Phase = 0;  // -1 started, waiting for the first update; 1 playing
  std::wstring VideoName;
  std::wstring VideoFile;
  float OffsetX = 0.0f, OffsetY = 0.0f;
  float PrevOffsetX = 0.0f, PrevOffsetY = 0.0f;
  int HideOnLevel = 0;
  int BlackEnd = 1;
  float TimeToHide = 2.0f;  // seconds of the fade over the next level
  int EpisodeFlag = 0;
  float VolumeAmbienBack = 0.0f;

  // Tests put a stand-in interface here; null uses the game's.
  IRolikInterface* InterfaceOverride = nullptr;

 private:
  IRolikInterface* Ui() const { return InterfaceOverride ? InterfaceOverride : GetRolikInterface(); }
  void DeleteVideo();
  void StopSounds();
};
