// Video frames and particles drawn through the render system: what the
// draw calls carry headless, what the device receives, and a clip frame on
// the screen under the SDL backend.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define KEST_LSAN 1
#endif
#endif

#include "Backend/Sdl/SdlBackend.h"
#include "Backend/Sdl/SdlRender.h"
#include "RenderTestSupport.h"
#include "Support/TestSupport.h"
#include "qvxcore/Random.h"
#include "qvxcore/WindowSystem.h"
#include "qvxgame/ParticleSystem.h"
#include "qvxgame/VideoObject3D.h"

namespace {

// The clip is opened by a relative path, so the tests that play it make this folder the current
// one first.
const std::filesystem::path kDemo = std::filesystem::path(KEST_BINARY_DIR) / "demo";

// Picks the draws one object submitted by comparing its address. The results are copies, so they
// outlast a later ClearRecordedDraws.
std::vector<qvxcore::SDrawCall> DrawsOf(const void* object) {
  std::vector<qvxcore::SDrawCall> out;
  for (const auto& d : qvxcore::GetRecordedDraws())
    if (d.object == object) out.push_back(d);
  return out;
}

}  // namespace

TEST(PolishVideoDraw, FrameTextureIsMadeAtLoadFilledPerFrameAndDrawnWithAlpha) {
  testsupport::CCurrentDirGuard cwd(kDemo);
  // The render system has to exist before CreateClip; without one the clip gets no texture, as the
  // next test shows.
  rendertest::SRecording rec;
  qvxgame::CVideoObject3D video(static_cast<qvxvideo::CVideoPlayer*>(nullptr));
  // Compared as a difference, so textures the render system already holds don't matter.
  const int texturesBefore = rec.render.CountTextures();
  ASSERT_TRUE(video.CreateClip(160, 88, L"Demo", L"Data\\Video\\DemoClip.ogv", 0));
  ASSERT_FALSE(video.GetTexture().IsEmpty()) << "made when the clip opens";
  EXPECT_EQ(rec.render.CountTextures(), texturesBefore + 1);
  // The texture has the clip's own size; the 160 by 88 given to CreateClip only sets the size of
  // the drawn rectangle.
  EXPECT_EQ(video.GetTexture().GetWidth(), video.GetClipWidth());
  EXPECT_EQ(video.GetTexture().GetHeight(), video.GetClipHeight());

  // Play uploads the first frame itself, before any Update.
  ASSERT_TRUE(video.Play(0));
  EXPECT_EQ(video.GetUploadCount(), 1);
  video.Update(0.01f, nullptr);  // still the first frame: nothing new to upload
  EXPECT_EQ(video.GetUploadCount(), 1);
  video.Update(0.2f, nullptr);
  EXPECT_EQ(video.GetUploadCount(), 2);
  // The texture holds the frame (B, G, R, A texels).
  qvxcore::CTexture tex = video.GetTexture();
  qvxcore::SLockedRect lr;
  ASSERT_TRUE(tex.LockRect(0, lr));
  const auto& rgba = video.GetFrameRgba();
  const auto* b = static_cast<const uint8_t*>(lr.pBits);
  // Row 40, column 100, four bytes a texel. The same offset is used for the frame and for the
  // locked texture, so it counts on rows that follow each other without padding.
  const size_t at = (size_t(40) * video.GetClipWidth() + 100) * 4;
  // Red and blue change places between the two: byte 0 of the texture is blue, which is byte 2 of
  // the frame.
  EXPECT_EQ(b[at], rgba[at + 2]);
  EXPECT_EQ(b[at + 1], rgba[at + 1]);
  EXPECT_EQ(b[at + 2], rgba[at]);
  tex.UnlockRect(0);

  // Drops what was recorded so far, so the single draw found below must come from this Render.
  qvxcore::ClearRecordedDraws();
  video.SetAlpha(0.5f);
  video.SetRender2D(true);
  video.UpdateTempMatrix();
  video.Render();
  auto draws = DrawsOf(&video);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].kind, qvxcore::EDrawKind::Quad);
  EXPECT_EQ(draws[0].textureId, video.GetTexture().Id());
  EXPECT_FLOAT_EQ(draws[0].alpha, 0.5f);
  EXPECT_FLOAT_EQ(draws[0].rect[2], 160.0f);
  EXPECT_FLOAT_EQ(draws[0].rect[3], 88.0f);
  EXPECT_TRUE(draws[0].render2D);
  ASSERT_EQ(video.GetDrawLog().size(), 1u);
  EXPECT_EQ(video.GetDrawLog()[0].texture, video.GetTexture().Id());

  // The render system turns it into one draw with the texture and the alpha.
  rec.render.DrawCall(draws[0]);
  // The engine's texture id and the device's are separate numbers, and DeviceTexture translates
  // one into the other.
  EXPECT_EQ(rec.Last().Texture(), rec.render.DeviceTexture(video.GetTexture().Id()));
  EXPECT_EQ(rec.Last().vertexCount, 4);
  // 0.5 * 255 is 127.5, so 128 with one step of slack for rounding.
  EXPECT_NEAR(rec.Last().FirstAlpha(), 128, 1);

  // Fully transparent: nothing is drawn; closing gives the texture back.
  qvxcore::ClearRecordedDraws();
  video.SetAlpha(0.0f);
  video.Render();
  EXPECT_TRUE(DrawsOf(&video).empty());
  video.Release();
  EXPECT_EQ(rec.render.CountTextures(), texturesBefore);
}

