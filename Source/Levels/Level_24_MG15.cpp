/*
 * Runs a puzzle of ten skulls that are swapped in pairs until each is on its home place.
 * OnUpdate() moves the skulls and then calls Control(), which lifts a clicked skull, swaps it with
 * a permitted partner and, after a wait, tests for the win. Ring records which skull stands in
 * which slot and changes at once, while the models travel to their places over several frames. For
 * that reason the win test waits until the skulls are at rest. Skulls move and the wait counts
 * only while Active is set and there is a cursor.
 */
#include "Levels/Level_24_MG15.h"

#include <algorithm>
#include <cmath>

#include "Globals.h"
#include "Helpers.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Logic/UserInfo.h"
#include "ParticleEngine/ParticleEffect.h"
#include "qvxcore/InputSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

constexpr float kBlinkMin = 0.7f, kBlinkMax = 1.0f, kBlinkRate = 7.0f;

float Uniform(float lo, float hi) { return lo + RandomUnit() * (hi - lo); }

std::wstring Numbered(const wchar_t* format, int n) {
  wchar_t buf[64];
  swprintf(buf, 64, format, n);
  return buf;
}

}  // namespace

const qvxmath::Vec3 CLevel_24_MG15::kLift(0.0f, 0.0f, 50.0f);

void CLevel_24_MG15::SCherep::Reset() {
  State = RESTING;
  Move.Stop();
  BlinkTarget = Blink = 1.0f;
  HoverUp = 1;
  HoverTime = 1.0f;
}

bool CLevel_24_MG15::SCherep::CanClick(const qvxmath::Vec3& point) const {
  // A hovering skull can be clicked, to put it down, but one that is rising or travelling can't.
  // SwapMove() therefore reads the partner's position only when the partner stands still.
  float height = 0.0f;
  return State != MOVING && State != RISING && HitArea && HitArea->PickOrthoPointY(point, height);
}

// The four objects of a skull always move together.
void CLevel_24_MG15::SCherep::SetPosition(const qvxmath::Vec3& p) {
  if (BlinkModel) BlinkModel->SetPosition3D(p);
  if (StoneModel) StoneModel->SetPosition3D(p);
  if (HitArea) HitArea->SetPosition3D(p);
  if (Effect) Effect->SetPosition3D(p);
}

qvxmath::Vec3 CLevel_24_MG15::SCherep::GetPosition() const {
  // The blinking model speaks for all four objects, since SetPosition() keeps them together.
  return BlinkModel ? BlinkModel->GetPosition3D() : qvxmath::Vec3();
}

void CLevel_24_MG15::SCherep::RenderBlink() {
  if (!BlinkModel) return;
  BlinkModel->SetAlpha(Blink);
  BlinkModel->Render();
}

void CLevel_24_MG15::SCherep::UpdateBlink(float dt) {
  if (std::fabs(BlinkTarget - Blink) <= 0.05f)
    BlinkTarget = Uniform(kBlinkMin, kBlinkMax);
  else
    Blink += (BlinkTarget - Blink) * (kBlinkRate * RandomUnit()) * dt;
}

void CLevel_24_MG15::SCherep::MoveTo(const qvxmath::Vec3& p) {
  if (Effect) Effect->Stop(3);
  State = MOVING;
  Move.Start(GetPosition(), p, 1.0f, 0.0f, CTimedMove::EEasing::EaseInOutCos);
}

void CLevel_24_MG15::SCherep::Lift() {
  const qvxmath::Vec3 from = GetPosition();
  // Base is set to the end of the rise at once, so Base - kLift is the resting place even if a
  // swap comes while the skull is still rising.
  Base = from + kLift;
  State = RISING;
  Move.Start(from, Base, 1.0f);
  if (Effect) Effect->Start(1);
}

