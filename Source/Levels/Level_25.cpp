/*
 * Runs a puzzle of four columns with four sections each, where every section is turned by quarters
 * until it shows frame 0. OnUpdate() takes clicks, runs Tick() at a fixed pace to step the frames,
 * and then looks for finished columns. Sections, Areas and Active share one index, 4 * column +
 * section, counted from 0. A skip uses the same turns as the player, so the columns finish through
 * the same test.
 */
#include "Levels/Level_25.h"

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Logic/UserInfo.h"
#include "qvxcore/InputSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"

namespace {

const wchar_t kAnchor[] = L"S_MebelPalm2";
// Each group of four is one column, and the values are multiples of 4, one quarter turn apart.
// Frame 12 needs one turn to reach 0, frame 8 two and frame 4 three, so the first column takes six
// turns.
const int kStartFrames[16] = {0, 4, 8, 12, 12, 0, 4, 8, 8, 12, 0, 4, 4, 8, 12, 0};
const wchar_t* const kTurnSounds[4] = {L"25_Povorachivaem_L1", L"25_Povorachivaem_L2", L"25_Povorachivaem_R1",
                                       L"25_Povorachivaem_R2"};

}  // namespace

void CLevel_25::SColumnSection::StartQuarterTurn() {
  Current = Target;
  // Targets run 0, 4, 8, 12 and back to 0. FrameStep() wraps in the same way, so a turn from 12
  // passes 13, 14 and 15 and ends on 0.
  Target = Target > 11 ? 0 : Target + 4;
}

void CLevel_25::SColumnSection::FrameStep() {
  // Moving is worked out before the step, so it is still set on the tick that reaches Target and
  // clears on the next.
  Moving = Current != Target;
  if (Moving) Current = (Current + 1) % 16;
}

void CLevel_25::Reset() {
  for (int k = 0; k < 16; ++k) {
    Sections[k] = SColumnSection();
    Areas[k] = nullptr;
    Active[k] = 0;
  }
  Skip = 0;
  FrameTimer = 0.0f;
  Cooldown = 0;
  Ticks = 0;
}

int CLevel_25::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetObjectCustomRender(kAnchor, 1);
    Reset();
    for (int c = 1; c <= 4; ++c) {
      for (int s = 1; s <= 4; ++s) {
        const int k = 4 * (c - 1) + (s - 1);
        wchar_t buf[64];
        for (int f = 1; f <= 16; ++f) {
          swprintf(buf, 64, L"S_ST%d_Sec_%d_%.2d", c, s, f);
          Sections[k].Frames[f - 1] = GetStaticObject(buf);
        }
        swprintf(buf, 64, L"TM_ST%d_Sec_%d", c, s);
        Areas[k] = GetTriangleObject(buf);
      }
    }
    if (StoryFlag(L"find", L"B25_MG_not_complite") == SADANIE_OPEN)
      for (int k = 0; k < 16; ++k) Sections[k].Current = Sections[k].Target = kStartFrames[k];
  } else if (IsActionName(name, L"B25_MG_start_game")) {
    for (int& a : Active) a = 1;
  } else if (IsActionName(name, L"a_skip")) {
    Skip = 1;
  }
  return 1;
}

void CLevel_25::Turn(int k) {
  Sections[k].StartQuarterTurn();
  PlaySceneSound(kTurnSounds[k / 4]);
}

void CLevel_25::Tick() {
  ++Ticks;
  // The skip turns every unsolved section once per ten ticks until it is home.
  if (Skip && Cooldown == 0) {
    for (int k = 0; k < 16; ++k)
      if (Sections[k].IsIdle() && Sections[k].Current != 0) Turn(k);
    // The count drops to 9 in this same tick, so the next round comes ten ticks later. A turn
    // takes four steps, so it is over by then.
    Cooldown = 10;
  }
  if (Cooldown > 0) --Cooldown;
  for (int k = 0; k < 16; ++k)
    if (Active[k]) Sections[k].FrameStep();
}

void CLevel_25::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (cursor && !Skip) {
    for (int k = 0; k < 16; ++k) {
      if (!Active[k] || !Sections[k].IsIdle() || !(cursor && IsHit(Areas[k], cursor->GetPosition3D(1)))) continue;
      cursor->SetCursor(L"cur_click", 0);
      if (MousePressed(0)) Turn(k);
    }
  }
  // What is left over a tick carries to the next, so the sections keep to
  // 12.5 frames a second at any frame rate.
  FrameTimer += kFramesPerSecond * dt;
  if (FrameTimer >= 1.0f) {
    FrameTimer -= 1.0f;
    Tick();
  }
  for (int c = 0; c < 4; ++c) {
    bool done = true;
    for (int k = 4 * c; k < 4 * c + 4; ++k)
      done = done && Active[k] && Sections[k].IsIdle() && Sections[k].Current == 0;
    if (!done) continue;
    // Clearing Active makes the win action run once for the column and freezes its sections
    // against further clicks.
    for (int k = 4 * c; k < 4 * c + 4; ++k) Active[k] = 0;
    RunSceneAction(*this, L"B25_win_column_" + std::to_wstring(c + 1));
  }
  UpdateFixedStep(dt, 0);
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_25::RenderObject(SBackObject& entry) {
  if (IsEntryNamed(entry, kAnchor))
    for (SColumnSection& s : Sections)
      if (qvxgame::CStaticObject3D* m = s.Frames[s.Current]) m->Render();
  CBaseLevel::RenderObject(entry);
}

void CLevel_25::UpdateFixedStep(float dt, int) {
  // Being static, the remainder outlasts Reset() and is shared by all objects of this class.
  static float accumulator = 0.0f;
  AdvanceFixedStep(accumulator, dt);
}
