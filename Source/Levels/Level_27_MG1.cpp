#include "Levels/Level_27_MG1.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Logic/UserInfo.h"
#include "qvxcore/InputSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTurnSpeed = 2.0f;  // a quarter turn takes half a second
constexpr float kBulge = 0.2f;
constexpr float kSkipSpeed = 2.0f;
const wchar_t kAnchor[] = L"S_EffectCentr_03";

std::wstring Numbered(const wchar_t* prefix, int n) {
  wchar_t buf[64];
  swprintf(buf, 64, L"%ls%.2d", prefix, n);
  return buf;
}

void SetAngleAxisY(qvxgame::CStaticObject3D* object, float angle) {
  if (!object) return;
  object->SetDirection3D(qvxmath::Vec3(1.0f, 0.0f, 0.0f), qvxmath::Vec3(0.0f, 1.0f, 0.0f));
  if (angle != 0.0f) object->RotateAxisY(angle);
}

void Rotate(qvxgame::CStaticObject3D* object, float angle) {
  if (object) object->RotateAxisY(angle);
}

void RenderWithAlpha(qvxgame::CStaticObject3D* object, float alpha) {
  if (!object) return;
  object->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
  object->Render();
}

}  // namespace

void CLevel_27_MG1::SFishkaPair::SetPosition(const qvxmath::Vec3& p) {
  if (Effect) Effect->SetPosition3D(p);
  if (Chip) Chip->SetPosition3D(p);
}

qvxmath::Vec3 CLevel_27_MG1::Arc(const qvxmath::Vec3& a, const qvxmath::Vec3& b, float t, float k) {
  const qvxmath::Vec3 d = a - b;
  return b + d * t - qvxmath::Vec3(d.z, 0.0f, -d.x) * (k * std::sin(kPi * t));
}

void CLevel_27_MG1::TurnOrder(int cross, int out[4]) {
  out[0] = 2 * cross;
  out[1] = 2 * cross + 1;
  out[2] = 2 * cross + 3;
  out[3] = 2 * cross + 2;
}

bool CLevel_27_MG1::IsSolved() const {
  for (int p = 0; p < 8; ++p)
    if (Chips[Places.PieceAt(p)].Colour != p / 2) return false;
  return true;
}

int CLevel_27_MG1::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetUp();
  } else if (IsActionName(name, L"a_skip")) {
    if (TurningCross == -1) {
      Skipping = 1;
      SkipStage = 0;
    } else {
      SkipPending = 1;
    }
  } else if (IsActionName(name, L"B27_MG1_start")) {
    Intro = 0.0f;
  }
  return 1;
}

void CLevel_27_MG1::SetUp() {
  Places.Reset(8);
  for (int i = 0; i < 8; ++i) {
    Chips[i].Colour = i / 2;
    Chips[i].Chip = GetStaticObject(Numbered(L"S_Fishka_", i + 1));
    Chips[i].Effect = GetStaticObject(Numbered(L"S_EffectFishka_", i + 1));
    Homes[i] = Chips[i].Chip ? Chips[i].Chip->GetPosition3D() : qvxmath::Vec3();
  }
  for (int c = 0; c < 3; ++c) {
    SKrest& k = Crosses[c];
    k.Cross = GetStaticObject(Numbered(L"S_Krest_", c + 1));
    k.CrossShadow = GetStaticObject(Numbered(L"S_TenKresta_", c + 1));
    k.Gear = GetStaticObject(Numbered(L"S_Shesternya_", c + 1));
    k.GearShadow = GetStaticObject(Numbered(L"S_TenShesterni_", c + 1));
    k.CentreEffect = GetStaticObject(Numbered(L"S_EffectCentr_", c + 1));
    k.Area = GetTriangleObject(Numbered(L"T_Shesternya_", c + 1));
  }
  InitState();
  Scramble();
  if (StoryFlag(L"push", L"B27ZamokPart") == SADANIE_DELETED) Active = 1;
  SetObjectCustomRender(kAnchor, 1);
}

void CLevel_27_MG1::InitState() {
  for (SKrest& k : Crosses) {
    k.Step = 0;
    for (auto* part : {k.CrossShadow, k.Cross, k.GearShadow, k.Gear, k.CentreEffect}) SetAngleAxisY(part, 0.0f);
  }
  Active = SkipPending = Skipping = Won = 0;
  Intro = -1.0f;
  SkipStage = 0;
  TurningCross = -1;
  Turn.Stop();
  for (STurnSlot& s : TurnSlots) s.Place = -1;
}

