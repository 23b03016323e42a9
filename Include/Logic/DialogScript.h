#pragma once
// The timeline of one scripted talk of the panel's characters: spoken
// sounds started at set times, subtitles that fade in and out over a second
// at each end, "talk" intervals while the speaking character shows, chapter
// actions fired at set times and skip points the player can jump to. The
// panel makes one per talk, updates it every frame, draws the subtitle with
// the alpha it gives, and clears and deletes it once it has finished.
#include <string>
#include <vector>

#include "qvxgame/TextManager.h"

class CBaseEpisod;

struct SDialogTalk {
  float Time1 = 0.0f;
  float Time2 = 0.0f;
};

struct SDialogText {
  float Time1 = 0.0f;
  float Time2 = 0.0f;
  std::wstring Text;
  qvxgame::SInitInfoKeyText Key;  // section "k_dialog"
};

struct SDialogEvent {
  float Time = 0.0f;
  std::wstring Name;
};

class CDialogScript {
 public:
  CDialogScript() = default;

  // False when the file does not load or has no "Dialog" root.
  bool Load(const std::wstring& file);
  void Update(float dt, CBaseEpisod* episode);
  void Skip();
  void Finish();
  float GetTextAlpha() const;
  std::wstring GetCurrentText() const;
  void ReLoadTexts();
  void Clear();

  int CurrentTalk = -1;
  std::vector<SDialogTalk> Talks;
  std::vector<SDialogText> Texts;
  std::vector<SDialogEvent> Sounds;
  std::vector<SDialogEvent> Actions;
  std::vector<float> SkipTimes;  // each point 0.1 s before its time in the file
  float Time = 0.0f;
  float EndTime = 0.0f;
  int Active = 1;
  int TalkStarted = 0;
  int TalkStopped = 0;
  int Finished = 0;

 private:
  // An event fires in the update whose time span (old, new] holds it; the
  // first update after loading also takes the events at time 0.
  bool InSpan(float time, float from, float to) const;
  void StopSpokenSounds(float fade);
  bool mFromStart = true;
};