TEST(PolishVideoDraw, WithoutARenderSystemItStillRecords) {
  testsupport::CCurrentDirGuard cwd(kDemo);
  // A render system left active by another test would give the clip a texture and spoil the checks
  // below.
  ASSERT_EQ(qvxcore::CRenderSystem::Active(), nullptr);
  qvxgame::CVideoObject3D video(static_cast<qvxvideo::CVideoPlayer*>(nullptr));
  ASSERT_TRUE(video.CreateClip(0, 0, L"Demo", L"Data\\Video\\DemoClip.ogv", 0));
  EXPECT_TRUE(video.GetTexture().IsEmpty());
  ASSERT_TRUE(video.Play(0));
  qvxcore::ClearRecordedDraws();
  video.Render();
  auto draws = DrawsOf(&video);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].textureId, 0u);
  // The frame still counts as uploaded although there is no texture to receive it.
  EXPECT_EQ(video.GetUploadCount(), 1);
}

TEST(PolishParticleDraw, OneBatchPerEmitterWithAgedColoursAndTheEmittersLook) {
  // A fixed seed makes the random choices the same on each run.
  qvxcore::SRand(7);
  qvxgame::CParticleSystem system(static_cast<const qvxgame::CParticleStateManager*>(nullptr));
  qvxgame::SEmiterInfo fire;
  fire.texture = L"spark.png";
  fire.renderSetting = L"MT_PARTICLE_GAME";
  fire.once = true;
  fire.count = 3;
  // Equal limits leave no spread, so one second is exactly half of each particle's life.
  fire.lifeMin = fire.lifeMax = 2;
  fire.sizeStart = 10;
  fire.sizeEnd = 30;
  // Start and end differ in the alpha byte alone, which lets the colour below be compared exactly
  // while the alpha fades.
  fire.colorStart = 0xFF204060;
  fire.colorEnd = 0x00204060;
  qvxgame::SEmiterInfo smoke = fire;
  smoke.texture = L"smoke.png";
  smoke.count = 2;
  const int a = system.AddEmiter(fire, qvxmath::Vec3(0, 0, 0), 0);
  const int b = system.AddEmiter(smoke, qvxmath::Vec3(50, 0, 0), 0);
  // The step of zero length releases the particles without ageing them, so the next step ages all
  // of them by one full second.
  system.Update(0.0f, nullptr);  // the bursts
  system.Update(1.0f, nullptr);  // halfway through their lives
  ASSERT_EQ(system.GetParticleCount(), 5);
  system.SetAlpha(0.5f);
  system.UpdateTempMatrix();
  qvxcore::ClearRecordedDraws();
  system.Render();
  auto draws = DrawsOf(&system);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].kind, qvxcore::EDrawKind::Batch);
  EXPECT_EQ(draws[0].texture, L"spark.png");
  EXPECT_EQ(draws[0].renderSetting, L"MT_PARTICLE_GAME");
  EXPECT_EQ(draws[0].vertices.size(), 18u) << "two triangles a particle";
  EXPECT_EQ(draws[1].texture, L"smoke.png");
  EXPECT_EQ(draws[1].vertices.size(), 12u);
  // Halfway the alpha is 127.5, and the system's 0.5 makes it 63.75, hence 64 give or take one.
  for (const auto& v : draws[0].vertices) {
    // Half its life: alpha 255 -> 0 halfway, times the system's 0.5.
    EXPECT_NEAR(int(v.color >> 24), 64, 1);
    EXPECT_EQ(v.color & 0xFFFFFF, 0x204060u);
  }
  // The quad of the first particle: 20 wide (size 10 -> 30 halfway), in x-z.
  const auto& p = system.GetParticles();
  // The first six vertices are the two triangles of the first particle, so their extremes give its
  // width and depth.
  const qvxcore::SBatchVertex* q = draws[0].vertices.data();
  float minX = q[0].x, maxX = q[0].x, minZ = q[0].z, maxZ = q[0].z;
  for (int i = 0; i < 6; ++i) {
    minX = std::min(minX, q[i].x);
    maxX = std::max(maxX, q[i].x);
    minZ = std::min(minZ, q[i].z);
    maxZ = std::max(maxZ, q[i].z);
    // The quad lies flat: each corner has the height of the particle itself.
    EXPECT_FLOAT_EQ(q[i].y, p[0].position.y);
  }
  EXPECT_NEAR(maxX - minX, 20.0f, 1e-3f);
  EXPECT_NEAR(maxZ - minZ, 20.0f, 1e-3f);
  ASSERT_EQ(system.GetDrawLog().size(), 2u);
  EXPECT_EQ(system.GetDrawLog()[0].vertices, 18);
  // The log names the emitter by the number AddEmiter returned, in the order the emitters were
  // added.
  EXPECT_EQ(system.GetDrawLog()[0].emiter, a);
  EXPECT_EQ(system.GetDrawLog()[1].emiter, b);

  // Through the render system: one device draw per batch, with the
  // declaration's colours.
  rendertest::SRecording rec;
  const size_t before = rec.device->Draws().size();
  rec.render.DrawCall(draws[0]);
  ASSERT_EQ(rec.device->Draws().size(), before + 1);
  EXPECT_EQ(rec.Last().vertexCount, 18);
  EXPECT_NEAR(rec.Last().FirstAlpha(), 64, 1);
  EXPECT_FALSE(rec.Last().state.lighting);
}

