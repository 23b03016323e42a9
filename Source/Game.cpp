/*
 * Runs the game as a state machine over the menus, the story logic and display changes. Init and
 * StartGame load everything, with the loading screen able to cancel between steps. After that
 * Update acts on mGameState and may set mNextGameState, Render draws the current state, and
 * ApplyState at the end of Render performs the change. The forms, the logic and the settings are
 * globals shared with other parts of the program, and the table kForms decides how forms are
 * loaded, laid out again and released. Release saves the profile before it frees what the saving
 * needs.
 */
#include "Game.h"

#include <type_traits>

#include <cwchar>
#include <string>

#include "AppConfig.h"
#include "AppSetting.h"
#include "DisplayModes.h"
#include "GameApp.h"
#include "GameConsole.h"
#include "Globals.h"
#include "Interface/GamePanel.h"
#include "Interface/GamePanelForms.h"
#include "LoadProgress.h"
#include "Logic/Logic.h"
#include "Logic/UserManager.h"
#include "TiXml/TiXml.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxcore/Trace.h"
#include "qvxcore/VirtualKeys.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/BaseObject.h"
#include "qvxgame/Camera.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/ParticleStateManager.h"
#include "qvxgame/ScriptFunctions.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxmath/Vec3.h"
#include "qvxvideo/VideoPlayer.h"

qvxcore::CTimer mGameTimer;
// Counts the calls of SoundLoadProgress across both sound files; LoadSounds sets it back to 0.
int mSoundLoadCount = 0;

