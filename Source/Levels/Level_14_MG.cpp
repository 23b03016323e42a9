/*
 * Runs a small game in which the player carries a magnet over a nail and the nail flies up to it.
 * The game reaches DONE when that flight has ended, either through play or through SKIP_GLIDE,
 * which moves the magnet by itself. OnUpdate steps the game, runs the completion action once and
 * also serves a nail trigger that depends on story flags. RenderObject keeps the magnet on screen
 * and draws the nail after it.
 */
#include "Levels/Level_14_MG.h"

#include <algorithm>

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "ParticleEngine/ParticleEffect.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {
const wchar_t kAnchor[] = L"A_Mognit";
}  // namespace

// The flight starts 100 units below the magnet in z. With the magnet at (50, 0, 20) the nail
// starts at (50, 0, -80), and the effect, using the offsets from SetupMagnet, stands at (350, 0,
// -80).
void CLevel_14_MG::SCatchItem::Catch(const qvxmath::Vec3& point) {
  PlaySceneSound(L"14_K_magnitu_chto-to_prikleilos");
  CaughtPoint = point - qvxmath::Vec3(0.0f, 0.0f, 100.0f);
  if (Model) Model->SetPosition3D(CaughtPoint);
  T = 0.0f;
  Shown = 1;
  Animating = 1;
  Caught = 1;
  if (Effect) {
    Effect->SetPosition3D(CaughtPoint + qvxmath::Vec3(300.0f + EffectX, 0.0f, EffectZ + 150.0f));
    Effect->Start(1);
  }
}

void CLevel_14_MG::SCatchItem::Update(float dt, const qvxmath::Vec3& point) {
  // A nail not yet caught lies where it is; only a caught one hangs on the
  // magnet.
  if (!Caught || !Model) return;
  if (!Animating) {
    Model->SetPosition3D(point);
    return;
  }
  // The flight ends exactly at 1, so that the arrival can be seen.
  T = std::min(1.0f, T + 5.0f * dt);
  if (T >= 1.0f) Animating = 0;
  if (Effect) Effect->Update(dt, nullptr);
  Model->SetPosition3D(CaughtPoint * (1.0f - T) + point * T);
}

void CLevel_14_MG::SCatchItem::Render() {
  if (Effect) Effect->Render();
  if (Shown && Model) Model->Render();
}

void CLevel_14_MG::SMagnetGame::StartSkip() {
  State = SKIP_GLIDE;
  GlideT = 0.0f;
  GlideFrom = Nail.Model ? Nail.Model->GetPosition3D() : qvxmath::Vec3();
  GlideTo = Nail.HitArea ? Nail.HitArea->GetPosition3D() : GlideFrom;
}

// Model and hit mesh have to move together, since the pick-up test uses the mesh and the drag
// starts from the model.
void CLevel_14_MG::SMagnetGame::PlaceMagnet(const qvxmath::Vec3& p) {
  if (Magnet) Magnet->SetPosition3D(p);
  if (MagnetMesh) MagnetMesh->SetPosition3D(p);
}

void CLevel_14_MG::SMagnetGame::Update(float dt, qvxgame::CMouseCursor* cursor) {
  if (!cursor || State == DONE) return;
  if (State == SKIP_GLIDE) {
    GlideT += 3.0f * dt;
    if (GlideT > 1.0f) {
      GlideT = 1.0f;
      // Caught keeps the flight from restarting, because GlideT passes 1 again on later frames
      // until the nail has arrived.
      if (!Nail.Caught && Magnet) Nail.Catch(Magnet->GetPosition3D());
    }
    PlaceMagnet(GlideFrom * (1.0f - GlideT) + GlideTo * GlideT);
    if (Magnet) Nail.Update(dt, Magnet->GetPosition3D());
  } else {
    const qvxmath::Vec3 p = cursor->GetPosition3D(1);
    const bool left = MousePressed(0);
    const bool right = MousePressed(1);
    // The right button drops the magnet wherever the cursor is; the left one does so only over the
    // magnet's mesh.
    if (right) Drag.Release();
    if (Magnet && MagnetMesh && IsHit(MagnetMesh, p)) {
      if (!Holding() && left) {
        Drag.Grab(0, p, Magnet->GetPosition3D());
        HeldPosition = Magnet->GetPosition3D();
      } else if ((left || right) && Holding()) {
        Drag.Release();
      }
    }
    if (Holding()) {
      HeldPosition = Drag.Follow(p);
      PlaceMagnet(HeldPosition);
      // The magnet's position is tested against the nail's area, not the cursor's. In play the
      // nail's flight advances only while the magnet is held.
      if (!Nail.Caught && Nail.Model && IsHit(Nail.HitArea, HeldPosition)) Nail.Catch(HeldPosition);
      Nail.Update(dt, HeldPosition);
    }
  }
  if (Nail.Caught && Nail.T >= 1.0f) State = DONE;
}

