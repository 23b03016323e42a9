/*
 * Lets the player join the two ends of each wire by clicking one end and then its counterpart.
 * OnUpdate asks FindClickedEnd for the end under the cursor, keeps the first as the selection, and
 * on the second calls Join for the same wire or DropSelection for a different one. Mouse button 1
 * also drops the selection. Join counts finished wires in Joined, and once that equals kWires
 * OnUpdate runs the completion action and stops.
 */
#include "Levels/Level_47_MG_2.h"

#include "Levels/SceneScript.h"
#include "qvxgame/MouseCursor.h"

namespace {
const wchar_t kFadeIn[] = L"alpha+_0.5";
const wchar_t kFadeOut[] = L"alpha-_0.5";

// Wire w (0..9) as the data numbers it: 1..10 without leading zeros.
std::wstring WireName(const wchar_t* format, int wire) { return SeriesName(format, wire + 1); }
std::wstring Highlight(int wire, int side) {
  return WireName(side == 1 ? L"S_SelProvod%d-1" : L"S_SelProvod%d-2", wire);
}
}  // namespace

void CLevel_47_MG_2::RenderObject(SBackObject& entry) { RenderObjectForwarder(*this, entry); }

int CLevel_47_MG_2::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    Running = 1;
    SelectedSide = SecondSide = 0;
    SelectedWire = -1;
    Joined = 0;
    for (int w = 0; w < kWires; ++w) {
      FirstEnds[w] = {GetTriangleObject(WireName(L"T_Provod%d-1", w)), 1};
      SecondEnds[w] = {GetTriangleObject(WireName(L"T_Provod%d-2", w)), 1};
    }
  } else if (IsActionName(name, L"a_skip")) {
    // The selected end's highlight goes first: joining the other wires
    // would otherwise leave it shown.
    if (SelectedWire >= 0) DropSelection();
    // Join only raises the count here; the completion action comes from a following OnUpdate,
    // which finds Joined equal to kWires. Wires already joined are passed over, since a second
    // Join would count them twice.
    for (int w = 0; w < kWires; ++w)
      if (FirstEnds[w].Available || SecondEnds[w].Available) Join(w);
  }
  return 1;
}

int CLevel_47_MG_2::FindClickedEnd(const qvxmath::Vec3& p, int& side) const {
  if (!MousePressed(0)) return -1;
  auto clicked = [&p](const SWireEnd& e) { return e.Available && e.Area && IsHit(e.Area, p); };
  // Wires from the last to the first; with one end selected only the
  // opposite ends are tried.
  for (int w = kWires - 1; w >= 0; --w) {
    // Where areas overlap, the higher wire wins, and side 1 goes before side 2 on the same wire.
    if (SelectedSide != 1 && clicked(FirstEnds[w])) {
      side = 1;
      return w;
    }
    if (SelectedSide != 2 && clicked(SecondEnds[w])) {
      side = 2;
      return w;
    }
  }
  return -1;
}

void CLevel_47_MG_2::Join(int wire) {
  PlaySceneSound(L"47_Provoda_skruchivayutsya");
  SetObjectVisibleSaved(WireName(L"S_CeliyProvod%d", wire), 1, kFadeIn, false);
  SetObjectVisibleSaved(WireName(L"S_Provod%d-1", wire), 0, kFadeOut, false);
  SetObjectVisibleSaved(WireName(L"S_Provod%d-2", wire), 0, kFadeOut, false);
  SetObjectVisibleSaved(Highlight(wire, SelectedSide == 1 ? 1 : 2), 0, kFadeOut, false);
  // Clearing both ends takes the wire out of FindClickedEnd and out of the skip loop.
  FirstEnds[wire].Available = 0;
  SecondEnds[wire].Available = 0;
  ++Joined;
  SelectedSide = SecondSide = 0;
  SelectedWire = -1;
}

void CLevel_47_MG_2::DropSelection() {
  // The highlight's name is built from the wire and the side, so it must be hidden before both are
  // cleared.
  if (SelectedWire >= 0) SetObjectVisibleSaved(Highlight(SelectedWire, SelectedSide), 0, kFadeOut, false);
  SelectedSide = 0;
  SelectedWire = -1;
}

void CLevel_47_MG_2::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Running && cursor) {
    if (MousePressed(1)) {
      DropSelection();
    } else {
      const qvxmath::Vec3 p = cursor->GetPosition3D(1);
      int side = 0;
      const int wire = FindClickedEnd(p, side);
      if (SelectedSide != 0) {
        // A click that hits no free end on the other side gives -1 and keeps the selection.
        if (wire >= 0) {
          SecondSide = side;
          if (wire == SelectedWire)
            Join(wire);
          else
            DropSelection();
        }
      } else if (wire >= 0) {
        SelectedSide = side;
        SelectedWire = wire;
        SetObjectVisibleSaved(Highlight(wire, side), 1, kFadeIn, false);
      }
      if (Joined == kWires) {
        RunSceneAction(*this, L"a_Back_47_MG_2_complete");
        Running = 0;
      }
    }
  }
  CBaseLevel::OnUpdate(dt, cursor);
}
