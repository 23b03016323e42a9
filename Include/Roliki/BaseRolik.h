#pragma once
// A video clip of the story. For now only what the step machine needs of
// it: made at start-up with its name and clip file, the clip file read when
// its step starts, then updated until it is finished. No video is played
// yet, so a started clip is finished at its first update.
#include <string>

#include "qvxgame/BaseObject.h"

class CBaseRolik : public qvxgame::CBaseObject {
 public:
  CBaseRolik(qvxgame::CGameCore* core, const std::wstring& name, const std::wstring& file);
  ~CBaseRolik() override;

  // Loaded := 1; 1.
  int Load(int flags) override;
  // Loaded := 0; 1.
  int UnLoad(int flags) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  virtual void Layout();
  virtual void RefreshTexts();
  // Reads "Data\Roliki\" + file (File when empty): 1, or 0 when the file
  // does not load or has no "Rolik" root.
  virtual int LoadFromXML(const std::wstring& file, int flags);
  virtual int Reload(int flags);
  virtual int Start();

  bool IsFinished() const;
  bool IsLoaded() const { return Loaded != 0; }
  void Stop(int sounds) override;

  std::wstring File;
  int Loaded = 0;
  float Time = 0.0f;
  int Phase = 0;
  int HideOnLevel = 0;
  float TimeToHide = 2.0f;  // seconds of the fade over the next level
};
