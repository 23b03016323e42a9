// The hint a level and a close-up show when the panel's hint button is
// pressed: an open close-up answers first, then the level's candidate lists
// in their fixed priority, then the way out. 1: shown here; 0: nothing
// shown (busy, closing, or only a tip); -1: the hint points the way out.
#include "Helpers.h"
#include "Interface/Map.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodInfo.h"
#include "Logic/UserInfo.h"
#include "Regions/BaseRegion.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

// Flight 0 to a drawn member, with its tip when it has one.
int FlyToDrawn(CBaseBack& back, const CBaseBack::HintList& list, bool tip) {
  // The drawn index is used on the list at once, with no test for an empty list, so callers check
  // that first.
  const int i = back.DrawHint(list);
  back.ShowHintAtObject(list[i].Entry, nullptr, 0);
  if (tip && !list[i].Text.empty()) back.ShowTipFromSection(list[i].Text, L"k_game_text");
  return 1;
}

// Flight 1 to a drawn push target and the panel's hint on its item.
int FlyToPushTarget(CBaseBack& back, const CBaseBack::HintList& list) {
  // Needs a non-empty list as well. The same draw serves both calls below, so the flight and the
  // panel's item belong to one candidate.
  const int i = back.DrawHint(list);
  back.ShowHintAtObject(list[i].Entry, nullptr, 1);
  back.ShowHintItem(list[i].Name);
  return 1;
}

// If the held item is one of the candidates, the hint goes straight to its target with flight 0
// and leaves the panel alone. The first match wins. The test for an empty held name keeps a
// candidate without a name from matching an empty hand.
int HpushHint(CBaseBack& back, const CBaseBack::HintList& list, const std::wstring& held) {
  for (const auto& c : list)
    if (!held.empty() && c.Name == held) {
      back.ShowHintAtObject(c.Entry, nullptr, 0);
      return 1;
    }
  return FlyToPushTarget(back, list);
}

}  // namespace

// ---- the level ------------------------------------------------------------------------

CBaseRegion* CBaseLevel::FindHintRegion(const std::wstring& regionObject) {
  // The answer comes back through the DryRunRegion member, so it is cleared before each run;
  // otherwise a name left from an earlier call would pass for this one. The mc_region_ action is
  // asked first, and del_region_ only when it names no region.
  DryRunRegion.clear();
  RunAction(L"mc_region_" + regionObject, 4, nullptr, -1);
  if (DryRunRegion.empty()) {
    DryRunRegion.clear();
    RunAction(L"del_region_" + regionObject, 4, nullptr, -1);
  }
  if (DryRunRegion.empty()) return nullptr;
  auto it = ChildRegions.find(DryRunRegion);
  return it == ChildRegions.end() ? nullptr : it->second;
}

// Tags other than region go to the base class. For a region, the value joins the list only when
// that close-up has work of the asked kind. A null kind counts as empty and accepts mouse, piece
// or push work alike, while an unknown kind finds nothing.
bool CBaseLevel::AddHintCandidate(const std::wstring& tag, const std::wstring& name, std::vector<int>& list, int value,
                                  const wchar_t* kind) {
  if (tag != L"region") return CBaseBack::AddHintCandidate(tag, name, list, value, kind);
  CBaseRegion* region = FindHintRegion(name);
  if (region == nullptr) return false;
  bool work = false;
  const std::wstring k = kind ? kind : L"";
  if (k.empty())
    work = region->CountActiveMouseObjects(false) + region->CountActivePieceObjects(true) +
               region->CountActivePushObjects() >
           0;
  else if (k == L"find" || k == L"hog")
    work = region->CountActivePieceObjects(false) > 0;
  else if (k == L"push" || k == L"spush" || k == L"hpush" || k == L"mouse")
    work = region->CountHintTargets(k.c_str());
  if (work) list.push_back(value);
  return work;
}

