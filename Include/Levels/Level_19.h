#pragma once
// A scene whose view, once per start while its flag is set, comes from a
// zoomed and shifted framing back to normal over two seconds.
#include <string>

#include "Levels/BaseLevel.h"

class CLevel_19 : public CBaseLevel {
 public:
  CLevel_19() = default;

  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void UpdateLevelObjects(float dt) override;
  void RenderObject(SBackObject& entry) override;
  virtual void UpdateFixedStep(float dt, int arg);

  float OffsetX = 0.0f;
  float OffsetZ = 0.0f;
  float Scale = 1.0f;
  float Timer = 0.0f;
  int Moving = 0;
};
