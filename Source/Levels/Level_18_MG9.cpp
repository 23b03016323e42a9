/*
 * Runs a puzzle of seven chips on seven places, where releasing the mouse over one of six rubies
 * moves the three chips around it one step round. Places records which chip stands where; a turn
 * changes it only on ending, and the puzzle is won when it is solved. The start action binds the
 * models, scrambles the chips and may activate the game. While active, each frame runs either the
 * skip animation or input and turning, then works out anew which rays, rubies and chips are lit.
 */
#include "Levels/Level_18_MG9.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Globals.h"
#include "Helpers.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Logic/UserInfo.h"
#include "qvxcore/InputSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// UpdateLight combines these three tables with a bitwise and: a ray lights when chip, slot and
// ruby share a bit. With chip k on place k all 18 rays light, so the tables and kRubyPlaces depend
// on each other.
const int kRubyMasks[6] = {21, 42, 21, 42, 21, 42};
const int kSlotMasks[3] = {24, 33, 6};
const int kChipMasks[7] = {63, 12, 24, 48, 33, 3, 6};
const wchar_t kAnchor[] = L"A_PuhLetaet_01";
constexpr float kTurnRate = 2.0f;  // a turn takes half a second
constexpr float kSkipSpeed = 3.0f;
constexpr float kGlowSpeed = 0.2f;
constexpr float kGlowLow = 0.7f;

std::wstring Numbered(const wchar_t* format, int n) {
  wchar_t buf[64];
  swprintf(buf, 64, format, n);
  return buf;
}

float FreshGlow() { return 0.7f + RandomUnit() * 0.2f; }

}  // namespace

// The order in a row matters: it sets the direction of the turn, the slot mask and the ray index,
// ruby * 3 + slot. Place 0 belongs to all six rubies.
const int CLevel_18_MG9::kRubyPlaces[6][3] = {{2, 0, 1}, {2, 3, 0}, {3, 4, 0}, {0, 4, 5}, {0, 5, 6}, {1, 0, 6}};

void CLevel_18_MG9::SFishkaPair::SetPosition(const qvxmath::Vec3& p) {
  if (Glow) Glow->SetPosition3D(p);
  if (Chip) Chip->SetPosition3D(p);
}

CLevel_18_MG9::CLevel_18_MG9() {
  for (SRubin& r : Rubies) r.GlowValue = FreshGlow();
  for (SFishkaPair& c : Chips) c.GlowValue = FreshGlow();
  Places.Reset(7);
}

int CLevel_18_MG9::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetUp();
  } else if (IsActionName(name, L"B18_MH9_start")) {
    Active = 1;
    PlaySceneSound(L"18_Mini-igra_nachalas");
  } else if (IsActionName(name, L"a_skip")) {
    // A running turn may finish first, since Places takes the new order only at its end;
    // UpdateTurn then starts the skip.
    if (TurningRuby == -1) {
      Skipping = 1;
      SkipStage = 0;
    } else {
      SkipPending = 1;
    }
  }
  return 1;
}

void CLevel_18_MG9::SetUp() {
  Places.Reset(7);
  for (int k = 0; k < 7; ++k) {
    Chips[k].Chip = GetStaticObject(Numbered(L"A_fishka_%.2d", k + 1));
    Chips[k].Glow = GetStaticObject(Numbered(L"A_zasvetFishka_%.2d", k + 1));
    // Homes come from the models' own positions, so they have to be read before Scramble moves the
    // chips.
    Homes[k] = Chips[k].Chip ? Chips[k].Chip->GetPosition3D() : qvxmath::Vec3();
  }
  for (int j = 0; j < 6; ++j) {
    SRubin& r = Rubies[j];
    r.Glow = GetStaticObject(Numbered(L"A_zasvetRubin_%.2d", j + 1));
    r.PressedModel = GetStaticObject(Numbered(L"S_rubinNajat_%.2d", j + 1));
    r.Model = GetStaticObject(Numbered(L"S_rubin_%.2d", j + 1));
    r.Area = GetTriangleObject(Numbered(L"TM_MG9rubin%d", j + 1));
  }
  for (int i = 0; i < 18; ++i) {
    Rays[i].Ray = GetStaticObject(Numbered(L"A_luch_%.2d", i + 1));
    Rays[i].Lit = 0;
  }
  InitState();
  Scramble();
  // Has to follow InitState, which clears Active.
  if (StoryFlag(L"find", L"B18_MG9_rubins_insert") == SADANIE_OPEN) Active = 1;
  SetObjectCustomRender(kAnchor, 1);
}

void CLevel_18_MG9::InitState() {
  for (int j = 0; j < 6; ++j) {
    Rubies[j].Mask = kRubyMasks[j];
    Rubies[j].Lit = Rubies[j].Pressed = 0;
  }
  for (int k = 0; k < 7; ++k) {
    Chips[k].Mask = kChipMasks[k];
    Chips[k].Lit = 0;
  }
  for (SLuch& r : Rays) r.Lit = 0;
  for (STurnSlot& s : TurnSlots) s.Place = -1;
  Turn.Stop();
  PressedRuby = TurningRuby = -1;
  Active = Skipping = SkipPending = Won = Armed = 0;
  RayValue = -1.0f;
  SkipStage = 0;
}