namespace {

// Set once start-up has chosen the volumes and the profile: only then does
// the "Game" section hold values worth writing back.
bool mGameSettingsChosen = false;

// --- the forms' operations the controller uses -------------------------------
CShellForm* Shell(CShellForm* form) { return form; }
// Forms derived from CInterfaceForm get their own Show as well as being made visible; others are
// just made visible. A null form passes through, since a cast of null gives null.
void ShowForm(CShellForm* form) {
  if (auto* own = dynamic_cast<CInterfaceForm*>(form)) own->Show();
  if (form) form->SetVisible(1);
}
bool IsVisible(const CShellForm* form) { return form && form->GetVisible(); }
void UpdateForm(CShellForm* form, float dt) {
  if (form) form->Update(dt, mCursor);
}
void RenderForm(CShellForm* form) {
  if (form) form->Render();
}
void ReInitForm(CShellForm* form) {
  if (auto* gui = dynamic_cast<qvxgame::CGUIBaseObject*>(form)) gui->ReInit();
}
void ReLoadFormTexts(CShellForm* form) {
  if (auto* gui = dynamic_cast<qvxgame::CGUIBaseObject*>(form)) gui->ReLoadTexts();
}
// Opens the form without touching the game state, so callers that need the state changed set it
// themselves.
void OpenMainMenu() {
  if (!mMainMenu) return;
  mMainMenu->Open();
  mMainMenu->SetVisible(1);
}
void UpdatePlayerName() {
  if (mMainMenu) mMainMenu->UpdatePlayerName();
}
// 0 once the start screen and the intro no longer hold the menu.
int UpdateStartScreen(float dt) { return mMainMenu ? mMainMenu->UpdateStartScreen(dt, mCursor) : 0; }

// --- the story logic's operations ---------------------------------------------
bool LogicExists() { return mLogic != nullptr; }
// The logic has started its first step: the profile's story progress is
// saved before the profile itself.
bool LogicEpisodRuns() { return mLogic && mLogic->StepStarted != 0; }
void LogicSaveProgress() {
  if (mLogic) mLogic->SaveProgress(0);
}
bool LogicStartFromSavedStep() { return mLogic && mLogic->StartFromSavedStep(); }
void LogicStopEpisod() {
  if (mLogic) mLogic->StopEpisod();
}
void LogicUnPause() {
  if (mLogic) mLogic->UnPause();
}

// Whether a chapter was running after the last update, so the trace tells
// when one starts running (again after every menu). The steps are traced
// where they start.
bool mTracedEpisod = false;

void TraceStory() {
  if (!mLogic) return;
  const bool episod = mLogic->State == LS_EPISOD && mLogic->Episod != nullptr;
  if (episod && !mTracedEpisod) qvxcore::TraceFormat(L"episode %s started", mLogic->CurrentEpisodName.c_str());
  mTracedEpisod = episod;
}

void LogicUpdate(float dt) {
  if (!mLogic) return;
  // The trace has to follow the update, because it compares the state after this update with the
  // state after the last one.
  mLogic->Update(dt, mCursor);
  TraceStory();
}
void LogicUpdatePaused(float dt) {
  if (mLogic) mLogic->UpdatePaused(dt);
}
void LogicRender() {
  if (mLogic) mLogic->Render();
}
// Having no logic counts as success.
bool LogicReInit() { return !mLogic || mLogic->ReInit(); }
void LogicReLoadTexts() {
  if (mLogic) mLogic->ReLoadTexts();
}

bool LoadingStep();

// What the logic needs of the program around it.
SLogicHost MakeLogicHost() {
  SLogicHost host;
  host.Core = mGameCore;
  // None of these functions captures anything; they read the globals when called. This matters
  // because LogicCreate runs before LoadInterface, at a time when the menus do not exist yet.
  host.LoadStep = [] { return LoadingStep(); };
  host.MainMenuUpdateStartScreen = [](float dt, qvxgame::CMouseCursor*) { UpdateStartScreen(dt); };
  host.MainMenuRender = [] { RenderForm(mMainMenu); };
  host.MainMenuOpen = [] { OpenMainMenu(); };
  host.UnloadMenus = [] {
    if (mMainMenu) mMainMenu->UnLoad(2);
    if (mPlayMenu) {
      mPlayMenu->SetVisible(0);
      mPlayMenu->UnLoad(2);
    }
  };
  host.ConsoleCommand = [] { return mConsoleCommand; };
  return host;
}

void LogicCreate() {
  delete mLogic;
  mLogic = new CLogic();
  mLogic->Host = MakeLogicHost();
  // A new logic starts without a running chapter, so its first one is traced even if the old logic
  // ended in the middle of one.
  mTracedEpisod = false;
}
void LogicDelete() {
  delete mLogic;
  mLogic = nullptr;
}

// --- settings ------------------------------------------------------------------
void UpdateCursorPosition() {
  if (!mCursor || !mInputSys) return;
  int x = 0, y = 0;
  mInputSys->GetMousePos(x, y);
  mCursor->SetPosition2D(qvxmath::Vec3(static_cast<float>(x), static_cast<float>(y), 0.0f), 1);
}

void WritePlayerName(const std::wstring& name) { CIniFile().WriteString(L"Game", L"PlayerName", name); }

void ApplyVolumes() {
  // Channel 0 is the general sound, 1 the music and 2 the effects. StartGame uses the same numbers
  // for the video player.
  if (mSoundSys) {
    mSoundSys->SetVolume(0, mSoundVolume);
    mSoundSys->SetVolume(2, mEffectVolume);
    mSoundSys->SetVolume(1, mMusikVolume);
  }
}

// True means go on. Without a loading screen nothing can cancel, so the answer is then true.
bool LoadingStep() { return !mLoadProgress || mLoadProgress->Step(false); }
bool LoadingCancelled() { return mLoadProgress && mLoadProgress->GetCancel(); }

// An empty name is the mark for "no profile"; Init sets it and the saving functions test for it.
bool HasProfile() { return !mCurrentUser.Name.empty(); }

void SaveCurrentProfile() {
  if (!mUserManager || !HasProfile()) return;
  // Must come before the profile is written, or the file would hold the progress of an earlier
  // moment.
  if (LogicEpisodRuns()) LogicSaveProgress();
  mUserManager->Save(mCurrentUser);
}

// The current display settings and volumes into the current profile.
void StoreCurrentDisplayInProfile() {
  mCurrentUser.FullScreen = mRenderParams.fullScreen;
  // The size is stored in full screen only, so playing in a window does not lose the full-screen
  // size. A profile with 1920 by 1080 keeps it while the game runs in a window of 1280 by 960.
  if (mRenderParams.fullScreen) {
    mCurrentUser.Width = mRenderParams.width;
    mCurrentUser.Height = mRenderParams.height;
  }
  mCurrentUser.Wide = mRenderParams.wide;
}

void StoreSettingsInProfile() {
  StoreCurrentDisplayInProfile();
  mCurrentUser.SoundVolume = mSoundVolume;
  mCurrentUser.MusikVolume = mMusikVolume;
  mCurrentUser.EffectVolume = mEffectVolume;
}

void SaveProfileIfAny() {
  if (mUserManager && HasProfile()) mUserManager->Save(mCurrentUser);
}

// One form of the interface list: made, kept in its global, loaded from
// "Data\Interface\"; a required form that fails stops the interface loading.
template <class TForm>
bool LoadForm(TForm*& global, const wchar_t* file, int flags, const wchar_t* failure) {
  // A null "failure" marks the form as optional: it may be absent or fail to load, and its global
  // is then null while loading goes on. Code that uses an optional form has to test for null.
  const std::wstring path = std::wstring(L"Data\\Interface\\") + file;
  // Optional forms may be absent from the data: not an error.
  if (!failure && !qvxfile::DataFileExists(path)) {
    global = nullptr;
    return true;
  }
  long loaded = -1;
  // Decided at compile time because CHintMenu has another constructor and another Load; the branch
  // not taken would not compile for the class in hand.
  if constexpr (std::is_same_v<TForm, CHintMenu>) {
    // The hint boxes read their message file; they take no load flags.
    global = new CHintMenu(mGameCore);
    loaded = global->Load(path) ? 0 : -1;
  } else {
    global = new TForm(mGameCore, nullptr);
    loaded = global->Load(path, flags);
  }
  if (loaded < 0) {
    if (!failure) {
      // Optional forms may be absent from the data.
      delete global;
      global = nullptr;
      return true;
    }
    // The half-loaded form stays in its global here. CGame::Release deletes it with the others.
    KEST_LOG_ERROR(L"%s", failure);
    return false;
  }
  return true;
}

// Loads the form kept in Global (each form class is made as itself).
template <auto& Global>
bool LoadFormEntry(const wchar_t* file, int flags, const wchar_t* failure) {
  return LoadForm(Global, file, flags, failure);
}

// The found-item window, kept in the panel's form binding; the binding is
// handed to the panel, whose tutorial-box questions it also answers.
bool LoadFoundItemWindow(const wchar_t* file, int flags, const wchar_t* failure) {
  if (!mGamePanelForms) mGamePanelForms = new CGamePanelForms();
  // The panel must exist by now to receive the binding, which is why its entry stands before this
  // one in kForms.
  if (mGamePanel) mGamePanel->SetForms(mGamePanelForms);
  // Without the window the panel still runs: found items then go straight
  // to the inventory, so a missing or broken file is logged, not fatal.
  if (mGamePanelForms->LoadFoundWindow(mGameCore, std::wstring(L"Data\\Interface\\") + file, flags) < 0)
    KEST_LOG_ERROR(L"%s", failure);
  return true;
}

bool Steps(int count) {
  // A count of 0 returns true without asking the loading screen, so no cancel is noticed there.
  for (int i = 0; i < count; ++i)
    if (!LoadingStep()) return false;
  return true;
}

template <class T>
void DeleteForm(T*& form) {
  delete form;
  form = nullptr;
}

// One form of the interface: how it is loaded, whether a display change and
// a change of language lay it out again, and how it is released.
struct SFormEntry {
  // Returning false stops the loading of the interface. An optional form that is absent returns
  // true.
  bool (*load)(const wchar_t* file, int flags, const wchar_t* failure);
  const wchar_t* file;
  int flags;
  const wchar_t* failure;  // null: optional
  int steps;               // loading-screen steps once it is loaded
  void (*reInit)();        // null: nothing to lay out again
  void (*reLoadTexts)();
  void (*release)();
};

// A hint box is no engine form: it lays itself out again.
void LayOutAgain(CShellForm* form) { ReInitForm(form); }
// Overload resolution picks this version from the declared type of the global, so the generic Form
// entry needs no special case for hint boxes.
void LayOutAgain(CHintMenu* box) {
  if (box->ReInit() < 0) KEST_LOG_ERROR(L"HintMenu ReInit.");
}
void ReadTextsAgain(CShellForm* form) { ReLoadFormTexts(form); }
void ReadTextsAgain(CHintMenu* box) { box->ReLoadTexts(); }

// A form kept in Global and made as its own class.
template <auto& Global>
constexpr SFormEntry Form(const wchar_t* file, int flags, const wchar_t* failure, int steps) {
  // Each global gets its own set of functions through the template argument. The lambdas capture
  // nothing and so convert to plain function pointers, which keeps the table free of objects.
  return {&LoadFormEntry<Global>,
          file,
          flags,
          failure,
          steps,
          [] {
            if (Global) LayOutAgain(Global);
          },
          [] {
            if (Global) ReadTextsAgain(Global);
          },
          [] { DeleteForm(Global); }};
}

// Every form of the interface in load order: the one list that loading, a
// display change, a change of language and the release walk. A new form is
// one line here.
const SFormEntry kForms[] = {
    Form<mMainMenu>(L"MainMenu.xml", 3, L"Load main menu.", 1),
    Form<mUserMenu>(L"UserMenu.xml", 9, L"Load user menu.", 1),
    Form<mUserNameMenu>(L"UserNameMenu.xml", 9, L"Load user name menu.", 1),
    Form<mUserDeleteMenu>(L"UserDeleteMenu.xml", 9, L"Load user delete menu.", 1),
    Form<mUserExistMenu>(L"UserExistMenu.xml", 9, L"Load user exist menu.", 1),
    Form<mUserNameMenuMnogo>(L"UserNameMenuMnogo.xml", 9, L"Load user exist menu.", 1),
    Form<mOptionsMenu>(L"OptionsMenu.xml", 9, L"Load options menu.", 1),
    Form<mSaveOptionsMenu>(L"SaveOptionsMenu.xml", 9, L"Load save options menu.", 1),
    Form<mSelectDifficultyMenu>(L"SelectDifficultyMenu.xml", 9, L"Load save options menu.", 1),
    Form<mEscMenu>(L"EscMenu.xml", 9, L"Load esc menu.", 2),
    Form<mExitMenu>(L"ExitMenu.xml", 9, L"Load exit menu.", 1),
    Form<mGamePanel>(L"GamePanel.xml", 9, L"Load game panel.", 1),
    {&LoadFoundItemWindow, L"PredmetMenu.xml", 3, L"Load predmet menu.", 0, nullptr, nullptr,
     [] { DeleteForm(mGamePanelForms); }},
    Form<mHintMenu>(L"HintMenu.xml", 0, L"Load hint menu", 1),
    Form<mRegionHintMenu>(L"HintMenu.xml", 0, L"Load hint menu", 1),
    Form<mMiniGameHintMenu>(L"HintMenu.xml", 0, L"Load hint menu", 1),
    Form<mDnevnik>(L"Dnevnik.xml", 9, L"Load Dnevnik menu", 1),
    Form<mLibrary>(L"Library.xml", 9, L"Load Library menu", 1),
    Form<mMap>(L"Map.xml", 9, L"Load Map menu", 1),
    Form<mRolikInterfaceMenu>(L"RolikInterfaceMenu.xml", 1, L"Load RolikInterfaceMenu", 1),
    Form<mUserDestroyMenu>(L"UserDestroyMenu.xml", 9, L"Load UserDestroyMenu", 1),
    Form<mNoSoundMenu>(L"NoSound.xml", 9, L"Load NoSoundMenu", 1),
    Form<mBeyondMenu>(L"BeyondMenu.xml", 9, L"Load BeyondMenu", 1),
    Form<mBonusDisableMenu>(L"BonusDisable.xml", 9, L"Load BonusDisableMenu", 1),
    Form<mExtrasMenu>(L"ExtrasMenu.xml", 9, L"Load Extras menu", 1),
    Form<mPlayMenu>(L"PlayMenu.xml", 9, L"Load PlayMenu", 1),
    Form<mWarningMenu>(L"WarningMenu.xml", 9, L"Load WarningMenu", 0),
    Form<mWinMenu>(L"WinMenu.xml", 9, L"Load WinMenu", 1),
    Form<mWallpaperMenu>(L"WallpaperOkMenu.xml", 9, L"Load WallpaperMenu", 1),
    Form<mDataWindow>(L"DataWindow.xml", 9, nullptr, 0),
    Form<mBadWindowModeMenu>(L"BadWindowMode.xml", 9, nullptr, 1),
};

}  // namespace

