/*
 * Runs a balance puzzle: weights go on the left pan, stones on the right, and it is solved when
 * both pans hold 37 and the beam has settled. A click sends an item flying, and its landing adds
 * its mass to the pan. Scale.Update turns the mass difference into a damped swing of the beam and
 * carries the pans and their items along. OnUpdate advances flights, then beam, then shadows, and
 * only then reads clicks or, after a skip, waits for the solved state.
 */
#include "Levels/Level_41_MG25.h"

#include <cmath>

#include "Levels/Pieces/SceneMath.h"
#include "Levels/SceneScript.h"
#include "Objects/MaxAnim.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {
const wchar_t kAnchor[] = L"A_PuhLetaet_03";
const wchar_t kWin[] = L"a_Back_41_MG25_complete";
// Each number is both the suffix of the object names and the mass of the weight.
const int kWeightNumbers[CLevel_41_MG25::kWeights] = {1, 2, 3, 5, 10, 15, 20};
// Masses are small whole numbers, which float sums hold exactly, so IsSolved may compare the
// totals with ==.
const float kStoneMasses[CLevel_41_MG25::kStones] = {8, 19, 17, 7, 13, 14, 11, 9, 9, 11};
constexpr float kTilt = 0.17453294f;  // 10 degrees
constexpr float kArm = 215.0f;
constexpr float kSolvedMass = 37.0f;

std::wstring Numbered(const wchar_t* prefix, int n) { return prefix + std::to_wstring(n); }

// The direction is reset first, so the angle is absolute and does not add to that of the last
// frame.
void SetAngleAxisY(qvxgame::CStaticObject3D* object, float angle) {
  if (!object) return;
  object->SetDirection3D(qvxmath::Vec3(1.0f, 0.0f, 0.0f), qvxmath::Vec3(0.0f, 1.0f, 0.0f));
  if (angle != 0.0f) object->RotateAxisY(angle);
}

// The pans' offsets for a beam turned by "angle" with arms of "arm": the
// rise of the right end and the shortening of each arm seen from above.
void ArmOffsets(float angle, float arm, float& dx, float& zOff) {
  zOff = std::tan(angle) * arm;
  qvxmath::Vec3 end(arm, 0.0f, 0.0f);
  RotateVec3Y(end, angle);
  dx = end.x - arm;
}

qvxmath::Vec3 PositionOf(const qvxgame::CBaseGeometryObject* o) { return o ? o->GetPosition3D() : qvxmath::Vec3(); }

void Draw(qvxgame::CStaticObject3D* o) {
  if (o) o->Render();
}
}  // namespace

// ---- pans and items -----------------------------------------------------------------
void CLevel_41_MG25::SChasha::SetPosition(const qvxmath::Vec3& p) {
  if (Model) Model->SetPosition3D(p);
  if (Front) Front->SetPosition3D(p);
  if (HitArea) HitArea->SetPosition3D(p + HitOffset);
}

// How far the pan has moved from its place under a level beam.
qvxmath::Vec3 CLevel_41_MG25::SChasha::Shift() const { return PositionOf(Model) - Rest; }

// An item has one model and area for the shelf and the flight, and another pair for the pan, so
// the state decides which area counts.
bool CLevel_41_MG25::SBalanceItem::HitTest(const qvxmath::Vec3& point) const {
  return IsHit(State == ON_PAN ? PanHitArea : HitArea, point);
}

void CLevel_41_MG25::SBalanceItem::MoveTo(const qvxmath::Vec3& p) {
  if (!CanFly()) return;
  // The mass leaves the pan at take-off and is added in Land, so an item in the air weighs on
  // neither side. This has to read State before it becomes FLYING.
  if (State == ON_PAN && Pan) Pan->Mass -= Mass;
  State = FLYING;
  To = p;
  From = Model->GetPosition3D();
  // A T above zero marks a flight under way; Animate and Land do nothing at 0.
  T = 0.0001f;
}

// PanPos belongs to a level beam, so the pan's present shift is added to aim at where the pan is
// now. Once landed, PlaceOnPan keeps the item on the moving pan.
void CLevel_41_MG25::SBalanceItem::MoveToPan() { MoveTo(PanPos + (Pan ? Pan->Shift() : qvxmath::Vec3())); }