void CLevel_24_MG15::SCherep::StartHover() {
  State = HOVERING;
  const float dz = Uniform(5.0f, 7.0f);
  // Each swing aims 5 to 7 units above or below Base, not from the present position, so the hover
  // doesn't drift away over time.
  const qvxmath::Vec3 to = Base + qvxmath::Vec3(0.0f, 0.0f, HoverUp ? dz : -dz);
  HoverUp = !HoverUp;
  HoverTime = Uniform(0.7f, 1.0f);
  // The speed is the reciprocal of HoverTime: 0.8 gives 1.25.
  Move.Start(GetPosition(), to, 1.0f / HoverTime, 0.0f, CTimedMove::EEasing::EaseInOutCos);
}

void CLevel_24_MG15::SCherep::Update(float dt) {
  UpdateBlink(dt);
  if (Effect) Effect->Update(dt, nullptr);
  if (State == RESTING || !Move.IsMoving()) return;
  const bool ended = Move.Advance(dt);
  // The position is applied before the end is handled, because the states that follow start from
  // where the skull now is.
  SetPosition(Move.Position());
  if (!ended) return;
  if (State == RISING) {
    Base = GetPosition();
    StartHover();
  } else if (State == HOVERING) {
    StartHover();
  } else {
    State = RESTING;
  }
}

bool CLevel_24_MG15::AllHome() const {
  // Slot i is the home of skull (i + 4) % 10, so slot 0 must hold skull 4 and slot 6 skull 0.
  for (int i = 0; i < 10; ++i)
    if (!Ring.Holds(i, (i + 4) % 10)) return false;
  return true;
}

void CLevel_24_MG15::BindSkulls() {
  for (int k = 0; k < 10; ++k) {
    SCherep& s = Skulls[k];
    s.Reset();
    s.BlinkModel = GetStaticObject(Numbered(L"A_cherepMigaet_%.2d", k + 1));
    s.StoneModel = GetStaticObject(Numbered(L"S_cherepKamenniy_%.2d", k + 1));
    s.HitArea = GetTriangleObject(Numbered(L"TM_MG15cherep%d", k + 1));
    s.Effect = dynamic_cast<ParticleEngine::CParticleEffect*>(GetObjectByName(Numbered(L"A_effectCherep_%.2d", k + 1)));
    // Home is read from the model as bound, so this must run before Scramble() moves the skulls.
    s.Home = s.GetPosition();
  }
}

// Every skull two places on: skull k on the place of skull k + 2.
void CLevel_24_MG15::Scramble() {
  qvxmath::Vec3 p[10];
  // All positions are copied first, since the loop below overwrites places that later skulls still
  // have to read.
  for (int k = 0; k < 10; ++k) p[k] = Skulls[k].GetPosition();
  for (int k = 0; k < 10; ++k) {
    Skulls[k].SetPosition(p[(k + 2) % 10]);
    // Slot 0 is the home of skull 4, and skull 2 now stands there, so slot 0 gets skull 2. The
    // shift keeps each skull in slots of its home's parity, the only ones that swaps can reach.
    Ring.Put(k, (k + 2) % 10);
  }
}

int CLevel_24_MG15::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    for (int k = 1; k <= 10; ++k) SetObjectCustomRender(Numbered(L"A_cherepMigaet_%.2d", k), 1);
    BindSkulls();
    Ring.Reset(10);
    for (int i = 0; i < 10; ++i) Ring.Put(i, (i + 4) % 10);
    if (StoryFlag(L"find", L"B24Mg15Completed") != SADANIE_OPEN) Scramble();
    WaitTime = 0.0f;
    Active = 0;
    Selected = -1;
    if (StoryFlag(L"find", L"B24MG15IsActiveNow") == SADANIE_OPEN) Active = 1;
  } else if (IsActionName(name, L"a_skip")) {
    for (SCherep& s : Skulls) {
      const qvxmath::Vec3 d = s.GetPosition() - s.Home;
      // Skulls already at home stay at rest; a lifted one is off its place and so comes down too.
      if (d.x != 0.0f || d.y != 0.0f || d.z != 0.0f) s.MoveTo(s.Home);
    }
    for (int i = 0; i < 10; ++i) Ring.Put(i, (i + 4) % 10);
    Selected = -1;
    WaitLimit = 1.0f;
    // The ring is already in the winning order, but the wait holds back Win() until the skulls
    // have arrived.
    WaitTime = 0.0001f;
  } else if (IsActionName(name, L"a_start_mg_b24mg15")) {
    Active = 1;
  } else if (IsActionName(name, L"a_stop_mg_b24mg15")) {
    Active = 0;
  }
  return 1;
}

