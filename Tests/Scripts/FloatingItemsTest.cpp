// The floating items: a grab becomes one fling once the cursor leaves the
// fling distance, limited in x and z; the fling nudges at most ten
// neighbours; items slide at a fixed step with their scene's decays; on
// the key scene they never move in z; on a pond they bounce off the border.
#include <gtest/gtest.h>

#include "Engine/Scene3D/GltfBuilder.h"
#include "Levels/BaseLevel.h"
#include "Levels/Level_32_MG1.h"
#include "Levels/Level_33_MG1.h"
#include "Levels/Level_48_1.h"
#include "Levels/PhysPredmet.h"
#include "ScriptTestSupport.h"
#include "qvxcore/Random.h"
#include "qvxgame/PointObject3D.h"
#include "qvxgame/StaticObject3D.h"

namespace {

using qvxmath::Vec3;

// Pads the number to two digits, so item 1 becomes "S_Item_01". The same function names the pieces
// and looks them up, which keeps both sides in step.
std::string ItemName(const char* prefix, int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%02d", prefix, n);
  return buf;
}

// Loads fourteen items once for each test and binds them to a table that the tests fill with the
// constants of different scenes.
class FloatingItems : public scripttest::ScriptScene {
 protected:
  static constexpr int kCount = 14;
  void SetUp() override {
    ScriptScene::SetUp();
    qvxcore::SRand(7);
    std::vector<scripttest::SPiece> pieces;
    // Item 1 at the origin, 2..13 close around it, 14 far away.
    for (int n = 1; n <= kCount; ++n) {
      // The close items form rows of four, 12 units apart: item 6 stands at (12, 12) and item 13
      // at (0, 36). Item 14 at x 400 is out of reach of a nudge.
      const float x = n == kCount ? 400.0f : static_cast<float>((n - 1) % 4) * 12.0f;
      const float z = n == kCount ? 0.0f : static_cast<float>((n - 1) / 4) * 12.0f;
      pieces.push_back({ItemName("S_Item_", n), ItemName("T_Item_", n), x, z, 30, 20, 0});
    }
    mScene = Load<CBaseLevel>("Back_Items.xml", pieces);
  }
  // The table of one scene's constants with the items bound, all at rest.
  SPhysPredmet::STable& Table(const SPhysPredmet::SConstants& k) {
    // Starts from an empty table, so no push of an earlier call is left. The result refers to the
    // fixture's one table, and the next call overwrites it. Item n has the index n - 1. The
    // constants are kept by pointer and must outlive the table's use.
    mTable = SPhysPredmet::STable();
    mTable.Constants = &k;
    for (int n = 1; n <= kCount; ++n) {
      SPhysPredmet item;
      item.SetModel(mScene->GetStaticObject(qvxcore::WideFromUtf8(ItemName("S_Item_", n))));
      item.SetHitModel(mScene->GetTriangleObject(qvxcore::WideFromUtf8(ItemName("T_Item_", n))));
      item.ClearMotion();
      mTable.Items.push_back(item);
    }
    return mTable;
  }
  // Item 0 held since a grab at (grab), the cursor now at (x, z).
  Vec3 Fling(const SPhysPredmet::SConstants& k, const Vec3& grab, float x, float z) {
    SPhysPredmet::STable& t = Table(k);
    // Sets the held state directly, on the item and on the table, so the fling can be tested
    // without a press.
    t.Items[0].Dragged = 1;
    t.AnyDragged = 1;
    t.Items[0].GrabPoint = grab;
    PointAt(x, z);
    // The new cursor position has to go through the input before the drag reads it.
    mInput.Update(0.0f);
    t.Items[0].UpdateDrag(0.0f, Cursor(), t);
    return t.Items[0].Push;
  }

