/*
 * Keeps one player's whole saved game in memory and turns it into a profile file and back with
 * Write and Read. Changed scenes form two levels: SceneSaves maps a scene name to its entry, and
 * the entries of that scene's close-ups lie inside it. Game code reaches single object properties
 * by scene and object name through the Put, Set, Get, Delete and Clear families, which come in
 * pairs, one for the scene and one for a close-up. Options, counters and flags are plain public
 * fields that callers read and write directly. The shared instance is mCurrentUser, so a Reset or
 * Read on it changes what all its users see.
 */
#pragma once
// A player profile: the name, where the story stands, the saved state of
// every changed scene, the items held, the player's options, journal, map,
// hint and skip charge and campaign flags, and its file form.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Logic/BackSaveInfo.h"
#include "Logic/EpisodInfo.h"

// The streams appear here only as reference parameters, so declaring them is enough and users of a
// profile need not include the stream header.
class CBinaryWriter;
class CBinaryReader;

// One held item and the number the episode stores with it.
struct SUserPredmet {
  std::wstring Name;
  int32_t Value = 0;
};

enum EDifficulty : int32_t {
  DIFFICULTY_NONE = 0,
  DIFFICULTY_CASUAL = 1,
  DIFFICULTY_EXPERT = 2,
};

struct SUserInfo {
  // The version the profile file starts with.
  static constexpr int32_t kFileVersion = 2;
  // Size of the file of a new profile with every list empty.
  static constexpr size_t kNewProfileBytes = 1356;

  std::wstring Name;
  // Kept as text, while CLogic::CurrentStep is an index into Steps. An index would point elsewhere
  // once a step is inserted in the script; a name would not.
  std::wstring StepName;
  std::wstring EpisodName;
  // WriteProgressBlock and ReadProgressBlock define the file form. With no backs, tasks or groups
  // the block takes 236 of the 1356 bytes of a new profile, which leaves 1120 for everything else.
  // Of an action group only the name and run counter are stored, so the rest of a group does not
  // come back from the file.
  SEpisodInfo Progress;
  std::map<std::wstring, SBackSaveInfo> SceneSaves;
  std::vector<SUserPredmet> Predmets;
  std::map<std::wstring, int32_t> Counters;
  float SoundVolume = 1.0f;
  float EffectVolume = 1.0f;
  float MusikVolume = 1.0f;
  int32_t ShowTips = 1;
  int32_t SystemCursor = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Wide = 0;
  int32_t FullScreen = 0;
  std::wstring PendingPredmetMenu;
  int32_t Reserved1 = 0;
  std::vector<std::wstring> JournalPages;
  int32_t JournalPage = 0;
  std::vector<std::wstring> MapLevels;
  std::wstring MapLocation;
  std::vector<int32_t> LibraryScrolls;
  std::wstring SavedRolik;
  // Holds an EDifficulty value as a plain int32_t: the constants compare without a cast, but the
  // type does not rule out other numbers.
  int32_t Difficulty = DIFFICULTY_NONE;
  int32_t GhostsFound = 0;
  int32_t Reserved2 = 0;
  int32_t MapHintStage = 0;
  int32_t MapOpened = 0;
  int32_t MapSwitch1 = 1;
  int32_t MapSwitch2 = 1;
  float HintTimer = 0.0f;
  float HogHintTimer = 0.0f;
  float SkipTimer = 0.0f;
  int32_t BonusUnlocked = 0;
  int32_t CampaignMode = 0;
  int32_t MainStoryCompleted = 0;
  int32_t BonusCompleted = 0;
  // The start values from here on are -1, 1 and -1, and others above are 1, so a zero-filled
  // record is not a new profile. New records have to get their values from these initialisers.
  int32_t MusicTrack = -1;
  // A different field from MusikVolume above, despite the near-identical name; changing one does
  // not change the other.
  float MusicVolume = 1.0f;
  float MusicFadeTime = -1.0f;

  // Clears the game progress; the name, the options, the difficulty, the map
  // switches and the completion flags stay.
  void Reset();

  // The profile file. Writing a profile with no name writes nothing and
  // succeeds. Reading resets the record first and fails on a version other
  // than 2 or data that ends early; bytes after the last value are ignored.
  bool Write(CBinaryWriter& out) const;
  // The old contents are gone before the data is known to be good, so a failed read cannot give
  // them back. A caller that must keep them reads into a second SUserInfo and assigns it on
  // success.
  bool Read(CBinaryReader& in);

  // Held items, by exact name.
  bool HasPredmet(const std::wstring& name) const;
  // No accessor returns the stored number; code that needs it looks through Predmets.
  bool SetPredmet(const std::wstring& name, int32_t value);
  // Taking an entry out of the vector invalidates iterators, so a loop over Predmets must not
  // carry on with its old ones after this call.
  bool RemovePredmet(const std::wstring& name);

