// The step machine of the logic object.
#include "GameStates.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"
#include "Logic/SceneFactory.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "MiniGame/BaseMiniGame.h"
#include "Roliki/BaseRolik.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxcore/Trace.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/StaticObject3D.h"

namespace {
constexpr int kEscapeKey = 27;
}

void CLogic::SetZEnableOff() {
  if (Host.Core && Host.Core->GetRender()) Host.Core->GetRender()->SetZEnable(0);
}

void CLogic::SaveUser() {
  if (mUserManager) mUserManager->Save(mCurrentUser);
}

// On success out points into EpisodInfos, so it is valid only until that map is replaced, as
// ReloadFromLogicXml does. On failure out is not written.
bool CLogic::FindEpisodDefinition(const std::wstring& name, const SEpisodInfo*& out) {
  auto it = EpisodInfos.find(name);
  if (it == EpisodInfos.end()) return false;
  out = &it->second;
  return true;
}

// Chooses the step and begins the opening fade; the step itself starts from Update once that fade
// ends. An unknown saved StepName falls back to step 0. Returns false only when Steps is empty.
bool CLogic::StartFromSavedStep() {
  CurrentStep = -1;
  CurrentEpisodName.clear();
  DeleteEpisod();
  MiniGame = nullptr;
  Rolik = nullptr;
  State = PrevState = LS_NONE;

  if (!mCurrentUser.StepName.empty()) {
    if (Steps.empty()) return false;
    for (size_t i = 0; i < Steps.size(); ++i)
      if (Steps[i].NameStep == mCurrentUser.StepName) {
        CurrentStep = static_cast<int>(i);
        break;
      }
    if (CurrentStep < 0) {
      KEST_LOG_ERROR(L"No find steps logic Name = %s", mCurrentUser.StepName.c_str());
      ResetSteps();
      // ResetSteps leaves CurrentStep at -1, so the 0 has to be set after it.
      CurrentStep = 0;
    }
  } else {
    if (Steps.empty()) {
      KEST_LOG_ERROR(L"Empty steps logic.");
      return false;
    }
    ResetSteps();
    CurrentStep = 0;
  }
  if (Host.ScreenDimmer) {
    FadeQuad = Host.ScreenDimmer();
    FadeAlpha = 0.0f;
    FadeDir = 0;
  }
  State = LS_OPENING;
  StartFadeCover();
  return true;
}

void CLogic::NextStep() {
  ++CurrentStep;
  StartStep();
}

// Starts the step at CurrentStep. Several branches call NextStep, which calls back here, so one
// call may pass several steps and CurrentStep may be further on when it returns.
void CLogic::StartStep() {
  const int n = CurrentStep;
  if (n < 0) return;
  if (static_cast<size_t>(n) >= Steps.size()) {
    // The campaign is over.
    mCurrentUser.Reset();
    // Raised after Reset, so the reset cannot undo it. CurrentStep stays at Steps.size(), which
    // makes Render return 0.
    ++mCurrentUser.BonusCompleted;
    mNextGameState = GS_MAIN_MENU;
    StepStarted = 0;
    return;
  }
  const SStepInfo& step = Steps[static_cast<size_t>(n)];
  mCurrentUser.StepName = step.NameStep;
  // With CampaignMode below 2 only steps 0 to 2 are played: when step 2 ends, NextStep arrives
  // here with n = 3. ResetSteps then also clears the StepName written just above.
  if (n >= 3 && mCurrentUser.CampaignMode < 2) {
    // The main story is over.
    ResetSteps();
    mNextGameState = GS_MAIN_MENU;
    mCurrentUser.Reset();
    ++mCurrentUser.MainStoryCompleted;
    mCurrentUser.BonusUnlocked = 1;
    StepStarted = 0;
    return;
  }
  qvxcore::TraceFormat(L"step %s", step.NameStep.c_str());
  const std::wstring value = step.Value;
  switch (step.Type) {
    case STEP_LEVEL:
      // This step builds the chapter and moves on at once, leaving it in Episod for the
      // CalculateEpisod step to start.
      if (step.NameState == L"InitEpisod") {
        DeleteEpisod();
        Episod = CreateEpisod(value);
        if (!Episod) {
          KEST_LOG_ERROR(L"New memory episod Name = %s", value.c_str());
          NextStep();
          return;
        }
        if (!InitEpisod(value)) {
          // A chapter that could not start must not be picked up by the
          // next step on whatever progress the profile still holds.
          KEST_LOG_ERROR(L"Init episod Name = %s", value.c_str());
          DeleteEpisod();
        }
        NextStep();
        return;
      }
      if (step.NameState == L"CalculateEpisod") {
        // A chapter already built only needs starting. Without one, as when a saved game opens at
        // this step, it is first created and resumed from the saved progress.
        if (!Episod) {
          Episod = CreateEpisod(value);
          if (!Episod) {
            KEST_LOG_ERROR(L"New memory episod Name = %s", value.c_str());
            NextStep();
            return;
          }
          if (!CalculateEpisod(value)) {
            DeleteEpisod();
            NextStep();
            return;
          }
        }
        if (!StartEpisod()) {
          KEST_LOG_ERROR(L"Start episod %s", value.c_str());
          NextStep();
        }
      }
      return;
    case STEP_ROLIK: {
      DeleteEpisod();
      CurrentEpisodName.clear();
      auto it = mRoliki.find(value);
      if (it == mRoliki.end() || !it->second) {
        NextStep();
        return;
      }
      Rolik = it->second;
      bool loaded = true;
      if (Rolik->IsLoaded())
        Rolik->Load(3);
      else
        loaded = Rolik->Reload(3) != 0;
      if (!loaded) {
        KEST_LOG_ERROR(L"Load rolik %s", value.c_str());
        State = LS_ROLIK;
        return;
      }
      Rolik->Start();
      // Held apart from Rolik, so UnPause still reaches it after a later step begins.
      if (Rolik->HideOnLevel) mFadingRolik = Rolik;
      State = LS_ROLIK;
      return;
    }
    case STEP_MINIGAME:
      // StepName already names this step, so the profile saved here leads back to the mini game.
      SaveUser();
      if (!StartMiniGame(value)) {
        KEST_LOG_ERROR(L"Start mini game %s", value.c_str());
        NextStep();
      }
      return;
    default:
      return;
  }
}

