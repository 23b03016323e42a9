#pragma once
// A full scene of the story: one room with its close-ups and its portals to
// other levels. It runs the fixed per-frame update and draw order the
// chapter drives, opens one close-up at a time over itself, fades out a clip
// that ends over it, and carries many scene operations to its close-ups.
#include <map>
#include <string>
#include <vector>

#include "Levels/BaseBack.h"
#include "Levels/LevelEpisodeLink.h"

class CBaseRegion;

struct SPortal {
  int Hovered = 0;  // the cursor is on the portal this frame
  int Entry = -1;
};

class CBaseLevel : public CBaseBack {
 public:
  CBaseLevel();
  ~CBaseLevel() override;

  // ---- the level's own operations --------------------------------------------------
  virtual void StartRegionObjectGlint(const std::wstring& tag, const SSimpleObject& object);
  virtual void UpdateCursor(float dt, qvxgame::CMouseCursor* cursor);
  virtual void OnUpdate(float dt, qvxgame::CMouseCursor* cursor);
  virtual void UpdateRegion(float dt, qvxgame::CMouseCursor* cursor);
  virtual void UpdateRegionAmbience(float dt);
  virtual void RenderRegion();
  virtual void RenderRegionTop();
  virtual void ResetCursor();
  virtual void RenderFadingClip();
  virtual void AddPortal(int entry);
  virtual void RemovePortal(int entry);
  virtual void SetPortalHovered(int entry);
  virtual void UpdateLevelExtras(float dt);
  virtual void ClearPortalHover();
  virtual bool RegionHasWork(const std::wstring& regionObject, int flag);
  // scene15: the hint search and hint display of a level.
  virtual int CountActiveMouseObjectsAll();
  virtual int ShowHint(int flags);
  virtual int CountActiveMorphObjects();
  bool AddHintCandidate(const std::wstring& tag, const std::wstring& name, std::vector<int>& list, int value,
                        const wchar_t* kind) override;
  int CountActivePieceObjects(bool skipAreaTest) override;
  int CountActivePushObjects() override;
  bool HasActiveObjects() override;
  // Both go to the close-ups only: the first that takes the item answers.
  bool PositionHeldItem(const std::wstring& item, const qvxmath::Vec3& point) override;
  void OnPanelItemCleared(const std::wstring& item) override;
  // The close-up the region object opens (found by dry runs), null when none.
  CBaseRegion* FindHintRegion(const std::wstring& regionObject);
  // The map's part of the hint's way out. FindHintRoute answers false when
  // there is no map; otherwise route is the object of this level that leads
  // one step toward the nearest location with work (empty when none) and
  // length the route's number of steps. ShowHintOnMap opens the map with
  // the route's target marked.
  virtual bool FindHintRoute(std::wstring& route, int& length);
  virtual void ShowHintOnMap();
  // The hint's last step: the map, the exit object or its click area.
  int ShowWayOut();
  virtual void UpdateRegionGlints();
  virtual void RenderWithoutPanel();
  virtual void RenderObjectsAndPanel();
  virtual void UpdateLevelObjects(float dt);
  virtual void UpdatePassive(float dt, qvxgame::CMouseCursor* cursor);
  virtual int IsTriangleVisibleAnywhere(const std::wstring& name);
  virtual void RenderRegionExtra();
  virtual int GetShowEpisodeOverlay() const { return ShowEpisodeOverlay; }
  virtual void SetShowEpisodeOverlay(int flag) { ShowEpisodeOverlay = flag; }
  // The frame; always 0.
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;

  // What the chapter drives this level through.
  IEpisodeLevel& GetEpisodeLink() { return EpisodeLink; }

