/*
 * Flickers three bolts at random, with a background flash while at least one of them is lit. The
 * start action binds the models and a later action makes the flicker active; from then on OnUpdate
 * advances the timers and RenderObject draws the result just before the anchor entry. The skip
 * action only runs the scene's final action.
 */
#include "Levels/Level_4_MG2.h"

#include <algorithm>

#include "Levels/SceneScript.h"
#include "qvxcore/Random.h"
#include "qvxgame/StaticObject3D.h"

namespace {
const wchar_t kAnchor[] = L"A_PuhLetaet_03";
}

// Replaces the whole object, model pointers included, so the bindings made in OnAction must come
// after it.
void CLevel_4_MG2::SMolniyaFlicker::Reset() { *this = SMolniyaFlicker(); }

void CLevel_4_MG2::SMolniyaFlicker::Update(float dt) {
  if (!active) return;
  const float r = 6.0f * dt;
  flashing = false;
  for (float& t : timers) {
    // A timer above 0 counts down a lit period and one below 0 counts up through a dark one. One
    // that has reached 0 picks a new period in the next update.
    if (t > 0.0f) {
      t -= r;
      if (t <= 0.0f) {
        // The period has ended: this bolt does not light the background
        // in this frame.
        t = 0.0f;
        continue;
      }
    } else if (t < 0.0f) {
      t += r;
      if (t >= 0.0f) t = 0.0f;
    } else {
      const float v = static_cast<float>(qvxcore::Rand()) / static_cast<float>(qvxcore::kRandMax) - 0.5f;
      // v = 0.45 gives a lit period of 0.15, and v = 0.12 is raised to 0.1; v = -0.1 becomes a
      // dark period of -0.3. At the rate of 6 above, 0.15 lasts 0.025 in the units of dt.
      t = v > 0.0f ? std::max(v / 3.0f, 0.1f) : std::min(v, -0.3f);
    }
    if (t > 0.0f) flashing = true;
  }
}

void CLevel_4_MG2::SMolniyaFlicker::Render() {
  if (!active) return;
  if (flashing && flash) flash->Render();
  for (int i = 0; i < 3; ++i) {
    if (timers[i] > 0.0f && bolts[i]) bolts[i]->Render();
    if (glows[i]) glows[i]->Render();
  }
}

int CLevel_4_MG2::Load(int flags) { return LevelLoadForwarder(*this, flags); }
int CLevel_4_MG2::UnLoad(int flags) { return LevelUnLoadForwarder(*this, flags); }
int CLevel_4_MG2::InitBack(CBaseEpisod* episode, CBaseBack* parent) {
  return LevelInitForwarder(*this, episode, parent);
}
void CLevel_4_MG2::UpdateLevelObjects(float dt) { LevelObjectsUpdateForwarder(*this, dt); }

int CLevel_4_MG2::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    Flicker.Reset();
    SetObjectCustomRender(kAnchor, 1);
    for (int i = 0; i < 3; ++i) Flicker.bolts[i] = GetStaticObject(SeriesName(L"A_Molniya_%.2d", i + 1));
    Flicker.flash = GetStaticObject(L"A_Fon");
    Flicker.glows[1] = GetObjectByName(L"A_effectOskolki1");
    Flicker.glows[2] = GetObjectByName(L"A_effectOskolki2");
  } else if (IsActionName(name, L"a_skip")) {
    RunSceneAction(*this, L"a_final_L4MG2");
  } else if (IsActionName(name, L"B4_MG2_start_molnii")) {
    Flicker.active = true;
  }
  return 1;
}

void CLevel_4_MG2::RenderObject(SBackObject& entry) {
  if (IsEntryNamed(entry, kAnchor)) Flicker.Render();
  CBaseLevel::RenderObject(entry);
}

void CLevel_4_MG2::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  Flicker.Update(dt);
  UpdateFixedStep(dt, 0);
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_4_MG2::UpdateFixedStep(float dt, int) {
  static float accumulator = 0.0f;
  AdvanceFixedStep(accumulator, dt);
}
