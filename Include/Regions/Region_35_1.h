#pragma once
// A close-up with four slots joined in a ring by four curved tracks and
// three snake figures in three of them. A click on a figure slides it along
// a track into the neighbouring free slot; solved when each figure stands
// in its own slot.
#include <memory>
#include <string>

#include "Interface/Button.h"
#include "Regions/BaseRegion.h"

namespace qvxgame {
class CPointObject3D;
}

class CRegion_35_1 : public CBaseRegion {
 public:
  // A figure is a scene button that can be carried along a track.
  class CCustomButton : public CButton {
   public:
    // Its normal, hover and pressed models and its pick area to p.
    void MoveTo(const qvxmath::Vec3& p);
  };

  struct SSplineSlot {
    enum EDirection : int { STILL = 0, FORWARD = 1, BACKWARD = 2 };
    SSplineSlot* Previous = nullptr;
    SSplineSlot* Next = nullptr;
    qvxgame::CPointObject3D* ForwardTrack = nullptr;   // to the next slot; not owned
    qvxgame::CPointObject3D* BackwardTrack = nullptr;  // from the previous slot, walked end to start
    int FromPoint = 0;
    int ToPoint = 0;
    float Speed = 15.0f;  // segments a second
    float T = 0.0f;
    CCustomButton* Figure = nullptr;  // standing here or leaving from here
    int Direction = STILL;
  };

  CRegion_35_1();
  ~CRegion_35_1() override;

  int Load(int flags) override;
  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void RenderObject(SBackObject& entry) override;

  // The figure (1..3) standing in slot s (0..3), 0 when it is empty.
  int FigureIn(int s) const;
  bool IsSolved() const;

  int Running = 0;
  int Moving = 0;
  SSplineSlot Slots[4];
  CCustomButton Figures[3];
  std::unique_ptr<qvxgame::CPointObject3D> Tracks[4];  // "P_B35R1spline1".."4"

 private:
  void Build();
  void UpdateSlot(SSplineSlot& slot, float dt, qvxgame::CMouseCursor* cursor);
  void StartMove(SSplineSlot& slot, int direction);
  void Walk(SSplineSlot& slot, float dt, qvxgame::CPointObject3D* track, bool backward);
};
