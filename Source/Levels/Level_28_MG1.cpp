#include "Levels/Level_28_MG1.h"

#include <algorithm>
#include <cmath>

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "Logic/UserInfo.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

const wchar_t kShelf[] = L"S_Kusok_02";
// Book n starts on the home of book kScramble[n - 1].
const int kScramble[12] = {6, 11, 10, 1, 4, 5, 12, 9, 8, 3, 2, 7};

}  // namespace

int CLevel_28_MG1::sSkipMode = 0;

qvxmath::Vec3 CLevel_28_MG1::SSwapBook::Position() const { return Model ? Model->GetPosition3D() : Home; }

void CLevel_28_MG1::SSwapBook::Place(const qvxmath::Vec3& p) {
  if (Model) Model->SetPosition3D(p);
  if (Area) Area->SetPosition3D(p);
  if (Overlay) Overlay->SetPosition3D(p);
  if (Shadow) Shadow->SetPosition3D(p + ShadowOffset);
}

void CLevel_28_MG1::SSwapBook::SetScale(float s) {
  Scale = s;
  const qvxmath::Vec3 v(s, 1.0f, s);
  for (qvxgame::CStaticObject3D* m : {Model, Shadow, Overlay})
    if (m) m->SetScale(v);
}

void CLevel_28_MG1::SSwapBook::Render() {
  if (!Model) return;
  if (!Loose) {
    Model->Render();
    if (Glow > 0.0f) Model->RenderShadow(Glow, Glow, Glow);
    return;
  }
  if (Shadow && !Moving) Shadow->Render();
  Model->Render();
  if (Overlay && OverlayAlpha > 0.0f) Overlay->RenderAsOverlay(OverlayAlpha);
}

void CLevel_28_MG1::SetUp() {
  for (int n = 1; n <= 12; ++n) {
    SSwapBook& b = Books[n - 1];
    b = SSwapBook();
    b.Model = dynamic_cast<qvxgame::CStaticObject3D*>(GetObjectByName(SeriesName(L"S_Book_%.2d", n)));
    b.Shadow = GetStaticObject(SeriesName(L"S_TenBook_%.2d", n));
    b.Overlay = dynamic_cast<qvxgame::CStaticObject3D*>(GetObjectByName(SeriesName(L"S_SelOverlay_%.2d", n)));
    if (const SBackObject* e = GetEntry(GetTriangleIndex(SeriesName(L"T_Book_%.2d", n)))) b.Area = e->Triangle;
    b.Home = b.Position();
    if (b.Shadow) b.ShadowOffset = b.Shadow->GetPosition3D() - b.Home;
    if (b.Model) b.Model->SetRender2D(true);
    if (b.Shadow) b.Shadow->SetRender2D(true);
  }
  for (int n = 0; n < 12; ++n) Books[n].Place(Books[kScramble[n] - 1].Home);
}

int CLevel_28_MG1::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    sSkipMode = 0;
    SetUp();
    Selection = -1;
    Running = 0;
    if (StoryFlag(L"find", L"B28MG1ActiveNow") == SADANIE_OPEN) {
      SetObjectCustomRender(kShelf, 1);
      Running = 1;
    }
  } else if (IsActionName(name, L"a_start_b28mg1")) {
    SetObjectCustomRender(kShelf, 1);
    Running = 1;
  } else if (IsActionName(name, L"a_off_render_b28mg1")) {
    SetObjectCustomRender(kShelf, 0);
  } else if (IsActionName(name, L"a_skip")) {
    sSkipMode = 1;
    for (SSwapBook& b : Books) {
      if (!b.Loose) continue;
      b.MoveStart = b.Position();
      b.MoveTarget = b.Home;
      b.Moving = 1;
      b.MoveTimer = b.PhaseTimer = b.ScaleTimer = 0.0f;
    }
  }
  return 1;
}

bool CLevel_28_MG1::ClickTest(SSwapBook& b, qvxgame::CMouseCursor* cursor) {
  if (b.Selected || !b.Area || !cursor || b.IsBusy() || b.Lowering || !b.Loose) return false;
  if (!IsHit(b.Area, cursor->GetPosition3D(1))) return false;
  ShowClickCursor(cursor);
  return MouseReleased(0);
}

