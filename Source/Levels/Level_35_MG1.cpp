/*
 * Runs a puzzle of six sliding strips moved by eight buttons, won when every strip is at step 0.
 * OnAction binds the models and sets the start steps. OnUpdate moves the strips and, once all of
 * them are still, either reports the win or reads the buttons, whose release shifts one or two
 * strips. RenderObject draws strips and buttons around the anchor entry.
 */
#include "Levels/Level_35_MG1.h"

#include <algorithm>

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "qvxgame/StaticObject3D.h"

namespace {

const wchar_t kAnchor[] = L"S_Kusok_01";

// The buttons in their update order: the normal model's number part, the
// direction and the strips (1..6, 0 none).
struct SButtonRow {
  const wchar_t* name;  // after "S_"
  int up;
  int a, b;
};
const SButtonRow kButtonRows[8] = {{L"KnopkaS_01", 1, 1, 0}, {L"KnopkaB_01", 1, 2, 3}, {L"KnopkaB_03", 1, 4, 5},
                                   {L"KnopkaS_03", 1, 6, 0}, {L"KnopkaB_02", 0, 1, 2}, {L"KnopkaS_02", 0, 3, 0},
                                   {L"KnopkaS_04", 0, 4, 0}, {L"KnopkaB_04", 0, 5, 6}};
// Strip 1 starts at 3, so one release of KnopkaS_01, which shifts it up, wraps it to the solved
// step 0.
const int kStartSteps[6] = {3, 1, 3, 1, 3, 1};

}  // namespace

// Places the strip without a slide. The running move is stopped, or the next Update would carry
// the model away again.
void CLevel_35_MG1::SOrnamentStrip::SetStep(int step) {
  if (step < -3 || step > 3) return;
  Step = step;
  Move.Stop();
  if (Model) Model->SetPositionZ3D(BaseZ + kStepHeight * step);
}

// The slide always covers one step height, while Step wraps. From step 3, up slides to the height
// of a fourth step but stores 0, so the next slide starts from BaseZ.
void CLevel_35_MG1::SOrnamentStrip::Shift(bool up) {
  const float from = BaseZ + kStepHeight * Step;
  const float to = from + (up ? kStepHeight : -kStepHeight);
  // Adding 3 is one step down modulo 4 without going negative: 0 becomes 3 and 2 becomes 1.
  Step = up ? (Step + 1) % 4 : (Step + 3) % 4;
  Move.Start(qvxmath::Vec3(0, 0, from), qvxmath::Vec3(0, 0, to), 1.5f, 0.0001f, CTimedMove::EEasing::EaseInOutCos);
}

// A shift takes two thirds of a second, easing in and out.
void CLevel_35_MG1::SOrnamentStrip::Update(float dt) {
  if (!Move.IsMoving()) return;
  Move.Advance(dt);
  if (Model) Model->SetPositionZ3D(Move.Position().z);
}

void CLevel_35_MG1::Build() {
  for (int i = 0; i < 6; ++i) {
    wchar_t name[32];
    swprintf(name, 32, L"S_Uzor_%.2d", i + 1);
    SOrnamentStrip& s = Strips[i];
    s.Model = GetStaticObject(name);
    // The rest height is read from where the model stands now, so this has to happen before
    // SetStep moves it.
    s.BaseZ = s.Model ? s.Model->GetPosition3D().z : 0.0f;
    if (s.Model) s.Model->SetRender2D(false);
  }
  for (int i = 0; i < 8; ++i) {
    const SButtonRow& row = kButtonRows[i];
    CMyButton& b = Buttons[i];
    const std::wstring name = row.name;
    b.SetNormalModel(GetStaticObject(L"S_" + name));
    b.SetHoverModel(GetStaticObject(L"S_Sel" + name));
    b.SetPressedModel(GetStaticObject(L"S_Push" + name));
    b.SetPickArea(GetTriangleObject(L"T_" + name));
    b.ResetState();
    b.Up = row.up;
    // Strip numbers count from 1: KnopkaB_01 with 2 and 3 gets Strips[1] and Strips[2].
    b.StripA = &Strips[row.a - 1];
    b.StripB = row.b ? &Strips[row.b - 1] : nullptr;
  }
}

int CLevel_35_MG1::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    Running = 0;
    SetObjectCustomRender(kAnchor, 1);
    CButton::SetGameCore(::mGameCore);
    Build();
    for (int i = 0; i < 6; ++i) Strips[i].SetStep(kStartSteps[i]);
    Running = 1;
  } else if (IsActionName(name, L"a_skip")) {
    // The strips show step 0 but keep their steps: the scene's scripts
    // finish the skip.
    for (SOrnamentStrip& s : Strips) {
      if (s.Step == 0 || !s.Model) continue;
      // Starts from the model's present height rather than from Step, so a strip caught in mid
      // slide does not jump.
      s.Move.Start(qvxmath::Vec3(0, 0, s.Model->GetPosition3D().z), qvxmath::Vec3(0, 0, s.BaseZ), 1.5f, 0.001f,
                   CTimedMove::EEasing::EaseInOutCos);
    }
  }
  return 1;
}

void CLevel_35_MG1::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Running) {
    CButton::ResetHoverClaim();
    for (SOrnamentStrip& s : Strips) s.Update(dt);
    const bool moving =
        std::any_of(std::begin(Strips), std::end(Strips), [](const SOrnamentStrip& s) { return s.Move.IsMoving(); });
    // Step changes as soon as a slide starts, so waiting here lets the last slide finish before
    // the win and keeps a new shift from cutting off a running one.
    if (!moving) {
      if (std::all_of(std::begin(Strips), std::end(Strips), [](const SOrnamentStrip& s) { return s.Step == 0; })) {
        RunSceneAction(*this, L"a_Back_35_MG1_complete");
        Running = 0;
      } else {
        for (CMyButton& b : Buttons) {
          b.Update(dt, cursor);
          if (b.IsPressed()) PlaySceneSound(L"35_Nazhimaem_na_knopku_2");
          if (!b.IsReleased()) continue;
          PlaySceneSound(L"35_Otpuskaem_knopku_2");
          if (b.StripA) b.StripA->Shift(b.Up != 0);
          if (b.StripB) b.StripB->Shift(b.Up != 0);
          // One release per frame: the strips are moving now, so the other buttons wait.
          break;
        }
      }
    }
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_35_MG1::RenderObject(SBackObject& entry) {
  if (!IsEntryNamed(entry, kAnchor)) {
    CBaseLevel::RenderObject(entry);
    return;
  }
  // Three copies a strip, a repeat apart, so the ornament never shows a gap.
  for (SOrnamentStrip& s : Strips) {
    if (!s.Model) continue;
    s.Model->Render();
    // The three moves add up to zero, which leaves the model at the height Update gave it.
    s.Model->AddPositionZ3D(-kRepeat);
    s.Model->Render();
    s.Model->AddPositionZ3D(2.0f * kRepeat);
    s.Model->Render();
    s.Model->AddPositionZ3D(-kRepeat);
  }
  CBaseLevel::RenderObject(entry);
  for (CMyButton& b : Buttons) b.Render();
}
