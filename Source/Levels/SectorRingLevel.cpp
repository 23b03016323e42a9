/*
 * Runs a puzzle in which ring sectors change places in pairs until they all point in the home
 * direction. The start action binds the sectors to their meshes and scrambles them; after that
 * OnUpdate swaps a full pair of picks, moves and hit-tests the sectors through UpdateSector, and
 * counts those that have come home. A sector's index in Sectors must equal its Slot, because Picks
 * stores slots and the swap uses them as indices. Angles are read back from the meshes, so a
 * changed angle has to reach its mesh before it is read again.
 */
#include "Levels/SectorRingLevel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Logic/UserInfo.h"
#include "qvxcore/InputSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

constexpr float kRotationRate = 3.0f;  // a rotation takes a third of a second
// Each index from 0 to 17 appears in exactly one pair. That matters because an instant swap
// changes the stored angle but not the mesh: a second swap of the same sector would read the old
// direction and lose the first turn.
const int kScramble[9][2] = {{0, 9}, {2, 5}, {14, 3}, {6, 1}, {8, 11}, {10, 13}, {12, 17}, {4, 15}, {16, 7}};

std::wstring Numbered(const wchar_t* prefix, int n) {
  wchar_t buf[64];
  swprintf(buf, 64, L"%ls%.2d", prefix, n);
  return buf;
}

}  // namespace

// Overwrites Angle with the mesh direction, brought into the range of atan2, -pi to pi. A swap
// target beyond that range is therefore folded back on the next read. Without a mesh it returns 0
// and leaves Angle alone.
float CSectorRingLevel::SPazlSector::ReadAngle() {
  if (!Piece) return 0.0f;
  const qvxmath::Vec3& d = Piece->GetDirection3D();
  Angle = std::atan2(d.z, d.x);
  return Angle;
}

// A call during a rotation is ignored, so the running turn keeps its start and target. Angle must
// be current beforehand, since it becomes the start.
void CSectorRingLevel::SPazlSector::StartRotation(float target) {
  if (IsRotating()) return;
  FromAngle = Angle;
  ToAngle = target;
  Move.StartClock(kRotationRate, 0.001f, CTimedMove::EEasing::Linear, CTimedMove::EEnd::PastOne);
}

void CSectorRingLevel::SPazlSector::SetAngleInstant(float a) {
  Move.Stop();
  Angle = FromAngle = a;
}

void CSectorRingLevel::SPazlSector::Render() {
  if (!Piece || !Overlay) return;
  // A rotating piece is left out of this pass; RenderWobble draws the piece in the second pass
  // whenever Rest is below 1.
  if (!IsRotating()) Piece->Render();
  if (Rest >= 1.0f && !Placed) Overlay->Render();
  if (Placed) Piece->RenderShadow(0.0f, 0.0f, 0.4f);
}

// A picked or moving piece drawn over the others with a small wobble.
void CSectorRingLevel::SPazlSector::RenderWobble() {
  if (Rest == 1.0f) return;
  const float w = 1.0f - Rest;
  if (Piece) {
    // The three turns add up to zero: at w = 1 they are +3, -6 and +3 degrees. Two shadows are
    // drawn to either side and the piece in the middle, and the mesh ends in the direction
    // ReadAngle expects.
    Piece->RotateAxisY(w * 0.0523598790f);
    Piece->RenderShadow(0.0f, 0.0f, 0.5f);
    Piece->RotateAxisY(w * -0.1047197580f);
    Piece->RenderShadow(0.0f, 0.0f, 0.5f);
    Piece->RotateAxisY(w * 0.0523598790f);
    Piece->Render();
  }
  if (Overlay) Overlay->Render();
}

int CSectorRingLevel::Load(int flags) {
  for (auto& s : Sectors)
    if (!s || Twin.LoadMakesAll) s = std::make_unique<SPazlSector>();
  return CBaseLevel::Load(flags);
}

int CSectorRingLevel::UnLoad(int flags) {
  // The sectors hold pointers to meshes found in the scene, so they are dropped before the base
  // class unloads.
  for (auto& s : Sectors) s.reset();
  return CBaseLevel::UnLoad(flags);
}

