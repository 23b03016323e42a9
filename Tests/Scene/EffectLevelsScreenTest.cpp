// The demo's effect levels drawn for real through the SDL backend on the
// offscreen video driver: each level's effects are seen to move between two
// moments (the pixels where they stand change), and the pond's stream runs
// only after its valve is clicked and stops again, and the meadow's kite, ball
// and bird move. The pictures go to the
// build folder (screens/fx_*.png).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define KEST_LSAN 1
#endif
#endif

#include "Backend/Sdl/SdlBackend.h"
#include "Backend/Sdl/SdlRender.h"
#include "Levels/BaseLevel.h"
#include "Levels/Level_Fx_Water.h"
#include "Objects/MaxAnim.h"
#include "Objects/ROMoveSpline.h"
#include "Objects/Struya.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/RenderSystem.h"
#include "qvxcore/WindowSystem.h"
#include "qvxgame/Camera.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";
const fs::path kScreens = KEST_BINARY_DIR "/screens";
constexpr int kW = 640, kH = 480;

intptr_t Proc(void* w, unsigned m, uintptr_t wp, intptr_t lp) { return qvxcore::DefWindowProcW(w, m, wp, lp); }

void PinGlDriver() {
  for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "swrast_dri.so", "libLLVM-15.so.1", "libGLdispatch.so.0",
                          "libglapi.so.0", "libgbm.so.1", "libGLX.so.0", "libGL.so.1"})
    dlopen(lib, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// A rectangle of the 1280 x 960 layout (x right, z up, centred on 0).
struct SArea {
  const char* what;
  float x0, z0, x1, z1;
};

using Picture = std::vector<uint8_t>;

class EffectLevelsScreen : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef KEST_LSAN
    __lsan_disable();
    mLsanOff = true;
#endif
    ASSERT_TRUE(fs::exists(kDemo / "Data/Level/Back_Fx_Fire.xml"));
    mCwd = std::make_unique<testsupport::CCurrentDirGuard>(kDemo);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto sdl = std::make_unique<kest::backend::SdlBackend>();
    if (!sdl->Start()) GTEST_SKIP() << "no SDL video driver here";
    kest::backend::SetBackend(std::move(sdl));
    int fs = 0;
    ASSERT_EQ(mWindow.Init(L"QVX Class name", L"Effect levels", 104, kW, kH, &fs, Proc, nullptr), 0);
    qvxcore::SDevInitParams p;
    p.width = kW;
    p.height = kH;
    ASSERT_EQ(mRender.Init(mWindow.GetHandle(), p), 0);
    PinGlDriver();
    if (!dynamic_cast<kest::backend::SdlRender*>(mRender.GetDevice())) GTEST_SKIP() << "no GL here";
    mRender.SetSizeGraphicsInfo(1280, 960);
    mRender.Set2DSizeInfo(1280, 960);
    mRender.Set2DOrthoInfo(1280, 960);
    ASSERT_GE(mRender.LoadSetingsFromXml(L"BaseSetings.xml"), 0);
    mCamera.SetProjectionType(qvxgame::CCamera::PROJ_PERSPECTIVE);
    mCamera.SetOrthoSize(1280, 960);
    mCamera.SetFov(mRender.GetFovX(), mRender.GetFovY());
    mCamera.SetFar(1110.0f);
    mCamera.SetNear(0.1f);
    mCamera.SetPosition3D(qvxmath::Vec3(0.0f, 1010.0f, 0.0f));
    mCamera.SetDirection3D(qvxmath::Vec3(0.0f, -1.0f, 0.0f), qvxmath::Vec3(0.0f, 0.0f, 1.0f));
    qvxcore::ClearGltfCache();
    std::error_code ec;
    fs::create_directories(kScreens, ec);
  }
  void TearDown() override {
    mRender.Release();
    mWindow.DestroyWnd();
    kest::backend::SetBackend(nullptr);
    mCwd.reset();
    qvxcore::ClearGltfCache();
#ifdef KEST_LSAN
    if (mLsanOff) __lsan_enable();
#endif
  }

  void Enter(CBaseLevel& level, const wchar_t* file) {
    ASSERT_TRUE(level.LoadBack(std::wstring(L"Data\\Level\\") + file));
    level.SetName(file);
    ASSERT_EQ(level.Load(1), 1);
    level.ResetObjects();
  }
  // Runs the level for "seconds" in 30 Hz frames and draws the last one.
  Picture Run(CBaseLevel& level, float seconds, const std::string& shot) {
    const int frames = static_cast<int>(seconds * 30.0f + 0.5f);
    for (int i = 0; i < frames; ++i) level.UpdateObjects(1.0f / 30.0f);
    mRender.Clear(0xFF000000);
    mRender.Begin();
    mRender.SetTransform(qvxcore::TS_VIEW, mCamera.GetViewMatrix());
    mRender.SetTransform(qvxcore::TS_PROJECTION, mCamera.GetProjectionMatrix(1));
    mRender.SetTransformIdentity();
    mRender.SetZEnable(0);  // as the episode leaves it for its scenes
    level.RenderObjects(false);
    level.RenderObjects(true);
    mRender.End();
    int w = 0, h = 0;
    Picture px;
    EXPECT_TRUE(mRender.GetDevice()->ReadPixels(w, h, px));
    EXPECT_EQ(w, kW);
    EXPECT_TRUE(qvxcore::WritePngFile((kScreens / (shot + ".png")).string(), w, h, px.data()));
    return px;
  }
  // Pixels of the area that differ clearly between two pictures.
  static int Changed(const Picture& a, const Picture& b, const SArea& r) {
    int n = 0;
    ForEach(r, [&](size_t i) {
      const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
      n += d > 40;
    });
    return n;
  }
  // Pixels of the area that "test" accepts (red, green, blue).
  template <class F>
  static int Count(const Picture& p, const SArea& r, F test) {
    int n = 0;
    ForEach(r, [&](size_t i) { n += test(p[i], p[i + 1], p[i + 2]) ? 1 : 0; });
    return n;
  }
  template <class F>
  static void ForEach(const SArea& r, F f) {
    const int x0 = static_cast<int>((r.x0 + 640.0f) / 2.0f), x1 = static_cast<int>((r.x1 + 640.0f) / 2.0f);
    const int y0 = static_cast<int>((480.0f - r.z1) / 2.0f), y1 = static_cast<int>((480.0f - r.z0) / 2.0f);
    for (int y = std::max(0, y0); y < std::min(kH, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(kW, x1); ++x) f((static_cast<size_t>(y) * kW + x) * 4);
  }
  static int Pixels(const SArea& r) { return static_cast<int>((r.x1 - r.x0) / 2.0f * (r.z1 - r.z0) / 2.0f); }

  bool mLsanOff = false;
  std::unique_ptr<testsupport::CCurrentDirGuard> mCwd;
  qvxcore::CWindowSystem mWindow;
  qvxcore::CRenderSystem mRender;
  qvxgame::CCamera mCamera;
};

