/*
 * Runs a puzzle in which a route is drawn over 32 segments between 16 buttons, passing each
 * segment once. A click on a neighbour of the current button sets the target opacity of the
 * segment between them to Lit. The fader lists move the shown opacity towards the targets on each
 * update, so the targets hold the state of the puzzle. When all segments are lit, Win starts an
 * effect that puts them out in waves. The skip locks the input and draws kSolution one step per
 * scene action.
 */
#include "Levels/Level_17_MG.h"

#include <algorithm>
#include <iterator>

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionStep.h"
#include "Logic/UserInfo.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

// Ends are numbered from 1. The position in this table is the segment's index elsewhere in the
// code, and the order within a pair goes into the model's name: 10, 2 looks up S_Segment_10T2.
const int CLevel_17_MG::kSegmentEnds[kSegments][2] = {
    {10, 2}, {3, 10}, {3, 13}, {13, 2}, {10, 15}, {9, 10}, {13, 6},  {2, 15}, {9, 3},  {7, 13}, {2, 14},
    {12, 3}, {6, 14}, {12, 7}, {6, 7},  {5, 6},   {7, 8},  {14, 5},  {8, 5},  {8, 12}, {14, 1}, {4, 12},
    {11, 8}, {15, 1}, {5, 11}, {4, 9},  {11, 4},  {1, 11}, {15, 16}, {16, 9}, {16, 4}, {1, 16}};

// Must agree with kSegmentEnds: four neighbours for each of 16 buttons name each of the 32
// segments twice, once from either end.
const int CLevel_17_MG::kNeighbours[kButtons][4] = {
    {16, 11, 14, 15}, {15, 14, 13, 10}, {10, 13, 12, 9}, {9, 12, 11, 16}, {14, 11, 8, 6}, {14, 5, 7, 13},
    {13, 6, 8, 12},   {5, 11, 12, 7},   {16, 4, 3, 10},  {15, 2, 3, 9},   {1, 5, 8, 4},   {4, 8, 7, 3},
    {2, 6, 7, 3},     {1, 5, 6, 2},     {16, 1, 2, 10},  {15, 1, 4, 9}};

// Lists buttons, not segments: 33 visits, starting and ending at 16, pass over each of the 32
// segments once.
const int CLevel_17_MG::kSolution[kSolutionLength] = {16, 4,  11, 8,  12, 4, 9, 3, 12, 7,  13, 3,  10, 2,  13, 6, 14,
                                                      2,  15, 1,  14, 5,  6, 7, 8, 5,  11, 1,  16, 15, 10, 9,  16};

namespace {

const wchar_t kSegmentAnchor[] = L"S_Segment_1T16";
const wchar_t kResetAnchor[] = L"S_Reset";

// The waves of the closing fade: from each time on, these segments go out.
struct SWave {
  float time;
  std::vector<int> segments;
};
// Each of the 32 segment indices stands in exactly one wave. The times rise, and UpdateFinalEffect
// takes the last one as its end.
const SWave kWaves[] = {{2.2f, {14, 15, 16, 18}},
                        {2.6f, {6, 9, 12, 13, 17, 19, 22, 24}},
                        {2.8f, {2, 3, 10, 11, 20, 21, 26, 27}},
                        {3.0f, {0, 1, 7, 8, 23, 25, 30, 31}},
                        {3.2f, {4, 5, 28, 29}}};

std::wstring SegmentName(int i) {
  wchar_t buf[64];
  swprintf(buf, 64, L"S_Segment_%dT%d", CLevel_17_MG::kSegmentEnds[i][0], CLevel_17_MG::kSegmentEnds[i][1]);
  return buf;
}

}  // namespace

// ---- the fader lists ------------------------------------------------------------------

void CLevel_17_MG::SFaderList::Update(float dt, int keep) {
  // Rising is scaled by the target, so a faint hint and a full light both take 1 / Speed seconds
  // from zero; falling uses the plain rate.
  const float a = Speed * dt;
  for (int i = 0; i < Count(); ++i) {
    // keep counts from 1 and holds that entry against falling, which leaves the current button lit
    // after the cursor has gone. 0 or -1 holds none.
    if (Target[i] > Alpha[i])
      Alpha[i] = std::min(Alpha[i] + a * Target[i], Target[i]);
    else if (i + 1 != keep)
      Alpha[i] = std::max(Alpha[i] - a, Target[i]);
  }
}

void CLevel_17_MG::SFaderList::Render() {
  for (int i = 0; i < Count(); ++i) {
    if (!Objects[i]) continue;
    Objects[i]->SetAlpha(Alpha[i]);
    Objects[i]->Render();
  }
}

void CLevel_17_MG::SFaderList::SetTargets(float value) { std::fill(Target.begin(), Target.end(), value); }