void CLevel_41_MG25::SBalanceItem::Animate(float dt) {
  if (T <= 0.0f) return;
  // A flight lasts a quarter of a second, whatever its length.
  T += 4.0f * dt;
  if (T >= 1.0f) {
    Land();
    return;
  }
  const qvxmath::Vec3 p = From + (To - From) * T;
  if (Model) Model->SetPosition3D(p);
  if (HitArea) HitArea->SetPosition3D(p);
}

// Ends a flight at its destination, whether Animate or Skip calls it. The test of T keeps a second
// call from adding the mass twice.
void CLevel_41_MG25::SBalanceItem::Land() {
  if (T <= 0.0f) return;
  if (Model) Model->SetPosition3D(To);
  if (HitArea) HitArea->SetPosition3D(To);
  // Only a landed item weighs on its pan.
  if (To.x != Shelf.x || To.y != Shelf.y || To.z != Shelf.z) {
    // The destination alone decides: a target equal to Shelf in all three coordinates is the
    // shelf, and any other is the pan.
    State = ON_PAN;
    if (Pan) Pan->Mass += Mass;
  } else {
    State = ON_SHELF;
  }
  T = 0.0f;
}

// Works from PanPos and the offsets of this frame, so positions do not drift. The sign is -1 for
// the left pan and 1 for the right, matching the way Update moves the pans.
void CLevel_41_MG25::SBalanceItem::PlaceOnPan(float dx, float zOff, float sign) {
  if (State != ON_PAN || !PanModel || !PanHitArea) return;
  const qvxmath::Vec3 p(PanPos.x + sign * dx, PanPos.y, PanPos.z + sign * zOff);
  PanModel->SetPosition3D(p);
  PanHitArea->SetPosition3D(p);
}

void CLevel_41_MG25::SBalanceItem::RenderDrawn(qvxgame::CStaticObject3D* drawn) const {
  if (!drawn) return;
  drawn->Render();
  if (Hover && (State == ON_SHELF || State == ON_PAN)) drawn->RenderAsOverlay(0.5f);
}

void CLevel_41_MG25::SGirya::Render() const {
  if (State == ON_SHELF) {
    Draw(Shadow);
    RenderDrawn(Model);
  } else if (State == ON_PAN) {
    RenderDrawn(PanModel);
  } else if (State == FLYING) {
    Draw(Model);
  }
}

void CLevel_41_MG25::SKamen::Render() const {
  if (Hidden) return;
  if (State == ON_SHELF) {
    Draw(Shadow);
    RenderDrawn(Model);
  } else if (State == ON_PAN) {
    RenderDrawn(PanModel);
  } else if (State == FLYING) {
    Draw(Model);
  }
}

// ---- the beam and its shadows -------------------------------------------------------
void CLevel_41_MG25::SPerekladina::Update(float dt) {
  const float d = LeftPan.Mass - RightPan.Mass;
  MassDiff = d;
  if (d != 0.0f) {
    // The target jumps whenever the difference changes.
    if (std::fabs(d - LastMassDiff) > 0.0f) {
      TargetAngle = d > 0.0f ? kTilt : -kTilt;
      LastMassDiff = d;
    }
  } else {
    LastMassDiff = d;
    TargetAngle = 0.0f;
  }
  // A spring towards the target with some damping, so the beam overshoots and swings a few times
  // before it rests. From level, a target of 0.1745 starts it at about 1.75 radians per second
  // squared. IsSolved reads this value as well.
  Acceleration = (Angle - TargetAngle) * -10.0f - AngularVelocity * 2.0f;
  // The speed is updated before the angle, and the angle uses the new speed; this order keeps the
  // swing from gaining energy at ordinary frame times.
  AngularVelocity += Acceleration * dt;
  Angle += AngularVelocity * dt;
  SetAngleAxisY(Beam, Angle);
  SetAngleAxisY(Pointer, Angle);
  float dx = 0.0f, zOff = 0.0f;
  ArmOffsets(Angle, kArm, dx, zOff);
  LeftPan.SetPosition(qvxmath::Vec3(LeftPan.Rest.x - dx, LeftPan.Rest.y, LeftPan.Rest.z - zOff));
  RightPan.SetPosition(qvxmath::Vec3(RightPan.Rest.x + dx, RightPan.Rest.y, RightPan.Rest.z + zOff));
  if (Weights)
    for (int k = 0; k < kWeights; ++k) Weights[k].PlaceOnPan(dx, zOff, -1.0f);
  if (Stones)
    for (int k = 0; k < kStones; ++k) Stones[k].PlaceOnPan(dx, zOff, 1.0f);
}