// Six instant turns backwards: the chip of turn slot k goes to slot k + 1,
// slot 3's to slot 0.
void CLevel_27_MG1::Scramble() {
  for (int c : {2, 1, 0, 0, 2, 1}) {
    int order[4];
    TurnOrder(c, order);
    Places.TurnForward(order);
  }
  for (int p = 0; p < 8; ++p) Chips[Places.PieceAt(p)].SetPosition(Homes[p]);
}

void CLevel_27_MG1::UpdateInput(qvxgame::CMouseCursor* cursor) {
  if (!cursor) return;
  for (int c = 0; c < 3; ++c) {
    if (!(cursor && IsHit(Crosses[c].Area, cursor->GetPosition3D(1)))) continue;
    cursor->SetCursor(L"cur_click", 0);
    if (!MouseReleased(0)) continue;
    int order[4];
    TurnOrder(c, order);
    for (int s = 0; s < 4; ++s) {
      TurnSlots[s].Place = order[s];
      const SFishkaPair& chip = Chips[Places.PieceAt(order[s])];
      TurnSlots[s].Position = chip.Chip ? chip.Chip->GetPosition3D() : Homes[order[s]];
    }
    TurningCross = c;
    Turn.StartClock(kTurnSpeed, 0.0f, CTimedMove::EEasing::Linear, CTimedMove::EEnd::PastOne);
    PlaySceneSound(L"27_Prokruchivaem_krest");
    return;
  }
}

void CLevel_27_MG1::UpdateTurn(float dt) {
  SKrest& cross = Crosses[TurningCross];
  qvxgame::CStaticObject3D* parts[] = {cross.CrossShadow, cross.Cross, cross.Gear, cross.CentreEffect};
  if (!Turn.Advance(dt)) {
    for (auto* part : parts) Rotate(part, kTurnSpeed * dt * kPi / 2.0f);
    // The chip of slot k + 1 goes to slot k, slot 0's to slot 3.
    for (int k = 0; k < 4; ++k) {
      const STurnSlot& from = TurnSlots[(k + 1) % 4];
      Chips[Places.PieceAt(from.Place)].SetPosition(Arc(TurnSlots[k].Position, from.Position, Turn.Progress(), kBulge));
    }
    return;
  }
  cross.Step = (cross.Step + 1) % 4;
  for (auto* part : parts) SetAngleAxisY(part, cross.Step * kPi / 2.0f);
  TurningCross = -1;
  int order[4];
  for (int k = 0; k < 4; ++k) order[k] = TurnSlots[k].Place;
  Places.TurnBack(order);
  for (int k = 0; k < 4; ++k) {
    Chips[Places.PieceAt(order[k])].SetPosition(TurnSlots[k].Position);
    TurnSlots[k].Place = -1;
  }
  if (SkipPending) {
    SkipPending = 0;
    Skipping = 1;
    SkipStage = 0;
  }
}