// A side of 0 or less means that the profile has no stored size; the outputs are then left as they
// were.
bool GetProfileDisplaySize(int& width, int& height) {
  if (mCurrentUser.Width <= 0 || mCurrentUser.Height <= 0) return false;
  width = mCurrentUser.Width;
  height = mCurrentUser.Height;
  return true;
}

// Works from the given parameters and not from mRenderParams. In a window the stored full-screen
// size is kept, and the profile is saved only if it has a name.
void StoreDisplayInProfile(const qvxcore::SDevInitParams& params) {
  mCurrentUser.FullScreen = params.fullScreen;
  if (params.fullScreen) {
    mCurrentUser.Width = params.width;
    mCurrentUser.Height = params.height;
  }
  mCurrentUser.Wide = params.wide;
  if (mUserManager && !mCurrentUser.Name.empty()) mUserManager->Save(mCurrentUser);
}

int SoundLoadProgress(int index, int count) {
  (void)index;
  (void)count;
  // The first call passes without a step. Five calls over both files thus make four steps of the
  // loading screen. A return of 0 reports that the loading was cancelled.
  if (mSoundLoadCount++ == 0) return 1;
  if (!LoadingStep()) return 0;
  return 1;
}

CGame::CGame() { mUserManager = nullptr; }

CGame::~CGame() = default;

