// The player profile record and its file, checked against hand-written files.
#include <gtest/gtest.h>

#include "Logic/BinaryStream.h"
#include "Logic/UserInfo.h"
#include "ProfileFixture.h"

namespace {

// Uses EXPECT_TRUE because the ASSERT macros of GoogleTest work only in functions that return
// void. After a failed write the test goes on with whatever bytes were produced.
std::vector<uint8_t> Bytes(const SUserInfo& u) {
  CBinaryWriter w;
  EXPECT_TRUE(u.Write(w));
  return w.Data();
}

// Returns only the result of Read; bytes left over after the profile are not reported.
bool ReadBytes(SUserInfo& u, const std::vector<uint8_t>& b) {
  CBinaryReader in(b);
  return u.Read(in);
}

// Overwrites four bytes in place, low byte first, and never grows the buffer, so at + 3 must lie
// inside it. For -2 it writes FE FF FF FF.
void PutInt32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
}

}  // namespace

// Compares against bytes spelled out by hand. A layout change made to both the writer and the
// reader would pass a round trip but fails here.
TEST(UserProfileFile, NewProfileIsWrittenToTheByte) {
  SUserInfo u;
  u.Name = L"Anna";
  const std::vector<uint8_t> expected = profilefixture::Load("new_anna.hex");
  ASSERT_EQ(expected.size(), SUserInfo::kNewProfileBytes);
  EXPECT_EQ(Bytes(u), expected);
}

TEST(UserProfileFile, NewProfileReadsBackWithItsDefaults) {
  // The old name, difficulty and journal page must all be replaced, which shows that Read does not
  // depend on a fresh object.
  SUserInfo u;
  u.Name = L"Old";
  u.Difficulty = 2;
  u.JournalPages = {L"p1"};
  ASSERT_TRUE(ReadBytes(u, profilefixture::Load("new_anna.hex")));
  EXPECT_EQ(u.Name, L"Anna");
  EXPECT_EQ(u.SoundVolume, 1.0f);
  EXPECT_EQ(u.ShowTips, 1);
  EXPECT_EQ(u.MapSwitch1, 1);
  EXPECT_EQ(u.MapSwitch2, 1);
  EXPECT_EQ(u.MusicTrack, -1);
  EXPECT_EQ(u.MusicVolume, 1.0f);
  EXPECT_EQ(u.MusicFadeTime, -1.0f);
  EXPECT_EQ(u.Difficulty, 0);
  EXPECT_TRUE(u.JournalPages.empty());
  EXPECT_EQ(u.Progress.End, 1);
}

// Tries every shorter length, from the empty buffer to one byte missing. ASSERT ends the test at
// the first length that is wrongly accepted, instead of printing a message for each one.
TEST(UserProfileFile, EveryCutIsRefusedAndJunkAfterTheEndIsIgnored) {
  const std::vector<uint8_t> full = profilefixture::Load("new_anna.hex");
  for (size_t n = 0; n < full.size(); ++n) {
    SUserInfo u;
    CBinaryReader in(full.data(), n);
    ASSERT_FALSE(u.Read(in)) << "cut to " << n << " bytes";
  }
  std::vector<uint8_t> longer = full;
  longer.insert(longer.end(), {0xDE, 0xAD, 0xBE, 0xEF, 0x01});
  SUserInfo u;
  ASSERT_TRUE(ReadBytes(u, longer));
  EXPECT_EQ(u.Name, L"Anna");
  EXPECT_EQ(u.MusicFadeTime, -1.0f);
}

TEST(UserProfileFile, OnlyVersionTwoIsRead) {
  std::vector<uint8_t> b = profilefixture::Load("new_anna.hex");
  // The version is the int32 at offset 0 and everything after it stays valid, so the version alone
  // causes the refusal. Newer numbers are refused as well as older ones.
  for (int32_t version : {1, 3, 0, -2}) {
    PutInt32(b, 0, version);
    SUserInfo u;
    EXPECT_FALSE(ReadBytes(u, b)) << version;
  }
}

