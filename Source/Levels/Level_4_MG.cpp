/*
 * Runs a puzzle of eight parts in eight places: 0 to 3 on a ring about a centre button, 4 to 7
 * each paired with the ring place four lower. Clicking a part's mesh swaps the two places of a
 * pair, and the button turns the ring by a quarter. OnUpdate takes a click only in STATE_WAIT and
 * starts the Move clock; UpdateSwap or UpdateRing animates until the clock ends, and only then
 * changes Places, reports parts that came home and tests for the solution. No click is taken until
 * the start action sets Active.
 */
#include "Levels/Level_4_MG.h"

#include <cmath>
#include <numbers>

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Logic/UserInfo.h"
#include "qvxcore/InputSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const wchar_t* const kPartNames[8][2] = {{L"S_GolubSmall", L"T_GolubSmall"},   {L"S_ChertBig", L"T_ChertBig"},
                                         {L"S_CherepSmall", L"T_CherepSmall"}, {L"S_angelSmall", L"T_angelSmall"},
                                         {L"S_GlolubBig", L"T_GlolubBig"},     {L"S_ChertSmall", L"T_ChertSmall"},
                                         {L"S_CherepBig", L"T_CherepBig"},     {L"S_AngelBig", L"T_AngelBig"}};
const int kRing[4] = {0, 1, 2, 3};
const wchar_t kButtonModel[] = L"S_Ctntr";
constexpr float kRingRadius = 209.0f;
const qvxmath::Vec3 kRingCentre(-11.0f, 0.0f, 60.0f);
constexpr float kSwapArc = 37.0f;

}  // namespace

void CLevel_4_MG::SCenterButton::Update(float dt, qvxgame::CMouseCursor* cursor) {
  // Both flags describe this update alone, so a click that nobody took is dropped here and not
  // saved up for later.
  Clicked = Hovered = 0;
  if ((cursor && IsHit(Area, cursor->GetPosition3D(1)))) {
    Hovered = 1;
    if (!Pressed) cursor->SetCursor(2, 0);
    // Pressed blocks further clicks until Timer has passed 1.0, while Clicked marks just the
    // update of the press.
    if (MousePressed(0) && !Pressed) Clicked = Pressed = 1;
  }
  if (Pressed) {
    Timer += dt;
    if (Timer > 1.0f) {
      Pressed = 0;
      Timer = 0.0f;
    }
  }
}

void CLevel_4_MG::SCenterButton::Render() {
  qvxgame::CStaticObject3D* model = Pressed ? PressedModel : Normal;
  if (model) model->Render();
}

int CLevel_4_MG::SCenterButton::TakeClicked() {
  const int c = Clicked;
  Clicked = 0;
  return c;
}

int CLevel_4_MG::InitBack(CBaseEpisod* episode, CBaseBack* parent) {
  CentreButton = std::make_unique<SCenterButton>();
  CentreButton->Normal = CentreButton->PressedModel = GetStaticObject(kButtonModel);
  CentreButton->Area = GetTriangleObject(L"T_Centr");
  Active = 0;
  return CBaseLevel::InitBack(episode, parent);
}

bool CLevel_4_MG::IsSolved() const {
  // Solved means that part i + 4 stands in ring place i and part i in place i + 4; for i = 2,
  // place 2 holds part 6 and place 6 holds part 2.
  for (int i = 0; i < 4; ++i)
    if (!Places.Holds(i, i + 4) || !Places.Holds(i + 4, i)) return false;
  return true;
}

void CLevel_4_MG::SetupParts() {
  for (int i = 0; i < 8; ++i) {
    Parts[i] = GetStaticObject(kPartNames[i][0]);
    ClickMeshes[i] = GetTriangleObject(kPartNames[i][1]);
  }
}

int CLevel_4_MG::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetObjectCustomRender(kButtonModel, 1);
    Places.Set({6, 7, 3, 2, 5, 4, 0, 1});
    PartChanged = false;
    SetupParts();
    // The parts stand where the scene file puts them: the solved places.
    const bool solved = StoryFlag(L"find", L"B4_Win_mg4_pol") == SADANIE_OPEN;
    if (!solved || !PositionsRead) {
      for (int i = 0; i < 4; ++i) {
        // The places are read crosswise: in the solved layout part i + 4 marks ring place i, and
        // part i marks place i + 4.
        if (Parts[i + 4]) RingPositions[i] = Parts[i + 4]->GetPosition3D();
        if (Parts[i]) PairPositions[i] = Parts[i]->GetPosition3D();
      }
      PositionsRead = 1;
    }
    // A puzzle solved before shows its picture whole.
    if (solved) Places.Set({4, 5, 6, 7, 0, 1, 2, 3});
    State = STATE_WAIT;
    Move.Stop();
    Clicked = -1;
  } else if (IsActionName(name, L"a_startB4MG")) {
    Active = 1;
  } else if (IsActionName(name, L"a_skipB4MG")) {
    for (int i = 0; i < 4; ++i) {
      if (Parts[i]) {
        Parts[i]->SetAlpha(0.0f);
        Parts[i]->SetPosition3D(PairPositions[i]);
      }
      if (Parts[i + 4]) {
        Parts[i + 4]->SetAlpha(0.0f);
        Parts[i + 4]->SetPosition3D(RingPositions[i]);
      }
    }
    State = STATE_SKIP;
    Move.StartClock(1.0f, Move.Progress());
  }
  return 1;
}

void CLevel_4_MG::RenderObject(SBackObject& entry) {
  if (IsEntryNamed(entry, kButtonModel)) {
    if (CentreButton) CentreButton->Render();
    return;
  }
  CBaseLevel::RenderObject(entry);
}

