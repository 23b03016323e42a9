/*
 * Checks how layout points and the scene plane map to each other, the camera's matrices, a light's
 * stored values, and the cursor's shapes, animation, positions and tooltip. The layout has its
 * origin in the centre with y up, and the camera looks straight down, so layout x and y become
 * world x and z. SceneCamera gives the camera tests and the cursor's position test the same view.
 * The cursor tests load a small set from a temporary directory and read what was drawn from a
 * shared record, which has to be cleared before each drawing they check.
 */
#include <gtest/gtest.h>

#include "Support/TestSupport.h"
#include "qvxcore/Log.h"
#include "qvxcore/Mesh.h"
#include "qvxgame/Camera.h"
#include "qvxgame/GameLight.h"
#include "qvxgame/MouseCursor.h"

using qvxmath::Vec3;

namespace {
// A perspective camera 1010 above the plane y = 0, looking straight down. World z serves as the up
// vector because y is parallel to the view direction and could not define a right side. The far
// plane lies 1110 - 1010 = 100 beyond the scene plane.
qvxgame::CCamera SceneCamera() {
  qvxgame::CCamera cam;
  cam.SetProjectionType(0);
  cam.SetFar(1110);
  cam.SetNear(0.1f);
  cam.SetPosition3D(Vec3(0, 1010, 0));
  cam.SetDirection3D(Vec3(0, -1, 0), Vec3(0, 0, 1));
  cam.Update(0, nullptr);
  return cam;
}
// The elements are copied in their stored order, so both matrix types must share one layout. The
// perspective checks below rely on TransformPoint dividing by w.
Vec3 Apply(const qvxmath::Mat4& m, const Vec3& v) {
  const float in[3] = {v.x, v.y, v.z};
  float out[3];
  qvxcore::SMatrix s;
  for (int i = 0; i < 16; ++i) s[static_cast<size_t>(i)] = m.m[i];
  qvxcore::TransformPoint(s, in, out);
  return Vec3(out[0], out[1], out[2]);
}
}  // namespace

TEST(Camera, ScreenToWorldThroughTheSceneCamera) {
  qvxgame::CCamera cam = SceneCamera();
  struct SCase {
    Vec3 p2D;
    float w2D, h2D;
    int onPlane;
    Vec3 world;
  };
  // With a layout of 1280 by 960 one unit is one world unit. The last row has 1024 by 768 over the
  // same view, a factor of 1280 / 1024 = 1.25, so 100 becomes 125 and 50 becomes 62.5.
  const SCase cases[] = {
      {Vec3(0, 0, 0), 1280, 960, 1, Vec3(0, 0, 0)},
      {Vec3(100, 50, 0), 1280, 960, 1, Vec3(100, 0, 50)},  // x right, layout up is z
      {Vec3(-640, -480, 0), 1280, 960, 1, Vec3(-640, 0, -480)},
      {Vec3(100, 50, 0), 1280, 960, 0, Vec3(100, 1010, 50)},  // on the camera's plane
      {Vec3(100, 50, 0), 1024, 768, 1, Vec3(125, 0, 62.5f)},  // a smaller layout over the same view
  };
  for (const SCase& c : cases) {
    Vec3 w;
    cam.OrthoScreenToWorld(w, c.w2D, c.h2D, c.p2D, c.onPlane);
    EXPECT_NEAR(w.x, c.world.x, 1e-3f);
    EXPECT_NEAR(w.y, c.world.y, 1e-3f);
    EXPECT_NEAR(w.z, c.world.z, 1e-3f);
  }
  // A moved camera moves the world point under the same screen point.
  cam.SetPosition3D(Vec3(30, 1010, -20));
  Vec3 w;
  // This overload takes no layout size and matches 1280 by 960: 30 + 10 = 40 for x and -20 + 10 =
  // -10 for z.
  cam.OrthoScreenToWorld(w, Vec3(10, 10, 0), 1);
  EXPECT_NEAR(w.x, 40.0f, 1e-3f);
  EXPECT_NEAR(w.z, -10.0f, 1e-3f);
  Vec3 back;
  // The way back takes the camera's position off again: 40 - 30 = 10 and -10 + 20 = 10.
  cam.OrthoWorldToScreen(back, 1280, 960, w);
  EXPECT_NEAR(back.x, 10.0f, 1e-3f);
  EXPECT_NEAR(back.y, 10.0f, 1e-3f);
}

