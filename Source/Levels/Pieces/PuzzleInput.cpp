/*
 * Gives puzzles one way to test the cursor, read the left button and play a sound.
 */
#include "Levels/Pieces/PuzzleInput.h"

#include "Globals.h"
#include "qvxcore/InputSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/TriangleObject3D.h"

namespace puzzle {

bool CursorOn(const qvxgame::CTriangleObject3D* area, const qvxgame::CMouseCursor* cursor) {
  if (area == nullptr || cursor == nullptr) return false;
  float height = 0.0f;
  // Only the hit matters here; the height the call fills in is dropped.
  return area->PickOrthoPointY(cursor->GetPosition3D(1), height) != 0;
}

bool LeftButton(int query) {
  // The game core's input comes first; the global one serves when there is no core, and with
  // neither the button reads as not pressed.
  qvxcore::CInputSystem* input = mGameCore ? mGameCore->GetInput() : mInputSys;
  return input && input->IsButton(0, query);
}

void PlaySound(const std::wstring& name) {
  qvxgame::CGameSoundSystem* sound = mGameCore ? mGameCore->GetSound() : mSoundSys;
  if (sound) sound->PlaySound(name, 0.0f, 1);
}

}  // namespace puzzle