// A swap: a quarter second lifting, a fifth growing, half a second on the
// way, a fifth shrinking and a quarter lowering.
void CLevel_28_MG1::UpdateBook(SSwapBook& b, float dt) {
  if (sSkipMode && !b.Loose && b.Glow > 0.0f) {
    b.Glow = std::max(b.Glow - 3.0f * dt, 0.0f);
    return;
  }
  if (!b.Loose && b.Glow < 0.3f) {
    b.Glow += 2.0f * dt;
    return;
  }
  if (b.Lifting) {
    b.PhaseTimer += dt / kLiftTime;
    if (b.PhaseTimer < 1.0f) {
      b.OverlayAlpha = b.Lift = b.PhaseTimer;
      return;
    }
    b.Lifting = 0;
    if (b.Partner) {
      b.Partner->Growing = 1;
      b.Partner->ScaleTimer = 0.0f;
      b.Partner = nullptr;
      b.Growing = 1;
      b.ScaleTimer = 0.0f;
    }
    b.OverlayAlpha = b.Lift = 1.0f;
    b.PhaseTimer = 0.0f;
  } else if (b.Growing) {
    b.ScaleTimer += 5.0f * dt;
    if (b.ScaleTimer < 1.0f) {
      b.SetScale(1.0f + 0.05f * b.ScaleTimer);
      return;
    }
    b.Growing = 0;
    b.Moving = 1;
    b.ScaleTimer = 0.0f;
    b.SetScale(kLargest);
  } else if (b.Moving) {
    b.MoveTimer += dt / kMoveTime;
    if (b.MoveTimer >= 1.0f) {
      b.Moving = 0;
      b.Shrinking = 1;
      b.ScaleTimer = 0.0f;
      b.Place(b.MoveTarget);
      return;
    }
    // A sideways arc of at most 0.075 of the distance.
    const float t = b.MoveTimer;
    const qvxmath::Vec3 d = b.MoveTarget - b.MoveStart;
    const float length = d.Length();
    const qvxmath::Vec3 n = length > 0.0f ? qvxmath::Vec3(-d.z, 0.0f, d.x) * (1.0f / length) : qvxmath::Vec3();
    b.Place(b.MoveStart + d * t + n * (t * (1.0f - t) * 0.3f * length));
  } else if (b.Shrinking) {
    b.ScaleTimer += 5.0f * dt;
    if (b.ScaleTimer < 1.0f) {
      b.SetScale(kLargest - 0.05f * b.ScaleTimer);
      return;
    }
    b.Shrinking = 0;
    b.Lowering = 1;
    b.PhaseTimer = 0.0f;
    b.SetScale(1.0f);
  } else if (b.Lowering) {
    b.PhaseTimer += dt / kLiftTime;
    if (b.PhaseTimer < 1.0f) {
      b.OverlayAlpha = b.Lift = 1.0f - b.PhaseTimer;
      return;
    }
    b.OverlayAlpha = b.Lift = 0.0f;
    b.Lowering = 0;
    b.Selected = 0;
    const qvxmath::Vec3 p = b.Position();
    if (p.x == b.Home.x && p.y == b.Home.y && p.z == b.Home.z) {
      b.Loose = 0;
      PlaySceneSound(L"28_Knigi_zafiksirovalis");
    }
  }
}

void CLevel_28_MG1::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Running && cursor) {
    for (SSwapBook& b : Books) UpdateBook(b, dt);
    if (std::all_of(std::begin(Books), std::end(Books), [](const SSwapBook& b) { return !b.Loose; })) {
      Running = 0;
      RunSceneAction(*this, L"a_Back_28_MG1_complete");
    } else if (Selection < 0) {
      for (int i = 0; i < 12; ++i) {
        SSwapBook& b = Books[i];
        if (!ClickTest(b, cursor)) continue;
        b.PhaseTimer = 0.0f;
        b.Lifting = b.Selected = 1;
        PlaySceneSound(L"28_Klikaem_po_knizhke");
        Selection = i;
        break;
      }
    } else {
      SSwapBook& a = Books[Selection];
      for (SSwapBook& b : Books) {
        if (!ClickTest(b, cursor)) continue;
        b.Partner = &a;
        a.MoveStart = a.Position();
        a.MoveTarget = b.Position();
        a.MoveTimer = 0.0f;
        b.MoveStart = b.Position();
        b.MoveTarget = a.Position();
        b.Lifting = 1;
        b.MoveTimer = b.PhaseTimer = b.OverlayAlpha = b.Lift = 0.0f;
        PlaySceneSound(L"28_Knizhki_menyayutsya_mestami");
        Selection = -1;
        break;
      }
    }
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_28_MG1::RenderObject(SBackObject& entry) {
  if (!IsEntryNamed(entry, kShelf)) {
    CBaseLevel::RenderObject(entry);
    return;
  }
  // Books at rest behind the shelf's front, lifted and moving ones over it.
  for (int i = 11; i >= 0; --i)
    if (!Books[i].IsBusy() && Books[i].Lift == 0.0f) Books[i].Render();
  if (qvxgame::CBaseGeometryObject* shelf = GetObjectByName(kShelf)) shelf->Render();
  for (int i = 11; i >= 0; --i)
    if (Books[i].IsBusy() || Books[i].Lift != 0.0f) Books[i].Render();
}
