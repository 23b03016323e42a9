/*
 * Moves loose items that the player can fling aside with the mouse. UpdateDrag turns a short drag
 * into a push on the item and weaker pushes on its neighbours; StepItems then advances the items
 * in fixed steps, where a push feeds velocity, both decay, and a resting item may bob. Bounce
 * turns an item back at the border. The items share one STable, whose AnyDragged flag lets a
 * single item be held at a time and whose Constants must be set before dragging or stepping.
 */
#include "Levels/PhysPredmet.h"

#include <cmath>

#include "Globals.h"
#include "Helpers.h"
#include "Levels/SceneScript.h"
#include "qvxcore/Random.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/PointObject3D.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

using qvxmath::Vec3;

namespace {
constexpr float kTwoPi = 6.2831853f;
float PlaneDistanceSq(const Vec3& a, const Vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}
float Limited(float v, float limit) { return v > limit ? limit : (v < -limit ? -limit : v); }
}  // namespace

// A null model leaves position and size as they were, and the other methods test Model before
// using it.
void SPhysPredmet::SetModel(qvxgame::CStaticObject3D* model) {
  Model = model;
  if (!Model) return;
  Position = Model->GetPosition3D();
  Model->SetRender2D(false);
  LastPosition = Position;
  Vec3 lo, hi;
  Model->GetAABBox(lo, hi);
  const float w = hi.x - lo.x, d = hi.z - lo.z;
  // Squared diagonal of the footprint, used by Bounce as a quick reach test: a box 30 by 40 gives
  // 2500, a reach of 50.
  SizeSq = w * w + d * d;
}

void SPhysPredmet::SetPosition(const Vec3& p) {
  // The hit area moves with the model, otherwise the item could no longer be picked where it is
  // drawn.
  if (HitArea) HitArea->SetPosition3D(p);
  if (Model) Model->SetPosition3D(p);
}

Vec3 SPhysPredmet::GetModelPosition() const { return Model ? Model->GetPosition3D() : Vec3(); }

// Also clears Bobbing, so a caller that wants the item to bob has to set the flag afterwards.
void SPhysPredmet::Randomize(STable& table) {
  table.PushCount = 0;
  Dragged = 0;
  Bobbing = 0;
  BobAmplitude.x = 2.0f + RandomUnit() * 4.0f;
  BobAmplitude.y = 0.0f;
  BobAmplitude.z = 1.0f + RandomUnit() * 2.0f;
  BobSpeed.x = 0.5f + RandomUnit() * 0.3f;
  BobSpeed.y = 0.0f;
  BobSpeed.z = 0.4f + RandomUnit() * 0.4f;
  BobPhase.x = RandomUnit() * kTwoPi / BobSpeed.x;
  BobPhase.y = 0.0f;
  BobPhase.z = RandomUnit() * kTwoPi / BobSpeed.z;
  // The first offset comes out 0: the item starts bobbing where it lies.
  BobAngle = Vec3(-BobPhase.x - kTwoPi, 0.0f, -BobPhase.z - kTwoPi);
  BobOffset = Push = Velocity = Vec3();
}

void SPhysPredmet::ClearMotion() {
  Dragged = 0;
  Push = Velocity = Vec3();
}

void SPhysPredmet::PlayFlingSound() {
  static const wchar_t* const kSounds[5] = {L"32_Otodvigaem_musor_1", L"32_Otodvigaem_musor_2",
                                            L"32_Otodvigaem_musor_3", L"32_Otodvigaem_musor_4",
                                            L"32_Otodvigaem_musor_5"};
  const wchar_t* name = kSounds[qvxcore::Rand() % 5];
  qvxgame::CGameSoundSystem* sound = mGameCore ? mGameCore->GetSound() : mSoundSys;
  if (sound) sound->PlaySound(name, 0.0f, 0);
}

void SPhysPredmet::UpdateDrag(float, qvxgame::CMouseCursor* cursor, STable& table) {
  const SConstants& k = *table.Constants;
  const Vec3 p = cursor ? cursor->GetPosition3D(1) : Vec3();
  // AnyDragged stops a second item from being grabbed, so where items overlap the one updated
  // first wins.
  if (cursor && !Dragged && !table.AnyDragged && HitArea && IsHit(HitArea, p)) {
    table.ItemHovered = 1;
    if (MousePressed(0)) {
      Dragged = 1;
      table.AnyDragged = 1;
      GrabPoint = p;
    }
  }
  if (MouseReleased(0)) {
    Dragged = 0;
    table.AnyDragged = 0;
  }
  if (!cursor || !Dragged) return;
  const Vec3 d = p - GrabPoint;
  // Both forms set the same threshold: the cursor must move more than 5 units from the grab point
  // before the item is flung.
  if (k.Flat ? d.Length() <= 5.0f : d.LengthSquared() <= 25.0f) return;
  // The push grows with the distance dragged, and x and z are then limited separately, so a very
  // long drag can change its direction.
  Push = d * k.FlingFactor;
  Push.x = Limited(Push.x, kMaxPush);
  Push.z = Limited(Push.z, kMaxPush);
  table.PushCount = 0;
  if (k.FlingSound) PlayFlingSound();
  if (Model) {
    const Vec3 here = GetPlanePosition();
    for (SPhysPredmet& q : table.Items) {
      if (table.PushCount >= kMaxPushed) break;
      // The flung item is still marked Dragged here, which keeps it from taking a share of its own
      // push.
      if (q.Dragged) continue;
      if (PlaneDistanceSq(q.GetPlanePosition(), here) > k.NeighbourRadiusSq) continue;
      // A neighbour gets between 0.1 and 0.45 of the push, so a push of 100 along x passes on 10
      // to 45.
      const float share = RandomUnit() * 0.35f + 0.1f;
      q.SetPush(Push.x * share, Push.y * share, Push.z * share);
      ++table.PushCount;
    }
  }
  // Cleared only after the neighbour loop, which relies on it. The fling ends the drag even if the
  // button is still down.
  Dragged = 0;
  table.AnyDragged = 0;
}

