#pragma once
// Eight picture parts (four figures, each small and big) on eight places:
// four ring places round a centre button, each with a partner place. A click
// on a part swaps the pair of places it belongs to; the centre button turns
// the four ring places one on. The scene file's layout is the solution; the
// class scrambles it at every start.
#include <memory>
#include <string>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/PlaceMap.h"
#include "Levels/Pieces/TimedMove.h"

class CLevel_4_MG : public CBaseLevel {
 public:
  // The centre button: it takes a press once, then rests for a second.
  struct SCenterButton {
    int Pressed = 0;
    qvxgame::CStaticObject3D* Normal = nullptr;  // not owned
    qvxgame::CStaticObject3D* PressedModel = nullptr;
    qvxgame::CTriangleObject3D* Area = nullptr;
    int Clicked = 0;
    int Hovered = 0;
    float Timer = 0.0f;
    void Update(float dt, qvxgame::CMouseCursor* cursor);
    void Render();
    int TakeClicked();
  };
  enum EState : int { STATE_SWAP = 0, STATE_RING = 2, STATE_WAIT = 3, STATE_SKIP = 4 };

  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  // The pattern's fixed-step accumulator: no visible effect.
  virtual void UpdateFixedStep(float dt, int arg);
  void UpdateLevelObjects(float dt) override;

  // Place i holds part i + 4 and place i + 4 holds part i.
  bool IsSolved() const;

  bool PartChanged = false;
  qvxmath::Vec3 RingPositions[4];  // places 0..3
  qvxmath::Vec3 PairPositions[4];  // places 4..7
  int PositionsRead = 0;
  CPlaceMap Places;
  qvxgame::CTriangleObject3D* ClickMeshes[8] = {};
  std::unique_ptr<SCenterButton> CentreButton;
  int State = STATE_WAIT;
  int Active = 0;
  CTimedMove Move;  // the clock of a swap, a turn or the skip's fade (one second)
  qvxgame::CStaticObject3D* Parts[8] = {};
  int Clicked = -1;

 private:
  void SetupParts();
  void UpdateSwap(float dt);
  void UpdateRing(float dt);
  void PartHome(int number);
  void PutPartsInPlaces();
};
