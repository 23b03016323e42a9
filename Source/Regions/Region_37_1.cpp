/*
 * Runs a puzzle of three vertebrae that swing through a cycle of four places and must all come to
 * rest at home. Build derives the places and offsets from the loaded models and the row table. A
 * click in UpdateVertebra advances the vertebra and the one linked to it, and OnUpdate runs the
 * final action when all are home. RenderObject draws the set on the anchor's turn, with a glow
 * that follows the mouse.
 */
#include "Regions/Region_37_1.h"

#include <algorithm>

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "Logic/UserInfo.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

struct SVertebraRow {
  qvxmath::Vec3 place0, place2;
  int linked;  // index, -1 none
  int start;
};
// One solution from the starting places 3, 3, 0: a click on the third gives 3, 0, 1, on the second
// 0, 1, 1, and on the first 1, 1, 1, where all are home.
const SVertebraRow kRows[3] = {
    {{-87, 0, 20}, {66, 0, 25}, -1, 3}, {{-77, 0, -54}, {64, 0, -53}, 0, 3}, {{-61, 0, -132}, {61, 0, -129}, 1, 0}};
const wchar_t kAnchor[] = L"S_Pozvonok_01";

}  // namespace

void CRegion_37_1::SVertebra::SetPosition(const qvxmath::Vec3& p) {
  if (Model) Model->SetPosition3D(p);
  if (Highlight) Highlight->SetPosition3D(p + HighlightOffset);
  if (Area) Area->SetPosition3D(p + AreaOffset);
}

// A click on a moving vertebra starts the next move at once from the place
// it was heading to.
void CRegion_37_1::SVertebra::Advance() {
  Previous = Current;
  // Wraps from 3 to 0, so four clicks bring a vertebra back to where it was.
  Current = (Current + 1) % 4;
  Move.Start(Places[Previous], Places[Current], 1.0f, 0.0001f, CTimedMove::EEasing::EaseInOutCos,
             CTimedMove::EEnd::PastOne);
}

void CRegion_37_1::Build() {
  for (int i = 0; i < 3; ++i) {
    SVertebra& v = Vertebrae[i];
    v.Model = GetStaticObject(SeriesName(L"S_Pozvonok_%.2d", i + 1));
    v.Highlight = GetStaticObject(SeriesName(L"S_Sel_%.2d", i + 1));
    v.Area = GetTriangleObject(SeriesName(L"TM_B37R1Pozvonok%d", i + 1));
    const qvxmath::Vec3 home = v.Model ? v.Model->GetPosition3D() : qvxmath::Vec3();
    // The offsets must be taken while the model still stands at home, before SetPosition below
    // moves all three parts.
    v.HighlightOffset = v.Highlight ? v.Highlight->GetPosition3D() - home : qvxmath::Vec3();
    v.AreaOffset = v.Area ? v.Area->GetPosition3D() - home : qvxmath::Vec3();
    v.Places[0] = kRows[i].place0;
    // Home is entered twice in the cycle, between the two outer places on the way out and on the
    // way back.
    v.Places[1] = v.Places[3] = home;
    v.Places[2] = kRows[i].place2;
    v.Linked = kRows[i].linked >= 0 ? &Vertebrae[kRows[i].linked] : nullptr;
    v.Current = v.Previous = kRows[i].start;
    v.Move.Stop();
    v.Glow = 0.0f;
    v.SetPosition(v.Places[v.Current]);
  }
}

int CRegion_37_1::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    Build();
    Running = 0;
    if (StoryFlag(L"find", L"B37R1ActiveMG") == SADANIE_OPEN) {
      SetObjectCustomRender(kAnchor, 1);
      Running = 1;
    }
  } else if (IsActionName(name, L"a_activate_mg_b37r1")) {
    SetObjectCustomRender(kAnchor, 1);
    Running = 1;
  } else if (IsActionName(name, L"a_skip")) {
    // Running stays as it is, so in a running puzzle OnUpdate still runs the final action once
    // these moves have ended.
    for (SVertebra& v : Vertebrae) {
      v.Previous = v.Current;
      v.Current = 1;
      v.Move.Start(v.Places[v.Previous], v.Places[1], 1.0f, 0.0001f, CTimedMove::EEasing::EaseInOutCos,
                   CTimedMove::EEnd::PastOne);
    }
  }
  return 1;
}

void CRegion_37_1::UpdateVertebra(SVertebra& v, float dt, qvxgame::CMouseCursor* cursor) {
  if (cursor && IsHit(v.Area, cursor->GetPosition3D(1))) {
    ShowClickCursor(cursor);
    v.Glow = std::min(v.Glow + 3.0f * dt, 1.0f);
    if (MouseReleased(0)) {
      PlaySceneSound(L"37_Klikaem_po_chasti_hrebta");
      v.Advance();
      // The link is followed one step only: the third moves the second, but not the first. A
      // linked vertebra has a lower index and was updated earlier in this frame, so its move
      // begins to show on the next one.
      if (v.Linked) v.Linked->Advance();
    }
  } else {
    v.Glow = std::max(v.Glow - 3.0f * dt, 0.0f);
  }
  if (v.Move.IsMoving()) {
    const bool ended = v.Move.Advance(dt);
    // The last step takes the exact place instead of the computed position, so no error builds up
    // over many moves.
    v.SetPosition(ended ? v.Places[v.Current] : v.Move.Position());
  }
}

void CRegion_37_1::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  // Without a cursor a vertebra takes no clicks, but its glow still fades and a started move still
  // finishes.
  for (SVertebra& v : Vertebrae) UpdateVertebra(v, dt, Running ? cursor : nullptr);
  if (Running &&
      std::all_of(std::begin(Vertebrae), std::end(Vertebrae), [](const SVertebra& v) { return v.IsHome(); })) {
    Running = 0;
    RunSceneAction(*this, L"a_final_b37r1");
  }
  CBaseRegion::OnUpdate(dt, cursor);
}

void CRegion_37_1::RenderObject(SBackObject& entry) {
  if (!IsEntryNamed(entry, kAnchor)) {
    CBaseRegion::RenderObject(entry);
    return;
  }
  for (SVertebra& v : Vertebrae) {
    if (v.Model) v.Model->Render();
    if (v.Glow > 0.0f && v.Highlight) {
      v.Highlight->SetAlpha(v.Glow);
      v.Highlight->Render();
    }
  }
}
