// The chapter's task operations (the progress state and every level that
// shows the task change together), complex items and their pieces, the
// panel's hidden-object list, held items, the forwarders to levels and the
// developer words.
#include <cstdio>

#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodInfo.h"
#include "Logic/EpisodeServices.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "MiniGame/BaseMiniGame.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"

namespace {

// "HK_" + hog + "_" + the piece number in two digits at least.
std::wstring HogPieceKey(const std::wstring& hog, int id) {
  // Piece 7 of a hog named Kirka gives HK_Kirka_07, and piece 123 keeps its three digits. Sixteen
  // characters hold any 32-bit number with its sign and the closing zero.
  wchar_t number[16];
  std::swprintf(number, 16, L"%02d", id);
  return L"HK_" + hog + L"_" + number;
}

// Falls back to the key when there is no logic, no such entry or an empty text, so the result is
// never empty. FillHogList groups pieces by this text, and since keys differ by number, pieces
// without a text normally get separate rows instead of merging into one.
std::wstring HogPieceText(const std::wstring& key) {
  if (mLogic) {
    auto it = mLogic->HogPredmets.find(key);
    if (it != mLogic->HogPredmets.end() && !it->second.Text.empty()) return it->second.Text;
  }
  return key;
}

}  // namespace

// ---- tasks ------------------------------------------------------------------------

void CBaseEpisod::OpenSadanieSimple(const std::wstring& tag, const std::wstring& name, const std::wstring& text,
                                    const std::wstring& effect, int alwaysPick) {
  SEpisodInfo& progress = EpisodeProgress();
  // The entry of the same tag and name goes first, so opening a task again starts from a fresh
  // open entry with the new text.
  progress.RemoveSadanieSimple(tag, name);
  SSadanieSimple entry;
  entry.Name = name;
  entry.State = SADANIE_OPEN;
  entry.Text = text;
  progress.AddSadanieSimple(tag, entry);
  // While a level is shown, a "camera" effect goes to the current level alone; the others still
  // show the object but get an empty effect. With no level shown the flag is false and every level
  // receives the effect as given. Other effects are passed on unchanged.
  const bool camera = qvxcore::SameNameNoCase(effect, L"camera") && IsLevelShown();
  for (CBaseLevel* level : Levels) {
    if (!level) continue;
    EpisodeLevelOf(level).ShowObject(tag, name, camera && level != CurrentLevel ? std::wstring() : effect, alwaysPick);
  }
}

void CBaseEpisod::AddComplexObject(const std::wstring& tag, const std::wstring& name, const std::wstring& text,
                                   const std::wstring& effect, int alwaysPick) {
  if (!mLogic) return;
  SEpisodInfo& progress = EpisodeProgress();
  // Both error returns below come after this removal, so a call that finds no pieces leaves the
  // task without its earlier entry and activates no group.
  progress.RemoveSadanieComplex(tag, name);
  SSadanieComplex entry;
  entry.Name = name;
  entry.State = SADANIE_OPEN;
  entry.Mark = 1;
  entry.Text = text;
  bool add = true;
  if (tag == L"find") {
    auto it = mLogic->FindPredmets.find(name);
    if (it == mLogic->FindPredmets.end()) {
      KEST_LOG_ERROR(L"No find complex predmet %s", name.c_str());
      return;
    }
    // A nonzero Count decides the number of pieces; otherwise the length of Kusoks does. With
    // Count 0 and four Kusoks the task gets pieces 1 to 4, all present.
    const int count = it->second.Count != 0 ? it->second.Count : static_cast<int>(it->second.Kusoks.size());
    for (int id = 1; id <= count; ++id) {
      SSadanieKusok piece;
      piece.Id = id;
      piece.Present = 1;
      entry.Kusoks.push_back(piece);
    }
  } else if (tag == L"push" || tag == L"hog") {
    bool any = false;
    // The loop does not stop at the first level that has pieces, because the pieces of one task
    // may be spread over several levels and all are gathered into the same entry.
    for (CBaseLevel* level : Levels)
      if (level && EpisodeLevelOf(level).CollectComplexPieces(tag, entry)) any = true;
    if (!any) {
      KEST_LOG_ERROR(L"AddComplexObject. No find kuski sadanie %s %s", tag.c_str(), name.c_str());
      return;
    }
  } else {
    // Any other tag gets no entry in the progress, yet the levels below are still told to activate
    // the group.
    add = false;
  }
  if (add) progress.AddSadanieComplex(tag, entry);
  // Unlike in OpenSadanieSimple, a level that is just starting counts as shown here, so "camera"
  // is already kept to the current level in that state.
  const bool camera = qvxcore::SameNameNoCase(effect, L"camera") && (IsLevelShown() || State == ES_LEVEL_START);
  for (CBaseLevel* level : Levels) {
    if (!level) continue;
    EpisodeLevelOf(level).ActivateGroup(tag, name, camera && level != CurrentLevel ? std::wstring() : effect,
                                        alwaysPick);
  }
}