// Prepares the profile manager and the starting state; the data itself is loaded by StartGame. A
// manager left from an earlier run is deleted first. False means that the loading screen was
// cancelled.
bool CGame::Init(qvxgame::CGameCore* core) {
  (void)core;
  mGameTimer.Reset();
  mCurrentUser.Name.clear();
  mGameSettingsChosen = false;
  delete mUserManager;
  mUserManager = new CUserManager(mUserDataFolder);
  mUserManager->Load();
  if (mRenderSys && mCamera) {
    mRenderSys->SetTransform(qvxcore::TS_VIEW, mCamera->GetViewMatrix());
    mRenderSys->SetTransform(qvxcore::TS_PROJECTION, mCamera->GetProjectionMatrix(1));
    mRenderSys->SetTransformIdentity();
  }
  if (!LoadingStep()) return false;
  mGameState = GS_LOADING;
  mNextGameState = GS_LOADING;
  return true;
}

// Loads everything in a fixed order and then selects the profile. Each false return leaves what
// was loaded so far in the globals, for Release to free. The state is still GS_LOADING afterwards;
// Render moves it on once the loading screen reports that it is done.
bool CGame::StartGame() {
  if (mCursor) mCursor->SetVisible(1);

  {
    const CIniFile ini;
    mSoundVolume = ini.ReadFloat(L"Game", L"SoundVolume", 1.0f);
    mMusikVolume = ini.ReadFloat(L"Game", L"MusikVolume", 1.0f);
    mEffectVolume = ini.ReadFloat(L"Game", L"EffectVolume", 1.0f);
  }
  ApplyVolumes();
  if (mSoundSys) mSoundSys->SetVolume(3, 1.0f);
  if (mVideoPlayer) {
    mVideoPlayer->SetVolume(0, mSoundVolume);
    mVideoPlayer->SetVolume(2, mEffectVolume);
    mVideoPlayer->SetVolume(1, mMusikVolume);
  }

  // The loaders below use mLogic without a test, so it has to exist before the first of them runs.
  LogicCreate();

  // One step of loading: what to run, what to log if it fails, and whether the loading screen
  // moves on afterwards.
  struct SLoader {
    bool (*run)(CGame&);
    const wchar_t* failure;
    bool stepAfter;
  };
  static const SLoader loaders[] = {
      {[](CGame& g) { return g.LoadSounds(); }, nullptr, true},
      {[](CGame& g) { return g.LoadParticles(); }, L"Load particles info", true},
      {[](CGame&) { return mLogic->LoadSteps(kStepsFile); }, L"load steps!!!", true},
      {[](CGame&) { return mLogic->LoadLevels(); }, L"load levels !!!", true},
      {[](CGame&) { return mLogic->LoadRegions(); }, L"load regions !!!", true},
      {[](CGame&) { return mLogic->LoadMiniGames(); }, L"load mini games !!!", true},
      {[](CGame&) { return mLogic->LoadRoliki(); }, L"load roliki !!!", true},
      {[](CGame&) { return mLogic->LoadPredmets(kPredmetsFile); }, L"load predmets !!!", true},
      {[](CGame&) { return mLogic->LoadHogPredmets(kHogPredmetsFile); }, L"load hog_predmets !!!", true},
      {[](CGame&) { return mLogic->LoadDialogs(); }, L"load dialogs personag!!!", false},
      {[](CGame& g) { return g.LoadInterface(); }, L"Load interface !!!", true},
      {[](CGame&) { return mLogic->LoadLogic(kLogicFile); }, L"load sadanies!!!", true},
  };
  for (const SLoader& loader : loaders) {
    if (!loader.run(*this)) {
      // A cancel inside a loader ends loading without a message of its own.
      if (!LoadingCancelled() && loader.failure) KEST_LOG_ERROR(L"%s", loader.failure);
      return false;
    }
    // Asked again after a success, because a loader may return true although it was cancelled:
    // LoadSounds always does.
    if (LoadingCancelled()) return false;
    if (loader.stepAfter && !LoadingStep()) return false;
  }

  // The current profile: the one named in the settings, else the first.
  if (mUserManager && mUserManager->GetCount() > 0) {
    const std::wstring name = CIniFile().ReadString(L"Game", L"PlayerName", L"");
    // A name that no longer exists falls back to the first profile. The name actually used is
    // written back below, so the settings and the running profile agree.
    if (mUserManager->Find(name, mCurrentUser) >= 0 || mUserManager->Get(0, mCurrentUser)) {
      WritePlayerName(mCurrentUser.Name);
    } else {
      mCurrentUser.Name.clear();
    }
    UpdatePlayerName();
  }
  // From here on Release may write the volumes and the name. An earlier return leaves it false,
  // and the stored settings survive a cancelled start.
  mGameSettingsChosen = true;

  mNextGameState = GS_LOADING;
  mGameState = GS_LOADING;
  if (mLoadProgress) {
    mLoadProgress->Finish();
    if (!mLoadProgress->Step(false)) return false;
  }
  return true;
}

// Sounds are not required: a file that fails is logged and the game starts without it. The loop
// ends early on a cancel, which StartGame then notices by itself.
bool CGame::LoadSounds() {
  mSoundLoadCount = 0;
  for (const wchar_t* file : {L"DataLoc\\Sounds\\Sounds.xml", L"DataLoc\\SoundsQJ\\Sounds.xml"}) {
    if (LoadingCancelled()) break;
    if (mSoundSys && !mSoundSys->LoadFromXml(file, SoundLoadProgress) && !LoadingCancelled())
      KEST_LOG_ERROR(L"Load games sound.");
  }
  return true;
}

bool CGame::LoadParticles() {
  qvxgame::CParticleStateManager* particles = mGameCore ? mGameCore->GetParticleStateManager() : nullptr;
  if (!particles) return true;
  if (particles->LoadFromXml(L"Data\\Particles\\Emiters.xml") == 0) {
    KEST_LOG_ERROR(L"Load particle emiter info from file");
    return false;
  }
  return true;
}

