#pragma once
// A close-up of three vertebrae of a spine. Each steps through a cycle of
// four places; a click moves a vertebra one place on, and the second and
// third drag the one above them along. Solved when all three stand home.
#include <string>

#include "Levels/Pieces/TimedMove.h"
#include "Regions/BaseRegion.h"

class CRegion_37_1 : public CBaseRegion {
 public:
  struct SVertebra {
    qvxgame::CStaticObject3D* Model = nullptr;  // not owned
    qvxgame::CStaticObject3D* Highlight = nullptr;
    qvxgame::CTriangleObject3D* Area = nullptr;
    qvxmath::Vec3 Places[4];  // place 3 is place 1, the home
    qvxmath::Vec3 HighlightOffset, AreaOffset;
    int Current = 0;
    int Previous = 0;
    CTimedMove Move;  // one second, eased
    float Glow = 0.0f;
    SVertebra* Linked = nullptr;

    void SetPosition(const qvxmath::Vec3& p);
    void Advance();
    bool IsHome() const { return !Move.IsMoving() && (Current == 1 || Current == 3); }
  };

  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void RenderObject(SBackObject& entry) override;

  SVertebra Vertebrae[3];
  int Running = 0;

 private:
  void Build();
  void UpdateVertebra(SVertebra& v, float dt, qvxgame::CMouseCursor* cursor);
};