void CBaseEpisod::DeleteSadanieSimple(const std::wstring& tag, const std::wstring& name) {
  RequestLevelRefresh();
  // The state is set to deleted where RemoveSadanieSimple would drop the entry, so
  // IsSadanieSimpleDeleted can still tell a finished task from one that was never opened.
  EpisodeProgress().SetSadanieSimpleState(tag, name, SADANIE_DELETED);
  for (CBaseLevel* level : Levels)
    if (level) EpisodeLevelOf(level).HideObject(tag, name);
}

void CBaseEpisod::DeleteSadanieComplex(const std::wstring& tag, const std::wstring& name) {
  RequestLevelRefresh();
  SEpisodInfo& progress = EpisodeProgress();
  progress.RemoveSadanieComplex(tag, name);
  // An entry without pieces replaces the old one. The pieces are dropped, but the deleted state
  // stays on record for IsSadanieComplexDeleted.
  SSadanieComplex entry;
  entry.Name = name;
  entry.State = SADANIE_DELETED;
  entry.Mark = 0;
  progress.AddSadanieComplex(tag, entry);
  for (CBaseLevel* level : Levels)
    if (level) EpisodeLevelOf(level).HideComplexObject(tag, name);
}

// Changes the progress only. Unlike DeleteSadanieSimple it does not tell the levels to hide the
// object, so a caller that needs it hidden must see to that itself.
void CBaseEpisod::MarkSadanieSimpleDone(const std::wstring& tag, const std::wstring& name) {
  RequestLevelRefresh();
  EpisodeProgress().SetSadanieSimpleState(tag, name, SADANIE_DELETED);
}

bool CBaseEpisod::TakeKusok(const std::wstring& tag, const std::wstring& name, int id, int value) {
  RequestLevelRefresh();
  const bool hog = tag == L"hog";
  // For a hog the panel has to accept the piece first. Without a panel, or when it refuses, the
  // call ends before the progress is touched, so panel and progress stay in step. Other tags skip
  // this test and end in true.
  if (hog && (!mEpisodePanel || !mEpisodePanel->MarkHogObjectFound(name, id, value))) return false;
  SEpisodInfo& progress = EpisodeProgress();
  progress.RemoveKusok(tag, name, id);
  // This must follow the removal of the piece: only then can the last piece leave the task empty
  // and turn its state to deleted.
  if (progress.IsSadanieComplexEmpty(tag, name)) progress.SetSadanieComplexState(tag, name, SADANIE_DELETED);
  // The panel list is set again after the progress has changed, so it is built without the piece
  // just taken. The panel pointer needs no test, since a hog without a panel has already returned.
  if (hog) mEpisodePanel->SetHogList(name);
  return true;
}

bool CBaseEpisod::IsKusokDirectDelete(const std::wstring&, const std::wstring&, int) { return false; }
void CBaseEpisod::NotifyComplexObject(const std::wstring&) {}

// Visibility is passed to the levels only; the task's state in the progress does not change. The
// "camera" effect is limited to the current level as in OpenSadanieSimple.
void CBaseEpisod::SetSadanieSimpleVisible(const std::wstring& tag, const std::wstring& name, int on,
                                          const std::wstring& effect, int value) {
  const bool camera = qvxcore::SameNameNoCase(effect, L"camera") && IsLevelShown();
  for (CBaseLevel* level : Levels)
    if (level)
      EpisodeLevelOf(level).SetSimpleObjectVisible(tag, name, on,
                                                   camera && level != CurrentLevel ? std::wstring() : effect, value);
}

