#pragma once
// What a chapter asks of the things around it that are built elsewhere: the
// operations it calls on its levels, on the in-game panel, on the
// journal, map and library overlays and on the scroll text window. Each is a small interface; the real
// classes implement it and register themselves in the globals below, and
// tests put stand-ins there. A missing panel or overlay (null) makes every
// call on it do nothing.
#include <string>
#include <vector>

struct SActionStep;
struct SSadanieComplex;
class CBaseEpisod;
class CBaseLevel;
namespace qvxgame {
class CBaseGeometryObject;
class CMouseCursor;
class CParticleSystem;
class CStaticObject3D;
}  // namespace qvxgame
namespace qvxmath {
class Mat4;
class Vec3;
}  // namespace qvxmath

// The scene operations a chapter calls on one of its levels. Each has the
// quiet answer of a level that cannot do it: it starts, answers every action
// without objection and changes nothing; a stand-in overrides only what it
// watches.
class IEpisodeLevel {
 public:
  virtual ~IEpisodeLevel() = default;

  // Life of the level inside the chapter.
  virtual bool InitBack(CBaseEpisod* /*episode*/, CBaseLevel* /*parent*/) { return true; }
  virtual bool ResetBack(CBaseEpisod* /*episode*/) { return true; }
  virtual int StartBack(int /*flags*/) { return 1; }
  virtual void StopAll() {}
  virtual std::wstring GetXmlPath() const { return {}; }
  virtual int DebugCommand(const std::vector<std::wstring>& /*words*/) { return 0; }

  // Actions.
  virtual int RunAction(const std::wstring& name, int mode, const SActionStep* filter, int mask);
  virtual int RunBackAction(const std::wstring& /*name*/, int /*mode*/, const SActionStep* /*filter*/, int /*mask*/) {
    return 1;
  }
  virtual int RunActionInRegion(const std::wstring& /*region*/, const std::wstring& /*name*/, int /*mode*/,
                                const SActionStep* /*filter*/, int /*mask*/) {
    return 1;
  }
  virtual int RunBackActionInRegion(const std::wstring& /*region*/, const std::wstring& /*name*/, int /*mode*/,
                                    const SActionStep* /*filter*/, int /*mask*/) {
    return 1;
  }
  virtual bool HasAction(const std::wstring& /*name*/) { return false; }

  // Per frame and drawing.
  virtual void UpdateLevelObjects(float /*dt*/) {}
  virtual void UpdatePassive(float /*dt*/, qvxgame::CMouseCursor* /*cursor*/) {}
  virtual void RenderRegionExtra() {}
  virtual void RenderObjectsAndPanel() {}
  virtual void RenderWithoutPanel() {}
  virtual bool GetShowEpisodeOverlay() { return true; }
  virtual void CloseRegion(const std::wstring& /*episode*/) {}

  // Sounds of the scene.
  virtual void FadeOutAmbientSounds() {}
  virtual void FadeOutSceneMusic() {}
  virtual void StopAmbientSoundsNow() {}
  virtual void StopSceneMusicNow() {}
  virtual void RestartAmbientSounds() {}
  virtual void RestartSceneMusic() {}
  virtual void UpdateAmbientSounds(float /*dt*/) {}
  virtual void UpdateAmbience(float /*dt*/) {}
  virtual void PauseSoundEffects() {}
  virtual void ResumeSoundEffects() {}
  virtual void StopSoundEffects() {}
  virtual void PauseVideos() {}
  virtual void ResumeVideos() {}
  virtual float GetNamedFloat(const std::wstring& /*name*/) { return 0.0f; }
  virtual void SetNamedFloat(const std::wstring& /*name*/, float /*value*/) {}
  virtual void RemoveNamedFloat(const std::wstring& /*name*/) {}

  // Tasks shown by the scene.
  virtual void ShowObject(const std::wstring& /*tag*/, const std::wstring& /*name*/, const std::wstring& /*effect*/,
                          int /*alwaysPick*/) {}
  virtual void HideObject(const std::wstring& /*tag*/, const std::wstring& /*name*/) {}
  virtual void HideComplexObject(const std::wstring& /*tag*/, const std::wstring& /*name*/) {}
  virtual void SetSimpleObjectVisible(const std::wstring& /*tag*/, const std::wstring& /*name*/, int /*on*/,
                                      const std::wstring& /*effect*/, int /*value*/) {}
  virtual void SetComplexObjectVisible(const std::wstring& /*tag*/, const std::wstring& /*name*/, int /*on*/,
                                       const std::wstring& /*effect*/, int /*value*/) {}
  // Appends the pieces the scene defines for the object; true when it had any.
  virtual bool CollectComplexPieces(const std::wstring& /*tag*/, SSadanieComplex& /*entry*/) { return false; }
  virtual void ActivateGroup(const std::wstring& /*tag*/, const std::wstring& /*name*/, const std::wstring& /*effect*/,
                             int /*alwaysPick*/) {}
  virtual void SetObjectUpdateEverywhere(const std::wstring& /*name*/, int /*on*/) {}