TEST(UserProfileFile, NegativeCountsReadAsEmptyListsAndReadingGoesOn) {
  SUserInfo u;
  // A negative count must still clear the list, so this item may not survive the read.
  u.Predmets = {{L"Stale", 1}};
  ASSERT_TRUE(ReadBytes(u, profilefixture::Load("negative_counts.hex")));
  EXPECT_EQ(u.Name, L"Bea");
  EXPECT_EQ(u.StepName, L"Step_002");
  EXPECT_EQ(u.EpisodName, L"Episod_01");
  EXPECT_EQ(u.SystemCursor, 1);
  EXPECT_EQ(u.EffectVolume, 0.25f);
  EXPECT_EQ(u.Width, 1024);
  EXPECT_EQ(u.PendingPredmetMenu, L"Lamp");
  EXPECT_EQ(u.Progress.CurrentBack, L"Back_1.xml");
  EXPECT_TRUE(u.SceneSaves.empty());
  EXPECT_TRUE(u.Predmets.empty());
  EXPECT_TRUE(u.Counters.empty());
  EXPECT_TRUE(u.JournalPages.empty());
  EXPECT_TRUE(u.MapLevels.empty());
  EXPECT_TRUE(u.LibraryScrolls.empty());
  // The fields between and after the lists prove that reading stayed in step. Had a negative count
  // consumed any bytes, these values would be shifted.
  EXPECT_EQ(u.Reserved1, 77);
  EXPECT_EQ(u.JournalPage, 3);
  EXPECT_EQ(u.MapLocation, L"Harbour");
  EXPECT_EQ(u.SavedRolik, L"Rolik_03");
  EXPECT_EQ(u.Difficulty, 2);
  EXPECT_EQ(u.GhostsFound, 5);
  EXPECT_EQ(u.Reserved2, 9);
  EXPECT_EQ(u.MapHintStage, 2);
  EXPECT_EQ(u.MapOpened, 1);
  EXPECT_EQ(u.MapSwitch1, 0);
  EXPECT_EQ(u.MapSwitch2, 1);
  EXPECT_EQ(u.HintTimer, 12.5f);
  EXPECT_EQ(u.HogHintTimer, 3.0f);
  EXPECT_EQ(u.SkipTimer, 7.0f);
  EXPECT_EQ(u.BonusUnlocked, 1);
  EXPECT_EQ(u.CampaignMode, 2);
  EXPECT_EQ(u.MainStoryCompleted, 1);
  EXPECT_EQ(u.BonusCompleted, 2);
  EXPECT_EQ(u.MusicTrack, 4);
  EXPECT_EQ(u.MusicVolume, 0.5f);
  EXPECT_EQ(u.MusicFadeTime, 2.0f);
}

TEST(UserProfileFile, SceneSavesRegionsAndARepeatedScene) {
  SUserInfo u;
  ASSERT_TRUE(ReadBytes(u, profilefixture::Load("scene_saves.hex")));
  ASSERT_EQ(u.SceneSaves.size(), 1u);
  const SBackSaveInfo& back = u.SceneSaves.at(L"Back_1.xml");
  ASSERT_EQ(back.Objects.Records.size(), 1u);  // the first entry's, not the repeat's empty list
  const SObjectSaveInfo& door = back.Objects.Records[0];
  EXPECT_EQ(door.Name, L"Door");
  int v = -1;
  // v is reused for several properties, so each getter is asserted before the value is checked;
  // otherwise a number left from an earlier call could pass.
  ASSERT_TRUE(door.GetVisible(v));
  EXPECT_EQ(v, 1);
  ASSERT_TRUE(door.GetState(v));
  EXPECT_EQ(v, 1);
  EXPECT_EQ(door.IntValue, -4);
  EXPECT_EQ(door.Position.z, 3.0f);
  ASSERT_EQ(back.Regions.size(), 2u);
  // A region without records is kept as an entry and not dropped.
  EXPECT_TRUE(back.Regions.at(L"Reg_A").Records.empty());
  const SObjectSaveInfo& key = back.Regions.at(L"Reg_B").Records.at(0);
  EXPECT_EQ(key.Name, L"Key");
  ASSERT_TRUE(key.GetUpdate(v));
  EXPECT_EQ(v, 1);
  qvxmath::Vec3 pos;
  // The key record was saved without a position, so pos is left untouched.
  EXPECT_FALSE(key.GetPosition(pos));
  // The items come after the scene saves in the file. Reading Lamp with value 7 shows that the
  // repeated scene was passed over in full although its content was not kept.
  ASSERT_EQ(u.Predmets.size(), 1u);
  EXPECT_EQ(u.Predmets[0].Name, L"Lamp");
  EXPECT_EQ(u.Predmets[0].Value, 7);
}

