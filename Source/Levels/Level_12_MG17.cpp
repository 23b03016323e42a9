/*
 * Runs a jigsaw scene: one click picks up a parchment piece and the next puts it down. The start
 * action binds the eighteen pieces to their models, takes each model's position as the target and
 * scatters the pieces unless the story says the puzzle is done. OnUpdate then animates them and
 * lets Control move one through the shared Drag, while PlacedCount tells when the last has snapped
 * home. RenderObject draws the set in place of one anchor object, stacked by DrawOrder.
 */
#include "Levels/Level_12_MG17.h"

#include <algorithm>

#include "Levels/SceneScript.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {
// This is also the model name of piece 1; its place in the scene's draw order is where the whole
// set gets drawn.
const wchar_t kAnchor[] = L"S_Part_01";
// Where the pieces lie scattered at the start (x, z), pieces 1..18.
const float kScatter[CLevel_12_MG17::kPieces][2] = {{166, -129}, {-170, -169}, {-442, 134},  {-404, -142}, {443, 109},
                                                    {139, 320},  {-305, -197}, {-253, 323},  {3, 313},     {261, -176},
                                                    {-384, 301}, {-56, -154},  {-205, -165}, {370, -155},  {367, 305},
                                                    {42, -166},  {453, 325},   {-103, 319}};
}  // namespace

void CLevel_12_MG17::SKusochek::Clear() {
  State = LOOSE;
  Glow = T = Lift = 0.0f;
}

void CLevel_12_MG17::SKusochek::SetPosition(const qvxmath::Vec3& p) {
  if (Model) Model->SetPosition3D(p);
  if (HitArea) HitArea->SetPosition3D(p);
}

qvxmath::Vec3 CLevel_12_MG17::SKusochek::GetPosition() const {
  return Model ? Model->GetPosition3D() : qvxmath::Vec3();
}

// The limit is squared, so 900 means closer than 30 units. Offsets of 20 in x and 20 in z give 800
// and snap; 22 and 22 give 968 and do not.
bool CLevel_12_MG17::SKusochek::IsNearTarget() const { return (GetPosition() - Target).LengthSquared() < 900.0f; }

void CLevel_12_MG17::SKusochek::Snap() {
  SetPosition(Target);
  State = PLACED;
}

void CLevel_12_MG17::SKusochek::FlyToTarget() {
  State = FLYING;
  From = GetPosition();
  To = Target;
  T = 0.0f;
}

// Lift covers 0 to 1 in a third of a second, up while held and down once released. A flight takes
// a quarter of a second and ends on To itself, so no rounding stays in the final position.
void CLevel_12_MG17::SKusochek::Animate(float dt) {
  if (State == HELD) {
    if (Lift < 1.0f) Lift = std::min(1.0f, Lift + 3.0f * dt);
  } else if (State == LOOSE || State == PLACED) {
    if (Lift > 0.0f) Lift = std::max(0.0f, Lift - 3.0f * dt);
  } else if (State == FLYING) {
    T += 4.0f * dt;
    if (T < 1.0f) {
      SetPosition(From + (To - From) * T);
    } else {
      SetPosition(To);
      T = 0.0f;
      State = PLACED;
    }
  }
}

void CLevel_12_MG17::SKusochek::Render(float shadow) const {
  if (!Model) return;
  if (shadow != 0.0f) Model->RenderShadow(shadow, shadow, 0.5f);
  Model->Render();
  if (Glow > 0.0f) Model->RenderAsOverlay(0.3f * Glow);
}

CLevel_12_MG17::CLevel_12_MG17() {
  for (SKusochek& p : Pieces) p.Clear();
}

int CLevel_12_MG17::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetObjectCustomRender(kAnchor, 1);
    PlacedCount = 0;
    Drag.Release();
    Active = 0;
    // The targets are read from where the models stand, so this has to run before Scatter moves
    // them.
    BindPieces();
    if (StoryFlag(L"find", L"B12MG17Active") == 1) Active = 1;
    if (StoryFlag(L"find", L"B12MG17Completed") == 1) {
      Active = 0;  // the parchment lies whole
    } else {
      Scatter();
    }
  } else if (IsActionName(name, L"a_skip")) {
    Active = 0;
    // A held piece flies home too. Control is off by now, but OnUpdate goes on animating the
    // flights without it.
    for (SKusochek& p : Pieces)
      if (p.State != SKusochek::PLACED) p.FlyToTarget();
    Drag.Release();
  } else if (IsActionName(name, L"a_start_mg_b12mg17pergament")) {
    Active = 1;
  }
  return 1;
}

