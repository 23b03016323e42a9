#pragma once
// The story's first scene. Shortly after it starts it offers the difficulty
// choice to a profile that has none yet, and it runs the first tutorial
// messages: while one of them is up, only the object it talks about takes
// clicks.
#include <string>

#include "Levels/BaseLevel.h"

class CLevel_1 : public CBaseLevel {
 public:
  CLevel_1() = default;

  int OnAction(const std::wstring& name, int mode) override;
  int OpenTutorial(const std::wstring& name) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;

  // Seconds since "a_back_start", held at 10 once the offer has been made.
  float StartTimer = 0.0f;

 private:
  // The message of that name is up: it was the last one opened and the
  // scene is still in its tutorial mode.
  bool IsTutorialShown(const wchar_t* name) const;
};
