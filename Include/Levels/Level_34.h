#pragma once
// A scene that trembles while its scripts ask: the tremble rises to full
// strength over a second, and after the stop calms down over another.
#include <string>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/SceneView.h"

class CLevel_34 : public CBaseLevel {
 public:
  enum { STILL = 0, RISING = 1, FALLING = 2 };

  CLevel_34() = default;

  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void RenderObject(SBackObject& entry) override;

  int Mode = STILL;
  float Strength = 0.0f;
  // The shake towards random points, at most 5 units away at full level.
  CViewShake Shake;
};