// Both ways look up the same names, with the number padded to two digits: 3 gives S_Pazl_03. Piece
// and Piece2 are fetched under one name.
void CSectorRingLevel::Bind(SPazlSector& s, int number) {
  if (Twin.LoggedLookups) {
    s.Piece = GetStaticObject(Numbered(L"S_Pazl_", number));
    s.Overlay = GetStaticObject(Numbered(L"S_SelPazl_", number));
    s.Piece2 = GetStaticObject(Numbered(L"S_Pazl_", number));
    s.ClickArea = GetTriangleObject(Numbered(L"T_Pazl_", number));
    return;
  }
  s.Piece = dynamic_cast<qvxgame::CStaticObject3D*>(GetObjectByName(Numbered(L"S_Pazl_", number)));
  s.Overlay = dynamic_cast<qvxgame::CStaticObject3D*>(GetObjectByName(Numbered(L"S_SelPazl_", number)));
  s.Piece2 = dynamic_cast<qvxgame::CStaticObject3D*>(GetObjectByName(Numbered(L"S_Pazl_", number)));
  if (const SBackObject* e = GetEntry(GetTriangleIndex(Numbered(L"T_Pazl_", number)))) s.ClickArea = e->Triangle;
}

void CSectorRingLevel::ResetSector(SPazlSector& s) {
  s.Angle = s.BaseAngle;
  s.Hover = s.Selected = s.Placed = 0;
  s.Move.Stop();
  s.Glow = 0.0f;
  s.Rest = 1.0f;
  if (Twin.ClickSoundsRestart) ClickSoundToggle = 0;
}

// The guard keeps a sector from entering Picks twice, which would make a pair out of a single
// sector.
void CSectorRingLevel::Select(SPazlSector& s) {
  if (s.Selected) return;
  s.Selected = 1;
  Picks.Pick(s.Slot);
}

void CSectorRingLevel::Deselect(SPazlSector& s) {
  if (!s.Selected) return;
  s.Selected = 0;
  Picks.Drop(s.Slot);
}

int CSectorRingLevel::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    Solved = SkipMode = FixedSoundPlayed = 0;
    SetObjectCustomRender(Twin.Board, 1);
    for (int n = 1; n <= kSectors; ++n) {
      SPazlSector* s = Sectors[n - 1].get();
      if (!s) continue;
      Bind(*s, n);
      if (s->Piece) {
        const qvxmath::Vec3& d = s->Piece->GetDirection3D();
        s->BaseAngle = std::atan2(d.z, d.x);
      }
      ResetSector(*s);
      s->Slot = n - 1;
    }
    Picks.Clear();
    for (const auto& pair : kScramble) SwapSectorsInstant(pair[0], pair[1]);
    // The instant swaps changed just the stored angles. A pass with zero time and no cursor turns
    // the meshes to match without any hover or click.
    for (auto& s : Sectors)
      if (s) UpdateSector(*s, 0.0f, nullptr);
    if (StoryFlag(L"find", Twin.CompletedFlag) == SADANIE_OPEN) Solved = 1;
    Active = StoryFlag(L"find", Twin.ActiveFlag) == SADANIE_OPEN ? 1 : 0;
  } else if (IsActionName(name, L"a_skip")) {
    SkipMode = 1;
    if (Twin.SkipReplaysFixedSound) FixedSoundPlayed = 0;
    if (!Solved)
      for (auto& s : Sectors)
        if (s) s->StartRotation(kHome);
  } else if (IsActionName(name, Twin.StartAction)) {
    Active = 1;
  }
  return 1;
}

// The two sectors turn by the same amount in opposite directions. Slots 2 and 5 give d = 3 *
// kStep, so the first goes to a - d and the second to b + d. Slots 4 and 15 are 11 apart, so d is
// (11 - kSectors) * kStep; that is negative and reverses both turns. An index out of range or an
// empty sector cancels the swap.
void CSectorRingLevel::Swap(int i, int j, bool instant) {
  if (i < 0 || i >= kSectors || j < 0 || j >= kSectors || !Sectors[i] || !Sectors[j]) return;
  // The shorter way round: never more than nine steps.
  const int n = std::abs(i - j);
  const float d = (n <= 9 ? n : n - kSectors) * kStep;
  auto turn = [instant](SPazlSector& s, float target) {
    if (instant)
      s.SetAngleInstant(target);
    else
      s.StartRotation(target);
  };
  const float a = Sectors[i]->ReadAngle();
  turn(*Sectors[i], i < j ? a - d : a + d);
  const float b = Sectors[j]->ReadAngle();
  turn(*Sectors[j], i < j ? b + d : b - d);
  // Exchanging the Slot values and then the pointers keeps Sectors[k]->Slot equal to k; with one
  // of the two missing, later picks would move the wrong sectors.
  std::swap(Sectors[i]->Slot, Sectors[j]->Slot);
  std::swap(Sectors[i], Sectors[j]);
}

