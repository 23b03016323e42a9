/*
 * Shakes the scene view and zooms it slightly between a start and a stop action. OnAction picks
 * the mode and presets Strength, OnUpdate turns that running time into a level from 0 to 1, and
 * the level scales both the zoom and the random offsets given to ApplySceneView.
 */
#include "Levels/Level_34.h"

#include <algorithm>
#include <cmath>

#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "qvxcore/Random.h"

namespace {

float RandUnit() { return static_cast<float>(qvxcore::Rand()) / static_cast<float>(qvxcore::kRandMax); }

}  // namespace

int CLevel_34::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    Strength = 0.0f;
    Mode = STILL;
    Shake.Reset();
    SetObjectCustomRender(L"Model_Name", 1);
  } else if (IsActionName(name, L"a_start_up_b34")) {
    Strength = 0.0f;
    Mode = RISING;
  } else if (IsActionName(name, L"a_stop_up_b34")) {
    Mode = FALLING;
    // The fall is 2 - Strength, so it must start from 1: after 0.25 s Strength is 1.25 and the
    // level 0.75, and after one second it reaches 0.
    Strength = 1.0f;
  }
  return 1;
}

void CLevel_34::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Mode != STILL) {
    Strength += dt;
    float level = 0.0f;
    if (Mode == RISING) {
      level = std::min(Strength, 1.0f);
    } else {
      level = 2.0f - Strength;
      if (level < 0.0f) {
        Mode = STILL;
        level = 0.0f;
      }
    }
    // 40 targets a second, each a random point of a disc of radius 5 x level.
    const qvxmath::Vec3 o = Shake.Update(dt, 40.0f, [level] {
      const float a = RandUnit() * 2.0f * 3.1415927f;
      const float t = RandUnit();
      return qvxmath::Vec3(std::cos(a) * t * 5.0f * level, 0.0f, std::sin(a) * t * 5.0f * level);
    });
    ApplySceneView(*this, 1.0f + 0.015f * level, o.x, o.z);
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_34::RenderObject(SBackObject& entry) { RenderObjectSkipModelName(*this, entry); }