  // Objects addressed in the level (empty region) or one of its close-ups.
  virtual void SetObjectUpdateInRegion(const std::wstring& /*region*/, const std::wstring& /*name*/, int /*on*/) {}
  virtual void SetObjectRender2DInRegion(const std::wstring& /*region*/, const std::wstring& /*name*/, int /*on*/) {}
  virtual void SetObjectTopRenderInRegion(const std::wstring& /*region*/, const std::wstring& /*name*/, int /*on*/) {}
  virtual void SetObjectVisibleInRegion(const std::wstring& /*region*/, const std::wstring& /*name*/, int /*on*/,
                                        const std::wstring& /*effect*/, int /*value*/) {}
  virtual void SetTriangleVisibleInRegion(const std::wstring& /*region*/, const std::wstring& /*name*/, int /*on*/) {}
  virtual void SetSeriesVisibleInRegion(const std::wstring& /*region*/, const std::wstring& /*prefix*/, int /*i1*/,
                                        const std::wstring& /*effect*/, int /*i2*/, int /*i3*/, int /*i4*/) {}
  virtual void SetSeriesTriangleVisibleInRegion(const std::wstring& /*region*/, const std::wstring& /*prefix*/,
                                                int /*i1*/, int /*i2*/, int /*i3*/) {}
  virtual bool IsObjectUpdateInRegion(const std::wstring& /*region*/, const std::wstring& /*name*/) { return false; }
  virtual bool IsObjectVisibleInRegion(const std::wstring& /*region*/, const std::wstring& /*name*/) { return false; }
  virtual bool IsTriangleVisibleInRegion(const std::wstring& /*region*/, const std::wstring& /*name*/) { return false; }
  virtual int IsTriangleVisibleAnywhere(const std::wstring& /*name*/) { return 0; }
  virtual void DecrementRegionBeg(const std::wstring& /*region*/) {}
  virtual void DecrementRegionEnd(const std::wstring& /*region*/) {}

  // Questions of the panel and the hint.
  virtual bool HasActiveObjects() { return false; }
  virtual int ShowHint(int /*flags*/) { return 0; }
  virtual int IsIdle() { return 0; }
  virtual bool IsInteractive() { return false; }
  virtual bool PositionHeldItem(const std::wstring& /*item*/, const qvxmath::Vec3& /*point*/) { return false; }
  virtual int GetMode() { return 0; }
  virtual bool IsItemMenuOpen() { return false; }
  virtual bool OpenItemMenu(const std::wstring& /*item*/) { return false; }
  virtual void OnPanelItemCleared(const std::wstring& /*item*/) {}
};

// The level's chapter operations; a null level answers quietly.
IEpisodeLevel& EpisodeLevelOf(CBaseLevel* level);

// The in-game panel's operations a chapter calls.
class IEpisodePanel {
 public:
  virtual ~IEpisodePanel() = default;
  virtual qvxgame::CStaticObject3D* GetScreenDimmer() = 0;
  virtual void ClearItemLists() = 0;
  virtual void SetEpisode(CBaseEpisod* episode) = 0;
  virtual void ReturnItem(int how) = 0;
  virtual void AddSimpleObject(const std::wstring& item, const std::wstring& source) = 0;
  virtual void DeleteSimpleObject(const std::wstring& item) = 0;
  virtual void SetCursorByName(const std::wstring& name) = 0;
  virtual void TakeItem(const std::wstring& item) = 0;
  virtual bool IsCursorItem(const std::wstring& item) = 0;
  virtual bool IsCursorEmpty() = 0;
  virtual bool MarkHogObjectFound(const std::wstring& hog, int id, int value) = 0;
  virtual void SetHogList(const std::wstring& hog) = 0;
  virtual void Update(float dt, qvxgame::CMouseCursor* cursor) = 0;
  virtual void Render() = 0;
  virtual void RenderTopLayer() = 0;
  virtual void RenderCursorItem() = 0;