void CBaseEpisod::SetSadanieComplexVisible(const std::wstring& tag, const std::wstring& name, int on,
                                           const std::wstring& effect, int value) {
  // A level in ES_LEVEL_START is not named in this test, though it is in AddComplexObject, so the
  // two can pass the effect on differently while a level starts.
  const bool camera = qvxcore::SameNameNoCase(effect, L"camera") && IsLevelShown();
  for (CBaseLevel* level : Levels)
    if (level)
      EpisodeLevelOf(level).SetComplexObjectVisible(tag, name, on,
                                                    camera && level != CurrentLevel ? std::wstring() : effect, value);
}

// The three text setters write to the progress alone. Neither the levels nor the panel are told,
// so a list already on screen is not rebuilt from here.
void CBaseEpisod::SetSadanieSimpleText(const std::wstring& tag, const std::wstring& name, const std::wstring& text) {
  EpisodeProgress().SetSadanieSimpleText(tag, name, text);
}

void CBaseEpisod::SetSadanieComplexText(const std::wstring& tag, const std::wstring& name, const std::wstring& text) {
  EpisodeProgress().SetSadanieComplexText(tag, name, text);
}

void CBaseEpisod::SetKusokText(const std::wstring& tag, const std::wstring& name, int id, const std::wstring& text) {
  EpisodeProgress().SetKusokText(tag, name, id, text);
}

// ---- the hidden-object list -----------------------------------------------------------

void CBaseEpisod::FillHogList(std::vector<SHogListEntry>& list, const std::wstring& hog) {
  // Builds one row for each different text, with its piece numbers split into those still present
  // and those found. Labels 1 to mHogListSize are places in the panel, and label 0 marks a row
  // that waits. With two places and rows A, B and C, A and B take labels 1 and 2 while C waits;
  // once A has no present piece left, C takes label 1.
  SSadanieComplex* task = nullptr;
  if (EpisodeProgress().FindSadanieComplex(L"hog", hog, task)) {
    IEpisodeLevel* level = CurrentLevel ? &EpisodeLevelOf(CurrentLevel) : nullptr;
    const int count = static_cast<int>(task->Kusoks.size());
    // Pieces are looked up by number, so the stored order does not matter. The walk ends at the
    // first number that has no piece, and later numbers are then not listed.
    for (int id = 1; id <= count; ++id) {
      SSadanieKusok* piece = nullptr;
      for (SSadanieKusok& k : task->Kusoks)
        if (k.Id == id) {
          piece = &k;
          break;
        }
      if (!piece) break;
      const std::wstring key = HogPieceKey(hog, id);
      const std::wstring text = HogPieceText(key);
      SHogListEntry* same = nullptr;
      for (SHogListEntry& e : list)
        if (e.Text == text) {
          same = &e;
          break;
        }
      // Pieces with equal text share a row: if 3 is present and 5 is found, the row holds 3 in
      // PresentIds and 5 in FoundIds. A piece merged here gets no label of its own, because the
      // row's label comes from its first piece.
      if (same) {
        (piece->Present ? same->PresentIds : same->FoundIds).push_back(id);
        continue;
      }
      SHogListEntry entry;
      entry.Text = text;
      entry.Fade = 1.0f;
      (piece->Present ? entry.PresentIds : entry.FoundIds).push_back(id);
      // The label is kept in the progress, so a piece that has one holds its place when the list
      // is built again. A new row takes the next position: with 12 places and 12 rows already
      // listed it would get 13, so it goes back to 0 and its object stops updating until a place
      // is free.
      if (piece->Label == 0) {
        piece->Label = static_cast<int>(list.size()) + 1;
        if (piece->Label > mHogListSize) {
          piece->Label = 0;
          if (level) level->SetObjectUpdateEverywhere(key, 0);
        }
      }
      entry.Label = piece->Label;
      list.push_back(entry);
    }

    // A label whose entries have nothing left to find goes to the first
    // waiting entry, whose pieces come back into play.
    for (int label = 1; label <= mHogListSize; ++label) {
      // A label that no row carries counts as free too, not only one whose rows are all found.
      bool free = true;
      for (const SHogListEntry& e : list)
        if (e.Label == label && !e.PresentIds.empty()) free = false;
      if (!free) continue;
      for (SHogListEntry& e : list) {
        if (e.Label != 0) continue;
        e.Label = label;
        e.Fade = -3.0f;
        // The pieces of a waiting row arrive here as found, because ReleaseUnplacedHogItems
        // cleared their Present flag when the list was built before. They become present again in
        // both the progress and the row, and their objects start updating.
        for (int id : e.FoundIds) {
          for (SSadanieKusok& k : task->Kusoks)
            if (k.Id == id) {
              k.Present = 1;
              k.Label = label;
              break;
            }
          e.PresentIds.push_back(id);
          if (level) level->SetObjectUpdateEverywhere(HogPieceKey(hog, id), 1);
        }
        e.FoundIds.clear();
        // One free label serves one row; without this break every waiting row would take the same
        // label.
        break;
      }
    }
  }
  // Runs after the free labels are handed out, so that only rows still without a place lose their
  // present pieces.
  ReleaseUnplacedHogItems(hog, list);
}

