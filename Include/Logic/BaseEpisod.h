#pragma once
// One chapter of the story. The logic object makes it for a chapter step,
// binds it to its levels (Init for a new chapter, Resume for a saved one),
// starts it and then updates and draws it every frame until it reports the
// chapter finished. The chapter holds which level is on screen, the clip or
// mini game shown in its place for a while, the journal, map and library
// drawn over it, its music and sound managers and the chapter-level action
// runtime: the executor of one step, the queue of delayed steps, the runner
// of named actions with their branches, counters and recursion guard, the
// task operations and the hidden-object list of the panel.
//
// Requested states are applied at the end of Render (or at once where an
// operation says so). The levels, clips and mini games belong to the logic
// object; the chapter only points to them.
#include <string>
#include <vector>

#include "Logic/ActionStep.h"

class CBaseLevel;
class CBaseRolik;
class CBaseMiniGame;
struct SEpisodInfo;
namespace qvxgame {
class CMouseCursor;
class CStaticObject3D;
class CGManagerAmbientSound;
class CGManagerSound;
class CGameSoundSystem;
class CGameCore;
}  // namespace qvxgame
namespace qvxmath {
class Vec3;
}

enum EEpisodState : int {
  ES_NONE = 0,
  ES_LEVEL = 1,
  ES_LEVEL_START = 2,
  ES_LEVEL_LEAVE = 3,
  ES_ROLIK = 4,
  ES_MINI_GAME = 5,
  ES_ESC_MENU_REQUEST = 6,
  ES_JOURNAL_OPENING = 7,
  ES_JOURNAL = 8,
  ES_JOURNAL_CLOSING = 9,
  ES_ROLIK_FADE_OUT = 10,
  ES_EXTRAS_REQUEST = 11,
  ES_MAP_OPENING = 12,
  ES_MAP = 13,
  ES_MAP_CLOSING = 14,
  ES_LIBRARY_OPENING = 15,
  ES_LIBRARY = 16,
  ES_LIBRARY_CLOSING = 17,
};

// One line of the panel's hidden-object list: pieces with the same display
// text share a line.
struct SHogListEntry {
  int Label = 0;  // 1..mHogListSize, 0 while waiting for a free label
  std::wstring Text;
  std::vector<int> PresentIds;  // still to be found
  std::vector<int> FoundIds;    // not present
  float Fade = 1.0f;            // 1 when made, -3 when it takes a freed label
};

// A chapter-wide ambient loop whose volume follows what the level asks for.
struct SGlobalAmbientSound {
  std::wstring Name;
  float Volume = 0.0f;
  float VolFrom = 0.0f;
  float VolTo = 0.0f;
  float Phase = 0.0f;
};

// What a clip step asks for.
struct SRolikStart {
  std::wstring Name;
  int Cover = 0;       // cover the level first
  int KeepSounds = 0;  // the level's and chapter's sounds go on
};

class CBaseEpisod {
 public:
  CBaseEpisod();
  virtual ~CBaseEpisod();
  CBaseEpisod(const CBaseEpisod&) = delete;
  CBaseEpisod& operator=(const CBaseEpisod&) = delete;

  // ---- levels and states ----------------------------------------------------
  virtual CBaseLevel* FindLevel(const std::wstring& name) const;
  virtual void StartFadeReveal(float speed);
  virtual void StartFadeCover(float speed);
  // True while the fade runs.
  virtual bool UpdateFade(float dt);
  virtual void RenderFade();
  // True when a requested state was applied.
  virtual bool ApplyStateChange();
  virtual bool AreAllLevelsDone() const;
  virtual bool IsEpisodeDone() const;
  virtual bool StartMiniGame(const std::wstring& name);
  virtual bool IsLevelShown() const;
  virtual int ActionHook(const std::wstring& name);

  // False when a level cannot be bound or the chapter is already done.
  virtual bool Init();
  virtual bool Resume();
  // True when the start actions led to a state change.
  virtual bool Start();
  // 1 chapter finished, 2 Esc menu asked for, 3 extras asked for, else 0.
  virtual int Update(float dt, qvxgame::CMouseCursor* cursor);
  virtual void Render();