bool CGame::LoadInterface() {
  for (const SFormEntry& f : kForms) {
    if (!f.load(f.file, f.flags, f.failure)) return false;
    // At this point no profile has been chosen, since Init cleared the name. StartGame calls this
    // again when the profile is known.
    if (f.load == &LoadFormEntry<mMainMenu>) UpdatePlayerName();
    if (!Steps(f.steps)) return false;
  }
  return true;
}

// --- game states ---------------------------------------------------------------

namespace {

// Leaving the profile list: the chosen profile's volumes, and a display
// change when its display settings differ from the current ones.
void LeaveUserMenu() {
  // Called from ApplyState while mNextGameState is already set. When a display change is needed,
  // it replaces that target with a video request, and the menu the player was heading for follows
  // through mReturnGameState.
  mSoundVolume = mCurrentUser.SoundVolume;
  mMusikVolume = mCurrentUser.MusikVolume;
  mEffectVolume = mCurrentUser.EffectVolume;
  ApplyVolumes();
  const bool profileFull = mCurrentUser.FullScreen != 0;
  const bool currentFull = mRenderParams.fullScreen != 0;
  if (profileFull != currentFull) {
    mNewRenderParams = mRenderParams;
    mNewRenderParams.fullScreen = mCurrentUser.FullScreen;
    mNewRenderParams.width = mCurrentUser.Width;
    mNewRenderParams.height = mCurrentUser.Height;
    mReturnGameState = GS_MAIN_MENU;
    mNextGameState = GS_VIDEO_REQUEST;
  } else if (!currentFull) {
    // Both windowed: nothing to change.
  } else if (mCurrentUser.Width == mRenderParams.width && mCurrentUser.Height == mRenderParams.height) {
    // The size is right and only the wide setting differs, so the lighter request is enough. It is
    // applied without asking the player afterwards.
    if (mCurrentUser.Wide != mRenderParams.wide) {
      mNewRenderParams = mRenderParams;
      mNewRenderParams.wide = mCurrentUser.Wide;
      mReturnGameState = GS_MAIN_MENU;
      mNextGameState = GS_VIDEO_REQUEST_WIDE;
    }
  } else if (FindModeIndex(mCurrentUser.Width, mCurrentUser.Height) < 0) {
    // The adapter does not offer the stored size: the profile takes the current one.
    mCurrentUser.FullScreen = mRenderParams.fullScreen;
    mCurrentUser.Width = mRenderParams.width;
    mCurrentUser.Height = mRenderParams.height;
    mCurrentUser.Wide = mRenderParams.wide;
    if (mUserManager) mUserManager->Save(mCurrentUser);
  } else {
    // The stored size is offered by the adapter, so the full change starts. mRenderParams stays as
    // it is until Update has applied the new values.
    mNewRenderParams = mRenderParams;
    mNewRenderParams.fullScreen = mCurrentUser.FullScreen;
    mNewRenderParams.width = mCurrentUser.Width;
    mNewRenderParams.height = mCurrentUser.Height;
    mNewRenderParams.wide = mCurrentUser.Wide;
    mReturnGameState = GS_MAIN_MENU;
    mNextGameState = GS_VIDEO_REQUEST;
  }
}

// A new profile starts with the current display settings and volumes, and these are saved at once.
void LeaveNameEntry() {
  StoreSettingsInProfile();
  SaveProfileIfAny();
  WriteVideoSettings();
}

// After a display change: everything re-made, the camera set up, the new
// parameters current and stored in the profile.
bool ReInitAfterDisplayChange(CGame& game, const wchar_t* failure) {
  // A failure ends the game through GS_QUIT. Callers must store or adopt the new parameters only
  // after a true result.
  if (!game.ReInit()) {
    KEST_LOG_ERROR(L"%s", failure);
    mNextGameState = GS_QUIT;
    return false;
  }
  InitCamera();
  return true;
}

void StoreDisplayAndSave() {
  StoreCurrentDisplayInProfile();
  SaveProfileIfAny();
}

// Options and credits can be opened from the pause menu too. mReturnGameState tells which it was,
// and so whether the main menu or the paused game is updated and drawn behind them.
bool UsesMainMenuBackground() { return mReturnGameState != GS_ESC_MENU; }

}  // namespace

