#pragma once
// A torn parchment in eighteen pieces lying flat on the ground. A click
// picks a loose piece up, the cursor carries it, a second click puts it
// down; put down within 30 units of its own place it snaps there and stays.
// Solved when all eighteen are in place; the skip flies the rest home.
#include <string>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/GrabDrag.h"

class CLevel_12_MG17 : public CBaseLevel {
 public:
  static constexpr int kPieces = 18;

  struct SKusochek {
    enum EState : int { LOOSE = 1, HELD = 2, FLYING = 4, PLACED = 5 };
    int State = LOOSE;
    qvxgame::CStaticObject3D* Model = nullptr;      // not owned
    qvxgame::CTriangleObject3D* HitArea = nullptr;  // not owned
    float Glow = 0.0f;                              // the hover highlight, 0..1
    float T = 0.0f;                                 // the flight's progress
    float Lift = 0.0f;                              // how far it is raised: its shadow's offset
    qvxmath::Vec3 From, To, Target;

    void Clear();
    void SetPosition(const qvxmath::Vec3& p);
    qvxmath::Vec3 GetPosition() const;
    // Within 30 units of its place (squared distance below 900).
    bool IsNearTarget() const;
    void Snap();
    void FlyToTarget();
    void Animate(float dt);
    // Shadow, model and highlight; "shadow" the shadow's offset (0: none).
    void Render(float shadow) const;
  };

  CLevel_12_MG17();

  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;

  int HeldPiece() const { return Drag.Index(); }

  SKusochek Pieces[kPieces];
  int PlacedCount = 0;
  int DrawOrder[kPieces] = {};  // piece indexes, the last one drawn on top
  int Active = 0;
  CGrabDrag Drag;  // the held piece and its grab offset

 private:
  void BindPieces();
  void Scatter();
  void Control(float dt, qvxgame::CMouseCursor* cursor);
  void BringToTop(int k);
};