  virtual int GetState() const { return State; }
  virtual void RequestEscMenu();
  virtual void RequestExtrasMenu();
  virtual void ReturnToPreviousState();
  virtual bool IsLeavingLevel() const { return RequestedState == ES_LEVEL_LEAVE; }
  virtual void RequestLevelRefresh() { LevelRefreshPending = 1; }
  virtual void StartRolik(const SRolikStart& rolik);
  virtual CBaseLevel* GetNextLevel() const { return NextLevel; }
  virtual CBaseLevel* GetCurrentLevel() const { return CurrentLevel; }
  virtual std::vector<CBaseLevel*> GetLevels() const { return Levels; }

  virtual void OpenJournal();
  virtual void CloseJournal();
  virtual void OpenMap();
  virtual void CloseMap();
  virtual void OpenLibrary();
  virtual void CloseLibrary();

  virtual void Release();
  virtual void StopAndRelease();
  virtual void PrepareSave();

  // ---- actions ----------------------------------------------------------------
  virtual bool IsActionRunning(const std::wstring& name) const;
  virtual int RunAction(const std::wstring& name, int mode, const SActionStep* filter, int mask);
  virtual int RunActionE(const std::wstring& name, int mode, const SActionStep* filter, int mask);
  virtual int RunLevelAction(const std::wstring& level, const std::wstring& region, const std::wstring& name, int mode,
                             const SActionStep* filter, int mask);
  virtual int RunLevelActionE(const std::wstring& level, const std::wstring& region, const std::wstring& name, int mode,
                              const SActionStep* filter, int mask);
  virtual int RunCurrentLevelAction(const std::wstring& name, int mode, const SActionStep* filter, int mask);
  virtual bool HasAction(const std::wstring& name) const;
  // Always 1. With randomize the step's Delay is drawn into the caller's step.
  virtual int ExecuteAction(SActionStep& step, int mode, bool randomize);
  virtual bool RunActionBranch(const SActionIf& branch, SActionGroup& group, const std::wstring& branchName,
                               int& result, int mode, const SActionStep* filter, int mask);
  int RunGroupBody(const std::wstring& name, SActionGroup& group, int mode, const SActionStep* filter, int mask);
  virtual bool RunActionBranchEx(const SActionIf& branch, SActionGroup& group, const std::wstring& branchName,
                                 int& result, int mode, const SActionStep* filter, int mask);
  virtual bool EvaluateCondition(const SActionCondition& condition, const SActionGroup& group);
  virtual bool CompareObjectCondition(const SActionCondition& condition, const SActionGroup& group);
  // The body of both branch runners, with the conditions tested by "holds".
  using BranchTest = bool (CBaseEpisod::*)(const SActionCondition&, const SActionGroup&);
  bool RunBranchIf(BranchTest holds, const SActionIf& branch, SActionGroup& group, const std::wstring& branchName,
                   int& result, int mode, const SActionStep* filter, int mask);
  virtual int OnAction(const std::wstring& name, int mode);
  virtual void UpdateDelayedActions(float dt);
  virtual void FlushDelayedActions();

  // ---- tasks, items and the hidden-object list -----------------------------------
  virtual void OpenSadanieSimple(const std::wstring& tag, const std::wstring& name, const std::wstring& text,
                                 const std::wstring& effect, int alwaysPick);
  virtual void AddComplexObject(const std::wstring& tag, const std::wstring& name, const std::wstring& text,
                                const std::wstring& effect, int alwaysPick);
  virtual void DeleteSadanieSimple(const std::wstring& tag, const std::wstring& name);
  virtual void DeleteSadanieComplex(const std::wstring& tag, const std::wstring& name);
  virtual void MarkSadanieSimpleDone(const std::wstring& tag, const std::wstring& name);
  virtual bool TakeKusok(const std::wstring& tag, const std::wstring& name, int id, int value);
  virtual bool IsKusokDirectDelete(const std::wstring& tag, const std::wstring& name, int id);
  virtual void NotifyComplexObject(const std::wstring& name);
  virtual void SetSadanieSimpleVisible(const std::wstring& tag, const std::wstring& name, int on,
                                       const std::wstring& effect, int value);
  virtual void SetSadanieComplexVisible(const std::wstring& tag, const std::wstring& name, int on,
                                        const std::wstring& effect, int value);
  virtual void SetSadanieSimpleText(const std::wstring& tag, const std::wstring& name, const std::wstring& text);
  virtual void SetSadanieComplexText(const std::wstring& tag, const std::wstring& name, const std::wstring& text);
  virtual void SetKusokText(const std::wstring& tag, const std::wstring& name, int id, const std::wstring& text);
  virtual void FillHogList(std::vector<SHogListEntry>& list, const std::wstring& hog);
  virtual void ReleaseUnplacedHogItems(const std::wstring& hog, std::vector<SHogListEntry> list);

