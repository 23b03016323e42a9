/*
 * Joins the panel and the chapter through two adapters, so that each side calls the other by an
 * interface. One passes the panel's questions and requests to the chapter, the other passes the
 * chapter's calls to the panel. Neither keeps state beyond its target. Most of the work is
 * forwarding, with fixed arguments filled in, argument order changed or records converted where
 * the two sides differ. Each adapter borrows its target, which must outlive it.
 */
#include "Interface/GamePanelEpisodeLink.h"

#include "Interface/GamePanel.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodeServices.h"

namespace {

// The panel's questions answered by the running chapter.
class CGamePanelEpisodeLink final : public IGamePanelEpisode {
 public:
  // The pointer is stored unchecked and the methods use it directly, so a link must be made with a
  // real chapter.
  explicit CGamePanelEpisodeLink(CBaseEpisod* episode) : mEpisode(episode) {}

  // The hint and skip buttons respond only while this returns 1.
  int GetState() override { return mEpisode->GetState(); }
  int GetLevelMode() override { return mEpisode->GetLevelMode(); }
  bool IsPredmetMenuOpen() override { return mEpisode->IsPredmetMenuOpen(); }
  // A chapter that has no current level yet counts as having no region open, so the panel can ask
  // at any stage.
  bool HasRegionOpen() override {
    CBaseLevel* level = mEpisode->GetCurrentLevel();
    return level != nullptr && level->CurrentRegion != nullptr;
  }
  // UpdateHintButton acts on the result: 1 empties the recharge timer, -1 puts the push-mode timer
  // two seconds short of full, and other values leave the timers alone.
  int ShowHint() override { return mEpisode->ShowHint(); }
  // The panel knows actions by name only, so the chapter's remaining parameters get the same fixed
  // values here and in RunCurrentLevelAction.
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
  // The chapter and the panel use different record types, so the entries are gathered in a local
  // list and copied across. Whatever the caller's list held before is replaced, and a chapter that
  // adds no entries leaves it empty.
  void FillHogList(std::vector<SPanelHogRecord>& list, const std::wstring& hog) override {
    std::vector<SHogListEntry> entries;
    mEpisode->FillHogList(entries, hog);
    list.clear();
    // The braces fill SPanelHogRecord by position, so a change in the order of its fields must be
    // repeated here.
    for (const SHogListEntry& e : entries) list.push_back({e.Label, e.Text, e.PresentIds, e.FoundIds, e.Fade});
  }
  int FindVisibleTri(const std::wstring& key) override { return mEpisode->FindVisibleTri(key); }
  // This sets a field on the chapter instead of calling it, so a second request made before the
  // chapter reads the field replaces the first.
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
  // Holding a reference means the panel can't be null or exchanged later; another panel needs
  // another adapter.
  explicit CGamePanelForEpisode(CGamePanel& panel) : mPanel(panel) {}
  qvxgame::CStaticObject3D* GetScreenDimmer() override { return mPanel.GetScreenDimmer(); }
  void ClearItemLists() override { mPanel.ClearItemLists(); }
  void SetEpisode(CBaseEpisod* episode) override { mPanel.SetEpisode(episode); }
  void ReturnItem(int how) override { mPanel.ReturnItem(how); }
  void AddSimpleObject(const std::wstring& item, const std::wstring& source) override {
    mPanel.AddSimpleObject(item, source, 0, 0);
  }
  void DeleteSimpleObject(const std::wstring& item) override { mPanel.DeleteSimpleObject(item); }
  // No arrow or area can be given by this route. A portal cursor that needs its arrow has to come
  // through SetCursorKind.
  void SetCursorByName(const std::wstring& name) override { mPanel.SetCursorByName(name, nullptr, nullptr); }
  // The null object tells this apart from TakeSceneItem, which calls the same panel method with
  // the scene object the item comes from.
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
  void SetMode(const std::wstring& mode, const std::wstring& argument) override { mPanel.SetMode(mode, argument); }
  void StartDialogScript(const std::wstring& file) override { mPanel.StartDialogScript(file); }
  void EndDialogScript() override { mPanel.EndDialogScript(); }
  void ShowJournalGlow(int withSound) override { mPanel.ShowJournalGlow(withSound); }
  void ShowCollectionPlaque() override { mPanel.ShowCollectionPlaque(); }
  void AddHogPushPredmet(const std::wstring& item) override { mPanel.AddHogPushPredmet(item); }
  // The panel takes the flag before the position and as an integer, so the two arguments change
  // places here.
  void AddHog2PushPredmet(const std::wstring& item, const qvxmath::Vec3& from, bool hasPosition) override {
    mPanel.AddHog2PushPredmet(item, hasPosition ? 1 : 0, from);
  }
  void StopHint() override { mPanel.StopHint(); }
  qvxgame::CStaticObject3D* GetBackDimmer() override { return mPanel.GetBackDimmer(); }
  qvxgame::CStaticObject3D* GetLevelDimmer() override { return mPanel.GetLevelDimmer(); }
  qvxgame::CStaticObject3D* GetRegionDimmer() override { return mPanel.GetRegionDimmer(); }
  qvxgame::CStaticObject3D* GetHoleOverlay() override { return mPanel.GetHoleOverlay(); }
  bool ShowFoundItem(const std::wstring& item) override { return mPanel.ShowFoundItem(item); }
  int UpdateFoundItemWindow(float dt, qvxgame::CMouseCursor* cursor) override {
    return mPanel.UpdateFoundItemWindow(dt, cursor);
  }
  void RenderFoundItemWindow() override { mPanel.RenderFoundItemWindow(); }
  void Restart() override { mPanel.Restart(); }
  void UpdatePanel(float dt, qvxgame::CMouseCursor* cursor) override { mPanel.UpdatePanel(dt, cursor); }
  // The result is 1 while either hint flight is active and 0 once both have ended.
  int RenderHint(const qvxmath::Mat4& view) override { return mPanel.RenderHint(view); }
  void ClearFoundTexts() override { mPanel.ClearFoundTexts(); }
  qvxgame::CParticleSystem* GetLevelParticleSystem() override { return mPanel.GetLevelParticleSystem(); }
  qvxgame::CParticleSystem* GetLevelGlintSystem() override { return mPanel.GetLevelGlintSystem(); }
  qvxgame::CParticleSystem* GetRegionParticleSystem() override { return mPanel.GetRegionParticleSystem(); }
  qvxgame::CParticleSystem* GetRegionGlintSystem() override { return mPanel.GetRegionGlintSystem(); }
  std::wstring GetCursorItemName() override { return mPanel.GetCursorItemName(); }
  bool HasCursorItem() override { return mPanel.HasCursorItem(); }
  void TakeSceneItem(const std::wstring& item, qvxgame::CBaseGeometryObject* object) override {
    mPanel.TakeItem(item, object);
  }
  // The panel uses the arrow and the area for CK_PORTAL alone, and keeps the arrow afterwards.
  void SetCursorKind(int kind, qvxgame::CStaticObject3D* arrow, qvxgame::CBaseGeometryObject* area) override {
    mPanel.SetCursorKind(kind, arrow, area);
  }
  bool IsMouseOverPanel(qvxgame::CMouseCursor* cursor, int includeCentre) override {
    return mPanel.IsMouseOverPanel(cursor, includeCentre);
  }
  // The flight must be 0 or 1; the panel ignores other values. The object is kept for drawing the
  // highlight, so it must live as long as the flight.
  void StartHintFlight(const qvxmath::Vec3& target, qvxgame::CBaseGeometryObject* object, int flight) override {
    mPanel.StartHintFlight(target, object, flight);
  }
  // This uses flight 0 as well, so it restarts a scene hint running there.
  void ShowHintOnItem(const std::wstring& item) override { mPanel.ShowHintOnItem(item); }
  // Only the push-mode timer is filled. The short update that follows charges whichever timer
  // belongs to the current mode.
  void RechargeHintNow() override { mPanel.RechargeHintNow(); }
  bool IsHog2PushItem(const std::wstring& item) override { return mPanel.IsHog2PushItem(item); }
  void DeleteHogPushPredmet() override { mPanel.DeleteHogPushPredmet(); }
  qvxmath::Vec3 GetItemPosition(const std::wstring& item, int scroll) override {
    return mPanel.GetItemPosition(item, scroll);
  }

 private:
  CGamePanel& mPanel;
};

}  // namespace

// The caller owns the returned link but not the chapter behind it, so the link has to go before
// the chapter does.
std::unique_ptr<IGamePanelEpisode> MakeGamePanelEpisodeLink(CBaseEpisod* episode) {
  return std::make_unique<CGamePanelEpisodeLink>(episode);
}

// The caller owns the adapter alone; destroying it leaves the panel untouched.
std::unique_ptr<IEpisodePanel> MakeEpisodePanelFor(CGamePanel& panel) {
  return std::make_unique<CGamePanelForEpisode>(panel);
}