  // What the scene's steps and start ask of the panel. Each has the quiet
  // answer of a panel that cannot do it, so a stand-in needs only the
  // operations it watches.
  // The panel mode by its exact name ("push", "hog", "minigame", "dialog",
  // "hpush", "hog2", "dialog2"); any other name keeps the mode.
  virtual void SetMode(const std::wstring& /*mode*/, const std::wstring& /*argument*/) {}
  // The talk script of a dialog: loaded from the file, and marked as ended.
  virtual void StartDialogScript(const std::wstring& /*file*/) {}
  virtual void EndDialogScript() {}
  virtual void ShowJournalGlow(int /*withSound*/) {}
  virtual void ShowCollectionPlaque() {}
  // The two push lists of hidden-object scenes; the second one's item flies
  // in from the point when hasPosition is set.
  virtual void AddHogPushPredmet(const std::wstring& /*item*/) {}
  virtual void AddHog2PushPredmet(const std::wstring& /*item*/, const qvxmath::Vec3& /*from*/, bool /*hasPosition*/) {}
  // Stops the running hint flights and the hint on an inventory item.
  virtual void StopHint() {}
  // The darkening quads a scene fades with (the full-screen fade, the level
  // dimmer, the close-up dimmer) and the zoom hole overlay; owned by the panel.
  virtual qvxgame::CStaticObject3D* GetBackDimmer() { return nullptr; }
  virtual qvxgame::CStaticObject3D* GetLevelDimmer() { return nullptr; }
  virtual qvxgame::CStaticObject3D* GetRegionDimmer() { return nullptr; }
  virtual qvxgame::CStaticObject3D* GetHoleOverlay() { return nullptr; }
  // The found-item window: false when it cannot open; the update answers -1
  // to take the item and -2 once closed (also when there is no window).
  virtual bool ShowFoundItem(const std::wstring& /*item*/) { return false; }
  virtual int UpdateFoundItemWindow(float /*dt*/, qvxgame::CMouseCursor* /*cursor*/) { return -2; }
  virtual void RenderFoundItemWindow() {}

  // What the scenes ask of the panel, the one route from a level or a
  // close-up to it; each has the quiet answer of a missing panel.
  // A level's start, the panel's own per-frame work and the hint's flight.
  virtual void Restart() {}
  virtual void UpdatePanel(float /*dt*/, qvxgame::CMouseCursor* /*cursor*/) {}
  virtual int RenderHint(const qvxmath::Mat4& /*view*/) { return 0; }
  virtual void ClearFoundTexts() {}
  // The particle and glint systems the panel keeps for the level and for a close-up.
  virtual qvxgame::CParticleSystem* GetLevelParticleSystem() { return nullptr; }
  virtual qvxgame::CParticleSystem* GetLevelGlintSystem() { return nullptr; }
  virtual qvxgame::CParticleSystem* GetRegionParticleSystem() { return nullptr; }
  virtual qvxgame::CParticleSystem* GetRegionGlintSystem() { return nullptr; }
  // The cursor: what it holds, taking a scene object into it, its shape over
  // the scene, and whether it is over the panel.
  virtual std::wstring GetCursorItemName() { return {}; }
  virtual bool HasCursorItem() { return false; }
  virtual void TakeSceneItem(const std::wstring& /*item*/, qvxgame::CBaseGeometryObject* /*object*/) {}
  virtual void SetCursorKind(int /*kind*/, qvxgame::CStaticObject3D* /*arrow*/,
                             qvxgame::CBaseGeometryObject* /*area*/) {}
  virtual bool IsMouseOverPanel(qvxgame::CMouseCursor* /*cursor*/, int /*includeCentre*/) { return false; }
  // Hints.
  virtual void StartHintFlight(const qvxmath::Vec3& /*target*/, qvxgame::CBaseGeometryObject* /*object*/,
                               int /*flight*/) {}
  virtual void ShowHintOnItem(const std::wstring& /*item*/) {}
  virtual void RechargeHintNow() {}
  // The hidden-object push lists.
  virtual bool IsHog2PushItem(const std::wstring& /*item*/) { return false; }
  virtual void DeleteHogPushPredmet() {}
  // Where an item of the panel's list (or, with scroll set, a scroll) is
  // shown; the origin without a panel.
  virtual qvxmath::Vec3 GetItemPosition(const std::wstring& item, int scroll);
};

// The journal, map and library drawn over the level.
class IEpisodeOverlay {
 public:
  virtual ~IEpisodeOverlay() = default;
  virtual void Open(CBaseEpisod* episode) = 0;
  virtual void Close() = 0;
  // Non-zero when the open form asks to be closed.
  virtual int Update(float dt, qvxgame::CMouseCursor* cursor) = 0;
  // Non-zero when the opening or closing fade has finished (the map answers
  // 2 when it closed for a travel).
  virtual int UpdateFade(float dt) = 0;
  virtual void Render() = 0;
};

class IEpisodeMap : public IEpisodeOverlay {
 public:
  virtual void SetCurrentLocation(const std::wstring& scenePath) = 0;
  virtual void RunPendingTravel() = 0;
};

// The scroll text window shown when a story scroll is picked up.
class IEpisodeDataWindow {
 public:
  virtual ~IEpisodeDataWindow() = default;
  // Opens on the scroll's text; with fromPoint set it flies in from the
  // world point (x, y, z).
  virtual void Show(float x, float y, float z, bool fromPoint, int textNumber) = 0;
};

extern IEpisodePanel* mEpisodePanel;
extern IEpisodeDataWindow* mEpisodeDataWindow;
extern IEpisodeOverlay* mEpisodeJournal;
extern IEpisodeMap* mEpisodeMap;
extern IEpisodeOverlay* mEpisodeLibrary;

// Number of labels of the hidden-object list the panel shows: 8 for "hog"
// objects, 4 for "hog2" objects; set by the scene before it asks.
extern int mHogListSize;
