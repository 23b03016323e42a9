#pragma once
// Ten stone skulls on ten places of a ring, each shifted two places from
// where it belongs. A click lifts a skull; a click on one of the two skulls
// four places away on either side swaps the pair; a click on the lifted
// skull puts it down again. Solved when every skull is back on its place.
#include <string>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/PlaceMap.h"
#include "Levels/Pieces/TimedMove.h"

namespace ParticleEngine {
class CParticleEffect;
}

class CLevel_24_MG15 : public CBaseLevel {
 public:
  struct SCherep {
    enum EState : int { RESTING = 0, RISING = 1, HOVERING = 3, MOVING = 4 };
    int State = RESTING;
    qvxgame::CStaticObject3D* BlinkModel = nullptr;  // not owned
    qvxgame::CStaticObject3D* StoneModel = nullptr;
    qvxgame::CTriangleObject3D* HitArea = nullptr;
    ParticleEngine::CParticleEffect* Effect = nullptr;
    qvxmath::Vec3 Home;
    qvxmath::Vec3 Base;  // the top of the rise, the centre of the hovering
    CTimedMove Move;
    float HoverTime = 1.0f;
    float BlinkTarget = 1.0f;
    float Blink = 1.0f;
    int HoverUp = 1;

    void Reset();
    bool CanClick(const qvxmath::Vec3& point) const;
    void SetPosition(const qvxmath::Vec3& p);
    qvxmath::Vec3 GetPosition() const;
    void RenderBlink();
    void UpdateBlink(float dt);
    void MoveTo(const qvxmath::Vec3& p);
    void StartHover();
    void Lift();
    bool IsIdle() const { return State == RESTING; }
    void Update(float dt);
  };

  static const qvxmath::Vec3 kLift;

  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;

  // Ring index i holds skull (i + 4) mod 10 when solved.
  bool AllHome() const;

  int Active = 0;
  SCherep Skulls[10];
  CPlaceMap Ring;  // the skull standing at each ring index
  int Selected = -1;
  float WaitTime = 0.0f;
  float WaitLimit = 0.0f;

 private:
  void BindSkulls();
  void Scramble();
  void SwapMove(int partnerIndex);
  void Control(float dt, qvxgame::CMouseCursor* cursor);
  void Win();
};
