#pragma once
// A hidden-object scene that teaches the panel's items: take the weight
// from the panel (the close-up stays shut meanwhile), then use it in the
// scene.
#include <string>

#include "Levels/BaseLevel.h"

class CLevel_10_Hog : public CBaseLevel {
 public:
  CLevel_10_Hog() = default;

  int OnAction(const std::wstring& name, int mode) override;
  int OpenTutorial(const std::wstring& name) override;
  void OnPanelItemCleared(const std::wstring& item) override;
  void RenderObject(SBackObject& entry) override;
};
