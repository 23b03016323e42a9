// The emitter parameter block.
#include <gtest/gtest.h>

#include "qvxgame/BaseParamInitEmiter.h"

using qvxgame::CBaseParamInitEmiter;
using qvxmath::Rect2;
using qvxmath::Vec3;

namespace {

// Checks the fields that Reset puts back to their starting values. Type, texture, region and area
// are left out because Reset treats them differently, so the callers check those apart.
void ExpectDefaultsExceptKept(const CBaseParamInitEmiter& p) {
  EXPECT_TRUE(p.mPositions.empty());
  EXPECT_TRUE(p.mPoints.empty());
  EXPECT_TRUE(p.mRenderSetting.empty());
  for (const std::wstring& n : p.mExtraNames) EXPECT_TRUE(n.empty());
  // Not every default is zero: mParam1 and mParam4 start at -1, and mParam7, mFloat3 and mFloat5
  // at 1, so filling the block with zeros would not count as a reset.
  EXPECT_EQ(-1, p.mParam1);
  EXPECT_EQ(0, p.mParam2);
  EXPECT_TRUE(p.mName.empty());
  EXPECT_EQ(0.0f, p.mPosition.x);
  EXPECT_EQ(0.0f, p.mPosition.y);
  EXPECT_EQ(0.0f, p.mPosition.z);
  EXPECT_EQ(0.0f, p.mFloat1);
  EXPECT_EQ(0.0f, p.mFloat2);
  EXPECT_EQ(1.0f, p.mFloat3);
  EXPECT_EQ(0.0f, p.mFloat4);
  EXPECT_EQ(1.0f, p.mFloat5);
  EXPECT_EQ(0.0f, p.mFloat6);
  EXPECT_EQ(0, p.mParam3);
  EXPECT_EQ(-1, p.mParam4);
  EXPECT_EQ(0, p.mParam5);
  EXPECT_EQ(0, p.mParam6);
  EXPECT_EQ(1, p.mParam7);
  EXPECT_EQ(0, p.mParam8);
}

}  // namespace

TEST(EmiterParams, Defaults) {
  const CBaseParamInitEmiter p;
  ExpectDefaultsExceptKept(p);
  // A fresh block carries a type name, while one that went through Reset has an empty type.
  EXPECT_TRUE(p.mType == L"TBaseEmiter");
  EXPECT_TRUE(p.mTextureFile.empty());
  EXPECT_TRUE(p.mTexture.IsEmpty());
  EXPECT_TRUE(p.mRegion.IsEmpty());
  EXPECT_EQ(0.0f, p.mArea.left);
  EXPECT_EQ(0.0f, p.mArea.bottom);
  EXPECT_EQ(0.0f, p.mArea.width);
  EXPECT_EQ(0.0f, p.mArea.height);
  EXPECT_EQ(1.0f, p.mArea.scaleX);
  EXPECT_EQ(1.0f, p.mArea.scaleY);
}

// Starts from a preset and overwrites fields with values that are not defaults, so a field that
// Reset skipped would fail in ExpectDefaultsExceptKept.
TEST(EmiterParams, ResetKeepsTheLookAndEmptiesTheType) {
  CBaseParamInitEmiter p = CBaseParamInitEmiter::ClickAreaGlint(Vec3(1, 90, 3), qvxgame::CGeometryRegion3D());
  p.mRegion.mTriangles = {0, 0, 0, 1, 0, 0, 0, 0, 1};
  p.mExtraNames[3] = L"extra";
  p.mParam1 = 11;
  p.mParam4 = 44;
  p.mParam7 = 77;
  p.mFloat3 = 5.0f;
  p.AddPosition(Vec3(1, 2, 3));
  p.AddPoint(Vec3(4, 5, 6));
  p.AddPoint(Vec3(7, 8, 9));
  // Proves that the lists were filled; without this the check for empty lists after Reset could
  // pass for nothing.
  ASSERT_EQ(1u, p.mPositions.size());
  ASSERT_EQ(2u, p.mPoints.size());

  CBaseParamInitEmiter& asBase = p;
  asBase.Reset();

  ExpectDefaultsExceptKept(p);
  EXPECT_TRUE(p.mType.empty());
  EXPECT_TRUE(p.mTextureFile == L"A_ZonaBlesk.tga");
  EXPECT_EQ(9u, p.mRegion.mTriangles.size());
  // The area of the preset survives as well: it runs from -16 to 16, so the width stays 16 - (-16)
  // = 32.
  EXPECT_EQ(-16.0f, p.mArea.left);
  EXPECT_EQ(32.0f, p.mArea.width);
  EXPECT_EQ(32.0f, p.mArea.height);
}

