#pragma once
// Six vertical ornament strips that repeat every four steps. Eight buttons
// each shift one or two strips a step up or down; the puzzle is solved when
// every strip stands at step 0, where the ornament lines up.
#include <string>

#include "Interface/Button.h"
#include "Levels/BaseLevel.h"
#include "Levels/Pieces/TimedMove.h"

class CLevel_35_MG1 : public CBaseLevel {
 public:
  struct SOrnamentStrip {
    qvxgame::CStaticObject3D* Model = nullptr;  // not owned
    int Step = 0;                               // 0..3
    CTimedMove Move;                            // eased, on z
    float BaseZ = 0.0f;
    // A step up or down, wrapping round the four steps.
    void Shift(bool up);
    void SetStep(int step);
    void Update(float dt);
  };
  class CMyButton : public CButton {
   public:
    int Up = 1;  // 1 up, 0 down
    SOrnamentStrip* StripA = nullptr;
    SOrnamentStrip* StripB = nullptr;
  };

  static constexpr float kStepHeight = 77.0f;
  static constexpr float kRepeat = 308.0f;  // the ornament repeats every four steps

  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void RenderObject(SBackObject& entry) override;

  int Running = 0;
  SOrnamentStrip Strips[6];
  CMyButton Buttons[8];

 private:
  void Build();
};
