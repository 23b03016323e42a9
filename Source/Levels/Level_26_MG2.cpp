/*
 * Runs a puzzle in which a ray is led over turning mirrors to a crystal. BuildPuzzle() makes the
 * mirrors from a data file and lists them, with the crystal, in mHitList, which the rays test for
 * hits. In OnUpdate() the mirrors take clicks, then the rays grow in fixed steps and light what
 * their tips reach, and a lit mirror sends out its own ray. The lit flags are cleared before the
 * steps, so each object must be hit again to stay lit. A lit crystal starts the win action, after
 * which the rays fade.
 */
#include "Levels/Level_26_MG2.h"

#include <cmath>

#include "Levels/MirrorsInfo.h"
#include "Levels/SceneScript.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

using qvxmath::Vec3;

namespace {
const wchar_t kRayModel[] = L"A_Luch_04";
const wchar_t kCrystalArea[] = L"TM_B26MG2Luch04";
const wchar_t kFile[] = L"Data\\Animation\\a_b26_mg2_mirrors_info.xml";
const wchar_t kWin[] = L"a_Back_26_MG2_complete";
const wchar_t kTurnSound[] = L"26_Povorachivaem_zerkalo";
const wchar_t kShownSolved[] = L"b26_mg2_fake_game_complete";
}  // namespace

// ---- the ray -----------------------------------------------------------------------------

void CLevel_26_MG2::CRay::SetOrigin(float x, float y, float z) {
  OriginX = x;
  OriginY = y;
  OriginZ = z;
}

Vec3 CLevel_26_MG2::CRay::Tip() const {
  const float a = Angle();
  // The ray lies in the x-z plane at constant y: angle 0 points along +x and a quarter turn along
  // +z.
  return Vec3(OriginX + Length * std::cos(a), OriginY, OriginZ + Length * std::sin(a));
}

void CLevel_26_MG2::CRay::Step(float dt, qvxgame::CMouseCursor*) {
  if (TurnAngle >= kOff) return;
  // Hits count only beyond kFreeLength. A mirror's ray starts at its own hit area and could
  // otherwise strike the mirror it comes from.
  if (Length > kFreeLength) {
    if (Length >= kMaxLength) {
      Length = kMaxLength;
      return;
    }
    if (mOwner) {
      const Vec3 tip = Tip();
      for (CPicObj* o : mOwner->mHitList) {
        if (!o->HitTest(tip)) continue;
        o->SetLit();
        if (auto* mirror = dynamic_cast<CMirror*>(o)) mirror->ReceiveRay(Angle());
        // A ray that hits something stops growing but repeats the hit on each step, which keeps
        // the object lit. Only the first hit in list order counts.
        return;
      }
    }
  }
  Length += (mOwner ? mOwner->mRaySpeed : 0.0f) * dt;
}

void CLevel_26_MG2::CRay::Render() {
  if (TurnAngle >= kOff || !mOwner || !mOwner->mRayModel) return;
  // All rays share this one model, so its alpha, position, direction and length are set anew for
  // each drawing.
  qvxgame::CStaticObject3D* m = mOwner->mRayModel;
  m->SetAlpha(1.0f - mOwner->mRayFade);
  m->SetPosition3D(Vec3(OriginX, OriginY, OriginZ));
  // The engine turns a model by its x axis; the ray model lies along its
  // -x, so the negative stretch lays it along the ray's own angle.
  const float a = Angle();
  m->SetDirection3D(Vec3(std::cos(a), 0.0f, std::sin(a)));
  m->SetScaleX(-Length / kRayModelLength);
  m->SetRender2D(false);
  m->Render();
}

// ---- what rays light ---------------------------------------------------------------------

bool CLevel_26_MG2::CPicObj::HitTest(const Vec3& point) const { return HitArea && IsHit(HitArea, point); }

CLevel_26_MG2::CMirror::CMirror(CLevel_26_MG2* owner) : Ray(owner), mOwner(owner) { Reset(); }

Vec3 CLevel_26_MG2::CMirror::GetPosition() const { return Models[0] ? Models[0]->GetPosition3D() : Vec3(); }

void CLevel_26_MG2::CMirror::Reset() {
  State = 0;
  Glow = 0.0f;
  WinState = 0;
  WasLit = Lit = 0;
  Hover = 0;
  Ray.ResetLength();
  Ray.SetTurnAngle(Angles[0]);
}

void CLevel_26_MG2::CMirror::SetModels(qvxgame::CStaticObject3D* m0, qvxgame::CStaticObject3D* m1,
                                       qvxgame::CStaticObject3D* m2, qvxgame::CStaticObject3D* m3) {
  Models[0] = m0;
  Models[1] = m1;
  Models[2] = m2;
  Models[3] = m3;
}

void CLevel_26_MG2::CMirror::SetAngles(float a0, float a1, float a2, float a3) {
  Angles[0] = a0;
  Angles[1] = a1;
  Angles[2] = a2;
  Angles[3] = a3;
}

