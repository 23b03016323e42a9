/*
 * Stands between the chapter, which calls through the IEpisodeLevel interface, and one CBaseLevel,
 * which holds the scene state. A call comes in with the interface's argument types and reaches the
 * level through the stored reference; the link itself keeps no other data. CBaseLevel builds its
 * link as a member from *this and hands it out through GetEpisodeLink, so both live and end
 * together. BaseLevel.h includes this header before it defines CBaseLevel, so bodies that call
 * into the level need a place where the full class is known.
 */
#pragma once
// The chapter's view of a level: every chapter operation carried over to the
// level's own scene operations, adapting the argument forms where the two
// differ. A level owns one; EpisodeLevelOf hands it out.
#include <string>
#include <vector>

#include "Logic/EpisodeServices.h"

class CLevelEpisodeLink : public IEpisodeLevel {
 public:
  // Runs while the level is still being constructed, before the constructor of a class such as
  // CLevel_1 has run. It may therefore only bind the reference; calling the level from here would
  // reach an unfinished object.
  explicit CLevelEpisodeLink(CBaseLevel& level) : mLevel(level) {}

  bool InitBack(CBaseEpisod* episode, CBaseLevel* parent) override;
  // The level's own ResetBack also takes a parent scene, which the chapter does not pass here.
  bool ResetBack(CBaseEpisod* episode) override;
  int StartBack(int flags) override;
  void StopAll() override;
  std::wstring GetXmlPath() const override;
  int DebugCommand(const std::vector<std::wstring>& words) override;

  int RunAction(const std::wstring& name, int mode, const SActionStep* filter, int mask) override;
  int RunBackAction(const std::wstring& name, int mode, const SActionStep* filter, int mask) override;
  int RunActionInRegion(const std::wstring& region, const std::wstring& name, int mode, const SActionStep* filter,
                        int mask) override;
  int RunBackActionInRegion(const std::wstring& region, const std::wstring& name, int mode, const SActionStep* filter,
                            int mask) override;
  bool HasAction(const std::wstring& name) override;

  void UpdateLevelObjects(float dt) override;
  void UpdatePassive(float dt, qvxgame::CMouseCursor* cursor) override;
  void RenderRegionExtra() override;
  void RenderObjectsAndPanel() override;
  void RenderWithoutPanel() override;
  // The level keeps this flag as an int that starts at 1; as a bool, zero is false and any other
  // value is true.
  bool GetShowEpisodeOverlay() override;
  // CBaseLevel adds a CloseRegion taking an int, which would hide the inherited overloads by name;
  // its using declaration keeps them reachable through a CBaseLevel reference.
  void CloseRegion(const std::wstring& episode) override;

  void FadeOutAmbientSounds() override;
  void FadeOutSceneMusic() override;
  void StopAmbientSoundsNow() override;
  void StopSceneMusicNow() override;
  void RestartAmbientSounds() override;
  void RestartSceneMusic() override;
  void UpdateAmbientSounds(float dt) override;
  void UpdateAmbience(float dt) override;
  void PauseSoundEffects() override;
  void ResumeSoundEffects() override;
  void StopSoundEffects() override;
  void PauseVideos() override;
  void ResumeVideos() override;
  float GetNamedFloat(const std::wstring& name) override;
  void SetNamedFloat(const std::wstring& name, float value) override;
  void RemoveNamedFloat(const std::wstring& name) override;

  void ShowObject(const std::wstring& tag, const std::wstring& name, const std::wstring& effect,
                  int alwaysPick) override;
  void HideObject(const std::wstring& tag, const std::wstring& name) override;
  void HideComplexObject(const std::wstring& tag, const std::wstring& name) override;
  void SetSimpleObjectVisible(const std::wstring& tag, const std::wstring& name, int on, const std::wstring& effect,
                              int value) override;
  void SetComplexObjectVisible(const std::wstring& tag, const std::wstring& name, int on, const std::wstring& effect,
                               int value) override;
  bool CollectComplexPieces(const std::wstring& tag, SSadanieComplex& entry) override;
  void ActivateGroup(const std::wstring& tag, const std::wstring& name, const std::wstring& effect,
                     int alwaysPick) override;
  void SetObjectUpdateEverywhere(const std::wstring& name, int on) override;

  void SetObjectUpdateInRegion(const std::wstring& region, const std::wstring& name, int on) override;
  void SetObjectRender2DInRegion(const std::wstring& region, const std::wstring& name, int on) override;
  void SetObjectTopRenderInRegion(const std::wstring& region, const std::wstring& name, int on) override;
  // The level's version takes the effect as a wchar_t pointer and its last argument as a bool, so
  // a value of 2 means the same as 1 there.
  void SetObjectVisibleInRegion(const std::wstring& region, const std::wstring& name, int on,
                                const std::wstring& effect, int value) override;
  void SetTriangleVisibleInRegion(const std::wstring& region, const std::wstring& name, int on) override;
  // By position these match the level's on, effect, reload, first and last: 1, an effect, 0, 3, 7
  // means show, no reload, first 3, last 7.
  void SetSeriesVisibleInRegion(const std::wstring& region, const std::wstring& prefix, int i1,
                                const std::wstring& effect, int i2, int i3, int i4) override;
  // With no effect or reload argument, i2 and i3 are first and last here, whereas i2 above is the
  // reload flag.
  void SetSeriesTriangleVisibleInRegion(const std::wstring& region, const std::wstring& prefix, int i1, int i2,
                                        int i3) override;
  bool IsObjectUpdateInRegion(const std::wstring& region, const std::wstring& name) override;
  bool IsObjectVisibleInRegion(const std::wstring& region, const std::wstring& name) override;
  bool IsTriangleVisibleInRegion(const std::wstring& region, const std::wstring& name) override;
  int IsTriangleVisibleAnywhere(const std::wstring& name) override;
  void DecrementRegionBeg(const std::wstring& region) override;
  void DecrementRegionEnd(const std::wstring& region) override;

  bool HasActiveObjects() override;
  int ShowHint(int flags) override;
  // The level answers with a bool, so idle arrives here as 1 and busy as 0.
  int IsIdle() override;
  bool IsInteractive() override;
  bool PositionHeldItem(const std::wstring& item, const qvxmath::Vec3& point) override;
  int GetMode() override;
  bool IsItemMenuOpen() override;
  bool OpenItemMenu(const std::wstring& item) override;
  void OnPanelItemCleared(const std::wstring& item) override;

 private:
  // Not owned, and a reference cannot be rebound, so a link serves the same level for its whole
  // life.
  CBaseLevel& mLevel;
};
