// The main menu drawn through the SDL backend offscreen: the start screen
// covers the menu until the intro is over, then the backdrop and the logo
// show.
#include <dlfcn.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
// Reached only when the compiler has __has_feature and builds with the address sanitizer. The
// checks are nested because a preprocessor without __has_feature could not parse the inner one.
#define KEST_LSAN 1
#endif
#endif

#include "Backend/Sdl/SdlBackend.h"
#include "Backend/Sdl/SdlRender.h"
#include "Engine/Render/ImageFiles.h"
#include "Engine/Render/RenderTestSupport.h"
#include "MenuTestSupport.h"
#include "qvxcore/RenderSystem.h"

namespace menutest {
namespace {

intptr_t Proc(void* w, unsigned m, uintptr_t wp, intptr_t lp) { return qvxcore::DefWindowProcW(w, m, wp, lp); }

struct SPixel {
  int r, g, b;
};

// Gives each model node a plain colour, so a single pixel tells what is in front: blue for the
// start screen, red for the backdrop, green for the logo.
class MainMenuScreenshot : public MenuTest {
 protected:
  void SetUp() override {
#ifdef KEST_LSAN
    __lsan_disable();  // the GL driver keeps allocations past its unloading
    mLsanOff = true;
#endif
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto sdl = std::make_unique<kest::backend::SdlBackend>();
    // The skip returns from SetUp with mSdl still false, and TearDown then leaves out everything
    // that was never created.
    if (!sdl->Start()) GTEST_SKIP() << "no SDL video driver here";
    // Installed before the base SetUp, which creates the core.
    kest::backend::SetBackend(std::move(sdl));
    mSdl = true;
    MenuTest::SetUp();
    namespace gt = gltftest;
    // hx and hz are half sizes: 640 and 480 give a quad of 1280 x 960, the whole 2D layout.
    auto quad = [](const char* name, float x, float z, float hx, float hz, const char* texture) {
      gt::SPrim p = gt::QuadXZ(-hx, -hz, hx, hz, 0);
      p.texture = texture;
      return gt::SNode{name, {p}, {}, "\"translation\":[" + std::to_string(x) + ",0," + std::to_string(z) + "]"};
    };
    ASSERT_TRUE(rendertest::WriteImage("red.png", 2, 2, rendertest::Solid(2, 2, 255, 0, 0, 255)));
    ASSERT_TRUE(rendertest::WriteImage("blue.png", 2, 2, rendertest::Solid(2, 2, 0, 0, 255, 255)));
    ASSERT_TRUE(rendertest::WriteImage("green.png", 2, 2, rendertest::Solid(2, 2, 0, 255, 0, 255)));
    testsupport::WriteFile(mTemp / "Q_MM.QVXM", gt::Build({quad("S_MM_Back", 0, 0, 640, 480, "red.png"),
                                                           quad("S_startscreen", 0, 0, 640, 480, "blue.png"),
                                                           quad("S_logo2QJ", 0, 300, 100, 60, "green.png")}));
    int fs = 0;
    ASSERT_EQ(mCore->GetWindow()->Init(L"QVX Class name", L"Main menu", 104, 320, 240, &fs, Proc, nullptr), 0);
    qvxcore::SDevInitParams p;
    p.width = 320;
    p.height = 240;
    qvxcore::CRenderSystem* render = mCore->GetRender();
    ASSERT_EQ(render->Init(mCore->GetWindow()->GetHandle(), p), 0);
    for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "swrast_dri.so", "libLLVM-15.so.1", "libGLdispatch.so.0",
                            "libglapi.so.0", "libgbm.so.1", "libGLX.so.0", "libGL.so.1", "libelf.so.1"})
      dlopen(lib, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    ASSERT_NE(dynamic_cast<kest::backend::SdlRender*>(render->GetDevice()), nullptr) << "drawn by GL";
    // 1280 x 960 units on a 320 x 240 window make 4 units per pixel.
    render->Set2DSizeInfo(1280, 960);
    render->Set2DOrthoInfo(1280, 960);
    Make(mMainMenu, "MainMenu.xml", 3);
    mMainMenu->ResetStartScreen();
  }
  void TearDown() override {
    if (mSdl) {
      // Undone in reverse: forms, renderer, window, then the base fixture with the core, and the
      // backend last.
      DeleteForms();
      mCore->GetRender()->Release();
      mCore->GetWindow()->DestroyWnd();
      MenuTest::TearDown();
      kest::backend::SetBackend(nullptr);
    }
#ifdef KEST_LSAN
    // Each disable needs its matching enable on the same thread, also when the test was skipped.
    if (mLsanOff) __lsan_enable();
#endif
  }
  std::vector<uint8_t> Draw(int& w, int& h) {
    qvxcore::CRenderSystem* render = mCore->GetRender();
    render->Clear(0xFF000000);
    render->Begin();
    render->ResetStates();
    mMainMenu->Render();
    render->End();
    std::vector<uint8_t> px;
    EXPECT_TRUE(render->GetDevice()->ReadPixels(w, h, px));
    return px;
  }
  static SPixel At(const std::vector<uint8_t>& px, int w, int x, int y) {
    // Four bytes per pixel, rows without padding: (160, 120) at width 320 starts at (120 * 320 +
    // 160) * 4 = 154240. Nothing checks the range, so the test asserts the picture size first.
    const size_t i = (size_t(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  bool mSdl = false;
  bool mLsanOff = false;
};

TEST_F(MainMenuScreenshot, StartScreenThenBackdropAndLogo) {
  int w = 0, h = 0;
  auto px = Draw(w, h);
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 240);
  SPixel c = At(px, w, 160, 120);
  EXPECT_GT(c.b, 200) << "the start screen covers the menu";
  EXPECT_LT(c.r, 40);

  // Click through the start screen and let the intro run out.
  Idle();
  // Clicks in the first half second are ignored, so 0.6 s must pass before the press.
  mMainMenu->UpdateStartScreen(0.6f, &mMouse);
  Frame(true, false);
  mMainMenu->UpdateStartScreen(0.0f, &mMouse);
  Frame(false, true);
  // 15 s in all. The first frame after the click counts as 0 and the fade takes about 1 s, which
  // still leaves the intro past 13 s.
  for (int i = 0; i < 30; ++i) mMainMenu->UpdateStartScreen(0.5f, &mMouse);
  ASSERT_EQ(mMainMenu->GetStartPhase(), 0);
  ASSERT_GT(mMainMenu->GetVideoTime(), 13.0f);

  px = Draw(w, h);
  c = At(px, w, 160, 120);
  EXPECT_GT(c.r, 200) << "the menu backdrop";
  EXPECT_LT(c.b, 40);
  // The logo stands 300 units above the centre: 75 pixels up.
  const SPixel logo = At(px, w, 160, 45);
  EXPECT_GT(logo.g, 200) << "the logo after the intro";
  EXPECT_LT(logo.r, 40);
}

}  // namespace
}  // namespace menutest