void CLevel_12_MG17::BindPieces() {
  for (int k = 0; k < kPieces; ++k) {
    SKusochek& p = Pieces[k];
    p.Clear();
    p.State = SKusochek::PLACED;
    DrawOrder[k] = k;
    p.Model = GetStaticObject(SeriesName(L"S_Part_%.2d", k + 1));
    p.HitArea = GetTriangleObject(SeriesName(L"T_Part_%.2d", k + 1));
    p.Target = p.GetPosition();
  }
}

void CLevel_12_MG17::Scatter() {
  for (int k = 0; k < kPieces; ++k) {
    Pieces[k].SetPosition(qvxmath::Vec3(kScatter[k][0], 0.0f, kScatter[k][1]));
    Pieces[k].State = SKusochek::LOOSE;
  }
}

// The end of DrawOrder is the top of the pile. Raising piece 1 in 0, 1, 2, 3 gives 0, 2, 3, 1, so
// the others keep their order.
void CLevel_12_MG17::BringToTop(int k) {
  int* end = DrawOrder + kPieces;
  int* at = std::find(DrawOrder, end, k);
  if (at != end) std::rotate(at, at + 1, end);
}

void CLevel_12_MG17::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  for (SKusochek& p : Pieces) p.Animate(dt);
  if (Active && cursor) Control(dt, cursor);
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_12_MG17::Control(float dt, qvxgame::CMouseCursor* cursor) {
  const qvxmath::Vec3 cur = cursor->GetPosition3D(1);
  if (Drag.IsDragging()) {
    const int k = Drag.Index();
    SKusochek& held = Pieces[k];
    held.SetPosition(Drag.Follow(cur));
    // The button need not stay down: the piece follows the cursor until the next press, and hover
    // and glow rest meanwhile.
    if (!MousePressed(0)) return;
    PlaySceneSound(L"12_Kladem_kusochek");
    if (held.IsNearTarget()) {
      held.Snap();
      if (++PlacedCount >= kPieces) {
        Drag.Release();
        Active = 0;
        RunSceneAction(*this, L"a_Back_12_MG17_complete");
        return;
      }
    } else {
      held.State = SKusochek::LOOSE;
    }
    BringToTop(k);
    Drag.Release();
    return;
  }
  int hovered = -1;
  // The loop runs to the end so that the last hit wins, which is the piece drawn on top.
  for (int i = 0; i < kPieces; ++i) {
    const SKusochek& p = Pieces[DrawOrder[i]];
    if (p.HitArea && p.State == SKusochek::LOOSE && IsHit(p.HitArea, cur)) {
      cursor->SetCursor(L"cur_vzat", 0);
      hovered = DrawOrder[i];
    }
  }
  if (hovered >= 0 && MousePressed(0)) {
    PlaySceneSound(L"12_Berem_kusochek");
    SKusochek& p = Pieces[hovered];
    Drag.Grab(hovered, cur, p.GetPosition());
    p.Glow = 0.0f;
    p.State = SKusochek::HELD;
    hovered = -1;
  }
  for (int k = 0; k < kPieces; ++k) {
    SKusochek& p = Pieces[k];
    p.Glow = k == hovered ? std::min(1.0f, p.Glow + 2.0f * dt) : std::max(0.0f, p.Glow - 2.0f * dt);
  }
}

void CLevel_12_MG17::RenderObject(SBackObject& entry) {
  if (!IsEntryNamed(entry, kAnchor)) {
    CBaseBack::RenderObject(entry);
    return;
  }
  // Placed pieces go first and so lie under the loose ones. Their shadow offset shrinks with Lift,
  // from -15 through -7.5 at half way to none.
  for (const SKusochek& p : Pieces)
    if (p.State == SKusochek::PLACED) p.Render(p.Lift > 0.0f ? -15.0f * p.Lift : 0.0f);
  const int held = Drag.Index();
  for (int i = 0; i < kPieces; ++i) {
    const SKusochek& p = Pieces[DrawOrder[i]];
    if (p.State != SKusochek::HELD && p.State != SKusochek::PLACED) p.Render(-(10.0f * p.Lift + 5.0f));
  }
  if (held >= 0 && Pieces[held].State != SKusochek::PLACED) {
    const SKusochek& p = Pieces[held];
    p.Render(-(10.0f * p.Lift + 5.0f));
  }
}