// Adds up the same three counts as an empty kind in AddHintCandidate, but the caller chooses the
// flag for the mouse count. A region that cannot be resolved has no work.
bool CBaseLevel::RegionHasWork(const std::wstring& regionObject, int clickTest) {
  CBaseRegion* region = FindHintRegion(regionObject);
  return region && region->CountActiveMouseObjects(clickTest != 0) + region->CountActivePieceObjects(true) +
                           region->CountActivePushObjects() >
                       0;
}

// The level's total takes in its child regions, whether or not one is open. The map may hold null
// regions, hence the test.
int CBaseLevel::CountActivePieceObjects(bool skipAreaTest) {
  int n = CBaseBack::CountActivePieceObjects(skipAreaTest);
  for (auto& [name, region] : ChildRegions)
    if (region) n += region->CountActivePieceObjects(skipAreaTest);
  return n;
}

int CBaseLevel::CountActivePushObjects() {
  int n = CBaseBack::CountActivePushObjects();
  for (auto& [name, region] : ChildRegions)
    if (region) n += region->CountActivePushObjects();
  return n;
}

int CBaseLevel::CountActiveMouseObjectsAll() {
  int n = CountActiveMouseObjects(false);
  for (auto& [name, region] : ChildRegions)
    if (region) n += region->CountActiveMouseObjects(false);
  return n;
}

// Despite the int, this answers yes or no: it returns 1 at the first morph object that is both
// open and clickable.
int CBaseLevel::CountActiveMorphObjects() {
  auto it = SimpleGroups.find(L"morph");
  if (it == SimpleGroups.end()) return 0;
  for (const SSimpleObject& o : it->second)
    if (IsSimpleOpen(L"morph", o.Name) && IsHintClickable(o.Entry, L"simple", L"morph", o.Name)) return 1;
  return 0;
}

// Asks collectors that ShowHint also draws from, but flies nothing and stops at the first list
// with an entry. The objects are refreshed before any list is built.
bool CBaseLevel::HasActiveObjects() {
  RefreshObjects();
  if (!CollectPickTargets().empty() || !CollectHogTargets().empty() || !CollectSfindCandidates(L"").empty() ||
      !CollectRegionTargets(L"find").empty())
    return true;
  // FilterPushItems edits the list in place, so emptiness is tested only after it has run.
  HintList push = CollectPushCandidates(false, false);
  FilterPushItems(push, true);
  if (!push.empty() || !CollectRegionTargets(L"spush").empty()) return true;
  HintList mini = CollectPushCandidates(false, true);
  FilterPushItems(mini, true);
  return !mini.empty() || !CollectRegionTargets(L"push").empty() || !CollectTipObjects(L"region").empty() ||
         !CollectTipObjects(L"mouse").empty() || !CollectMouseTargets().empty() ||
         !CollectRegionTargets(L"mouse").empty();
}

