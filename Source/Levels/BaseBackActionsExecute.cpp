// The scene's action executor: one step of a script, queued when it has a
// delay, else carried out against the scene, its level or close-ups, the
// chapter, the panel or the profile. A pair it does not handle does nothing.
#include <algorithm>

#include "Globals.h"
#include "Helpers.h"
#include "Levels/BaseBack.h"
#include "Logic/ActionStep.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "MiniGame/BaseMiniGame.h"
#include "Objects/AnimObject3D.h"
#include "Objects/MaxAnim.h"
#include "Objects/ROModelAnimatoinList.h"
#include "Objects/ROMoveTexture.h"
#include "ParticleEngine/ParticleEffect.h"
#include "qvxcore/Log.h"
#include "qvxgame/DialogManager.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/ParticleSystem.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/VideoObject3D.h"

namespace {

// The volume of the three sound steps.
float StepVolume(const SActionStep& step) { return step.par_i1 > 0 ? static_cast<float>(step.par_i1) / 100.0f : 1.0f; }

const wchar_t* EffectName(const std::wstring& s) { return s.empty() ? nullptr : s.c_str(); }

bool IsSoundMuted(int mode) { return mode == ARM_FLUSH || mode == ARM_FLUSH_REPEAT; }

// The play call a Run step of the type "Animation" makes, by its par_i1.
void RunAnimation(CAnimObject3D& anim, int how) {
  switch (how) {
    case 0:
      anim.Play();
      break;
    case 1:
      anim.PlayOnce();
      break;
    case 2:
      anim.PlayLoop();
      break;
    case 3:
      anim.PlayBlend();
      break;
    case 4:
      anim.PlayBlendLoop();
      break;
    default:
      break;
  }
}

}  // namespace

void CBaseBack::DrawStepDelay(SActionStep& step) { step.Delay = step.time + RandomUnit() * step.TimeRange; }

bool CBaseBack::OpenRegion(const std::wstring&, bool, bool, bool, bool) { return false; }

