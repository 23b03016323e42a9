/*
 * Runs a puzzle in which two buttons each rotate three of five places, with the middle place
 * shared. SetUp binds the models, reads the place positions and applies a fixed scramble. Places
 * records which chip is where at once, while the chip models glide after it over the next frames.
 * OnUpdate takes no clicks and does not test for the solution until every chip has stopped.
 */
#include "Regions/Region_35_2.h"

#include <algorithm>

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Logic/UserInfo.h"
#include "qvxgame/StaticObject3D.h"

namespace {

const int kKinds[5] = {2, 2, 1, 0, 0};   // chips 1..5
// Compared by kind, not by chip, so chips 1 and 2 may trade places, and so may chips 4 and 5.
const int kWanted[5] = {2, 2, 1, 0, 0};  // places 0..4
const wchar_t kFurniture[] = L"S_MebelStvorki";

std::wstring Numbered(const wchar_t* prefix, int n) {
  wchar_t buf[64];
  // Pads to two digits, so 1 gives "01". Prefix and number together must fit in 63 characters.
  swprintf(buf, 64, L"%ls%.2d", prefix, n);
  return buf;
}

}  // namespace

bool CRegion_35_2::IsSolved() const {
  for (int p = 0; p < 5; ++p)
    if (Chips[Places.PieceAt(p)].Kind != kWanted[p]) return false;
  return true;
}

int CRegion_35_2::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetUp();
  } else if (IsActionName(name, L"a_start_b35r2_mg")) {
    SetObjectCustomRender(kFurniture, 1);
    Running = 1;
  } else if (IsActionName(name, L"a_final_b35r2_mg")) {
    SetObjectCustomRender(kFurniture, 0);
    Running = 0;
  }
  return 1;
}

void CRegion_35_2::SetUp() {
  Running = 0;
  CButton::SetGameCore(::mGameCore);
  for (int n = 1; n <= 2; ++n) {
    CButton& b = Buttons[n - 1];
    b.SetNormalModel(GetStaticObject(Numbered(L"S_Knopka_", n)));
    b.SetHoverModel(GetStaticObject(Numbered(L"S_SelKnopka_", n)));
    b.SetPressedModel(GetStaticObject(Numbered(L"S_PushKnopka_", n)));
    b.SetPickArea(GetTriangleObject(Numbered(L"T_Knopka_", n)));
    b.ResetState();
  }
  Places.Reset(5);
  for (int i = 0; i < 5; ++i) {
    Chips[i].Model = GetStaticObject(Numbered(L"S_Fishka_", i + 1));
    Chips[i].Move.Stop();
    Chips[i].Kind = kKinds[i];
    // The places are measured from the models themselves, so this loop must finish before the
    // scramble moves any of them.
    PlacePositions[i] = Chips[i].Model ? Chips[i].Model->GetPosition3D() : qvxmath::Vec3();
  }
  // The same scramble every time: places 0 and 3, then 1 and 4, change chips.
  for (const auto& pair : {std::pair{0, 3}, std::pair{1, 4}}) {
    // The kinds by place go from 2, 2, 1, 0, 0 to 0, 0, 1, 2, 2. The models jump straight to their
    // new places without a glide.
    Places.Swap(pair.first, pair.second);
    for (int p : {pair.first, pair.second})
      if (auto* m = Chips[Places.PieceAt(p)].Model) m->SetPosition3D(PlacePositions[p]);
  }
  if (StoryFlag(L"find", L"B35R2ActiveMG") == SADANIE_OPEN) {
    SetObjectCustomRender(kFurniture, 1);
    Running = 1;
  }
}

void CRegion_35_2::MoveChip(int chip, int place) {
  SChip& c = Chips[chip];
  // Starts from where the model is now; a chip without a model starts and ends at its target.
  const qvxmath::Vec3 from = c.Model ? c.Model->GetPosition3D() : PlacePositions[place];
  c.Move.Start(from, PlacePositions[place], 2.0f, 0.0001f, CTimedMove::EEasing::Linear, CTimedMove::EEnd::PastOne);
}

// Three places from "first" turn one step: backward the left button's (the
// chip of place 1 to place 0, 0 to 2, 2 to 1), forward the right one's (2 to
// 3, 3 to 4, 4 to 2).
void CRegion_35_2::Turn(int first, bool forward) {
  const int places[3] = {first, first + 1, first + 2};
  if (forward)
    Places.TurnForward(places);
  else
    Places.TurnBack(places);
  // Places already holds the new order here, so each place calls in the chip it has just received.
  // From the scramble 0, 0, 1, 2, 2 the left button gives the kinds 0, 1, 0, 2, 2.
  for (int p : places) MoveChip(Places.PieceAt(p), p);
}

void CRegion_35_2::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Running) {
    bool moving = false;
    for (SChip& c : Chips) {
      if (c.Move.IsMoving()) {
        c.Move.Advance(dt);
        if (c.Model) c.Model->SetPosition3D(c.Move.Position());
      }
      moving = moving || c.Move.IsMoving();
    }
    if (!moving) {
      // Tested before the buttons are read, so the winning turn is seen to its end and no further
      // click can undo it.
      if (IsSolved()) {
        Running = 0;
        RunSceneAction(*this, L"a_final_b35r2_mg");
      } else {
        CButton::ResetHoverClaim();
        for (int b = 0; b < 2; ++b) {
          Buttons[b].Update(dt, cursor);
          if (Buttons[b].IsPressed()) PlaySceneSound(L"35_Nazhimaem_na_knopku_1");
          if (!Buttons[b].IsReleased()) continue;
          PlaySceneSound(L"35_Otpuskaem_knopku_1");
          Turn(b == 0 ? 0 : 2, b == 1);
          // One turn a frame: the second button is not even updated once the first has started the
          // chips moving.
          break;
        }
      }
    }
  }
  CBaseRegion::OnUpdate(dt, cursor);
}

void CRegion_35_2::RenderObject(SBackObject& entry) {
  if (IsEntryNamed(entry, kFurniture))
    for (CButton& b : Buttons) b.Render();
  CBaseRegion::RenderObject(entry);
}