TEST(UserProfileFile, HugeCountsEndInAShortReadWithoutAHugeAllocation) {
  // Each list count of the new profile in turn replaced by the largest int32.
  const std::vector<uint8_t> base = profilefixture::Load("new_anna.hex");
  // These are the offsets of list counts in the new profile and hold only while its lists are
  // empty. A change to the layout before any of them means working them out again.
  for (size_t at : {size_t(1036), size_t(1048), size_t(1056), size_t(1060), size_t(1064), size_t(1072), size_t(1080),
                    size_t(1184)}) {
    // Starts from a fresh copy, so only one count is wrong at a time. Read has to stop when the
    // bytes run out instead of reserving room for the count it was given.
    std::vector<uint8_t> b = base;
    PutInt32(b, at, 0x7FFFFFFF);
    SUserInfo u;
    EXPECT_FALSE(ReadBytes(u, b)) << "count at " << at;
  }
}

// Mixes texts that exactly fill their field with one that is too long. The 45-unit item name is
// cut to 40, while the 30-unit journal page fills its field and survives whole.
TEST(UserProfileFile, FullProfileRoundTripsAndTextFieldsKeepTheirLimits) {
  SUserInfo u;
  u.Name = std::wstring(259, L'n');
  u.StepName = L"Step_003";
  u.Progress.Name = L"Episod_02";
  u.SetVisible(L"Back_2.xml", L"Lamp", nullptr, 1);
  u.SetStateInRegion(L"Back_2.xml", L"Reg_1", L"Box", nullptr, 6);
  u.SetPredmet(L"Key", 2);
  u.SetPredmet(std::wstring(45, L'i'), 0);
  u.Counters[L"c"] = -1;
  u.JournalPages = {L"page1", std::wstring(30, L'j')};
  u.MapLevels = {L"Back_2.xml"};
  u.LibraryScrolls = {3, 1, 2};
  u.SavedRolik = L"Rolik_01";
  u.HintTimer = 33.25f;
  const std::vector<uint8_t> b = Bytes(u);
  SUserInfo r;
  ASSERT_TRUE(ReadBytes(r, b));
  // Compares bytes and not the objects, since u still holds the 45-unit name and r the cut one;
  // both write the same 40 units.
  EXPECT_EQ(Bytes(r), b);
  EXPECT_EQ(r.Name, u.Name);
  EXPECT_EQ(r.Predmets[1].Name, std::wstring(40, L'i'));
  EXPECT_EQ(r.JournalPages[1], std::wstring(30, L'j'));  // a full field has no zero and reads whole
  // The scrolls keep the order 3, 1, 2 and are not sorted.
  EXPECT_EQ(r.LibraryScrolls, u.LibraryScrolls);
  int state = 0;
  EXPECT_TRUE(r.GetStateInRegion(L"Back_2.xml", L"Reg_1", L"Box", nullptr, state));
  EXPECT_EQ(state, 6);
}

TEST(UserProfileFile, ProfileWithoutANameWritesNothing) {
  SUserInfo u;
  u.StepName = L"Step_001";
  CBinaryWriter w;
  // Write answers true although nothing was written, so a caller who needs to know whether there
  // is anything to save must look at the size.
  EXPECT_TRUE(u.Write(w));
  EXPECT_EQ(w.Size(), 0u);
}