// ---- on the screen ------------------------------------------------------------------

namespace {
// The test has no use for window messages, so each one goes to the default handler.
intptr_t Proc(void* w, unsigned m, uintptr_t wp, intptr_t lp) { return qvxcore::DefWindowProcW(w, m, wp, lp); }

// RTLD_NOLOAD finds a library only if it is already in memory and loads nothing, and RTLD_NODELETE
// keeps it mapped until the process ends. It therefore has to run after the driver was loaded, and
// names that aren't loaded are passed over.
void PinGlDriver() {
  for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "swrast_dri.so", "libLLVM-15.so.1", "libGLdispatch.so.0",
                          "libglapi.so.0", "libgbm.so.1", "libGLX.so.0", "libGL.so.1", "libelf.so.1"})
    dlopen(lib, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
}  // namespace

TEST(PolishVideoScreen, AClipFrameReachesTheScreenshot) {
#ifdef KEST_LSAN
  __lsan_disable();  // the GL driver keeps allocations past its unloading
#endif
  {
    testsupport::CCurrentDirGuard cwd(kDemo);
    // The last argument, 0, leaves a driver already chosen in the environment alone.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto sdl = std::make_unique<kest::backend::SdlBackend>();
    if (!sdl->Start()) {
#ifdef KEST_LSAN
      // GTEST_SKIP returns from the test at once, past the __lsan_enable at the end, so the pair
      // is closed here.
      __lsan_enable();
#endif
      GTEST_SKIP() << "no SDL video driver here";
    }
    // The backend goes in ahead of the window and the render system, and comes out again only
    // after both were released.
    kest::backend::SetBackend(std::move(sdl));
    qvxcore::CWindowSystem window;
    int fs = 0;
    ASSERT_EQ(window.Init(L"QVX Class name", L"Video test", 104, 160, 88, &fs, Proc, nullptr), 0);
    {
      qvxcore::CRenderSystem render;
      qvxcore::SDevInitParams params;
      params.width = 160;
      params.height = 88;
      ASSERT_EQ(render.Init(window.GetHandle(), params), 0);
      PinGlDriver();
      // Proves that the frame is really drawn by SDL and not merely recorded.
      ASSERT_NE(dynamic_cast<kest::backend::SdlRender*>(render.GetDevice()), nullptr);
      render.Set2DSizeInfo(160, 88);
      render.Set2DOrthoInfo(160, 88);

      qvxgame::CVideoObject3D video(static_cast<qvxvideo::CVideoPlayer*>(nullptr));
      ASSERT_TRUE(video.CreateClip(160, 88, L"Demo", L"Data\\Video\\DemoClip.ogv", 0));
      ASSERT_TRUE(video.Play(0));
      video.Update(0.5f, nullptr);
      video.SetRender2D(true);
      video.UpdateTempMatrix();
      // Clears to opaque black, so a lit pixel found later can only come from the picture.
      render.Clear(0xFF000000);
      render.Begin();
      video.Render();
      render.End();
      int w = 0, h = 0;
      std::vector<uint8_t> px;
      ASSERT_TRUE(render.GetDevice()->ReadPixels(w, h, px));
      ASSERT_EQ(w, 160);
      // The picture fills the screen at half the clip's size: compare a few
      // points with the frame (smoothed, so with some tolerance).
      const auto& frame = video.GetFrameRgba();
      const int cw = video.GetClipWidth(), ch = video.GetClipHeight();
      int matched = 0, lit = 0;
      // With a height of 88, y takes 10, 30, 50 and 70, and x takes 10, 40, 70, 100 and 130. That
      // makes 20 points, so the check for 20 matches needs each of them to agree.
      for (int y = 10; y < h; y += 20)
        for (int x = 10; x < w; x += 30) {
          const size_t s = (size_t(y) * w + x) * 4;
          // Scales the screen point to the clip: in a clip 320 wide, x = 100 becomes 100 * 320 /
          // 160 = 200. Multiplying before dividing keeps the integer arithmetic from losing the
          // fraction.
          const size_t f = (size_t(y * ch / h) * cw + size_t(x * cw / w)) * 4;
          if (px[s] + px[s + 1] + px[s + 2] > 30) ++lit;
          if (std::abs(px[s] - frame[f]) <= 40 && std::abs(px[s + 1] - frame[f + 1]) <= 40 &&
              std::abs(px[s + 2] - frame[f + 2]) <= 40)
            ++matched;
        }
      EXPECT_GT(lit, 0) << "something besides the black clear colour";
      EXPECT_GE(matched, 20) << "of 24 points";
      // The video gives its texture back while the render system still exists; the window follows,
      // and the backend goes last.
      video.Release();
      render.Release();
    }
    window.DestroyWnd();
    kest::backend::SetBackend(nullptr);
  }
#ifdef KEST_LSAN
  __lsan_enable();
#endif
}