void CLevel_24_MG15::Win() {
  Active = 0;
  RunSceneAction(*this, L"a_Back_24_MG15_complete");
}

void CLevel_24_MG15::SwapMove(int partnerIndex) {
  SCherep& lifted = Skulls[Ring.PieceAt(Selected)];
  SCherep& partner = Skulls[Ring.PieceAt(partnerIndex)];
  // The lifted skull hovers, so its place in the ring comes from Base and not from its present
  // height.
  const qvxmath::Vec3 restingPlace = lifted.Base - kLift;
  lifted.MoveTo(partner.GetPosition());
  partner.MoveTo(restingPlace);
  // The ring is swapped last, because both skulls are looked up through it above.
  Ring.Swap(Selected, partnerIndex);
}

void CLevel_24_MG15::Control(float dt, qvxgame::CMouseCursor* cursor) {
  const qvxmath::Vec3 pos = cursor->GetPosition3D(1);
  const bool released = MouseReleased(0);
  if (WaitTime > 0.0f) {
    WaitTime += dt;
    // The test waits for the skulls to come to rest and reads the ring, so
    // the last swap wins at any frame rate.
    const bool resting = std::all_of(std::begin(Skulls), std::end(Skulls), [](const SCherep& s) { return s.IsIdle(); });
    if (WaitTime > WaitLimit && resting) {
      WaitTime = 0.0f;
      if (AllHome()) Win();
    }
    // No skull can be picked during the wait, which follows both a swap and a skull put back down.
    return;
  }
  if (Selected < 0) {
    for (int i = 0; i < 10; ++i) {
      SCherep& s = Skulls[Ring.PieceAt(i)];
      if (!s.CanClick(pos)) continue;
      cursor->SetCursor(L"cur_click", 0);
      if (!released) continue;
      PlaySceneSound(L"24_Cherep_pripodnimaetsya");
      s.Lift();
      Selected = i;
      return;
    }
    return;
  }
  SCherep& lifted = Skulls[Ring.PieceAt(Selected)];
  if (lifted.CanClick(pos)) {
    cursor->SetCursor(L"cur_click", 0);
    if (released) {
      lifted.MoveTo(lifted.Base - kLift);
      Selected = -1;
      WaitTime = 0.00001f;
      PlaySceneSound(L"24_Cherep_opuskaetsya");
    }
    return;
  }
  // Partners are four slots away in either direction, as + 6 is the same as - 4 round a ring of
  // ten. From slot 1 they are slots 5 and 7.
  for (int partner : {(Selected + 4) % 10, (Selected + 6) % 10}) {
    if (!Skulls[Ring.PieceAt(partner)].CanClick(pos)) continue;
    cursor->SetCursor(L"cur_click", 0);
    if (released) {
      PlaySceneSound(L"24_Dva_cherepa_menyayutsya_mestami");
      SwapMove(partner);
      WaitTime = 0.00001f;
      Selected = -1;
      WaitLimit = 1.0f;
    }
    return;
  }
}

void CLevel_24_MG15::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Active && cursor) {
    for (SCherep& s : Skulls) s.Update(dt);
    Control(dt, cursor);
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_24_MG15::RenderObject(SBackObject& entry) {
  if (!Active || entry.NameModel.rfind(L"A_cherepMigaet_", 0) != 0) {
    CBaseLevel::RenderObject(entry);
    return;
  }
  // During play the first entry draws all ten skulls and the other nine draw nothing, which lets
  // the order follow the states.
  if (!IsEntryNamed(entry, L"A_cherepMigaet_01")) return;
  // Resting skulls first, so that moving and lifted ones lie over them.
  for (SCherep& s : Skulls)
    if (s.State == SCherep::RESTING) s.RenderBlink();
  for (SCherep& s : Skulls)
    if (s.State != SCherep::RESTING) s.RenderBlink();
}
