/*
 * Runs a puzzle of three rings in which two pieces of the same ring trade places by turning about
 * the Y axis. Build records the home angles and Scramble swaps pieces at once; OnUpdate then takes
 * a first and a second click and starts both turns. No click is read and no win tested while a
 * piece turns. Angle holds the destination from the start of a turn, whereas Turned follows the
 * motion on screen.
 */
#include "Levels/Level_36_MG.h"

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
#include "qvxgame/TriangleObject3D.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const wchar_t kBoard[] = L"S_Podlojka";
// The ring of each piece number: outer 11..18, middle 05..10, inner 02..04.
const int kFirstNumber[3] = {11, 5, 2};
// Instant swaps (piece indices within a ring) that scramble the picture.
const int kScramble[][3] = {{0, 0, 3}, {0, 2, 5}, {0, 4, 7}, {0, 6, 1}, {1, 2, 5},
                            {1, 4, 3}, {1, 0, 1}, {2, 0, 1}, {2, 0, 2}};

std::wstring Numbered(const wchar_t* prefix, int n) {
  wchar_t buf[64];
  swprintf(buf, 64, L"%ls%.2d", prefix, n);
  return buf;
}

}  // namespace

// The rings are consecutive blocks of Pieces, 0 to 7, 8 to 13 and 14 to 16, so a changed count
// moves the start of the rings after it.
const CLevel_36_MG::SRing CLevel_36_MG::kRings[3] = {{3, 0, 8}, {2, 8, 6}, {1, 14, 3}};

// Gives the shorter way round, between -pi and pi. One correction is enough because the angles lie
// from 0 up to a full turn: 315 minus 0 degrees becomes -45.
float CLevel_36_MG::SwapDifference(float a, float b) {
  float d = a - b;
  if (d > kPi) d -= 2.0f * kPi;
  if (d < -kPi) d += 2.0f * kPi;
  return d;
}

int CLevel_36_MG::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    Running = 0;
    for (SRingPiece& p : Pieces) {
      p.Hover = p.Selected = 0;
      p.Turned = p.TurnTarget = p.TurnSpeed = 0.0f;
      p.Active = 1;
    }
    Selection.Clear();
    SelectedRing = -1;
    Build();
    Scramble();
    SetObjectCustomRender(kBoard, 1);
    // With the flag open the puzzle resumes at once; otherwise it waits for a_start_mg_b36.
    if (StoryFlag(L"find", L"B36MGActiveNow") == SADANIE_OPEN) Running = 1;
  } else if (IsActionName(name, L"a_start_mg_b36")) {
    Running = 1;
  } else if (IsActionName(name, L"a_skip")) {
    for (SRingPiece& p : Pieces) {
      // The turn must be measured before Angle is overwritten with the home value.
      StartTurn(p, SwapDifference(p.Angle, p.HomeAngle));
      p.Angle = p.HomeAngle;
    }
  }
  return 1;
}

void CLevel_36_MG::Build() {
  for (int r = 0; r < 3; ++r) {
    const SRing& ring = kRings[r];
    for (int i = 0; i < ring.Count; ++i) {
      SRingPiece& p = Pieces[ring.First + i];
      const int number = kFirstNumber[r] + i;
      p.Model = GetStaticObject(Numbered(L"S_Pazl_", number));
      p.Highlight = GetStaticObject(Numbered(L"S_SelPazl_", number));
      p.Area = GetTriangleObject(Numbered(L"T_Pazl_", number));
      if (p.Model) p.Model->SetRender2D(true);
      if (p.Highlight) p.Highlight->SetRender2D(true);
      // Pieces are spaced evenly from 0, so the six of the middle ring stand 60 degrees apart.
      p.Angle = p.HomeAngle = i * 2.0f * kPi / ring.Count;
    }
  }
}

// The pick area turns with the picture, so clicks keep hitting the piece where it is drawn.
void CLevel_36_MG::TurnBy(SRingPiece& p, float x) {
  if (p.Model) p.Model->RotateAxisY(x);
  if (p.Highlight) p.Highlight->RotateAxisY(x);
  if (p.Area) p.Area->RotateAxisY(x);
}

void CLevel_36_MG::SwapInstant(int a, int b) {
  SRingPiece& pa = Pieces[a];
  SRingPiece& pb = Pieces[b];
  // Angle falls by the amount given to TurnBy. Pieces at 0 and 135 degrees turn by -135 and 135,
  // then exchange their Angle values.
  const float delta = SwapDifference(pa.Angle, pb.Angle);
  TurnBy(pa, delta);
  TurnBy(pb, -delta);
  std::swap(pa.Angle, pb.Angle);
}

void CLevel_36_MG::Scramble() {
  for (const auto& s : kScramble) SwapInstant(kRings[s[0]].First + s[1], kRings[s[0]].First + s[2]);
}

// Every turn lasts half a second.
void CLevel_36_MG::StartTurn(SRingPiece& p, float x) {
  p.TurnTarget = std::fabs(x);
  p.Turned = 0.0f;
  p.TurnSpeed = 2.0f * x;
}