void CBaseEpisod::ReleaseUnplacedHogItems(const std::wstring& hog, std::vector<SHogListEntry> list) {
  // When the rows do not outnumber the places, nothing has to wait and the progress is left alone.
  if (static_cast<int>(list.size()) <= mHogListSize) return;
  SSadanieComplex* task = nullptr;
  if (!EpisodeProgress().FindSadanieComplex(L"hog", hog, task)) return;
  for (const SHogListEntry& e : list) {
    if (e.Label != 0) continue;
    for (int id : e.PresentIds)
      for (SSadanieKusok& k : task->Kusoks)
        if (k.Id == id && k.Present) {
          // Only the stored piece changes. The list came by value, so the caller's rows still name
          // these pieces as present until the next FillHogList.
          k.Present = 0;
          break;
        }
  }
}

// ---- items ------------------------------------------------------------------------------

void CBaseEpisod::AddPredmet(const std::wstring& item, const std::wstring& menu) {
  // The item is remembered before its display is chosen, so the user's record is updated even if
  // there is no level or panel to show it.
  RememberPredmet(item);
  if (qvxcore::SameNameNoCase(menu, L"predmet_menu")) {
    // An item meant for the level's menu never falls through to the panel: if no level is starting
    // or shown, it is only remembered.
    if ((State == ES_LEVEL_START || IsLevelShown()) && CurrentLevel) EpisodeLevelOf(CurrentLevel).OpenItemMenu(item);
    return;
  }
  if (mEpisodePanel) mEpisodePanel->AddSimpleObject(item, menu);
}

void CBaseEpisod::RememberPredmet(const std::wstring& item) {
  if (!mLogic) return;
  auto it = mLogic->PushPredmets.find(item);
  // The stored number is the Count from PushPredmets, not a running total. An item without an
  // entry there leaves the user's record unchanged.
  if (it != mLogic->PushPredmets.end()) mCurrentUser.SetPredmet(item, it->second.Count);
}

// Searches the lists of items, not the names they are filed under, and compares case exactly,
// unlike the menu name in AddPredmet.
bool CBaseEpisod::IsReplacePredmet(const std::wstring& item) const {
  if (!mLogic) return false;
  for (const auto& [name, items] : mLogic->ReplacePredmets)
    for (const std::wstring& i : items)
      if (i == item) return true;
  return false;
}

int CBaseEpisod::ClearPanelPredmet(const std::wstring& item) {
  if (!(State == ES_LEVEL_START || State == ES_LEVEL_LEAVE || IsLevelShown())) return 0;
  // The level hears of the cleared item before the action runs, so the action meets a level that
  // already knows. Outside the starting, leaving and shown states neither step happens and the
  // result is 0.
  if (CurrentLevel) EpisodeLevelOf(CurrentLevel).OnPanelItemCleared(item);
  return RunAction(L"gpanel_clear_p_" + item, ARM_RUN, nullptr, -1);
}

bool CBaseEpisod::GetPanelClickAction(const std::wstring& item, std::wstring& out) const {
  return EpisodeProgress().Actions.FindCombinePartner(L"gpanel_mc", item, out);
}

bool CBaseEpisod::HasPanelClickAction(const std::wstring& item) const {
  if (item.empty()) return false;
  return EpisodeProgress().Actions.HasPrefixedGroup(L"gpanel_mc", item);
}

