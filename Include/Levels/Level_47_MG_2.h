#pragma once
// Ten broken wires, each with two loose ends: clicking one end and then the
// other end of the same wire shows it whole. A right click, or a click on
// the opposite end of another wire, drops the selection. Done when all ten
// wires are whole.
#include <string>

#include "Levels/BaseLevel.h"

class CLevel_47_MG_2 : public CBaseLevel {
 public:
  static constexpr int kWires = 10;

  struct SWireEnd {
    qvxgame::CTriangleObject3D* Area = nullptr;  // not owned
    int Available = 0;
  };

  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void RenderObject(SBackObject& entry) override;

  int Running = 0;
  SWireEnd FirstEnds[kWires];   // "T_Provod%d-1"
  SWireEnd SecondEnds[kWires];  // "T_Provod%d-2"
  int SelectedSide = 0;         // 0 none, 1 a first end, 2 a second end
  int SecondSide = 0;
  int SelectedWire = -1;
  int Joined = 0;

 private:
  // The end clicked this frame, as its wire (0..9) and side (1, 2); -1 none.
  int FindClickedEnd(const qvxmath::Vec3& p, int& side) const;
  void Join(int wire);
  void DropSelection();
};
