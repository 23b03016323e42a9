/*
 * Runs a puzzle of five planes that are dragged up and down until each is near its target height.
 * The planes form a chain: dragging one also moves those before it in kChain, and a single plane
 * at its stop blocks the whole group. OnUpdate() runs either the drag or the slide of a skip,
 * depending on State, and then updates the crystals and bells. Both ways end in Win(), which sets
 * State to IDLE first so that it can't run twice.
 */
#include "Levels/Level_26_MG.h"

#include <algorithm>
#include <cmath>

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {
const wchar_t kAnchor[] = L"S_BybenchikNiz_01";

struct SChainLink {
  int plane;  // the number in the names of the plane and its bells
  float lower, upper;
  float start;  // NAN: it stays on its target
};
// The rows are in chain order, which differs from the plane numbers: Planes[0] is plane 4. A
// larger index drags more planes with it.
const SChainLink kChain[CLevel_26_MG::kPlanes] = {
    {4, -53, 231, 80}, {5, -40, 226, 10}, {2, -30, 223, NAN}, {1, -11, 215, 20}, {3, -8, 210, 200}};

// The third argument of the scene sounds here is the scene's own (1 for the
// grab and release, 0 for the stop and the crystal).
void PlayWith(const wchar_t* name, int third) {
  qvxgame::CGameSoundSystem* sound = mGameCore ? mGameCore->GetSound() : mSoundSys;
  if (sound) sound->PlaySound(name, 0.0f, third);
}
}  // namespace

void CLevel_26_MG::SBybenchik::Start() {
  // A flash already under way is not restarted, so pushing against a stop frame after frame lets
  // it run to its end.
  if (Timer == 0.0f) Timer = 0.0001f;
}

void CLevel_26_MG::SBybenchik::Update(float dt) {
  if (Timer <= 0.0f) return;
  Timer += dt;
  if (Timer > 1.0f) {
    Timer = 0.0f;
    if (Flash) Flash->SetAlpha(0.0f);
  }
}

void CLevel_26_MG::SBybenchik::Render() const {
  if (!Flash || Timer <= 0.0f) return;
  // The flash rises and falls as a parabola over one second: alpha is 0.75 at 0.25, 1 at 0.5 and
  // 0.75 again at 0.75.
  Flash->SetAlpha(std::clamp(4.0f * Timer * (1.0f - Timer), 0.0f, 1.0f));
  Flash->Render();
}

float CLevel_26_MG::SSamolet::Height() const { return Model ? Model->GetPosition3D().z : 0.0f; }

void CLevel_26_MG::SSamolet::SetHeight(float z) {
  if (Model) Model->SetPositionZ3D(z);
  if (Crystal) Crystal->SetPositionZ3D(z);
  if (HitArea) HitArea->SetPositionZ3D(z);
}

bool CLevel_26_MG::SSamolet::IsNear() const { return std::fabs(Height() - Target) < 5.0f; }

// Tests a proposed height without moving the plane, and starts the bell of the stop it would pass.
// A height exactly on a stop is allowed.
bool CLevel_26_MG::SSamolet::CheckStops(float z) {
  if (z > UpperStop) {
    if (UpperBell) UpperBell->Start();
    return false;
  }
  if (z < LowerStop) {
    if (LowerBell) LowerBell->Start();
    return false;
  }
  return true;
}

// The crystal shows whether its plane is near the target. It brightens by 3 a second and fades by
// 1 a second; an overshoot above 1 is cut back on the next update.
void CLevel_26_MG::SSamolet::UpdateCrystal(float dt, bool playing) {
  if (!Crystal) return;
  const float alpha = Crystal->GetAlpha();
  if (IsNear()) {
    if (alpha > 1.0f) {
      Crystal->SetAlpha(1.0f);
    } else if (alpha < 1.0f && playing) {
      PlayWith(L"26_Zagorelsya_kristall", 0);
      Crystal->SetAlpha(alpha + 3.0f * dt);
    }
  } else if (alpha > 0.0f) {
    Crystal->SetAlpha(std::max(0.0f, alpha - dt));
  }
}

int CLevel_26_MG::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetObjectCustomRender(kAnchor, 1);
    Drag.Release();
    // The planes must be set up before the start heights are applied, because SetupPlanes() takes
    // the heights it finds as the targets.
    SetupPlanes();
    State = IDLE;
    for (int i = 0; i < kPlanes; ++i)
      if (!std::isnan(kChain[i].start)) Planes[i].SetHeight(kChain[i].start);
    if (StoryFlag(L"push", L"B26Samolet") == 3) State = PLAYING;
  } else if (IsActionName(name, L"a_skip")) {
    State = SKIP_SLIDE;
    SkipT = 0.0f;
    // The slide starts from wherever the player has left the planes.
    for (SSamolet& p : Planes) p.SkipStart = p.Height();
  } else if (IsActionName(name, L"a_b26_start_mg")) {
    State = PLAYING;
  }
  return 1;
}