TEST(EmiterParams, ListOperations) {
  CBaseParamInitEmiter p;
  p.AddPosition(Vec3(1, 0, 0));
  p.AddPosition(Vec3(2, 0, 0));
  p.AddPoint(Vec3(3, 0, 0));
  EXPECT_EQ(2.0f, p.mPositions[1].x);
  // The two lists are independent: clearing the positions leaves the one point in place.
  p.ClearPositions();
  EXPECT_TRUE(p.mPositions.empty());
  EXPECT_EQ(1u, p.mPoints.size());
  p.ClearPoints();
  EXPECT_TRUE(p.mPoints.empty());
}

TEST(EmiterParams, Presets) {
  qvxgame::CGeometryRegion3D region;
  region.mTriangles = {0, 0, 0, 1, 0, 0, 0, 0, 1};
  const CBaseParamInitEmiter glint = CBaseParamInitEmiter::ClickAreaGlint(Vec3(10, 90, -5), region);
  EXPECT_TRUE(glint.mName == L"part_find_sel");
  EXPECT_TRUE(glint.mTextureFile == L"A_ZonaBlesk.tga");
  EXPECT_TRUE(glint.mRenderSetting == L"MT_PARTICLE_GAME");
  EXPECT_EQ(-16.0f, glint.mArea.top);
  EXPECT_EQ(16.0f, glint.mArea.right);
  EXPECT_EQ(32.0f, glint.mArea.width);
  EXPECT_EQ(8, glint.mParam2);
  EXPECT_EQ(5, glint.mParam3);
  EXPECT_EQ(1, glint.mParam7);
  EXPECT_EQ(-1, glint.mParam4);
  EXPECT_EQ(10.0f, glint.mPosition.x);
  EXPECT_EQ(90.0f, glint.mPosition.y);
  EXPECT_EQ(region.mTriangles, glint.mRegion.mTriangles);
  EXPECT_TRUE(glint.mType == L"TBaseEmiter");

  const CBaseParamInitEmiter sparkle = CBaseParamInitEmiter::TakeSparkle(Vec3(0, 100, 2), Rect2(-30, -6, 30, 6));
  EXPECT_TRUE(sparkle.mName == L"pm_fv_part1");
  EXPECT_TRUE(sparkle.mTextureFile == L"E_part_01.tga");
  EXPECT_TRUE(sparkle.mRenderSetting == L"MT_PARTICLE_OVERLAY");
  // The rectangle is read as left, top, right, bottom: 30 - (-30) = 60 wide and 6 - (-6) = 12
  // high.
  EXPECT_EQ(60.0f, sparkle.mArea.width);
  EXPECT_EQ(12.0f, sparkle.mArea.height);
  EXPECT_EQ(0, sparkle.mParam2);
  EXPECT_EQ(1, sparkle.mParam3);
  EXPECT_EQ(2, sparkle.mParam7);
  EXPECT_EQ(100.0f, sparkle.mPosition.y);
  // This preset takes a rectangle and no region, so the region stays as empty as in a default
  // block.
  EXPECT_TRUE(sparkle.mRegion.IsEmpty());
}
