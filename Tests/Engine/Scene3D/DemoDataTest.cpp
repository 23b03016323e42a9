// The demo's generated models, click meshes, point set and cursor set load
// and work together the way a scene uses them.
#include <gtest/gtest.h>

#include <filesystem>

#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxgame/Camera.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/PointObject3D.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

TEST(DemoData, RoomModelsClickMeshesPointsAndCursors) {
  const std::filesystem::path demo = std::filesystem::path(KEST_BINARY_DIR) / "demo";
  // The data is produced by the build, so it must exist before this test runs; without it the
  // loads below would fail one by one.
  ASSERT_TRUE(std::filesystem::exists(demo / "Data/Models/demo_room.qvxm"));
  testsupport::CCurrentDirGuard cwd(demo);
  // Drops models cached earlier in this process, so the loads below read the demo's own files.
  qvxcore::ClearGltfCache();

  // The order counts: the pick below must end on index 1, the key.
  const wchar_t* names[] = {L"Vase", L"Key", L"Lamp"};
  std::vector<std::unique_ptr<qvxgame::CTriangleObject3D>> clicks;
  for (const wchar_t* n : names) {
    qvxgame::CStaticObject3D model;
    // LoadModel returns non-zero on success, the reverse of cursor.Load further down, which
    // returns 0.
    ASSERT_NE(model.LoadModel(L"Data\\Models\\demo_room.qvxm", std::wstring(L"S_") + n, 8, 0), 0);
    EXPECT_FALSE(model.GetMesh()->Parts()[0].texture.empty());
    auto t = std::make_unique<qvxgame::CTriangleObject3D>();
    ASSERT_NE(t->LoadModel(L"Data\\Models\\demo_room.qvxt", std::wstring(L"T_") + n, 8, 0), 0);
    // The click mesh stands where the model does.
    EXPECT_FLOAT_EQ(t->GetPosition3D().x, model.GetPosition3D().x);
    clicks.push_back(std::move(t));
  }
  qvxgame::CTriangleObject3D floor;
  ASSERT_NE(floor.LoadModel(L"Data\\Models\\demo_room.qvxt", L"T_Floor", 8, 0), 0);

  // Through the scene camera and the cursor: over the key the key wins.
  qvxgame::CCamera cam;
  cam.SetPosition3D(qvxmath::Vec3(0, 1010, 0));
  cam.SetDirection3D(qvxmath::Vec3(0, -1, 0), qvxmath::Vec3(0, 0, 1));
  qvxgame::CMouseCursor cursor;
  ASSERT_EQ(cursor.Load(L"Data\\Cursors\\Cursors.xml"), 0);
  EXPECT_TRUE(cursor.SetCursor(L"cur_click", 0));
  EXPECT_TRUE(cursor.SetCursor(L"cur_vzat", 0));
  cursor.SetCamera(&cam);
  // Under a camera looking straight down from x = 0, z = 0, this layout point becomes world x 120,
  // z -260.
  cursor.SetPosition2D(qvxmath::Vec3(120, -260, 0), 0);
  const qvxmath::Vec3 p = cursor.GetPosition3D(1);
  // Starts far down so that the first hit is taken. After that only a strictly higher hit replaces
  // it, so at equal heights the earlier mesh stays.
  float best = -10000, h = 0;
  int index = -1;
  for (size_t i = 0; i < clicks.size(); ++i)
    if (clicks[i]->PickOrthoPointY(p, h) && h > best) {
      best = h;
      index = static_cast<int>(i);
    }
  EXPECT_EQ(index, 1);
  // The floor is hit at the same point but lower, which is why it would lose to the key. This call
  // overwrites h, so the comparison needs the height saved in best.
  EXPECT_NE(floor.PickOrthoPointY(p, h), 0);
  EXPECT_LT(h, best);

  qvxgame::CPointObject3D glint;
  ASSERT_NE(glint.LoadModel(L"Data\\Models\\demo_room.qvxp", L"P_VaseGlint", 9, 0), 0);
  EXPECT_EQ(glint.GetCountPoint(), 13u);
  qvxgame::CStaticObject3D border;
  // No node name is given here, and the load must still succeed.
  EXPECT_NE(border.LoadModel(L"Data\\Models\\obrezka_screen.qvxm", nullptr, 15, 0), 0);
}
