#include "Interface/GamePanelEpisodeLink.h"

#include "Logic/BaseEpisod.h"

namespace {

// The chapter offers its state and the menu requests so far; the level
// questions get the answers of a scene with nothing to say (actions that a
// script does not define answer 1, as a scene's own hook does).
class CGamePanelEpisodeLink final : public IGamePanelEpisode {
 public:
  explicit CGamePanelEpisodeLink(CBaseEpisod* episode) : mEpisode(episode) {}

  int GetState() override { return mEpisode->State; }
  int GetLevelMode() override { return 0; }
  bool IsPredmetMenuOpen() override { return false; }
  bool HasRegionOpen() override { return false; }
  int ShowHint() override { return 0; }
  int RunAction(const std::wstring&) override { return 1; }
  int RunCurrentLevelAction(const std::wstring&) override { return 1; }
  int ClearPanelPredmet(const std::wstring&) override { return 1; }
  void OpenSadanieSimple(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
                         int) override {}
  bool LevelAcceptsPredmet(const std::wstring&, const qvxmath::Vec3&) override { return false; }
  void FillHogList(std::vector<SPanelHogRecord>& list, const std::wstring&) override { list.clear(); }
  int FindVisibleTri(const std::wstring&) override { return 0; }
  void SetNextOverlay(int) override {}
  void OpenJournal() override {}
  void CloseJournal() override {}
  void OpenMap() override {}
  void CloseMap() override {}
  void OpenLibrary() override {}
  void CloseLibrary() override {}
  void RequestEscMenu() override { mEpisode->RequestedState = ES_ESC_MENU_REQUEST; }
  void RequestExtrasMenu() override { mEpisode->RequestedState = ES_EXTRAS_REQUEST; }

 private:
  CBaseEpisod* mEpisode;
};

}  // namespace

std::unique_ptr<IGamePanelEpisode> MakeGamePanelEpisodeLink(CBaseEpisod* episode) {
  return std::make_unique<CGamePanelEpisodeLink>(episode);
}
