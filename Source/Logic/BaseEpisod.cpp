// The chapter's states: applying requested states, the per-frame update and
// drawing by state, the fades and the life cycle.
#include "Logic/BaseEpisod.h"

#include "Globals.h"
#include "Levels/BaseLevel.h"
#include "Logic/EpisodInfo.h"
#include "Logic/EpisodeServices.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "MiniGame/BaseMiniGame.h"
#include "Roliki/BaseRolik.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GManagerAmbientSound.h"
#include "qvxgame/GManagerSound.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/StaticObject3D.h"

namespace {
// Every fade of the chapter lasts half a second.
constexpr float kFadeSpeed = 2.0f;
}  // namespace

SEpisodInfo& EpisodeProgress() { return mCurrentUser.Progress; }

CBaseEpisod::CBaseEpisod() = default;

CBaseEpisod::~CBaseEpisod() { Release(); }

qvxgame::CGameCore* CBaseEpisod::Core() const {
  if (mLogic && mLogic->Host.Core) return mLogic->Host.Core;
  return mGameCore;
}

qvxgame::CGameSoundSystem* CBaseEpisod::Sound() const { return SoundOf(Core()); }

void CBaseEpisod::ZTestOff() {
  qvxgame::CGameCore* core = Core();
  if (core && core->GetRender()) core->GetRender()->SetZEnable(0);
}

CBaseLevel* CBaseEpisod::FindLevel(const std::wstring& name) const {
  for (CBaseLevel* level : Levels)
    if (level && qvxcore::SameNameNoCase(level->GetName(), name)) return level;
  return nullptr;
}

// ---- fades ------------------------------------------------------------------

void CBaseEpisod::StartFadeReveal(float speed) {
  FadeDir = -1;
  FadeSpeed = speed;
  FadeAlpha = 1.0f;
  if (FadeQuad) FadeQuad->SetAlpha(1.0f);
}

void CBaseEpisod::StartFadeCover(float speed) {
  FadeDir = 1;
  FadeSpeed = speed;
  FadeAlpha = 0.0f;
  if (FadeQuad) FadeQuad->SetAlpha(0.0f);
}

bool CBaseEpisod::UpdateFade(float dt) {
  if (FadeDir == 0) return false;
  bool running = true;
  if (FadeDir > 0) {
    FadeAlpha += dt * FadeSpeed;
    if (FadeAlpha >= 1.0f) {
      FadeAlpha = 1.0f;
      FadeDir = 0;
      running = false;
    }
  } else {
    FadeAlpha -= dt * FadeSpeed;
    if (FadeAlpha <= 0.0f) {
      FadeAlpha = 0.0f;
      FadeDir = 0;
      running = false;
    }
  }
  if (FadeQuad) FadeQuad->SetAlpha(FadeAlpha);
  return running;
}

void CBaseEpisod::RenderFade() {
  if (FadeDir != 0 && FadeQuad) FadeQuad->Render();
}

// ---- queries -------------------------------------------------------------------

bool CBaseEpisod::IsLevelShown() const {
  switch (State) {
    case 1:
    case 2:
    case 3:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
      return true;
    default:
      return false;
  }
}

bool CBaseEpisod::AreAllLevelsDone() const {
  const SEpisodInfo& progress = EpisodeProgress();
  for (const CBaseLevel* level : Levels)
    if (level && !progress.IsBackEnded(level->GetName())) return false;
  return true;
}

bool CBaseEpisod::IsEpisodeDone() const { return EpisodeProgress().End < 1 && AreAllLevelsDone(); }

int CBaseEpisod::ActionHook(const std::wstring&) { return 0; }

bool CBaseEpisod::StartMiniGame(const std::wstring& name) {
  MiniGame = nullptr;
  for (CBaseMiniGame* game : mMiniGames) {
    if (game && qvxcore::SameNameNoCase(game->GetName(), name)) {
      MiniGame = game;
      RequestedState = ES_LEVEL_LEAVE;
      ReturnState = ES_MINI_GAME;
      return true;
    }
  }
  return false;
}

