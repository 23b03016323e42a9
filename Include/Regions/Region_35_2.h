#pragma once
// A close-up of a piece of furniture: five chips of three kinds on five
// places in a row and two buttons. The left button turns the chips on places
// 0, 1 and 2 one step, the right one those on places 2, 3 and 4; solved when
// every place holds a chip of the kind it wants.
#include <string>

#include "Interface/Button.h"
#include "Levels/Pieces/PlaceMap.h"
#include "Levels/Pieces/TimedMove.h"
#include "Regions/BaseRegion.h"

class CRegion_35_2 : public CBaseRegion {
 public:
  struct SChip {
    qvxgame::CStaticObject3D* Model = nullptr;  // not owned
    CTimedMove Move;
    int Kind = 0;
  };

  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void RenderObject(SBackObject& entry) override;

  bool IsSolved() const;

  CButton Buttons[2];
  SChip Chips[5];
  CPlaceMap Places;  // which chip stands on each place
  qvxmath::Vec3 PlacePositions[5];
  int Running = 0;

 private:
  void SetUp();
  void MoveChip(int chip, int place);
  void Turn(int first, bool forward);
};
