#pragma once
// Six picture symbols on six points of a board; each of four buttons moves
// the three symbols on its own three points one step along its cycle. The
// points are shared between buttons, so the symbols can be brought to their
// goal points; a symbol glows while it stands on its goal, and the puzzle is
// solved when all six do.
#include <string>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/PlaceMap.h"
#include "Levels/Pieces/TimedMove.h"

class CLevel_55_MG7 : public CBaseLevel {
 public:
  struct SSymbolPiece {
    qvxgame::CStaticObject3D* Model = nullptr;  // not owned
    CTimedMove Move;
    qvxmath::Vec3 Current;
    qvxmath::Vec3 Goal;
    float Glow = 0.0f;
  };
  struct SSymbolButton {
    qvxgame::CStaticObject3D* Down = nullptr;  // not owned
    qvxgame::CStaticObject3D* Up = nullptr;
    qvxgame::CStaticObject3D* Highlight = nullptr;
    qvxgame::CTriangleObject3D* Area = nullptr;
    int Hover = 0;
    float Glow = 0.0f;
    int PrevUp = 1;
    int IsUp = 1;
    bool WasPressed() const { return PrevUp == 1 && IsUp == 0; }
  };
  struct SSymbolRing {
    int Button = 0;   // index into Buttons
    int Points[3]{};  // P1, P2, P3: board points 0..5
  };

  CLevel_55_MG7();

  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void RenderObject(SBackObject& entry) override;

  SSymbolPiece Pieces[6];
  SSymbolButton Buttons[4];  // buttons 01..04
  SSymbolRing Rings[4];
  CPlaceMap Board;  // which piece stands on each board point
  int Started = 0;
  int SymbolsHidden = 0;
  int Solved = 0;
  int Skipped = 0;
  int AllIdle = 1;

 private:
  void SetUp();
  void UpdateButton(SSymbolButton& button, float dt, qvxgame::CMouseCursor* cursor);
  void UpdatePiece(SSymbolPiece& piece, float dt);
  void TurnRing(const SSymbolRing& ring);
  bool AllOnGoals() const;
};