void CBaseEpisod::StartRolik(const SRolikStart& rolik) {
  auto it = mRoliki.find(rolik.Name);
  if (it == mRoliki.end() || !it->second) return;
  Rolik = it->second;
  RolikKeepsSounds = rolik.KeepSounds;
  RequestedState = rolik.Cover ? ES_ROLIK_FADE_OUT : ES_ROLIK;
  ApplyStateChange();
}

void CBaseEpisod::RequestEscMenu() {
  ReturnState = State;
  RequestedState = ES_ESC_MENU_REQUEST;
}

void CBaseEpisod::RequestExtrasMenu() {
  ReturnState = State;
  RequestedState = ES_EXTRAS_REQUEST;
}

void CBaseEpisod::ReturnToPreviousState() { RequestedState = ReturnState; }

// ---- overlays --------------------------------------------------------------------

namespace {
void PlayInterfaceSound(qvxgame::CGameSoundSystem* sound, const wchar_t* name) {
  if (sound) sound->PlaySound(name, 0.0f, 1);
}
}  // namespace

void CBaseEpisod::OpenJournal() {
  NextOverlay = 0;
  PauseSounds();
  RequestedState = ES_JOURNAL_OPENING;
  PlayInterfaceSound(Sound(), L"I_Otkrytie_dnevnika");
}

void CBaseEpisod::OpenMap() {
  NextOverlay = 0;
  PauseSounds();
  RequestedState = ES_MAP_OPENING;
  PlayInterfaceSound(Sound(), L"I_Otkrytie_dnevnika");
}

void CBaseEpisod::OpenLibrary() {
  NextOverlay = 0;
  PauseSounds();
  RequestedState = ES_LIBRARY_OPENING;
}

void CBaseEpisod::CloseJournal() {
  if (mEpisodeJournal) mEpisodeJournal->Close();
  RequestedState = ES_JOURNAL_CLOSING;
  ApplyStateChange();
}

void CBaseEpisod::CloseMap() {
  if (mEpisodeMap) mEpisodeMap->Close();
  RequestedState = ES_MAP_CLOSING;
  ApplyStateChange();
}

void CBaseEpisod::CloseLibrary() {
  if (mEpisodeLibrary) mEpisodeLibrary->Close();
  RequestedState = ES_LIBRARY_CLOSING;
  ApplyStateChange();
}

// ---- state changes ------------------------------------------------------------------

void CBaseEpisod::StartSavedLevel() {
  CurrentLevel = NextLevel;
  if (!CurrentLevel) {
    RequestedState = ES_NONE;
    State = ES_NONE;
    return;
  }
  State = ES_LEVEL_START;
  IEpisodeLevel& level = EpisodeLevelOf(CurrentLevel);
  CurrentLevel->Load(1);
  if (!level.StartBack(HogMode ? 9 : 1)) {
    KEST_LOG_ERROR(L"Start level %s", CurrentLevel->GetName().c_str());
    CurrentLevel->UnLoad(3);
    State = ES_NONE;  // RequestedState stays 2: the next update ends the chapter
    return;
  }
  if (mEpisodeMap) mEpisodeMap->SetCurrentLocation(level.GetXmlPath());
  if (RequestedState != ES_ROLIK) {
    if (HogMode == 0 && !mCurrentUser.PendingPredmetMenu.empty()) {
      const std::wstring item = mCurrentUser.PendingPredmetMenu;
      level.OpenItemMenu(item);
      mCurrentUser.SetPredmet(item, 0);
      mCurrentUser.PendingPredmetMenu.clear();
      mCurrentUser.HogHintTimer = 0.0f;
    }
    // A clip interrupted by quitting is played again.
    if (!mCurrentUser.SavedRolik.empty()) StartRolik(SRolikStart{mCurrentUser.SavedRolik, 0, 0});
  }
  StartFadeReveal(kFadeSpeed);
}

