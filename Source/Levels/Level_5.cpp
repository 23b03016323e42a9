/*
 * Runs a puzzle of five ropes that must be pulled in a set order. Each update with a cursor first
 * advances a skip, then, while active, moves a rope being pulled, and takes input only when
 * nothing is being pulled or raised. A right pull leaves the rope down; a wrong one is finished
 * first, and then UpdateRise brings the ropes back up. Skip, pull and rise share the one clock t,
 * and each sets it back to 0 when it ends.
 */
#include "Levels/Level_5.h"

#include "Levels/SceneScript.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {
const wchar_t kAnchor[] = L"O_Verevka1_01";
constexpr float kDrop = 49.0f;
bool SamePlace(const qvxmath::Vec3& a, const qvxmath::Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

void CLevel_5::SVerevka::PlaceAt(const qvxmath::Vec3& p) {
  if (model) model->SetPosition3D(p);
}

CLevel_5::CLevel_5() { ResetPuzzle(); }

qvxmath::Vec3 CLevel_5::LerpPosition(const qvxmath::Vec3& a, const qvxmath::Vec3& b, float t) {
  return qvxmath::Vec3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

int CLevel_5::Load(int flags) { return LevelLoadForwarder(*this, flags); }
int CLevel_5::UnLoad(int flags) { return LevelUnLoadForwarder(*this, flags); }
int CLevel_5::InitBack(CBaseEpisod* episode, CBaseBack* parent) { return LevelInitForwarder(*this, episode, parent); }
void CLevel_5::UpdateLevelObjects(float dt) { LevelObjectsUpdateForwarder(*this, dt); }

void CLevel_5::ResetPuzzle() {
  active = skipping = inOrder = raising = pulling = pullSoundPending = raiseSoundPending = 0;
  lastPulled = -1;
  t = 0.0f;
  // Indices count from 0, like those UpdateInput passes to Press, so in the scene's own numbering
  // the ropes go 3, 1, 5, 2, 4.
  order.SetOrder({2, 0, 4, 1, 3});
}

int CLevel_5::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    ResetPuzzle();
    // This must follow ResetPuzzle, which clears active.
    if (StoryFlag(L"find", L"open_game_mgverevka_b5fake") == 1) active = 1;
    for (int n = 1; n <= 5; ++n) {
      SVerevka& rope = ropes[n - 1];
      rope.model = GetStaticObject(SeriesName(L"O_Verevka1_%.2d", n));
      if (rope.model) {
        rope.rest = rope.model->GetPosition3D();
        // The pulled position is 49 lower in z: a rope resting at z = 100 goes down to z = 51.
        rope.down = qvxmath::Vec3(rope.rest.x, rope.rest.y, rope.rest.z - kDrop);
      }
      rope.clickMesh = GetTriangleObject(SeriesName(L"TM_Verevka_%.2d", n));
      rope.Reset();
    }
    SetObjectCustomRender(kAnchor, 1);
  } else if (IsActionName(name, L"a_skip")) {
    skipping = 1;
    pullSoundPending = 1;
    active = 0;
  }
  if (IsActionName(name, L"a_start_mgverevka_b5")) active = 1;
  return 1;
}

void CLevel_5::RenderObject(SBackObject& entry) {
  CBaseLevel::RenderObject(entry);
  if (!IsEntryNamed(entry, kAnchor)) return;
  // All the ropes are drawn at the entry of the first one, and the hover overlay is added only to
  // those not yet pulled.
  for (SVerevka& rope : ropes) {
    if (!rope.HasBothObjects()) continue;
    rope.model->Render();
    if (!rope.pulled) rope.model->RenderAsOverlay(rope.hover);
  }
}