void CSectorRingLevel::SwapSectors(int i, int j) { Swap(i, j, false); }
void CSectorRingLevel::SwapSectorsInstant(int i, int j) { Swap(i, j, true); }

void CSectorRingLevel::UpdateSector(SPazlSector& s, float dt, qvxgame::CMouseCursor* cursor) {
  if (s.IsRotating()) {
    const bool ended = s.Move.Advance(dt);
    const float t = ended ? 1.0f : s.Move.Progress();
    s.Angle = (1.0f - t) * s.FromAngle + t * s.ToAngle;
    if (ended) {
      s.Angle = s.ToAngle;
      Deselect(s);
      // In normal play each landing sector sounds, so a swap is heard twice. In skip mode many
      // sectors land together and FixedSoundPlayed lets one sound through.
      if (!SkipMode) {
        PlaySceneSound(L"32_Sektora_zafiksirovalis");
      } else if (!FixedSoundPlayed) {
        FixedSoundPlayed = 1;
        PlaySceneSound(L"32_Sektora_zafiksirovalis");
      }
    }
  }
  // The four meshes turn together or not at all, so the click area stays aligned with what is
  // drawn.
  if (s.Piece && s.Overlay && s.Piece2 && s.ClickArea) {
    const qvxmath::Vec3 d(std::cos(s.Angle), 0.0f, std::sin(s.Angle));
    s.Piece->SetDirection3D(d);
    s.Overlay->SetDirection3D(d);
    s.Piece2->SetDirection3D(d);
    s.ClickArea->SetDirection3D(d);
  }
  s.Hover = 0;
  if (!Solved && !s.Placed && (cursor && IsHit(s.ClickArea, cursor->GetPosition3D(1))) && !s.IsRotating()) {
    s.Hover = 1;
    if (MousePressed(0)) {
      if (s.Selected)
        Deselect(s);
      else
        Select(s);
      PlaySceneSound(ClickSoundToggle == 0 ? L"32_Klikaem_po_sektoru" : L"32_Sektora_menyayutsya_mestami");
      ClickSoundToggle = !ClickSoundToggle;
    }
  }
  // Glow and Rest change by 8 per second, a full fade in an eighth of a second: with dt 0.05 Glow
  // goes 0, 0.4, 0.8, 1. The clamp also brings Rest to exactly 1, the value RenderWobble compares
  // with.
  s.Glow = std::clamp(s.Glow + (s.Hover || Solved ? 8.0f * dt : -8.0f * dt), 0.0f, 1.0f);
  if (s.Placed) s.Glow = 1.0f;
  if (s.Overlay) s.Overlay->SetAlpha(s.Glow);
  s.Rest = std::clamp(s.Rest + (s.Selected ? -8.0f * dt : 8.0f * dt), 0.0f, 1.0f);
}

void CSectorRingLevel::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Active) {
    if (Picks.IsFull()) {
      // The indices are read first because clearing discards them, and Picks is emptied before the
      // swap changes the Slot values it refers to.
      const int i = Picks.First(), j = Picks.Second();
      Picks.Clear();
      SwapSectors(i, j);
    }
    for (auto& s : Sectors)
      if (s) UpdateSector(*s, dt, cursor);
    if (!Solved) {
      int count = 0;
      for (auto& s : Sectors) {
        // A sector counts when it is at rest and within 0.01 radians of kHome. Placed then blocks
        // further clicks on it, so a sector that is home stays out of later swaps.
        if (!s || std::fabs(s->ReadAngle() - kHome) >= 0.01f || s->IsRotating()) continue;
        s->Placed = 1;
        ++count;
      }
      if (count == kSectors) {
        // Solved is set before the win action runs, which keeps the next frame from counting again
        // and starting the action a second time.
        Solved = 1;
        RunSceneAction(*this, Twin.WinAction);
      }
    }
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CSectorRingLevel::RenderObject(SBackObject& entry) {
  CBaseLevel::RenderObject(entry);
  if (!IsEntryNamed(entry, Twin.Board)) return;
  // Two passes, so that picked and moving sectors are drawn after all the resting ones.
  for (auto& s : Sectors)
    if (s) s->Render();
  for (auto& s : Sectors)
    if (s) s->RenderWobble();
}
