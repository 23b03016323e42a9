/*
 * Holds the state of one episode: its action groups, the progress of its backs and their regions,
 * and its simple and complex tasks. Action groups sit at three levels, in the episode, in a back
 * and in a region of a back, and the searches walk down these by name. Progress is kept apart from
 * the actions, under the same back names, as counters that are lowered until they reach zero.
 * Tasks are listed under a tag and found by name, and a complex task also has pieces that are
 * marked absent one by one. ApplySaved lays a saved state over an episode whose action groups are
 * already loaded.
 */
#include "Logic/EpisodInfo.h"

#include <algorithm>

#include "Logic/BinaryStream.h"

// On a miss "out" is left as it was. On a hit it points into the map, so it must not be used after
// that group is erased.
bool FindGroup(SActionGroupMap& groups, const std::wstring& name, SActionGroup*& out) {
  auto it = groups.find(name);
  if (it == groups.end()) return false;
  out = &it->second;
  return true;
}

bool FindGroup(const SActionGroupMap& groups, const std::wstring& name, const SActionGroup*& out) {
  auto it = groups.find(name);
  if (it == groups.end()) return false;
  out = &it->second;
  return true;
}

bool SBackActions::FindRegionGroup(const std::wstring& region, const std::wstring& name, SActionGroup*& out) {
  auto it = Regions.find(region);
  // The leading :: is needed: inside the struct the plain name finds the member FindGroup, which
  // hides the free function that takes a map.
  return it != Regions.end() && ::FindGroup(it->second, name, out);
}

bool SEpisodActions::FindBackGroup(const std::wstring& back, const std::wstring& name, SActionGroup*& out) {
  auto it = Backs.find(back);
  return it != Backs.end() && it->second.FindGroup(name, out);
}

bool SEpisodActions::FindRegionGroup(const std::wstring& back, const std::wstring& region, const std::wstring& name,
                                     SActionGroup*& out) {
  auto it = Backs.find(back);
  return it != Backs.end() && it->second.FindRegionGroup(region, name, out);
}

namespace {

// Calls "visit" with every group name: the episode's, then per back its own
// and its regions', in map order, until "visit" answers true.
template <class Visit>
bool AnyGroupName(const SEpisodActions& actions, Visit visit) {
  for (const auto& [name, group] : actions.Groups)
    if (visit(name)) return true;
  for (const auto& [backName, back] : actions.Backs) {
    for (const auto& [name, group] : back.Groups)
      if (visit(name)) return true;
    for (const auto& [regionName, groups] : back.Regions)
      for (const auto& [name, group] : groups)
        if (visit(name)) return true;
  }
  return false;
}

}  // namespace

// Tells whether some group name starts with the prefix, in any case, and holds the item as a whole
// part between underscores. With prefix "Use" and item "Key", "Use_Key_Door" matches: the item is
// found at 4, with an underscore before it and another at 7. "Use_Keys" does not, since an "s"
// follows. An empty item asks for the prefix alone. The item itself is compared with case.
bool SEpisodActions::HasPrefixedGroup(const std::wstring& prefix, const std::wstring& item) const {
  return AnyGroupName(*this, [&](const std::wstring& name) {
    if (!StartsWithNoCase(name, prefix)) return false;
    if (item.empty()) return true;
    const size_t at = name.find(item, prefix.size());
    if (at == std::wstring::npos || at == 0) return false;
    const size_t after = at + item.size();
    return name[at - 1] == L'_' && (after == name.size() || name[after] == L'_');
  });
}

// Finds the other item of a pair named prefix_first_second, whichever side the given item is on.
// For prefix "Mix", item "Hook" and group "Mix_Rope_Hook" the answer is "Rope". The first match in
// the order of AnyGroupName wins, and without a match "out" is empty.
bool SEpisodActions::FindCombinePartner(const std::wstring& prefix, const std::wstring& item, std::wstring& out) const {
  out.clear();
  return AnyGroupName(*this, [&](const std::wstring& name) {
    if (!StartsWithNoCase(name, prefix)) return false;
    // The separator is looked for from the end of the prefix, so the prefix has to come without
    // its underscore. With "Mix_" the search would pass on to the underscore after "Rope" and
    // leave only "Hook", which is no pair.
    const size_t sep = name.find(L'_', prefix.size());
    if (sep == std::wstring::npos) return false;
    const std::wstring rest = name.substr(sep + 1);
    const size_t mid = rest.find(L'_');
    // Exactly one underscore may be left. An item whose own name has an underscore makes three
    // parts, and such a group is passed over because the split would be ambiguous.
    if (mid == std::wstring::npos || rest.find(L'_', mid + 1) != std::wstring::npos) return false;
    const std::wstring first = rest.substr(0, mid);
    const std::wstring second = rest.substr(mid + 1);
    if (first == item) {
      out = second;
      return true;
    }
    if (second == item) {
      out = first;
      return true;
    }
    return false;
  });
}