  // The saved object properties of one scene, by exact scene name. Reading
  // and clearing accessors make no scene entry; storing ones (Put, Set,
  // DeleteRecord) make it first. The region forms act on the close-up's
  // entry inside the level's, which the scene's operation makes on demand.
  bool Exists(const wchar_t* scene, const wchar_t* name, const wchar_t* altName);
  // Exists and the Get calls are not const either; through a const SUserInfo only HasSceneSave,
  // HasRegionSave, HasPredmet and Write can be called.
  bool ExistsInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  // The object's name travels in record.Name, hence no name parameters. HasMask says which
  // properties count: 0x21 means visibility (0x1) and state (0x20), and the others are absent, not
  // zero.
  bool PutRecord(const wchar_t* scene, const SObjectSaveInfo& record);
  bool PutRecordInRegion(const wchar_t* scene, const wchar_t* region, const SObjectSaveInfo& record);
  bool SetVisible(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int value);
  bool SetVisibleInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                          int value);
  // A record keeps only the low four bits of a state, so 0 to 15 survive: 5 stays 5, but 18 (0x12)
  // comes back as 2.
  bool SetState(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int value);
  bool SetStateInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                        int value);
  bool SetVisibleTri(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int value);
  bool SetVisibleTriInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                             int value);
  bool SetUpdate(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int value);
  bool SetUpdateInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                         int value);
  bool SetRender2D(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int value);
  bool SetRender2DInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                           int value);
  bool SetTopRender(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int value);
  bool SetTopRenderInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                            int value);
  bool SetAlwaysPick(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int value);
  bool SetAlwaysPickInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                             int value);
  // Unlike the state, this has a full 32-bit field of its own in the record, so large and negative
  // numbers survive.
  bool SetIntValue(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int32_t value);
  bool SetIntValueInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                           int32_t value);
  bool SetFloatValue(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, float value);
  bool SetFloatValueInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                             float value);
  // One mask bit covers x, y and z together; a single coordinate cannot be stored alone.
  bool SetPosition(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, const qvxmath::Vec3& value);
  bool SetPositionInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                           const qvxmath::Vec3& value);
  // With no name parameter, the object to look up has to be named in record.Name before the call.
  bool GetRecord(const wchar_t* scene, SObjectSaveInfo& record);
  bool GetRecordInRegion(const wchar_t* scene, const wchar_t* region, SObjectSaveInfo& record);
  // False means "not stored", not "hidden": a stored 0 gives true with out set to 0.
  // SObjectSaveInfo leaves out untouched for a property that is not stored, so give it the wanted
  // default first.
  bool GetVisible(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int& out);
  bool GetVisibleInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                          int& out);
  bool GetState(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int& out);
  bool GetStateInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                        int& out);
  bool GetVisibleTri(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int& out);
  bool GetVisibleTriInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                             int& out);
  bool GetUpdate(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int& out);
  bool GetUpdateInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                         int& out);
  bool GetRender2D(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int& out);
  bool GetRender2DInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                           int& out);
  bool GetTopRender(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int& out);
  bool GetTopRenderInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                            int& out);
  bool GetAlwaysPick(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int& out);
  bool GetAlwaysPickInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                             int& out);
  bool GetIntValue(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int32_t& out);
  bool GetIntValueInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                           int32_t& out);
  bool GetFloatValue(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, float& out);
  bool GetFloatValueInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                             float& out);
  bool GetPosition(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, qvxmath::Vec3& out);
  bool GetPositionInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                           qvxmath::Vec3& out);
  // As this makes the scene entry first, deleting from a scene that was never saved leaves an
  // entry behind, and HasSceneSave then answers true.
  bool DeleteRecord(const wchar_t* scene, const wchar_t* name, const wchar_t* altName);
  bool DeleteRecordInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  // Not the same as SetVisible with 0, which stores "hidden". Clearing drops the mask bit, so a
  // record with mask 0x21 goes to 0x20 and GetVisible answers false from then on.
  void ClearVisible(const wchar_t* scene, const wchar_t* name, const wchar_t* altName);
  void ClearVisibleInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  void ClearVisibleTri(const wchar_t* scene, const wchar_t* name, const wchar_t* altName);
  void ClearVisibleTriInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                               const wchar_t* altName);
  void ClearUpdate(const wchar_t* scene, const wchar_t* name, const wchar_t* altName);
  void ClearUpdateInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  void ClearRender2D(const wchar_t* scene, const wchar_t* name, const wchar_t* altName);
  void ClearRender2DInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  void ClearTopRender(const wchar_t* scene, const wchar_t* name, const wchar_t* altName);
  void ClearTopRenderInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  void ClearAlwaysPick(const wchar_t* scene, const wchar_t* name, const wchar_t* altName);
  void ClearAlwaysPickInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                               const wchar_t* altName);
  void ClearState(const wchar_t* scene, const wchar_t* name, const wchar_t* altName);
  void ClearStateInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  void ClearPosition(const wchar_t* scene, const wchar_t* name, const wchar_t* altName);
  void ClearPositionInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  void ClearIntValue(const wchar_t* scene, const wchar_t* name, const wchar_t* altName);
  void ClearIntValueInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  void ClearFloatValue(const wchar_t* scene, const wchar_t* name, const wchar_t* altName);
  void ClearFloatValueInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                               const wchar_t* altName);

  // Tells that an entry exists, not that it holds any property. Use it to test for a scene, since
  // FindOrAddSceneSave would create the entry.
  bool HasSceneSave(const wchar_t* scene) const;
  bool HasRegionSave(const wchar_t* scene, const wchar_t* region) const;
  // The reference points into SceneSaves. Adding other scenes does not move a map's elements, but
  // the reference dangles once this scene's entry is deleted or the map is cleared.
  SBackSaveInfo& FindOrAddSceneSave(const wchar_t* scene);
  // The close-up's entry lives inside the scene's, so a missing scene entry has to be made as
  // well, and deleting the scene ends this reference too.
  SBaseSaveInfo& FindOrAddRegionSave(const wchar_t* scene, const wchar_t* region);
  // Takes the saved close-ups of the scene with it, as they are stored inside the entry.
  void DeleteSceneSave(const wchar_t* scene);
  void DeleteRegionSave(const wchar_t* scene, const wchar_t* region);

 private:
  // A pointer, so that a missing scene can be answered with null. The reading and clearing
  // accessors need such a lookup because they must not add entries, as operator[] on the map
  // would.
  SBackSaveInfo* FindSceneSave(const wchar_t* scene);
};

// The current profile: the one place that holds the live progress and the
// player's options.
extern SUserInfo mCurrentUser;