void CLevel_4_MG::PutPartsInPlaces() {
  for (int i = 0; i < 4; ++i) {
    if (qvxgame::CStaticObject3D* p = Parts[Places.PieceAt(i)]) p->SetPosition3D(RingPositions[i]);
    if (qvxgame::CStaticObject3D* p = Parts[Places.PieceAt(i + 4)]) p->SetPosition3D(PairPositions[i]);
  }
}

void CLevel_4_MG::UpdateLevelObjects(float dt) {
  PutPartsInPlaces();
  CBaseLevel::UpdateLevelObjects(dt);
}

// Reports a part that reached its solved place by running the scene action with its number, 1 to
// 8, which is one above its index in Parts. PartChanged is raised before the action and lowered at
// the end of OnUpdate's active branch.
void CLevel_4_MG::PartHome(int number) {
  wchar_t action[64];
  swprintf(action, 64, L"a_part_chage_B14MG4_0%i", number);
  PartChanged = true;
  RunSceneAction(*this, action);
}

// Either part of a pair swaps the pair's two places a and a + 4; the two
// pass each other on an arc.
void CLevel_4_MG::UpdateSwap(float dt) {
  // Indices i and i + 4 belong to the same pair: mesh 6 gives a = 2 and so swaps places 2 and 6.
  const int a = Clicked % 4;
  const qvxmath::Vec3 r = RingPositions[a], p = PairPositions[a];
  if (!Move.Advance(dt)) {
    const float t = Move.Progress();
    // The sideways offset is 0 at both ends of the move and 37 at t = 0.5. The two parts take it
    // with opposite signs, so they do not meet midway.
    const float b = kSwapArc * std::sin(kPi * t);
    const qvxmath::Vec3 side = a % 2 == 0 ? qvxmath::Vec3(0, 0, b) : qvxmath::Vec3(b, 0, 0);
    if (auto* m = Parts[Places.PieceAt(a + 4)]) m->SetPosition3D(p * (1 - t) + r * t + side);
    if (auto* m = Parts[Places.PieceAt(a)]) m->SetPosition3D(r * (1 - t) + p * t - side);
    return;
  }
  // Until here Places holds the old arrangement, by which the animation above looks up its parts.
  // The exact end positions are set after the swap, with the new one.
  Places.Swap(a, a + 4);
  if (auto* m = Parts[Places.PieceAt(a)]) m->SetPosition3D(r);
  if (auto* m = Parts[Places.PieceAt(a + 4)]) m->SetPosition3D(p);
  if (Places.Holds(a + 4, a)) PartHome(a + 1);
  if (Places.Holds(a, a + 4)) PartHome(a + 5);
  State = STATE_WAIT;
  if (IsSolved()) {
    RunSceneAction(*this, L"a_Back_4_MG_complete");
    Active = 0;
  }
}

// The four ring parts travel a quarter of the circle about the button.
void CLevel_4_MG::UpdateRing(float dt) {
  if (!Move.Advance(dt)) {
    const float t = Move.Progress();
    for (int k = 0; k < 4; ++k) {
      // For k = 1 and t = 0.5 phi is 135 degrees, which gives about x = -159 and z = -88. As t
      // nears 1 each part comes to the angle where the next place starts, and the part from place
      // 3 comes round to place 0.
      const float phi = (k + t) * kPi / 2.0f;
      if (auto* m = Parts[Places.PieceAt(k)])
        m->SetPosition3D(std::cos(phi) * kRingRadius + kRingCentre.x, 0.0f,
                         kRingCentre.z - std::sin(phi) * kRingRadius);
    }
    return;
  }
  Places.TurnForward(kRing);
  for (int i = 0; i < 4; ++i) {
    if (auto* m = Parts[Places.PieceAt(i)]) m->SetPosition3D(RingPositions[i]);
    // Only the ring places have changed, so only parts 4 to 7 can come home here.
    if (Places.Holds(i, i + 4)) PartHome(i + 5);
  }
  State = STATE_WAIT;
  if (IsSolved()) {
    RunSceneAction(*this, L"a_Back_4_MG_complete");
    Active = 0;
  }
}

void CLevel_4_MG::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Active) {
    for (int i = 0; i < 8; ++i) {
      // State is tested again for each mesh, so the first click taken shuts out the remaining
      // meshes, and the button below, in the same update.
      if (State != STATE_WAIT || !(cursor && IsHit(ClickMeshes[i], cursor->GetPosition3D(1)))) continue;
      cursor->SetCursor(2, 0);
      if (MousePressed(0)) {
        State = STATE_SWAP;
        Clicked = i;
        Move.StartClock(1.0f);
        PlaySceneSound(L"04_Menyayutsya_mestami_chasti_2");
      }
    }
    if (CentreButton) {
      CentreButton->Update(dt, cursor);
      if (State == STATE_WAIT && CentreButton->TakeClicked()) {
        State = STATE_RING;
        Move.StartClock(1.0f);
        PlaySceneSound(L"04_Menyayutsya_mestami_chasti_4");
      }
    }
    if (State == STATE_SWAP) {
      UpdateSwap(dt);
    } else if (State == STATE_RING) {
      UpdateRing(dt);
    } else if (State == STATE_SKIP) {
      if (Move.Advance(dt)) {
        Active = 0;
      } else {
        for (auto* part : Parts)
          if (part) part->SetAlpha(Move.Progress());
      }
    }
    PartChanged = false;
  }
  UpdateFixedStep(dt, 0);
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_4_MG::UpdateFixedStep(float dt, int) {
  // Being static, the accumulator is shared by all objects of this class and keeps its value
  // between calls.
  static float accumulator = 0.0f;
  AdvanceFixedStep(accumulator, dt);
}