TEST(UserProfile, ResetClearsProgressAndKeepsNameAndOptions) {
  // The fields get values that differ from their defaults, so that both a reset and a kept value
  // can be seen afterwards.
  SUserInfo u;
  u.Name = L"Anna";
  u.StepName = L"S";
  u.EpisodName = L"E";
  u.Progress.CurrentBack = L"B";
  u.SetVisible(L"Back", L"O", nullptr, 1);
  u.SetPredmet(L"Key", 1);
  u.Counters[L"c"] = 1;
  u.SoundVolume = 0.3f;
  u.ShowTips = 0;
  u.SystemCursor = 1;
  u.Width = 800;
  u.FullScreen = 1;
  u.PendingPredmetMenu = L"P";
  u.Reserved1 = 4;
  u.JournalPages = {L"j"};
  u.JournalPage = 2;
  u.MapLevels = {L"m"};
  u.MapLocation = L"L";
  u.LibraryScrolls = {1};
  u.SavedRolik = L"R";
  u.Difficulty = 1;
  u.GhostsFound = 3;
  u.Reserved2 = 5;
  u.MapHintStage = 2;
  u.MapOpened = 1;
  u.MapSwitch1 = 0;
  u.HintTimer = u.HogHintTimer = u.SkipTimer = 9.0f;
  u.BonusUnlocked = 1;
  u.CampaignMode = 2;
  u.MainStoryCompleted = 3;
  u.BonusCompleted = 2;
  u.MusicTrack = 5;
  u.MusicVolume = 0.2f;
  u.MusicFadeTime = 4.0f;
  u.Reset();
  EXPECT_EQ(u.Name, L"Anna");
  EXPECT_TRUE(u.StepName.empty() && u.EpisodName.empty() && u.PendingPredmetMenu.empty());
  EXPECT_TRUE(u.Progress.CurrentBack.empty());
  EXPECT_TRUE(u.SceneSaves.empty() && u.Predmets.empty() && u.Counters.empty());
  EXPECT_TRUE(u.JournalPages.empty() && u.MapLevels.empty() && u.LibraryScrolls.empty());
  EXPECT_TRUE(u.MapLocation.empty() && u.SavedRolik.empty());
  // Before the reset these add up to 19 (4 + 2 + 3 + 5 + 2 + 1 + 2). None was negative, so the sum
  // stands in for seven separate checks.
  EXPECT_EQ(u.Reserved1 + u.JournalPage + u.GhostsFound + u.Reserved2 + u.MapHintStage + u.MapOpened + u.CampaignMode,
            0);
  EXPECT_EQ(u.HintTimer + u.HogHintTimer + u.SkipTimer, 0.0f);
  // The music fields return to the defaults of a new profile, where -1 and not 0 is the starting
  // value for the track and the fade time.
  EXPECT_EQ(u.MusicTrack, -1);
  EXPECT_EQ(u.MusicVolume, 1.0f);
  EXPECT_EQ(u.MusicFadeTime, -1.0f);
  // Kept:
  EXPECT_EQ(u.SoundVolume, 0.3f);
  // A new profile starts with 1 here, as it does for MapSwitch1. Reset is therefore not the same
  // as building a new SUserInfo and copying the name over.
  EXPECT_EQ(u.ShowTips, 0);
  EXPECT_EQ(u.SystemCursor, 1);
  EXPECT_EQ(u.Width, 800);
  EXPECT_EQ(u.FullScreen, 1);
  EXPECT_EQ(u.Difficulty, 1);
  EXPECT_EQ(u.MapSwitch1, 0);
  EXPECT_EQ(u.BonusUnlocked, 1);
  EXPECT_EQ(u.MainStoryCompleted, 3);
  EXPECT_EQ(u.BonusCompleted, 2);
}

TEST(UserProfile, HeldItemsByExactName) {
  SUserInfo u;
  u.Predmets = {{L"Key", 1}, {L"Lamp", 2}, {L"Key", 3}};
  // Changes only the first item of that name; the second Key keeps its 3.
  EXPECT_TRUE(u.SetPredmet(L"Key", 9));
  EXPECT_EQ(u.Predmets[0].Value, 9);
  EXPECT_EQ(u.Predmets[2].Value, 3);
  EXPECT_FALSE(u.HasPredmet(L"key"));
  // Removal takes out every item of that name, both Keys here, and leaves Lamp alone. It answers
  // false once none is left.
  EXPECT_TRUE(u.RemovePredmet(L"Key"));
  ASSERT_EQ(u.Predmets.size(), 1u);
  EXPECT_EQ(u.Predmets[0].Name, L"Lamp");
  EXPECT_FALSE(u.RemovePredmet(L"Key"));
  // A name not held yet is appended at the end, even with the value 0.
  EXPECT_TRUE(u.SetPredmet(L"Rope", 0));
  EXPECT_EQ(u.Predmets.back().Name, L"Rope");
}