void CLevel_27_MG1::UpdateSkip(float dt) {
  const qvxmath::Vec3 centre = Crosses[1].Gear ? Crosses[1].Gear->GetPosition3D() : (Homes[3] + Homes[4]) * 0.5f;
  // The outer chips (places 0, 1, 6, 7) pair with the inner starts (2, 3, 4, 5).
  const int outer[4] = {0, 1, 6, 7};
  const float bulges[4] = {kBulge, -kBulge, -kBulge, kBulge};
  auto chipOn = [&](int place) -> SFishkaPair& { return Chips[Places.PieceAt(place)]; };
  switch (SkipStage) {
    case 0:
      for (int p = 0; p < 8; ++p) {
        const SFishkaPair& c = chipOn(p);
        SkipStarts[p] = c.Chip ? c.Chip->GetPosition3D() : Homes[p];
      }
      SkipAngle = 1.5f * kPi;
      SkipTimer = 0.0f;
      SkipStage = 1;
      break;
    case 1:  // inner chips straight to the centre, outer ones on arcs to the inner starts
      SkipAngle = std::min(SkipAngle + kSkipSpeed * dt, 11.0f / 6.0f * kPi);
      for (int p = 2; p <= 5; ++p)
        chipOn(p).SetPosition(SkipStarts[p] + (centre - SkipStarts[p]) * (2.0f * (std::sin(SkipAngle) + 1.0f)));
      for (int i = 0; i < 4; ++i)
        chipOn(outer[i]).SetPosition(
            Arc(SkipStarts[i + 2], SkipStarts[outer[i]], 2.0f * (std::sin(SkipAngle) + 1.0f), bulges[i]));
      if (SkipAngle >= 11.0f / 6.0f * kPi) SkipStage = 2;
      break;
    case 2:  // the outer chips on to the centre
      SkipAngle = std::min(SkipAngle + kSkipSpeed * dt, 2.0f * kPi);
      for (int i = 0; i < 4; ++i)
        chipOn(outer[i]).SetPosition(SkipStarts[i + 2] +
                                     (centre - SkipStarts[i + 2]) * (2.0f * (std::sin(SkipAngle) + 1.0f) - 1.0f));
      if (SkipAngle >= 2.0f * kPi) {
        Places.Reset(8);
        SkipStage = 3;
      }
      break;
    case 3:  // a pause of half a second
      SkipTimer += kSkipSpeed * dt;
      if (SkipTimer > 1.0f) SkipStage = 4;
      break;
    case 4:  // chips 0, 1, 6, 7 back out toward the inner starts
      SkipAngle = std::max(SkipAngle - kSkipSpeed * dt, 11.0f / 6.0f * kPi);
      for (int i = 0; i < 4; ++i)
        Chips[outer[i]].SetPosition(SkipStarts[i + 2] +
                                    (centre - SkipStarts[i + 2]) * (2.0f * (std::sin(SkipAngle) + 1.0f) - 1.0f));
      if (SkipAngle <= 11.0f / 6.0f * kPi) SkipStage = 5;
      break;
    case 5:  // and every chip to its own place
      SkipAngle = std::max(SkipAngle - kSkipSpeed * dt, 1.5f * kPi);
      for (int p = 2; p <= 5; ++p)
        Chips[p].SetPosition(SkipStarts[p] + (centre - SkipStarts[p]) * (2.0f * (std::sin(SkipAngle) + 1.0f)));
      for (int i = 0; i < 4; ++i)
        Chips[outer[i]].SetPosition(
            Arc(SkipStarts[i + 2], SkipStarts[outer[i]], 2.0f * (std::sin(SkipAngle) + 1.0f), bulges[i]));
      if (SkipAngle <= 1.5f * kPi) {
        SkipStage = 0;
        for (int k = 0; k < 8; ++k) Chips[k].SetPosition(Homes[k]);
        Skipping = 0;
        Win();
      }
      break;
    default:
      break;
  }
}

void CLevel_27_MG1::Win() {
  if (Won) return;
  Intro = 0.0f;
  Active = 0;
  Won = 1;
  RunSceneAction(*this, L"B27_MG1_winning");
}

void CLevel_27_MG1::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Active) {
    if (Skipping)
      UpdateSkip(dt);
    else if (TurningCross != -1)
      UpdateTurn(dt);
    else if (IsSolved())
      Win();
    else
      UpdateInput(cursor);
  } else if (Intro != -1.0f) {
    Intro += 2.0f * dt;
    if (Intro > 1.0f) {
      if (Won) {
        Intro = 1.0f;
      } else {
        Intro = -1.0f;
        Active = 1;
      }
    }
  }
  UpdateFixedStep(dt, 0);
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_27_MG1::RenderObject(SBackObject& entry) {
  CBaseLevel::RenderObject(entry);
  if (!IsEntryNamed(entry, kAnchor)) return;
  for (SKrest& k : Crosses) {
    if (k.CrossShadow) k.CrossShadow->Render();
    if (k.Cross) k.Cross->Render();
  }
  if (Won) {
    for (SFishkaPair& c : Chips) {
      if (c.Chip && Intro != 1.0f) c.Chip->Render();
      RenderWithAlpha(c.Effect, Intro);
    }
    for (SKrest& k : Crosses) {
      RenderWithAlpha(k.GearShadow, 1.0f);
      RenderWithAlpha(k.Gear, 1.0f);
      RenderWithAlpha(k.CentreEffect, Intro);
    }
    return;
  }
  for (SFishkaPair& c : Chips)
    if (c.Chip) c.Chip->Render();
  for (int i = 0; i < 3; ++i) {
    const float alpha = i != 1 || Active ? 1.0f : Intro;
    RenderWithAlpha(Crosses[i].GearShadow, alpha);
    RenderWithAlpha(Crosses[i].Gear, alpha);
  }
}

void CLevel_27_MG1::UpdateFixedStep(float dt, int) {
  static float accumulator = 0.0f;
  AdvanceFixedStep(accumulator, dt);
}