// ---- questions and forwarders -------------------------------------------------------------

bool CBaseEpisod::IsObjectUpdate(const std::wstring& level, const std::wstring& region, const std::wstring& object) {
  // An empty level name is not looked up and does not stand for the current level. It answers
  // false, as an unknown level does, here and in the two questions below.
  CBaseLevel* l = level.empty() ? nullptr : FindLevel(level);
  return l && EpisodeLevelOf(l).IsObjectUpdateInRegion(region, object);
}

bool CBaseEpisod::IsObjectVisible(const std::wstring& level, const std::wstring& region, const std::wstring& object) {
  CBaseLevel* l = level.empty() ? nullptr : FindLevel(level);
  return l && EpisodeLevelOf(l).IsObjectVisibleInRegion(region, object);
}

bool CBaseEpisod::IsTriVisible(const std::wstring& level, const std::wstring& region, const std::wstring& tri) {
  CBaseLevel* l = level.empty() ? nullptr : FindLevel(level);
  return l && EpisodeLevelOf(l).IsTriangleVisibleInRegion(region, tri);
}

// Open and visible states both count here, while the Open questions below accept the open state
// alone. A deleted task fails both.
bool CBaseEpisod::IsSadanieSimpleVisible(const std::wstring& tag, const std::wstring& name) const {
  const int s = EpisodeProgress().GetSadanieSimpleState(tag, name);
  return s == SADANIE_OPEN || s == SADANIE_VISIBLE;
}
bool CBaseEpisod::IsSadanieComplexVisible(const std::wstring& tag, const std::wstring& name) const {
  const int s = EpisodeProgress().GetSadanieComplexState(tag, name);
  return s == SADANIE_OPEN || s == SADANIE_VISIBLE;
}
bool CBaseEpisod::IsSadanieSimpleOpen(const std::wstring& tag, const std::wstring& name) const {
  return EpisodeProgress().GetSadanieSimpleState(tag, name) == SADANIE_OPEN;
}
bool CBaseEpisod::IsSadanieComplexOpen(const std::wstring& tag, const std::wstring& name) const {
  return EpisodeProgress().GetSadanieComplexState(tag, name) == SADANIE_OPEN;
}
bool CBaseEpisod::IsSadanieSimpleDeleted(const std::wstring& tag, const std::wstring& name) const {
  return EpisodeProgress().GetSadanieSimpleState(tag, name) == SADANIE_DELETED;
}
bool CBaseEpisod::IsSadanieComplexDeleted(const std::wstring& tag, const std::wstring& name) const {
  return EpisodeProgress().GetSadanieComplexState(tag, name) == SADANIE_DELETED;
}
bool CBaseEpisod::IsCountRestKus(const std::wstring& tag, const std::wstring& name, int n) const {
  // The visibility test comes first, so a deleted task answers false even when n is 0 and no
  // pieces remain.
  return IsSadanieComplexVisible(tag, name) && EpisodeProgress().CountRestKus(tag, name) == n;
}

// Declares found and scene in the body that uses it and returns silently when the level name is
// empty or unknown. It therefore fits only functions that return void, once in each, and cannot
// stand as the single statement of an if.
#define EPISODE_LEVEL_OR_RETURN(level)                              \
  CBaseLevel* found = (level).empty() ? nullptr : FindLevel(level); \
  if (!found) return;                                               \
  IEpisodeLevel& scene = EpisodeLevelOf(found)

