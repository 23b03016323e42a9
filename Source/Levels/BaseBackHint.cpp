// What counts as work in a scene: the counts of open interactive objects
// and the candidate lists the hint walks. Nothing here is kept between
// calls; a name without a group or progress entry is simply no work.
#include <cwchar>

#include "Helpers.h"
#include "Levels/BaseBack.h"
#include "Logic/EpisodInfo.h"
#include "Logic/EpisodeServices.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"

namespace {

const SEpisodInfo& Progress() { return mCurrentUser.Progress; }

// Searches without adding: an unknown tag gives null, not a new empty group. The pointer leads
// into the map itself, so it holds only while that group exists.
template <class Group>
const Group* FindGroup(const std::map<std::wstring, Group>& groups, const std::wstring& tag) {
  auto it = groups.find(tag);
  return it == groups.end() ? nullptr : &it->second;
}

// The piece click-area name: prefix + object + "_" + at least two digits.
std::wstring PieceArea(const wchar_t* prefix, const std::wstring& name, int id) {
  // The number is padded to two digits and grows when needed: prefix "TK_", name "key" and id 5
  // give "TK_key_05", id 12 gives "TK_key_12" and id 123 gives "TK_key_123". The buffer holds any
  // 32-bit int with its underscore and sign.
  wchar_t digits[16];
  std::swprintf(digits, 16, L"_%.2d", id);
  return prefix + name + digits;
}

}  // namespace

// Asks the progress state alone; whether the scene has the entry open is a separate question,
// answered by EntryOpen. The text is written only on success, so a caller's string stays unchanged
// when the result is false.
bool CBaseBack::IsSimpleOpen(const std::wstring& tag, const std::wstring& name, std::wstring* text) const {
  const SSadanieSimple* entry = nullptr;
  if (!Progress().FindSadanieSimple(tag, name, entry) || entry->State != SADANIE_OPEN) return false;
  if (text) *text = entry->Text;
  return true;
}

// An open task without pieces counts as not open, so callers can rely on at least one piece in the
// entry they receive.
bool CBaseBack::IsComplexOpen(const std::wstring& tag, const std::wstring& name, const SSadanieComplex** out) const {
  const SSadanieComplex* entry = nullptr;
  if (!Progress().FindSadanieComplex(tag, name, entry) || entry->State != SADANIE_OPEN || entry->Kusoks.empty())
    return false;
  if (out) *out = entry;
  return true;
}

// Runs the click test without a pattern to match. CollectPushCandidates calls TestClickActions
// itself when it looks for a particular action.
bool CBaseBack::IsHintClickable(int entry, const wchar_t* kind, const std::wstring& tag, const std::wstring& name) {
  return TestClickActions(entry, kind, tag.c_str(), name.c_str(), nullptr, -1);
}

// An index without an entry counts as closed, so callers need no null test of their own.
static bool EntryOpen(const CBaseBack& back, int entry) {
  const SBackObject* e = back.GetEntry(entry);
  return e && e->State == 1;
}

// Accepts each candidate it is given; only the list and the value are used.
bool CBaseBack::AddHintCandidate(const std::wstring&, const std::wstring&, std::vector<int>& list, int value,
                                 const wchar_t*) {
  list.push_back(value);
  return true;
}

// A simple object must be open in progress and in the scene. A complex object adds at most one,
// however many pieces it has.
int CBaseBack::CountActiveFindObjects() {
  int n = 0;
  for (const wchar_t* tag : {L"find", L"free"})
    if (const auto* group = FindGroup(SimpleGroups, tag))
      for (const SSimpleObject& o : *group)
        if (IsSimpleOpen(tag, o.Name) && EntryOpen(*this, o.Entry)) ++n;
  for (const wchar_t* tag : {L"find", L"hog"}) {
    const auto* group = FindGroup(ComplexGroups, tag);
    if (!group) continue;
    for (const SComplexObject& o : *group) {
      const SSadanieComplex* entry = nullptr;
      if (!IsComplexOpen(tag, o.Name, &entry)) continue;
      // The first progress piece that the scene has decides for the object.
      bool decided = false;
      // With progress ids 4 and 2 and a scene that has only piece 2, piece 2 decides. If its
      // Present is 0 the object adds nothing, even when a later piece is present.
      for (const SSadanieKusok& k : entry->Kusoks) {
        for (const SKusok& p : o.Pieces)
          if (p.Num == k.Id) {
            if (k.Present) ++n;
            decided = true;
            break;
          }
        if (decided) break;
      }
    }
  }
  return n;
}