void CGame::ApplyState() {
  // Performs a change in two parts: first what leaving the old state requires, then what entering
  // the new one requires. The leaving part may choose another target, so the second switch reads
  // mNextGameState afresh. Some targets exist only to trigger an action and put a lasting state in
  // their place, so mGameState never holds GS_VIDEO_REQUEST, for example.
  if (mNextGameState == mGameState) return;

  switch (mGameState) {
    case GS_USER_MENU:
      LeaveUserMenu();
      break;
    case GS_USER_NAME_NEW:
    case GS_USER_NAME_PLAY:
    case GS_USER_NAME_FIRST:
      LeaveNameEntry();
      break;
    default:
      break;
  }

  switch (mNextGameState) {
    case GS_MAIN_MENU:
      // Progress is saved only when coming from the running or paused game; between menus there is
      // none to save.
      if ((mGameState == GS_ESC_MENU || mGameState == GS_GAME) && LogicExists()) LogicSaveProgress();
      OpenMainMenu();
      if (mSoundSys) mSoundSys->PlayLoop(L"MainMenu", 0.0f, 0);
      break;
    case GS_OPTIONS:
      if (mOptionsMenu) {
        mOptionsMenu->Show(mGameState == GS_ESC_MENU);
        mOptionsMenu->SetVisible(1);
      }
      break;
    case GS_CREDITS:
      // No credits form exists: only the background shows.
      break;
    case GS_USER_MENU:
      ShowForm(mUserMenu);
      break;
    case GS_USER_NAME_NEW:
    case GS_USER_NAME_PLAY:
    case GS_USER_NAME_FIRST:
      ShowForm(mUserNameMenu);
      break;
    case GS_GAME:
      if (LogicExists()) {
        if (mSoundSys) {
          mSoundSys->StopSound(L"AS_Wind_in_MM", 2.0f);
          mSoundSys->StopSound(L"AS_Noise_MM", 2.0f);
          mSoundSys->StopSound(L"MainMenu", 2.0f);
        }
        // Without a saved step to start from, the player is sent back to the main menu. A quit
        // that was set during the attempt is respected.
        if (!LogicStartFromSavedStep() && mNextGameState != GS_QUIT) {
          mNextGameState = GS_MAIN_MENU;
          OpenMainMenu();
        }
      }
      break;
    case GS_ESC_MENU:
      ShowForm(mEscMenu);
      break;
    case GS_USER_DELETE:
      ShowForm(mUserDeleteMenu);
      break;
    case GS_USER_EXIST:
      ShowForm(mUserExistMenu);
      break;
    case GS_LOADED:
      OpenMainMenu();
      if (mMainMenu) mMainMenu->ResetStartScreen();
      if (mMainMenu) mMainMenu->UpdateStartScreen(0.0f, nullptr);
      break;
    case GS_VIDEO_REQUEST_WIDE:
      // mModeChange names the kind of change: 2 for the wide setting, 1 for a new mode, 3 for
      // going back. Update later reads the outcome from mModeChangeResult.
      mModeChange = 2;
      mNextGameState = GS_VIDEO_APPLY_WIDE;
      break;
    case GS_VIDEO_REQUEST:
      mModeChange = 1;
      mNextGameState = GS_VIDEO_APPLY;
      break;
    case GS_SAVE_OPTIONS:
      ShowForm(mSaveOptionsMenu);
      break;
    case GS_VIDEO_REVERT:
      // The earlier parameters become the requested ones, so going back uses the same path as any
      // other change.
      mNewRenderParams = mPrevRenderParams;
      mModeChange = 3;
      mNextGameState = GS_VIDEO_REVERTING;
      break;
    case GS_USER_TOO_MANY:
      ShowForm(mUserNameMenuMnogo);
      break;
    case GS_ESC_EXIT:
      LogicStopEpisod();
      // The state returns to the game, where the logic carries on after the chapter was stopped.
      mNextGameState = GS_GAME;
      break;
    case GS_ESC_CONTINUE:
      LogicUnPause();
      mNextGameState = GS_GAME;
      break;
    case GS_MAIN_MENU_START:
      // The target is replaced before the call below, so that call enters the main menu directly
      // and cannot come back to this case. The return is needed because the inner call has already
      // set mGameState.
      mNextGameState = GS_MAIN_MENU;
      StoreSettingsInProfile();
      SaveProfileIfAny();
      WriteVideoSettings();
      // Enters the main menu from the old state.
      ApplyState();
      return;
    case GS_EXTRAS_IN_GAME:
      if (mExtrasMenu) mExtrasMenu->Show(1);
      mNextGameState = GS_GAME;
      break;
    default:
      break;
  }
  mGameState = mNextGameState;
}

void CGame::UpdateTimeScaleCheat() {
  // F1 must be held and the cheat file present. From 1.0, three presses of Page Down give 0.67,
  // 0.34 and about 0.01; the fourth would go below zero and is set to 0.
  if (mInputSys && ConfigApp.GetCheatOn() && mInputSys->IsVKey(qvxcore::VK_F1, qvxcore::INPUT_HELD)) {
    if (mInputSys->IsVKey(qvxcore::VK_PRIOR, qvxcore::INPUT_PRESSED)) mTimeScale += 0.33f;
    if (mInputSys->IsVKey(qvxcore::VK_NEXT, qvxcore::INPUT_PRESSED)) {
      mTimeScale -= 0.33f;
      if (mTimeScale < 0.0f) mTimeScale = 0.0f;
    }
    if (mInputSys->IsVKey(qvxcore::VK_HOME, qvxcore::INPUT_PRESSED)) mTimeScale = 1.0f;
  }
  // The console commands work without F1.
  if (ConsoleCommandIs(L"t+"))
    mTimeScale += 0.33f;
  else if (ConsoleCommandIs(L"t0"))
    mTimeScale = 1.0f;
}

