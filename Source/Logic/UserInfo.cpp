/*
 * Holds the current player's state and saves it as one binary record. Write and Read go through
 * the same fields in the same order, with fixed text sizes and counts before the lists, so a
 * change to one needs the same change in the other. Read starts with Reset, which clears the
 * progress of a game but leaves the name and the settings alone. The Predmet functions work on a
 * plain list that is searched by name.
 */
#include "Logic/UserInfo.h"

#include <algorithm>

#include "Logic/BinaryStream.h"

// One global object, shared by all code that uses it.
SUserInfo mCurrentUser;

namespace {

// These sizes are part of the file layout. Changing one makes files already written unreadable
// unless kFileVersion changes too, since Read tells layouts apart by that number alone.
constexpr size_t kNameBytes = 520;
constexpr size_t kStepBytes = 100;
constexpr size_t kShortBytes = 60;
constexpr size_t kPredmetBytes = 80;

// Room set aside for a list read from a file: never more than the rest of
// the data can hold, so a damaged count ends in a short read, not in a huge
// allocation.
size_t Fits(const CBinaryReader& in, int32_t count, size_t entryBytes) {
  // With 600 bytes left and entries of 60, a count of a million reserves room for 10. Callers rule
  // out negative counts first, because the cast would turn them into huge ones.
  return std::min(static_cast<size_t>(count), in.Remaining() / entryBytes);
}

bool WriteTextList(CBinaryWriter& out, const std::vector<std::wstring>& list) {
  if (!out.WriteInt32(static_cast<int32_t>(list.size()))) return false;
  for (const std::wstring& s : list) {
    if (!out.WriteText(s, kShortBytes)) return false;
  }
  return true;
}

bool ReadTextList(CBinaryReader& in, std::vector<std::wstring>& list) {
  list.clear();
  int32_t count = 0;
  if (!in.ReadInt32(count)) return false;
  // A negative count is treated like zero: the list is empty and the read goes on.
  if (count <= 0) return true;
  list.reserve(Fits(in, count, kShortBytes));
  for (int32_t i = 0; i < count; ++i) {
    std::wstring s;
    if (!in.ReadText(s, kShortBytes)) return false;
    list.push_back(std::move(s));
  }
  return true;
}

}  // namespace

// Name, the sound and screen settings, Difficulty, the two map switches and the bonus and story
// completion flags are not touched, so they carry over into a new game. A new field belongs here
// only if it should start afresh.
void SUserInfo::Reset() {
  StepName.clear();
  EpisodName.clear();
  Progress.Clear();
  SceneSaves.clear();
  Predmets.clear();
  Counters.clear();
  PendingPredmetMenu.clear();
  Reserved1 = 0;
  JournalPages.clear();
  JournalPage = 0;
  MapLevels.clear();
  MapLocation.clear();
  LibraryScrolls.clear();
  SavedRolik.clear();
  GhostsFound = 0;
  Reserved2 = 0;
  MapHintStage = 0;
  MapOpened = 0;
  HintTimer = 0.0f;
  HogHintTimer = 0.0f;
  SkipTimer = 0.0f;
  CampaignMode = 0;
  // Track and fade time start at -1 and the volume at full, so zeroing these fields would not be
  // the same as a reset.
  MusicTrack = -1;
  MusicVolume = 1.0f;
  MusicFadeTime = -1.0f;
}

