/*
 * Builds small glTF files in a temporary directory and loads them back through the static,
 * triangle and point objects, checking placement, bounds, recorded draws, picking from above and
 * regions. The fixture makes that directory the current one, so the relative paths given to the
 * loaders resolve there. Draws go to a global record that outlives a single object, so a test
 * clears it before it counts again. The last test needs no files: it parses a group path from XML
 * and moves an attached object along it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GltfBuilder.h"
#include "Support/TestSupport.h"
#include "TiXml/TiXml.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxcore/MeshPoint.h"
#include "qvxgame/GroupPathObject.h"
#include "qvxgame/PointObject3D.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

using namespace gltftest;
using qvxmath::Vec3;

namespace {
class SceneFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    qvxcore::ClearRecordedDraws();
    SNode back{"B_Back", {QuadXZ(-640, -480, 640, 480, 0)}, {}, "\"translation\":[0,0,0]"};
    back.prims[0].texture = "Data\\\\Textures\\\\back.png";  // JSON-escaped backslashes
    // Only x is scaled, so a test can tell a scaled side (20 * 2 = 40) from an unscaled one.
    SNode vase{"S_Vase", {QuadXZ(-20, -40, 20, 40, 0)}, {}, "\"translation\":[100,10,-50],\"scale\":[2,1,1]"};
    vase.prims[0].texture = "vase.png";
    vase.prims[0].renderSetting = "MT_ALPHA";
    testsupport::WriteFile(mDir / "Data/Models/room.qvxm", Build({back, vase}));
    // Click meshes: a low floor and a higher table top overlapping it.
    SNode floor{"T_Floor", {QuadXZ(-100, -100, 100, 100, 0)}, {}, ""};
    SNode table{"T_Table", {QuadXZ(-50, -50, 50, 50, 20)}, {}, ""};
    // The same quad as the table at the same height 20, so that picking meets an exact tie.
    SNode twin{"T_Twin", {QuadXZ(-50, -50, 50, 50, 20)}, {}, ""};
    SPrim slope;  // a triangle rising from y 0 at x 0 to y 10 at x 10
    // Seen from above, the triangle covers x + z up to 10, and its height at a point equals x.
    slope.positions = {0, 0, 0, 10, 10, 0, 0, 0, 10};
    SNode ramp{"T_Ramp", {slope}, {}, ""};
    testsupport::WriteFile(mDir / "Data/Models/room.qvxt", Build({floor, table, twin, ramp}));
    SPrim pts;
    // Mode 0 is a glTF point list, so this file holds no triangles; the missing-model cases rely
    // on that too.
    pts.mode = 0;
    pts.positions = {0, 0, 0, 10, 0, 0, 10, 0, 10};
    testsupport::WriteFile(mDir / "Data/Models/room.qvxp",
                           Build({SNode{"P_Path", {pts}, {}, "\"translation\":[5,0,5]"}}));
  }
  // The tests reuse the same relative file names with freshly written files, so nothing cached
  // under those names may reach the next test.
  void TearDown() override { qvxcore::ClearGltfCache(); }

  // Declared before the directory guard, which needs its path. Members are destroyed in reverse,
  // so the guard goes first and the directory after it.
  testsupport::CTempDir mDir{"scene3d"};
  testsupport::CCurrentDirGuard mCwd{mDir.Path()};
};
}  // namespace

TEST_F(SceneFiles, StaticModelTakesItsSubObjectAndRecordsDraws) {
  qvxgame::CStaticObject3D vase;
  // The file on disk is room.qvxm, so the lookup has to accept another letter case as well as
  // backslashes. A load returns nonzero on success, and the object takes its position and scale
  // from the named node.
  ASSERT_NE(vase.LoadModel(L"Data\\Models\\ROOM.qvxm", L"S_Vase", 8, 0), 0);
  EXPECT_FLOAT_EQ(vase.GetPosition3D().x, 100.0f);
  EXPECT_FLOAT_EQ(vase.GetPosition3D().z, -50.0f);
  EXPECT_FLOAT_EQ(vase.GetScale().x, 2.0f);
  Vec3 lo, hi;
  // The box includes the node's scale but not its position: the left edge is -20 * 2 = -40, not
  // 100 - 40 = 60, and z stays within 40 although the node stands at -50.
  ASSERT_TRUE(vase.GetAABBox(lo, hi));
  EXPECT_FLOAT_EQ(lo.x, -40.0f);
  EXPECT_FLOAT_EQ(hi.z, 40.0f);

  vase.SetAlpha(0.5f);
  vase.Render();
  const auto& draws = qvxcore::GetRecordedDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].object, &vase);
  EXPECT_EQ(draws[0].texture, L"vase.png");
  EXPECT_EQ(draws[0].renderSetting, L"MT_ALPHA");
  EXPECT_FLOAT_EQ(draws[0].alpha, 0.5f);
  EXPECT_FLOAT_EQ(draws[0].transform[12], 100.0f);
  EXPECT_FLOAT_EQ(draws[0].transform[0], 2.0f);

  // A scene matrix shifts the drawn transform; reloading the transform
  // puts the object back where the file has it.
  qvxmath::Mat4 world;
  // Indices 0, 5, 10 and 15 are the diagonal, so this is the identity; element 12 then holds the x
  // translation.
  for (int i = 0; i < 16; ++i) world.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  world.m[12] = 7.0f;
  vase.SetPosition3D(Vec3(0, 0, 0));
  vase.SetWorldMatrix3D(world);
  vase.LoadTransformForMesh();
  qvxcore::ClearRecordedDraws();
  // The sums show what adds up: x is 100 from the file + 7 from the scene matrix + 3 from the
  // shadow offset = 110, and z is -50 - 4 = -54.
  vase.RenderShadow(3.0f, -4.0f, 0.25f);
  ASSERT_EQ(qvxcore::GetRecordedDraws().size(), 1u);
  EXPECT_EQ(qvxcore::GetRecordedDraws()[0].kind, qvxcore::EDrawKind::Shadow);
  EXPECT_FLOAT_EQ(qvxcore::GetRecordedDraws()[0].transform[12], 110.0f);
  EXPECT_FLOAT_EQ(qvxcore::GetRecordedDraws()[0].transform[14], -54.0f);

  qvxcore::ClearRecordedDraws();
  // Hiding stops Render, while RenderAlways and RenderAsOverlay still record. The overlay comes
  // second, so its own alpha 0.3 is in entry 1.
  vase.SetVisible(0);
  vase.Render();
  EXPECT_TRUE(qvxcore::GetRecordedDraws().empty());
  vase.RenderAlways();
  vase.RenderAsOverlay(0.3f);
  ASSERT_EQ(qvxcore::GetRecordedDraws().size(), 2u);
  EXPECT_FLOAT_EQ(qvxcore::GetRecordedDraws()[1].alpha, 0.3f);
}

TEST_F(SceneFiles, WholeFileWithoutSubObjectName) {
  qvxgame::CStaticObject3D all;
  ASSERT_NE(all.LoadModel(L"Data/Models/room.qvxm", nullptr, 15, 0), 0);
  EXPECT_EQ(all.GetMesh()->GetCountParts(), 2u);
  // Vertices are placed by their nodes: the vase's right edge at 100 + 2*20.
  qvxmath::Vec3 lo, hi;
  all.GetAABBox(lo, hi);
  // The wide back quad sets this edge: its 640 lies beyond the vase's 140.
  EXPECT_FLOAT_EQ(hi.x, 640.0f);
}

TEST_F(SceneFiles, MissingModelsLogAndStayEmpty) {
  struct SCase {
    const wchar_t* file;
    const wchar_t* name;
  };
  // One case for each way to fail: no such file, no such node, a path that leaves the current
  // directory, and a node without triangles.
  const SCase cases[] = {{L"Data\\Models\\none.qvxm", L"S_Vase"},
                         {L"Data\\Models\\room.qvxm", L"S_Nothing"},
                         {L"..\\outside.qvxm", L"S_Vase"},
                         {L"Data\\Models\\room.qvxp", L"P_Path"}};  // points only: no triangles
  for (const SCase& c : cases) {
    // The error count keeps growing over the loop, so each case compares with the count just
    // before its own load.
    const int before = qvxcore::GetLogCount(qvxcore::ELogLevel::Error);
    qvxgame::CStaticObject3D obj;
    EXPECT_EQ(obj.LoadModel(c.file, c.name, 8, 0), 0) << c.name;
    EXPECT_GT(qvxcore::GetLogCount(qvxcore::ELogLevel::Error), before);
    qvxcore::ClearRecordedDraws();
    obj.Render();
    EXPECT_TRUE(qvxcore::GetRecordedDraws().empty());
    Vec3 lo, hi;
    EXPECT_FALSE(obj.GetAABBox(lo, hi));
    qvxgame::CTriangleObject3D tri;
    EXPECT_EQ(tri.LoadModel(c.file, c.name, 8, 0), 0);
    float h = 0;
    EXPECT_EQ(tri.PickOrthoPointY(Vec3(0, 0, 0), h), 0);
  }
  // The JSON stops inside the nodes array, so parsing itself fails.
  testsupport::WriteFile(mDir / "Data/Models/broken.qvxm", "{\"asset\":{\"version\":\"2.0\"},\"nodes\":[");
  qvxgame::CStaticObject3D broken;
  EXPECT_EQ(broken.LoadModel(L"Data/Models/broken.qvxm", L"x", 8, 0), 0);
}

TEST_F(SceneFiles, PickingFromAboveWithHeights) {
  qvxgame::CTriangleObject3D floor, table, twin, ramp;
  ASSERT_NE(floor.LoadModel(L"Data\\Models\\room.qvxt", L"T_Floor", 8, 0), 0);
  ASSERT_NE(table.LoadModel(L"Data\\Models\\room.qvxt", L"T_Table", 8, 0), 0);
  ASSERT_NE(twin.LoadModel(L"Data\\Models\\room.qvxt", L"T_Twin", 8, 0), 0);
  ASSERT_NE(ramp.LoadModel(L"Data\\Models\\room.qvxt", L"T_Ramp", 8, 0), 0);

  struct SCase {
    float x, z;
    bool hit;
    float height;
  };
  const SCase floorCases[] = {{0, 0, true, 0},        {100, 0, true, 0},      // on an edge
                              {100, 100, true, 0},    {-100, -100, true, 0},  // on corners
                              {100.01f, 0, false, 0}, {0, -150, false, 0}};
  for (const SCase& c : floorCases) {
    float h = -1;
    // The y of the probe does not limit the pick: 999 hits the floor from above, and further down
    // a probe at y 0 hits the table at 20.
    EXPECT_EQ(floor.PickOrthoPointY(Vec3(c.x, 999, c.z), h) != 0, c.hit) << c.x << "," << c.z;
    if (c.hit) EXPECT_FLOAT_EQ(h, c.height);
  }
  // The diagonal shared by the quad's two triangles counts once as a hit.
  float h = -1;
  EXPECT_NE(floor.PickOrthoPointY(Vec3(30, 0, 30), h), 0);
  // Height is interpolated over a sloped triangle, the hypotenuse included.
  EXPECT_NE(ramp.PickOrthoPointY(Vec3(5, 0, 5), h), 0);
  // The point (5, 5) lies exactly on the edge x + z = 10, where the height is x = 5; (6, 6) adds
  // up to 12 and misses.
  EXPECT_NEAR(h, 5.0f, 1e-4f);
  EXPECT_EQ(ramp.PickOrthoPointY(Vec3(6, 0, 6), h), 0);

  // The scene keeps the largest height; a tie keeps the earlier entry.
  std::vector<qvxgame::CTriangleObject3D*> table_in_order = {&floor, &table, &twin};
  // The strict comparison makes the earlier entry win a tie. The height is read only after a hit,
  // so a miss need not set it. A mesh at -10000 or lower could not win.
  auto pickTop = [&](const Vec3& p) {
    float best = -10000.0f;
    int index = -1;
    for (size_t i = 0; i < table_in_order.size(); ++i) {
      float y;
      if (table_in_order[i]->PickOrthoPointY(p, y) && y > best) {
        best = y;
        index = static_cast<int>(i);
      }
    }
    return index;
  };
  EXPECT_EQ(pickTop(Vec3(0, 0, 0)), 1);     // table (20) over floor (0); twin ties and loses
  EXPECT_EQ(pickTop(Vec3(50, 0, 50)), 1);   // the table's corner still wins
  EXPECT_EQ(pickTop(Vec3(80, 0, 0)), 0);    // only the floor
  EXPECT_EQ(pickTop(Vec3(200, 0, 0)), -1);  // nothing

  // Moving the mesh moves what it covers.
  table.AddPositionZ3D(200.0f);
  // After the move by 200 the table covers z 150 to 250, so the origin misses. The height follows
  // as well: 1000 + the quad's own 20 = 1020.
  table.SetPositionY3D(1000.0f);
  EXPECT_EQ(table.PickOrthoPointY(Vec3(0, 0, 0), h), 0);
  ASSERT_NE(table.PickOrthoPointY(Vec3(0, 0, 200), h), 0);
  EXPECT_FLOAT_EQ(h, 1020.0f);
}

TEST_F(SceneFiles, RegionOfAClickMesh) {
  qvxgame::CTriangleObject3D table;
  ASSERT_NE(table.LoadModel(L"Data\\Models\\room.qvxt", L"T_Table", 8, 0), 0);
  EXPECT_TRUE(table.GetRegion().IsEmpty());
  table.SetPosition3D(Vec3(10, 0, 0));
  // Loading leaves the region empty; it is built here from the current position, so the move has
  // to come first. The quad then spans x -40 to 60: 60 is on the edge, and -45 is outside although
  // the unmoved quad would cover it.
  table.CreateRegion();
  const auto& r = table.GetRegion();
  EXPECT_EQ(r.GetCountTriangles(), 2u);
  EXPECT_FLOAT_EQ(r.GetArea(), 100.0f * 100.0f);
  EXPECT_TRUE(r.Contains(60, 0));
  EXPECT_FALSE(r.Contains(-45, 0));
  // Both ends of the range, 0 and 1, must still give a point inside. The other two numbers add up
  // to 1.5, so as plain edge weights they would land outside a triangle.
  for (float u : {0.0f, 0.3f, 0.999f, 1.0f}) {
    float p[3];
    ASSERT_TRUE(r.RandomPoint(u, 0.7f, 0.8f, p));
    EXPECT_TRUE(r.Contains(p[0], p[2]));
  }
  // All three points have z 0, so from above they form a line. With no area to draw from,
  // RandomPoint returns false.
  qvxgame::CGeometryRegion3D flat;
  const float a[3] = {0, 0, 0}, b[3] = {1, 5, 0}, c[3] = {2, 9, 0};  // no area seen from above
  flat.AddTriangle(a, b, c);
  float p[3];
  EXPECT_FALSE(flat.RandomPoint(0.5f, 0.5f, 0.5f, p));
}

TEST_F(SceneFiles, PointSetsInOrderWithTheirTransform) {
  qvxgame::CPointObject3D path;
  ASSERT_NE(path.LoadModel(L"Data\\Models\\room.qvxp", L"P_Path", 9, 0), 0);
  ASSERT_EQ(path.GetCountPoint(), 3u);
  // The node's translation is applied to the points: 10 + 5 = 15. An index past the end reads as a
  // zero point.
  EXPECT_FLOAT_EQ(path.GetPoint(1).x, 15.0f);
  EXPECT_FLOAT_EQ(path.GetPoint(2).z, 15.0f);
  EXPECT_FLOAT_EQ(path.GetPoint(7).x, 0.0f);  // out of range
  qvxcore::CMeshPoint points;
  // CMeshPoint::Load returns 0 on success and a negative value on failure, unlike LoadModel, where
  // 0 means failure. A failed load also drops the points loaded before.
  ASSERT_EQ(points.Load(L"Data\\Models\\room.qvxp", L"P_Path"), 0);
  ASSERT_EQ(points.GetCountPoint(), 3u);
  EXPECT_FLOAT_EQ(points.GetListPoint()[1].matrix.m[12], 15.0f);
  EXPECT_LT(points.Load(L"Data\\Models\\room.qvxp", L"P_None"), 0);
  EXPECT_TRUE(points.IsEmpty());
}

TEST(GroupPath, TracksMoveAttachedObjects) {
  TiXmlDocument doc;
  ASSERT_TRUE(
      doc.Parse("<GroupPath Name=\"fly\"><Track Name=\"Bird\"><Key Time=\"1\" X=\"10\" Z=\"20\"/>"
                "<Key Time=\"0\" X=\"0\"/></Track><Track Name=\"empty\"/></GroupPath>"));
  qvxgame::CGroupPathObject path;
  ASSERT_NE(path.Load(doc.RootElement()), 0);
  // The track without keys is dropped, so one of the two remains.
  EXPECT_EQ(path.GetTracks().size(), 1u);
  qvxgame::CBaseGeometryObject bird;
  // The track is called Bird, so names match without regard to case; fish has no track and is
  // refused.
  EXPECT_TRUE(path.AddObject(L"bird", &bird));
  EXPECT_FALSE(path.AddObject(L"fish", &bird));
  qvxgame::CGroupPathObject copy = path;  // scenes keep copies with their own objects
  copy.ClearObjects();
  path.Start();
  path.Update(0.5f);
  // The keys stand in the XML with time 1 before time 0, yet halfway gives x 5, so they are played
  // in time order.
  EXPECT_FLOAT_EQ(bird.GetPosition3D().x, 5.0f);
  EXPECT_NE(path.IsPlay(), 0);
  // The time is now 1.1, past the last key at 1: playing stops and the object stays on that key.
  path.Update(0.6f);
  EXPECT_EQ(path.IsPlay(), 0);
  EXPECT_FLOAT_EQ(bird.GetPosition3D().z, 20.0f);
  copy.Start();
  copy.GoToEnd();
  EXPECT_FLOAT_EQ(bird.GetPosition3D().z, 20.0f);

  TiXmlDocument none;
  ASSERT_TRUE(none.Parse("<GroupPath Name=\"x\"/>"));
  EXPECT_EQ(path.Load(none.RootElement()), 0);
  EXPECT_EQ(path.Load(nullptr), 0);
}