// Takes the arm length and the rest positions from the scene, so the shadows must still lie as for
// a level beam. Each shadow has an arm of its own instead of kArm.
void CLevel_41_MG25::SBeamShadow::Init() {
  if (!Beam || !LeftPan || !RightPan) return;
  ArmLength = std::fabs(std::fabs(Beam->GetPosition3D().x) - std::fabs(LeftPan->GetPosition3D().x));
  LeftRest = LeftPan->GetPosition3D();
  RightRest = RightPan->GetPosition3D();
}

void CLevel_41_MG25::SBeamShadow::Update(float angle) {
  if (angle == 0.0f) return;
  SetAngleAxisY(Beam, angle);
  float dx = 0.0f, zOff = 0.0f;
  ArmOffsets(angle, ArmLength, dx, zOff);
  if (LeftPan) LeftPan->SetPosition3D(qvxmath::Vec3(LeftRest.x - dx, LeftRest.y, LeftRest.z - zOff));
  if (RightPan) RightPan->SetPosition3D(qvxmath::Vec3(RightRest.x + dx, RightRest.y, RightRest.z + zOff));
}

// ---- the scene ----------------------------------------------------------------------
bool CLevel_41_MG25::IsSolved() const {
  return std::fabs(Scale.Acceleration) < 0.1f &&
         std::fabs(std::fabs(Scale.TargetAngle) - std::fabs(Scale.Angle)) < 0.01f &&
         Scale.LeftPan.Mass == kSolvedMass && Scale.RightPan.Mass == kSolvedMass;
}

// This check and those in the three methods below leave an item alone when it is already where it
// belongs, so its mass is not lifted off and added again.
void CLevel_41_MG25::MoveStoneToPan(int k) {
  if (Stones[k].State != ON_PAN) Stones[k].MoveToPan();
}
void CLevel_41_MG25::MoveStoneToShelf(int k) {
  if (Stones[k].State == ON_PAN) Stones[k].MoveToShelf();
}
void CLevel_41_MG25::MoveWeightToPan(int k) {
  if (Weights[k].State != ON_PAN) Weights[k].MoveToPan();
}
void CLevel_41_MG25::MoveWeightToShelf(int k) {
  if (Weights[k].State == ON_PAN) Weights[k].MoveToShelf();
}

// Binds the scene objects and takes their present positions as the rest places, so it relies on a
// level beam with the items on the shelf.
void CLevel_41_MG25::BindScale() {
  SPerekladina& s = Scale;
  // Scale is reset in place and the items are reset below, so pan masses and item states start
  // again together and the items' Pan pointers stay valid.
  s = SPerekladina();
  s.Weights = Weights;
  s.Stones = Stones;
  s.Beam = GetStaticObject(L"S_Perekladina");
  s.Pointer = GetStaticObject(L"S_Strelka");
  const wchar_t* pans[2][3] = {{L"S_ChashaL", L"S_MebelLeft", L"T_ChashaL"},
                               {L"S_ChashaR", L"S_MebelRight", L"T_ChashaR"}};
  SChasha* both[2] = {&s.LeftPan, &s.RightPan};
  for (int i = 0; i < 2; ++i) {
    SChasha& pan = *both[i];
    pan.Model = GetStaticObject(pans[i][0]);
    pan.Front = GetStaticObject(pans[i][1]);
    pan.HitArea = GetTriangleObject(pans[i][2]);
    pan.Rest = PositionOf(pan.Model);
    // Needs Rest from the line above; SetPosition later adds this offset to each new pan position.
    pan.HitOffset = PositionOf(pan.HitArea) - pan.Rest;
  }
  const wchar_t* shadows[2][3] = {{L"S_TenPerekl_01", L"S_TenChashaL_02", L"S_TenChashaR_02"},
                                  {L"S_TenPerekl_02", L"S_TenChashaL_01", L"S_TenChashaR_01"}};
  for (int i = 0; i < 2; ++i) {
    Shadows[i] = SBeamShadow();
    Shadows[i].Beam = GetStaticObject(shadows[i][0]);
    Shadows[i].LeftPan = GetStaticObject(shadows[i][1]);
    Shadows[i].RightPan = GetStaticObject(shadows[i][2]);
    Shadows[i].Init();
  }
  for (int k = 0; k < kWeights; ++k) {
    SGirya& w = Weights[k];
    w = SGirya();
    const int n = kWeightNumbers[k];
    w.PanModel = GetStaticObject(Numbered(L"S_GiryaPlace_", n));
    w.Shadow = GetStaticObject(Numbered(L"S_TenGiri_", n));
    w.Model = GetStaticObject(Numbered(L"S_Girya_", n));
    w.HitArea = GetTriangleObject(Numbered(L"T_Girya", n));
    w.PanHitArea = GetTriangleObject(Numbered(L"T_GiryaPlace_", n));
    w.Shelf = PositionOf(w.Model);
    w.PanPos = PositionOf(w.PanModel);
    w.Pan = &s.LeftPan;
    w.Mass = static_cast<float>(n);
  }
  for (int k = 0; k < kStones; ++k) {
    SKamen& st = Stones[k];
    st = SKamen();
    const int n = k + 1;
    st.Model = GetStaticObject(SeriesName(L"S_Kamen_%.2d", n));
    st.Shadow = GetStaticObject(SeriesName(L"S_TenKamen_%.2d", n));
    st.PanModel = GetStaticObject(SeriesName(L"S_KamenChasha_%.2d", n));
    st.HitArea = GetTriangleObject(SeriesName(L"T_Kamen_%.2d", n));
    st.PanHitArea = GetTriangleObject(SeriesName(L"T_KamenChasha_%.2d", n));
    st.Shelf = PositionOf(st.Model);
    st.PanPos = PositionOf(st.PanModel);
    st.Pan = &s.RightPan;
    st.Mass = kStoneMasses[k];
  }
}