int CBaseLevel::ShowHint(int) {
  const int front = ModeQueue.empty() ? 0 : ModeQueue.front();
  if (front == SM_WAIT) return 0;
  // While a close-up is open its answer of 1 or 0 is final. Only -1, nothing left to point at
  // inside, lets the level go on to close it and search its own lists.
  if (front == SM_REGION && CurrentRegion) {
    const int rc = CurrentRegion->ShowHint(0);
    if (rc != -1) return rc;
    if (!CurrentRegion->HasNoDelayedActions()) return 0;
    // If the close-up refuses to close, the player gets a text tip instead: the one stored in the
    // user's progress, or t_d_tips when that is missing or empty.
    if (!CurrentRegion->BeginClose(0.0f)) {
      std::wstring tip;
      if (!mCurrentUser.Progress.GetLastOpenSadanieSimpleText(L"tips", tip) || tip.empty()) tip = L"t_d_tips";
      ShowTipFromSection(tip, L"k_game_text");
      return 0;
    }
    RunBackAction(L"close_region_" + CurrentRegion->GetName(), 0, nullptr, -1);
    CurrentRegion->FadeOutAmbientSounds();
    CurrentRegion->FadeOutSceneMusic();
    HideDimmer(0.0f);
    // The front mode is overwritten, not popped, so the queue keeps its length and no queued mode
    // starts yet. With other modes behind it the press ends here; otherwise the same press goes on
    // to the level's own candidates.
    ModeQueue.front() = SM_REGION_CLOSING;
    if (ModeQueue.size() > 1) return 0;
  }
  const std::wstring held = GetHintHeldName();
  HintList list = CollectPickTargets();
  if (!list.empty()) return FlyToDrawn(*this, list, false);
  list = CollectHogTargets();
  if (!list.empty()) return FlyToDrawn(*this, list, false);

  const HintList s = CollectSfindCandidates(held);
  const HintList p = CollectSpushCandidates();
  // A find candidate and a push target are hinted together when they share a name. With finds
  // {key, rope} and targets {rope, rope}, the pairs are (1,0) and (1,1), and one is drawn. Without
  // any pair the search goes on with the lists below.
  if (!s.empty()) {
    std::vector<std::pair<int, int>> pairs;
    for (size_t i = 0; i < s.size(); ++i)
      for (size_t j = 0; j < p.size(); ++j)
        if (s[i].Name == p[j].Name) {
          // With the item already in hand only its target is shown, and no draw is made.
          if (!held.empty() && held == p[j].Name) {
            ShowHintAtObject(p[j].Entry, nullptr, 0);
            return 1;
          }
          pairs.emplace_back(static_cast<int>(i), static_cast<int>(j));
        }
    if (!pairs.empty()) {
      const auto [i, j] = pairs[RandomIndex(static_cast<int>(pairs.size()))];
      ShowHintAtObject(s[i].Entry, nullptr, 0);
      ShowHintAtObject(p[j].Entry, nullptr, 1);
      return 1;
    }
  }
  // Region candidates fly to the region's entry on the level, not to the object inside, so their
  // tip is allowed as well.
  for (const wchar_t* kind : {L"find", L"hog"}) {
    list = CollectRegionTargets(kind);
    if (!list.empty()) return FlyToDrawn(*this, list, true);
  }
  list = CollectPushCandidates(true, false);
  FilterPushItems(list, false);
  if (!list.empty()) return FlyToPushTarget(*this, list);
  // This list goes to HpushHint, not FlyToPushTarget, because a held item changes the hint.
  list = CollectHpushCandidates();
  FilterPushItems(list, false);
  if (!list.empty()) return HpushHint(*this, list, held);
  list = CollectPushCandidates(false, true);
  FilterPushItems(list, true);
  if (!list.empty()) return FlyToPushTarget(*this, list);
  for (const wchar_t* kind : {L"push", L"spush", L"hpush"}) {
    list = CollectRegionTargets(kind);
    if (!list.empty()) return FlyToDrawn(*this, list, true);
  }
  for (const wchar_t* tag : {L"region", L"mouse"}) {
    list = CollectTipObjects(tag);
    if (!list.empty()) return FlyToDrawn(*this, list, true);
  }
  list = CollectMouseTargets();
  if (!list.empty()) return FlyToDrawn(*this, list, false);
  list = CollectRegionTargets(L"mouse");
  if (!list.empty()) return FlyToDrawn(*this, list, true);
  return ShowWayOut();
}

// The map knows which locations have work and how they connect; without a
// map there is no way out to show.
bool CBaseLevel::FindHintRoute(std::wstring& route, int& length) {
  // Both outputs are reset first, so a caller that gets false also has an empty route and a length
  // of 0.
  route.clear();
  length = 0;
  if (mMap == nullptr) return false;
  route = mMap->FindRoute(Episode);
  length = mMap->GetRouteSteps();
  return true;
}

void CBaseLevel::ShowHintOnMap() {
  if (Episode) Episode->OpenMap();
  if (mMap) mMap->SetHintTarget();
}