bool CBaseBack::ExecuteAction(SActionStep* stepPtr, int mode, bool randomize) {
  if (stepPtr == nullptr || mode == ARM_TEST) return true;
  SActionStep& step = *stepPtr;
  if (randomize) DrawStepDelay(step);
  if ((mode == ARM_RUN || mode == ARM_FLUSH) && step.Delay > 0.0f) {
    DelayedSteps.push_back(step);
    return true;
  }
  if (mode == ARM_DRY_RUN) return true;

  // Steps that reach outside the scene (chapter, panel, profile).
  if (ExecuteOutsideStep(step, mode)) return true;

  switch (step.Verb) {
    case AV_VISIBLE:
      if (step.Type == AT_OBJ_TRI && step.par2.empty()) {
        if (!step.par3.empty())
          SetTriangleVisibleInRegion(step.par3, step.par1, step.par_i1);
        else
          SetTriangleVisibleSaved(step.par1, step.par_i1);
      } else if (step.Type == AT_OBJ && step.par3.empty()) {
        if (!step.par4.empty())
          SetObjectVisibleInRegion(step.par4, step.par1, step.par_i1, EffectName(step.par2), step.par_i2 != 0);
        else
          SetObjectVisibleSaved(step.par1, step.par_i1, EffectName(step.par2), step.par_i2 != 0);
      } else if (step.Type == AT_TOP_TEXT) {
        if (step.par1.empty()) {
          if (mDialogManager) {
            mDialogManager->Stop();
            mDialogManager->ClearListEvent();
          }
        } else if (step.par2.empty()) {
          ShowTip(step.par1);
        } else {
          ShowTipFromSection(step.par1, step.par2);
        }
      }
      break;

    case AV_ADD:
      if (step.Type == AT_AMBIENT_SOUND_GROUP) {
        for (const SRandomAmbientSound& r : RandomAmbientSounds)
          if (r.Name == step.par1) return true;
        SRandomAmbientSound r;
        r.Name = step.par1;
        r.Variants = step.par_i1;
        r.MinInterval = step.par_f1;
        r.MaxInterval = step.par_f2;
        const float r1 = RandomUnit();
        const float r2 = RandomUnit();
        r.Interval = step.par_f1 + r1 * (step.par_f2 - step.par_f1);
        r.Timer = r2 * r.Interval;
        r.Volume = step.par_f3 < 0.01f ? 1.0f : step.par_f3;
        RandomAmbientSounds.push_back(r);
      } else if (step.Type == AT_TRUNCATE_ALPHA) {
        SBackObject* e = GetEntry(GetObjectIndex(step.par1));
        if (e == nullptr) break;
        if (step.par_i1 == 1)
          e->TruncateAnim = GetPointObject<CMaxAnim>(step.par2);
        else
          e->TruncateMask = GetStaticObject(step.par2);
      }
      break;

    case AV_DELETE:
      if (step.Type == AT_AMBIENT_SOUND_GROUP) {
        auto it = std::find_if(RandomAmbientSounds.begin(), RandomAmbientSounds.end(),
                               [&](const SRandomAmbientSound& r) { return r.Name == step.par1; });
        if (it != RandomAmbientSounds.end()) RandomAmbientSounds.erase(it);
      }
      break;

    case AV_RUN:
      switch (step.Type) {
        case AT_MINI_GAME: {
          HostedMiniGame = mLogic ? mLogic->FindMiniGame(step.par1) : nullptr;
          if (HostedMiniGame == nullptr) break;
          HostedMiniGame->Load(3);
          ReturnPanelItem(1);
          const bool exclusive = HostedMiniGame->IsExclusive();
          if (exclusive) PushMode(SM_FADE_OUT, 0);
          PushMode(SM_MINIGAME, 0);
          if (exclusive) PushMode(SM_FADE_IN, 0);
          break;
        }
        case AT_END:
          if (step.par1.empty()) {
            if (step.par2.empty())
              DecrementEnd();
            else
              DecrementRegionEnd(step.par2);
          }
          break;
        case AT_BEG:
          if (step.par1.empty()) {
            if (step.par2.empty())
              DecrementBeg();
            else
              DecrementRegionBeg(step.par2);
          }
          break;
        case AT_PAUSE:
          WaitSteps.push_back({step.par1, static_cast<float>(step.par_i1) / 1000.0f});
          PushMode(SM_WAIT, 0);
          break;
        case AT_CAMERA_MOVE:
          if (EqualsNoCase(step.par1, L"start")) {
            SCameraMove move;
            move.Kind = L"start";
            move.EndAction = step.par3;
            move.Target = step.par2;
            move.ZoomScale = step.par_f1 == 0.0f ? 2.0f : step.par_f1;
            move.OverlayScale = step.par_f2 == 0.0f ? 2.0f : step.par_f2;
            move.Speed = step.par_f3 == 0.0f ? 1.0f : step.par_f3;
            move.OverlayOff = step.par_i1;
            CameraMoves.push_back(move);
            PushMode(SM_CAMERA_MOVE, 0);
          } else if (EqualsNoCase(step.par1, L"end")) {
            SCameraMove move;
            move.Kind = L"end";
            move.EndAction = step.par3;
            CameraMoves.push_back(move);
            PushMode(SM_CAMERA_MOVE, 0);
          } else if (EqualsNoCase(step.par1, L"end2")) {
            ZoomScale = 1.0f;
            OverlayScale = 1.0f;
            ZoomState = 0;
            CameraMoves.clear();
            qvxmath::Mat4Identity(SceneMatrix);
            ApplyZoomMatrix();
            ModeQueue.clear();
            InputBlocked = 0;
          }
          break;
        case AT_ACTION_E:
          if (!step.par2.empty()) break;  // another level: the chapter's (handled above)
          if (!step.par3.empty())
            RunBackActionInRegion(step.par3, step.par1, mode, nullptr, -1);
          else
            RunBackAction(step.par1, mode, nullptr, -1);
          break;
        case AT_PATH:
          StartPathObject(step.par1, step.par2, step.par_i1);
          break;
        case AT_PARTICLE:
          if (auto* ps = GetPointObject<qvxgame::CParticleSystem>(step.par1)) {
            SetObjectVisible(step.par1, 1);
            ps->Play(step.par_i1);
          }
          break;
        case AT_AMBIENT_SOUND:
          if (!IsSoundMuted(mode))
            PlayAmbientSound(step.par1, StepVolume(step), step.par_f1, step.par_i2, step.par_f2, step.par_f3);
          break;
        case AT_SOUND:
          if (!IsSoundMuted(mode)) PlaySoundEffect(step.par1, StepVolume(step), step.par_f1, step.par_i2 == 1 ? 1 : 0);
          break;
        case AT_MUSIK:
          if (!IsSoundMuted(mode))
            PlaySceneMusic(step.par1, StepVolume(step), step.par_f1, step.par_i2, step.par_f2, step.par_f3);
          break;
        case AT_VIDEO_OBJ:
          if (auto* video = GetPointObject<qvxgame::CVideoObject3D>(step.par1)) {
            SetObjectVisible(step.par1, 1);
            if (step.par_i1 == 0)
              video->Play(0.0f);
            else if (step.par_i1 == 1)
              video->PlayLoop(0.0f);
          }
          break;
        case AT_PARTICLE_EFFECT:
          if (auto* pe = GetPointObject<ParticleEngine::CParticleEffect>(step.par1)) pe->Start(step.par_i1);
          break;
        case AT_MAX_ANIM:
          if (auto* anim = GetPointObject<CMaxAnim>(step.par1)) {
            if (!step.par2.empty()) {
              if (auto* target = GetPointObject<qvxgame::CBaseGeometryObject>(step.par2)) anim->AttachObject(target);
            }
            anim->PlayAnim(step.par_i1);
          }
          break;
        case AT_ANIMATION:
          if (auto* anim = GetPointObject<CAnimObject3D>(step.par1)) {
            SetObjectVisible(step.par1, 1);
            RunAnimation(*anim, step.par_i1);
          }
          break;
        case AT_MOVE_TEXTURE:
          if (auto* scroll = GetPointObject<CROMoveTexture>(step.par1)) scroll->StartLoop(step.par_i1);
          break;
        case AT_ANIMATION_LIST:
          if (auto* list = GetPointObject<CROModelAnimatoinList>(step.par1)) list->PlayClickAnimation();
          break;
        case AT_GLOBAL_AMBIENT_SOUND:
          if (step.par2.empty()) SetNamedFloat(step.par1, step.par_f1);
          break;
        default:
          break;
      }
      break;

    case AV_STOP:
      switch (step.Type) {
        case AT_PATH:
          StopPathGroup(step.par1, step.par_i1 != 0);
          break;
        case AT_PARTICLE:
        case AT_MOVE_TEXTURE:
        case AT_ANIM_MODEL_LOOP:
        case AT_PARTICLE_EFFECT:
        case AT_ANIMATION_LIST:
        case AT_MOVE_SPLINE:
          if (qvxgame::CBaseObject* o = GetObjectByName(step.par1)) o->Stop(step.par_i1);
          break;
        case AT_MAX_ANIM:
          if (auto* anim = GetPointObject<CMaxAnim>(step.par1)) anim->StopAnim();
          break;
        case AT_ANIMATION:
        case AT_VIDEO_OBJ:
          if (qvxgame::CBaseObject* o = GetObjectByName(step.par1)) {
            SetObjectVisible(step.par1, 1);
            o->Stop(step.par_i1);
          }
          break;
        case AT_AMBIENT_SOUND:
          if (!IsSoundMuted(mode)) StopAmbientSound(step.par1, step.par_f1);
          break;
        case AT_SOUND:
          if (!IsSoundMuted(mode) && mSoundSys) mSoundSys->StopSound(step.par1, step.par_f1);
          break;
        case AT_MUSIK:
          if (!IsSoundMuted(mode)) StopSceneMusic(step.par1, step.par_f1);
          break;
        case AT_GLOBAL_AMBIENT_SOUND:
          if (step.par2.empty()) RemoveNamedFloat(step.par1);
          break;
        default:
          break;
      }
      break;

    case AV_UPDATE:
    case AV_RENDER_2D:
    case AV_TOP_RENDER:
      if (step.Type != AT_OBJ || !step.par2.empty()) break;  // a level name: the chapter's
      if (!step.par3.empty()) {
        if (step.Verb == AV_UPDATE)
          SetObjectUpdateInRegion(step.par3, step.par1, step.par_i1);
        else if (step.Verb == AV_RENDER_2D)
          SetObjectRender2DInRegion(step.par3, step.par1, step.par_i1);
        else
          SetObjectTopRenderInRegion(step.par3, step.par1, step.par_i1);
      } else {
        if (step.Verb == AV_UPDATE)
          SetObjectUpdateSaved(step.par1, step.par_i1);
        else if (step.Verb == AV_RENDER_2D)
          SetObjectRender2DSaved(step.par1, step.par_i1);
        else
          SetObjectTopRenderSaved(step.par1, step.par_i1);
      }
      break;

    case AV_VISIBLE_MASK:
      if (step.Type == AT_OBJ_TRI && step.par2.empty()) {
        if (!step.par3.empty())
          SetSeriesTriangleVisibleInRegion(step.par3, step.par1, step.par_i1, step.par_i2, step.par_i3);
        else
          SetSeriesTriangleVisible(step.par1, step.par_i1, step.par_i2, step.par_i3);
      } else if (step.Type == AT_OBJ && step.par3.empty()) {
        if (!step.par4.empty())
          SetSeriesVisibleInRegion(step.par4, step.par1, step.par_i1, EffectName(step.par2), step.par_i2 != 0,
                                   step.par_i3, step.par_i4);
        else
          SetSeriesVisible(step.par1, step.par_i1, EffectName(step.par2), step.par_i2 != 0, step.par_i3, step.par_i4);
      }
      break;

    case AV_SINHRONIZE:
      if (step.Type == AT_PARTICLE_EFFECT)
        if (auto* pe = GetPointObject<ParticleEngine::CParticleEffect>(step.par1))
          pe->SetSinhronizeUpdateRender(step.par_i1 != 0);
      break;

    case AV_LOAD_TEXTURE:
      if (step.Type == AT_OBJ)
        if (qvxgame::CBaseObject* o = GetObjectByName(step.par1)) o->Load(2);
      break;

    default:
      break;
  }
  return true;
}

