// The demo's first room loads with the models and click meshes DemoArt paints.
#include <gtest/gtest.h>

#include <filesystem>

#include "Levels/BaseBack.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"

TEST(DemoScene, FirstRoomLoadsWithItsCompanions) {
  const std::filesystem::path demo = std::filesystem::path(KEST_BINARY_DIR) / "demo";
  ASSERT_TRUE(std::filesystem::exists(demo / "Data/Level/Back_1.xml"));
  testsupport::CCurrentDirGuard cwd(demo);
  qvxcore::ClearGltfCache();
  qvxcore::ClearRecentLogEntries();
  CBaseBack back;
  ASSERT_TRUE(back.LoadBack(L"Data\\Level\\Back_1.xml"));
  back.SetName(L"Back_1.xml");
  // The hall keeps its first eight entries in place; later ones may be added.
  ASSERT_GE(back.GetEntryCount(), 8);
  for (int i = 0; i < back.GetEntryCount(); ++i) {
    EXPECT_NE(back.GetEntry(i)->Object, nullptr) << i;
    EXPECT_NE(back.GetEntry(i)->Triangle, nullptr) << i;
  }
  EXPECT_FALSE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"Invalid"));
  EXPECT_EQ(back.SimpleGroups.at(L"find")[0].Entry, 2);
  EXPECT_EQ(back.Load(0), 1);
  ASSERT_EQ(back.PathObjects.size(), 1u);
  EXPECT_TRUE(back.StartPathObject(L"key_slide", L"", 0));
  for (int i = 0; i < 20; ++i) back.UpdatePathObjects(0.1f);
  EXPECT_FLOAT_EQ(back.GetEntry(2)->Object->GetPosition3D().x, 120.0f);
  back.UnLoad(0);
  qvxcore::ClearGltfCache();
}