TEST_F(EffectLevelsScreen, HearthFiresFlicker) {
  CBaseLevel level;
  Enter(level, L"Back_Fx_Fire.xml");
  const Picture a = Run(level, 4.0f, "fx_fire_1");
  const Picture b = Run(level, 0.4f, "fx_fire_2");
  const SArea fire{"fireplace", -140, -230, 140, 60};
  const SArea torch{"torch", -500, 110, -440, 230};
  for (const SArea& r : {fire, torch}) {
    SCOPED_TRACE(r.what);
    // Flames: bright warm pixels, changing from one moment to the next.
    const int flames = Count(b, r, [](int red, int green, int blue) { return red > 170 && red > blue + 60; });
    EXPECT_GT(flames, Pixels(r) / 12);
    EXPECT_GT(Changed(a, b, r), Pixels(r) / 25);
  }
  // Nothing is white: no texture is missing.
  const SArea all{"all", -640, -480, 640, 480};
  EXPECT_LT(Count(b, all, [](int red, int green, int blue) { return red > 250 && green > 250 && blue > 250; }), 200);
}

TEST_F(EffectLevelsScreen, TreeSwaysAndCloudsDrift) {
  CBaseLevel level;
  Enter(level, L"Back_Fx_Wind.xml");
  const Picture a = Run(level, 3.0f, "fx_wind_1");
  const Picture b = Run(level, 1.5f, "fx_wind_2");
  const SArea crown{"crown", 20, -50, 430, 320};
  const SArea sky{"sky", -640, 160, 640, 440};
  EXPECT_GT(Changed(a, b, crown), 300);
  EXPECT_GT(Changed(a, b, sky), 300);
  // Clouds: whitish pixels in the sky.
  EXPECT_GT(Count(b, sky, [](int red, int green, int blue) { return red > 200 && green > 200 && blue > 220; }), 500);
}

TEST_F(EffectLevelsScreen, DustMotesShowInTheRay) {
  CBaseLevel level;
  Enter(level, L"Back_Fx_Lights.xml");
  const Picture a = Run(level, 1.0f, "fx_dust_1");
  const Picture b = Run(level, 0.1f, "fx_dust_2");
  const SArea ray{"ray", -120, -200, 80, 300};
  const SArea wall{"wall beside it", -640, -40, -400, 60};
  // Motes: light specks standing out of the ray, drifting from one moment to the next.
  auto speck = [](int red, int green, int blue) { return red > 150 && green > 140 && blue > 110; };
  const int specks = Count(b, ray, speck);
  EXPECT_GT(specks, Pixels(ray) / 200);
  EXPECT_LT(specks, Pixels(ray) / 4) << "specks, not a lit ray";
  EXPECT_GT(Changed(a, b, ray), Pixels(ray) / 40);
  EXPECT_EQ(Count(b, wall, speck), 0);
}