int CBaseLevel::ShowWayOut() {
  std::wstring route;
  int length = 0;
  // Without a map or a route the result is 0, not -1, because nothing was shown.
  if (!FindHintRoute(route, length) || route.empty()) return 0;
  // The map is used only when the user's MapOpened is set and the route has at least one step.
  // With a length of 0 the code below looks for the exit in this scene.
  if (mCurrentUser.MapOpened != 0 && length >= 1) {
    ShowHintOnMap();
    return -1;
  }
  // The route string doubles as the name of an object or, failing that, of a triangle in this
  // scene.
  const int entry = GetObjectIndex(route);
  if (entry >= 0) {
    qvxgame::CBaseGeometryObject* exit = GetObjectByName(route);
    if (exit == nullptr) return 0;
    exit->LoadTransformForMesh();
    // The triangle's position is set after the transform is loaded, so that it is the one that
    // stays.
    if (const SBackObject* e = GetEntry(entry); e && e->Triangle) exit->SetPosition3D(e->Triangle->GetPosition3D());
    ShowHintAtObject(entry, exit, 0);
    return -1;
  }
  const int area = GetTriangleIndex(route);
  const SBackObject* e = GetEntry(area);
  if (e == nullptr || e->Triangle == nullptr) return 0;
  ShowHintAtObject(area, nullptr, 0);
  return -1;
}

// ---- the close-up ---------------------------------------------------------------------

bool CBaseRegion::CountHintTargets(const wchar_t* kind) {
  // Despite the name this tells whether there are targets, not how many.
  // CBaseLevel::AddHintCandidate uses it to decide if a close-up deserves a hint of that kind.
  const std::wstring k = kind ? kind : L"";
  if (k == L"push") {
    HintList list = CollectPushCandidates(false, false);
    FilterPushItems(list, false);
    return !list.empty();
  }
  if (k == L"spush") return !CollectSpushCandidates().empty();
  if (k == L"hpush") return !CollectHpushCandidates().empty();
  if (k == L"mouse") return !CollectTipObjects(L"mouse").empty() || !CollectMouseTargets().empty();
  return false;
}

int CBaseRegion::ShowHint(int) {
  if (!ModeQueue.empty() && ModeQueue.front() == SM_WAIT) return 0;
  const std::wstring held = GetHintHeldName();
  HintList list = CollectPickTargets();
  if (!list.empty()) return FlyToDrawn(*this, list, false);
  const HintList s = CollectSfindCandidates(held);
  const HintList p = CollectSpushCandidates();
  if (s.empty()) {
    // With no find candidates and all three counts at zero, -1 tells the level that this close-up
    // is finished and can be closed.
    if (CountActiveMouseObjects(false) + CountActivePieceObjects(true) + CountActivePushObjects() == 0) return -1;
  } else {
    // Only candidates with a place to go in this close-up are drawn from.
    HintList paired;
    for (const auto& c : s)
      for (const auto& q : p)
        if (c.Name == q.Name) {
          paired.push_back(c);
          // One match is enough. Going on would add the candidate once per target and raise its
          // chance in the draw.
          break;
        }
    if (!paired.empty()) {
      const SHintCandidate& i = paired[DrawHint(paired)];
      // Always ends up set, because paired holds only names that were found in p. When several
      // targets share the name, the last one is taken.
      const SHintCandidate* j = nullptr;
      for (const auto& q : p)
        if (q.Name == i.Name) j = &q;
      // An item already in hand needs no flight to its source, so only the target is shown.
      if (held != i.Name) ShowHintAtObject(i.Entry, nullptr, 0);
      ShowHintAtObject(j->Entry, nullptr, 1);
      return 1;
    }
  }
  list = CollectPushCandidates(true, false);
  FilterPushItems(list, false);
  if (!list.empty()) return FlyToPushTarget(*this, list);
  list = CollectPushCandidates(false, true);
  FilterPushItems(list, false);
  if (!list.empty()) return FlyToPushTarget(*this, list);
  list = CollectHpushCandidates();
  if (!list.empty()) return HpushHint(*this, list, held);
  list = CollectTipObjects(L"mouse");
  if (!list.empty()) return FlyToDrawn(*this, list, true);
  list = CollectMouseTargets();
  if (!list.empty()) return FlyToDrawn(*this, list, false);
  return -1;
}