bool CGame::Update(float dt) {
  const bool systemCursor = mCurrentUser.SystemCursor != 0;
  if (mInputSys) mInputSys->SetVisibleSystemCursor(systemCursor ? 1 : 0);
  if (mCursor) {
    mCursor->SetWindowsCursor(systemCursor ? 1 : 0);
    mCursor->SetCursor(L"cur_def", 0);
    mCursor->SetVisible(1);
    UpdateCursorPosition();
  }
  // Scales the time for everything below, the forms and the cursor included. At 0 nothing moves
  // on, but input is still handled.
  dt *= mTimeScale;

  // mExitRequest is 1 for leaving at once and 2 for asking first. A request that arrives while the
  // question is on screen is dropped. Every branch resets it, so one request acts once.
  if (mExitRequest != 0 && mExitMenuShown) {
    mExitRequest = 0;
  } else if (mExitRequest == 1) {
    mNextGameState = GS_QUIT;
    SaveCurrentProfile();
    mExitRequest = 0;
  } else if (mExitRequest == 2) {
    mExitMenuShown = 1;
    ShowForm(mExitMenu);
    // Remembered so that the logic is unpaused only if the question came up during play.
    mStateUnderExitMenu = mGameState;
    mExitRequest = 0;
  }

  // While the question is shown it alone gets normal updates. What lies behind it keeps its
  // animation through UpdateStartScreen or LogicUpdatePaused, and the early return skips the
  // state's own work.
  if (mExitMenuShown) {
    UpdateForm(mExitMenu, dt);
    const int s = mGameState;
    const bool menuBack = s == GS_MAIN_MENU || s == GS_USER_MENU || s == GS_USER_NAME_NEW || s == GS_USER_NAME_PLAY ||
                          s == GS_USER_DELETE || s == GS_USER_EXIST || s == GS_USER_NAME_FIRST;
    const bool overOptions = s == GS_OPTIONS || s == GS_CREDITS;
    if (menuBack || (overOptions && UsesMainMenuBackground()))
      UpdateStartScreen(dt);
    else if (s == GS_GAME || s == GS_ESC_MENU || overOptions)
      LogicUpdatePaused(dt);
    // The form can clear this flag during its own update above, which is how an answer shows.
    // Quitting from here saves the profile first.
    if (!mExitMenuShown) {
      if (mStateUnderExitMenu == GS_GAME) LogicUnPause();
      if (mNextGameState == GS_QUIT) SaveCurrentProfile();
    }
    if (mCursor) mCursor->Update(dt, nullptr);
    return mGameState != GS_QUIT;
  }

  UpdateTimeScaleCheat();
  switch (mGameState) {
    case GS_LOADING:
      if (mLoadProgress) mLoadProgress->UpdateLogo(dt);
      break;
    case GS_LOADED:
      // The loading screen is freed on the first pass in this state. Setting it to null makes
      // later passes skip this, and from then on LoadingStep returns true without it.
      if (mLoadProgress) {
        mLoadProgress->Release();
        delete mLoadProgress;
        mLoadProgress = nullptr;
      }
      if (UpdateStartScreen(dt) == 0) mNextGameState = GS_MAIN_MENU_START;
      break;
    case GS_MAIN_MENU:
      UpdateStartScreen(dt);
      UpdateForm(mMainMenu, dt);
      break;
    case GS_USER_MENU:
    case GS_USER_NAME_NEW:
    case GS_USER_NAME_PLAY:
    case GS_USER_NAME_FIRST:
    case GS_USER_DELETE:
    case GS_USER_EXIST:
    case GS_USER_TOO_MANY:
    case GS_SAVE_OPTIONS: {
      UpdateStartScreen(dt);
      // The forms have different classes; Shell turns each into the common base pointer so that
      // the choices have one type.
      CShellForm* form = mGameState == GS_USER_MENU       ? Shell(mUserMenu)
                         : mGameState == GS_USER_DELETE   ? Shell(mUserDeleteMenu)
                         : mGameState == GS_USER_EXIST    ? Shell(mUserExistMenu)
                         : mGameState == GS_USER_TOO_MANY ? Shell(mUserNameMenuMnogo)
                         : mGameState == GS_SAVE_OPTIONS  ? Shell(mSaveOptionsMenu)
                                                          : Shell(mUserNameMenu);
      UpdateForm(form, dt);
      break;
    }
    case GS_OPTIONS:
    case GS_CREDITS:
      if (UsesMainMenuBackground()) UpdateStartScreen(dt);
      if (mGameState == GS_OPTIONS) UpdateForm(mOptionsMenu, dt);
      break;
    case GS_ESC_MENU:
      UpdateForm(mEscMenu, dt);
      LogicUpdate(dt);
      break;
    case GS_GAME: {
      // An open window over the scene stops the logic for this pass, including the pass in which
      // it closes.
      bool overlay = false;
      for (CShellForm* form : std::initializer_list<CShellForm*>{mSelectDifficultyMenu, mBeyondMenu, mDataWindow}) {
        if (IsVisible(form)) {
          UpdateForm(form, dt);
          overlay = true;
        }
      }
      if (IsVisible(mExtrasMenu)) {
        UpdateForm(mExtrasMenu, dt);
        // The extras window was visible before its update and is not any more, so the player has
        // just closed it. The logic was paused meanwhile and has to be released.
        if (!IsVisible(mExtrasMenu)) LogicUnPause();
        overlay = true;
      }
      if (!overlay) LogicUpdate(dt);
      break;
    }
    case GS_VIDEO_APPLY_WIDE:
      // Order matters: only after a successful re-initialisation do the new parameters become
      // current and reach the profile and the settings file.
      if (ReInitAfterDisplayChange(*this, L"1. ReInit Game!!!")) {
        mNextGameState = mReturnGameState;
        mRenderParams = mNewRenderParams;
        StoreDisplayAndSave();
        WriteVideoSettings();
      }
      break;
    case GS_VIDEO_APPLY:
      // Three outcomes are told apart. With 1 the current parameters are requested again and the
      // state stays, to wait for the next result. With 2 they are applied and stored. Otherwise
      // the new mode is taken and the player is asked whether to keep it.
      if (mModeChangeResult == 1) {
        mNewRenderParams = mRenderParams;
        mModeChange = 3;
      } else if (mModeChangeResult == 2) {
        if (ReInitAfterDisplayChange(*this, L"1. ReInit Game!!!")) {
          mNextGameState = mReturnGameState;
          mRenderParams = mNewRenderParams;
          StoreDisplayAndSave();
          WriteVideoSettings();
        }
      } else {
        if (ReInitAfterDisplayChange(*this, L"2. ReInit Game!!!")) {
          // The old parameters must be set aside before they are overwritten, because
          // GS_VIDEO_REVERT goes back to them. Neither the profile nor the settings file is
          // written in this branch.
          mPrevRenderParams = mRenderParams;
          mRenderParams = mNewRenderParams;
          mNextGameState = GS_SAVE_OPTIONS;
        }
      }
      // Reset so that the next display change does not act on this result.
      mModeChangeResult = 0;
      break;
    case GS_VIDEO_REVERTING:
      if (mModeChangeResult == 2) {
        if (ReInitAfterDisplayChange(*this, L"3. ReInit Game!!!")) {
          mRenderParams = mNewRenderParams;
          StoreDisplayAndSave();
          mNextGameState = mReturnGameState;
        }
      } else {
        // If the earlier mode cannot be brought back, the game ends.
        mNextGameState = GS_QUIT;
      }
      mModeChangeResult = 0;
      break;
    case GS_QUIT:
      return false;
    default:
      break;
  }
  if (mCursor) mCursor->Update(dt, nullptr);
  return mGameState != GS_QUIT;
}

