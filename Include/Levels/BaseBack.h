#pragma once
// A scene (a "back"): the common base of levels and close-ups. It holds the
// object table read from the scene file, the interaction groups, the models
// and click areas made at start-up, the effect objects, form children and
// path objects made on each visit, and the operations through which scene
// code reaches, draws and saves its objects.
//
// Ownership of an entry's render object: a static model made at start-up is
// the entry's (OwnsObject 1) until Release; an effect object is the entry's
// until UnLoad deletes it (OwnsObject 0); a child of the scene's form is the
// form's (FormBound 1) and is never deleted by the scene.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Levels/SceneMode.h"
#include "Logic/ActionStep.h"
#include "Objects/BaseEffect.h"
#include "qvxgame/BaseObject.h"
#include "qvxgame/GroupPathObject.h"
#include "qvxmath/Mat4.h"
#include "qvxmath/Vec3.h"

class TiXmlElement;
class CBaseEpisod;
class CBaseMiniGame;
class CHintMenu;
struct SBaseSaveInfo;
struct SObjectSaveInfo;
struct SSadanieComplex;

namespace qvxgame {
class CGameCore;
class CGUIForm;
class CBaseGeometryObject;
class CStaticObject3D;
class CTriangleObject3D;
class CParticleSystem;
class CGManagerAmbientSound;
class CGManagerSound;
class CMouseCursor;
}  // namespace qvxgame

class CMaxAnim;
namespace qvxgame {
class CMouseCursor;
}

// Developer switch: when 1 a scene draws only the entries whose State is 1.
extern int mShowOpenObjectsOnly;

// One entry of a scene's object table.
struct SBackObject {
  qvxgame::CBaseGeometryObject* Object = nullptr;
  qvxgame::CStaticObject3D* TruncateMask = nullptr;  // not owned
  CMaxAnim* TruncateAnim = nullptr;                  // not owned
  qvxgame::CTriangleObject3D* Triangle = nullptr;
  std::wstring NameModel;
  std::wstring TriangleModel;
  int Visible = 1;
  int VisibleTri = 0;
  int State = 0;  // 0 closed, 1 open, 3 done
  int NeedsModel = 1;
  float RotateSpeed = 0.0f;
  int FollowsView = 1;
  int Render2D = 0;
  int ZEnable = 0;
  int CustomRender = 0;
  int Update = 1;
  int RenderKind = 0;  // 0 normal, 1 highlighted, 2 top, 3 top highlighted
  int OwnsObject = 1;
  int AlwaysPick = 0;
  int FormBound = 0;
  int IsVideo = 0;
  int DebugHidden = 0;
};

struct SSimpleObject {
  std::wstring Name;
  int Entry = -1;
  int SelEntry = -1;
};

struct SKusok {
  int Num = 0;
  int Entry = -1;
  int SelEntry = -1;
};

struct SComplexObject {
  std::wstring Name;
  std::vector<SKusok> Pieces;
  std::vector<SKusok> ActivePieces;
};

struct SPathEntry {
  int Index = -1;
  int StartVisible = -1;
  int EndVisible = -1;
  int LoadTransf = -1;
  int SaveEndPos = -1;
  int StartSmooth = -1;
  int EndSmooth = -1;
  std::wstring Track;  // the group path's track the object follows
};

struct SPathObject {
  std::wstring Name;
  qvxgame::CGroupPathObject Path;
  std::vector<SPathEntry> Entries;
};

struct SRunningPath {
  int Path = -1;
  std::wstring EndAction;
  int Waiting = 0;
};

struct SPathWait {
  int Path = -1;
  std::wstring EndAction;
};

// ==== scene13: actions, start, modes, sounds (records) ====================
struct SWaitStep {
  std::wstring Action;
  float Time = 0.0f;
};

struct SCameraMove {
  std::wstring Kind;  // "start" or "end"
  std::wstring EndAction;
  std::wstring Target;
  qvxmath::Vec3 Point;
  float ZoomScale = 0.0f;
  float OverlayScale = 0.0f;
  float Speed = 0.0f;
  int OverlayOff = 0;
};

struct SZoomObject {
  std::wstring Kind;  // "simple", "complex" or "object"
  std::wstring Tag;
  std::wstring Name;
};

struct SObjectFade {
  int Entry = -1;
  int Direction = 0;  // 0 in, 1 out
  float Alpha = 0.0f;
  float Timer = 0.0f;
  float Duration = 1.0f;
};

struct SNamedFloat {
  std::wstring Name;
  float Value = 0.0f;
};

struct SRandomAmbientSound {
  std::wstring Name;
  int Variants = 0;
  float MinInterval = 0.0f;
  float MaxInterval = 0.0f;
  float Interval = 0.0f;
  float Timer = 0.0f;
  float Volume = 1.0f;
};
// ==== end scene13 records ====================================================

// ==== scene14: interactive groups, glints, pulses, picking (records) =======
// A glint: a sparkle that shows now and then over an open object's click area.
struct SObjectGlint {
  int Entry = -1;
  int Mode = 1;   // 1 find glint (3 s), 0 hidden-object glint (3 to 6 s)
  int Phase = 0;  // 0 schedule, 1 waiting, 2 shining
  float Timer = 0.0f;
  int Emitter = -1;  // id in GlintSystem, -1 when none was made
};

