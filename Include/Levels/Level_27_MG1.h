#pragma once
// Eight chips of four colours on eight places in a row of three overlapping
// crosses (four places each, neighbours sharing two). Releasing the button
// over a cross turns it a quarter and carries its four chips one place on.
// Solved when places 0 and 1 hold the two chips of colour 0, places 2 and 3
// those of colour 1, and so on. The middle cross's gear shows once the lock
// part has been used here.
#include <string>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/PlaceMap.h"
#include "Levels/Pieces/TimedMove.h"

class CLevel_27_MG1 : public CBaseLevel {
 public:
  struct SFishkaPair {
    qvxgame::CStaticObject3D* Effect = nullptr;  // not owned
    qvxgame::CStaticObject3D* Chip = nullptr;
    int Colour = 255;
    void SetPosition(const qvxmath::Vec3& p);
  };
  struct SKrest {
    qvxgame::CStaticObject3D* Cross = nullptr;  // not owned
    qvxgame::CStaticObject3D* CrossShadow = nullptr;
    qvxgame::CStaticObject3D* Gear = nullptr;
    qvxgame::CStaticObject3D* GearShadow = nullptr;
    qvxgame::CStaticObject3D* CentreEffect = nullptr;
    qvxgame::CTriangleObject3D* Area = nullptr;
    int Step = 0;  // quarter turns, 0..3
  };
  struct STurnSlot {
    qvxmath::Vec3 Position;
    int Place = -1;
  };

  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  // The pattern's fixed-step accumulator: no visible effect.
  virtual void UpdateFixedStep(float dt, int arg);
  void RenderObject(SBackObject& entry) override;

  // The point b + (a - b) t bulged sideways by k times the distance at the
  // middle: a move from b to a.
  static qvxmath::Vec3 Arc(const qvxmath::Vec3& a, const qvxmath::Vec3& b, float t, float k);
  // A cross's places in turning order (a cycle around the cross).
  static void TurnOrder(int cross, int out[4]);
  bool IsSolved() const;

  int TurningCross = -1;
  int Active = 0;
  float Intro = -1.0f;  // -1 idle; 0..1 while chips and gear fade in
  CTimedMove Turn;      // the clock of the running quarter turn
  int SkipPending = 0;
  int Skipping = 0;
  int Won = 0;
  SFishkaPair Chips[8];
  CPlaceMap Places;
  qvxmath::Vec3 Homes[8];
  qvxmath::Vec3 SkipStarts[8];
  float SkipTimer = 0.0f;
  float SkipAngle = 0.0f;
  int SkipStage = 0;
  SKrest Crosses[3];
  STurnSlot TurnSlots[4];

 private:
  void SetUp();
  void InitState();
  void Scramble();
  void UpdateInput(qvxgame::CMouseCursor* cursor);
  void UpdateTurn(float dt);
  void UpdateSkip(float dt);
  void Win();
};