TEST_F(EffectLevelsScreen, RainFallsAndTheSignSways) {
  CBaseLevel level;
  Enter(level, L"Back_Fx_Rain.xml");
  const Picture a = Run(level, 2.0f, "fx_rain_1");
  const Picture b = Run(level, 0.3f, "fx_rain_2");
  const SArea sky{"sky", -640, 260, 640, 440};
  const SArea street{"street", -640, -440, 640, -300};
  const SArea sign{"sign", -280, 40, -100, 190};
  for (const SArea& r : {sky, street}) {
    SCOPED_TRACE(r.what);
    // Streaks lighter than the picture under them, in other places a moment later.
    EXPECT_GT(Changed(a, b, r), Pixels(r) / 200);
  }
  EXPECT_GT(Changed(a, b, sign), Pixels(sign) / 30);
  // The drops are lighter than the dusk sky (added light, not dark smears).
  EXPECT_GT(Count(b, sky, [](int red, int green, int blue) { return blue > 130 && red > 95; }), Pixels(sky) / 400);
  const SArea all{"all", -640, -480, 640, 480};
  EXPECT_LT(Count(b, all, [](int red, int green, int blue) { return red > 250 && green > 250 && blue > 250; }), 200);
}

TEST_F(EffectLevelsScreen, GlaresFlashAndTheValveRunsTheStream) {
  CLevel_Fx_Water level;
  Enter(level, L"Back_Fx_Water.xml");
  auto* stream = level.GetPointObject<CStruya>(L"S_Struya");
  ASSERT_NE(stream, nullptr);
  const SArea pond{"pond", -360, -400, 560, -100};
  const SArea fall{"stream", -340, -200, -304, 90};
  const Picture before = Run(level, 1.0f, "fx_water_1");
  const Picture later = Run(level, 0.5f, "fx_water_2");
  EXPECT_GT(Changed(before, later, pond), 30);  // glints come and go
  EXPECT_TRUE(stream->IsHidden());
  EXPECT_LT(Changed(before, later, fall), 10);  // no stream yet

  level.OnAction(L"mc_click_valve", 0);
  const Picture running = Run(level, 2.5f, "fx_water_3");
  EXPECT_EQ(stream->GetState(), CStruya::kFlowing);
  EXPECT_GT(Changed(later, running, fall), Pixels(fall) / 3);
  const Picture flowing = Run(level, 0.3f, "fx_water_4");
  EXPECT_GT(Changed(running, flowing, fall), 20);  // the water scrolls

  // It flows for its time, thins away and is gone.
  const Picture after = Run(level, 8.0f, "fx_water_5");
  EXPECT_TRUE(stream->IsHidden());
  EXPECT_LT(Changed(before, after, fall), 10);

  // A second click starts it again, a third ends it early.
  level.OnAction(L"mc_click_valve", 0);
  Run(level, 2.0f, "fx_water_6");
  level.OnAction(L"mc_click_valve", 0);
  EXPECT_EQ(stream->GetState(), CStruya::kEnding);
  Run(level, 2.0f, "fx_water_7");
  EXPECT_TRUE(stream->IsHidden());
}

TEST_F(EffectLevelsScreen, AnimationsPlayAndTheBirdFliesItsPath) {
  CBaseLevel level;
  Enter(level, L"Back_Fx_Animation.xml");
  auto* kite = level.GetPointObject<CMaxAnim>(L"S_Kite");
  auto* ball = level.GetPointObject<CMaxAnim>(L"S_Ball");
  auto* bird = level.GetPointObject<CROMoveSpline>(L"S_Bird01");
  ASSERT_NE(kite, nullptr);
  ASSERT_NE(ball, nullptr);
  ASSERT_NE(bird, nullptr);
  // The kite from its XML export, the ball from its cache; the level's
  // start plays both in loops.
  EXPECT_FALSE(kite->IsFromCache());
  EXPECT_TRUE(ball->IsFromCache());
  EXPECT_EQ(ball->GetData().HasVertices, 1);
  kite->PlayAnim(1);
  ball->PlayAnim(1);
  // Two thirds of a second in, the ball lands and squashes.
  const Picture a = Run(level, 2.0f / 3.0f, "fx_anim_1");
  const Picture b = Run(level, 0.5f, "fx_anim_2");
  const SArea sky{"kite", -560, 120, -100, 360};
  const SArea grass{"ball", 120, -330, 540, -40};
  EXPECT_GT(Changed(a, b, sky), 800);
  EXPECT_GT(Changed(a, b, grass), 400);
  // The bird: while it flies in sight, the place it was at changes.
  auto inSight = [&] { return !bird->IsResting() && std::abs(bird->GetPosition().x) < 520.0f; };
  for (int i = 0; i < 600 && !inSight(); ++i) level.UpdateObjects(1.0f / 30.0f);
  ASSERT_TRUE(inSight());
  const qvxmath::Vec3 at = bird->GetPosition();
  const Picture c = Run(level, 0.0f, "fx_anim_3");
  const Picture d = Run(level, 0.3f, "fx_anim_4");
  const SArea there{"bird", at.x - 50, at.z - 35, at.x + 50, at.z + 35};
  if (!bird->IsResting()) EXPECT_GT(Changed(c, d, there), 150);
  // Nothing is white: no texture is missing.
  const SArea all{"all", -640, -480, 640, 480};
  EXPECT_LT(Count(d, all, [](int red, int green, int blue) { return red > 250 && green > 250 && blue > 250; }), 200);
}

}  // namespace