// The hover highlight of a "push" object, shown with its selection entry.
struct SObjectPulse {
  int State = 0;  // 0 idle, 1 rising, 2 lit, -1 falling back, -2 falling then removed
  float Progress = 0.0f;
  float BlinkPhase = 0.0f;
  float Intensity = 0.0f;
  float Blink = 0.0f;
  int Entry = -1;
  int SelEntry = -1;
  int Hover = 0;  // the cursor rests on the object this frame
  int FlashCount = 0;
  float Alpha = 1.0f;
  float BlinkRising = 1.0f;
};

// Bits answered by the mouse handlers of the click road.
enum EMouseResult : int {
  MOUSE_NONE = 0,
  MOUSE_TAKEN = 1,    // an interactive group's handler took the event
  MOUSE_STOPPED = 2,  // a named action answered 0, or the entry stopped being open
};
// ==== end scene14 records ====================================================

class CBaseBack : public qvxgame::CBaseObject {
 public:
  explicit CBaseBack(qvxgame::CGameCore* core = nullptr);
  ~CBaseBack() override;
  CBaseBack(const CBaseBack&) = delete;
  CBaseBack& operator=(const CBaseBack&) = delete;

  using qvxgame::CBaseObject::Load;

  // ---- life of the scene -------------------------------------------------
  // Start-up: the scene file, its models and click areas, the sound managers.
  virtual bool LoadBack(const std::wstring& path);
  virtual bool LoadLevelXml(const std::wstring& path);
  virtual bool LoadLogicInfo(const TiXmlElement* level);
  virtual bool LoadStaticObjects(const std::wstring& file);
  virtual bool LoadTriangleObjects(const std::wstring& file);
  // Entering: the effect list, the form (when its file exists) and the paths
  // once per visit, then every object's Load.
  int Load(int flags) override;
  // Leaving: the effect objects are deleted. Always true.
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  virtual void ResetObjects();
  virtual bool ReInit();
  virtual void ReLoadTexts();
  virtual void FixPortalTriangles();
  virtual bool RefreshObjects();
  std::wstring GetXmlPath() const { return XmlPath; }
  // The companion file of the scene file: "Back_1.xml" + "_anim" gives
  // "Back_1_anim.xml".
  std::wstring GetCompanionPath(const std::wstring& suffix) const;

  // ---- effect list, form and paths ----------------------------------------
  virtual bool LoadAnimObjects(const std::wstring& path, const std::wstring& modelFile);
  virtual bool LoadFormObjects(const std::wstring& path, const std::wstring& modelFile,
                               const std::wstring& triangleFile);
  virtual bool LoadPathObjects(const std::wstring& path);
  virtual bool StartPathObject(const std::wstring& name, const std::wstring& endAction, int waiting);
  virtual bool StopPathGroup(const std::wstring& name, bool runEndAction);
  virtual void FinishPathGroups(bool all);
  virtual void UpdatePathObjects(float dt);
  // Starts the front queued path of mode 7; false when there is none or it
  // already runs.
  bool StartPathWait();
  // Developer switch: hides (or shows again) every entry whose object is of
  // the class of "kind"; false for an unknown kind.
  bool EffectTypeToggle(const std::wstring& kind, int hidden);

  // Typed access to entry objects.
  template <class T>
  T* GetPointObject(const std::wstring& name);
  virtual qvxgame::CStaticObject3D* GetStaticObject(const std::wstring& name);
  virtual qvxgame::CTriangleObject3D* GetTriangleObject(const std::wstring& name);

  // ---- object access -------------------------------------------------------
  int GetObjectIndex(const std::wstring& name) const;
  int GetTriangleIndex(const std::wstring& name) const;
  // NameModel first, then TriangleModel.
  int FindEntry(const std::wstring& name) const;
  qvxgame::CBaseGeometryObject* GetObjectByName(const std::wstring& name) const;
  SBackObject* GetEntry(int index);
  const SBackObject* GetEntry(int index) const;
  int GetEntryCount() const { return static_cast<int>(ObjectTable.size()); }

  virtual void SetObjectVisible(const std::wstring& name, int value);
  virtual void SetObjectUpdate(const std::wstring& name, int value);
  virtual void SetTriangleVisible(const std::wstring& name, int value);
  virtual void SetObjectCustomRender(const std::wstring& name, int value);
  virtual void SetObjectZEnable(const std::wstring& name, int value);
  virtual void SetObjectRender2D(const std::wstring& name, bool value);
  virtual void SetEntryRender2D(int index, bool value);
  virtual void SetRender2DAll(bool value);
  virtual void ResetObjectTransform(const std::wstring& name);

  virtual void SetObjectUpdateSaved(const std::wstring& name, int value);
  virtual void SetObjectRender2DSaved(const std::wstring& name, int value);
  virtual void SetObjectTopRenderSaved(const std::wstring& name, int value);
  virtual void SetObjectVisibleSaved(const std::wstring& name, int on, const wchar_t* effect, bool reload);
  virtual void SetTriangleVisibleSaved(const std::wstring& name, int value);
  virtual bool IsObjectUpdate(const std::wstring& name) const;
  virtual bool IsObjectVisible(const std::wstring& name) const;
  virtual bool IsTriangleVisible(const std::wstring& name) const;
  virtual bool IsObjectUpdateAnywhere(const std::wstring& name);
  virtual void SetObjectUpdateEverywhere(const std::wstring& name, int value);