TEST(Camera, ViewAndProjectionMatrices) {
  qvxgame::CCamera cam = SceneCamera();
  // The view puts the camera at the origin, the scene plane 1010 ahead,
  // world x to the right and world z up.
  const Vec3 v = Apply(cam.GetViewMatrix(), Vec3(100, 0, 50));
  EXPECT_NEAR(v.x, 100.0f, 1e-3f);
  EXPECT_NEAR(v.y, 50.0f, 1e-3f);
  EXPECT_NEAR(v.z, 1010.0f, 1e-3f);
  // Perspective: the default field of view maps the layout's corner at the
  // scene plane to the corner of the screen; near and far to depth 0 and 1.
  const qvxmath::Mat4& p = cam.GetProjectionMatrix(1);
  // A half height of 480 at distance 1010 means the tangent of half the vertical field of view is
  // 480 / 1010, about 0.475. Changing the default angle would move this corner off 1.
  const Vec3 corner = Apply(p, Apply(cam.GetViewMatrix(), Vec3(640, 0, 480)));
  EXPECT_NEAR(corner.x, 1.0f, 1e-4f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-4f);
  // The depth checks leave out the view matrix: these points are already in view space, where z is
  // the distance ahead.
  EXPECT_NEAR(Apply(p, Vec3(0, 0, 0.1f)).z, 0.0f, 1e-4f);
  EXPECT_NEAR(Apply(p, Vec3(0, 0, 1110)).z, 1.0f, 1e-4f);
  cam.SetProjectionType(1);
  // Orthographic projection does not shrink with distance, so even at the far plane 640 / 640
  // gives 1 and -480 / 480 gives -1.
  const Vec3 o = Apply(cam.GetProjectionMatrix(1), Vec3(640, -480, 1110));
  EXPECT_NEAR(o.x, 1.0f, 1e-4f);
  EXPECT_NEAR(o.y, -1.0f, 1e-4f);
  EXPECT_NEAR(o.z, 1.0f, 1e-4f);
}

TEST(GameLight, KeepsWhatItWasGiven) {
  qvxgame::CGameLight light;
  qvxgame::SLightInfo info;
  info.Direction = Vec3(0, -1, 0);
  EXPECT_EQ(light.Init(L"Light", info, 1), 0);
  EXPECT_EQ(light.GetName(), L"Light");
  EXPECT_TRUE(light.IsEnable());
  // Type and Range were not set above, so both values come from defaults.
  EXPECT_EQ(light.GetInfo().Type, 3);
  EXPECT_FLOAT_EQ(light.GetInfo().Range, 1000.0f);
}

namespace {
// cur_def leaves out the optional attributes. cur_click is a strip of 4 frames at 10 per second
// that does not loop, with its hot spot 8 right and 4 down. The third cursor has no Name, and the
// tests below depend on these numbers.
const char* kCursorSet =
    "<Cursors>\n"
    "  <Cursor Name=\"cur_def\" Texture=\"Data\\Cursors\\cur_def.png\" Width=\"32\" Height=\"32\"/>\n"
    "  <Cursor Name=\"cur_click\" Texture=\"Data\\Cursors\\cur_click.png\" Width=\"32\" Height=\"32\""
    " HotX=\"8\" HotY=\"4\" Frames=\"4\" Fps=\"10\" Loop=\"0\"/>\n"
    "  <Cursor Texture=\"nameless.png\"/>\n"
    "  <Hint Name=\"hint_def\" Texture=\"Data\\Cursors\\hint.png\" OffsetX=\"20\" OffsetY=\"-30\"/>\n"
    "</Cursors>\n";
}

TEST(MouseCursor, CursorSetShapesAndAnimation) {
  testsupport::CTempDir dir("cursor");
  testsupport::CCurrentDirGuard cwd(dir.Path());
  testsupport::WriteFile(dir / "Data/Cursors/Cursors.xml", kCursorSet);
  qvxgame::CMouseCursor cursor;
  ASSERT_EQ(cursor.Load(L"Data\\Cursors\\Cursors.xml"), 0);
  ASSERT_EQ(cursor.GetShapes().size(), 2u);  // the nameless one is skipped
  // cur_def is current right after loading, and asking for an unknown name must leave it so.
  EXPECT_EQ(cursor.GetCursorName(), L"cur_def");
  EXPECT_FALSE(cursor.SetCursor(L"cur_none", 0));
  EXPECT_EQ(cursor.GetCursorName(), L"cur_def");
  ASSERT_TRUE(cursor.SetCursor(L"cur_click", 0));
  // 0.25 seconds at 10 frames per second is 2.5 frames, so frame 2 is showing.
  cursor.Update(0.25f, nullptr);
  EXPECT_EQ(cursor.GetFrame(), 2);
  cursor.SetCursor(L"cur_click", 0);  // same shape, no restart: keeps going
  EXPECT_EQ(cursor.GetFrame(), 2);
  // The time now adds up to 1.25 seconds, or 12 frames, far past the strip's 4.
  cursor.Update(1.0f, nullptr);
  EXPECT_EQ(cursor.GetFrame(), 3);  // no loop: stays on the last frame
  // The 1 forces a restart even though this shape is already showing.
  cursor.SetCursor(L"cur_click", 1);
  EXPECT_EQ(cursor.GetFrame(), 0);
  // Shapes can also be chosen by index; with two loaded, 5 is out of range.
  EXPECT_TRUE(cursor.SetCursor(0, 0));
  EXPECT_FALSE(cursor.SetCursor(5, 0));

  qvxgame::CMouseCursor missing;
  // Errors are counted for the whole process, so only growth from here says anything about this
  // load.
  const int before = qvxcore::GetLogCount(qvxcore::ELogLevel::Error);
  EXPECT_LT(missing.Load(L"Data\\Cursors\\None.xml"), 0);
  EXPECT_GT(qvxcore::GetLogCount(qvxcore::ELogLevel::Error), before);
  qvxcore::ClearRecordedDraws();
  missing.Render();
  EXPECT_TRUE(qvxcore::GetRecordedDraws().empty());
}

