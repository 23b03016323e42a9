#pragma once
// The story controller: loads the content catalogue (steps, levels,
// close-ups, mini-games, clips, items, dialogs, episodes) and plays the
// story's steps one after the other, with the fades between the main menu
// and the game, the pause under the in-game menus and the saving of where
// the player is.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Logic/EpisodInfo.h"
#include "Logic/EpisodeLoader.h"
#include "Logic/PredmetInfo.h"
#include "Logic/StepInfo.h"

class CBaseEpisod;
class CBaseLevel;
class CBaseRegion;
class CBaseMiniGame;
class CBaseRolik;
namespace qvxgame {
class CDialogManager;
class CGameCore;
class CGUIForm;
class CMouseCursor;
class CStaticObject3D;
}  // namespace qvxgame

// Catalogue files, in the order the game controller loads them.
inline constexpr const wchar_t* kStepsFile = L"Data\\Logic\\Steps.xml";
inline constexpr const wchar_t* kLevelsFile = L"Data\\Level\\Levels.xml";
inline constexpr const wchar_t* kRegionsFile = L"Data\\Regions\\Regions.xml";
inline constexpr const wchar_t* kRegionFormFile = L"Data\\Regions\\FormRegion.xml";
inline constexpr const wchar_t* kMiniGamesFile = L"Data\\MiniGame\\MiniGames.xml";
inline constexpr const wchar_t* kRolikiFile = L"Data\\Roliki\\Roliki.xml";
inline constexpr const wchar_t* kPredmetsFile = L"Data\\Logic\\predmets.xml";
inline constexpr const wchar_t* kHogPredmetsFile = L"Data\\Logic\\hog_predmets.xml";
inline constexpr const wchar_t* kDialogsFile = L"Data\\Interface\\GPDialogs.xml";
inline constexpr const wchar_t* kLogicFile = L"Data\\Logic\\logic.xml";

// What the logic asks of the program around it. Every part may be left
// empty: the logic then does without it (no loading screen, no panel fade
// quad, no main menu under the fades, no console).
struct SLogicHost {
  qvxgame::CGameCore* Core = nullptr;
  // One loading-screen step; false when loading was cancelled.
  FLoadStep LoadStep;
  // The panel's full-screen dimmer, borrowed as the fade quad.
  std::function<qvxgame::CStaticObject3D*()> ScreenDimmer;
  // The main menu under the fades.
  std::function<void(float, qvxgame::CMouseCursor*)> MainMenuUpdateStartScreen;
  std::function<void()> MainMenuRender;
  std::function<void()> MainMenuOpen;
  // The first step starts: the main and play menus are hidden and unloaded.
  std::function<void()> UnloadMenus;
  // The developer console's command of this frame.
  std::function<std::wstring()> ConsoleCommand;
};

class CLogic {
 public:
  CLogic();
  ~CLogic();
  CLogic(const CLogic&) = delete;
  CLogic& operator=(const CLogic&) = delete;

  void Reset();

  // ---- the catalogue --------------------------------------------------------
  bool LoadSteps(const std::wstring& path);
  bool LoadLevels();
  bool LoadRegions();
  bool LoadMiniGames();
  bool LoadRoliki();
  bool LoadPredmets(const std::wstring& path);
  bool LoadHogPredmets(const std::wstring& path);
  bool LoadDialogs();
  bool LoadLogic(const std::wstring& path);

  CBaseMiniGame* FindMiniGame(const std::wstring& name) const;
  CBaseRegion* FindRegion(const std::wstring& name) const;
  bool StartMiniGame(const std::wstring& name);
  bool ReInit();
  void ReLoadTexts();
  std::wstring GetPushPredmetText(const std::wstring& name) const;

  // ---- the step machine -----------------------------------------------------
  bool StartFromSavedStep();
  int Update(float dt, qvxgame::CMouseCursor* cursor);
  int Render();
  void StartStep();
  void NextStep();
  bool StartEpisod();
  void StopEpisod();
  void UnPause();
  void UpdatePaused(float dt);
  void ReleaseCurrent();
  bool InitEpisod(const std::wstring& name);
  bool CalculateEpisod(const std::wstring& name);
  void SaveProgress(int flag);
  void ResetSteps();
  void StepForward(int index);
  void StepBack(int index);
  void GetEpisodBackNames(const std::wstring& name, std::vector<std::wstring>& out) const;
  void StartFadeCover();
  void StartFadeReveal();
  bool UpdateFade(float dt);
  void RenderFade();

  // ---- developer commands ---------------------------------------------------
  bool ProcessDebugInput();
  bool ReadDebugKeys(std::wstring& command);
  bool ExecDebugCommand(const std::vector<std::wstring>& words);
  void JumpSteps(int type, int direction);
  bool ReloadFromLogicXml();

  std::vector<SStepInfo> Steps;
  int CurrentStep = -1;
  SEpisodInfoMap EpisodInfos;
  std::wstring CurrentEpisodName;
  CBaseEpisod* Episod = nullptr;
  int State = LS_NONE;
  int PrevState = LS_NONE;
  CBaseMiniGame* MiniGame = nullptr;
  CBaseRolik* Rolik = nullptr;
  qvxgame::CStaticObject3D* FadeQuad = nullptr;
  float FadeAlpha = 0.0f;
  int FadeDir = 0;
  int StepStarted = 0;
  SReplacePredmetMap ReplacePredmets;
  SPredmetMap PushPredmets;
  SPredmetMap FreePredmets;
  SFindPredmetMap FindPredmets;
  SHogPredmetMap HogPredmets;

  SLogicHost Host;

 private:
  bool Step();
  void DeleteEpisod();
  void SetZEnableOff();
  void SaveUser();
  bool FindEpisodDefinition(const std::wstring& name, const SEpisodInfo*& out);
  std::wstring Text(const SInitInfoKeyText& key) const;
  int FindJumpTarget(int type, int direction) const;
  void JumpTo(int target, bool forward);
};

extern CLogic* mLogic;

// The scene catalogue, filled and owned by the logic.
extern std::vector<CBaseLevel*> mLevels;
extern std::vector<CBaseRegion*> mRegions;
extern qvxgame::CGUIForm* mRegionFrameForm;
extern std::vector<CBaseMiniGame*> mMiniGames;
extern std::map<std::wstring, CBaseRolik*> mRoliki;
extern qvxgame::CDialogManager* mDialogManager;
// A clip that keeps fading over the level after its step.
extern CBaseRolik* mFadingRolik;
