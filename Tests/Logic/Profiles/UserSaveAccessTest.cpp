// The per-scene accessors of a profile: which of them make scene and region
// entries, and that a close-up's state travels inside its level's.
#include <gtest/gtest.h>

#include "Logic/UserInfo.h"

TEST(UserSaveAccess, ReadingAccessorsMakeNoSceneEntry) {
  SUserInfo u;
  // A marker value: reads that find nothing must leave the caller's variable alone, which the last
  // check confirms.
  int out = 5;
  qvxmath::Vec3 p;
  SObjectSaveInfo r;
  r.Name = L"M";
  EXPECT_FALSE(u.GetVisible(L"Back", L"M", nullptr, out));
  EXPECT_FALSE(u.GetPosition(L"Back", L"M", nullptr, p));
  EXPECT_FALSE(u.GetRecord(L"Back", r));
  EXPECT_FALSE(u.Exists(L"Back", L"M", nullptr));
  EXPECT_FALSE(u.GetVisibleInRegion(L"Back", L"Reg", L"M", nullptr, out));
  // Clearing or deleting in a scene that is not there does nothing, and in particular does not add
  // the scene.
  u.ClearVisible(L"Back", L"M", nullptr);
  u.ClearStateInRegion(L"Back", L"Reg", L"M", nullptr);
  u.DeleteSceneSave(L"Back");
  u.DeleteRegionSave(L"Back", L"Reg");
  EXPECT_FALSE(u.HasRegionSave(L"Back", L"Reg"));
  EXPECT_TRUE(u.SceneSaves.empty());
  EXPECT_EQ(out, 5);
}

TEST(UserSaveAccess, StoringAccessorsMakeTheSceneEntry) {
  SUserInfo u;
  // Returns false as there is no such record, yet the scene entry now exists.
  EXPECT_FALSE(u.DeleteRecord(L"Back", L"M", nullptr));
  EXPECT_TRUE(u.HasSceneSave(L"Back"));
  EXPECT_FALSE(u.SetVisible(L"Other", nullptr, nullptr, 1));  // no object name: nothing stored
  EXPECT_TRUE(u.HasSceneSave(L"Other"));
  EXPECT_TRUE(u.SetPosition(L"Back", L"M", L"T", qvxmath::Vec3(1, 2, 3)));
  qvxmath::Vec3 p;
  // Stored under M and T, and found with M in the other position, so a name can match from either
  // place.
  EXPECT_TRUE(u.GetPosition(L"Back", nullptr, L"M", p));
  EXPECT_EQ(p.y, 2.0f);
  SObjectSaveInfo r;
  r.Name = L"N";
  r.SetIntValue(4);
  // False does not mean that nothing happened: both the scene and the region have been made.
  EXPECT_FALSE(u.PutRecordInRegion(L"New", L"Reg", r));
  EXPECT_TRUE(u.HasRegionSave(L"New", L"Reg"));
}

TEST(UserSaveAccess, RegionReadOnAnExistingSceneLeavesAnEmptyRegionThatIsWritten) {
  SUserInfo u;
  u.Name = L"Anna";
  u.SetVisible(L"Back", L"Lamp", nullptr, 1);
  int out = 0;
  // Once the scene exists, a failed region read adds the region. On a missing scene it adds
  // nothing.
  EXPECT_FALSE(u.GetVisibleInRegion(L"Back", L"Reg", L"Lamp", nullptr, out));
  ASSERT_TRUE(u.HasRegionSave(L"Back", L"Reg"));
  EXPECT_TRUE(u.SceneSaves.at(L"Back").Regions.at(L"Reg").Records.empty());
}

TEST(UserSaveAccess, SceneNamesCompareExactlyAndDeletingALevelDropsItsCloseUps) {
  SUserInfo u;
  u.SetVisible(L"Back", L"A", nullptr, 1);
  u.SetVisible(L"BACK", L"A", nullptr, 0);
  EXPECT_EQ(u.SceneSaves.size(), 2u);
  u.FindOrAddRegionSave(L"Back", L"Reg").SetState(L"Box", nullptr, 2);
  int state = 0;
  EXPECT_TRUE(u.GetStateInRegion(L"Back", L"Reg", L"Box", nullptr, state));
  EXPECT_EQ(state, 2);
  // The same address shows that a reference into the map comes back and not a copy, so changes
  // made through it are kept.
  EXPECT_EQ(&u.FindOrAddSceneSave(L"Back").Objects, &u.SceneSaves.at(L"Back").Objects);
  u.DeleteRegionSave(L"Back", L"Reg");
  EXPECT_FALSE(u.HasRegionSave(L"Back", L"Reg"));
  u.FindOrAddRegionSave(L"Back", L"Reg2");
  u.DeleteSceneSave(L"Back");
  EXPECT_FALSE(u.HasSceneSave(L"Back"));
  EXPECT_FALSE(u.HasRegionSave(L"Back", L"Reg2"));
  EXPECT_TRUE(u.HasSceneSave(L"BACK"));
}

TEST(UserSaveAccess, ClearsReachTheRightListAndDropEmptiedRecords) {
  SUserInfo u;
  u.SetVisible(L"Back", L"A", nullptr, 1);
  u.SetVisibleInRegion(L"Back", L"Reg", L"A", nullptr, 1);
  // Object A is in both lists, and only the region's record may go. It held nothing but
  // visibility, so clearing that removes it.
  u.ClearVisibleInRegion(L"Back", L"Reg", L"A", nullptr);
  EXPECT_FALSE(u.ExistsInRegion(L"Back", L"Reg", L"A", nullptr));
  EXPECT_TRUE(u.Exists(L"Back", L"A", nullptr));
  u.ClearVisible(L"Back", L"A", nullptr);
  EXPECT_FALSE(u.Exists(L"Back", L"A", nullptr));
  // The scene entry stays even after its last record has gone.
  EXPECT_TRUE(u.HasSceneSave(L"Back"));
}