  // Twins addressed to a close-up: the base hands them to Parent.
  virtual void SetObjectUpdateInRegion(const std::wstring& region, const std::wstring& name, int value);
  virtual void SetObjectRender2DInRegion(const std::wstring& region, const std::wstring& name, int value);
  virtual void SetObjectTopRenderInRegion(const std::wstring& region, const std::wstring& name, int value);
  virtual void SetObjectVisibleInRegion(const std::wstring& region, const std::wstring& name, int on,
                                        const wchar_t* effect, bool reload);
  virtual void SetTriangleVisibleInRegion(const std::wstring& region, const std::wstring& name, int value);
  virtual void SetSeriesVisibleInRegion(const std::wstring& region, const std::wstring& prefix, int on,
                                        const wchar_t* effect, bool reload, int first, int last);
  virtual void SetSeriesTriangleVisibleInRegion(const std::wstring& region, const std::wstring& prefix, int on,
                                                int first, int last);
  virtual bool IsObjectUpdateInRegion(const std::wstring& region, const std::wstring& name);
  virtual bool IsObjectVisibleInRegion(const std::wstring& region, const std::wstring& name);
  virtual bool IsTriangleVisibleInRegion(const std::wstring& region, const std::wstring& name);

  // Numbered series prefix + n, n from first to last (see the .cpp).
  virtual void CollectObjectSeries(const std::wstring& prefix, int first, int last, std::vector<int>& out) const;
  virtual void SetSeriesVisible(const std::wstring& prefix, int on, const wchar_t* effect, bool reload, int first,
                                int last);
  virtual void SetSeriesTriangleVisible(const std::wstring& prefix, int on, int first, int last);
  virtual void AddZoomObjectSeries(const std::wstring& prefix, int first, int last);

  // ---- per frame and drawing -------------------------------------------------
  virtual void UpdateObjects(float dt);
  virtual void ApplySceneMatrix();
  virtual void ApplyZoomMatrix();
  virtual float SetAlphaAll(float alpha);
  virtual void RenderObjects(bool top);
  virtual void RenderObjectEntry(SBackObject& entry, bool top);
  virtual void RenderObject(SBackObject& entry);
  // True in expert play for the names never drawn there.
  static bool IsExpertHiddenName(const std::wstring& name);

  // ---- saved object state ------------------------------------------------------
  SBaseSaveInfo& GetSaveInfo();
  bool HasSaveInfo() const;
  void ClearSaveInfo();
  bool PutSavedRecord(const SObjectSaveInfo& record);
  bool GetSavedRecord(SObjectSaveInfo& record);
  virtual void RestoreObjectStates();

  void SetSavedVisible(int index, int value);
  bool GetSavedVisible(int index, int& out);
  void ClearSavedVisible(int index);
  void SetSavedState(int index, int value);
  bool GetSavedState(int index, int& out);
  void ClearSavedState(int index);
  void SetSavedPosition(int index, const qvxmath::Vec3& value);
  void SaveCurrentPosition(int index);
  bool GetSavedPosition(int index, qvxmath::Vec3& out);
  void ClearSavedPosition(int index);
  void SetSavedVisibleTri(int index, int value);
  bool GetSavedVisibleTri(int index, int& out);
  void ClearSavedVisibleTri(int index);
  void SetSavedUpdate(int index, int value);
  bool GetSavedUpdate(int index, int& out);
  void ClearSavedUpdate(int index);
  void SetSavedRender2D(int index, int value);
  bool GetSavedRender2D(int index, int& out);
  void ClearSavedRender2D(int index);
  void SetSavedTopRender(int index, int value);
  bool GetSavedTopRender(int index, int& out);
  void ClearSavedTopRender(int index);
  void SetSavedAlwaysPick(int index, int value);
  bool GetSavedAlwaysPick(int index, int& out);
  void ClearSavedAlwaysPick(int index);
  void SetSavedIntValue(int index, int value);
  bool GetSavedIntValue(int index, int& out);
  void ClearSavedIntValue(int index);
  void SetSavedFloatValue(int index, float value);
  bool GetSavedFloatValue(int index, float& out);
  void ClearSavedFloatValue(int index);
  bool HasSavedObject(int index);
  void DeleteSavedRecord(int index);

  void SetSavedVisibleByName(const std::wstring& name, int value);
  bool GetSavedVisibleByName(const std::wstring& name, int& out);
  void ClearSavedVisibleByName(const std::wstring& name);
  void SetSavedStateByName(const std::wstring& name, int value);
  bool GetSavedStateByName(const std::wstring& name, int& out);
  void ClearSavedStateByName(const std::wstring& name);
  void SetSavedPositionByName(const std::wstring& name, const qvxmath::Vec3& value);
  void SaveCurrentPositionByName(const std::wstring& name);
  bool GetSavedPositionByName(const std::wstring& name, qvxmath::Vec3& out);
  void ClearSavedPositionByName(const std::wstring& name);
  void SetSavedVisibleTriByName(const std::wstring& name, int value);
  bool GetSavedVisibleTriByName(const std::wstring& name, int& out);
  void ClearSavedVisibleTriByName(const std::wstring& name);
  void SetSavedUpdateByName(const std::wstring& name, int value);
  bool GetSavedUpdateByName(const std::wstring& name, int& out);
  void ClearSavedUpdateByName(const std::wstring& name);
  void SetSavedRender2DByName(const std::wstring& name, int value);
  bool GetSavedRender2DByName(const std::wstring& name, int& out);
  void ClearSavedRender2DByName(const std::wstring& name);
  void SetSavedTopRenderByName(const std::wstring& name, int value);
  bool GetSavedTopRenderByName(const std::wstring& name, int& out);
  void ClearSavedTopRenderByName(const std::wstring& name);
  void SetSavedAlwaysPickByName(const std::wstring& name, int value);
  bool GetSavedAlwaysPickByName(const std::wstring& name, int& out);
  void ClearSavedAlwaysPickByName(const std::wstring& name);
  void SetSavedIntValueByName(const std::wstring& name, int value);
  bool GetSavedIntValueByName(const std::wstring& name, int& out);
  void ClearSavedIntValueByName(const std::wstring& name);
  void SetSavedFloatValueByName(const std::wstring& name, float value);
  bool GetSavedFloatValueByName(const std::wstring& name, float& out);
  void ClearSavedFloatValueByName(const std::wstring& name);
  bool HasSavedObjectByName(const std::wstring& name);
  void DeleteSavedRecordByName(const std::wstring& name);