  std::unique_ptr<scripttest::CRecording<CBaseLevel>> mScene;
  SPhysPredmet::STable mTable;
};

TEST_F(FloatingItems, AFlingPushesByTheCursorsTravelLimitedInXAndZAndNothingWithinTheFlingDistance) {
  const SPhysPredmet::SConstants& pond32 = CLevel_32_MG1::kTwin.Physics;
  const SPhysPredmet::SConstants& pond33 = CLevel_33_MG1::kTwin.Physics;
  const SPhysPredmet::SConstants& key = CLevel_48_1::kPhysics;
  // The push is the travel times a factor: 250 for scene 32, 125 for 33 and 300 for 48. In the
  // ponds x and z are cut at 2500, so 20 gives 2500 instead of 5000 and -30 gives -2500 instead of
  // -3750. A travel of exactly 5 is no fling; (3, 0, 4.1) is just beyond it.
  struct SCase {
    const char* what;
    const SPhysPredmet::SConstants* k;
    Vec3 d;  // cursor minus grab point
    Vec3 push;
  } cases[] = {
      {"32: x limited, y not", &pond32, {20, 3, 0}, {2500, 750, 0}},
      {"32: |d|^2 of 25 is no fling", &pond32, {3, 0, 4}, {0, 0, 0}},
      {"32: just past", &pond32, {3, 0, 4.1f}, {750, 0, 1025}},
      {"32: y is never limited", &pond32, {0, 100, 0}, {0, 25000, 0}},
      {"33: z limited with its sign", &pond33, {10, 0, -30}, {1250, 0, -2500}},
      {"48: |d| of 5 is no fling", &key, {4, 0, 3}, {0, 0, 0}},
      {"48", &key, {6, 0, 0}, {1800, 0, 0}},
  };
  for (const SCase& c : cases) {
    // The cursor stays on the plane (y 0): the grab point carries d's y.
    const Vec3 grab(100 - c.d.x, -c.d.y, 50 - c.d.z);
    const Vec3 push = Fling(*c.k, grab, 100, 50);
    EXPECT_NEAR(push.x, c.push.x, 0.5f) << c.what;
    EXPECT_NEAR(push.y, c.push.y, 0.5f) << c.what;
    EXPECT_NEAR(push.z, c.push.z, 0.5f) << c.what;
    const bool flung = c.push.LengthSquared() > 0;
    // A fling lets go of the item, while a travel that is too short keeps it held.
    EXPECT_EQ(mTable.Items[0].Dragged, flung ? 0 : 1) << c.what << ": a grab yields one fling";
  }
}

TEST_F(FloatingItems, AFlingNudgesAtMostTenNeighboursInTableOrderEachByAShareOfItsPush) {
  const SPhysPredmet::SConstants& k = CLevel_32_MG1::kTwin.Physics;
  const Vec3 push = Fling(k, Vec3(80, 0, 50), 100, 50);  // d = (20, 0, 0)
  ASSERT_NEAR(push.x, 2500.0f, 0.5f);                    // 20 x 250, limited
  EXPECT_EQ(mTable.PushCount, 10);
  // Twelve items are close enough, but the count stops at ten, so indices 1 to 10 get a push and
  // 11 and 12 do not. The share lies between 0.1 and 0.45, here 250 to 1125.
  for (int i = 1; i < kCount; ++i) {
    const Vec3& p = mTable.Items[static_cast<size_t>(i)].Push;
    if (i <= 10) {
      EXPECT_GE(p.x, 0.1f * push.x - 0.5f) << i;
      EXPECT_LE(p.x, 0.45f * push.x + 0.5f) << i;
    } else {
      EXPECT_EQ(p.LengthSquared(), 0.0f) << i << ": the eleventh on is left alone";
    }
  }
  // The far item is never a neighbour, even with room left.
  const Vec3 again = Fling(CLevel_33_MG1::kTwin.Physics, Vec3(80, 0, 50), 100, 50);
  ASSERT_GT(again.x, 0.0f);
  EXPECT_EQ(mTable.Items[kCount - 1].Push.LengthSquared(), 0.0f);
}

TEST_F(FloatingItems, AGrabReleasedWithinTheFlingDistanceLeavesEveryItemWhereItWas) {
  SPhysPredmet::STable& t = Table(CLevel_48_1::kPhysics);
  PointAt(0, 0);
  PressLeft();
  mInput.Update(0.0f);
  // All items are asked in table order, as in a frame of the scene. The first one under the cursor
  // sets the table's mark, and the others then leave the press alone.
  for (SPhysPredmet& item : t.Items) item.UpdateDrag(0.0f, Cursor(), t);
  ASSERT_EQ(t.AnyDragged, 1);
  int dragged = 0;
  for (const SPhysPredmet& item : t.Items) dragged += item.Dragged;
  EXPECT_EQ(dragged, 1) << "overlapping items: only the first tested is grabbed";
  // The cursor has moved by about 4.2 units, less than the fling distance of 5, so the release
  // ends the grab without a push.
  PointAt(3, 3);
  ReleaseLeft();
  mInput.Update(0.0f);
  for (SPhysPredmet& item : t.Items) item.UpdateDrag(0.0f, Cursor(), t);
  SPhysPredmet::StepItems(t, 1.0f);
  for (const SPhysPredmet& item : t.Items) {
    EXPECT_EQ(item.Push.LengthSquared(), 0.0f);
    EXPECT_EQ(item.GetModelPosition().x, item.Position.x);
  }
  EXPECT_EQ(t.AnyDragged, 0);
}

TEST_F(FloatingItems, OnTheKeySceneAnItemSlidesOnlySidewaysAndComesToRest) {
  SPhysPredmet::STable& t = Table(CLevel_48_1::kPhysics);
  // The far item slides alone, with no neighbour near it.
  SPhysPredmet& item = t.Items[kCount - 1];
  const Vec3 start = item.GetModelPosition();
  item.SetPush(2000, 0, 2000);
  // Slightly more than the step length, so that rounding cannot leave the first step out.
  SPhysPredmet::StepItems(t, 0.031f);  // one 0.03 s step
  EXPECT_EQ(item.Push.z, 0.0f) << "the first step drops the fling's z";
  SPhysPredmet::StepItems(t, 3.0f);
  const Vec3 end = item.GetModelPosition();
  EXPECT_GT(end.x, start.x + 20.0f);
  EXPECT_EQ(end.z, start.z);
  EXPECT_LT(item.Push.LengthSquared(), 0.1f);
  // Once the push has died away, another second must not move the item at all, not even by a
  // rounding error.
  const float rest = end.x;
  SPhysPredmet::StepItems(t, 1.0f);
  EXPECT_EQ(item.GetModelPosition().x, rest);
}

TEST_F(FloatingItems, OnAPondASlidingItemStopsDriftingThenBobsAboutWhereItStopped) {
  SPhysPredmet::STable& t = Table(CLevel_33_MG1::kTwin.Physics);
  SPhysPredmet& item = t.Items[kCount - 1];
  // The random values come from the seed set in SetUp, so each run bobs the same way.
  item.Randomize(t);
  item.Bobbing = 1;
  item.BobBase = item.GetModelPosition();
  item.SetPush(0, 0, 1500);
  SPhysPredmet::StepItems(t, 2.0f);
  // The slide carries the centre of the bobbing along. The item then swings about this point by at
  // most 6 units in x and 3 in z.
  const Vec3 stopped = item.BobBase;
  EXPECT_GT(stopped.z, 10.0f) << "the push moved it up";
  SPhysPredmet::StepItems(t, 5.0f);
  const Vec3 at = item.GetModelPosition();
  EXPECT_LE(std::fabs(at.x - stopped.x), 6.01f);
  EXPECT_LE(std::fabs(at.z - stopped.z), 3.01f);
  EXPECT_EQ(at.y, stopped.y);
}

TEST_F(FloatingItems, AnItemMeetingTheBorderLeavesAlongItsNormalWithItsSpeedScaled) {
  // A wall at x = 200 running up the screen.
  gltftest::SPrim wall;
  wall.mode = 0;
  // The border is a row of 41 points, 10 units apart, from z -200 to 200.
  for (int i = 0; i < 41; ++i) wall.positions.insert(wall.positions.end(), {200.0f, 0.0f, -200.0f + 10.0f * i});
  testsupport::WriteFile(mDir.Path() / "Data/Models/border.qvxp", gltftest::Build({{"P_Border", {wall}, {}, ""}}));
  qvxgame::CPointObject3D border;
  ASSERT_TRUE(border.LoadModel(L"Data\\Models\\border.qvxp", L"P_Border", 9, 0));

  // A copy, because the open water is changed below. The table points at this copy, so the later
  // change takes effect without building the table again.
  SPhysPredmet::SConstants k = CLevel_32_MG1::kTwin.Physics;
  k.OpenWater.clear();
  SPhysPredmet::STable& t = Table(k);
  t.Border = &border;
  SPhysPredmet& item = t.Items[kCount - 1];  // at (400, 0): move it next to the wall
  item.Position = Vec3(190, 0, 0);
  // The item keeps a position of its own beside that of its model, and both must be moved.
  item.SetPosition(item.Position);
  item.Velocity = Vec3(300, 0, 0);
  item.SetPush(1000, 0, 0);
  item.Bounce(t);
  // The velocity of 300 comes back as -150, turned round and halved. The push is turned round at
  // full size.
  EXPECT_NEAR(item.Velocity.x, -150.0f, 0.5f);
  EXPECT_NEAR(item.Velocity.z, 0.0f, 0.5f);
  EXPECT_NEAR(item.Push.x, -1000.0f, 0.5f);

  // Inside the open water nothing bounces.
  k.OpenWater = {{-1000, 1000, 1000, -1000}};
  // The first bounce changed both values, so they are set again before the second try.
  item.Velocity = Vec3(300, 0, 0);
  item.SetPush(1000, 0, 0);
  item.Bounce(t);
  EXPECT_EQ(item.Velocity.x, 300.0f);
}

}  // namespace