int CBaseBack::CountActivePushObjects() {
  int n = 0;
  for (const wchar_t* tag : {L"push", L"spush", L"hpush"})
    if (const auto* group = FindGroup(SimpleGroups, tag))
      for (const SSimpleObject& o : *group)
        if (IsSimpleOpen(tag, o.Name) && EntryOpen(*this, o.Entry)) ++n;
  if (const auto* group = FindGroup(ComplexGroups, std::wstring(L"push")))
    for (const SComplexObject& o : *group) {
      const SSadanieComplex* entry = nullptr;
      if (!IsComplexOpen(L"push", o.Name, &entry)) continue;
      // Here the pieces themselves are counted, unlike in CountActiveFindObjects: an open "push"
      // object with three matching active pieces adds three.
      for (const SSadanieKusok& k : entry->Kusoks)
        for (const SKusok& p : o.ActivePieces)
          if (p.Num == k.Id) ++n;
    }
  return n;
}

// With clickTest false, an open object counts even if a click on it would do nothing at the
// moment.
int CBaseBack::CountActiveMouseObjects(bool clickTest) {
  int n = 0;
  if (const auto* group = FindGroup(SimpleGroups, std::wstring(L"mouse")))
    for (const SSimpleObject& o : *group)
      if (IsSimpleOpen(L"mouse", o.Name) && EntryOpen(*this, o.Entry) &&
          (!clickTest || IsHintClickable(o.Entry, L"simple", L"mouse", o.Name)))
        ++n;
  return n;
}

// Counts complex objects by piece. The skipAreaTest switch affects those pieces only; simple
// "find" objects are click-tested either way, and "free" objects just have to be open.
int CBaseBack::CountActivePieceObjects(bool skipAreaTest) {
  int n = 0;
  if (const auto* group = FindGroup(SimpleGroups, std::wstring(L"find")))
    for (const SSimpleObject& o : *group)
      if (IsSimpleOpen(L"find", o.Name) && EntryOpen(*this, o.Entry) &&
          IsHintClickable(o.Entry, L"simple", L"find", o.Name))
        ++n;
  if (const auto* group = FindGroup(SimpleGroups, std::wstring(L"free")))
    for (const SSimpleObject& o : *group)
      if (IsSimpleOpen(L"free", o.Name) && EntryOpen(*this, o.Entry)) ++n;
  for (const wchar_t* tag : {L"find", L"hog"}) {
    const bool hog = std::wstring(tag) == L"hog";
    const auto* group = FindGroup(ComplexGroups, tag);
    if (!group) continue;
    for (const SComplexObject& o : *group) {
      const SSadanieComplex* entry = nullptr;
      if (!IsComplexOpen(tag, o.Name, &entry)) continue;
      for (const SSadanieKusok& k : entry->Kusoks)
        for (const SKusok& p : o.Pieces) {
          // A "hog" piece must also be marked present, while for "find" being listed in progress
          // is enough.
          if (p.Num != k.Id || (hog && !k.Present)) continue;
          if (skipAreaTest) {
            ++n;
            continue;
          }
          const std::wstring area = PieceArea(hog ? L"THK_" : L"TK_", o.Name, k.Id);
          // The piece's own click area must be visible in the scene, so a piece that is open in
          // progress but has no visible area is not counted.
          if (!IsTriangleVisible(area)) continue;
          if (hog) {
            // A "hog" piece has one more condition: its area must lead to an entry whose Update is
            // set. The lookup uses find so that an unknown area is not added to the map.
            auto it = ObjectIndexByTriangle.find(area);
            const SBackObject* e = it == ObjectIndexByTriangle.end() ? nullptr : GetEntry(it->second);
            if (e == nullptr || !e->Update) continue;
          }
          ++n;
        }
    }
  }
  return n;
}

// ---- candidate lists -----------------------------------------------------------------

