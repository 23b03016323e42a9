#pragma once
// A beam balance: seven weights (1, 2, 3, 5, 10, 15, 20) on a shelf on the
// left, ten stones on a shelf on the right. A click sends a weight to the
// left pan or a stone to the right pan, and back. The beam swings toward
// the heavier side as a damped spring and the pans and their loads follow
// it. Solved when both pans carry exactly 37 and the beam has come to rest.
#include <string>

#include "Levels/BaseLevel.h"

class CLevel_41_MG25 : public CBaseLevel {
 public:
  static constexpr int kWeights = 7;
  static constexpr int kStones = 10;
  enum EItemState : int { ON_SHELF = 0, ON_PAN = 1, FLYING = 3 };

  struct SChasha {
    qvxgame::CStaticObject3D* Model = nullptr;  // not owned
    qvxgame::CStaticObject3D* Front = nullptr;  // moves with the pan, drawn over its load
    qvxgame::CTriangleObject3D* HitArea = nullptr;
    qvxmath::Vec3 Rest;
    qvxmath::Vec3 HitOffset;
    float Mass = 0.0f;  // what has landed on it

    void SetPosition(const qvxmath::Vec3& p);
    // Where the pan stands now minus where it rests.
    qvxmath::Vec3 Shift() const;
  };

  // What weights and stones share: a model on the shelf and in flight, a
  // model on the pan, their click meshes and the flight between them.
  struct SBalanceItem {
    qvxgame::CStaticObject3D* Model = nullptr;  // not owned
    qvxgame::CStaticObject3D* Shadow = nullptr;
    qvxgame::CStaticObject3D* PanModel = nullptr;
    qvxgame::CTriangleObject3D* HitArea = nullptr;
    qvxgame::CTriangleObject3D* PanHitArea = nullptr;
    qvxmath::Vec3 To, From;
    qvxmath::Vec3 Shelf;   // Model's place at scene start
    qvxmath::Vec3 PanPos;  // PanModel's place at scene start
    SChasha* Pan = nullptr;
    int State = ON_SHELF;
    int Hover = 0;
    float T = 0.0f;  // flight progress; 0 not flying
    float Mass = 0.0f;

    bool HitTest(const qvxmath::Vec3& point) const;
    // Starts a flight to p (taking the item's mass off its pan first).
    void MoveTo(const qvxmath::Vec3& p);
    void MoveToShelf() { MoveTo(Shelf); }
    void MoveToPan();
    void Animate(float dt);
    // Ends a running flight at once, as its last frame would.
    void Land();
    void PlaceOnPan(float dx, float zOff, float sign);

   protected:
    virtual bool CanFly() const { return Model != nullptr; }
    void RenderDrawn(qvxgame::CStaticObject3D* drawn) const;
  };

  struct SGirya : SBalanceItem {
    void Render() const;

   protected:
    bool CanFly() const override { return Model != nullptr && PanModel != nullptr; }
  };

  struct SKamen : SBalanceItem {
    int Hidden = 0;
    void Render() const;
  };

  struct SPerekladina {
    qvxgame::CStaticObject3D* Beam = nullptr;  // not owned
    qvxgame::CStaticObject3D* Pointer = nullptr;
    SChasha LeftPan, RightPan;
    float AngularVelocity = 0.0f;
    float Angle = 0.0f;  // radians
    float TargetAngle = 0.0f;
    float MassDiff = 0.0f;
    float LastMassDiff = 0.0f;
    SGirya* Weights = nullptr;
    SKamen* Stones = nullptr;
    float Acceleration = 0.0f;

    void Update(float dt);
  };

  struct SBeamShadow {
    qvxgame::CStaticObject3D* Beam = nullptr;  // not owned
    qvxgame::CStaticObject3D* LeftPan = nullptr;
    qvxgame::CStaticObject3D* RightPan = nullptr;
    qvxmath::Vec3 LeftRest, RightRest;
    float ArmLength = 100.0f;

    void Init();
    void Update(float angle);
  };

  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;

  bool IsSolved() const;

  SGirya Weights[kWeights];
  SKamen Stones[kStones];
  SPerekladina Scale;
  SBeamShadow Shadows[2];
  int Active = 0;
  int SkipMode = 0;
  int PartActive = 0;

  void MoveStoneToPan(int k);
  void MoveStoneToShelf(int k);
  void MoveWeightToPan(int k);
  void MoveWeightToShelf(int k);

 private:
  void BindScale();
  void Control(float dt, qvxgame::CMouseCursor* cursor);
  void TestWin();
  void Skip();
};
