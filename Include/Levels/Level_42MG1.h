#pragma once
// A panel of ten grape-shaped buttons that toggle between up and down. Once
// the player knows the pattern (a story flag) the puzzle completes as soon
// as the buttons show it; before that every press shows a hint text.
#include <string>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/ToggleSet.h"

class CLevel_42MG1 : public CBaseLevel {
 public:
  static constexpr int kButtons = 10;
  enum EGrape : int { GRAPE_UP = 1, GRAPE_HOVER = 2, GRAPE_DOWN = 3 };

  struct SGrapeButton {
    qvxgame::CStaticObject3D* Up = nullptr;  // also the hovered model; not owned
    qvxgame::CStaticObject3D* Down = nullptr;
    qvxgame::CTriangleObject3D* Area = nullptr;
    int Hovered = 0;
  };

  CLevel_42MG1();

  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void RenderObject(SBackObject& entry) override;

  // Button i (0..9) as 1 up, 2 up and hovered, 3 down.
  int State(int i) const;

  int Started = 0;
  int PatternKnown = 0;
  SGrapeButton Buttons[kButtons];
  CToggleSet Pressed;  // 1 down, 0 up: the only state, drawn and tested

 private:
  bool HoverTest(int i, qvxgame::CMouseCursor* cursor, const qvxmath::Vec3& p);
  void Toggle(int i);
};
