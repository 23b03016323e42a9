// Bringing a scene's run-time state to a known start: bound to a chapter
// (InitBack for a new one, ResetBack for a saved one) and entered
// (StartBack, every visit).
#include "Levels/BaseBack.h"
#include "Logic/UserInfo.h"
#include "qvxcore/Trace.h"
#include "qvxgame/GManagerAmbientSound.h"
#include "qvxgame/GManagerSound.h"

namespace {

// What InitBack, ResetBack and StartBack clear alike.
void ClearTransient(CBaseBack& b) {
  qvxmath::Mat4Identity(b.SceneMatrix);
  b.AlphaOff = 0;
  b.InputBlocked = 0;
  b.WaitSteps.clear();
  b.HostedMiniGame = nullptr;
  b.Busy = 0;
  b.ModeQueue.clear();
  b.ItemMenuNames.clear();
  b.DimmerLevel = 1.0f;
  b.DimmerMaxAlpha = 1.0f;
  b.DimmerState = 0;
  b.FadeScreenLevel = 1.0f;
  b.FadeScreenState = 0;
  b.RunningPaths.clear();
  b.PathWaits.clear();
  b.DelayedSteps.clear();
}

void ClearZoom(CBaseBack& b) {
  b.ZoomScale = 1.0f;
  b.OverlayScale = 1.0f;
  b.ZoomState = 0;
  b.ZoomObjects.clear();
  b.CameraMoves.clear();
  b.ZoomHoldTimer = 0.0f;
  b.ZoomHoldState = 0;
}

}  // namespace

int CBaseBack::InitBack(CBaseEpisod* episode, CBaseBack* parent) {
  CBaseBack::ResetBack(episode, parent);
  RandomAmbientSounds.clear();
  NamedFloats.clear();
  return 1;
}

int CBaseBack::ResetBack(CBaseEpisod* episode, CBaseBack* parent) {
  ClearTransient(*this);
  ClearGlintsAndPulses();
  ClearZoom(*this);
  FindCheat = 0;
  TutorialName.clear();
  Episode = episode;
  Parent = parent;
  return 1;
}

int CBaseBack::StartBack(int flags) {
  ClearTransient(*this);
  ClearGlintsAndPulses();
  FindCheat = 0;
  TakePanelOverlays();

  ZoomScale = 1.0f;
  OverlayScale = 1.0f;
  ZoomSpeed = 1.0f;
  ZoomState = 0;
  ShowZoomOverlay = 1;
  SetZoomObjectsAlpha(1.0f);
  ZoomObjects.clear();
  CameraMoves.clear();
  ZoomHoldTimer = 0.0f;
  ZoomHoldState = 0;

  ResetObjects();
  FinishObjectFades();
  ResetGroups();
  RestoreObjectStates();
  RefreshGroups(true);
  SetRender2DAll(true);

  TutorialName.clear();
  if (AmbientManager) AmbientManager->Start();
  if (MusicManager) MusicManager->Start();
  if (SoundEffectManager) SoundEffectManager->Start();
  NamedFloats.clear();

  // Flag 1 is an entry (a level's close-ups are only reset with it).
  if (flags & 1) qvxcore::TraceFormat(L"scene %s", mName.c_str());
  RunBackAction(L"a_global_ambient", 0, nullptr, -1);
  if (flags & 4)
    for (SBackObject& e : ObjectTable)
      if (e.RenderKind == 0) e.RenderKind = 2;
  if (flags & 1) {
    RunBackAction(L"a_back_start", 0, nullptr, -1);
    if (mCurrentUser.Progress.HasBackBeg(mName) && RunBackAction(L"a_back_beg", 0, nullptr, -1) != 0)
      mCurrentUser.Progress.DecBackBeg(mName);
  }
  FixPortalTriangles();
  HintShown = 0;
  MorphShown = 0;
  return 1;
}