  virtual void DecrementBeg();
  virtual void DecrementEnd();
  virtual void DecrementRegionBeg(const std::wstring& region);
  virtual void DecrementRegionEnd(const std::wstring& region);
  virtual void OnStepForward(const std::wstring& step);
  virtual void OnStepBack(const std::wstring& step);

  // ---- hooks the rest of the scene framework fills in ---------------------------
  // The mode queue; the base knows what mode 7 (a blocking path) needs.
  virtual void PushMode(int mode, int arg);
  virtual void PopMode(int arg);
  virtual void ActivateMode(int arg);
  virtual void CloseMode(int arg);
  virtual int GetMode() const;
  virtual void ResetGroups();
  virtual void RefreshGroups(bool glints);
  virtual float SetObjectPulsesAlpha(float alpha);
  virtual void RenderHighlightedObject(qvxgame::CBaseGeometryObject* object);
  virtual bool IsItemMenuOpen() const { return !ModeQueue.empty() && ModeQueue.front() == SM_ITEM_MENU; }

  // ==== scene13: actions, start, modes, sounds (operations) ===================
  // Run modes: 0 run, 1 test (nothing executes), 2 flush, 4 dry run,
  // 8 flush repeat. A filter step with a field mask asks, in test mode,
  // whether a step like it would run; callers that do not filter pass null
  // and -1.
  virtual int RunAction(const std::wstring& name, int mode, const SActionStep* filter, int mask);
  virtual int RunBackAction(const std::wstring& name, int mode, const SActionStep* filter, int mask);
  virtual int RunActionInRegion(const std::wstring& region, const std::wstring& name, int mode,
                                const SActionStep* filter, int mask);
  virtual int RunBackActionInRegion(const std::wstring& region, const std::wstring& name, int mode,
                                    const SActionStep* filter, int mask);
  // The script group of that name; false in the base.
  virtual bool FindAction(const std::wstring& name, SActionGroup*& out);
  virtual bool HasAction(const std::wstring& name);
  virtual bool IsActionRunning(const std::wstring& name) const;
  virtual bool RunActionBranch(const SActionIf& branch, SActionGroup& group, const std::wstring& branchName,
                               int& result, int mode, const SActionStep* filter, int mask);
  virtual bool RunActionBranchEx(const SActionIf& branch, SActionGroup& group, const std::wstring& branchName,
                                 int& result, int mode, const SActionStep* filter, int mask);
  virtual bool CheckCondition(const SActionCondition& condition, const SActionGroup& group);
  virtual bool CheckObjectCondition(const SActionCondition& condition, const SActionGroup& group);
  // The scene class's answer for an action; 1 in the base.
  virtual int OnAction(const std::wstring& name, int mode);
  virtual void UpdateDelayedActions(float dt);
  virtual void FlushDelayedActions();
  virtual bool HasNoDelayedActions() const { return DelayedSteps.empty(); }
  virtual void SkipRunningActions();
  virtual void CloseRegion() { SkipRunningActions(); }
  // One step; always true. With randomize the drawn delay is written into
  // the caller's step.
  virtual bool ExecuteAction(SActionStep* step, int mode, bool randomize);

  virtual int InitBack(CBaseEpisod* episode, CBaseBack* parent);
  virtual int ResetBack(CBaseEpisod* episode, CBaseBack* parent);
  // Flag 1 runs the start actions; flag 4 moves the normal layer to the top.
  virtual int StartBack(int flags);

  virtual bool IsIdle() const;
  virtual bool IsInteractive() const;
  virtual void UpdateWaitAction(float dt);
  virtual bool OpenItemMenu(const std::wstring& item);
  virtual void UpdateItemMenu(float dt, qvxgame::CMouseCursor* cursor);
  virtual void RenderItemMenu();
  virtual int OpenTutorial(const std::wstring& name);
  virtual void CloseTutorial(const std::wstring& name);
  virtual void OnTutorialClosed();
  virtual void UpdateTutorial(float dt, qvxgame::CMouseCursor* cursor);
  virtual void RenderTutorial();
  virtual bool IsTutorialOpen() const { return GetMode() == SM_TUTORIAL; }