// The decay factors apply once per step, whatever s is, so changing the step length also changes
// how far items slide.
void SPhysPredmet::Step(float s, STable& table) {
  const SConstants& k = *table.Constants;
  if (k.Flat) {
    if (Push.LengthSquared() < 0.1f) return;
    Position += Velocity * s;
    Velocity += Push * s;
    Velocity *= k.VelocityDecay;
    Push.x *= k.PushDecay;
    Push.y *= k.PushDecay;
    // Flat items slide in x and y only, so any push or speed along z is dropped.
    Push.z = 0.0f;
    Velocity.z = 0.0f;
    if (Velocity.LengthSquared() < 1.0f) Velocity = Vec3();
    SetPosition(Position);
    return;
  }
  if (Push.LengthSquared() > 0.1f || Velocity.LengthSquared() > 1.0f) {
    Position += Velocity * s;
    Velocity += Push * s;
    Velocity *= k.VelocityDecay;
    Push *= k.PushDecay;
    if (Velocity.LengthSquared() < 1.0f) Velocity = Vec3();
    SetPosition(Position);
    if (Push.LengthSquared() < 0.1f) {
      // At rest again: the bobbing starts over from here.
      BobBase = GetModelPosition();
      // Makes the sine in Bob start from 0, so the item does not jump when bobbing takes over from
      // sliding.
      BobAngle = -BobPhase;
    }
  } else if (Bobbing) {
    Bob(s, table);
  }
  if (Push.LengthSquared() >= 0.1f || Bobbing) {
    Bounce(table);
    if (Model) LastPosition = Model->GetPosition3D();
  }
}

void SPhysPredmet::Bob(float s, STable& table) {
  BobAngle.x += BobSpeed.x * s;
  // One subtraction is enough as long as a step adds less than a full turn; it keeps the angle
  // small for the sine.
  if (BobAngle.x > kTwoPi) BobAngle.x -= kTwoPi;
  BobAngle.z += BobSpeed.z * s;
  if (BobAngle.z > kTwoPi) BobAngle.z -= kTwoPi;
  BobOffset = Vec3(std::sin(BobPhase.x + BobAngle.x) * BobAmplitude.x, 0.0f,
                   std::sin(BobPhase.z + BobAngle.z) * BobAmplitude.z);
  SetPosition(BobBase + BobOffset);
  Bounce(table);
}

void SPhysPredmet::Bounce(STable& table) {
  const SConstants& k = *table.Constants;
  if (!Model || Velocity.LengthSquared() < 0.1f || !table.Border || !HitArea) return;
  Vec3 lo, hi;
  Model->GetAABBox(lo, hi);
  const Vec3& at = Model->GetPosition3D();
  lo += at;
  hi += at;
  // An item whose box lies wholly inside one of these rectangles cannot touch the border, so the
  // walk over the points is skipped.
  for (const SRect& r : k.OpenWater)
    if (lo.x > r.Left && hi.x < r.Right && hi.z < r.Top && lo.z > r.Bottom) return;
  const qvxgame::CPointObject3D& border = *table.Border;
  const int count = static_cast<int>(border.GetCountPoint());
  const Vec3 area = HitArea->GetPosition3D();
  // Odd points are tested and their even neighbours give the direction of the border. With 10
  // points and BorderSkip 1, i takes 1, 3, 5 and 7, so i + 1 stays within the points.
  for (int i = 1; i < count - k.BorderSkip; i += 2) {
    const Vec3 point = border.GetPoint(static_cast<size_t>(i));
    if (PlaneDistanceSq(point, area) > SizeSq || !IsHit(HitArea, point)) continue;
    const float push = Push.Length();
    Vec3 t = border.GetPoint(static_cast<size_t>(i - 1)) - border.GetPoint(static_cast<size_t>(i + 1));
    const float tl = t.Length();
    if (tl > 0.0f) t *= 1.0f / tl;
    // The tangent turned a quarter in the plane: (1, 0, 0) gives (0, 0, -1). Which side it faces
    // depends on the order of the border points.
    Vec3 n(t.z, 0.0f, -t.x);
    const float nl = n.Length();
    if (nl > 0.0f) n *= 1.0f / nl;
    const float v = Velocity.Length();
    // The incoming direction is discarded: the item leaves along the normal with its speed scaled
    // by BounceFactor and its push at full strength.
    Velocity = n * (v * k.BounceFactor);
    Push = n * push;
    return;
  }
}

void SPhysPredmet::StepItems(STable& table, float dt) {
  // A step of zero or less would keep the loop below from ending.
  if (!table.Constants || table.Constants->Step <= 0.0f) return;
  const float s = table.Constants->Step;
  table.Accumulator += dt;
  // Leftover time waits for the next call: with a step of 0.02, a dt of 0.05 runs two steps and
  // keeps 0.01.
  while (table.Accumulator >= s) {
    table.Accumulator -= s;
    for (SPhysPredmet& item : table.Items) item.Step(s, table);
  }
}