// Takes buttons counted from 0 and ignores direction: 9, 1 and 1, 9 both match the pair 10, 2 and
// give index 0. The negative results tell a bad first button, a bad second one and a missing
// segment apart.
int CLevel_17_MG::FindSegment(int a, int b) {
  if (a < 0 || a >= kButtons) return -1;
  if (b < 0 || b >= kButtons) return -2;
  for (int i = 0; i < kSegments; ++i) {
    const int p = kSegmentEnds[i][0] - 1, q = kSegmentEnds[i][1] - 1;
    if ((p == a && q == b) || (p == b && q == a)) return i;
  }
  return -3;
}

// ---- the scene ------------------------------------------------------------------------

CLevel_17_MG::CLevel_17_MG() = default;

int CLevel_17_MG::Load(int flags) {
  Buttons = std::make_unique<SFaderList>(kButtons);
  Segments = std::make_unique<SFaderList>(kSegments);
  ResetList = std::make_unique<SFaderList>(1);
  return CBaseLevel::Load(flags);
}

int CLevel_17_MG::UnLoad(int flags) {
  Buttons.reset();
  Segments.reset();
  ResetList.reset();
  return CBaseLevel::UnLoad(flags);
}

int CLevel_17_MG::InitBack(CBaseEpisod* episode, CBaseBack* parent) {
  return LevelInitForwarder(*this, episode, parent);
}

void CLevel_17_MG::UpdateLevelObjects(float dt) { LevelObjectsUpdateForwarder(*this, dt); }

void CLevel_17_MG::UpdateFixedStep(float dt, int) {
  static float accumulator = 0.0f;
  AdvanceFixedStep(accumulator, dt);
}

int CLevel_17_MG::DrawnSegments() const {
  if (!Segments) return 0;
  // Targets are counted, not opacities, so a segment counts from the click on, before it has faded
  // in. Hints do not count.
  return static_cast<int>(std::count(Segments->Target.begin(), Segments->Target.end(), Lit));
}

void CLevel_17_MG::Start() {
  SetObjectCustomRender(kSegmentAnchor, 1);
  SetObjectCustomRender(kResetAnchor, 1);
  FirstClickSound = 1;
  AutoStep = 0;
  Arm.Disarm();
  Active = Locked = FinalEffect = 0;
  if (ResetList) {
    ResetList->Objects[0] = GetStaticObject(L"S_ResetSel");
    ResetList->Areas[0] = GetTriangleObject(L"TM_B17MGResetSel");
    ResetList->SetTargets(0.0f);
    std::fill(ResetList->Alpha.begin(), ResetList->Alpha.end(), 0.0f);
  }
  if (Buttons) {
    Buttons->Current = -1;
    for (int i = 0; i < kButtons; ++i) {
      // Setting the opacity along with the target makes an old drawing vanish at once instead of
      // fading.
      Buttons->Target[i] = Buttons->Alpha[i] = 0.0f;
      Buttons->Objects[i] = GetStaticObject(SeriesName(L"S_SelKnopka_%.2d", i + 1));
      Buttons->Areas[i] = GetTriangleObject(SeriesName(L"T_Knopka_%.2d", i + 1));
    }
  }
  if (Segments) {
    Segments->Timer = 0.0f;
    for (int i = 0; i < kSegments; ++i) {
      Segments->Target[i] = Segments->Alpha[i] = 0.0f;
      Segments->Objects[i] = GetStaticObject(SegmentName(i));
    }
  }
  // The rune and ruby flags of the story do not make the puzzle playable
  // here: only its own flag does (or the start action).
  if (StoryFlag(L"find", L"B18MG_in_work") == SADANIE_OPEN) Active = 1;
}

int CLevel_17_MG::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"Back_17_MG_put_win")) AutoSolveStep();
  if (IsActionName(name, L"Back_17_MG_a_start_minigame")) {
    Active = 1;
  } else if (IsActionName(name, L"a_back_start")) {
    Start();
  } else if (IsActionName(name, L"a_skip")) {
    // The circuit needs an empty board with no current button, because its first click only
    // selects the start.
    ClearDrawing();
    Arm.Disarm();
    Locked = 1;
    RunSceneAction(*this, L"Back_17_MG_a_start_timer");
  }
  return 1;
}

// One step of the circuit the scripts draw after the skip; the step past
// its end wins.
void CLevel_17_MG::AutoSolveStep() {
  // Steps 0 to 32 click one button each, and the call after them wins.
  if (AutoStep > kSolutionLength - 1) {
    Win();
    return;
  }
  ClickButton(kSolution[AutoStep] - 1);
  ++AutoStep;
  RunSceneAction(*this, L"Back_17_MG_a_start_timer");
}

void CLevel_17_MG::ClearDrawing() {
  if (Buttons) {
    Buttons->Current = -1;
    Buttons->SetTargets(0.0f);
  }
  if (Segments) Segments->SetTargets(0.0f);
}

