#include "Logic/EpisodeServices.h"

#include "Levels/BaseLevel.h"
#include "Logic/ActionStep.h"

IEpisodePanel* mEpisodePanel = nullptr;
IEpisodeDataWindow* mEpisodeDataWindow = nullptr;
IEpisodeOverlay* mEpisodeJournal = nullptr;
IEpisodeMap* mEpisodeMap = nullptr;
IEpisodeOverlay* mEpisodeLibrary = nullptr;
int mHogListSize = 8;

namespace {

// A level with no chapter operations of its own: it starts, answers every
// action without objection and changes nothing.
class CQuietEpisodeLevel final : public IEpisodeLevel {
 public:
  bool InitBack(CBaseEpisod*, CBaseLevel*) override { return true; }
  bool ResetBack(CBaseEpisod*) override { return true; }
  int StartBack(int) override { return 1; }
  void StopAll() override {}
  std::wstring GetXmlPath() const override { return {}; }
  int DebugCommand(const std::vector<std::wstring>&) override { return 0; }
  int RunAction(const std::wstring&, int mode, const SActionStep* filter, int) override {
    return mode == ARM_TEST && filter ? 0 : 1;
  }
  int RunBackAction(const std::wstring&, int, const SActionStep*, int) override { return 1; }
  int RunActionInRegion(const std::wstring&, const std::wstring&, int, const SActionStep*, int) override { return 1; }
  int RunBackActionInRegion(const std::wstring&, const std::wstring&, int, const SActionStep*, int) override {
    return 1;
  }
  bool HasAction(const std::wstring&) override { return false; }
  void UpdateLevelObjects(float) override {}
  void UpdatePassive(float, qvxgame::CMouseCursor*) override {}
  void RenderRegionExtra() override {}
  void RenderObjectsAndPanel() override {}
  void RenderWithoutPanel() override {}
  bool GetShowEpisodeOverlay() override { return true; }
  void CloseRegion(const std::wstring&) override {}
  void FadeOutAmbientSounds() override {}
  void FadeOutSceneMusic() override {}
  void StopAmbientSoundsNow() override {}
  void StopSceneMusicNow() override {}
  void RestartAmbientSounds() override {}
  void RestartSceneMusic() override {}
  void UpdateAmbientSounds(float) override {}
  void UpdateAmbience(float) override {}
  void PauseSoundEffects() override {}
  void ResumeSoundEffects() override {}
  void StopSoundEffects() override {}
  void PauseVideos() override {}
  void ResumeVideos() override {}
  float GetNamedFloat(const std::wstring&) override { return 0.0f; }
  void SetNamedFloat(const std::wstring&, float) override {}
  void RemoveNamedFloat(const std::wstring&) override {}
  void ShowObject(const std::wstring&, const std::wstring&, const std::wstring&, int) override {}
  void HideObject(const std::wstring&, const std::wstring&) override {}
  void HideComplexObject(const std::wstring&, const std::wstring&) override {}
  void SetSimpleObjectVisible(const std::wstring&, const std::wstring&, int, const std::wstring&, int) override {}
  void SetComplexObjectVisible(const std::wstring&, const std::wstring&, int, const std::wstring&, int) override {}
  bool CollectComplexPieces(const std::wstring&, SSadanieComplex&) override { return false; }
  void ActivateGroup(const std::wstring&, const std::wstring&, const std::wstring&, int) override {}
  void SetObjectUpdateEverywhere(const std::wstring&, int) override {}
  void SetObjectUpdateInRegion(const std::wstring&, const std::wstring&, int) override {}
  void SetObjectRender2DInRegion(const std::wstring&, const std::wstring&, int) override {}
  void SetObjectTopRenderInRegion(const std::wstring&, const std::wstring&, int) override {}
  void SetObjectVisibleInRegion(const std::wstring&, const std::wstring&, int, const std::wstring&, int) override {}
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
  bool HasActiveObjects() override { return false; }
  int ShowHint(int) override { return 0; }
  int IsIdle() override { return 0; }
  bool IsInteractive() override { return false; }
  bool PositionHeldItem(const std::wstring&, const qvxmath::Vec3&) override { return false; }
  int GetMode() override { return 0; }
  bool IsItemMenuOpen() override { return false; }
  bool OpenItemMenu(const std::wstring&) override { return false; }
  void OnPanelItemCleared(const std::wstring&) override {}
};

}  // namespace

IEpisodeLevel& EpisodeLevelOf(CBaseLevel* level) {
  static CQuietEpisodeLevel quiet;
  if (level == nullptr) return quiet;
  // A level class that answers the chapter itself goes first; every other
  // level is driven through its own link.
  if (auto* own = dynamic_cast<IEpisodeLevel*>(level)) return *own;
  return level->GetEpisodeLink();
}
