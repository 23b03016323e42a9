#pragma once
// A loose object the player flicks across a surface: grabbed with the left
// button and flung as soon as the cursor has moved a little; the fling also
// nudges up to ten neighbours. Items then slide with a decaying push and
// velocity at a fixed step; on a pond they bounce off the border (a point
// set) and some bob gently while at rest. The scenes that use it differ
// only in the constants of SConstants.
#include <vector>

#include "qvxmath/Vec3.h"

namespace qvxgame {
class CMouseCursor;
class CPointObject3D;
class CStaticObject3D;
class CTriangleObject3D;
}  // namespace qvxgame

struct SPhysPredmet {
  // Open water: a model box wholly inside one of these never bounces.
  struct SRect {
    float Left, Right, Top, Bottom;
  };
  struct SConstants {
    float Step = 0.01f;          // the fixed physics step, seconds
    float FlingFactor = 250.0f;  // push per unit of cursor travel
    float NeighbourRadiusSq = 4900.0f;
    float VelocityDecay = 0.965f;  // per step
    float PushDecay = 0.9f;        // per step
    bool FlingSound = true;
    float BounceFactor = 0.5f;
    int BorderSkip = 2;  // border points tested: odd i < count - BorderSkip
    std::vector<SRect> OpenWater;
    // The flat variant: the fling distance is |d| <= 5 instead of |d|² <= 25,
    // items slide only in x and y and never bob or bounce.
    bool Flat = false;
  };
  // Everything a scene keeps beside its items.
  struct STable {
    std::vector<SPhysPredmet> Items;
    const SConstants* Constants = nullptr;
    int AnyDragged = 0;
    int ItemHovered = 0;
    int PushCount = 0;
    float Accumulator = 0.0f;
    qvxgame::CPointObject3D* Border = nullptr;  // owned by the scene
  };
  // The most neighbours one fling pushes.
  static constexpr int kMaxPushed = 10;
  // Push.x and Push.z of a fling stay within this.
  static constexpr float kMaxPush = 2500.0f;

  qvxmath::Vec3 Push;
  qvxmath::Vec3 Velocity;
  qvxmath::Vec3 Position;
  qvxgame::CStaticObject3D* Model = nullptr;      // not owned
  qvxgame::CTriangleObject3D* HitArea = nullptr;  // not owned
  int Dragged = 0;
  qvxmath::Vec3 GrabPoint;
  float SizeSq = 0.0f;
  qvxmath::Vec3 LastPosition;
  int Bobbing = 0;
  qvxmath::Vec3 BobAmplitude;
  qvxmath::Vec3 BobSpeed;
  qvxmath::Vec3 BobPhase;
  qvxmath::Vec3 BobAngle;
  qvxmath::Vec3 BobBase;
  qvxmath::Vec3 BobOffset;

  void SetModel(qvxgame::CStaticObject3D* model);
  void SetHitModel(qvxgame::CTriangleObject3D* area) { HitArea = area; }
  int IsDragged() const { return Dragged; }
  void SetPush(float x, float y, float z) { Push = qvxmath::Vec3(x, y, z); }
  qvxmath::Vec3 GetPlanePosition() const { return qvxmath::Vec3(Position.x, 0.0f, Position.z); }
  void SetPosition(const qvxmath::Vec3& p);
  qvxmath::Vec3 GetModelPosition() const;
  void Randomize(STable& table);
  void ClearMotion();
  void UpdateDrag(float dt, qvxgame::CMouseCursor* cursor, STable& table);
  void Step(float step, STable& table);
  void Bob(float step, STable& table);
  void Bounce(STable& table);
  static void PlayFlingSound();

  // The fixed-step loop: the accumulator gains dt and every item steps in
  // table order while a whole step is left.
  static void StepItems(STable& table, float dt);
};