bool CGame::Render() {
  // Draws from back to front: the scene or main menu, the form over it, the exit question, then
  // mWideBack and the cursor. Changes of state wait until everything is drawn, so one picture
  // never mixes two states.
  if (mRenderSys && mCamera) {
    mRenderSys->SetTransform(qvxcore::TS_VIEW, mCamera->GetViewMatrix());
    mRenderSys->SetTransform(qvxcore::TS_PROJECTION, mCamera->GetProjectionMatrix(1));
    mRenderSys->SetZEnable(0);
  }
  switch (mGameState) {
    case GS_LOADING:
      if (mLoadProgress) {
        mLoadProgress->Step(true);
        // The loading screen decides when loading is over; a state other than 0 lets the game go
        // on.
        if (mLoadProgress->GetState() != 0) mNextGameState = GS_LOADED;
      } else {
        // Without a loading screen there is nothing to wait for.
        mNextGameState = GS_LOADED;
      }
      break;
    case GS_MAIN_MENU:
    case GS_LOADED:
      RenderForm(mMainMenu);
      break;
    case GS_USER_MENU:
    case GS_USER_NAME_NEW:
    case GS_USER_NAME_PLAY:
    case GS_USER_NAME_FIRST:
    case GS_USER_DELETE:
    case GS_USER_EXIST:
    case GS_USER_TOO_MANY: {
      RenderForm(mMainMenu);
      CShellForm* form = mGameState == GS_USER_MENU       ? Shell(mUserMenu)
                         : mGameState == GS_USER_DELETE   ? Shell(mUserDeleteMenu)
                         : mGameState == GS_USER_EXIST    ? Shell(mUserExistMenu)
                         : mGameState == GS_USER_TOO_MANY ? Shell(mUserNameMenuMnogo)
                                                          : Shell(mUserNameMenu);
      RenderForm(form);
      break;
    }
    case GS_OPTIONS:
    case GS_VIDEO_APPLY:
    case GS_VIDEO_APPLY_WIDE:
    case GS_VIDEO_REVERTING:
    case GS_CREDITS:
    case GS_SAVE_OPTIONS:
      // The display states share this drawing, so the options form stays on screen while a new
      // mode is being applied.
      if (UsesMainMenuBackground())
        RenderForm(mMainMenu);
      else
        LogicRender();
      RenderForm(mGameState == GS_SAVE_OPTIONS ? Shell(mSaveOptionsMenu)
                 : mGameState == GS_CREDITS    ? nullptr
                                               : Shell(mOptionsMenu));
      break;
    case GS_ESC_MENU:
      LogicRender();
      RenderForm(mEscMenu);
      break;
    case GS_GAME:
    case GS_ESC_EXIT:
    case GS_ESC_CONTINUE:
    case GS_EXTRAS_IN_GAME:
      LogicRender();
      RenderForm(mSelectDifficultyMenu);
      if (IsVisible(mBeyondMenu)) RenderForm(mBeyondMenu);
      if (IsVisible(mDataWindow)) RenderForm(mDataWindow);
      RenderForm(mExtrasMenu);
      break;
    default:
      break;
  }
  if (mExitMenuShown) RenderForm(mExitMenu);
  if (mWideBack) mWideBack->Render();
  if (mGameState != GS_LOADING && mCursor) {
    // Beside the system cursor only the tooltip (an item's name) is drawn.
    if (mCurrentUser.SystemCursor && mCursor->IsWindow())
      mCursor->RenderHint();
    else
      mCursor->Render();
  }
  // No change takes effect while the exit question is open. The waiting target stays in
  // mNextGameState and is applied once the question has closed.
  if (!mExitMenuShown) ApplyState();
  return true;
}

// A failure of the logic is logged and the forms are still laid out again. Forms without a reInit
// entry, such as the found-item window, are passed over.
bool CGame::ReInit() {
  if (LogicExists() && !LogicReInit()) KEST_LOG_ERROR(L"Logic ReInit.");
  for (const SFormEntry& f : kForms)
    if (f.reInit) f.reInit();
  return true;
}

void CGame::ReLoadTexts() {
  if (LogicExists()) LogicReLoadTexts();
  for (const SFormEntry& f : kForms)
    if (f.reLoadTexts) f.reLoadTexts();
}

void CGame::Pause() {
  // Performs a waiting change at once instead of at the end of the next Render.
  if (mGameState == GS_GAME && LogicExists()) ApplyState();
}

void CGame::UnPause() {
  // Puts the view and projection back into the render system, which Render and the cursor rely on.
  InitCamera();
  if (mGameState == GS_OPTIONS && mOptionsMenu) mOptionsMenu->UnPause();
  if (mInputSys) mInputSys->SetVisibleSystemCursor(mCurrentUser.SystemCursor ? 1 : 0);
}

bool CGame::OnClose() {
  SaveCurrentProfile();
  // The request stays set for the next Update, which saves and sets GS_QUIT. If the exit question
  // was open, it is closed first, as Update would otherwise drop the request, and false is
  // returned.
  mExitRequest = 1;
  if (mExitMenuShown) {
    mExitMenuShown = 0;
    return false;
  }
  return true;
}

bool CGame::Release() {
  // Has to come first: saving reads the progress from the logic and writes through the manager,
  // and both are deleted below.
  SaveCurrentProfile();
  // Released in load order, so the game panel goes before the binding it was given.
  for (const SFormEntry& f : kForms) f.release();
  LogicDelete();
  delete mUserManager;
  mUserManager = nullptr;

  // A start that ended before it chose the volumes and the profile keeps
  // the stored ones; the player's name is written only for a real profile.
  if (mGameSettingsChosen) {
    const CIniFile ini;
    ini.WriteFloat(L"Game", L"SoundVolume", mSoundVolume);
    ini.WriteFloat(L"Game", L"MusikVolume", mMusikVolume);
    ini.WriteFloat(L"Game", L"EffectVolume", mEffectVolume);
    if (HasProfile()) WritePlayerName(mCurrentUser.Name);
  }
  // A second Release without a new start then leaves the settings file alone.
  mGameSettingsChosen = false;
  return true;
}