void CBaseEpisod::SetObjectUpdate(const std::wstring& level, const std::wstring& region, const std::wstring& object,
                                  int on) {
  EPISODE_LEVEL_OR_RETURN(level);
  scene.SetObjectUpdateInRegion(region, object, on);
}
void CBaseEpisod::SetObjectRender2D(const std::wstring& level, const std::wstring& region, const std::wstring& object,
                                    int on) {
  EPISODE_LEVEL_OR_RETURN(level);
  scene.SetObjectRender2DInRegion(region, object, on);
}
void CBaseEpisod::SetObjectTopRender(const std::wstring& level, const std::wstring& region, const std::wstring& object,
                                     int on) {
  EPISODE_LEVEL_OR_RETURN(level);
  scene.SetObjectTopRenderInRegion(region, object, on);
}
void CBaseEpisod::SetObjectVisible(const std::wstring& level, const std::wstring& region, const std::wstring& object,
                                   int on, const std::wstring& effect, int value) {
  EPISODE_LEVEL_OR_RETURN(level);
  scene.SetObjectVisibleInRegion(region, object, on, effect, value);
}
void CBaseEpisod::SetTriVisible(const std::wstring& level, const std::wstring& region, const std::wstring& tri,
                                int on) {
  EPISODE_LEVEL_OR_RETURN(level);
  scene.SetTriangleVisibleInRegion(region, tri, on);
}
void CBaseEpisod::SetObjectVisibleMask(const std::wstring& level, const std::wstring& region,
                                       const std::wstring& object, int i1, const std::wstring& effect, int i2, int i3,
                                       int i4) {
  EPISODE_LEVEL_OR_RETURN(level);
  scene.SetSeriesVisibleInRegion(region, object, i1, effect, i2, i3, i4);
}
void CBaseEpisod::SetTriVisibleMask(const std::wstring& level, const std::wstring& region, const std::wstring& tri,
                                    int i1, int i2, int i3) {
  EPISODE_LEVEL_OR_RETURN(level);
  scene.SetSeriesTriangleVisibleInRegion(region, tri, i1, i2, i3);
}
void CBaseEpisod::RunLevelBeg(const std::wstring& level, const std::wstring& region) {
  EPISODE_LEVEL_OR_RETURN(level);
  scene.DecrementRegionBeg(region);
}
void CBaseEpisod::RunLevelEnd(const std::wstring& level, const std::wstring& region) {
  EPISODE_LEVEL_OR_RETURN(level);
  scene.DecrementRegionEnd(region);
}
// The level name comes last in these two, unlike in the setters above; all are wide strings, so
// the compiler will not notice a swap.
void CBaseEpisod::SetLevelNamedFloat(const std::wstring& name, float value, const std::wstring& level) {
  EPISODE_LEVEL_OR_RETURN(level);
  scene.SetNamedFloat(name, value);
}
void CBaseEpisod::RemoveLevelNamedFloat(const std::wstring& name, const std::wstring& level) {
  EPISODE_LEVEL_OR_RETURN(level);
  scene.RemoveNamedFloat(name);
}

#undef EPISODE_LEVEL_OR_RETURN

bool CBaseEpisod::RunHintClickAction() {
  // The order of the tests matters: the action runs only once the level is known to be in play and
  // idle. The result is true only if the action also reported something other than 0.
  return State == ES_LEVEL && CurrentLevel && EpisodeLevelOf(CurrentLevel).IsIdle() == 1 &&
         RunAction(L"a_gp_click_hint", ARM_RUN, nullptr, -1) != 0;
}

int CBaseEpisod::ShowHint() { return State == ES_LEVEL && CurrentLevel ? EpisodeLevelOf(CurrentLevel).ShowHint(0) : 0; }

bool CBaseEpisod::IsLevelReady() {
  return State == ES_LEVEL && CurrentLevel && EpisodeLevelOf(CurrentLevel).IsInteractive();
}

bool CBaseEpisod::LevelAcceptsPredmet(const std::wstring& item, const qvxmath::Vec3& point) {
  // The comparison relies on the order of the state values: whatever lies between ES_LEVEL and
  // ES_LEVEL_LEAVE is accepted, so a state added between them would be too.
  return State >= ES_LEVEL && State <= ES_LEVEL_LEAVE && CurrentLevel &&
         EpisodeLevelOf(CurrentLevel).PositionHeldItem(item, point);
}

// Asks the current level in any state, not only in ES_LEVEL as ShowHint does, and gives 0 when
// there is none.
int CBaseEpisod::FindVisibleTri(const std::wstring& name) {
  return CurrentLevel ? EpisodeLevelOf(CurrentLevel).IsTriangleVisibleAnywhere(name) : 0;
}

int CBaseEpisod::GetLevelMode() { return CurrentLevel ? EpisodeLevelOf(CurrentLevel).GetMode() : 0; }

bool CBaseEpisod::IsPredmetMenuOpen() { return CurrentLevel && EpisodeLevelOf(CurrentLevel).IsItemMenuOpen(); }