// True when the piece was turning in this frame, the frame its turn ends
// included: the puzzle waits for the next frame before it goes on.
bool CLevel_36_MG::UpdateTurn(SRingPiece& p, float dt) {
  if (!p.IsTurning()) return false;
  float step = p.TurnSpeed * dt;
  if (p.Turned + std::fabs(step) > p.TurnTarget) {
    p.Selected = 0;
    // The last step is cut to what remains, with its sign kept: with target 1.0 and 0.95 turned, a
    // step of 0.1 becomes 0.05. The piece therefore stops on its place and errors do not build up
    // over many swaps.
    step = std::copysign(p.TurnTarget - p.Turned, p.TurnSpeed);
    p.Turned = p.TurnTarget;
    // Exact comparison works because swaps and the skip copy angles and never recompute them. A
    // piece that has come home turns inactive, so HoverTest no longer accepts it.
    if (p.Angle == p.HomeAngle) {
      p.Active = 0;
      PlaySceneSound(L"36_Chasti_zafiksirovalis");
    }
  } else {
    p.Turned += std::fabs(step);
  }
  TurnBy(p, step);
  return true;
}

// Besides its answer, true only when the button is released over an active piece, this sets the
// highlight and the click cursor.
bool CLevel_36_MG::HoverTest(SRingPiece& p, qvxgame::CMouseCursor* cursor) {
  p.Hover = 0;
  if (p.Active && (cursor && IsHit(p.Area, cursor->GetPosition3D(1)))) {
    p.Hover = 1;
    cursor->SetCursor(L"cur_click", 0);
  }
  return p.Hover && MouseReleased(0);
}

void CLevel_36_MG::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Running) {
    bool turning = false;
    // Every piece is advanced, even after one has been found turning, since both partners of a
    // swap move together.
    for (SRingPiece& p : Pieces)
      if (UpdateTurn(p, dt)) turning = true;
    if (!turning) {
      if (std::all_of(std::begin(Pieces), std::end(Pieces), [](const SRingPiece& p) { return p.IsHome(); })) {
        RunSceneAction(*this, L"a_Back_36_MG_complete");
        Running = 0;
      } else if (!Selection.HasFirst()) {
        for (int r = 0; r < 3; ++r) {
          for (int i = kRings[r].First; i < kRings[r].First + kRings[r].Count; ++i) {
            if (!HoverTest(Pieces[i], cursor)) continue;
            Selection.Pick(i);
            SelectedRing = kRings[r].Code;
            Pieces[i].Selected = 1;
            Pieces[i].Hover = 0;
            PlaySceneSound(L"36_Klikaem_po_chasti");
            // The break leaves only the inner loop; setting r to 3 ends the search through the
            // rings too.
            r = 3;
            break;
          }
        }
      } else {
        const int first = Selection.First();
        // SelectedRing stores a ring's Code, not its index. It is set and cleared together with
        // Selection, so the search finds a ring here.
        const SRing& ring =
            *std::find_if(std::begin(kRings), std::end(kRings), [&](const SRing& g) { return g.Code == SelectedRing; });
        for (int i = ring.First; i < ring.First + ring.Count; ++i) {
          // The first piece is passed over before HoverTest, so it cannot be its own partner. A
          // click elsewhere leaves the pick standing.
          if (i == first || !HoverTest(Pieces[i], cursor)) continue;
          PlaySceneSound(L"36_Chasti_menyayutsya_mestami");
          SRingPiece& a = Pieces[first];
          SRingPiece& b = Pieces[i];
          b.Hover = 0;
          b.Selected = 1;
          // Both turns come from the old angles, so the exchange of Angle has to follow.
          const float delta = SwapDifference(a.Angle, b.Angle);
          StartTurn(a, delta);
          StartTurn(b, -delta);
          std::swap(a.Angle, b.Angle);
          Selection.Clear();
          SelectedRing = -1;
          break;
        }
      }
    }
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_36_MG::DrawPiece(SRingPiece& p) {
  if (!p.Model) return;
  p.Model->Render();
  if (p.Selected)
    p.Model->RenderShadow(0.0f, 0.0f, 0.5f);
  else if (!p.Active)
    p.Model->RenderAsOverlay(0.5f);
  if (p.Hover && p.Highlight) p.Highlight->Render();
}

void CLevel_36_MG::RenderObject(SBackObject& entry) {
  CBaseLevel::RenderObject(entry);
  if (!IsEntryNamed(entry, kBoard)) return;
  // Turning pieces, then still ones, then the hovered ones again on top;
  // each pass inner ring first.
  const int order[3] = {2, 1, 0};
  for (int pass = 0; pass < 3; ++pass)
    for (int r : order)
      for (int i = kRings[r].First; i < kRings[r].First + kRings[r].Count; ++i) {
        SRingPiece& p = Pieces[i];
        const bool draw = pass == 0 ? p.IsTurning() : pass == 1 ? !p.IsTurning() : p.Hover != 0;
        if (draw) DrawPiece(p);
      }
}
