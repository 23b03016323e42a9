// The scene is drawn with the layout's span at the scene's plane, so the
// cursor's world point must use the same span: a layout point turns into
// the world point drawn under it, whatever the layout's size.
#include <gtest/gtest.h>

#include <ostream>

#include "DisplayModes.h"
#include "Globals.h"
#include "qvxgame/Camera.h"

namespace {

struct SSpanCase {
  const char* what;
  int w, h, fullScreen;
  float layoutW, layoutH;
};
void PrintTo(const SSpanCase& c, std::ostream* os) { *os << c.what; }

class CameraSpan : public ::testing::TestWithParam<SSpanCase> {
 protected:
  void SetUp() override {
    ResetGlobals();
    mDesktopWidth = 1920;
    mDesktopHeight = 1080;
    mCamera = &mOwnCamera;
  }
  void TearDown() override {
    mCamera = nullptr;
    qvxgame::CCamera::SetLayoutSize(1280.0f, 960.0f);
  }
  qvxgame::CCamera mOwnCamera{nullptr};
};

TEST_P(CameraSpan, ALayoutPointPicksTheWorldPointUnderIt) {
  const SSpanCase& c = GetParam();
  qvxcore::SDevInitParams p = ZeroRenderParams();
  p.width = c.w;
  p.height = c.h;
  p.fullScreen = c.fullScreen;
  InitCamera();
  ApplyScreenSize2D(p);
  ASSERT_EQ(mWidth2D, c.layoutW) << c.what;
  ASSERT_EQ(mHeight2D, c.layoutH) << c.what;
  for (const qvxmath::Vec3 at : {qvxmath::Vec3(300.0f, 0.0f, -200.0f), qvxmath::Vec3(-500.0f, 0.0f, 370.0f)}) {
    qvxmath::Vec3 world;
    mCamera->OrthoScreenToWorld(world, mWidth2D, mHeight2D, qvxmath::Vec3(at.x, at.z, 0.0f), 1);
    EXPECT_NEAR(world.x, at.x, 1e-3f) << c.what;
    EXPECT_NEAR(world.z, at.z, 1e-3f) << c.what;
    EXPECT_NEAR(world.y, 0.0f, 1e-3f) << c.what;
  }
  // A camera set up again after a mode change keeps the span.
  InitCamera();
  qvxmath::Vec3 world;
  mCamera->OrthoScreenToWorld(world, mWidth2D, mHeight2D, qvxmath::Vec3(400.0f, 0.0f, 0.0f), 1);
  EXPECT_NEAR(world.x, 400.0f, 1e-3f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Layouts, CameraSpan,
                         ::testing::Values(SSpanCase{"full screen 1920x1080", 1920, 1080, 1, 1365, 768},
                                           SSpanCase{"windowed 1024x768", 1024, 768, 0, 1024, 768},
                                           SSpanCase{"windowed 1280x960", 1280, 960, 0, 1280, 960}));

}  // namespace