// ---- what a level and a close-up add -------------------------------------------------

bool CBaseBack::ExecuteLevelAction(SActionStep* stepPtr, int mode, bool randomize) {
  if (stepPtr == nullptr) return true;
  if (mode != ARM_RUN && mode != ARM_DRY_RUN) return CBaseBack::ExecuteAction(stepPtr, mode, randomize);
  SActionStep& step = *stepPtr;
  if (randomize) DrawStepDelay(step);
  if (mode == ARM_RUN && step.Delay > 0.0f) {
    DelayedSteps.push_back(step);
    return true;
  }
  if (step.Verb == AV_RUN && step.Type == AT_REGION) {
    if (mode == ARM_DRY_RUN) {
      DryRunRegion = step.par1;
      return true;
    }
    if (!step.par2.empty()) OpenFromObject = step.par2;
    if (OpenRegion(step.par1, step.par_i1 == 0, step.par_i2 != 1, step.par_i3 == 1, !step.par2.empty()))
      PushMode(SM_REGION, 0);
  }
  // A hint flight is shown only when the step really runs: a dry run (the
  // hint search, the map) leaves the panel and the scene as they are.
  if (step.Verb == AV_RUN && step.Type == AT_HINT && mode == ARM_RUN) {
    StopPanelHint();
    int entry = GetObjectIndex(step.par1);
    if (entry < 0) entry = GetTriangleIndex(step.par1);
    if (entry >= 0) ShowHintAtObject(entry, nullptr, 0);
  }
  return CBaseBack::ExecuteAction(stepPtr, mode, randomize);
}

bool CBaseBack::ExecuteRegionAction(SActionStep* stepPtr, int mode, bool randomize, int& result) {
  if (stepPtr == nullptr) return true;
  if (mode != ARM_RUN) return CBaseBack::ExecuteAction(stepPtr, mode, randomize);
  SActionStep& step = *stepPtr;
  if (randomize) DrawStepDelay(step);
  if (step.Delay > 0.0f) {
    DelayedSteps.push_back(step);
    return true;
  }
  if (step.Verb == AV_RUN && step.Type == AT_HINT) {
    StopPanelHint();
    int entry = GetObjectIndex(step.par1);
    if (entry < 0) entry = GetTriangleIndex(step.par1);
    if (entry >= 0) ShowHintAtObject(entry, nullptr, 0);
  }
  if (step.Verb == AV_CLOSE && step.Type == AT_REGION && result == 0) result = step.par_i1 == 0 ? 1 : step.par_i1;
  return CBaseBack::ExecuteAction(stepPtr, 0, randomize);
}