  virtual bool StartZoom(const qvxmath::Vec3& point, float zoomScale, float overlayScale, float speed, int show);
  virtual bool ZoomToObject(const std::wstring& name, float zoomScale, float overlayScale, float speed, int show);
  virtual bool StartZoomOut();
  virtual void UpdateZoom(float dt, int force);
  virtual void PanZoom(const qvxmath::Vec3& point);
  virtual void RenderZoomOverlay();
  virtual void UpdateZoomHold(float dt);
  virtual bool AddZoomObject(const std::wstring& kind, const std::wstring& tag, const std::wstring& name);
  virtual void SetZoomObjectsAlpha(float alpha);
  virtual void ClearZoomObjects();

  virtual void ShowDimmer(float maxAlpha);
  virtual void HideDimmer(float hold);
  virtual void UpdateDimmer(float dt);
  virtual void RenderDimmer();
  virtual void ShowFadeScreen();
  virtual void HideFadeScreen();
  virtual void UpdateFadeScreen(float dt);
  virtual void RenderFadeScreen();

  virtual void ApplyAlphaCommand(int index, const std::wstring& command);
  virtual void UpdateObjectFades(float dt, float alphaScale);
  virtual void FinishObjectFades();

  virtual void SetNamedFloat(const std::wstring& name, float value);
  virtual void RemoveNamedFloat(const std::wstring& name);
  virtual float GetNamedFloat(const std::wstring& name);

  virtual void PlaySoundEffect(const std::wstring& name, float volume, float value, int flag);
  virtual void PlayAmbientSound(const std::wstring& name, float volume, float value1, int repeat, float value2,
                                float value3);
  virtual void PlaySceneMusic(const std::wstring& name, float volume, float value1, int repeat, float value2,
                              float value3);
  virtual void UpdateAmbientSounds(float dt);
  virtual void UpdateSceneMusic(float dt);
  virtual void UpdateSoundEffects();
  virtual void RestartAmbientSounds();
  virtual void RestartSceneMusic();
  virtual void StopAmbientSound(const std::wstring& name, float fade);
  virtual void StopSceneMusic(const std::wstring& name, float fade);
  virtual void PauseSoundEffects();
  virtual void ResumeSoundEffects();
  virtual void PauseAmbientSounds();
  virtual void ResumeAmbientSounds();
  virtual void StopSoundEffects();
  virtual void FadeOutAmbientSounds();
  virtual void StopAmbientSoundsNow();
  virtual void FadeOutSceneMusic();
  virtual void StopSceneMusicNow();
  virtual void StopAll();
  virtual void PauseVideos();
  virtual void ResumeVideos();

  virtual void ShowTip(const std::wstring& key);
  virtual void ShowTipFromSection(const std::wstring& key, const std::wstring& section);
  virtual void ShowTipText(const std::wstring& text);
  virtual void ShowItemTip(const std::wstring& item);

  // What a level adds to the scene's hooks (its close-ups, its open-able
  // close-up step); the level class calls them from its overrides.
  virtual bool OpenRegion(const std::wstring& name, bool openOption, bool showFrame, bool onTop, bool fromObject);
  // ==== end scene13 operations ==================================================

  // ==== scene14: interactive groups, glints, pulses, picking (operations) ====
  // Groups against the progress state. "starting" is set at a scene start.
  virtual void ResetSimpleObject(const std::wstring& tag, SSimpleObject& object);
  virtual void ResetSimpleGroup(const std::wstring& tag, std::vector<SSimpleObject>& group);
  virtual void StartSimpleObjectGlint(const std::wstring& tag, const SSimpleObject& object, bool on);
  virtual void RefreshSimpleGroup(const std::wstring& tag, std::vector<SSimpleObject>& group, bool starting);
  virtual void ResetComplexPiece(const std::wstring& tag, SKusok& piece);
  virtual void ResetComplexGroup(const std::wstring& tag, std::vector<SComplexObject>& group);
  virtual void StartComplexObjectGlint(const std::wstring& tag, const SKusok& piece);
  virtual void RefreshComplexGroup(const std::wstring& tag, std::vector<SComplexObject>& group, bool starting);

  // Lookups; tags and names compare exactly. The "out" pointers stay valid
  // until the groups change.
  virtual bool IsLastKusok(const std::wstring& tag, const std::wstring& name, int entry);
  virtual bool IsComplexObjectIndex(int entry);
  virtual bool FindComplexObjectByIndex(int entry, const std::wstring** tag, SComplexObject** object, SKusok** piece);
  virtual bool HasComplexObject(const std::wstring& tag, const std::wstring& name);
  virtual bool FindComplexObject(const std::wstring& tag, const std::wstring& name, SComplexObject** object);
  virtual bool IsSimpleObjectIndex(int entry);
  virtual bool FindSimpleObjectByIndex(int entry, const std::wstring** tag, SSimpleObject** object);
  virtual bool HasSimpleObject(const std::wstring& tag, const std::wstring& name);
  virtual bool FindSimpleObject(const std::wstring& tag, const std::wstring& name, SSimpleObject** object);

  virtual void ShowSparkle(int entry, int unused1, int unused2);
  virtual void AddObjectGlint(int entry, int mode);
  virtual void RemoveObjectGlint(int entry, int fade);
  virtual void UpdateObjectGlints(float dt);

  virtual void AddObjectPulse(int entry, int selEntry);
  virtual void StopObjectPulse(int entry);
  virtual void StopAllObjectPulses();
  virtual void RemoveObjectPulse(int entry);
  virtual void StopObjectPulseFast(int entry);
  virtual void UpdateObjectPulses(float dt);

