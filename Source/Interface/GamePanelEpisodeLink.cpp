#include "Interface/GamePanelEpisodeLink.h"

#include "Interface/GamePanel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodeServices.h"

namespace {

// The panel's questions answered by the running chapter.
class CGamePanelEpisodeLink final : public IGamePanelEpisode {
 public:
  explicit CGamePanelEpisodeLink(CBaseEpisod* episode) : mEpisode(episode) {}

  int GetState() override { return mEpisode->GetState(); }
  int GetLevelMode() override { return mEpisode->GetLevelMode(); }
  bool IsPredmetMenuOpen() override { return mEpisode->IsPredmetMenuOpen(); }
  bool HasRegionOpen() override { return false; }
  int ShowHint() override { return mEpisode->ShowHint(); }
  int RunAction(const std::wstring& name) override { return mEpisode->RunAction(name, 0, nullptr, -1); }
  int RunCurrentLevelAction(const std::wstring& name) override {
    return mEpisode->RunCurrentLevelAction(name, 0, nullptr, -1);
  }
  int ClearPanelPredmet(const std::wstring& item) override { return mEpisode->ClearPanelPredmet(item); }
  void OpenSadanieSimple(const std::wstring& tag, const std::wstring& name, const std::wstring& text,
                         const std::wstring& effect, int alwaysPick) override {
    mEpisode->OpenSadanieSimple(tag, name, text, effect, alwaysPick);
  }
  bool LevelAcceptsPredmet(const std::wstring& item, const qvxmath::Vec3& point) override {
    return mEpisode->LevelAcceptsPredmet(item, point);
  }
  void FillHogList(std::vector<SPanelHogRecord>& list, const std::wstring& hog) override {
    std::vector<SHogListEntry> entries;
    mEpisode->FillHogList(entries, hog);
    list.clear();
    for (const SHogListEntry& e : entries) list.push_back({e.Label, e.Text, e.PresentIds, e.FoundIds, e.Fade});
  }
  int FindVisibleTri(const std::wstring& key) override { return mEpisode->FindVisibleTri(key); }
  void SetNextOverlay(int state) override { mEpisode->NextOverlay = state; }
  void OpenJournal() override { mEpisode->OpenJournal(); }
  void CloseJournal() override { mEpisode->CloseJournal(); }
  void OpenMap() override { mEpisode->OpenMap(); }
  void CloseMap() override { mEpisode->CloseMap(); }
  void OpenLibrary() override { mEpisode->OpenLibrary(); }
  void CloseLibrary() override { mEpisode->CloseLibrary(); }
  void RequestEscMenu() override { mEpisode->RequestEscMenu(); }
  void RequestExtrasMenu() override { mEpisode->RequestExtrasMenu(); }

 private:
  CBaseEpisod* mEpisode;
};

// The chapter's calls on the panel.
class CGamePanelForEpisode final : public IEpisodePanel {
 public:
  explicit CGamePanelForEpisode(CGamePanel& panel) : mPanel(panel) {}
  qvxgame::CStaticObject3D* GetScreenDimmer() override { return mPanel.GetScreenDimmer(); }
  void ClearItemLists() override { mPanel.ClearItemLists(); }
  void SetEpisode(CBaseEpisod* episode) override { mPanel.SetEpisode(episode); }
  void ReturnItem(int how) override { mPanel.ReturnItem(how); }
  void AddSimpleObject(const std::wstring& item, const std::wstring& source) override {
    mPanel.AddSimpleObject(item, source, 0, 0);
  }
  void DeleteSimpleObject(const std::wstring& item) override { mPanel.DeleteSimpleObject(item); }
  void SetCursorByName(const std::wstring& name) override { mPanel.SetCursorByName(name, nullptr, nullptr); }
  void TakeItem(const std::wstring& item) override { mPanel.TakeItem(item, nullptr); }
  bool IsCursorItem(const std::wstring& item) override { return mPanel.IsCursorItem(item); }
  bool IsCursorEmpty() override { return mPanel.IsCursorEmpty(); }
  bool MarkHogObjectFound(const std::wstring& hog, int id, int value) override {
    return mPanel.MarkHogObjectFound(hog, id, value);
  }
  void SetHogList(const std::wstring& hog) override { mPanel.SetHogList(hog); }
  void Update(float dt, qvxgame::CMouseCursor* cursor) override { mPanel.Update(dt, cursor); }
  void Render() override { mPanel.Render(); }
  void RenderTopLayer() override { mPanel.RenderTopLayer(); }
  void RenderCursorItem() override { mPanel.RenderCursorItem(); }

 private:
  CGamePanel& mPanel;
};

}  // namespace

std::unique_ptr<IGamePanelEpisode> MakeGamePanelEpisodeLink(CBaseEpisod* episode) {
  return std::make_unique<CGamePanelEpisodeLink>(episode);
}

std::unique_ptr<IEpisodePanel> MakeEpisodePanelFor(CGamePanel& panel) {
  return std::make_unique<CGamePanelForEpisode>(panel);
}