int CLevel_41_MG25::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    Active = SkipMode = PartActive = 0;
    BindScale();
    // A puzzle already begun is active at once; otherwise a_activate_minigame_b41mg25 starts it.
    if (StoryFlag(L"find", L"B41MGActiveNow") == 1) {
      SetObjectCustomRender(kAnchor, 1);
      Active = 1;
    }
  } else if (IsActionName(name, L"a_activate_minigame_b41mg25")) {
    SetObjectCustomRender(kAnchor, 1);
    Active = 1;
  } else if (IsActionName(name, L"a_skip")) {
    Skip();
  } else if (IsActionName(name, kWin)) {
    // These four stones weigh 8 + 7 + 13 + 9 = 37, the same set that Skip puts on the pan.
    for (int k : {0, 3, 4, 8}) Stones[k].Hidden = 1;
    for (SGirya& w : Weights)
      if (w.State == ON_PAN) w.MoveToShelf();
    // Cleared after the loop, because MoveToShelf subtracts each weight from its pan. The stones'
    // mass is still there too, as Control puts them back without taking it off.
    Scale.LeftPan.Mass = Scale.RightPan.Mass = 0.0f;
  } else if (IsActionName(name, L"a_off_render_ex_b41mg25")) {
    SetObjectCustomRender(kAnchor, 0);
  } else if (IsActionName(name, L"a_start_part_b41mg25")) {
    PartActive = 1;
  } else if (IsActionName(name, L"a_stop_part_b41mg25")) {
    PartActive = 0;
  } else if (IsActionName(name, L"a_skip_weight_on_b41mg25")) {
    Scale.LeftPan.Mass = Scale.RightPan.Mass = kSolvedMass;
  }
  return 1;
}

void CLevel_41_MG25::Skip() {
  Active = 0;
  SkipMode = 1;
  // Items still in flight land first: the layout below moves only items on
  // a pan or on the shelf, and one landing later would upset it for good.
  for (SKamen& st : Stones) st.Land();
  for (SGirya& w : Weights) w.Land();
  // With nothing on either pan there is no layout to correct, so the win action runs straight
  // away.
  if (Scale.LeftPan.Mass == 0.0f && Scale.RightPan.Mass == 0.0f) {
    RunSceneAction(*this, kWin);
    return;
  }
  for (int k : {0, 3, 4, 8}) MoveStoneToPan(k);
  for (int k : {1, 2, 5, 6, 9, 7}) MoveStoneToShelf(k);
  // The left pan is touched only if it is wrong, so a player's own 2 + 15 + 20 stays. Otherwise 2
  // + 5 + 10 + 20 makes the 37. TestWin then waits for the flights to land and the beam to settle.
  if (Scale.LeftPan.Mass != kSolvedMass) {
    for (int k : {1, 3, 4, 6}) MoveWeightToPan(k);
    for (int k : {0, 2, 5}) MoveWeightToShelf(k);
  }
}