CBaseBack::HintList CBaseBack::CollectPickTargets() {
  // Candidates are chosen by progress and the click test, without the EntryOpen check that the
  // counts make. Each matching active piece of a complex object becomes a candidate of its own, so
  // one name can appear several times with different entries.
  HintList out;
  for (const wchar_t* tag : {L"find", L"hog"})
    if (const auto* group = FindGroup(ComplexGroups, tag))
      for (const SComplexObject& o : *group) {
        const SSadanieComplex* entry = nullptr;
        if (!IsComplexOpen(tag, o.Name, &entry)) continue;
        for (const SSadanieKusok& k : entry->Kusoks)
          for (const SKusok& p : o.ActivePieces)
            if (p.Num == k.Id && IsHintClickable(p.Entry, L"complex", tag, o.Name))
              out.push_back({p.Entry, o.Name, {}});
      }
  for (const wchar_t* tag : {L"find", L"free"})
    if (const auto* group = FindGroup(SimpleGroups, tag))
      for (const SSimpleObject& o : *group)
        if (IsSimpleOpen(tag, o.Name) && IsHintClickable(o.Entry, L"simple", tag, o.Name))
          out.push_back({o.Entry, o.Name, {}});
  return out;
}

// An open task is enough here: no click test is made, so the list can hold objects that cannot be
// clicked just now.
CBaseBack::HintList CBaseBack::CollectHogTargets() {
  HintList out;
  if (const auto* group = FindGroup(SimpleGroups, std::wstring(L"hog")))
    for (const SSimpleObject& o : *group)
      if (IsSimpleOpen(L"hog", o.Name)) out.push_back({o.Entry, o.Name, {}});
  return out;
}

// The object named by heldName is listed without the click test, as long as its task is open. An
// empty name switches this exception off, and each object then has to pass the test.
CBaseBack::HintList CBaseBack::CollectSfindCandidates(const std::wstring& heldName) {
  HintList out;
  if (const auto* group = FindGroup(SimpleGroups, std::wstring(L"sfind")))
    for (const SSimpleObject& o : *group)
      if (IsSimpleOpen(L"sfind", o.Name) &&
          ((!heldName.empty() && o.Name == heldName) || IsHintClickable(o.Entry, L"simple", L"sfind", o.Name)))
        out.push_back({o.Entry, o.Name, {}});
  return out;
}

CBaseBack::HintList CBaseBack::CollectSpushCandidates() {
  HintList out;
  if (const auto* group = FindGroup(SimpleGroups, std::wstring(L"spush")))
    for (const SSimpleObject& o : *group)
      if (IsSimpleOpen(L"spush", o.Name) && IsHintClickable(o.Entry, L"simple", L"spush", o.Name))
        out.push_back({o.Entry, o.Name, {}});
  return out;
}

CBaseBack::HintList CBaseBack::CollectRegionTargets(const wchar_t* kind) {
  HintList out;
  if (const auto* group = FindGroup(SimpleGroups, std::wstring(L"region")))
    for (const SSimpleObject& o : *group) {
      std::wstring text;
      // The text is fetched in the same call that checks the task, so a listed region carries its
      // progress text along.
      if (!IsSimpleOpen(L"region", o.Name, &text)) continue;
      std::vector<int> entries;
      if (AddHintCandidate(L"region", o.Name, entries, o.Entry, kind)) out.push_back({o.Entry, o.Name, text});
    }
  return out;
}