bool CBaseEpisod::ApplyStateChange() {
  if (State == RequestedState) return false;
  if (State == ES_MINI_GAME && MiniGame) MiniGame->UnLoad(3);
  switch (RequestedState) {
    case ES_LEVEL_START:
      // Leaves the state as it must stay: 2, 0 when the start failed (the
      // request stays 2, so the next update ends the chapter), or 4 when the
      // start actions began a clip.
      StartSavedLevel();
      return true;
    case ES_LEVEL_LEAVE:
      StartFadeCover(kFadeSpeed);
      if (CurrentLevel) {
        IEpisodeLevel& level = EpisodeLevelOf(CurrentLevel);
        level.FadeOutAmbientSounds();
        level.FadeOutSceneMusic();
      }
      break;
    case ES_ROLIK: {
      if (!Rolik) break;
      if (CurrentLevel) CurrentLevel->UnLoad(2);
      const int loaded = Rolik->IsLoaded() ? Rolik->Load(3) : Rolik->Reload(3);
      if (!loaded) {
        KEST_LOG_ERROR(L"Load rolik %s", Rolik->GetName().c_str());
        State = RequestedState;
        return true;
      }
      mFadingRolik = Rolik->HideOnLevel ? Rolik : nullptr;
      StartFadeReveal(kFadeSpeed);
      if (CurrentLevel) {
        IEpisodeLevel& level = EpisodeLevelOf(CurrentLevel);
        level.StopAmbientSoundsNow();
        if (!RolikKeepsSounds) level.StopSceneMusicNow();
      }
      if (AmbientSounds) AmbientSounds->StopAll(true);
      if (MusikSounds && !RolikKeepsSounds) MusikSounds->StopAll(true);
      if (Sounds) Sounds->StopAll(0.5f);
      if (!RolikKeepsSounds) StopMusic(3.0f, false);
      mCurrentUser.SavedRolik = Rolik->GetName();
      if (mUserManager) mUserManager->Save(mCurrentUser);
      if (Rolik->Start() < 0) KEST_LOG_ERROR(L"Start rolik %s", Rolik->GetName().c_str());
      break;
    }
    case ES_ROLIK_FADE_OUT:
      // The level stays and is covered before the clip: without this cover
      // the fade state would be whatever the last fade left, and the clip
      // would cut in at once.
      StartFadeCover(kFadeSpeed);
      break;
    case ES_MINI_GAME:
      if (MiniGame) {
        MiniGame->Load(3);
        if (MiniGame->Start() < 0) {
          KEST_LOG_ERROR(L"Start minigame %s", MiniGame->GetName().c_str());
        } else {
          if (MiniGame->StopsSceneSounds() && AmbientSounds) AmbientSounds->StopAll(true);
          if (Sounds) Sounds->StopAll(0.5f);
        }
      }
      break;
    case ES_JOURNAL_OPENING:
      if (mEpisodeJournal) mEpisodeJournal->Open(this);
      break;
    case ES_MAP_OPENING:
      if (mEpisodeMap) mEpisodeMap->Open(this);
      break;
    case ES_LIBRARY_OPENING:
      if (mEpisodeLibrary) mEpisodeLibrary->Open(this);
      break;
    default:
      break;
  }
  State = RequestedState;
  return true;
}

// ---- per frame --------------------------------------------------------------------

void CBaseEpisod::EndRolik() {
  SEpisodInfo& progress = EpisodeProgress();
  NextLevel = FindLevel(progress.CurrentBack);
  if (NextLevel) {
    if (mFadingRolik && CurrentLevel) {
      State = ES_LEVEL;
      RequestedState = ES_LEVEL;
    } else {
      RequestedState = ES_LEVEL_START;
    }
    ReturnState = ES_NONE;
  } else {
    RequestedState = ES_NONE;
  }
  if (!mFadingRolik) Rolik->UnLoad(3);
  PendingAction = L"a_end_rolik_" + Rolik->GetName();
  mCurrentUser.SavedRolik.clear();
  Rolik = nullptr;
  if (CurrentLevel) {
    IEpisodeLevel& level = EpisodeLevelOf(CurrentLevel);
    level.RestartAmbientSounds();
    level.RestartSceneMusic();
  }
  RestartAmbientSounds();
  RestartMusikSounds();
}

