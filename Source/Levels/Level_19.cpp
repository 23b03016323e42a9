/*
 * Opens the scene with a two-second camera move from a zoomed, shifted framing to the plain one.
 * The start action sets the move up if its story flag is 1, OnUpdate advances Timer, and the
 * framing is applied both there and in UpdateLevelObjects.
 */
#include "Levels/Level_19.h"

#include "Levels/Pieces/SceneView.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"

namespace {

// The framing the move starts from.
constexpr float kStartX = 263.0f;
constexpr float kStartZ = 103.0f;
constexpr float kStartScale = 2.0f;

}  // namespace

int CLevel_19::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST || !IsActionName(name, L"a_back_start")) return 1;
  Timer = 0.0f;
  Moving = 0;
  if (StoryFlag(L"find", L"B19_camera_move") == 1) {
    OffsetX = kStartX;
    OffsetZ = kStartZ;
    Scale = kStartScale;
    Moving = 1;
    RunSceneAction(*this, L"B19_camera_movement");
  } else {
    OffsetX = OffsetZ = 0.0f;
    Scale = 1.0f;
  }
  return 1;
}

void CLevel_19::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Moving) {
    Timer += dt * 0.5f;
    if (Timer < 1.0f) {
      OffsetX = (1.0f - Timer) * kStartX;
      OffsetZ = (1.0f - Timer) * kStartZ;
      // Ends at 1 because the start scale is 2. With Timer at 0.5 the offsets are 131.5 and 51.5
      // and the scale is 1.5.
      Scale = kStartScale - Timer;
    } else {
      Moving = 0;
      // The last step may jump past 1, so the final framing is set outright.
      OffsetX = OffsetZ = 0.0f;
      Scale = 1.0f;
    }
  }
  ApplySceneView(*this, Scale, OffsetX, OffsetZ);
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_19::UpdateLevelObjects(float dt) {
  // The fade-in already shows the zoomed framing.
  ApplySceneView(*this, Scale, OffsetX, OffsetZ);
  CBaseLevel::UpdateLevelObjects(dt);
}

void CLevel_19::UpdateFixedStep(float dt, int) {
  static float accumulator = 0.0f;
  AdvanceFixedStep(accumulator, dt);
}

void CLevel_19::RenderObject(SBackObject& entry) { RenderObjectSkipModelName(*this, entry); }