  // ---- overrides -------------------------------------------------------------------
  bool LoadLogicInfo(const TiXmlElement* level) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
  int ResetBack(CBaseEpisod* episode, CBaseBack* parent) override;
  int StartBack(int flags) override;
  bool RefreshObjects() override;
  bool ReInit() override;
  void ReLoadTexts() override;
  void OnStepForward(const std::wstring& step) override;
  void OnStepBack(const std::wstring& step) override;
  void ResetSimpleObject(const std::wstring& tag, SSimpleObject& object) override;
  int RunAction(const std::wstring& name, int mode, const SActionStep* filter, int mask) override;
  int RunActionInRegion(const std::wstring& region, const std::wstring& name, int mode, const SActionStep* filter,
                        int mask) override;
  int RunBackActionInRegion(const std::wstring& region, const std::wstring& name, int mode, const SActionStep* filter,
                            int mask) override;
  bool FindAction(const std::wstring& name, SActionGroup*& out) override;
  // Steps run through the level's executor (close-ups, dry runs, hints).
  bool ExecuteAction(SActionStep* step, int mode, bool randomize) override;
  bool HasAction(const std::wstring& name) override;
  int RunHoverActions(int index, const wchar_t* kind, const wchar_t* tag, const wchar_t* name) override;
  int RunClickActions(int index, const wchar_t* kind, const wchar_t* tag, const wchar_t* name) override;
  void SetCursorForTag(const std::wstring& tag, int index) override;
  void PushMode(int mode, int arg) override;
  void ActivateMode(int arg) override;
  void CloseMode(int arg) override;
  bool OpenRegion(const std::wstring& name, bool openOption, bool showFrame, bool onTop, bool fromObject) override;
  using CBaseBack::CloseRegion;
  virtual int CloseRegion(int arg);
  void StopAll() override;
  void ShowObject(const std::wstring& tag, const std::wstring& name, const std::wstring& effect,
                  int alwaysPick) override;
  void ActivateGroup(const std::wstring& tag, const std::wstring& name, const std::wstring& effect,
                     int alwaysPick) override;
  void HideObject(const std::wstring& tag, const std::wstring& name) override;
  void HideComplexObject(const std::wstring& tag, const std::wstring& name) override;
  void SetSimpleObjectVisible(const std::wstring& tag, const std::wstring& name, int on, const std::wstring& effect,
                              int reload) override;
  void SetComplexObjectVisible(const std::wstring& tag, const std::wstring& name, int on, const std::wstring& effect,
                               int reload) override;
  bool CollectComplexPieces(const std::wstring& tag, SSadanieComplex& entry) override;
  bool IsComplexObjectOpen(const std::wstring& tag, const std::wstring& name) override;
  void SetObjectUpdateEverywhere(const std::wstring& name, int value) override;
  bool IsObjectUpdateAnywhere(const std::wstring& name) override;
  // Addressed to the level itself (empty region) or to the close-up of that
  // exact name; an unknown close-up does nothing and answers false.
  void SetObjectUpdateInRegion(const std::wstring& region, const std::wstring& name, int value) override;
  void SetObjectRender2DInRegion(const std::wstring& region, const std::wstring& name, int value) override;
  void SetObjectTopRenderInRegion(const std::wstring& region, const std::wstring& name, int value) override;
  void SetObjectVisibleInRegion(const std::wstring& region, const std::wstring& name, int on, const wchar_t* effect,
                                bool reload) override;
  void SetTriangleVisibleInRegion(const std::wstring& region, const std::wstring& name, int value) override;
  void SetSeriesVisibleInRegion(const std::wstring& region, const std::wstring& prefix, int on, const wchar_t* effect,
                                bool reload, int first, int last) override;
  void SetSeriesTriangleVisibleInRegion(const std::wstring& region, const std::wstring& prefix, int on, int first,
                                        int last) override;
  bool IsObjectUpdateInRegion(const std::wstring& region, const std::wstring& name) override;
  bool IsObjectVisibleInRegion(const std::wstring& region, const std::wstring& name) override;
  bool IsTriangleVisibleInRegion(const std::wstring& region, const std::wstring& name) override;
  bool IsInteractive() const override;
  bool IsIdle() const override;
  int DebugCommand(const std::vector<std::wstring>& words) override;

  // ---- members ---------------------------------------------------------------------
  std::map<std::wstring, CBaseRegion*> ChildRegions;  // not owned
  std::vector<SPortal> Portals;
  std::map<int, int> PortalAreas;        // portal entry -> its "TPOC_" click area
  CBaseRegion* CurrentRegion = nullptr;  // not owned
  int ShowEpisodeOverlay = 1;
  int PanelHidden = 0;
  float FadingClipAlpha = 0.0f;
  CLevelEpisodeLink EpisodeLink{*this};

 protected:
  std::vector<CBaseBack*> RegionList() const;
  // The scene an addressed operation reaches: the level for an empty name,
  // else the close-up of that name, else null.
  CBaseBack* AddressedScene(const std::wstring& region);
};