void CLevel_5::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (cursor) {
    UpdateSkip(dt);
    if (active) {
      const qvxmath::Vec3 p = cursor->GetPosition3D(1);
      UpdatePull(dt);
      if (!pulling) {
        if (!raising) UpdateInput(dt, cursor, p);
        if (raising) UpdateRise(dt);
      }
    }
  }
  UpdateFixedStep(dt, 0);
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_5::UpdateSkip(float dt) {
  if (!skipping) return;
  if (pullSoundPending) {
    PlaySceneSound(L"05_Tyanem_verevku_vniz");
    PlaySceneSound(L"05_Verevka_ostalas");
    pullSoundPending = 0;
  }
  active = 0;
  // Ropes already pulled are left where they are. The others go down together, taking 0.5 in the
  // units of dt at the rate of 2 when t starts from 0.
  for (SVerevka& rope : ropes)
    if (!rope.pulled) rope.PlaceAt(LerpPosition(rope.rest, rope.down, t));
  t += 2.0f * dt;
  if (t < 1.0f) return;
  for (SVerevka& rope : ropes)
    if (!rope.pulled) rope.PlaceAt(rope.down);
  t = 0.0f;
  skipping = 0;
  RunSceneAction(*this, L"a_win_mgverevka_b5");
}

void CLevel_5::UpdatePull(float dt) {
  for (SVerevka& rope : ropes) {
    if (!rope.moving) continue;
    rope.PlaceAt(LerpPosition(rope.rest, rope.down, t));
    t += 3.5f * dt;
    if (t < 1.0f) continue;
    rope.moving = 0;
    t = 0.0f;
    rope.PlaceAt(rope.down);
    pulling = 0;
    // The win waits for the end of the pull, so the last rope is all the way down before the
    // action runs.
    if (order.IsComplete()) {
      active = 0;
      RunSceneAction(*this, L"a_win_mgverevka_b5");
    }
  }
}

void CLevel_5::UpdateInput(float dt, qvxgame::CMouseCursor* cursor, const qvxmath::Vec3& p) {
  // After a wrong pull inOrder is 0 while the ropes pulled earlier still count as pulled. They are
  // freed here, and OnUpdate does not come back here until the rise is over.
  if (!inOrder)
    for (SVerevka& rope : ropes) rope.pulled = rope.moving = 0;
  for (int i = 0; i < 5; ++i) {
    SVerevka& rope = ropes[i];
    if (rope.moving) continue;
    const bool hit = IsHit(rope.clickMesh, p);
    if (hit && rope.HasBothObjects()) {
      // The hover value builds up to about 2 under the cursor and sinks faster, at 5 against 3,
      // once the cursor has left.
      if (rope.hover < 2.0f) rope.hover += 3.0f * dt;
      if (!rope.pulled) ShowClickCursor(cursor);
      if (MouseReleased(0) && !rope.pulled && !rope.moving) {
        lastPulled = i;
        rope.hover = 0.0f;
        rope.pulled = rope.moving = 1;
        pulling = 1;
        PlaySceneSound(L"05_Tyanem_verevku_vniz");
        pullSoundPending = 1;
        if (order.Press(lastPulled) != COrderedInput::WRONG) {
          inOrder = 1;
          raising = 0;
          if (pullSoundPending) {
            PlaySceneSound(L"05_Verevka_ostalas");
            pullSoundPending = 0;
          }
        } else {
          // The rope still finishes its pull, then rises with the others.
          inOrder = 0;
          raising = 1;
          raiseSoundPending = 1;
          lastPulled = -1;
          rope.pulled = 0;
        }
      }
    } else if (rope.hover > 0.0f && rope.HasBothObjects()) {
      rope.hover -= 5.0f * dt;
    }
  }
}

void CLevel_5::UpdateRise(float dt) {
  // Ropes at rest are left out, or they would jump down and rise with the others. The exact
  // comparison relies on a finished rise having set each rope to its rest value itself, not to an
  // interpolated one.
  for (SVerevka& rope : ropes)
    if (rope.model && !SamePlace(rope.model->GetPosition3D(), rope.rest))
      rope.PlaceAt(LerpPosition(rope.down, rope.rest, t));
  if (raiseSoundPending) {
    PlaySceneSound(L"05_Verevki_podnyalis");
    raiseSoundPending = 0;
  }
  t += 3.5f * dt;
  if (t < 1.0f) return;
  for (SVerevka& rope : ropes) rope.PlaceAt(rope.rest);
  raising = 0;
  t = 0.0f;
}

void CLevel_5::UpdateFixedStep(float dt, int) {
  static float accumulator = 0.0f;
  AdvanceFixedStep(accumulator, dt);
}