TEST(MouseCursor, PositionsDrawingAndTooltip) {
  testsupport::CTempDir dir("cursor");
  testsupport::CCurrentDirGuard cwd(dir.Path());
  testsupport::WriteFile(dir / "Data/Cursors/Cursors.xml", kCursorSet);
  qvxgame::CMouseCursor cursor;
  ASSERT_EQ(cursor.Load(L"Data\\Cursors\\Cursors.xml"), 0);
  // An 800 by 600 back buffer lies over a 1280 by 960 layout, so one pixel is 1.6 layout units.
  cursor.SetScreenInfo(800, 600, 1280, 960);
  // The flag means opposite things in the two calls. Setting with 1 takes back buffer pixels,
  // counted from the top left with y down, and with 0 layout units; reading with 1 gives layout
  // units and with 0 pixels.
  cursor.SetPosition2D(Vec3(400, 300, 0), 1);  // the back buffer's centre
  Vec3 p;
  cursor.GetPosition2D(p, 1);
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_FLOAT_EQ(p.y, 0.0f);
  // (800 - 400) * 1.6 = 640 to the right and (300 - 0) * 1.6 = 480 up.
  cursor.SetPosition2D(Vec3(800, 0, 0), 1);  // top right pixel
  cursor.GetPosition2D(p, 1);
  EXPECT_FLOAT_EQ(p.x, 640.0f);
  EXPECT_FLOAT_EQ(p.y, 480.0f);
  cursor.GetPosition2D(p, 0);
  EXPECT_FLOAT_EQ(p.x, 800.0f);
  EXPECT_FLOAT_EQ(p.y, 0.0f);

  qvxgame::CCamera cam = SceneCamera();
  cursor.SetCamera(&cam);
  cursor.SetPosition2D(Vec3(100, -50, 0), 0);
  const Vec3 w = cursor.GetPosition3D(1);
  EXPECT_NEAR(w.x, 100.0f, 1e-3f);
  EXPECT_NEAR(w.z, -50.0f, 1e-3f);
  // The 3D setter moves the same single position: world x and z come back as layout x and y.
  cursor.SetPosition3D(Vec3(-20, 0, 30), 1);
  cursor.GetPosition2D(p, 1);
  EXPECT_NEAR(p.x, -20.0f, 1e-3f);
  EXPECT_NEAR(p.y, 30.0f, 1e-3f);

  qvxcore::ClearRecordedDraws();
  cursor.SetCursor(L"cur_click", 1);
  cursor.SetHint(Vec3(0, 0, 0), L"hint_def", L"A key", 1, 8);
  cursor.Render();
  const auto& draws = qvxcore::GetRecordedDraws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].kind, qvxcore::EDrawKind::Sprite);
  EXPECT_EQ(draws[0].texture, L"Data\\Cursors\\cur_click.png");
  // rect[0] holds the sprite's centre: position -20, less the hot spot's 8, plus half of the width
  // 32, gives -12.
  EXPECT_FLOAT_EQ(draws[0].rect[0], -20.0f - 8.0f + 16.0f);  // hot spot on the position
  EXPECT_FLOAT_EQ(draws[0].uv[2], 0.25f);                    // first of four frames
  EXPECT_EQ(draws[1].kind, qvxcore::EDrawKind::Text);
  EXPECT_EQ(draws[1].text, L"A key");
  // The text starts at the cursor's x plus the hint's OffsetX, here 0.
  EXPECT_FLOAT_EQ(draws[1].rect[0], -20.0f + 20.0f);

  // The tooltip lasts one frame; the system cursor mode draws nothing.
  cursor.Update(0.01f, nullptr);
  EXPECT_FALSE(cursor.HasHint());
  qvxcore::ClearRecordedDraws();
  cursor.SetWindowsCursor(1);
  EXPECT_TRUE(cursor.IsWindow());
  cursor.Render();
  EXPECT_TRUE(qvxcore::GetRecordedDraws().empty());
  // Beside the system cursor the tooltip alone can still be drawn.
  cursor.SetHint(Vec3(0, 0, 0), L"hint_def", L"A key", 1, 8);
  // Render stays silent in this mode, so the tooltip has its own call. It was set again just above
  // because Update had dropped the first one.
  cursor.RenderHint();
  ASSERT_EQ(qvxcore::GetRecordedDraws().size(), 1u);
  EXPECT_EQ(qvxcore::GetRecordedDraws()[0].kind, qvxcore::EDrawKind::Text);
  EXPECT_EQ(qvxcore::GetRecordedDraws()[0].text, L"A key");
}
