/*
 * Runs a puzzle of push buttons that must be set to a fixed pattern of up and down. The start
 * action binds each button's two models and hit area and resets the presses, and OnUpdate then
 * turns clicks into flips while Started is set. A match counts only if PatternKnown was read from
 * the story flags at start; otherwise a click just brings up a text. Drawing hangs on one scene
 * entry, after which RenderObject draws the model that fits each button's state.
 */
#include "Levels/Level_42MG1.h"

#include "Levels/SceneScript.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"

namespace {
// Buttons 1..10: down but for 6, 8 and 10.
const std::vector<int> kPattern = {1, 1, 1, 1, 1, 0, 1, 0, 1, 0};
const wchar_t kAnchor[] = L"WS_Back";
}  // namespace

CLevel_42MG1::CLevel_42MG1() { Pressed.Configure(kButtons, kPattern); }

int CLevel_42MG1::State(int i) const {
  if (i < 0 || i >= kButtons) return 0;
  // Down wins over hover, so a pressed button under the cursor still reports GRAPE_DOWN.
  if (Pressed.Get(i)) return GRAPE_DOWN;
  return Buttons[i].Hovered ? GRAPE_HOVER : GRAPE_UP;
}

int CLevel_42MG1::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetObjectCustomRender(kAnchor, 1);
    Pressed.Reset();
    for (int i = 0; i < kButtons; ++i) {
      SGrapeButton& b = Buttons[i];
      const std::wstring up = SeriesName(L"S_B42MGStatKn_%.2d", i + 1);
      const std::wstring down = SeriesName(L"S_B42MGNajataKn_%.2d", i + 1);
      b.Up = GetStaticObject(up);
      b.Down = GetStaticObject(down);
      b.Area = GetTriangleObject(SeriesName(L"TM_B42Kn_%.2d", i + 1));
      b.Hovered = 0;
      // The buttons' look comes from their state alone (drawn over the
      // anchor), never from what the scene saved of their own entries.
      SetObjectVisible(up, 0);
      SetObjectVisible(down, 0);
    }
    Started = 0;
    PatternKnown = 0;
    if (StoryFlag(L"find", L"B42MGWeKnowRight") == 1) PatternKnown = 1;
    if (StoryFlag(L"find", L"B43Lopatka") == 3) Started = 1;
  } else if (IsActionName(name, L"a_start_mg_b42")) {
    Started = 1;
  } else if (IsActionName(name, L"a_skip")) {
    // Skipping writes the solution straight into the presses and then clears Started, so OnUpdate
    // neither tests for a match nor runs the complete action itself.
    for (int i = 0; i < kButtons; ++i) {
      Pressed.Set(i, kPattern[static_cast<size_t>(i)]);
      Buttons[i].Hovered = 0;
    }
    Started = 0;
  }
  return 1;
}

bool CLevel_42MG1::HoverTest(int i, qvxgame::CMouseCursor* cursor, const qvxmath::Vec3& p) {
  SGrapeButton& b = Buttons[i];
  if (cursor && b.Area && IsHit(b.Area, p)) {
    ShowClickCursor(cursor);
    b.Hovered = 1;
    return true;
  }
  b.Hovered = 0;
  return false;
}

void CLevel_42MG1::Toggle(int i) {
  const int wasDown = Pressed.Flip(i);
  PlaySceneSound(wasDown ? L"42_Nazhimaem_na_vinograd_0" : L"42_Nazhimaem_na_vinograd_1");
}

void CLevel_42MG1::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Started) {
    const qvxmath::Vec3 p = cursor ? cursor->GetPosition3D(1) : qvxmath::Vec3();
    // Started is part of the loop condition because a match clears it in mid-loop: no later button
    // may flip once the solution is found.
    for (int i = 0; i < kButtons && Started; ++i) {
      // HoverTest must come first, since it refreshes Hovered even when no mouse button is
      // pressed.
      if (!HoverTest(i, cursor, p) || !MousePressed(0)) continue;
      Toggle(i);
      if (!PatternKnown) {
        RunSceneAction(*this, L"a_show_text_b42mg");
      } else if (Pressed.Matches()) {  // up and hovered counts as up
        Started = 0;
        RunSceneAction(*this, L"a_Back_42MG1_complete");
      }
    }
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_42MG1::RenderObject(SBackObject& entry) {
  CBaseLevel::RenderObject(entry);
  if (!IsEntryNamed(entry, kAnchor)) return;
  for (int i = 0; i < kButtons; ++i) {
    qvxgame::CStaticObject3D* model = Pressed.Get(i) ? Buttons[i].Down : Buttons[i].Up;
    if (model) model->Render();
  }
}