// Starts a chapter afresh: its definition overwrites Progress and the items are cleared.
// EpisodName stays empty when there is no definition. The profile is saved before Init runs, so it
// already holds the new chapter if Init fails.
bool CLogic::InitEpisod(const std::wstring& name) {
  if (!Episod) return false;
  mCurrentUser.EpisodName.clear();
  CurrentEpisodName = name;
  const SEpisodInfo* def = nullptr;
  if (!FindEpisodDefinition(name, def)) return false;
  mCurrentUser.EpisodName = name;
  mCurrentUser.Progress = *def;
  mCurrentUser.Predmets.clear();
  SaveUser();
  if (!Episod->Init()) {
    KEST_LOG_ERROR(L"Init Episod %s", name.c_str());
    return false;
  }
  return true;
}

bool CLogic::CalculateEpisod(const std::wstring& name) {
  if (!Episod) return false;
  mCurrentUser.EpisodName.clear();
  CurrentEpisodName = name;
  const SEpisodInfo* def = nullptr;
  if (!FindEpisodDefinition(name, def)) return false;
  mCurrentUser.EpisodName = name;
  // The saved progress is applied to a copy of the definition; assigning the definition to
  // Progress directly would destroy the saved values before ApplySaved reads them.
  SEpisodInfo merged = *def;
  merged.ApplySaved(mCurrentUser.Progress);
  mCurrentUser.Progress = std::move(merged);
  return Episod->Resume();
}

bool CLogic::StartEpisod() {
  if (!Episod) return false;
  if (Episod->Start()) {
    State = LS_EPISOD;
    return true;
  }
  KEST_LOG_ERROR(L"Start Episod");
  return false;
}

