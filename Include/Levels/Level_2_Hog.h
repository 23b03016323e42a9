#pragma once
// The first hidden-object scene teaches the word list, the red (complex)
// items, and the knife that is found, taken from the panel and used. The
// red-item message can be clicked away only after it has been up a second.
#include <string>

#include "Levels/BaseLevel.h"

class CLevel_2_Hog : public CBaseLevel {
 public:
  CLevel_2_Hog() = default;

  int OnAction(const std::wstring& name, int mode) override;
  int OpenTutorial(const std::wstring& name) override;
  void OnPanelItemCleared(const std::wstring& item) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void RenderObject(SBackObject& entry) override;

  // Seconds the red-item message has been up.
  float RedHintTimer = 0.0f;
};
