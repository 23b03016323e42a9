#pragma once
// A round picture cut into three rings of pieces (8, 6 and 3). The player
// picks a piece and then another of the same ring; the two swap places by
// turning about the picture's centre. A piece that reaches its own place
// locks; with all 17 home the puzzle is solved.
#include <string>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/PickPair.h"

class CLevel_36_MG : public CBaseLevel {
 public:
  struct SRingPiece {
    qvxgame::CStaticObject3D* Model = nullptr;  // not owned
    qvxgame::CStaticObject3D* Highlight = nullptr;
    qvxgame::CTriangleObject3D* Area = nullptr;
    float Angle = 0.0f;  // the place it stands at now
    float HomeAngle = 0.0f;
    float Turned = 0.0f;      // of the running turn
    float TurnTarget = 0.0f;  // its whole amount; both 0 when still
    float TurnSpeed = 0.0f;   // signed, radians per second
    int Hover = 0;
    int Selected = 0;
    int Active = 1;  // 0 once locked home
    bool IsTurning() const { return Turned != TurnTarget; }
    bool IsHome() const { return !IsTurning() && Angle == HomeAngle; }
  };
  // Ring codes: 3 outer, 2 middle, 1 inner.
  struct SRing {
    int Code = 0;
    int First = 0;  // index of its first piece in Pieces
    int Count = 0;
  };

  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void RenderObject(SBackObject& entry) override;

  // a - b brought into [-pi, pi].
  static float SwapDifference(float a, float b);

  int Running = 0;
  SRingPiece Pieces[17];  // outer 0..7, middle 8..13, inner 14..16
  static const SRing kRings[3];
  CPickPair Selection;  // the first pick, as an index into Pieces
  int SelectedRing = -1;

 private:
  void Build();
  void Scramble();
  void TurnBy(SRingPiece& piece, float x);
  void StartTurn(SRingPiece& piece, float x);
  bool UpdateTurn(SRingPiece& piece, float dt);
  bool HoverTest(SRingPiece& piece, qvxgame::CMouseCursor* cursor);
  void SwapInstant(int a, int b);
  void DrawPiece(SRingPiece& piece);
};