void CLevel_41_MG25::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  // One loop serves both arrays, with k checked against the smaller number of weights. Hover is
  // cleared here each frame and set again by Control.
  for (int k = 0; k < kStones; ++k) {
    Stones[k].Animate(dt);
    Stones[k].Hover = 0;
    if (k < kWeights) {
      Weights[k].Animate(dt);
      Weights[k].Hover = 0;
    }
  }
  // Runs after the flights, so an item landing in this frame already tips the beam, and before the
  // shadows, which take the new angle.
  Scale.Update(dt);
  for (SBeamShadow& s : Shadows) s.Update(Scale.Angle);
  if (PartActive) {
    for (int i = 1; i <= 4; ++i) {
      qvxgame::CBaseGeometryObject* effect = GetObjectByName(L"A_puziriplace_effect" + std::to_wstring(i));
      CMaxAnim* stone = GetPointObject<CMaxAnim>(SeriesName(L"A_Kamen_%.2d", i));
      if (effect && stone) effect->SetPosition3D(stone->GetPosition());
    }
  }
  if (Active) {
    Control(dt, cursor);
  } else if (SkipMode) {
    TestWin();
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_41_MG25::TestWin() {
  if (!IsSolved()) return;
  // Cleared before the action, so the win is reported once.
  SkipMode = 0;
  RunSceneAction(*this, kWin);
}

void CLevel_41_MG25::Control(float, qvxgame::CMouseCursor* cursor) {
  if (!cursor) return;
  const qvxmath::Vec3 pos = cursor->GetPosition3D(1);
  if (IsSolved()) {
    Active = 0;
    // The stones return to the shelf in one jump, without MoveTo, so the right pan keeps its mass
    // until the win action clears it.
    for (SKamen& st : Stones) {
      if (st.Model) st.Model->SetPosition3D(st.Shelf);
      if (st.HitArea) st.HitArea->SetPosition3D(st.Shelf);
      st.State = ON_SHELF;
    }
    RunSceneAction(*this, kWin);
    return;
  }
  const bool released = MouseReleased(0);
  // Weights are tested before stones, and a click on one returns, so a click moves one item at
  // most.
  for (SGirya& w : Weights) {
    if (!w.HitTest(pos)) continue;
    ShowClickCursor(cursor);
    w.Hover = 1;
    if (!released) break;
    if (w.State != ON_SHELF) {
      PlaySceneSound(L"41_Klikaem_po_girke_0");
      w.MoveToShelf();
    } else {
      PlaySceneSound(L"41_Klikaem_po_girke_1");
      w.MoveToPan();
    }
    return;
  }
  // Stones are drawn in rising order, so testing from the last down picks the one on top where two
  // overlap.
  for (int k = kStones - 1; k >= 0; --k) {
    SKamen& st = Stones[k];
    if (!st.HitTest(pos)) continue;
    st.Hover = 1;
    ShowClickCursor(cursor);
    if (released) {
      if (st.State == ON_PAN) {
        PlaySceneSound(L"41_Klikaem_po_mineralu_0");
        st.MoveToShelf();
      } else {
        PlaySceneSound(L"41_Klikaem_po_mineralu_1");
        st.MoveToPan();
      }
    }
    return;
  }
}

void CLevel_41_MG25::RenderObject(SBackObject& entry) {
  if (!IsEntryNamed(entry, kAnchor)) {
    CBaseBack::RenderObject(entry);
    return;
  }
  // Items at rest come first, then the weights on the pan, then the pan fronts that cover them,
  // and flying items last so that they pass in front. The anchor's own entry is drawn over all of
  // it.
  for (int k = 0; k < kStones; ++k) {
    if (Stones[k].State == ON_SHELF || Stones[k].State == ON_PAN) Stones[k].Render();
    if (k < kWeights && Weights[k].State == ON_SHELF) Weights[k].Render();
  }
  // Drawn from last to first, so the weight Control tests first is the one on top.
  for (int k = kWeights - 1; k >= 0; --k)
    if (Weights[k].State == ON_PAN) Weights[k].Render();
  Draw(Scale.LeftPan.Front);
  Draw(Scale.RightPan.Front);
  for (int k = 0; k < kStones; ++k) {
    if (Stones[k].State == FLYING) Stones[k].Render();
    if (k < kWeights && Weights[k].State == FLYING) Weights[k].Render();
  }
  CBaseBack::RenderObject(entry);
}