void CBaseEpisod::EndMiniGame() {
  ZTestOff();
  const SEpisodInfo& progress = EpisodeProgress();
  NextLevel = FindLevel(progress.CurrentBack);
  HogMode = progress.HogMode;
  if (NextLevel) {
    RequestedState = ES_LEVEL_START;
    ReturnState = ES_NONE;
  } else {
    RequestedState = ES_NONE;
  }
  CBaseMiniGame* game = MiniGame;
  if (game->IsWon()) RunAction(L"del_mini_" + game->GetName(), ARM_RUN, nullptr, -1);
  if (game->StopsSceneSounds()) RestartAmbientSounds();
  game->UnLoad(3);
  MiniGame = nullptr;
}

int CBaseEpisod::Update(float dt, qvxgame::CMouseCursor* cursor) {
  UpdateDelayedActions(dt);
  UpdateGlobalAmbient(dt);
  UpdateMusic(dt);

  auto sounds = [&](bool oneShots) {
    UpdateAmbientSounds(dt);
    UpdateMusikSounds(dt);
    if (oneShots) UpdateSounds();
  };
  auto runPending = [&] {
    if (PendingAction.empty()) return;
    const std::wstring action = PendingAction;
    PendingAction.clear();
    RunAction(action, ARM_RUN, nullptr, -1);
  };
  // States 7 to 9 and 12 to 17: the overlay's fade or update over the level.
  auto overlay = [&](IEpisodeOverlay* form, bool interactive) -> int {
    sounds(false);
    if (CurrentLevel) EpisodeLevelOf(CurrentLevel).UpdateAmbientSounds(dt);
    if (!form) return 1;
    return interactive ? form->Update(dt, cursor) : form->UpdateFade(dt);
  };

  switch (State) {
    case ES_NONE:
      return 1;
    case ES_LEVEL: {
      sounds(true);
      if (!CurrentLevel) return 0;
      runPending();
      const long r = CurrentLevel->Update(dt, cursor);
      if (LevelRefreshPending) {
        EpisodeLevelOf(CurrentLevel).RenderRegionExtra();
        LevelRefreshPending = 0;
      }
      if (r == 0 && IsEpisodeDone()) {
        if (AmbientSounds) AmbientSounds->StopAll(true);
        if (MusikSounds) MusikSounds->StopAll(true);
        if (Sounds) Sounds->StopAll(0.5f);
        RunAction(L"end_episod", ARM_RUN, nullptr, -1);
        RequestedState = ES_LEVEL_LEAVE;
        ReturnState = ES_NONE;
        if (mEpisodePanel) mEpisodePanel->ReturnItem(0);
        ApplyStateChange();
      }
      return 0;
    }
    case ES_LEVEL_START:
      runPending();
      if (CurrentLevel) EpisodeLevelOf(CurrentLevel).UpdateLevelObjects(dt);
      if (mFadingRolik) mFadingRolik->Update(dt, cursor);
      sounds(true);
      if (!UpdateFade(dt)) RequestedState = ES_LEVEL;
      return 0;
    case ES_LEVEL_LEAVE:
      if (CurrentLevel) EpisodeLevelOf(CurrentLevel).UpdatePassive(dt, cursor);
      sounds(true);
      if (!UpdateFade(dt)) {
        if (mUserManager && !mCurrentUser.Name.empty()) {
          if (mLogic) mLogic->SaveProgress(0);
          mUserManager->Save(mCurrentUser);
        }
        if (CurrentLevel) {
          EpisodeLevelOf(CurrentLevel).CloseRegion(Name);
          CurrentLevel->UnLoad(3);
        }
        RequestedState = ReturnState;
        ReturnState = ES_NONE;
        ApplyStateChange();
      }
      return 0;
    case ES_ROLIK:
      UpdateFade(dt);
      if (Rolik) {
        Rolik->Update(dt, cursor);
        if (Rolik->IsFinished()) EndRolik();
      }
      return 0;
    case ES_MINI_GAME:
      if (!MiniGame || !MiniGame->StopsSceneSounds()) UpdateAmbientSounds(dt);
      UpdateMusikSounds(dt);
      if (MiniGame) {
        MiniGame->Update(dt, cursor);
        if (MiniGame->IsClosed()) EndMiniGame();
      }
      return 0;
    case ES_ESC_MENU_REQUEST:
      RequestedState = ReturnState;
      return 2;
    case ES_EXTRAS_REQUEST:
      RequestedState = ReturnState;
      return 3;
    case ES_ROLIK_FADE_OUT:
      if (CurrentLevel) EpisodeLevelOf(CurrentLevel).UpdatePassive(dt, cursor);
      sounds(true);
      if (!UpdateFade(dt)) {
        // The clip is loaded and started as on the ordinary way into state 4.
        RequestedState = ES_ROLIK;
        ApplyStateChange();
        StartFadeReveal(kFadeSpeed);
      }
      return 0;
    default:
      break;
  }

  // The overlays.
  switch (State) {
    case ES_JOURNAL_OPENING:
      if (overlay(mEpisodeJournal, false)) RequestedState = ES_JOURNAL;
      break;
    case ES_JOURNAL:
      if (overlay(mEpisodeJournal, true)) {
        RequestedState = ES_JOURNAL_CLOSING;
        ApplyStateChange();
      }
      break;
    case ES_JOURNAL_CLOSING:
      if (overlay(mEpisodeJournal, false)) {
        RequestedState = ES_LEVEL;
        if (NextOverlay == ES_MAP_OPENING)
          OpenMap();
        else if (NextOverlay == ES_LIBRARY_OPENING)
          OpenLibrary();
        else
          ResumeSounds();
      }
      break;
    case ES_MAP_OPENING:
      if (overlay(mEpisodeMap, false)) RequestedState = ES_MAP;
      break;
    case ES_MAP:
      if (overlay(mEpisodeMap, true)) {
        RequestedState = ES_MAP_CLOSING;
        ApplyStateChange();
      }
      break;
    case ES_MAP_CLOSING: {
      const int r = overlay(mEpisodeMap, false);
      if (r == 1 || r == 2) {
        RequestedState = ES_LEVEL;
        if (mEpisodeMap) mEpisodeMap->RunPendingTravel();
        if (NextOverlay == ES_JOURNAL_OPENING)
          OpenJournal();
        else if (NextOverlay == ES_LIBRARY_OPENING)
          OpenLibrary();
        else
          ResumeSounds();
      }
      break;
    }
    case ES_LIBRARY_OPENING:
      if (overlay(mEpisodeLibrary, false)) RequestedState = ES_LIBRARY;
      break;
    case ES_LIBRARY:
      if (overlay(mEpisodeLibrary, true)) {
        RequestedState = ES_LIBRARY_CLOSING;
        ApplyStateChange();
      }
      break;
    case ES_LIBRARY_CLOSING:
      if (overlay(mEpisodeLibrary, false)) {
        RequestedState = ES_LEVEL;
        if (NextOverlay == ES_MAP_OPENING)
          OpenMap();
        else if (NextOverlay == ES_JOURNAL_OPENING)
          OpenJournal();
        else
          ResumeSounds();
      }
      break;
    default:
      return 0;
  }
  if (mEpisodePanel) mEpisodePanel->Update(dt, cursor);
  return 0;
}

