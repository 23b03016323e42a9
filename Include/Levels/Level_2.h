#pragma once
// The scene before the first hidden-object scene: one message points at the
// entrance to it, and while it is up only that entrance takes clicks.
#include <string>

#include "Levels/BaseLevel.h"

class CLevel_2 : public CBaseLevel {
 public:
  CLevel_2() = default;

  int OnAction(const std::wstring& name, int mode) override;
  int OpenTutorial(const std::wstring& name) override;
};