void CLevel_26_MG2::CMirror::SetState(int s) {
  if (s >= 0 && s <= 3) State = s;
  // A new angle makes the old length meaningless, so the ray grows again from the mirror. This
  // happens even if s is out of range and State is kept.
  Ray.ResetLength();
  Ray.SetTurnAngle(Angles[State]);
}

void CLevel_26_MG2::CMirror::PrevState() {
  // Each click steps down through the four states: 3, 2, 1, 0 and then 3 again.
  State = State == 0 ? 3 : State - 1;
  Ray.ResetLength();
  Ray.SetTurnAngle(Angles[State]);
}

void CLevel_26_MG2::CMirror::UpdateLit(float, qvxgame::CMouseCursor*) {
  // Compares the result of whole updates. A mirror that was cleared and lit again in between has
  // not changed, and its ray keeps its length.
  if (Lit == WasLit) return;
  WasLit = Lit;
  // A reflected ray retracts the moment its mirror goes dark.
  if (!Lit) Ray.ResetLength();
}

void CLevel_26_MG2::CMirror::StepRay(float dt, qvxgame::CMouseCursor* cursor) {
  if (Lit) Ray.Step(dt, cursor);
}

void CLevel_26_MG2::CMirror::PlaceRayAtHitModel() {
  if (!HitArea) return;
  const Vec3& p = HitArea->GetPosition3D();
  Ray.SetOrigin(p.x, p.y, p.z);
}

void CLevel_26_MG2::CMirror::Update(float dt, qvxgame::CMouseCursor* cursor) {
  Hover = 0;
  if (cursor && HitArea && IsHit(HitArea, cursor->GetPosition3D(1))) {
    Hover = 1;
    cursor->SetCursor(L"cur_click", 0);
    if (MouseReleased(0)) {
      PrevState();
      PlaySceneSound(kTurnSound);
    }
  }
  // The glow takes an eighth of a second to go fully on or off.
  Glow += (Hover ? 8.0f : -8.0f) * dt;
  if (Glow < 0.0f) Glow = 0.0f;
  if (Glow > 1.0f) Glow = 1.0f;
}

void CLevel_26_MG2::CMirror::Render() {
  if (State >= 0 && State <= 3) {
    if (qvxgame::CStaticObject3D* m = Models[State]) {
      m->Render();
      m->RenderAsOverlay(Glow);
    }
    if (Lit && LitModels[State]) {
      LitModels[State]->SetAlpha(1.0f - (mOwner ? mOwner->mRayFade : 0.0f));
      LitModels[State]->Render();
    }
  }
  if (Lit) Ray.Render();
}

// ---- the scene ---------------------------------------------------------------------------

CLevel_26_MG2::CLevel_26_MG2() : mRay(this) {}
CLevel_26_MG2::~CLevel_26_MG2() = default;

int CLevel_26_MG2::UnLoad(int flags) {
  mMirrors.clear();
  // The list holds plain pointers to the mirrors, so it must be emptied along with them.
  mHitList.clear();
  return CBaseLevel::UnLoad(flags);
}

void CLevel_26_MG2::SetRayModel(qvxgame::CBaseGeometryObject* object) {
  mRayModel = dynamic_cast<qvxgame::CStaticObject3D*>(object);
  if (mRayModel) mRayModel->SetAlpha(1.0f);
}

void CLevel_26_MG2::ApplyWinStatesOnce() {
  // The flag lets the win states be applied once per puzzle, until BuildPuzzle() clears it.
  if (mWinStatesApplied) return;
  mWinStatesApplied = 1;
  for (auto& m : mMirrors) m->ApplyWinState();
}

// Shows the puzzle as already won. With mSolved set no win action runs, and a fade of 1 makes the
// rays fully transparent.
void CLevel_26_MG2::ShowSolved() {
  mSolved = 1;
  mWinStatesApplied = 1;
  for (auto& m : mMirrors) m->ApplyWinState();
  mSolvedDelay = mRayFade = 1.0f;
}

void CLevel_26_MG2::BuildPuzzle() {
  mStepTime = mRayFade = mSolvedDelay = 0.0f;
  mSolved = mWinStatesApplied = 0;
  // Emptied before loading, which destroys the old mirrors that the list still points to.
  mHitList.clear();
  LoadMirrorsInfo();
  for (auto& m : mMirrors) mHitList.push_back(m.get());
  mHitList.push_back(&mCrystal);
  mRay.ResetLength();
  mRay.SetTurnAngle(mIncomingRayAng);
  mCrystal.Reset();
}

void CLevel_26_MG2::LoadMirrorsInfo() {
  mMirrors.clear();
  SMirrorsInfo info;
  // If the file can't be read there are no mirrors, and the list then holds just the crystal.
  if (!info.ReadFile(kFile) || !info.HasRoot) return;
  BuildMirrors(info);
}