// Moves the hints: those of the last button go out, and only undrawn segments of the new one get
// Hint. For i = 9, which is button 10 in the tables, these are segments 4, 0, 1 and 5.
void CLevel_17_MG::SelectButton(int i) {
  if (!Buttons || !Segments) return;
  Buttons->Current = i + 1;
  for (float& t : Segments->Target)
    if (t == Hint) t = 0.0f;
  for (int n : kNeighbours[i]) {
    const int s = FindSegment(i, n - 1);
    if (s >= 0 && Segments->Target[s] != Lit) Segments->Target[s] = Hint;
  }
}

void CLevel_17_MG::ClickButton(int i) {
  if (!Buttons || !Segments || i < 0 || i >= kButtons) return;
  if (Buttons->Current < 1) {
    SelectButton(i);
    return;
  }
  const int current = Buttons->Current;
  // i counts from 0, but Current and kNeighbours count from 1. A second click on the current
  // button is refused, as no button is its own neighbour.
  const bool neighbour =
      std::find(std::begin(kNeighbours[i]), std::end(kNeighbours[i]), current) != std::end(kNeighbours[i]);
  const int s = neighbour ? FindSegment(current - 1, i) : -3;
  // A negative s has to be caught first, as it would index before the array. Refusing a lit
  // segment keeps the route from passing it twice.
  if (s < 0 || Segments->Target[s] == Lit) {
    PlaySceneSound(L"17_Tuda_nelzya_proiti");
    return;
  }
  Segments->Target[s] = Lit;
  SelectButton(i);
  if (!Locked) PlaySceneSound(L"17_Proidena_novaya_poloska");
}

void CLevel_17_MG::Win() {
  AutoStep = 0;
  Arm.Disarm();
  Active = 0;
  FinalEffect = 1;
  if (Segments) Segments->Timer = 0.0f;
  if (Buttons) {
    Buttons->Current = -1;
    Buttons->SetTargets(0.0f);
  }
  RunSceneAction(*this, L"Back_17_MG_a_start_final_effect");
}

void CLevel_17_MG::UpdateInput(qvxgame::CMouseCursor* cursor) {
  if (!Active || Locked || !Buttons || !Segments || !ResetList) return;
  // The click that brought the player here is not a move.
  if (!Arm.Update()) return;
  const qvxmath::Vec3 p = cursor->GetPosition3D(1);
  const bool released = MouseReleased(0);
  for (int i = 0; i < kButtons; ++i) {
    if (!IsHit(Buttons->Areas[i], p)) {
      Buttons->Target[i] = 0.0f;
      continue;
    }
    Buttons->Target[i] = Lit;
    ShowClickCursor(cursor);
    if (!released) continue;
    ClickButton(i);
    if (FirstClickSound) {
      PlaySceneSound(L"17_Klikaem_po_pervoi_fishke");
      FirstClickSound = 0;
    }
  }
  if (IsHit(ResetList->Areas[0], p)) {
    ResetList->Target[0] = Lit;
    ShowClickCursor(cursor);
    if (released) {
      ClearDrawing();
      FirstClickSound = 1;
      PlaySceneSound(L"17_Klikaem_po_knopke_sbrosa");
    }
  } else {
    ResetList->Target[0] = 0.0f;
  }
  if (DrawnSegments() == kSegments) Win();
}

void CLevel_17_MG::UpdateFinalEffect(float dt) {
  if (!FinalEffect || !Segments) return;
  Segments->Timer += dt;
  // Waves already begun set the same zeros again, which changes nothing. At 2.7 seconds the first
  // two are out, 12 segments, and 20 are still lit.
  for (const SWave& w : kWaves)
    if (Segments->Timer > w.time)
      for (int s : w.segments) Segments->Target[s] = 0.0f;
  if (Segments->Timer > kWaves[std::size(kWaves) - 1].time) FinalEffect = 0;
}

void CLevel_17_MG::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  // Input comes first, so the faders move towards the new targets in the same frame.
  if (cursor) UpdateInput(cursor);
  if (Buttons) Buttons->Update(dt, Buttons->Current);
  if (Segments) Segments->Update(dt, 0);
  if (ResetList) ResetList->Update(dt, 0);
  UpdateFinalEffect(dt);
  UpdateFixedStep(dt, 0);
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_17_MG::RenderObject(SBackObject& entry) {
  if (IsEntryNamed(entry, kSegmentAnchor)) {
    if (Segments) Segments->Render();
    return;
  }
  if (IsEntryNamed(entry, kResetAnchor)) {
    if (Buttons) Buttons->Render();
    if (ResetList) ResetList->Render();
  }
  // The segment entry has returned above, replaced by its list. The reset entry still gets drawn
  // here, over the button and reset highlights.
  CBaseLevel::RenderObject(entry);
}