  virtual void ShowObject(const std::wstring& tag, const std::wstring& name, const std::wstring& effect,
                          int alwaysPick);
  virtual void ActivateGroup(const std::wstring& tag, const std::wstring& name, const std::wstring& effect,
                             int alwaysPick);
  virtual void HideObject(const std::wstring& tag, const std::wstring& name);
  virtual void HideComplexObject(const std::wstring& tag, const std::wstring& name);
  virtual void SetSimpleObjectVisible(const std::wstring& tag, const std::wstring& name, int on,
                                      const std::wstring& effect, int reload);
  virtual void SetComplexObjectVisible(const std::wstring& tag, const std::wstring& name, int on,
                                       const std::wstring& effect, int reload);
  // Appends every piece of the scene's object to a new progress entry.
  virtual bool CollectComplexPieces(const std::wstring& tag, SSadanieComplex& entry);
  virtual bool IsComplexObjectOpen(const std::wstring& tag, const std::wstring& name);

  // The click road. kind is L"simple", L"complex" or null; tag and name
  // are those of the interactive object or null.
  virtual int RunHoverActions(int index, const wchar_t* kind, const wchar_t* tag, const wchar_t* name);
  virtual int RunClickActions(int index, const wchar_t* kind, const wchar_t* tag, const wchar_t* name);
  virtual int DefaultSimpleClick(int index, const std::wstring& tag, const std::wstring& name);
  virtual int DefaultComplexClick(int index, const std::wstring& tag, const std::wstring& name);
  virtual bool TestClickActions(int index, const wchar_t* kind, const wchar_t* tag, const wchar_t* name,
                                const SActionStep* pattern, int flags);
  virtual bool TestDefaultSimpleClick(int index, const std::wstring& tag, const std::wstring& name,
                                      const SActionStep* pattern, int flags);
  virtual bool TestDefaultComplexClick(int index, const std::wstring& tag, const std::wstring& name,
                                       const SActionStep* pattern, int flags);
  virtual int OnSimpleObjectMouse(int index, int button);
  virtual int OnComplexObjectMouse(int index, int button);
  virtual int OnPlainObjectMouse(int index, int button);
  virtual int OnObjectMouse(int index, int button, qvxgame::CMouseCursor* cursor);
  virtual void SetCursorForTag(const std::wstring& tag, int index);
  virtual void SetCursorForComplexTag(const std::wstring& tag);
  virtual int UpdateCursorObjects(float dt, qvxgame::CMouseCursor* cursor, bool noPick);
  virtual void ShowHintAtObject(int index, qvxgame::CBaseGeometryObject* target, int flight);
  virtual bool IsCursorOverUi(qvxgame::CMouseCursor* cursor);
  virtual bool IsActionOfObject(const std::wstring& action, const wchar_t* kind, const wchar_t* tag,
                                const wchar_t* name, const wchar_t* clickArea);

  // A mini-game hosted in the scene (mode 1) and the developer keys and words.
  virtual void UpdateMiniGame(float dt, qvxgame::CMouseCursor* cursor);
  virtual void RenderMiniGame();
  virtual int EndMiniGame(const std::wstring& name);
  virtual void UpdateCheats();
  virtual bool ReadCheatKeys(std::wstring& word);
  virtual int ApplyCheat(const std::wstring& word);
  virtual int DebugCommand(const std::vector<std::wstring>& words);
  virtual int DebugAddItems();
  // ==== end scene14 operations =================================================

  // ==== scene15: hint search (operations) =======================================
  // What counts as work in a scene, and the candidate lists the hints walk.
  // Groups are found by exact tag; objects and pieces walk in list order.
  virtual bool AddHintCandidate(const std::wstring& tag, const std::wstring& name, std::vector<int>& list, int value,
                                const wchar_t* kind);
  virtual int CountActivePieceObjects(bool skipAreaTest);
  virtual int CountActiveFindObjects();
  virtual int CountActivePushObjects();
  virtual int CountActiveMouseObjects(bool clickTest);
  virtual bool HasActiveObjects() { return false; }
  // A held item let go over the scene at a world point: true when the scene
  // takes it there. The panel told that an item left the cursor. Plain
  // scenes neither take items nor care.
  virtual bool PositionHeldItem(const std::wstring&, const qvxmath::Vec3&) { return false; }
  virtual void OnPanelItemCleared(const std::wstring&) {}

  // One member of a candidate list.
  struct SHintCandidate {
    int Entry = -1;
    std::wstring Name;
    std::wstring Text;
  };
  using HintList = std::vector<SHintCandidate>;
  bool IsSimpleOpen(const std::wstring& tag, const std::wstring& name, std::wstring* text = nullptr) const;
  bool IsComplexOpen(const std::wstring& tag, const std::wstring& name, const SSadanieComplex** entry) const;
  bool IsHintClickable(int entry, const wchar_t* kind, const std::wstring& tag, const std::wstring& name);
  HintList CollectPickTargets();
  HintList CollectHogTargets();
  // heldName: an open object of that name joins without a click test.
  HintList CollectSfindCandidates(const std::wstring& heldName);
  HintList CollectSpushCandidates();
  HintList CollectRegionTargets(const wchar_t* kind);
  // panelItems: names in the panel's second push list count as owned;
  // miniGame: the click test asks for a Run MiniGame step.
  HintList CollectPushCandidates(bool panelItems, bool miniGame);
  HintList CollectHpushCandidates();
  HintList CollectTipObjects(const std::wstring& tag);
  HintList CollectMouseTargets();
  // Keeps the members whose item is known (tips false) or has a tip (true).
  static void FilterPushItems(HintList& list, bool tips);
  // The hint's ways of showing: a flight to a member drawn from the list.
  int DrawHint(const HintList& list) const;
  virtual void ShowHintItem(const std::wstring& name);
  std::wstring GetHintHeldName();
  // ==== end scene15 operations ====================================================

