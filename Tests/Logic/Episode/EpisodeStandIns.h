#pragma once
// Stand-ins for what a chapter drives: levels, clips, mini games, the panel
// and the journal, map and library. Each records the calls it gets in its
// own list and, when given one, in a journal shared by all of them (entries
// prefixed with the object's name), so a test can check both what happened
// to one object and the order across objects.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodInfo.h"
#include "Logic/EpisodeServices.h"
#include "Logic/UserInfo.h"
#include "MiniGame/BaseMiniGame.h"
#include "Roliki/BaseRolik.h"

namespace episodetest {

using Calls = std::vector<std::wstring>;

inline bool Has(const Calls& calls, const std::wstring& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Position of a call in a list, -1 when absent.
inline int IndexOf(const Calls& calls, const std::wstring& call) {
  auto it = std::find(calls.begin(), calls.end(), call);
  return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
}

class CRecorder {
 public:
  explicit CRecorder(std::wstring who) : mWho(std::move(who)) {}
  void Record(const std::wstring& call) {
    Log.push_back(call);
    if (Journal) Journal->push_back(mWho + L": " + call);
  }
  Calls Log;
  Calls* Journal = nullptr;

 private:
  std::wstring mWho;
};

// A level. Its own actions are the back groups of the running chapter's
// progress state: a level runs one by handing its steps to the chapter.
class CStandInLevel : public CBaseLevel, public IEpisodeLevel, public CRecorder {
 public:
  explicit CStandInLevel(const wchar_t* name) : CRecorder(name) { SetName(name); }
  // The scene's own overloads stay reachable beside the ones recorded here.
  using CBaseLevel::CloseRegion;
  using CBaseLevel::GetMode;
  using CBaseLevel::GetShowEpisodeOverlay;
  using CBaseLevel::InitBack;
  using CBaseLevel::IsIdle;
  using CBaseLevel::IsInteractive;
  using CBaseLevel::IsItemMenuOpen;
  using CBaseLevel::ResetBack;
  using CBaseLevel::RunAction;
  using CBaseLevel::SetObjectVisibleInRegion;
  using CBaseLevel::SetSeriesVisibleInRegion;

  std::vector<std::pair<std::wstring, int>> Updates;  // SetObjectUpdateEverywhere
  // Pieces this level's scene defines, by "tag/name".
  std::map<std::wstring, std::vector<SSadanieKusok>> Pieces;
  bool StartOk = true;
  bool Active = true;
  long UpdateResult = 1;  // 0: the level has nothing more to do
  CBaseEpisod* Episode = nullptr;

  int Load(int f) override {
    Record(L"Load" + std::to_wstring(f));
    return 1;
  }
  int UnLoad(int f) override {
    Record(L"UnLoad" + std::to_wstring(f));
    return 1;
  }
  long Update(float, qvxgame::CMouseCursor*) override { return UpdateResult; }
  long Render() override {
    Record(L"Render");
    return 0;
  }

  bool InitBack(CBaseEpisod* e, CBaseLevel*) override {
    Episode = e;
    Record(L"InitBack");
    return true;
  }
  bool ResetBack(CBaseEpisod* e) override {
    Episode = e;
    Record(L"ResetBack");
    return true;
  }
  int StartBack(int flags) override {
    Record(L"StartBack" + std::to_wstring(flags));
    return StartOk ? 1 : 0;
  }
  void StopAll() override { Record(L"StopAll"); }
  std::wstring GetXmlPath() const override { return L"Data\\Level\\" + GetName() + L".xml"; }
  int DebugCommand(const std::vector<std::wstring>&) override { return 0; }
  int RunAction(const std::wstring& n, int mode, const SActionStep*, int) override {
    Record(L"RunAction " + n + L" " + std::to_wstring(mode));
    return RunOwn(n, mode);
  }
  int RunBackAction(const std::wstring& n, int mode, const SActionStep*, int) override {
    Record(L"RunBackAction " + n);
    return RunOwn(n, mode);
  }
  int RunActionInRegion(const std::wstring&, const std::wstring& n, int mode, const SActionStep*, int) override {
    Record(L"RunActionInRegion " + n);
    return RunOwn(n, mode);
  }
  int RunBackActionInRegion(const std::wstring&, const std::wstring& n, int mode, const SActionStep*, int) override {
    return RunOwn(n, mode);
  }
  bool HasAction(const std::wstring&) override { return false; }
  void UpdateLevelObjects(float) override {}
  void UpdatePassive(float, qvxgame::CMouseCursor*) override {}
  void RenderRegionExtra() override {}
  void RenderObjectsAndPanel() override { Record(L"RenderObjectsAndPanel"); }
  void RenderWithoutPanel() override { Record(L"RenderWithoutPanel"); }
  bool GetShowEpisodeOverlay() override { return false; }
  void CloseRegion(const std::wstring&) override { Record(L"CloseRegion"); }
  void FadeOutAmbientSounds() override { Record(L"FadeOutAmbientSounds"); }
  void FadeOutSceneMusic() override { Record(L"FadeOutSceneMusic"); }
  void StopAmbientSoundsNow() override { Record(L"StopAmbientSoundsNow"); }
  void StopSceneMusicNow() override { Record(L"StopSceneMusicNow"); }
  void RestartAmbientSounds() override { Record(L"RestartAmbientSounds"); }
  void RestartSceneMusic() override { Record(L"RestartSceneMusic"); }
  void UpdateAmbientSounds(float) override {}
  void UpdateAmbience(float) override {}
  void PauseSoundEffects() override { Record(L"PauseSoundEffects"); }
  void ResumeSoundEffects() override { Record(L"ResumeSoundEffects"); }
  void StopSoundEffects() override { Record(L"StopSoundEffects"); }
  void PauseVideos() override {}
  void ResumeVideos() override {}
  float GetNamedFloat(const std::wstring&) override { return 0.0f; }
  void SetNamedFloat(const std::wstring&, float) override {}
  void RemoveNamedFloat(const std::wstring&) override {}
  void ShowObject(const std::wstring&, const std::wstring& n, const std::wstring&, int) override {
    Record(L"ShowObject " + n);
  }
  void HideObject(const std::wstring&, const std::wstring&) override {}
  void HideComplexObject(const std::wstring&, const std::wstring&) override {}
  void SetSimpleObjectVisible(const std::wstring&, const std::wstring&, int, const std::wstring&, int) override {}
  void SetComplexObjectVisible(const std::wstring&, const std::wstring&, int, const std::wstring&, int) override {}
  bool CollectComplexPieces(const std::wstring& tag, SSadanieComplex& entry) override {
    auto it = Pieces.find(tag + L"/" + entry.Name);
    if (it == Pieces.end()) return false;
    entry.Kusoks.insert(entry.Kusoks.end(), it->second.begin(), it->second.end());
    return true;
  }
  void ActivateGroup(const std::wstring& tag, const std::wstring& n, const std::wstring& effect, int pick) override {
    Record(L"ActivateGroup " + tag + L" " + n + L" [" + effect + L"] " + std::to_wstring(pick));
  }
  void SetObjectUpdateEverywhere(const std::wstring& n, int on) override { Updates.emplace_back(n, on); }
  void SetObjectUpdateInRegion(const std::wstring&, const std::wstring&, int) override {}
  void SetObjectRender2DInRegion(const std::wstring&, const std::wstring&, int) override {}
  void SetObjectTopRenderInRegion(const std::wstring&, const std::wstring&, int) override {}
  void SetObjectVisibleInRegion(const std::wstring&, const std::wstring& n, int on, const std::wstring&, int) override {
    Record(L"Visible " + n + L" " + std::to_wstring(on));
  }
  void SetTriangleVisibleInRegion(const std::wstring&, const std::wstring&, int) override {}
  void SetSeriesVisibleInRegion(const std::wstring&, const std::wstring&, int, const std::wstring&, int, int,
                                int) override {}
  void SetSeriesTriangleVisibleInRegion(const std::wstring&, const std::wstring&, int, int, int) override {}
  bool IsObjectUpdateInRegion(const std::wstring&, const std::wstring&) override { return false; }
  bool IsObjectVisibleInRegion(const std::wstring&, const std::wstring&) override { return false; }
  bool IsTriangleVisibleInRegion(const std::wstring&, const std::wstring&) override { return false; }
  int IsTriangleVisibleAnywhere(const std::wstring&) override { return 0; }
  void DecrementRegionBeg(const std::wstring&) override {}
  void DecrementRegionEnd(const std::wstring&) override {}
  bool HasActiveObjects() override { return Active; }
  int ShowHint(int) override { return 0; }
  int IsIdle() override { return 1; }
  bool IsInteractive() override { return true; }
  bool PositionHeldItem(const std::wstring&, const qvxmath::Vec3&) override { return false; }
  int GetMode() override { return 0; }
  bool IsItemMenuOpen() override { return false; }
  bool OpenItemMenu(const std::wstring& item) override {
    Record(L"OpenItemMenu " + item);
    return true;
  }
  void OnPanelItemCleared(const std::wstring&) override {}

  // The names of the objects "Visible Obj" steps showed, in order.
  Calls Marks() const {
    Calls out;
    for (const auto& c : Log)
      if (c.rfind(L"Visible ", 0) == 0) out.push_back(c.substr(8, c.size() - 10));
    return out;
  }

 private:
  // A back group of this level: its steps go to the chapter; without one
  // the level has no objection.
  int RunOwn(const std::wstring& name, int mode) {
    SActionGroup* group = nullptr;
    if (!mCurrentUser.Progress.Actions.FindBackGroup(GetName(), name, group)) return 1;
    if (mode != ARM_TEST && Episode) {
      std::vector<SActionStep> steps = group->Steps;
      for (SActionStep& step : steps) Episode->ExecuteAction(step, mode, true);
    }
    return group->Ret;
  }
};

// A clip: loads, starts and plays until the test says it is over.
class CStandInRolik : public CBaseRolik, public CRecorder {
 public:
  explicit CStandInRolik(const wchar_t* name) : CBaseRolik(nullptr, name, L"clip.xml"), CRecorder(name) {
    SetName(name);
  }
  int LoadOk = 1;
  long StartResult = 0;
  bool Over = false;  // finished at its next update

  int Load(int f) override {
    Record(L"Load" + std::to_wstring(f));
    Loaded = LoadOk;
    return LoadOk;
  }
  int Reload(int f) override {
    Record(L"Reload" + std::to_wstring(f));
    Loaded = LoadOk;
    return LoadOk;
  }
  int UnLoad(int f) override {
    Record(L"UnLoad" + std::to_wstring(f));
    Loaded = 0;
    return 1;
  }
  int Start() override {
    Record(L"Start");
    Time = 0.0f;
    Phase = -1;
    return static_cast<int>(StartResult);
  }
  long Update(float dt, qvxgame::CMouseCursor*) override {
    Time += dt;
    if (Over && Phase == -1) Phase = 1;
    return 0;
  }
  long Render() override {
    Record(L"Render");
    return 0;
  }
  void Stop(int) override {
    Record(L"Stop");
    Phase = 0;
  }
  // Over unless started and still playing: a clip that did not load (never
  // started) is over at once, a started one once Over has ended it.
  bool IsFinished() const override { return Phase != -1; }
};

// A mini game: runs until the test closes it, won or not.
class CStandInMiniGame : public CBaseMiniGame, public CRecorder {
 public:
  explicit CStandInMiniGame(const wchar_t* name) : CBaseMiniGame(nullptr), CRecorder(name) { SetName(name); }
  long StartResult = 0;
  bool Won = false;
  bool Silences = false;
  bool CloseNow = false;  // closes itself at its next update

  int Load(int f) override {
    Record(L"Load" + std::to_wstring(f));
    return CBaseMiniGame::Load(f);
  }
  int UnLoad(int f) override {
    Record(L"UnLoad" + std::to_wstring(f));
    return CBaseMiniGame::UnLoad(f);
  }
  long Start() override {
    Record(L"Start");
    CBaseMiniGame::Start();
    return StartResult;
  }
  void Close() override {
    Record(L"Close");
    CBaseMiniGame::Close();
  }
  long Update(float, qvxgame::CMouseCursor*) override {
    // Closed with its fade back already over, as the real frame reports it.
    if (CloseNow && !Closed) {
      Closed = 1;
      State = MGS_ACTIVE;
    }
    return 0;
  }
  long Render() override {
    Record(L"Render");
    return 0;
  }
  bool IsWon() const override { return Won; }
  bool StopsSceneSounds() const override { return Silences; }
};

// The journal, the map or the library. The fade answers FadeAnswer, the
// open form asks to be closed once CloseAsked is set.
class CStandInOverlay : public IEpisodeMap, public CRecorder {
 public:
  explicit CStandInOverlay(const wchar_t* name) : CRecorder(name) {}
  int FadeAnswer = 1;
  int CloseAsked = 0;

  void Open(CBaseEpisod*) override { Record(L"Open"); }
  void Close() override { Record(L"Close"); }
  int Update(float, qvxgame::CMouseCursor*) override {
    Record(L"Update");
    return CloseAsked;
  }
  int UpdateFade(float) override {
    Record(L"UpdateFade");
    return FadeAnswer;
  }
  void Render() override { Record(L"Render"); }
  void SetCurrentLocation(const std::wstring& path) override { Record(L"SetCurrentLocation " + path); }
  void RunPendingTravel() override { Record(L"RunPendingTravel"); }
};

class CStandInPanel : public IEpisodePanel, public CRecorder {
 public:
  CStandInPanel() : CRecorder(L"Panel") {}
  bool MarkAnswer = true;

  qvxgame::CStaticObject3D* GetScreenDimmer() override { return nullptr; }
  void ClearItemLists() override { Record(L"ClearItemLists"); }
  void SetEpisode(CBaseEpisod*) override { Record(L"SetEpisode"); }
  void ReturnItem(int how) override { Record(L"ReturnItem " + std::to_wstring(how)); }
  void AddSimpleObject(const std::wstring& item, const std::wstring&) override { Record(L"AddSimpleObject " + item); }
  void DeleteSimpleObject(const std::wstring& item) override { Record(L"DeleteSimpleObject " + item); }
  void SetCursorByName(const std::wstring&) override {}
  void TakeItem(const std::wstring&) override {}
  bool IsCursorItem(const std::wstring&) override { return false; }
  bool IsCursorEmpty() override { return true; }
  bool MarkHogObjectFound(const std::wstring& hog, int id, int) override {
    Record(L"MarkHogObjectFound " + hog + L" " + std::to_wstring(id));
    return MarkAnswer;
  }
  void SetHogList(const std::wstring& hog) override { Record(L"SetHogList " + hog); }
  void Update(float, qvxgame::CMouseCursor*) override { Record(L"Update"); }
  void Render() override { Record(L"Render"); }
  void RenderTopLayer() override { Record(L"RenderTopLayer"); }
  void RenderCursorItem() override { Record(L"RenderCursorItem"); }
};

}  // namespace episodetest