  virtual void AddPredmet(const std::wstring& item, const std::wstring& menu);
  virtual void RememberPredmet(const std::wstring& item);
  virtual bool IsReplacePredmet(const std::wstring& item) const;
  virtual int ClearPanelPredmet(const std::wstring& item);
  virtual bool GetPanelClickAction(const std::wstring& item, std::wstring& out) const;
  virtual bool HasPanelClickAction(const std::wstring& item) const;

  // ---- questions and forwarders to a named or the current level ---------------------
  virtual bool IsObjectUpdate(const std::wstring& level, const std::wstring& region, const std::wstring& object);
  virtual bool IsObjectVisible(const std::wstring& level, const std::wstring& region, const std::wstring& object);
  virtual bool IsTriVisible(const std::wstring& level, const std::wstring& region, const std::wstring& tri);
  virtual bool IsSadanieSimpleVisible(const std::wstring& tag, const std::wstring& name) const;
  virtual bool IsSadanieComplexVisible(const std::wstring& tag, const std::wstring& name) const;
  virtual bool IsSadanieSimpleOpen(const std::wstring& tag, const std::wstring& name) const;
  virtual bool IsSadanieComplexOpen(const std::wstring& tag, const std::wstring& name) const;
  virtual bool IsSadanieSimpleDeleted(const std::wstring& tag, const std::wstring& name) const;
  virtual bool IsSadanieComplexDeleted(const std::wstring& tag, const std::wstring& name) const;
  virtual bool IsCountRestKus(const std::wstring& tag, const std::wstring& name, int n) const;
  virtual void SetObjectUpdate(const std::wstring& level, const std::wstring& region, const std::wstring& object,
                               int on);
  virtual void SetObjectRender2D(const std::wstring& level, const std::wstring& region, const std::wstring& object,
                                 int on);
  virtual void SetObjectTopRender(const std::wstring& level, const std::wstring& region, const std::wstring& object,
                                  int on);
  virtual void SetObjectVisible(const std::wstring& level, const std::wstring& region, const std::wstring& object,
                                int on, const std::wstring& effect, int value);
  virtual void SetTriVisible(const std::wstring& level, const std::wstring& region, const std::wstring& tri, int on);
  virtual void SetObjectVisibleMask(const std::wstring& level, const std::wstring& region, const std::wstring& object,
                                    int i1, const std::wstring& effect, int i2, int i3, int i4);
  virtual void SetTriVisibleMask(const std::wstring& level, const std::wstring& region, const std::wstring& tri, int i1,
                                 int i2, int i3);
  virtual void RunLevelBeg(const std::wstring& level, const std::wstring& region);
  virtual void RunLevelEnd(const std::wstring& level, const std::wstring& region);
  virtual void SetLevelNamedFloat(const std::wstring& name, float value, const std::wstring& level);
  virtual void RemoveLevelNamedFloat(const std::wstring& name, const std::wstring& level);
  virtual bool RunHintClickAction();
  virtual int ShowHint();
  virtual bool IsLevelReady();
  virtual bool LevelAcceptsPredmet(const std::wstring& item, const qvxmath::Vec3& point);
  virtual int FindVisibleTri(const std::wstring& name);
  virtual int GetLevelMode();
  virtual bool IsPredmetMenuOpen();
  // The developer console's chapter words; the level's answer, else 0.
  virtual int DebugCommand(const std::vector<std::wstring>& words);

