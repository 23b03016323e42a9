#pragma once
// Four columns of four turning sections. A click turns a section a quarter,
// shown as four frames of a 16-frame cycle; a column whose four sections
// all stand at frame 0 is solved, stops reacting and runs its action.
#include <string>

#include "Levels/BaseLevel.h"

class CLevel_25 : public CBaseLevel {
 public:
  struct SColumnSection {
    int Current = 0;  // frame 0..15
    int Target = 0;
    int Moving = 0;                             // current and target differed at the last step
    qvxgame::CStaticObject3D* Frames[16] = {};  // not owned
    bool IsIdle() const { return Current == Target; }
    void StartQuarterTurn();
    void FrameStep();
  };

  static constexpr float kFramesPerSecond = 12.5f;

  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  // The pattern's fixed-step accumulator: no visible effect.
  virtual void UpdateFixedStep(float dt, int arg);
  void RenderObject(SBackObject& entry) override;

  // Index 4 x (column - 1) + (section - 1).
  SColumnSection Sections[16];
  qvxgame::CTriangleObject3D* Areas[16] = {};
  int Active[16] = {};
  float FrameTimer = 0.0f;
  int Cooldown = 0;
  int Skip = 0;
  int Ticks = 0;  // since the scene started

 private:
  void Reset();
  void Tick();
  void Turn(int section);
};
