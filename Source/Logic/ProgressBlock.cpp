// The progress state's block of the profile file, written and read to the
// byte. Counts come from outside data: nothing is reserved from them, and
// every entry costs at least four bytes, so a damaged count ends at the first
// short read instead of running long.
#include "Logic/ProgressBlock.h"

namespace {

// The byte size passed for most texts in this block. Writer and reader must pass the same one for
// a given field, or everything after it is read from the wrong place.
constexpr size_t kText = kProgressTextBytes;

// Map entries read whole are inserted; a key already present keeps its
// first value.
template <class Map, class Value>
void InsertFirst(Map& map, const std::wstring& key, Value&& value) {
  map.emplace(key, std::forward<Value>(value));
}

// Writes the count, then name and value pairs. A std::map is walked in key order, so equal maps
// give equal bytes.
bool WriteIntMap(CBinaryWriter& out, const std::map<std::wstring, int>& map) {
  if (!out.WriteInt32(static_cast<int32_t>(map.size()))) return false;
  for (const auto& [name, value] : map)
    if (!out.WriteText(name, kText) || !out.WriteInt32(value)) return false;
  return true;
}

// The map is emptied first, so a failed read leaves only the entries read so far and none of the
// old ones. A count of zero or below gives an empty map and succeeds. If a name occurs twice with
// the values 1 and 5, both entries are consumed and 1 stays.
bool ReadIntMap(CBinaryReader& in, std::map<std::wstring, int>& map) {
  map.clear();
  int32_t count = 0;
  if (!in.ReadInt32(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::wstring name;
    int32_t value = 0;
    if (!in.ReadText(name, kText) || !in.ReadInt32(value)) return false;
    InsertFirst(map, name, value);
  }
  return true;
}

// The layout is a count, then a region name and its group list for each region. SBackActions::Read
// holds the matching loop.
bool WriteRegionGroups(CBinaryWriter& out, const std::map<std::wstring, SActionGroupMap>& regions) {
  if (!out.WriteInt32(static_cast<int32_t>(regions.size()))) return false;
  for (const auto& [name, groups] : regions)
    if (!out.WriteText(name, kText) || !WriteActionGroupRefs(out, groups)) return false;
  return true;
}

}  // namespace

bool SSadanieSimple::Write(CBinaryWriter& out) const {
  return out.WriteText(Name, kText) && out.WriteInt32(State) && out.WriteText(Text, kText);
}

// State is assigned only once its number has been read, but Name may already be new when the call
// fails. ReadSadanieSimpleList reads into a local object and drops it in that case.
bool SSadanieSimple::Read(CBinaryReader& in) {
  int32_t state = 0;
  if (!in.ReadText(Name, kText) || !in.ReadInt32(state)) return false;
  State = state;
  return in.ReadText(Text, kText);
}

// Text has its own size here, kTextBytes instead of kText, and Read must use the same.
bool SSadanieKusok::Write(CBinaryWriter& out) const {
  return out.WriteInt32(Id) && out.WriteInt32(Present) && out.WriteInt32(Label) && out.WriteText(Text, kTextBytes);
}

bool SSadanieKusok::Read(CBinaryReader& in) {
  return in.ReadInt32(Id) && in.ReadInt32(Present) && in.ReadInt32(Label) && in.ReadText(Text, kTextBytes);
}

// The number of pieces comes before them, and Text follows the last piece. Read depends on this
// order to know where Text starts.
bool SSadanieComplex::Write(CBinaryWriter& out) const {
  if (!out.WriteText(Name, kText) || !out.WriteInt32(State) || !out.WriteInt32(Mark) ||
      !out.WriteInt32(static_cast<int32_t>(Kusoks.size())))
    return false;
  for (const SSadanieKusok& k : Kusoks)
    if (!k.Write(out)) return false;
  return out.WriteText(Text, kText);
}

bool SSadanieComplex::Read(CBinaryReader& in) {
  // Pieces are appended below, so without this a reused object would keep its old ones in front.
  Kusoks.clear();
  int32_t state = 0, mark = 0, count = 0;
  if (!in.ReadText(Name, kText) || !in.ReadInt32(state)) return false;
  State = state;
  if (!in.ReadInt32(mark)) return false;
  Mark = mark;
  if (!in.ReadInt32(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    SSadanieKusok k;
    if (!k.Read(in)) return false;
    Kusoks.push_back(std::move(k));
  }
  return in.ReadText(Text, kText);
}

// The End values go out before the Beg values, in the numbers and in the maps. Both maps have the
// same layout, so a swap on one side only would still read without an error and exchange their
// contents.
bool SBackProgress::Write(CBinaryWriter& out) const {
  return out.WriteInt32(End) && out.WriteInt32(Beg) && WriteIntMap(out, RegionEnd) && WriteIntMap(out, RegionBeg);
}

bool SBackProgress::Read(CBinaryReader& in) {
  // ReadIntMap clears its map too, but it is not reached when an earlier read fails. Clearing both
  // here keeps old regions from surviving that.
  RegionEnd.clear();
  RegionBeg.clear();
  int32_t end = 0, beg = 0;
  if (!in.ReadInt32(end)) return false;
  End = end;
  if (!in.ReadInt32(beg)) return false;
  Beg = beg;
  return ReadIntMap(in, RegionEnd) && ReadIntMap(in, RegionBeg);
}

bool WriteSadanieSimpleList(CBinaryWriter& out, const SSadanieSimpleList& list) {
  if (!out.WriteInt32(static_cast<int32_t>(list.size()))) return false;
  for (const SSadanieSimple& s : list)
    if (!s.Write(out)) return false;
  return true;
}

// Entries keep their file order and repeats are kept as well, unlike in the maps of this block. An
// entry that fails halfway is not added.
bool ReadSadanieSimpleList(CBinaryReader& in, SSadanieSimpleList& list) {
  list.clear();
  int32_t count = 0;
  if (!in.ReadInt32(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    SSadanieSimple s;
    if (!s.Read(in)) return false;
    list.push_back(std::move(s));
  }
  return true;
}

bool WriteSadanieComplexList(CBinaryWriter& out, const SSadanieComplexList& list) {
  if (!out.WriteInt32(static_cast<int32_t>(list.size()))) return false;
  for (const SSadanieComplex& c : list)
    if (!c.Write(out)) return false;
  return true;
}

// Each entry contains a counted list of its own, so a wrong inner count shifts all that follows
// it.
bool ReadSadanieComplexList(CBinaryReader& in, SSadanieComplexList& list) {
  list.clear();
  int32_t count = 0;
  if (!in.ReadInt32(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    SSadanieComplex c;
    if (!c.Read(in)) return false;
    list.push_back(std::move(c));
  }
  return true;
}

// Only the key, Name and Ref of a group are stored. Its other contents do not survive writing and
// reading, so whoever needs them has to supply them again after a load.
bool WriteActionGroupRefs(CBinaryWriter& out, const SActionGroupMap& groups) {
  if (!out.WriteInt32(static_cast<int32_t>(groups.size()))) return false;
  for (const auto& [key, group] : groups)
    if (!out.WriteText(key, kText) || !out.WriteText(group.Name, kText) || !out.WriteInt32(group.Ref)) return false;
  return true;
}

bool ReadActionGroupRefs(CBinaryReader& in, SActionGroupMap& groups) {
  groups.clear();
  int32_t count = 0;
  if (!in.ReadInt32(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::wstring key;
    SActionGroup group;  // Ret 1, no branches or steps
    if (!in.ReadText(key, kText) || !in.ReadText(group.Name, kText) || !in.ReadInt32(group.Ref)) return false;
    // The key and group.Name are separate texts, and only the key decides whether an entry is a
    // repeat.
    InsertFirst(groups, key, std::move(group));
  }
  return true;
}

bool SBackActions::Write(CBinaryWriter& out) const {
  return WriteActionGroupRefs(out, Groups) && WriteRegionGroups(out, Regions);
}

bool SBackActions::Read(CBinaryReader& in) {
  // Regions must be emptied here, because a failure while reading Groups returns before the region
  // loop.
  Groups.clear();
  Regions.clear();
  if (!ReadActionGroupRefs(in, Groups)) return false;
  int32_t count = 0;
  if (!in.ReadInt32(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::wstring name;
    SActionGroupMap groups;
    if (!in.ReadText(name, kText) || !ReadActionGroupRefs(in, groups)) return false;
    InsertFirst(Regions, name, std::move(groups));
  }
  return true;
}

// The nesting is groups first, then each back by name with its own groups and regions. Every level
// starts with a count, so empty levels still take up a number.
bool SEpisodActions::Write(CBinaryWriter& out) const {
  if (!WriteActionGroupRefs(out, Groups) || !out.WriteInt32(static_cast<int32_t>(Backs.size()))) return false;
  for (const auto& [name, back] : Backs)
    if (!out.WriteText(name, kText) || !back.Write(out)) return false;
  return true;
}

bool SEpisodActions::Read(CBinaryReader& in) {
  Groups.clear();
  Backs.clear();
  if (!ReadActionGroupRefs(in, Groups)) return false;
  int32_t count = 0;
  if (!in.ReadInt32(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::wstring name;
    // A fresh object for each pass keeps one back's groups out of the next.
    SBackActions back;
    if (!in.ReadText(name, kText) || !back.Read(in)) return false;
    InsertFirst(Backs, name, std::move(back));
  }
  return true;
}

// The single values come first, then the three counted maps, then Actions. With all of these
// empty, five zero counts still follow End: one for each map and two from Actions. Read expects
// them, so none may be left out.
bool SEpisodInfo::Write(CBinaryWriter& out) const {
  if (!out.WriteText(Name, kText) || !out.WriteText(CurrentBack, kText) || !out.WriteInt32(HogMode) ||
      !out.WriteInt32(Value1) || !out.WriteInt32(Value2) || !out.WriteInt32(End))
    return false;

  if (!out.WriteInt32(static_cast<int32_t>(Backs.size()))) return false;
  for (const auto& [name, back] : Backs)
    if (!out.WriteText(name, kText) || !back.Write(out)) return false;

  if (!out.WriteInt32(static_cast<int32_t>(SadanieSimple.size()))) return false;
  for (const auto& [tag, list] : SadanieSimple)
    if (!out.WriteText(tag, kText) || !WriteSadanieSimpleList(out, list)) return false;

  if (!out.WriteInt32(static_cast<int32_t>(SadanieComplex.size()))) return false;
  for (const auto& [tag, list] : SadanieComplex)
    if (!out.WriteText(tag, kText) || !WriteSadanieComplexList(out, list)) return false;

  return Actions.Write(out);
}

bool SEpisodInfo::Read(CBinaryReader& in) {
  // A failure further down leaves the object partly filled, with nothing of its former state as
  // far as Clear resets it. The result must be checked before the data is used.
  Clear();
  int32_t value = 0;
  if (!in.ReadText(Name, kText) || !in.ReadText(CurrentBack, kText)) return false;
  if (!in.ReadInt32(value)) return false;
  HogMode = value;
  if (!in.ReadInt32(Value1) || !in.ReadInt32(Value2)) return false;
  if (!in.ReadInt32(value)) return false;
  End = value;

  int32_t count = 0;
  if (!in.ReadInt32(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::wstring name;
    SBackProgress back;
    if (!in.ReadText(name, kText) || !back.Read(in)) return false;
    InsertFirst(Backs, name, std::move(back));
  }

  // The count variable is used again for each map. This is sound because a failed read returns
  // before the loop can run with the previous number.
  if (!in.ReadInt32(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::wstring tag;
    SSadanieSimpleList list;
    if (!in.ReadText(tag, kText) || !ReadSadanieSimpleList(in, list)) return false;
    InsertFirst(SadanieSimple, tag, std::move(list));
  }

  if (!in.ReadInt32(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::wstring tag;
    SSadanieComplexList list;
    if (!in.ReadText(tag, kText) || !ReadSadanieComplexList(in, list)) return false;
    InsertFirst(SadanieComplex, tag, std::move(list));
  }

  return Actions.Read(in);
}

// The two entry points for callers outside; they hand over to the episode, which keeps both
// directions in the same field order.
bool WriteProgressBlock(CBinaryWriter& out, const SEpisodInfo& info) { return info.Write(out); }
bool ReadProgressBlock(CBinaryReader& in, SEpisodInfo& info) { return info.Read(in); }