bool SUserInfo::Write(CBinaryWriter& out) const {
  // Without a name nothing is written and the call still succeeds, so success does not prove that
  // there is any data.
  if (Name.empty()) return true;
  // Only an estimate to avoid repeated growth. A scene with 10 objects and two regions of 5 counts
  // 10 + 6 + 6 = 22 records, and the scene itself adds one more below.
  size_t records = 0;
  for (const auto& [scene, save] : SceneSaves) {
    records += save.Objects.Records.size();
    for (const auto& [region, list] : save.Regions) records += list.Records.size() + 1;
  }
  out.Reserve((records + SceneSaves.size() + Predmets.size() + Counters.size()) * SObjectSaveInfo::kRecordBytes +
              64 * 1024);
  bool ok = out.WriteInt32(kFileVersion) && out.WriteText(Name, kNameBytes) && out.WriteText(StepName, kStepBytes) &&
            out.WriteText(EpisodName, kStepBytes) && out.WriteInt32(ShowTips) && out.WriteInt32(SystemCursor) &&
            out.WriteFloat(SoundVolume) && out.WriteFloat(EffectVolume) && out.WriteFloat(MusikVolume) &&
            out.WriteInt32(Width) && out.WriteInt32(Height) && out.WriteInt32(Wide) && out.WriteInt32(FullScreen) &&
            out.WriteText(PendingPredmetMenu, kShortBytes);
  // The progress block sits between the settings and the scene list and has no length in front, so
  // Read can only pass it by reading it in full.
  if (!ok || !Progress.Write(out)) return false;

  if (!out.WriteInt32(static_cast<int32_t>(SceneSaves.size()))) return false;
  for (const auto& [scene, save] : SceneSaves) {
    if (!out.WriteText(scene, kShortBytes) || !save.Write(out)) return false;
  }
  if (!out.WriteInt32(static_cast<int32_t>(Predmets.size()))) return false;
  for (const SUserPredmet& p : Predmets) {
    if (!out.WriteText(p.Name, kPredmetBytes) || !out.WriteInt32(p.Value)) return false;
  }
  if (!out.WriteInt32(static_cast<int32_t>(Counters.size()))) return false;
  for (const auto& [name, value] : Counters) {
    if (!out.WriteText(name, kShortBytes) || !out.WriteInt32(value)) return false;
  }
  if (!out.WriteInt32(Reserved1) || !WriteTextList(out, JournalPages) || !out.WriteInt32(JournalPage) ||
      !WriteTextList(out, MapLevels) || !out.WriteText(MapLocation, kStepBytes)) {
    return false;
  }
  if (!out.WriteInt32(static_cast<int32_t>(LibraryScrolls.size()))) return false;
  for (int32_t scroll : LibraryScrolls) {
    if (!out.WriteInt32(scroll)) return false;
  }
  return out.WriteText(SavedRolik, kStepBytes) && out.WriteInt32(Difficulty) && out.WriteInt32(GhostsFound) &&
         out.WriteInt32(Reserved2) && out.WriteInt32(MapHintStage) && out.WriteInt32(MapOpened) &&
         out.WriteInt32(MapSwitch1) && out.WriteInt32(MapSwitch2) && out.WriteFloat(HintTimer) &&
         out.WriteFloat(HogHintTimer) && out.WriteFloat(SkipTimer) && out.WriteInt32(BonusUnlocked) &&
         out.WriteInt32(CampaignMode) && out.WriteInt32(MainStoryCompleted) && out.WriteInt32(BonusCompleted) &&
         out.WriteInt32(MusicTrack) && out.WriteFloat(MusicVolume) && out.WriteFloat(MusicFadeTime);
}