// Lists "push" objects whose item the player has. With miniGame set, the click test looks for a
// step that runs a mini-game instead of any action. Simple objects come first, then complex ones.
CBaseBack::HintList CBaseBack::CollectPushCandidates(bool panelItems, bool miniGame) {
  HintList out;
  SActionStep pattern;
  pattern.Verb = AV_RUN;
  pattern.Type = AT_MINI_GAME;
  auto clickable = [&](int entry, const wchar_t* kind, const std::wstring& name) {
    return miniGame ? TestClickActions(entry, kind, L"push", name.c_str(), &pattern, 3)
                    : IsHintClickable(entry, kind, L"push", name);
  };
  // With panelItems set, an item that the episode panel reports as its own counts as well. This
  // applies to simple objects; the complex ones below ask HasPredmet only.
  auto owned = [&](const std::wstring& name) {
    return mCurrentUser.HasPredmet(name) || (panelItems && mEpisodePanel && mEpisodePanel->IsHog2PushItem(name));
  };
  if (const auto* group = FindGroup(SimpleGroups, std::wstring(L"push")))
    for (const SSimpleObject& o : *group) {
      std::wstring text;
      if (owned(o.Name) && IsSimpleOpen(L"push", o.Name, &text) && clickable(o.Entry, L"simple", o.Name))
        out.push_back({o.Entry, o.Name, text});
    }
  if (const auto* group = FindGroup(ComplexGroups, std::wstring(L"push")))
    for (const SComplexObject& o : *group) {
      const SSadanieComplex* entry = nullptr;
      if (!mCurrentUser.HasPredmet(o.Name) || !IsComplexOpen(L"push", o.Name, &entry)) continue;
      // A complex object is listed once, with its first clickable piece: if pieces 1 and 2 both
      // match but only 2 can be clicked, 2 is taken. The flag is needed because the inner break
      // leaves just the loop over scene pieces.
      bool taken = false;
      for (const SSadanieKusok& k : entry->Kusoks) {
        for (const SKusok& p : o.ActivePieces)
          if (p.Num == k.Id && clickable(p.Entry, L"complex", o.Name)) {
            out.push_back({p.Entry, o.Name, entry->Text});
            taken = true;
            break;
          }
        if (taken) break;
      }
    }
  return out;
}

CBaseBack::HintList CBaseBack::CollectHpushCandidates() {
  HintList out;
  if (const auto* group = FindGroup(SimpleGroups, std::wstring(L"hpush")))
    for (const SSimpleObject& o : *group) {
      std::wstring text;
      if (IsSimpleOpen(L"hpush", o.Name, &text) && IsHintClickable(o.Entry, L"simple", L"hpush", o.Name))
        out.push_back({o.Entry, o.Name, text});
    }
  return out;
}

// Works for any simple tag and asks for a text instead of a click test: an open object with an
// empty text has no tip to show and is left out.
CBaseBack::HintList CBaseBack::CollectTipObjects(const std::wstring& tag) {
  HintList out;
  if (const auto* group = FindGroup(SimpleGroups, tag))
    for (const SSimpleObject& o : *group) {
      std::wstring text;
      if (IsSimpleOpen(tag, o.Name, &text) && !text.empty()) out.push_back({o.Entry, o.Name, text});
    }
  return out;
}

CBaseBack::HintList CBaseBack::CollectMouseTargets() {
  HintList out;
  if (const auto* group = FindGroup(SimpleGroups, std::wstring(L"mouse")))
    for (const SSimpleObject& o : *group)
      if (IsSimpleOpen(L"mouse", o.Name) && IsHintClickable(o.Entry, L"simple", L"mouse", o.Name))
        out.push_back({o.Entry, o.Name, {}});
  return out;
}

// Keeps the candidates whose name is a known push item, in their old order. With tips set, the
// item also needs a KeyTextTips value. Without mLogic no item can be found, so the list comes out
// empty.
void CBaseBack::FilterPushItems(HintList& list, bool tips) {
  HintList kept;
  for (SHintCandidate& c : list) {
    const SPredmetInfo* item = nullptr;
    if (mLogic) {
      auto it = mLogic->PushPredmets.find(c.Name);
      if (it != mLogic->PushPredmets.end()) item = &it->second;
    }
    // Moving is fine here because the old list is replaced as a whole right after the loop.
    if (item && (!tips || !item->KeyTextTips.empty())) kept.push_back(std::move(c));
  }
  list = std::move(kept);
}

// The draw depends on the number of candidates alone, not on what they are. The result is a place
// in the list, not an entry index of the scene.
int CBaseBack::DrawHint(const HintList& list) const { return RandomIndex(static_cast<int>(list.size())); }

// Does nothing when there is no episode panel, so callers need not check for one.
void CBaseBack::ShowHintItem(const std::wstring& name) {
  if (mEpisodePanel) mEpisodePanel->ShowHintOnItem(name);
}

std::wstring CBaseBack::GetHintHeldName() { return GetRoadCursorItemName(); }