void SEpisodInfo::Clear() {
  Actions.Groups.clear();
  Actions.Backs.clear();
  Backs.clear();
  SadanieSimple.clear();
  SadanieComplex.clear();
  CurrentBack.clear();
  HogMode = 0;
  // An emptied record has an End of 1, not 0. The episode loader sets it to 0 itself once it has
  // found the episode's name.
  End = 1;
}

// Progress and tasks are taken over whole, but of the action groups only the Ref counters are. The
// groups themselves stay as loaded, so the actions come from the current files and not from the
// save.
void SEpisodInfo::ApplySaved(const SEpisodInfo& saved) {
  Name = saved.Name;
  CurrentBack = saved.CurrentBack;
  HogMode = saved.HogMode;
  End = saved.End;
  Value2 = saved.Value2;
  Value1 = saved.Value1;
  // Applying an episode to itself has nothing left to change, so the copying of the maps is
  // spared.
  if (&saved == this) return;

  Backs = saved.Backs;
  SadanieSimple = saved.SadanieSimple;
  SadanieComplex = saved.SadanieComplex;

  // Goes through the loaded groups, not the saved ones: a group the save does not know keeps its
  // loaded Ref, and one found only in the save is ignored. A group loaded with Ref 3 and saved
  // with 1 goes on with 1.
  auto takeRefs = [](SActionGroupMap& groups, const SActionGroupMap& from) {
    for (auto& [name, group] : groups) {
      auto it = from.find(name);
      if (it != from.end()) group.Ref = it->second.Ref;
    }
  };
  takeRefs(Actions.Groups, saved.Actions.Groups);
  for (auto& [backName, back] : Actions.Backs) {
    auto savedBack = saved.Actions.Backs.find(backName);
    if (savedBack == saved.Actions.Backs.end()) continue;
    takeRefs(back.Groups, savedBack->second.Groups);
    for (auto& [regionName, groups] : back.Regions) {
      auto savedRegion = savedBack->second.Regions.find(regionName);
      if (savedRegion != savedBack->second.Regions.end()) takeRefs(groups, savedRegion->second);
    }
  }
}

// --- Backs and regions -------------------------------------------------------

bool SEpisodInfo::FindBackProgress(const std::wstring& back, SBackProgress*& out) {
  auto it = Backs.find(back);
  if (it == Backs.end()) return false;
  out = &it->second;
  return true;
}

bool SEpisodInfo::FindBackProgress(const std::wstring& back, const SBackProgress*& out) const {
  auto it = Backs.find(back);
  if (it == Backs.end()) return false;
  out = &it->second;
  return true;
}

// End counts down what is still to be done in the back. Loaded as 2, it takes two calls before
// IsBackEnded turns true; an unknown back is ignored.
void SEpisodInfo::DecBackEnd(const std::wstring& back) {
  if (SBackProgress* p = nullptr; FindBackProgress(back, p)) --p->End;
}

// A back without progress counts as ended. The test is for less than 1 and not for 0, because
// DecBackEnd has no lower limit and may take the counter below zero.
bool SEpisodInfo::IsBackEnded(const std::wstring& back) const {
  const SBackProgress* p = nullptr;
  return !FindBackProgress(back, p) || p->End < 1;
}

void SEpisodInfo::DecBackBeg(const std::wstring& back) {
  if (SBackProgress* p = nullptr; FindBackProgress(back, p)) --p->Beg;
}

// An unknown back answers true here. The loader stores Beg as 0 or 1, so a single DecBackBeg is
// enough to make this false.
bool SEpisodInfo::HasBackBeg(const std::wstring& back) const {
  const SBackProgress* p = nullptr;
  return !FindBackProgress(back, p) || p->Beg > 0;
}

// Changes only a region that is already listed and never adds one. Negative values are stored as
// 0.
void SEpisodInfo::SetRegionEnd(const std::wstring& back, const std::wstring& region, int value) {
  SBackProgress* p = nullptr;
  if (!FindBackProgress(back, p)) return;
  auto it = p->RegionEnd.find(region);
  if (it != p->RegionEnd.end()) it->second = std::max(value, 0);
}

void SEpisodInfo::DecRegionEnd(const std::wstring& back, const std::wstring& region) {
  SBackProgress* p = nullptr;
  if (!FindBackProgress(back, p)) return;
  auto it = p->RegionEnd.find(region);
  if (it != p->RegionEnd.end()) --it->second;
}

// Ended is also the answer for an unknown back or region, so a caller cannot wait forever on a
// name that no file lists. DecRegionEnd can go below zero, hence the comparison with <=.
bool SEpisodInfo::IsRegionEnded(const std::wstring& back, const std::wstring& region) const {
  const SBackProgress* p = nullptr;
  if (!FindBackProgress(back, p)) return true;
  auto it = p->RegionEnd.find(region);
  return it == p->RegionEnd.end() || it->second <= 0;
}