// ---- drawing ------------------------------------------------------------------------

void CBaseEpisod::DrawPanel() {
  if (!mEpisodePanel) return;
  mEpisodePanel->Render();
  mEpisodePanel->RenderTopLayer();
  mEpisodePanel->RenderCursorItem();
}

void CBaseEpisod::Render() {
  auto overlayForm = [](int state) -> IEpisodeOverlay* {
    if (state >= ES_JOURNAL_OPENING && state <= ES_JOURNAL_CLOSING) return mEpisodeJournal;
    if (state >= ES_MAP_OPENING && state <= ES_MAP_CLOSING) return mEpisodeMap;
    return mEpisodeLibrary;
  };
  switch (State) {
    case ES_LEVEL:
      if (CurrentLevel) CurrentLevel->Render();
      break;
    case ES_LEVEL_START:
      if (CurrentLevel) {
        IEpisodeLevel& level = EpisodeLevelOf(CurrentLevel);
        level.RenderObjectsAndPanel();
        if (mFadingRolik)
          mFadingRolik->Render();
        else if (level.GetShowEpisodeOverlay() && FadeQuad)
          FadeQuad->Render();
      }
      break;
    case ES_LEVEL_LEAVE:
    case ES_ROLIK_FADE_OUT:
      if (CurrentLevel) CurrentLevel->Render();
      RenderFade();
      break;
    case ES_ROLIK:
      if (Rolik)
        Rolik->Render();
      else if (mFadingRolik)
        mFadingRolik->Render();
      RenderFade();
      if (MiniGame) MiniGame->Render();
      break;
    case ES_MINI_GAME:
      if (MiniGame) MiniGame->Render();
      break;
    case ES_ESC_MENU_REQUEST:
    case ES_EXTRAS_REQUEST:
      if (ReturnState == ES_LEVEL) {
        if (CurrentLevel) CurrentLevel->Render();
      } else if (ReturnState == ES_JOURNAL || ReturnState == ES_MAP || ReturnState == ES_LIBRARY) {
        if (IEpisodeOverlay* form = overlayForm(ReturnState)) form->Render();
        DrawPanel();
      }
      break;
    case ES_JOURNAL_OPENING:
    case ES_JOURNAL_CLOSING:
    case ES_MAP_OPENING:
    case ES_MAP_CLOSING:
    case ES_LIBRARY_OPENING:
    case ES_LIBRARY_CLOSING:
      if (CurrentLevel) EpisodeLevelOf(CurrentLevel).RenderWithoutPanel();
      if (IEpisodeOverlay* form = overlayForm(State)) form->Render();
      DrawPanel();
      break;
    case ES_JOURNAL:
    case ES_MAP:
    case ES_LIBRARY:
      if (IEpisodeOverlay* form = overlayForm(State)) form->Render();
      DrawPanel();
      break;
    default:
      break;
  }
  ApplyStateChange();
}