  // ---- music and sounds -----------------------------------------------------------
  virtual void AddGlobalAmbientSound(const std::wstring& name);
  virtual void UpdateGlobalAmbient(float dt);
  virtual void AddMusicTrack(const std::wstring& name);
  virtual void PlayMusic(const std::wstring& name);
  virtual void UpdateMusic(float dt);
  virtual void StopMusic(float seconds, bool forget);
  virtual void SetMusicVolume(float volume, float seconds);
  virtual void UpdatePaused(float dt);
  virtual void StopAllSounds();
  virtual void PauseSounds();
  virtual void ResumeSounds();
  virtual void UpdateAmbientSounds(float dt);
  virtual void UpdateMusikSounds(float dt);
  virtual void UpdateSounds();
  virtual void PlaySound(const std::wstring& name, float volume, float delay, bool loop);
  virtual void PlayAmbientSound(const std::wstring& name, float volume, float fadeIn, int repeat, float pauseMin,
                                float pauseMax);
  virtual void PlayMusikSound(const std::wstring& name, float volume, float fadeIn, int repeat, float pauseMin,
                              float pauseMax);
  virtual void RestartAmbientSounds();
  virtual void RestartMusikSounds();
  virtual void StopAmbientSound(const std::wstring& name, float seconds);
  virtual void StopMusikSound(const std::wstring& name, float seconds);
  virtual void PauseOneShotSounds();
  virtual void ResumeOneShotSounds();
  virtual void StopOneShotSounds();
  virtual void PauseAmbientSounds();
  virtual void ResumeAmbientSounds();
  virtual void StopAmbientSoundsNow();
  virtual void StopMusikSoundsNow();
  virtual void StopAmbientSoundsFaded();
  virtual void StopMusikSoundsFaded();

  // ---- members ---------------------------------------------------------------------
  int State = ES_NONE;
  int RequestedState = ES_NONE;
  int ReturnState = ES_NONE;
  CBaseLevel* CurrentLevel = nullptr;
  CBaseLevel* NextLevel = nullptr;
  CBaseRolik* Rolik = nullptr;
  CBaseMiniGame* MiniGame = nullptr;
  int HogMode = 0;
  std::vector<CBaseLevel*> Levels;
  qvxgame::CStaticObject3D* FadeQuad = nullptr;
  float FadeAlpha = 0.0f;
  int FadeDir = 0;
  float FadeSpeed = 0.0f;
  std::wstring Name;
  qvxgame::CGManagerAmbientSound* MusikSounds = nullptr;
  qvxgame::CGManagerAmbientSound* AmbientSounds = nullptr;
  qvxgame::CGManagerSound* Sounds = nullptr;
  std::vector<SActionStep> DelayedSteps;
  std::vector<std::wstring> MusicTracks;
  float MusicVolFrom = 1.0f;
  float MusicVolTo = 1.0f;
  float MusicFadeTime = 1.0f;
  float MusicFadeElapsed = 1.0f;
  std::wstring PendingAction;
  std::vector<std::wstring> RunningActions;
  std::vector<SGlobalAmbientSound> GlobalAmbients;
  int LevelRefreshPending = 1;
  int NextOverlay = 0;
  // The clip's own settings for the chapter: its sounds go on under it, and
  // the factor applied to the global ambient loops while it plays.
  int RolikKeepsSounds = 0;
  float RolikAmbientVolume = 1.0f;

 protected:
  // Binds the levels of the progress state; false when one fails or the
  // chapter is already done.
  bool BindLevels(bool resume);
  void MakeSoundManagers();
  void DeleteSoundManagers();
  void DrawPanel();
  void StartSavedLevel();
  void EndRolik();
  void EndMiniGame();
  // A step that a flush or an ordinary run executes, by verb and type.
  void RunStep(SActionStep& step, int mode);
  void OpenLevelStep(const SActionStep& step);
  qvxgame::CGameSoundSystem* Sound() const;
  qvxgame::CGameCore* Core() const;
  bool HasCurrentMusicTrack() const;
  void StopGlobalAmbients(float seconds, bool activeOnly);
  void ZTestOff();
};

// The progress state of the running chapter (the current profile's).
SEpisodInfo& EpisodeProgress();