// Runs one frame of the current State. Returns 0 only when LS_EPISOD or LS_PAUSED has no Episod;
// changes of the game state are requested through mNextGameState.
int CLogic::Update(float dt, qvxgame::CMouseCursor* cursor) {
  if (ProcessDebugInput()) return 1;
  switch (State) {
    case LS_ROLIK:
      if (Rolik) {
        Rolik->Update(dt, cursor);
        if (Rolik->IsFinished()) {
          Rolik->UnLoad(3);
          NextStep();
        }
      }
      break;
    case LS_EPISOD: {
      if (!Episod) {
        KEST_LOG_ERROR(L"Invalid temp episod Number = %s", CurrentEpisodName.c_str());
        return 0;
      }
      const int r = Episod->Update(dt, cursor);
      if (r == 1) {
        DeleteEpisod();
        // Must come before NextStep, because it reports the step that just ended and NextStep
        // changes CurrentStep.
        StepForward(CurrentStep);
        NextStep();
      } else if (r == 2 || r == 3) {
        // Results 2 and 3 suspend the chapter instead of ending it: Episod is kept, and UnPause
        // later resumes its sounds and puts State back to LS_EPISOD.
        State = LS_PAUSED;
        PrevState = LS_EPISOD;
        mNextGameState = r == 2 ? GS_ESC_MENU : GS_EXTRAS_IN_GAME;
        Episod->PauseSounds();
      }
      break;
    }
    case LS_MINIGAME:
      if (MiniGame) {
        MiniGame->Update(dt, cursor);
        if (MiniGame->IsClosed()) {
          MiniGame->UnLoad(3);
          SetZEnableOff();
          NextStep();
        } else if (Host.Core && Host.Core->GetInput() &&
                   Host.Core->GetInput()->IsVKey(kEscapeKey, qvxcore::INPUT_PRESSED)) {
          mNextGameState = GS_MAIN_MENU;
        }
      }
      break;
    case LS_OPENING:
      if (Host.MainMenuUpdateStartScreen) Host.MainMenuUpdateStartScreen(dt, cursor);
      if (!UpdateFade(dt)) {
        if (Host.UnloadMenus) Host.UnloadMenus();
        StartStep();
        StepStarted = 1;
      }
      break;
    case LS_CLOSING:
      if (!UpdateFade(dt)) {
        // Saving comes before StopAndRelease, since SaveProgress still calls PrepareSave on the
        // chapter in LS_CLOSING.
        SaveProgress(1);
        if (Episod) Episod->StopAndRelease();
        State = LS_REVEAL;
        if (Host.MainMenuOpen) Host.MainMenuOpen();
        StartFadeReveal();
        StepStarted = 0;
      }
      break;
    case LS_PAUSED:
      if (!Episod) {
        KEST_LOG_ERROR(L"Invalid temp episod Number = %s", CurrentEpisodName.c_str());
        return 0;
      }
      Episod->UpdatePaused(dt);
      break;
    case LS_REVEAL:
      if (Host.MainMenuUpdateStartScreen) Host.MainMenuUpdateStartScreen(dt, cursor);
      if (!UpdateFade(dt)) {
        mNextGameState = GS_MAIN_MENU;
        StepStarted = 0;
      }
      break;
    default:
      break;
  }
  return 1;
}

int CLogic::Render() {
  if (CurrentStep < 0 || static_cast<size_t>(CurrentStep) >= Steps.size()) return 0;
  switch (State) {
    case LS_ROLIK:
      SetZEnableOff();
      if (Rolik) Rolik->Render();
      SetZEnableOff();
      break;
    case LS_EPISOD:
    case LS_PAUSED:
      if (Episod) Episod->Render();
      break;
    case LS_MINIGAME:
      if (MiniGame) MiniGame->Render();
      break;
    case LS_OPENING:
    case LS_REVEAL:
      if (Host.MainMenuRender) Host.MainMenuRender();
      RenderFade();
      break;
    case LS_CLOSING:
      // PrevState becomes LS_EPISOD when Update pauses a chapter, so one closed from its pause
      // stays visible under the fade.
      if (PrevState == LS_EPISOD && Episod) Episod->Render();
      RenderFade();
      break;
    default:
      break;
  }
  return 1;
}

void CLogic::StartFadeCover() {
  FadeDir = 1;
  FadeAlpha = 0.0f;
  if (FadeQuad) FadeQuad->SetAlpha(0.0f);
}

void CLogic::StartFadeReveal() {
  FadeDir = -1;
  FadeAlpha = 1.0f;
  if (FadeQuad) FadeQuad->SetAlpha(1.0f);
}

// Moves the alpha by dt and returns true while the fade runs. With dt = 0.25 a fade takes four
// calls; the fourth writes the clamped end value to the quad and returns false. With no fade
// active it returns false as well.
bool CLogic::UpdateFade(float dt) {
  bool fading = true;
  if (FadeDir == 1) {
    FadeAlpha += dt;
    if (FadeAlpha >= 1.0f) {
      FadeAlpha = 1.0f;
      FadeDir = 0;
      fading = false;
    }
  } else if (FadeDir == -1) {
    FadeAlpha -= dt;
    if (FadeAlpha <= 0.0f) {
      FadeAlpha = 0.0f;
      FadeDir = 0;
      fading = false;
    }
  } else {
    return false;
  }
  if (FadeQuad) FadeQuad->SetAlpha(FadeAlpha);
  return fading;
}