// ---- life cycle ------------------------------------------------------------------------

void CBaseEpisod::MakeSoundManagers() {
  DeleteSoundManagers();
  qvxgame::CGameCore* core = Core();
  if (core) {
    Sounds = new qvxgame::CGManagerSound(core);
    MusikSounds = new qvxgame::CGManagerAmbientSound(core);
    AmbientSounds = new qvxgame::CGManagerAmbientSound(core);
  } else if (qvxgame::CGameSoundSystem* sound = Sound()) {
    Sounds = new qvxgame::CGManagerSound(sound);
    MusikSounds = new qvxgame::CGManagerAmbientSound(sound);
    AmbientSounds = new qvxgame::CGManagerAmbientSound(sound);
  }
}

void CBaseEpisod::DeleteSoundManagers() {
  delete Sounds;
  delete MusikSounds;
  delete AmbientSounds;
  Sounds = nullptr;
  MusikSounds = nullptr;
  AmbientSounds = nullptr;
}

bool CBaseEpisod::BindLevels(bool resume) {
  SEpisodInfo& progress = EpisodeProgress();
  Name = progress.Name;
  StopMusic(1.0f, false);
  if (!resume) {
    MusicTracks.clear();
    MusicVolFrom = MusicVolTo = MusicFadeTime = MusicFadeElapsed = 1.0f;
  }
  Levels.clear();
  DelayedSteps.clear();
  State = RequestedState = ReturnState = ES_NONE;
  NextOverlay = 0;
  HogMode = 0;
  CurrentLevel = NextLevel = nullptr;
  MakeSoundManagers();
  if (mEpisodePanel) mEpisodePanel->ClearItemLists();
  for (const auto& [back, info] : progress.Backs) {
    for (CBaseLevel* level : mLevels) {
      if (!level || !qvxcore::SameNameNoCase(level->GetName(), back)) continue;
      Levels.push_back(level);
      IEpisodeLevel& scene = EpisodeLevelOf(level);
      const bool ok = resume ? scene.ResetBack(this) : scene.InitBack(this, nullptr);
      if (!ok) {
        Levels.clear();
        return false;
      }
    }
  }
  if (progress.End < 1 && AreAllLevelsDone()) return false;
  FadeQuad = mEpisodePanel ? mEpisodePanel->GetScreenDimmer() : nullptr;
  return true;
}

