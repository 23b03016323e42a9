#pragma once
// A sliding puzzle: eight animal figures on nine places joined by a fixed
// graph, one place free; a click on a figure next to the free place slides
// it there. A figure at home lights up and opens its door, one that leaves
// closes it; with all eight home the puzzle is solved.
#include <string>
#include <vector>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/TimedMove.h"

class CLevel_50_MG1 : public CBaseLevel {
 public:
  struct SSlidePlace;
  struct SSlideFigure {
    qvxgame::CStaticObject3D* Model = nullptr;  // not owned
    qvxgame::CStaticObject3D* Highlight = nullptr;
    qvxgame::CTriangleObject3D* Area = nullptr;
    CTimedMove Move;
    SSlidePlace* From = nullptr;
    SSlidePlace* To = nullptr;
    qvxmath::Vec3 Home;
    int Id = 0;
    int Lit = 0;  // the highlight is drawn this frame
    float Pulse = 0.0f;
    qvxmath::Vec3 Position() const;
    void MoveToPosition(const qvxmath::Vec3& p);
    bool AtHome() const;
  };
  struct SSlidePlace {
    qvxmath::Vec3 Position;
    std::vector<SSlidePlace*> Neighbours;
    SSlideFigure* Occupant = nullptr;
    // The figure on its way here: a place is taken from the moment a move
    // toward it starts, so no two figures can end on one place.
    SSlideFigure* Reserved = nullptr;
    bool IsFree() const { return !Occupant && !Reserved; }
  };
  enum EState : int { STATE_INACTIVE = 0, STATE_PLAYING = 1, STATE_SKIPPED = 2 };

  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;

  int State = STATE_INACTIVE;
  int HomeCount = 0;
  int DoorFigure = 0;
  int DoorOpens = 0;
  SSlideFigure Figures[8];
  SSlidePlace Places[9];

 private:
  void Build();
  void Scramble();
  void UpdatePlace(SSlidePlace& place, float dt, qvxgame::CMouseCursor* cursor);
};