  // ---- members ---------------------------------------------------------------------
  CBaseEpisod* Episode = nullptr;
  CBaseBack* Parent = nullptr;
  int Busy = 0;
  int InputBlocked = 0;
  std::vector<int> ModeQueue;
  std::vector<SBackObject> ObjectTable;
  std::map<std::wstring, int> ObjectIndexByName;
  std::map<std::wstring, int> ObjectIndexByTriangle;
  std::map<std::wstring, std::vector<SSimpleObject>> SimpleGroups;
  std::map<std::wstring, std::vector<SComplexObject>> ComplexGroups;
  qvxmath::Mat4 SceneMatrix;
  int AlphaOff = 0;
  qvxgame::CParticleSystem* GlintSystem = nullptr;  // not owned
  CBaseMiniGame* HostedMiniGame = nullptr;
  qvxgame::CBaseGeometryObject* PanelObject = nullptr;  // not owned
  std::vector<SPathObject> PathObjects;
  std::vector<SRunningPath> RunningPaths;
  std::vector<SPathWait> PathWaits;
  int FindCheat = 0;
  qvxgame::CGManagerAmbientSound* MusicManager = nullptr;
  qvxgame::CGManagerAmbientSound* AmbientManager = nullptr;
  qvxgame::CGManagerSound* SoundEffectManager = nullptr;
  std::vector<SActionStep> DelayedSteps;
  int TableLoaded = 0;
  int EffectsLoaded = 0;
  std::wstring XmlPath;
  std::wstring FileRender;
  std::wstring FileTriangle;
  qvxgame::CGUIForm* Form = nullptr;
  int HintShown = 0;
  int WrongItemTip = 0;
  float PortalOffsetZ = 0.0f;
  std::vector<std::wstring> RunningActions;

  // ==== scene13: actions, start, modes, sounds (members) =======================
  std::vector<SWaitStep> WaitSteps;
  std::vector<SCameraMove> CameraMoves;
  std::vector<std::wstring> ItemMenuNames;
  std::wstring TutorialName;
  CHintMenu* TutorialDialog = nullptr;  // the box of the tutorial mode; not owned
  std::vector<SZoomObject> ZoomObjects;
  int ZoomState = 0;  // 0 none, 1 zooming in, 2 zoomed, 3 zooming out
  float ZoomProgress = 0.0f;
  float ZoomScale = 1.0f;
  float OverlayScale = 1.0f;
  float ZoomSpeed = 1.0f;
  int ShowZoomOverlay = 1;
  float ScaleFrom = 1.0f, ScaleTo = 1.0f, ScaleNow = 1.0f;
  float OverlayScaleFrom = 2.0f, OverlayScaleTo = 2.0f, OverlayScaleNow = 2.0f;
  qvxmath::Vec3 PanFrom, PanTo, PanNow;
  qvxmath::Vec3 OverlayOffset;
  qvxgame::CStaticObject3D* ZoomOverlay = nullptr;  // the panel's
  int ZoomHoldState = 0;                            // 0 none, 1 zooming in, 2 holding, -1 zooming out
  float ZoomHoldTimer = 0.0f;
  qvxgame::CBaseObject* DimmerModel = nullptr;  // the panel's
  int DimmerState = 0;                          // 0 off, 1 in, 2 shown, -1 out
  float DimmerLevel = 1.0f;
  float DimmerMaxAlpha = 1.0f;
  qvxgame::CBaseObject* FadeScreenModel = nullptr;  // the panel's
  int FadeScreenState = 0;                          // 0 off, 1 to dark, 2 dark, -1 back
  float FadeScreenLevel = 1.0f;
  std::vector<SObjectFade> ObjectFades;
  std::vector<SNamedFloat> NamedFloats;
  std::vector<SRandomAmbientSound> RandomAmbientSounds;
  int MorphShown = 0;
  // The level's: the close-up a dry run would open, and the object a
  // close-up opens from.
  std::wstring DryRunRegion;
  std::wstring OpenFromObject;
  // ==== end scene13 members ======================================================

  // ==== scene14: interactive groups, glints, pulses, picking (members) =========
  std::vector<SObjectGlint> Glints;
  std::vector<SObjectPulse> Pulses;
  qvxgame::CParticleSystem* SceneParticleSystem = nullptr;  // the panel's
  // ==== end scene14 members ======================================================