bool SUserInfo::Read(CBinaryReader& in) {
  // This happens before the version is checked, so even a refused file costs the object its
  // progress. To keep the old state on failure, read into another object.
  Reset();
  int32_t version = 0;
  if (!in.ReadInt32(version) || version != kFileVersion) return false;
  bool ok = in.ReadText(Name, kNameBytes) && in.ReadText(StepName, kStepBytes) && in.ReadText(EpisodName, kStepBytes) &&
            in.ReadInt32(ShowTips) && in.ReadInt32(SystemCursor) && in.ReadFloat(SoundVolume) &&
            in.ReadFloat(EffectVolume) && in.ReadFloat(MusikVolume) && in.ReadInt32(Width) && in.ReadInt32(Height) &&
            in.ReadInt32(Wide) && in.ReadInt32(FullScreen) && in.ReadText(PendingPredmetMenu, kShortBytes);
  if (!ok || !Progress.Read(in)) return false;

  int32_t count = 0;
  if (!in.ReadInt32(count)) return false;
  // A map has no room to set aside, so Fits is not needed; a wrong count ends at the first short
  // read.
  for (int32_t i = 0; i < count; ++i) {
    std::wstring scene;
    SBackSaveInfo save;
    if (!in.ReadText(scene, kShortBytes) || !save.Read(in)) return false;
    // A repeated scene keeps the earlier entry.
    SceneSaves.emplace(std::move(scene), std::move(save));
  }

  if (!in.ReadInt32(count)) return false;
  if (count > 0) {
    // An entry is the 80-byte name plus a 4-byte value, so 84 bytes each.
    Predmets.reserve(Fits(in, count, kPredmetBytes + 4));
    for (int32_t i = 0; i < count; ++i) {
      SUserPredmet p;
      if (!in.ReadText(p.Name, kPredmetBytes) || !in.ReadInt32(p.Value)) return false;
      Predmets.push_back(std::move(p));
    }
  }

  if (!in.ReadInt32(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::wstring name;
    int32_t value = 0;
    if (!in.ReadText(name, kShortBytes) || !in.ReadInt32(value)) return false;
    // As with scenes, the first value of a repeated name stays.
    Counters.emplace(std::move(name), value);
  }

  if (!in.ReadInt32(Reserved1) || !ReadTextList(in, JournalPages) || !in.ReadInt32(JournalPage) ||
      !ReadTextList(in, MapLevels) || !in.ReadText(MapLocation, kStepBytes)) {
    return false;
  }

  if (!in.ReadInt32(count)) return false;
  if (count > 0) {
    LibraryScrolls.reserve(Fits(in, count, 4));
    for (int32_t i = 0; i < count; ++i) {
      int32_t scroll = 0;
      if (!in.ReadInt32(scroll)) return false;
      LibraryScrolls.push_back(scroll);
    }
  }

  // The && chain reads from left to right, so its order is the file order. Most of these are plain
  // numbers, and two swapped ones would load without an error into the wrong fields.
  return in.ReadText(SavedRolik, kStepBytes) && in.ReadInt32(Difficulty) && in.ReadInt32(GhostsFound) &&
         in.ReadInt32(Reserved2) && in.ReadInt32(MapHintStage) && in.ReadInt32(MapOpened) && in.ReadInt32(MapSwitch1) &&
         in.ReadInt32(MapSwitch2) && in.ReadFloat(HintTimer) && in.ReadFloat(HogHintTimer) && in.ReadFloat(SkipTimer) &&
         in.ReadInt32(BonusUnlocked) && in.ReadInt32(CampaignMode) && in.ReadInt32(MainStoryCompleted) &&
         in.ReadInt32(BonusCompleted) && in.ReadInt32(MusicTrack) && in.ReadFloat(MusicVolume) &&
         in.ReadFloat(MusicFadeTime);
}

// The comparison is exact, so names that differ in case are different items.
bool SUserInfo::HasPredmet(const std::wstring& name) const {
  return std::any_of(Predmets.begin(), Predmets.end(), [&](const SUserPredmet& p) { return p.Name == name; });
}

// An existing item keeps its place in the list and only its value changes; a new one goes to the
// end. The result is true either way.
bool SUserInfo::SetPredmet(const std::wstring& name, int32_t value) {
  for (SUserPredmet& p : Predmets) {
    if (p.Name == name) {
      p.Value = value;
      return true;
    }
  }
  Predmets.push_back({name, value});
  return true;
}

bool SUserInfo::RemovePredmet(const std::wstring& name) {
  const size_t before = Predmets.size();
  // Removes every match, not just the first, since Read takes over repeated names as they are in
  // the file.
  std::erase_if(Predmets, [&](const SUserPredmet& p) { return p.Name == name; });
  return Predmets.size() != before;
}