// Six instant turns backwards, each carrying the chip of slot 0's place to
// slot 1's, slot 1's to slot 2's and slot 2's to slot 0's.
void CLevel_18_MG9::Scramble() {
  // Player turns run the other way, so turning rubies 4, 2, 0, 3, 1, 5 in that order, counted from
  // 0, undoes the scramble.
  for (int j : {5, 1, 3, 0, 2, 4}) Places.TurnForward(kRubyPlaces[j]);
  for (int p = 0; p < 7; ++p) Chips[Places.PieceAt(p)].SetPosition(Homes[p]);
}

bool CLevel_18_MG9::IsTurningPlace(int place) const {
  return std::any_of(std::begin(TurnSlots), std::end(TurnSlots), [&](const STurnSlot& s) { return s.Place == place; });
}

void CLevel_18_MG9::UpdateInput(qvxgame::CMouseCursor* cursor) {
  if (!cursor || TurningRuby != -1) return;
  if (!Armed) {
    // A button still down from the click that opened the scene is not a press.
    if (MouseUp(0)) Armed = 1;
    return;
  }
  for (int j = 0; j < 6; ++j) {
    SRubin& r = Rubies[j];
    if (!r.Area) continue;
    r.Pressed = 0;
    if (!(cursor && IsHit(r.Area, cursor->GetPosition3D(1)))) {
      if (PressedRuby == j) PressedRuby = -1;
      continue;
    }
    cursor->SetCursor(L"cur_click", 0);
    // Holding counts as well, so sliding onto a ruby with the button down presses it. PressedRuby
    // limits the sound to once per ruby entered.
    if (MousePressed(0) || MouseHeld(0)) {
      r.Pressed = 1;
      if (PressedRuby != j) {
        PlaySceneSound(L"18_Nazhimaem_na_rubin");
        PressedRuby = j;
      }
    }
    if (MouseReleased(0)) {
      for (int s = 0; s < 3; ++s) {
        TurnSlots[s].Place = kRubyPlaces[j][s];
        const SFishkaPair& chip = Chips[Places.PieceAt(TurnSlots[s].Place)];
        TurnSlots[s].Position = chip.Chip ? chip.Chip->GetPosition3D() : Homes[TurnSlots[s].Place];
      }
      TurningRuby = j;
      Turn.StartClock(kTurnRate, 0.0f, CTimedMove::EEasing::Linear, CTimedMove::EEnd::PastOne);
      PlaySceneSound(L"18_Otpuskaem_kursor");
      PressedRuby = -1;
      return;  // one turn at a time
    }
  }
}

// The chip of slot s + 1 goes to slot s, the chip of slot 0 to slot 2.
void CLevel_18_MG9::UpdateTurn(float dt) {
  if (TurningRuby == -1) return;
  const bool ended = Turn.Advance(dt);
  // The last frame uses exactly 1, so the chips land on the stored positions even if the clock
  // overshoots.
  const float t = ended ? 1.0f : Turn.Progress();
  for (int s = 0; s < 3; ++s) {
    const STurnSlot& from = TurnSlots[(s + 1) % 3];
    const STurnSlot& to = TurnSlots[s];
    Chips[Places.PieceAt(from.Place)].SetPosition(from.Position + (to.Position - from.Position) * t);
  }
  if (!ended) return;
  const int places[3] = {TurnSlots[0].Place, TurnSlots[1].Place, TurnSlots[2].Place};
  // The order changes only after the movement, because the loop above needs the old one to find
  // its chips.
  Places.TurnBack(places);
  TurningRuby = -1;
  for (STurnSlot& s : TurnSlots) s.Place = -1;
  if (SkipPending) {
    SkipPending = 0;
    Skipping = 1;
    SkipStage = 0;
  }
}

void CLevel_18_MG9::UpdateLight() {
  for (SRubin& r : Rubies) r.Lit = 0;
  for (SFishkaPair& c : Chips) c.Lit = 0;
  for (SLuch& r : Rays) r.Lit = 0;
  if (Skipping) return;
  for (int r = 0; r < 6; ++r) {
    for (int i = 0; i < 3; ++i) {
      const int place = kRubyPlaces[r][i];
      const int chip = Places.PieceAt(place);
      // Places in motion stay dark. For ruby 0, slot 0, chip 2 gives 24 & 24 & 21 = 16 and lights;
      // chip 1 gives 12 & 24 & 21 = 0 and does not.
      if (IsTurningPlace(place) || (Chips[chip].Mask & kSlotMasks[i] & Rubies[r].Mask) == 0) continue;
      Rubies[r].Lit = Chips[chip].Lit = Rays[r * 3 + i].Lit = 1;
    }
  }
}