void CLevel_26_MG2::BuildMirrors(const SMirrorsInfo& info) {
  mMirrors.clear();
  // Values absent from the file leave the members as they were.
  if (info.IncomingRayAng) mIncomingRayAng = *info.IncomingRayAng;
  if (info.RaySpeed) mRaySpeed = *info.RaySpeed;
  if (info.MountX) mMountX = *info.MountX;
  if (info.MountZ) mMountZ = *info.MountZ;
  for (const SMirrorsInfo::SMirror& m : info.Mirrors) {
    auto mirror = std::make_unique<CMirror>(this);
    qvxgame::CStaticObject3D* models[4];
    for (int s = 3; s >= 0; --s) models[s] = GetStaticObject(m.ModelNames[s]);
    mirror->SetModels(models[0], models[1], models[2], models[3]);
    mirror->SetAngles(m.Angles[0], m.Angles[1], m.Angles[2], m.Angles[3]);
    if (m.HitModelName)
      if (const SBackObject* entry = GetEntry(GetTriangleIndex(*m.HitModelName))) mirror->SetHitModel(entry->Triangle);
    // The order matters: Reset() needs the angles and clears State and WinState, so it comes after
    // SetAngles() and before both are set from the file. The ray can be placed only once the hit
    // model is known.
    mirror->Reset();
    mirror->PlaceRayAtHitModel();
    if (m.State) mirror->SetState(*m.State);
    if (m.WinState) mirror->WinState = *m.WinState;
    mMirrors.push_back(std::move(mirror));
  }
}

int CLevel_26_MG2::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetObjectCustomRender(kRayModel, 1);
    SetRayModel(GetObjectByName(kRayModel));
    mActive = 1;
    qvxgame::CTriangleObject3D* crystal = GetTriangleObject(kCrystalArea);
    // The hit area is scaled to 0.9 in x and z, the plane in which the rays run.
    if (crystal) crystal->SetScale(Vec3(0.9f, 1.0f, 0.9f));
    mCrystal.SetHitModel(crystal);
    mCrystal.Reset();
    BuildPuzzle();
    // BuildPuzzle() creates the mirrors, so their lit models can be looked up only now. They are
    // numbered by the order of the mirrors in the file.
    for (size_t k = 0; k < mMirrors.size(); ++k)
      for (int n = 1; n <= 4; ++n) {
        wchar_t buf[64];
        std::swprintf(buf, 64, L"S_Zerkalo%d_%.2d", static_cast<int>(k + 1), n);
        mMirrors[k]->LitModels[n - 1] = GetStaticObject(buf);
      }
    // The starting point may come from the file too, so it is set after the puzzle is built.
    mRay.SetOrigin(mMountX, kMountY, mMountZ);
    if (StoryFlag(L"find", kShownSolved) == 1) {
      mActive = 0;
      ShowSolved();
    }
  } else if (IsActionName(name, L"a_skip")) {
    // The skip runs no win action itself; that is left to OnUpdate() when the crystal is lit.
    ApplyWinStatesOnce();
  }
  return 1;
}

void CLevel_26_MG2::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (cursor && mActive) {
    // Once solved, mirrors can't be turned any more, but the rays go on so that the path stays
    // visible while it fades.
    if (!mSolved)
      for (CPicObj* o : mHitList) o->Update(dt, cursor);
    mStepTime += dt;
    // The flags are cleared only when at least one step follows. In a frame too short for a step
    // nothing would light the objects again and they would flicker.
    if (mStepTime >= kStep)
      for (CPicObj* o : mHitList) o->ClearLit();
    while (mStepTime >= kStep) {
      mStepTime -= kStep;
      // A fixed step keeps the distance between two hit tests the same at any frame rate, so a
      // slow frame doesn't make the tip jump over a hit area.
      mRay.Step(kStep, cursor);
      for (auto& m : mMirrors) m->StepRay(kStep, cursor);
      // Zero-time passes carry a hit down a whole chain of mirrors in one step.
      for (size_t i = 0; i < mMirrors.size(); ++i) {
        mRay.Step(0.0f, cursor);
        for (auto& m : mMirrors) m->StepRay(0.0f, cursor);
      }
    }
    // Runs after all steps, when the lit flags are final for this frame.
    for (auto& m : mMirrors) m->UpdateLit(dt, cursor);
    if (mCrystal.IsLit() && !mSolved) {
      mSolved = 1;
      RunSceneAction(*this, kWin);
    }
    if (mSolved) {
      // The rays stay fully visible for one second after the win and then fade over the next.
      if (mSolvedDelay < 1.0f) {
        mSolvedDelay += dt;
        if (mSolvedDelay > 1.0f) mSolvedDelay = 1.0f;
      } else {
        mRayFade += dt;
        if (mRayFade > 1.0f) mRayFade = 1.0f;
      }
    }
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_26_MG2::RenderObject(SBackObject& entry) {
  if (!IsEntryNamed(entry, kRayModel)) {
    CBaseBack::RenderObject(entry);
    return;
  }
  // Mirrors and their rays are drawn in place of the ray model's own entry, and the incoming ray
  // comes last, over them.
  for (CPicObj* o : mHitList) o->Render();
  mRay.Render();
}