void CLogic::RenderFade() {
  // FadeDir is 0 once a fade ends, so the quad is no longer drawn even at alpha 1.
  if (FadeDir != 0 && FadeQuad) FadeQuad->Render();
}

// Only begins the closing; Update saves the progress and releases the chapter when the fade has
// finished.
void CLogic::StopEpisod() {
  State = LS_CLOSING;
  if (Episod) Episod->StopAllSounds();
  StartFadeCover();
}

void CLogic::UnPause() {
  if (State == LS_ROLIK) {
    if (Rolik) Rolik->UnPause();
  } else if (State == LS_PAUSED) {
    if (Episod) Episod->ResumeSounds();
    State = LS_EPISOD;
  }
  if (mFadingRolik) mFadingRolik->UnPause();
}

void CLogic::UpdatePaused(float dt) {
  if (State == LS_PAUSED && Episod) Episod->UpdatePaused(dt);
}

// The chapter prepares its data before the profile is written. StepName is refreshed only for a
// valid CurrentStep; otherwise the name already in the profile is saved.
void CLogic::SaveProgress(int) {
  if ((State == LS_EPISOD || State == LS_CLOSING || State == LS_PAUSED) && Episod) Episod->PrepareSave();
  if (CurrentStep >= 0 && static_cast<size_t>(CurrentStep) < Steps.size())
    mCurrentUser.StepName = Steps[static_cast<size_t>(CurrentStep)].NameStep;
  SaveUser();
}

// StartStep ignores the -1 set here, so a caller that goes on playing has to choose a step
// afterwards.
void CLogic::ResetSteps() {
  CurrentStep = -1;
  CurrentEpisodName.clear();
  mCurrentUser.EpisodName.clear();
  mCurrentUser.StepName.clear();
  mCurrentUser.SceneSaves.clear();
  mCurrentUser.Predmets.clear();
}

// Releases what the current State is running but leaves State itself alone, so another step has to
// be started afterwards, as JumpTo does.
void CLogic::ReleaseCurrent() {
  switch (State) {
    case LS_ROLIK:
      if (Rolik) {
        Rolik->Stop(1);
        Rolik->UnLoad(3);
      }
      SetZEnableOff();
      Rolik = nullptr;
      break;
    case LS_EPISOD:
    case LS_PAUSED:
      if (Episod) Episod->StopAndRelease();
      DeleteEpisod();
      break;
    case LS_MINIGAME:
      if (MiniGame) {
        MiniGame->Close();
        MiniGame->UnLoad(3);
      }
      SetZEnableOff();
      break;
    default:
      break;
  }
}

void CLogic::GetEpisodBackNames(const std::wstring& name, std::vector<std::wstring>& out) const {
  out.clear();
  auto it = EpisodInfos.find(name);
  if (it == EpisodInfos.end()) return;
  for (const auto& [back, progress] : it->second.Backs) out.push_back(back);
}

// Tells the levels named in the chapter's Backs that the step was passed. Only CalculateEpisod
// steps count, so a chapter that also has an InitEpisod step is reported once. The first level
// with a matching name gets the call; a name without a level is ignored.
void CLogic::StepForward(int index) {
  if (index < 0 || static_cast<size_t>(index) >= Steps.size()) return;
  const SStepInfo& step = Steps[static_cast<size_t>(index)];
  if (!step.IsLevelNoCase(L"CalculateEpisod")) return;
  std::vector<std::wstring> backs;
  GetEpisodBackNames(step.Value, backs);
  for (const std::wstring& back : backs)
    for (CBaseLevel* level : mLevels)
      if (level && level->GetName() == back) {
        level->OnStepForward(step.Value);
        break;
      }
}

// The reverse of StepForward, with the same choice of levels. JumpTo calls it from the current
// step down to the target, so later chapters are undone before earlier ones.
void CLogic::StepBack(int index) {
  if (index < 0 || static_cast<size_t>(index) >= Steps.size()) return;
  const SStepInfo& step = Steps[static_cast<size_t>(index)];
  if (!step.IsLevelNoCase(L"CalculateEpisod")) return;
  std::vector<std::wstring> backs;
  GetEpisodBackNames(step.Value, backs);
  for (const std::wstring& back : backs)
    for (CBaseLevel* level : mLevels)
      if (level && level->GetName() == back) {
        level->OnStepBack(step.Value);
        break;
      }
}