bool CBaseEpisod::Init() {
  if (!BindLevels(false)) return false;
  RunAction(L"a_init", ARM_RUN, nullptr, -1);
  return true;
}

bool CBaseEpisod::Resume() {
  if (mEpisodePanel) mEpisodePanel->SetEpisode(this);
  if (!BindLevels(true)) return false;
  const SEpisodInfo& progress = EpisodeProgress();
  if (!progress.CurrentBack.empty()) {
    NextLevel = FindLevel(progress.CurrentBack);
    HogMode = progress.HogMode;
    if (NextLevel) {
      ReturnState = ES_LEVEL_START;
      RequestedState = CurrentLevel ? ES_LEVEL_LEAVE : ES_LEVEL_START;
      if (mEpisodePanel) mEpisodePanel->ReturnItem(0);
      EpisodeLevelOf(NextLevel).RunBackAction(L"a_global_ambient", ARM_RUN, nullptr, -1);
    } else {
      RequestedState = ES_NONE;
    }
  }
  return true;
}

bool CBaseEpisod::Start() {
  GlobalAmbients.clear();
  if (mEpisodePanel) mEpisodePanel->SetEpisode(this);
  LevelRefreshPending = 1;
  if (Sounds) Sounds->Start();
  if (MusikSounds) MusikSounds->Start();
  if (AmbientSounds) AmbientSounds->Start();
  PendingAction.clear();
  RunAction(L"a_episod_start", ARM_RUN, nullptr, -1);
  if (HasCurrentMusicTrack()) {
    MusicVolFrom = MusicVolTo = mCurrentUser.MusicVolume;
    MusicFadeTime = MusicFadeElapsed = 1.0f;
    mCurrentUser.MusicFadeTime = 3.0f;
  }
  return ApplyStateChange();
}

void CBaseEpisod::StopAndRelease() {
  switch (State) {
    case ES_ROLIK:
      if (Rolik) {
        Rolik->Stop(0);
        Rolik->UnLoad(3);
      }
      ZTestOff();
      Rolik = nullptr;
      mFadingRolik = nullptr;
      break;
    case ES_MINI_GAME:
      if (MiniGame) {
        MiniGame->Close();
        ZTestOff();
        MiniGame->UnLoad(3);
      }
      MiniGame = nullptr;
      break;
    case ES_LEVEL:
    case ES_LEVEL_START:
    case ES_LEVEL_LEAVE:
    case ES_ESC_MENU_REQUEST:
    case ES_EXTRAS_REQUEST:
      if (CurrentLevel) {
        EpisodeLevelOf(CurrentLevel).StopAll();
        CurrentLevel->UnLoad(3);
      }
      CurrentLevel = nullptr;
      break;
    default:
      break;
  }
  if (Sounds) Sounds->StopAll(0.0f);
  if (MusikSounds) MusikSounds->StopAll(false);
  if (AmbientSounds) AmbientSounds->StopAll(false);
  StopMusic(1.0f, false);
  StopGlobalAmbients(1.0f, false);
}

void CBaseEpisod::Release() {
  StopMusic(1.0f, false);
  StopGlobalAmbients(1.0f, false);
  if (CurrentLevel && (State == ES_LEVEL_LEAVE || IsLevelShown())) {
    IEpisodeLevel& level = EpisodeLevelOf(CurrentLevel);
    CurrentLevel->UnLoad(3);
    level.StopAmbientSoundsNow();
    level.StopSceneMusicNow();
    level.StopSoundEffects();
  }
  if ((State == ES_ROLIK || State == ES_ROLIK_FADE_OUT) && Rolik) {
    Rolik->UnLoad(3);
    Rolik->Stop(0);
  }
  if (State == ES_MINI_GAME && MiniGame) {
    MiniGame->UnLoad(3);
    MiniGame->Close();
  }
  DeleteSoundManagers();
}

void CBaseEpisod::PrepareSave() {
  if (IsLevelShown() && CurrentLevel) EpisodeLevelOf(CurrentLevel).CloseRegion(Name);
  FlushDelayedActions();
  if (IsLevelShown() && CurrentLevel) EpisodeLevelOf(CurrentLevel).CloseRegion(Name);
}