 protected:
  // ==== scene14 (protected): what the click road asks of its neighbours =========
  // A scene action and a chapter action (the chapter's answer is 1 without
  // one); run mode 0 runs, 1 only tests.
  virtual int RunRoadSceneAction(const std::wstring& name, int mode, const SActionStep* pattern, int flags);
  virtual int RunRoadEpisodeAction(const std::wstring& name, int mode, const SActionStep* pattern, int flags);
  // The game panel; every call does nothing (and answers the quiet value)
  // without one.
  virtual bool HasRoadPanel();
  virtual bool IsRoadCursorEmpty();
  virtual std::wstring GetRoadCursorItemName();
  virtual void RoadTakeItem(const std::wstring& name, qvxgame::CBaseGeometryObject* object);
  virtual void RoadReturnItem(int how);
  virtual void RoadSetCursorKind(int kind, qvxgame::CBaseGeometryObject* arrow, qvxgame::CBaseGeometryObject* area);
  virtual bool IsRoadMouseOverPanel(qvxgame::CMouseCursor* cursor);
  virtual void RoadStartHintFlight(const qvxmath::Vec3& point, qvxgame::CBaseGeometryObject* target, int flight);
  virtual void RoadSetHogList(const std::wstring& hog);
  virtual void RoadDeleteHogPushPredmet();
  // The tutorial box's 2D rectangle while the tutorial mode shows one.
  virtual bool GetRoadTutorialRect(float& left, float& top, float& right, float& bottom);
  virtual void RoadShowTip(const std::wstring& text);
  virtual void RoadShowItemTip(const std::wstring& item);
  // A press on an object ends a magnifier hold at once.
  virtual void RoadEndZoomHold();
  virtual bool IsRoadButtonPressed();
  virtual void PlayRoadClickSound();
  // Opens an entry: visibility, click area, state, always-pick, transforms
  // and the saved state.
  void OpenEntry(int index, int visible, int alwaysPick, bool setAlwaysPick);
  void RetireEntry(int index);
  void CountRegionDone();
  void ReloadEntryTransforms(SBackObject& entry, bool reloadObject);
  // The developer word "form": a new form read again from the scene's
  // "_form" file; false when that file exists and fails to load.
  bool ReloadForm();
  // ==== end scene14 (protected) ===================================================

 protected:
  // ==== scene13 (protected) ======================================================
  // The level's runner: its close-ups (in the level's order) are asked first.
  int RunActionWithRegions(const std::wstring& name, int mode, const SActionStep* filter, int mask,
                           const std::vector<CBaseBack*>& regions);
  // The level's and the close-up's executors; "result" is the close-up's
  // stored close result.
  bool ExecuteLevelAction(SActionStep* step, int mode, bool randomize);
  bool ExecuteRegionAction(SActionStep* step, int mode, bool randomize, int& result);
  // The runner's body shared by scenes and levels.
  int RunBackActionBody(const std::wstring& name, int mode, const SActionStep* filter, int mask,
                        const std::vector<CBaseBack*>* regions);
  int RunBackActionSteps(const std::wstring& name, int mode, const SActionStep* filter, int mask,
                         const std::vector<CBaseBack*>* regions);
  int CallOnAction(const std::wstring& name, int mode);
  // The body of both branch runners: the conditions tested by "holds"; with
  // resultWhenRunning the branch's result is stored even when its name is
  // already running.
  using BranchTest = bool (CBaseBack::*)(const SActionCondition&, const SActionGroup&);
  bool RunBranchIf(BranchTest holds, bool resultWhenRunning, const SActionIf& branch, SActionGroup& group,
                   const std::wstring& branchName, int& result, int mode, const SActionStep* filter, int mask);
  // The executor's handlers, one for each verb and type pair of a step; a
  // new step kind is one row in its table and one handler.
  struct SStepCells;
  // Conditions that ask the chapter or the panel; false when not one of
  // theirs, else "out" holds the positive answer.
  bool CheckOutsideCondition(const SActionCondition& condition, bool& out);
  void ApplyZoomView(bool placeOverlay, bool regionOffset);
  void DrawStepDelay(SActionStep& step);
  void PlayTipSound();
  // The game panel's operations the scene calls; nothing without a panel.
  void ReturnPanelItem(int how);
  void StopPanelHint();
  // Runs an action of the chapter (run mode, no filter); nothing without one.
  void RunChapterAction(const std::wstring& name);
  // The dimmers and the zoom hole overlay are the panel's; taken at start.
  void TakePanelOverlays();
  // The glints and pulses of the interaction groups are emptied.
  virtual void ClearGlintsAndPulses();
  // ==== end scene13 (protected) ===================================================

  // Deletes an entry's render object unless the form owns it.
  void DropObject(SBackObject& entry);
  // The saved-state accessors choose the level's or the close-up's record.
  const wchar_t* SaveName() const { return mName.c_str(); }
  const wchar_t* ParentName() const;
  const wchar_t* EntryName(int index) const;
  const wchar_t* EntryAltName(int index) const;
  // The 2D height of the interface, for the portal click areas.
  virtual float GetHeight2D() const;

 private:
  void ApplyPathStart(const SPathObject& path);
  void ApplyPathEnd(const SPathObject& path);
  void AttachPathObjects(SPathObject& path);
  bool LoadParticleEffectFromFile(SBackObject& entry, const TiXmlElement* properties, const std::wstring& modelFile,
                                  const std::wstring& nameObj);
  void LogInvalidCast(const std::wstring& name) const;
};

template <class T>
T* CBaseBack::GetPointObject(const std::wstring& name) {
  qvxgame::CBaseGeometryObject* object = GetObjectByName(name);
  if (object == nullptr) return nullptr;
  if (T* typed = EffectCast<T>(object)) return typed;
  LogInvalidCast(name);
  return nullptr;
}