void CLevel_18_MG9::UpdateSkip(float dt) {
  switch (SkipStage) {
    case 0:
      for (int k = 0; k < 7; ++k) SkipStarts[k] = Chips[k].Chip ? Chips[k].Chip->GetPosition3D() : Homes[k];
      // The factor sin + 1 is 0 at 1.5 pi and 1 at 2 pi, so the chips start slowly and speed up;
      // at 1.75 pi they have gone about 0.29 of the way. At 3 radians a second this takes about
      // half a second.
      SkipAngle = 1.5f * kPi;
      SkipTimer = 0.0f;
      SkipStage = 1;
      break;
    case 1:  // every chip gathers on the centre place
      SkipAngle += kSkipSpeed * dt;
      if (SkipAngle < 2.0f * kPi) {
        for (int k = 0; k < 7; ++k)
          Chips[k].SetPosition(SkipStarts[k] + (Homes[0] - SkipStarts[k]) * (std::sin(SkipAngle) + 1.0f));
      } else {
        // The chips gather on one spot here, so setting the solved order causes no visible swap.
        Places.Reset(7);
        for (SFishkaPair& c : Chips) c.SetPosition(Homes[0]);
        SkipStage = 2;
      }
      break;
    case 2:  // a pause of half a second
      SkipTimer += kSkipSpeed * dt;
      if (SkipTimer > 1.5f) SkipStage = 3;
      break;
    case 3:  // and spreads to its own place
      // The angle runs back from where stage 1 left it, at or just past 2 pi, and the factor falls
      // from 1 to 0.
      SkipAngle -= kSkipSpeed * dt;
      if (SkipAngle > 1.5f * kPi) {
        for (int k = 0; k < 7; ++k)
          Chips[k].SetPosition(Homes[k] + (Homes[0] - Homes[k]) * (std::sin(SkipAngle) + 1.0f));
      } else {
        SkipStage = 0;
        // Cleared before this frame's UpdateLight call, which would otherwise leave the rays dark
        // in the final picture.
        Skipping = 0;
        for (int k = 0; k < 7; ++k) Chips[k].SetPosition(Homes[k]);
        Win();
      }
      break;
    default:
      break;
  }
}

void CLevel_18_MG9::UpdateGlows(float dt) {
  // The sign of v stands for the direction: it climbs from 0.7 to 1, jumps to -1, climbs to -0.7
  // and jumps back to 0.7. Rendering takes the absolute value, so the opacity swings between 0.7
  // and 1, about 1.5 seconds each way.
  auto pulse = [dt](float& v) {
    v += kGlowSpeed * dt;
    if (v > 1.0f) v = -1.0f;
    if (v > -kGlowLow && v < 0.0f) v = kGlowLow;
  };
  for (SRubin& r : Rubies) pulse(r.GlowValue);
  for (SFishkaPair& c : Chips) pulse(c.GlowValue);
}

void CLevel_18_MG9::Win() {
  // The skip's end and the home test can both call it in one frame: the
  // winning action runs once.
  if (Won) return;
  // -1 is the resting value, at which the rays flicker. From 0 it falls to -1 within a second, and
  // its negative is the rays' opacity, so they fade in: 0.25 after a quarter of a second.
  if (RayValue == -1.0f) RayValue = 0.0f;
  Active = 0;
  Won = 1;
  RunSceneAction(*this, L"B18_MG9_winning");
}

void CLevel_18_MG9::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Active) {
    if (Skipping) {
      UpdateSkip(dt);
    } else {
      UpdateInput(cursor);
      UpdateTurn(dt);
    }
    UpdateLight();
    if (Places.IsSolved() && !Skipping) Win();
  }
  // The lower limit gives exactly -1, which the equality tests on RayValue rely on.
  if (Won) RayValue = std::max(RayValue - dt, -1.0f);
  UpdateGlows(dt);
  UpdateFixedStep(dt, 0);
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_18_MG9::RenderObject(SBackObject& entry) {
  CBaseLevel::RenderObject(entry);
  if (!IsEntryNamed(entry, kAnchor)) return;
  if (Active || Won) {
    for (SRubin& r : Rubies) {
      qvxgame::CStaticObject3D* m = r.Pressed ? r.PressedModel : r.Model;
      if (m) m->Render();
      if (r.Lit && r.Glow) {
        r.Glow->SetAlpha(std::fabs(r.GlowValue));
        r.Glow->Render();
      }
    }
  }
  for (SFishkaPair& c : Chips) {
    if (c.Chip) c.Chip->Render();
    if (c.Lit && c.Glow) {
      c.Glow->SetAlpha(std::fabs(c.GlowValue));
      c.Glow->Render();
    }
  }
  if (Skipping) return;
  for (SLuch& r : Rays) {
    if (!r.Lit || !r.Ray) continue;
    r.Ray->SetAlpha(RayValue == -1.0f ? 0.8f + RandomUnit() * 0.2f : -RayValue);
    r.Ray->Render();
  }
}

void CLevel_18_MG9::UpdateFixedStep(float dt, int) {
  static float accumulator = 0.0f;
  AdvanceFixedStep(accumulator, dt);
}