void CLevel_26_MG::SetupPlanes() {
  for (int n = 1; n <= kPlanes; ++n) {
    SBybenchik& upper = Bells[n - 1];
    // Upper bells fill the first half of Bells and lower ones the second, ordered by plane number.
    // Plane 4 thus has Bells[3] and Bells[8], although it is Planes[0].
    SBybenchik& lower = Bells[kPlanes + n - 1];
    upper = SBybenchik();
    lower = SBybenchik();
    upper.Bell = GetStaticObject(SeriesName(L"S_BybenchikVerh_%.2d", n));
    upper.Flash = GetStaticObject(SeriesName(L"S_PodsvetkaBybenhikV_%.2d", n));
    lower.Bell = GetStaticObject(SeriesName(L"S_BybenchikNiz_%.2d", n));
    lower.Flash = GetStaticObject(SeriesName(L"S_PodsvetkaBybenhikNiz_%.2d", n));
    for (qvxgame::CStaticObject3D* o : {upper.Bell, upper.Flash})
      if (o) o->SetPositionZ3D(288.0f);
    for (qvxgame::CStaticObject3D* o : {lower.Bell, lower.Flash})
      if (o) o->SetPositionZ3D(-149.0f);
  }
  for (int i = 0; i < kPlanes; ++i) {
    SSamolet& p = Planes[i];
    const int n = kChain[i].plane;
    p = SSamolet();
    p.Model = GetStaticObject(SeriesName(L"S_Samolet_%.2d", n));
    p.Crystal = GetStaticObject(SeriesName(L"S_PodsvetkaRubin_%.2d", n));
    p.HitArea = GetTriangleObject(SeriesName(L"TM_Samolet_%.2d", n));
    p.UpperBell = &Bells[n - 1];
    p.LowerBell = &Bells[kPlanes + n - 1];
    p.LowerStop = kChain[i].lower;
    p.UpperStop = kChain[i].upper;
    // The height in the loaded scene is the solution, so nothing may move the plane before this
    // line.
    p.Target = p.Height();
    if (p.Crystal) p.Crystal->SetAlpha(0.0f);
  }
}

void CLevel_26_MG::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (State == PLAYING) {
    UpdateDrag(cursor);
  } else if (State == SKIP_SLIDE) {
    SkipT += dt;
    // The slide is linear over one second: from 10 to a target of 110, SkipT 0.25 gives 35. At the
    // end the exact target is set, leaving no rounding error.
    for (SSamolet& p : Planes) p.SetHeight(SkipT >= 1.0f ? p.Target : p.SkipStart + (p.Target - p.SkipStart) * SkipT);
    if (SkipT >= 1.0f) Win();
  }
  for (SSamolet& p : Planes) {
    p.UpdateCrystal(dt, State != IDLE);
    if (p.UpperBell) p.UpperBell->Update(dt);
    if (p.LowerBell) p.LowerBell->Update(dt);
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_26_MG::UpdateDrag(qvxgame::CMouseCursor* cursor) {
  if (!cursor) return;
  const qvxmath::Vec3 c = cursor->GetPosition3D(1);
  if (!Drag.IsDragging()) {
    int grabbed = -1;
    for (int i = 0; i < kPlanes; ++i) {
      if (!IsHit(Planes[i].HitArea, c)) continue;
      ShowClickCursor(cursor);
      if (!MousePressed(0)) continue;
      PlayWith(L"26_Beremsya_za_samoletik", 1);
      grabbed = i;  // a later hit in the same frame wins
    }
    if (grabbed >= 0) {
      Drag.Grab(grabbed, c, Planes[grabbed].Model ? Planes[grabbed].Model->GetPosition3D() : c);
      LastCursor = c;
    }
    return;
  }
  if (MouseReleased(0)) {
    PlayWith(L"26_Otpuskaem_samoletik", 1);
    Drag.Release();
    return;
  }
  // The movement is measured from the last accepted cursor position, not from the point of the
  // grab.
  const float dz = c.z - LastCursor.z;
  bool blocked = false;
  // The loop goes on after a blocked plane, so that each plane at a stop rings its own bell.
  for (int i = 0; i <= Drag.Index(); ++i) {
    if (Planes[i].CheckStops(Planes[i].Height() + dz)) continue;
    PlayWith(L"26_Camoletiki_uperlis", 0);
    blocked = true;
  }
  // The group moves as a whole or not at all. If the last plane is at 200 and goes up by 11, it
  // would reach 211, above its stop of 210, so all five stay.
  if (!blocked)
    for (int i = 0; i <= Drag.Index(); ++i) Planes[i].SetHeight(Planes[i].Height() + dz);
  // Only the height follows the mouse: the cursor keeps the x of the grab.
  const qvxmath::Vec3 point = blocked ? LastCursor : qvxmath::Vec3(LastCursor.x, c.y, c.z);
  cursor->SetPosition3D(point, 1);
  LastCursor = point;
  // The win is tested during the drag, so it comes as soon as all planes are near, without waiting
  // for the button to be released.
  if (std::all_of(std::begin(Planes), std::end(Planes), [](const SSamolet& p) { return p.IsNear(); })) Win();
}

void CLevel_26_MG::Win() {
  State = IDLE;
  Drag.Release();
  RunSceneAction(*this, L"a_Back_26_MG_complete");
}

void CLevel_26_MG::RenderObject(SBackObject& entry) {
  CBaseBack::RenderObject(entry);
  if (!IsEntryNamed(entry, kAnchor)) return;
  // The flashes and crystals are drawn right after the anchor object, so they lie over it.
  for (const SSamolet& p : Planes) {
    if (p.UpperBell) p.UpperBell->Render();
    if (p.LowerBell) p.LowerBell->Render();
    if (p.Crystal) p.Crystal->Render();
  }
}
