/*
 * Draws through the SDL GL device on a 160x120 window and compares pixels read back with values
 * worked out by hand. The fixture installs the SDL backend, opens the window, starts the render
 * system on it and takes the three down in reverse order; where no video driver starts, its tests
 * are skipped. Some tests draw through the render system, others fetch the SdlRender behind it and
 * hand it their own DrawState. Pixels come back from a screenshot PNG or from ReadPixels as RGBA
 * with the top row first, so At and ExpectPixel serve both.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
// The feature test is nested because a compiler without __has_feature could not parse it in one
// condition. Without this macro the leak checker calls below are left out, as there may be no
// runtime to link them to.
#define KEST_LSAN 1
#endif
#endif

#include "Backend/Sdl/SdlBackend.h"
#include "Backend/Sdl/SdlRender.h"
#include "RenderTestSupport.h"
#include "Support/TestSupport.h"
#include "qvxcore/WindowSystem.h"

using rendertest::SVertexDT;

namespace {

intptr_t Proc(void* w, unsigned m, uintptr_t wp, intptr_t lp) { return qvxcore::DefWindowProcW(w, m, wp, lp); }

// CULLMODE NONE is what lets the test quad appear, since the default culling drops its winding.
// Point filters keep each half of a 2x2 texture one flat colour.
const char* kSetings = R"(<RenderSetings>
  <Seting Name="MT_TEXTURE_ALPHA">
    <State Name="ALPHABLENDENABLE" Value="TRUE"/>
    <State Name="SRCBLEND" Value="SRCALPHA"/>
    <State Name="DESTBLEND" Value="INVSRCALPHA"/>
    <State Name="ZENABLE" Value="FALSE"/>
    <State Name="LIGHTING" Value="FALSE"/>
    <State Name="CULLMODE" Value="NONE"/>
    <Stage Index="0" Name="COLOROP" Value="MODULATE"/>
    <Stage Index="0" Name="ALPHAOP" Value="MODULATE"/>
    <Sampler Index="0" Name="MAGFILTER" Value="POINT"/>
    <Sampler Index="0" Name="MINFILTER" Value="POINT"/>
  </Seting>
</RenderSetings>)";

// The leak checker walks the process once more at exit; a GL driver unloaded
// before that (SDL unloads it with the last GL window) can make that walk
// crash. Keeping the driver's libraries (and what they bring in) mapped until
// exit avoids it.
void PinGlDriver() {
  // RTLD_NOLOAD finds only libraries that are already mapped, so a name this machine lacks just
  // yields null and nothing new is loaded. RTLD_NODELETE then marks the found one as never to be
  // unmapped, and the handle can be dropped.
  for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "swrast_dri.so", "libLLVM-15.so.1", "libGLdispatch.so.0",
                          "libglapi.so.0", "libgbm.so.1", "libGLX.so.0", "libGL.so.1", "libelf.so.1"})
    dlopen(lib, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

struct SPixel {
  int r, g, b;
};

class SdlOffscreen : public ::testing::Test {
 protected:
  // Each step needs the one before: the window opens on the installed backend and the render
  // system starts on the window's handle. A skip or a failed ASSERT leaves SetUp early and the
  // test body does not run, but TearDown still does, so it must cope with a half-built fixture.
  void SetUp() override {
#ifdef KEST_LSAN
    // The GL driver keeps allocations past its unloading; they are not ours.
    __lsan_disable();
    // Remembered so that TearDown calls __lsan_enable only to match a disable made here; the two
    // calls have to pair up.
    lsanOff = true;
#endif
    // The tests use bare file names such as frame.png, which land in the temporary directory
    // because it is the current one from here on.
    inDir = std::make_unique<testsupport::CCurrentDirGuard>(dir.Path());
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // a display given from outside (Xvfb) is used as it is
    auto sdl = std::make_unique<kest::backend::SdlBackend>();
    if (!sdl->Start()) GTEST_SKIP() << "no SDL video driver here";
    kest::backend::SetBackend(std::move(sdl));
    int fs = 0;
    ASSERT_EQ(window.Init(L"QVX Class name", L"Render test", 104, 160, 120, &fs, Proc, nullptr), 0);
    qvxcore::SDevInitParams p;
    p.width = 160;
    p.height = 120;
    ASSERT_EQ(render.Init(window.GetHandle(), p), 0);
    // Comes after render.Init because the pinning finds only libraries the driver has already
    // brought in.
    PinGlDriver();
    ASSERT_NE(dynamic_cast<kest::backend::SdlRender*>(render.GetDevice()), nullptr) << "drawn by GL";
    // The 2D world is as large as the window, so one unit is one pixel. The origin is the centre
    // and z points up: world (X, Z) lands at pixel (80 + X, 60 - Z), for example (-40, 30) at (40,
    // 30).
    render.Set2DSizeInfo(160, 120);
    render.Set2DOrthoInfo(160, 120);
    ASSERT_EQ(render.GetRenderSetingsManager().LoadSetingsFromText(kSetings, L"test"), 1);
  }
  // The render system goes before the window because the GL device lives with the window. The
  // working directory is restored before the members are destroyed, so the temporary directory is
  // no longer current when it goes. Leak checking comes back last, after the driver's own
  // teardown.
  void TearDown() override {
    render.Release();
    window.DestroyWnd();
    kest::backend::SetBackend(nullptr);
    inDir.reset();
#ifdef KEST_LSAN
    if (lsanOff) __lsan_enable();
#endif
  }
  // Draws the quad (-40..40, -30..30) of the 2D world over a blue frame.
  void DrawFrame(const qvxcore::CTexture& tex, bool withSeting, const std::string& shot) {
    // Colours are ARGB, so this is opaque blue.
    ASSERT_EQ(render.Clear(0xFF0000FF), 0);
    ASSERT_EQ(render.Begin(), 0);
    // Clears what an earlier DrawFrame bound. Without it the frame drawn without the setting could
    // inherit CULLMODE NONE and show the quad.
    render.ResetStates();
    render.SetTransformIdentityWorld2D();
    if (withSeting) render.BindRenderSeting(render.GetRenderSetingID(L"MT_TEXTURE_ALPHA"), 1, 0, 1);
    render.SetDeclaration(render.GetDeclarationID(L"XYZDiffuseTex1"));
    render.SetTexture(0, tex);
    auto q = rendertest::Quad(-40, -30, 40, 30, 0xFFFFFFFF);
    ASSERT_EQ(render.DrawPrimitiveUP(qvxcore::PT_TRIANGLESTRIP, 2, q.data(), sizeof(SVertexDT)), 0);
    // Asked for before End, while the frame is still open; the callers read the file only after
    // DrawFrame has returned.
    render.RequestScreenshot(shot);
    ASSERT_EQ(render.End(), 0);
  }
  // Reads a PNG back through the engine's own texture loader (BGRA texels).
  std::vector<uint8_t> Load(const std::string& file, int& w, int& h) {
    // An empty vector means failure. The sizes are not set when the file does not load, so callers
    // check for empty before they use w and h.
    qvxcore::CTexture t;
    std::wstring name(file.begin(), file.end());
    if (render.LoadTexture(name, t, 0, 0) < 0) return {};
    w = t.GetWidth();
    h = t.GetHeight();
    qvxcore::SLockedRect lr;
    if (!t.LockRect(0, lr)) return {};
    const uint8_t* b = static_cast<const uint8_t*>(lr.pBits);
    std::vector<uint8_t> out(size_t(w) * h * 4);
    // Swaps the first and third byte of each texel: blue stored as 255, 0, 0, 255 becomes 0, 0,
    // 255, 255, the order At reads.
    for (size_t i = 0; i < out.size(); i += 4) {
      out[i] = b[i + 2];
      out[i + 1] = b[i + 1];
      out[i + 2] = b[i];
      out[i + 3] = b[i + 3];
    }
    t.UnlockRect(0);
    t.Release();
    return out;
  }
  // Row y starts at y * w texels of four bytes: with w = 160, pixel (5, 5) is texel 805, byte
  // 3220. There is no range check, so x and y must lie inside the image.
  static SPixel At(const std::vector<uint8_t>& px, int w, int x, int y) {
    size_t i = (size_t(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  // Declared before inDir, so it is destroyed after the guard. In the same way render is declared
  // after window and is destroyed first.
  testsupport::CTempDir dir{"render-sdl"};
  std::unique_ptr<testsupport::CCurrentDirGuard> inDir;
  bool lsanOff = false;
  qvxcore::CWindowSystem window;
  qvxcore::CRenderSystem render;
};

// The tolerance of 3 steps per channel absorbs rounding in the blend, where half of 255 may come
// out as 127 or 128.
void ExpectPixel(SPixel p, int r, int g, int b, const char* where) {
  EXPECT_NEAR(p.r, r, 3) << where;
  EXPECT_NEAR(p.g, g, 3) << where;
  EXPECT_NEAR(p.b, b, 3) << where;
}

}  // namespace

// Draws the same quad twice, with and without the setting, to show both that blending and texture
// placement are right and that the setting is what turns culling off.
TEST_F(SdlOffscreen, TexturedAlphaBlendedQuadLandsInTheScreenshot) {
  // Left column opaque red, right column green at half opacity; the top row
  // of the image is the top of the quad.
  std::vector<uint8_t> img = {255, 0, 0, 255, 0, 255, 0, 128, 255, 0, 0, 255, 0, 255, 0, 128};
  qvxcore::CTexture tex;
  ASSERT_EQ(render.CreateTextureRGBA(2, 2, img.data(), tex), 0);
  std::string shot = "frame.png";
  // A failed ASSERT inside DrawFrame leaves only DrawFrame and the test carries on, so the check
  // for empty pixels below is what stops it when no file was written.
  DrawFrame(tex, true, shot);
  int w = 0, h = 0;
  auto px = Load(shot, w, h);
  ASSERT_FALSE(px.empty()) << "screenshot written";
  ASSERT_EQ(w, 160);
  ASSERT_EQ(h, 120);
  // The quad from -40..40 by -30..30 covers pixels 40..120 across and 30..90 down, which is why 38
  // and 92 are just outside and (41, 31) just inside.
  ExpectPixel(At(px, w, 5, 5), 0, 0, 255, "outside the quad: the clear colour");
  ExpectPixel(At(px, w, 60, 60), 255, 0, 0, "left half: opaque texel");
  // Alpha 128 is 128 / 255 = 0.502, so green gives 255 * 0.502 = 128 and the blue below keeps 255
  // * 0.498 = 127.
  ExpectPixel(At(px, w, 100, 60), 0, 128, 127, "right half: green blended half over blue");
  ExpectPixel(At(px, w, 41, 31), 255, 0, 0, "just inside the top-left corner");
  ExpectPixel(At(px, w, 38, 60), 0, 0, 255, "just left of the quad");
  ExpectPixel(At(px, w, 60, 92), 0, 0, 255, "just below the quad");

  // Without the setting the default culling drops the quad's winding.
  std::string culled = "culled.png";
  DrawFrame(tex, false, culled);
  px = Load(culled, w, h);
  ASSERT_FALSE(px.empty());
  ExpectPixel(At(px, w, 60, 60), 0, 0, 255, "culled");
}

// Checks that a PNG written here loads and that text reaches the frame; the pixel counts look at
// the text alone.
TEST_F(SdlOffscreen, LoadedTextureAndTextDraw) {
  ASSERT_TRUE(rendertest::WriteImage("white.png", 4, 4, rendertest::Solid(4, 4, 255, 255, 255, 255)));
  qvxcore::CTexture tex;
  ASSERT_EQ(render.LoadTexture(L"white.png", tex, 1, 0), 0);
  render.Clear(0xFF000000);
  render.Begin();
  render.ResetStates();
  // World (-70, 50) is pixel (10, 10), inside the 60x40 corner counted below.
  render.DrawText(L"any", L"IIII", -70, 50, 0xFFFFFFFF);
  render.End();
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  ASSERT_TRUE(render.GetDevice()->ReadPixels(w, h, px));
  // White text on black makes the red channel enough to tell lit pixels. The bound of 20 is loose
  // so that the glyph shapes of the font in use do not matter.
  int lit = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x)
      if (At(px, w, x, y).r > 128) ++lit;
  EXPECT_GT(lit, 20) << "the text is drawn in the top-left corner";
  int elsewhere = 0;
  for (int y = 60; y < 120; ++y)
    for (int x = 80; x < 160; ++x)
      if (At(px, w, x, y).r > 0) ++elsewhere;
  EXPECT_EQ(elsewhere, 0);
}

// SubmitDraw is a free function that is given no render system, so the test shows that a submitted
// mesh ends up in this fixture's open frame.
TEST_F(SdlOffscreen, SceneObjectsDrawThroughTheMeshHook) {
  ASSERT_TRUE(rendertest::WriteImage("red.png", 2, 2, rendertest::Solid(2, 2, 255, 0, 0, 255)));
  qvxcore::CMesh mesh;
  qvxcore::SSubMesh part;
  // The same corners, in the same order and with the same texture coordinates, as
  // rendertest::Quad.
  part.vertices = {{-40, 0, -30, 0, 1, 0, 0, 1},
                   {40, 0, -30, 0, 1, 0, 1, 1},
                   {-40, 0, 30, 0, 1, 0, 0, 0},
                   {40, 0, 30, 0, 1, 0, 1, 0}};
  // Two triangles that share the edge 1-2 and wind the same way round, so culling would treat both
  // alike.
  part.indices = {0, 1, 2, 1, 3, 2};
  part.texture = L"red.png";
  mesh.Parts().push_back(part);
  // The part names its texture by file, so it is loaded here, before the frame is open.
  render.PreloadMeshTextures(mesh);

  render.Clear(0xFF0000FF);
  render.Begin();
  qvxcore::SDrawCall call;
  call.mesh = &mesh;
  call.render2D = true;
  // Half of opaque red over blue is 127.5 in both channels, hence 128 and 127 below.
  call.alpha = 0.5f;
  qvxcore::SubmitDraw(call);
  render.End();
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  ASSERT_TRUE(render.GetDevice()->ReadPixels(w, h, px));
  ExpectPixel(At(px, w, 80, 60), 128, 0, 127, "half-transparent red over blue");
  ExpectPixel(At(px, w, 5, 5), 0, 0, 255, "outside");
}

namespace {

// What the texture stages make of one texel, the vertex colour and the
// texture factor, worked out here in floating point as the stages define it.
struct SRgba {
  float r, g, b, a;
};
// Works on all four channels at once; the caller takes either the colour or the alpha from the
// result. Disable and any operation not listed return cur unchanged.
SRgba Combine(kest::backend::StageOp op, SRgba a1, SRgba a2, SRgba diffuse, SRgba tex, SRgba factor, SRgba cur) {
  using kest::backend::StageOp;
  auto each = [](SRgba x, SRgba y, auto f) { return SRgba{f(x.r, y.r), f(x.g, y.g), f(x.b, y.b), f(x.a, y.a)}; };
  auto clamp01 = [](float v) { return std::min(1.0f, std::max(0.0f, v)); };
  // The arguments go in as a2, a1, so t = 1 gives a1 and t = 0 gives a2. Diffuse red 192 over
  // factor red 48 with t = 128 / 255 comes to about 120.
  auto mixBy = [&](float t) { return each(a2, a1, [t](float x, float y) { return x * (1 - t) + y * t; }); };
  switch (op) {
    case StageOp::SelectArg1:
      return a1;
    case StageOp::SelectArg2:
      return a2;
    case StageOp::Modulate:
      return each(a1, a2, [](float x, float y) { return x * y; });
    case StageOp::Modulate2x:
      // Doubling can pass 1: texel red 200 and vertex red 192 give 0.784 * 0.753 * 2 = 1.18, which
      // is cut to 1.
      return each(a1, a2, [](float x, float y) { return std::min(x * y * 2, 1.0f); });
    case StageOp::Add:
      return each(a1, a2, [](float x, float y) { return std::min(x + y, 1.0f); });
    case StageOp::AddSigned:
      // The sum needs clamping at both ends: with the texel and vertex colours of the test, red
      // comes to 1.04 and is cut to 1, while blue comes to -0.18 and is raised to 0.
      return each(a1, a2, [&](float x, float y) { return clamp01(x + y - 0.5f); });
    case StageOp::Subtract:
      return each(a1, a2, [&](float x, float y) { return clamp01(x - y); });
    case StageOp::BlendDiffuseAlpha:
      return mixBy(diffuse.a);
    case StageOp::BlendTextureAlpha:
      return mixBy(tex.a);
    case StageOp::BlendFactorAlpha:
      return mixBy(factor.a);
    default:
      return cur;
  }
}

}  // namespace

// Every stage operation, and two stages in a row, drawn by GL: each pixel is
// what the stage rules make of the texel, the vertex colour and the factor.
// Draws of a combination met before reuse its program, so a later case also
// checks that switching between programs keeps each one's own settings.
TEST_F(SdlOffscreen, StageCombinationsDrawWhatTheStagesDefine) {
  using kest::backend::StageArg;
  using kest::backend::StageOp;
  auto* dev = dynamic_cast<kest::backend::SdlRender*>(render.GetDevice());
  ASSERT_NE(dev, nullptr);
  // One texel gives the same sample across the quad, so the vertices below need no texture
  // coordinates. Its four channels all differ, so a mixed-up channel changes the result.
  const uint8_t texel[4] = {200, 100, 50, 160};
  const unsigned tex = dev->CreateTexture(1, 1, texel);
  // As ARGB the vertex colour is red 192, green 64, blue 32 with alpha 128, and the factor is red
  // 48, green 96, blue 144 with alpha 64.
  const uint32_t vertexColor = 0x80C04020, factorColor = 0x40306090;
  auto rgba = [](uint32_t argb) {
    return SRgba{float((argb >> 16) & 255) / 255, float((argb >> 8) & 255) / 255, float(argb & 255) / 255,
                 float(argb >> 24) / 255};
  };
  const SRgba diffuse = rgba(vertexColor), factor = rgba(factorColor);
  const SRgba texColor{200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 160 / 255.0f};
  struct SStage {
    StageOp op;
    StageArg a1, a2;
  };
  // There is no alpha entry for the second stage: the expected value carries the first stage's
  // alpha through it.
  struct SCase {
    const char* what;
    SStage color0, alpha0, color1;
  };
  // The arguments only fill the slots, since the expected value never looks at them once the
  // operation is Disable.
  const SStage off{StageOp::Disable, StageArg::Texture, StageArg::Current};
  const SCase cases[] = {
      {"vertex colour only", off, off, off},
      {"texture times vertex", {StageOp::Modulate, StageArg::Texture, StageArg::Diffuse}, off, off},
      {"texture twice vertex", {StageOp::Modulate2x, StageArg::Texture, StageArg::Diffuse}, off, off},
      {"texture plus factor", {StageOp::Add, StageArg::Texture, StageArg::TFactor}, off, off},
      {"texture signed plus vertex", {StageOp::AddSigned, StageArg::Texture, StageArg::Diffuse}, off, off},
      {"texture less vertex", {StageOp::Subtract, StageArg::Texture, StageArg::Diffuse}, off, off},
      {"vertex over factor by vertex alpha",
       {StageOp::BlendDiffuseAlpha, StageArg::Diffuse, StageArg::TFactor},
       off,
       off},
      {"texture over vertex by texture alpha",
       {StageOp::BlendTextureAlpha, StageArg::Texture, StageArg::Diffuse},
       off,
       off},
      {"the second argument", {StageOp::SelectArg2, StageArg::Texture, StageArg::TFactor}, off, off},
      {"texture times vertex again", {StageOp::Modulate, StageArg::Texture, StageArg::Diffuse}, off, off},
      {"texture, then by the factor's alpha over it",
       {StageOp::SelectArg1, StageArg::Texture, StageArg::Current},
       {StageOp::SelectArg1, StageArg::Texture, StageArg::Current},
       {StageOp::BlendFactorAlpha, StageArg::Diffuse, StageArg::Current}},
      {"factor, then times the texture",
       {StageOp::SelectArg1, StageArg::TFactor, StageArg::Current},
       off,
       {StageOp::Modulate, StageArg::Current, StageArg::Texture}},
  };
  for (const SCase& c : cases) {
    // A fresh state per case, so no stage setting carries over from the case before.
    kest::backend::DrawState s;
    s.depthTest = false;
    s.cull = kest::backend::CullMode::None;
    s.vertexHasColor = true;
    s.textureFactor = factorColor;
    s.stage[0].colorOp = c.color0.op;
    s.stage[0].colorArg1 = c.color0.a1;
    s.stage[0].colorArg2 = c.color0.a2;
    s.stage[0].alphaOp = c.alpha0.op;
    s.stage[0].alphaArg1 = c.alpha0.a1;
    s.stage[0].alphaArg2 = c.alpha0.a2;
    s.stage[0].texture = tex;
    s.stage[1].colorOp = c.color1.op;
    s.stage[1].colorArg1 = c.color1.a1;
    s.stage[1].colorArg2 = c.color1.a2;
    s.stage[1].texture = tex;
    kest::backend::Vertex quad[4];
    // Corners at -1 and 1 fill the whole view, in strip order.
    const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
      quad[i].pos[0] = corners[i][0];
      quad[i].pos[1] = corners[i][1];
      quad[i].pos[2] = 0.5f;
      quad[i].color = vertexColor;
    }
    dev->Clear(true, true, 0xFF000000, 1.0f);
    dev->BeginFrame();
    dev->Draw(s, kest::backend::PrimitiveType::TriangleStrip, quad, 4, nullptr, 0);
    dev->EndFrame();
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(dev->ReadPixels(w, h, px));

    // With the first stage disabled the vertex colour passes through untouched.
    SRgba want = diffuse;
    if (c.color0.op != StageOp::Disable) {
      auto arg = [&](StageArg a, SRgba cur) {
        return a == StageArg::Diffuse   ? diffuse
               : a == StageArg::Current ? cur
               : a == StageArg::Texture ? texColor
                                        : factor;
      };
      // In the first stage Current means the vertex colour, as no earlier stage has made a result.
      SRgba cur = diffuse;
      SRgba rgb = Combine(c.color0.op, arg(c.color0.a1, cur), arg(c.color0.a2, cur), diffuse, texColor, factor, cur);
      SRgba alp = c.alpha0.op == StageOp::Disable ? cur
                                                  : Combine(c.alpha0.op, arg(c.alpha0.a1, cur), arg(c.alpha0.a2, cur),
                                                            diffuse, texColor, factor, cur);
      // Colour and alpha were both worked out from the old cur, so it is replaced only now.
      // Storing the colour earlier would feed it into the alpha operation.
      cur = {rgb.r, rgb.g, rgb.b, alp.a};
      if (c.color1.op != StageOp::Disable) {
        // Current is now the first stage's result. In the factor alpha case, texel red 200 and
        // vertex red 192 with t = 64 / 255 give 192 * 0.251 + 200 * 0.749 = 198.
        rgb = Combine(c.color1.op, arg(c.color1.a1, cur), arg(c.color1.a2, cur), diffuse, texColor, factor, cur);
        cur = {rgb.r, rgb.g, rgb.b, cur.a};
      }
      want = cur;
    }
    const SPixel got = At(px, w, w / 2, h / 2);
    EXPECT_NEAR(got.r, want.r * 255, 2) << c.what;
    EXPECT_NEAR(got.g, want.g * 255, 2) << c.what;
    EXPECT_NEAR(got.b, want.b * 255, 2) << c.what;
  }
  // The texture was made on the device directly, with no CTexture to release it.
  dev->DeleteTexture(tex);
}

// A quad faded out to nothing that still writes depth is drawn: what lies
// behind it stays hidden. Without the depth write it is left out, and the
// frame shows what is behind.
TEST_F(SdlOffscreen, AFadedOutQuadStillWritesItsDepth) {
  auto* dev = dynamic_cast<kest::backend::SdlRender*>(render.GetDevice());
  ASSERT_NE(dev, nullptr);
  auto quad = [](float z, uint32_t color, kest::backend::Vertex out[4]) {
    const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
      out[i].pos[0] = corners[i][0];
      out[i].pos[1] = corners[i][1];
      out[i].pos[2] = z;
      out[i].color = color;
    }
  };
  // Both passes draw the same two quads, near one first, and differ only in depthWrite.
  for (bool writesDepth : {true, false}) {
    kest::backend::DrawState s;
    s.cull = kest::backend::CullMode::None;
    s.vertexHasColor = true;
    s.blend = true;
    s.srcBlend = kest::backend::BlendFactor::SrcAlpha;
    s.destBlend = kest::backend::BlendFactor::InvSrcAlpha;
    s.depthTest = true;
    s.depthWrite = writesDepth;
    kest::backend::Vertex front[4], back[4];
    // White with zero alpha: the blend leaves the blue as it was, and any white in the result
    // would mean the alpha was ignored.
    quad(0.2f, 0x00FFFFFF, front);
    quad(0.8f, 0xFF00FF00, back);
    // Depth is cleared to 1, the far end. If the front quad stores its 0.2, the back one at 0.8
    // fails the test; if not, 0.8 passes against 1.
    dev->Clear(true, true, 0xFF0000FF, 1.0f);
    dev->BeginFrame();
    dev->Draw(s, kest::backend::PrimitiveType::TriangleStrip, front, 4, nullptr, 0);
    dev->Draw(s, kest::backend::PrimitiveType::TriangleStrip, back, 4, nullptr, 0);
    dev->EndFrame();
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(dev->ReadPixels(w, h, px));
    if (writesDepth)
      ExpectPixel(At(px, w, w / 2, h / 2), 0, 0, 255, "hidden behind the faded quad's depth");
    else
      ExpectPixel(At(px, w, w / 2, h / 2), 0, 255, 0, "the quad behind shows");
  }
}

// Layers under a full-screen opaque one are not drawn, but what they leave
// besides colour stays: a hidden quad's depth still hides what comes behind
// it later, the clear's depth still lets the rest through, and what comes
// after the cover blends over it.
TEST_F(SdlOffscreen, ACoveredLayerStillLeavesItsDepth) {
  auto* dev = dynamic_cast<kest::backend::SdlRender*>(render.GetDevice());
  ASSERT_NE(dev, nullptr);
  auto quad = [](float x0, float y0, float x1, float y1, float z, uint32_t color, kest::backend::Vertex out[4]) {
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    for (int i = 0; i < 4; ++i) {
      out[i].pos[0] = corners[i][0];
      out[i].pos[1] = corners[i][1];
      out[i].pos[2] = z;
      out[i].color = color;
    }
  };
  // Three states share these settings: this one ignores depth, deep tests and writes it, and
  // blended ignores it but mixes by source alpha.
  kest::backend::DrawState opaque;
  opaque.cull = kest::backend::CullMode::None;
  opaque.vertexHasColor = true;
  opaque.depthTest = false;
  kest::backend::DrawState deep = opaque;
  deep.depthTest = true;
  deep.depthWrite = true;
  kest::backend::DrawState blended = opaque;
  blended.blend = true;
  blended.srcBlend = kest::backend::BlendFactor::SrcAlpha;
  blended.destBlend = kest::backend::BlendFactor::InvSrcAlpha;
  kest::backend::Vertex leftNear[4], white[4], green[4], yellowBehind[4], halfRed[4];
  quad(-1, -1, 0, 1, 0.2f, 0xFFFF0000, leftNear);
  quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF, white);
  quad(-1, -1, 1, 1, 0.5f, 0xFF00FF00, green);
  quad(-1, -1, 1, 1, 0.5f, 0xFFFFFF00, yellowBehind);
  // Covers only the top quarter of the view, rows 0 to 30 of 120, so row h / 10 = 12 shows the
  // blend and row h / 2 does not.
  quad(-1, 0.5f, 1, 1, 0.5f, 0x80FF0000, halfRed);
  dev->Clear(true, true, 0xFF0000FF, 1.0f);
  dev->BeginFrame();
  // The draw order is the point of the test: the red quad must leave its depth before green covers
  // it, and yellow must come after to run into that depth.
  dev->Draw(opaque, kest::backend::PrimitiveType::TriangleStrip, white, 4, nullptr, 0);
  dev->Draw(deep, kest::backend::PrimitiveType::TriangleStrip, leftNear, 4, nullptr, 0);
  dev->Draw(opaque, kest::backend::PrimitiveType::TriangleStrip, green, 4, nullptr, 0);  // covers everything
  // At depth 0.5 it loses on the left against the hidden red quad's 0.2 and wins on the right
  // against the cleared 1.
  dev->Draw(deep, kest::backend::PrimitiveType::TriangleStrip, yellowBehind, 4, nullptr, 0);
  dev->Draw(blended, kest::backend::PrimitiveType::TriangleStrip, halfRed, 4, nullptr, 0);
  dev->EndFrame();
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  ASSERT_TRUE(dev->ReadPixels(w, h, px));
  ExpectPixel(At(px, w, w / 4, h / 2), 0, 255, 0, "left: the yellow quad stays behind the hidden red one's depth");
  ExpectPixel(At(px, w, 3 * w / 4, h / 2), 255, 255, 0, "right: the yellow quad passes the cleared depth");
  ExpectPixel(At(px, w, w / 4, h / 10), 128, 127, 0, "top left: red half over the green");
  // Both colours have full red, so red stays 255 while green drops to about half.
  ExpectPixel(At(px, w, 3 * w / 4, h / 10), 255, 128, 0, "top right: red half over the yellow");
}

// The window is destroyed while the render system and a texture are still alive. TearDown then
// calls DestroyWnd a second time, so that call has to put up with a window already gone.
TEST_F(SdlOffscreen, WindowClosedBeforeTheRenderSystemIsSafe) {
  qvxcore::CTexture tex;
  std::vector<uint8_t> img = rendertest::Solid(2, 2, 9, 9, 9, 255);
  ASSERT_EQ(render.CreateTextureRGBA(2, 2, img.data(), tex), 0);
  window.DestroyWnd();  // the GL device goes with the window
  // Drawing and releasing afterwards touch nothing of the closed device.
  EXPECT_EQ(render.Clear(0xFF000000), 0);
  EXPECT_EQ(render.Begin(), 0);
  render.SetTexture(0, tex);
  auto q = rendertest::Quad(-1, -1, 1, 1, 0xFFFFFFFF);
  render.SetDeclaration(render.GetDeclarationID(L"XYZDiffuseTex1"));
  EXPECT_EQ(render.DrawPrimitiveUP(qvxcore::PT_TRIANGLESTRIP, 2, q.data(), sizeof(SVertexDT)), 0);
  EXPECT_EQ(render.End(), 0);
  // The texture was created on the GL device and is released after that device has gone.
  tex.Release();
  // The render system now holds the recording device, the same kind it gets in SRecording, where
  // Init is given no window.
  EXPECT_NE(dynamic_cast<kest::backend::NullRender*>(render.GetDevice()), nullptr);
}

// Needs no fixture, as the backend is only questioned and never installed with SetBackend.
TEST(SdlBackendSelection, TheDefaultBackendIsSdlWhenVideoOpens) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto backend = kest::backend::CreateBackend("sdl");
  ASSERT_TRUE(backend);
  // CreateBackend hands back a backend even when video does not open; a headless one marks that
  // case, and the checks below would not apply to it.
  if (backend->IsHeadless()) GTEST_SKIP() << "no SDL video driver here";
  EXPECT_STREQ(backend->Name(), "sdl");
  EXPECT_FALSE(backend->GetDisplayModes().empty());
  kest::backend::DisplayMode desk = backend->GetDesktopMode();
  EXPECT_GT(desk.width, 0);
  EXPECT_EQ(desk.bitsPerPixel, 32);
}