int CLevel_14_MG::Load(int flags) { return LevelLoadForwarder(*this, flags); }
int CLevel_14_MG::UnLoad(int flags) { return LevelUnLoadForwarder(*this, flags); }
int CLevel_14_MG::InitBack(CBaseEpisod* episode, CBaseBack* parent) {
  return LevelInitForwarder(*this, episode, parent);
}
void CLevel_14_MG::UpdateLevelObjects(float dt) { LevelObjectsUpdateForwarder(*this, dt); }
void CLevel_14_MG::UpdateFixedStep(float dt, int) {
  // Being static, the accumulator keeps its value between calls and is shared by all instances of
  // the class.
  static float accumulator = 0.0f;
  AdvanceFixedStep(accumulator, dt);
}

int CLevel_14_MG::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    NailTrigger = GetTriangleObject(L"TFP_B14Gvozd");
    SetObjectCustomRender(kAnchor, 1);
    Game.Reset();
    SetupMagnet();
  } else if (IsActionName(name, L"a_skip")) {
    Game.StartSkip();
  } else if (IsActionName(name, L"Level_14_MG_Start")) {
    Game.State = SMagnetGame::PLAYING;
  } else if (IsActionName(name, L"b28_mg2_find_quest")) {
    Game.Nail.Shown = 0;
  }
  return 1;
}

void CLevel_14_MG::SetupMagnet() {
  Game.Magnet = GetStaticObject(kAnchor);
  Game.MagnetMesh = GetTriangleObject(L"T_Magnit");
  Game.Nail.Effect = GetPointObject<ParticleEngine::CParticleEffect>(L"part_Krygi");
  Game.Nail.Model = GetStaticObject(L"S_Gvozd_01");
  Game.Nail.HitArea = GetTriangleObject(L"T_Gvozd_01");
  Game.Nail.EffectX = 0.0f;
  Game.Nail.EffectZ = -150.0f;
}

void CLevel_14_MG::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Game.State != SMagnetGame::NOT_STARTED) Game.Update(dt, cursor);
  if (Game.State == SMagnetGame::DONE && !Game.DoneReported) {
    // Set before the action runs, so completion is reported once however long the state stays
    // DONE.
    Game.DoneReported = 1;
    RunSceneAction(*this, L"a_Back_14_MG_complete");
    Game.Nail = SCatchItem();
  }
  if (cursor && IsHit(NailTrigger, cursor->GetPosition3D(1)) && StoryFlag(L"mouse", L"B14YarmoKysok") == 1) {
    // Runs on each frame the cursor is over the trigger, and before the second flag is read, so a
    // click sees whatever the action changed.
    RunSceneAction(*this, L"B14_MG_check_gvozd_on_cursor");
    if (MousePressed(0) && StoryFlag(L"find", L"B14_MG_gvozd_on_cursor") == 1)
      RunSceneAction(*this, L"B14_MG_show_tip");
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_14_MG::RenderObject(SBackObject& entry) {
  if (!IsEntryNamed(entry, kAnchor)) {
    CBaseBack::RenderObject(entry);
    return;
  }
  if (Game.Magnet) {
    // Never beyond the visible screen: the lower bound first, then the upper.
    qvxmath::Vec3 p = Game.Magnet->GetPosition3D();
    // A height of 768 allows z from -184 to 354. Below a height of 230 the two bounds cross and
    // the upper one wins, where std::clamp would have no defined result.
    p.z = std::max(p.z, 200.0f - mHeight2D / 2.0f);
    p.z = std::min(p.z, mHeight2D / 2.0f - 30.0f);
    p.x = std::clamp(p.x, -mWidth2D / 2.0f, mWidth2D / 2.0f);
    Game.Magnet->SetPosition3D(p);
    if (qvxgame::CTriangleObject3D* mesh = GetTriangleObject(L"T_Magnit")) mesh->SetPosition3D(p);
  }
  CBaseBack::RenderObject(entry);
  Game.Nail.Render();
}