void SEpisodInfo::DecRegionBeg(const std::wstring& back, const std::wstring& region) {
  SBackProgress* p = nullptr;
  if (!FindBackProgress(back, p)) return;
  auto it = p->RegionBeg.find(region);
  if (it != p->RegionBeg.end()) --it->second;
}

// --- Simple tasks ------------------------------------------------------------

namespace {

// One template serves const and plain lists, with the iterator following the constness of the
// list. Names are compared with case, and the first match is taken.
template <class List>
auto FindByName(List& list, const std::wstring& name) {
  return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.Name == name; });
}

// Looks a tag up without operator[], which would add an empty list for each unknown tag and cannot
// be used on a const map.
template <class Map>
auto* FindList(Map& map, const std::wstring& tag) {
  auto it = map.find(tag);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// "out" points at the entry inside the stored list, so changes made through it are kept. Do not
// use it after the entry has been removed.
bool SEpisodInfo::FindSadanieSimple(const std::wstring& tag, const std::wstring& name, SSadanieSimple*& out) {
  auto* list = FindList(SadanieSimple, tag);
  if (!list) return false;
  auto it = FindByName(*list, name);
  if (it == list->end()) return false;
  out = &*it;
  return true;
}

bool SEpisodInfo::FindSadanieSimple(const std::wstring& tag, const std::wstring& name,
                                    const SSadanieSimple*& out) const {
  const auto* list = FindList(SadanieSimple, tag);
  if (!list) return false;
  auto it = FindByName(*list, name);
  if (it == list->end()) return false;
  out = &*it;
  return true;
}

int SEpisodInfo::GetSadanieSimpleState(const std::wstring& tag, const std::wstring& name) const {
  const SSadanieSimple* s = nullptr;
  return FindSadanieSimple(tag, name, s) ? s->State : SADANIE_NONE;
}

// A task of the same name is overwritten where it stands, so it keeps its place, and a new one
// goes to the end. GetLastOpenSadanieSimpleText depends on this order.
void SEpisodInfo::AddSadanieSimple(const std::wstring& tag, const SSadanieSimple& entry) {
  SSadanieSimpleList& list = SadanieSimple[tag];
  auto it = FindByName(list, entry.Name);
  if (it != list.end())
    *it = entry;
  else
    list.push_back(entry);
}

// The result tells whether the task was there before, not whether the state was set. An unknown
// task is added at the end with the state and an empty text, and gives false.
bool SEpisodInfo::SetSadanieSimpleState(const std::wstring& tag, const std::wstring& name, int state) {
  SSadanieSimpleList& list = SadanieSimple[tag];
  auto it = FindByName(list, name);
  if (it != list.end()) {
    it->State = state;
    return true;
  }
  list.push_back(SSadanieSimple{name, state, L""});
  return false;
}

bool SEpisodInfo::RemoveSadanieSimple(const std::wstring& tag, const std::wstring& name) {
  auto* list = FindList(SadanieSimple, tag);
  if (!list) return false;
  auto it = FindByName(*list, name);
  if (it == list->end()) return false;
  list->erase(it);
  return true;
}

void SEpisodInfo::SetSadanieSimpleText(const std::wstring& tag, const std::wstring& name, const std::wstring& text) {
  if (SSadanieSimple* s = nullptr; FindSadanieSimple(tag, name, s)) s->Text = text;
}

// Searches from the end, so the open task added last is preferred. Open tasks without text are
// passed over: if the last one has none, the text of an earlier open task is given. "out" is
// changed only on success.
bool SEpisodInfo::GetLastOpenSadanieSimpleText(const std::wstring& tag, std::wstring& out) const {
  const auto* list = FindList(SadanieSimple, tag);
  if (!list) return false;
  for (auto it = list->rbegin(); it != list->rend(); ++it) {
    if (it->State == SADANIE_OPEN && !it->Text.empty()) {
      out = it->Text;
      return true;
    }
  }
  return false;
}

// --- Complex tasks and pieces ------------------------------------------------

bool SEpisodInfo::FindSadanieComplex(const std::wstring& tag, const std::wstring& name, SSadanieComplex*& out) {
  auto* list = FindList(SadanieComplex, tag);
  if (!list) return false;
  auto it = FindByName(*list, name);
  if (it == list->end()) return false;
  out = &*it;
  return true;
}

bool SEpisodInfo::FindSadanieComplex(const std::wstring& tag, const std::wstring& name,
                                     const SSadanieComplex*& out) const {
  const auto* list = FindList(SadanieComplex, tag);
  if (!list) return false;
  auto it = FindByName(*list, name);
  if (it == list->end()) return false;
  out = &*it;
  return true;
}

int SEpisodInfo::GetSadanieComplexState(const std::wstring& tag, const std::wstring& name) const {
  const SSadanieComplex* c = nullptr;
  return FindSadanieComplex(tag, name, c) ? c->State : SADANIE_NONE;
}

void SEpisodInfo::AddSadanieComplex(const std::wstring& tag, const SSadanieComplex& entry) {
  SSadanieComplexList& list = SadanieComplex[tag];
  auto it = FindByName(list, entry.Name);
  if (it != list.end())
    *it = entry;
  else
    list.push_back(entry);
}

// Unlike the simple form, this does not add an unknown task. False means that no state was set,
// and the task has to be entered with AddSadanieComplex first.
bool SEpisodInfo::SetSadanieComplexState(const std::wstring& tag, const std::wstring& name, int state) {
  SSadanieComplexList& list = SadanieComplex[tag];
  auto it = FindByName(list, name);
  if (it == list.end()) return false;
  it->State = state;
  return true;
}

bool SEpisodInfo::RemoveSadanieComplex(const std::wstring& tag, const std::wstring& name) {
  auto* list = FindList(SadanieComplex, tag);
  if (!list) return false;
  auto it = FindByName(*list, name);
  if (it == list->end()) return false;
  list->erase(it);
  return true;
}

void SEpisodInfo::SetSadanieComplexText(const std::wstring& tag, const std::wstring& name, const std::wstring& text) {
  if (SSadanieComplex* c = nullptr; FindSadanieComplex(tag, name, c)) c->Text = text;
}

namespace {

// Gives null when no piece has the id. A piece marked absent is still found, as RemoveKusok leaves
// it in the list.
template <class Complex>
auto* FindKusok(Complex& c, int id) {
  auto it = std::find_if(c.Kusoks.begin(), c.Kusoks.end(), [&](const SSadanieKusok& k) { return k.Id == id; });
  return it == c.Kusoks.end() ? nullptr : &*it;
}

// The one place that counts pieces. The last, empty and rest queries all build on it, so they
// cannot disagree about what is present.
int PresentCount(const SSadanieComplex& c) {
  return static_cast<int>(
      std::count_if(c.Kusoks.begin(), c.Kusoks.end(), [](const SSadanieKusok& k) { return k.Present != 0; }));
}

}  // namespace

// Only clears Present, so the piece keeps its id and its text can still be read. Removing the same
// piece again also gives true.
bool SEpisodInfo::RemoveKusok(const std::wstring& tag, const std::wstring& name, int id) {
  SSadanieComplex* c = nullptr;
  if (!FindSadanieComplex(tag, name, c)) return false;
  SSadanieKusok* k = FindKusok(*c, id);
  if (!k) return false;
  k->Present = 0;
  return true;
}

// To be asked before RemoveKusok: of three pieces with two removed the count is 1 and the answer
// is true, while after the third is removed the count is 0 and it is false.
bool SEpisodInfo::IsLastKusok(const std::wstring& tag, const std::wstring& name, int id) const {
  const SSadanieComplex* c = nullptr;
  return FindSadanieComplex(tag, name, c) && FindKusok(*c, id) && PresentCount(*c) == 1;
}

// An unknown task gives false, not true, while a known task without any pieces is empty.
bool SEpisodInfo::IsSadanieComplexEmpty(const std::wstring& tag, const std::wstring& name) const {
  const SSadanieComplex* c = nullptr;
  return FindSadanieComplex(tag, name, c) && PresentCount(*c) == 0;
}

// A result of 0 may also mean that the task is unknown; IsSadanieComplexEmpty tells the two apart.
int SEpisodInfo::CountRestKus(const std::wstring& tag, const std::wstring& name) const {
  const SSadanieComplex* c = nullptr;
  return FindSadanieComplex(tag, name, c) ? PresentCount(*c) : 0;
}

bool SEpisodInfo::GetKusokText(const std::wstring& tag, const std::wstring& name, int id, std::wstring& out) const {
  const SSadanieComplex* c = nullptr;
  if (!FindSadanieComplex(tag, name, c)) return false;
  const SSadanieKusok* k = FindKusok(*c, id);
  if (!k) return false;
  out = k->Text;
  return true;
}

void SEpisodInfo::SetKusokText(const std::wstring& tag, const std::wstring& name, int id, const std::wstring& text) {
  SSadanieComplex* c = nullptr;
  if (!FindSadanieComplex(tag, name, c)) return;
  // The text is stored through CutToTextField with the field's size limit, so what GetKusokText
  // returns later may be shorter than what was given.
  if (SSadanieKusok* k = FindKusok(*c, id)) k->Text = CutToTextField(text, SSadanieKusok::kTextBytes);
}