// ---- developer words -------------------------------------------------------------------------

namespace {
// Second and Third are matched exactly against the two words typed after "hog"; Action is what
// then runs.
struct SHogCheat {
  const wchar_t* Second;
  const wchar_t* Third;
  const wchar_t* Action;
};
// Each pair of words occurs once, so the search can stop at its first match. Two pairs may share
// an action, as 2 2 and 48 2 do.
const SHogCheat kHogCheats[] = {
    {L"2", L"1", L"a_open_hog_PlastikCard"}, {L"2", L"2", L"a_open_hog_Kirka"},
    {L"10", L"1", L"a_open_hog_Klyuch"},     {L"10", L"2", L"a_open_hog_Richag"},
    {L"13", L"1", L"a_open_hog_Molotok"},    {L"13", L"2", L"a_open_hog_Topor"},
    {L"14", L"1", L"a_open_hog_magnit"},     {L"14", L"2", L"a_open_hog_Serp"},
    {L"18", L"1", L"a_open_hog_Rucha"},      {L"22", L"1", L"a_open_hog_Machete"},
    {L"22", L"2", L"a_open_hog_Zerno"},      {L"26", L"1", L"a_open_hog_Lasso"},
    {L"26", L"2", L"a_open_hog_Simvol2"},    {L"29", L"1", L"a_open_hog_Medalon"},
    {L"29", L"2", L"a_open_hog_Girki"},      {L"35", L"1", L"a_open_hog_DverMolotok"},
    {L"35", L"2", L"a_open_hog_Domkrat"},    {L"37", L"1", L"a_open_hog_Steklorez"},
    {L"37", L"2", L"a_open_hog_Kleshi"},     {L"46", L"1", L"a_open_hog_Meshok"},
    {L"48", L"1", L"a_open_hog_Nasos"},      {L"48", L"2", L"a_open_hog_Kirka"},
    {L"52", L"1", L"a_open_hog_Yadro"},      {L"52", L"2", L"a_open_hog_Sachok"},
    {L"56", L"1", L"a_open_hog_Nojnicy"},    {L"56", L"2", L"a_open_hog_Stetoskop"},
};
}  // namespace

int CBaseEpisod::DebugCommand(const std::vector<std::wstring>& words) {
  if (words.size() > 2 && words[0] == L"hog") {
    for (const SHogCheat& cheat : kHogCheats) {
      if (words[1] == cheat.Second && words[2] == cheat.Third) {
        // The words "hog 10 2" run a_open_hog_Richag and then a_open_hog_10. A pair that is not in
        // the table runs neither.
        RunAction(cheat.Action, ARM_RUN, nullptr, -1);
        RunAction(L"a_open_hog_" + words[1], ARM_RUN, nullptr, -1);
        break;
      }
    }
  }
  // Runs for any first word, "hog" included, and its result is ignored: the word 22 tries
  // a_open_back_22. The words then still go on to the level below.
  if (!words.empty()) RunAction(L"a_open_back_" + words[0], ARM_RUN, nullptr, -1);
  if (State == ES_LEVEL && CurrentLevel) return EpisodeLevelOf(CurrentLevel).DebugCommand(words);
  if (State == ES_MINI_GAME && MiniGame && !words.empty() && qvxcore::SameNameNoCase(words[0], L"win")) {
    const SEpisodInfo& progress = EpisodeProgress();
    // Winning sends the chapter back to the level named in the progress, with its hog mode. If
    // that level is not found, ES_NONE is requested in place of a level start.
    NextLevel = FindLevel(progress.CurrentBack);
    HogMode = progress.HogMode;
    RequestedState = NextLevel ? ES_LEVEL_START : ES_NONE;
    ReturnState = ES_NONE;
    // The local pointer keeps naming this game through the steps below, even if the action were to
    // change the member.
    CBaseMiniGame* game = MiniGame;
    RunAction(L"del_mini_" + game->GetName(), ARM_RUN, nullptr, -1);
    if (game->StopsSceneSounds()) RestartAmbientSounds();
    game->UnLoad(3);
    // Cleared last, since the game is still asked about its sounds and unloaded above; afterwards
    // the chapter no longer points to an unloaded game.
    MiniGame = nullptr;
  }
  return 0;
}
