// One 1280 x 960 frame of 300 textured, alpha-blended sprites on the SDL
// backend (offscreen through Mesa when no display is set): clear, 300 draws
// through the render system's D3D-style state, end and present.
// Target: the whole frame in under 4 ms of main-thread CPU time, a quarter of
// the 60 Hz frame budget, so the game's own update keeps the rest.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Backend/Backend.h"
#include "Backend/Sdl/SdlBackend.h"
#include "qvxcore/RenderSystem.h"
#include "qvxcore/WindowSystem.h"

namespace {

constexpr double kTargetMs = 4.0;

// The 24-byte layout is handed to the draw call as raw memory with sizeof as the stride, so the
// field order has to agree with the XYZDiffuseTex1 declaration.
struct SVertex {
  float x, y, z;
  uint32_t color;
  float u, v;
};

intptr_t Proc(void* w, unsigned m, uintptr_t wp, intptr_t lp) { return qvxcore::DefWindowProcW(w, m, wp, lp); }

const char* kSetings = R"(<RenderSetings><Seting Name="MT_SPRITE">
  <State Name="ALPHABLENDENABLE" Value="1"/><State Name="SRCBLEND" Value="SRCALPHA"/>
  <State Name="DESTBLEND" Value="INVSRCALPHA"/><State Name="ZENABLE" Value="0"/>
  <State Name="LIGHTING" Value="0"/><State Name="CULLMODE" Value="NONE"/>
  <Stage Index="0" Name="COLOROP" Value="MODULATE"/><Stage Index="0" Name="ALPHAOP" Value="MODULATE"/>
</Seting></RenderSetings>)";

void BM_RenderSprites(benchmark::State& state) {
  // The last argument 0 keeps a driver already chosen in the environment. It has to be set before
  // Start.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto sdl = std::make_unique<kest::backend::SdlBackend>();
  if (!sdl->Start()) {
    state.SkipWithError("no SDL video driver");
    return;
  }
  // Ownership moves to the backend slot and sdl is empty afterwards. The window and render system
  // below are created once it is in place.
  kest::backend::SetBackend(std::move(sdl));
  {
    // This inner scope destroys the textures, render system and window before the backend is
    // cleared after it.
    qvxcore::CWindowSystem window;
    int fs = 0;
    if (window.Init(L"QVX Class name", L"bench", 104, 1280, 960, &fs, Proc, nullptr) < 0) {
      state.SkipWithError("no window");
      return;
    }
    qvxcore::CRenderSystem render;
    qvxcore::SDevInitParams p;
    render.Init(window.GetHandle(), p);
    render.Set2DSizeInfo(1280, 960);
    render.Set2DOrthoInfo(1280, 960);
    render.GetRenderSetingsManager().LoadSetingsFromText(kSetings, L"bench");
    // The names are resolved to ids once here, which keeps the string lookups out of the timed
    // loop.
    int seting = render.GetRenderSetingID(L"MT_SPRITE");
    int decl = render.GetDeclarationID(L"XYZDiffuseTex1");

    // Four 64 x 64 sprite textures, a soft disc each in its own colour.
    qvxcore::CTexture tex[4];
    for (int t = 0; t < 4; ++t) {
      std::vector<uint8_t> px(64 * 64 * 4);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          uint8_t* c = &px[size_t(y * 64 + x) * 4];
          int dx = x - 32, dy = y - 32;
          c[0] = uint8_t(t == 0 ? 255 : 60);
          c[1] = uint8_t(t == 1 ? 255 : 60);
          c[2] = uint8_t(t == 2 ? 255 : 60);
          // Alpha falls with the squared distance from the centre: 255 in the middle, 155 at 20
          // pixels (400 / 4 = 100), and 0 from 30 pixels outwards.
          c[3] = uint8_t(dx * dx + dy * dy < 900 ? 255 - (dx * dx + dy * dy) / 4 : 0);
        }
      render.CreateTextureRGBA(64, 64, px.data(), tex[t]);
    }
    // Strip order: the second triangle reuses the last two corners of the first. The quad lies in
    // the x-z plane, with v = 1 at the low z edge.
    SVertex quad[4] = {{-32, 0, -32, 0xFFFFFFFF, 0, 1},
                       {32, 0, -32, 0xFFFFFFFF, 1, 1},
                       {-32, 0, 32, 0xFFFFFFFF, 0, 0},
                       {32, 0, 32, 0xFFFFFFFF, 1, 0}};
    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (auto _ : state) {
      render.Clear(0xFF203040);
      render.Begin();
      render.SetTransformIdentityWorld2D();
      render.SetDeclaration(decl);
      for (int i = 0; i < 300; ++i) {
        // Elements 12 and 14 are the x and z translation; the rest stays identity. Sprite 20 lands
        // at 740 - 600 = 140 and 320 - 450 = -130.
        world[12] = float((i * 97) % 1200 - 600);
        world[14] = float((i * 61) % 900 - 450);
        render.SetTransform(qvxcore::TS_WORLD, world);
        render.BindRenderSeting(seting, 1, 0, 1);
        // Consecutive sprites use different textures, so each draw comes with a texture change.
        render.SetTexture(0, tex[i % 4]);
        // White leaves the texture's colour unchanged under MODULATE, while alpha runs from 128 to
        // 255. Sprite 200 gets 128 + 72 = 200, that is 0xC8FFFFFF.
        quad[0].color = quad[1].color = quad[2].color = quad[3].color = 0x00FFFFFFu | (uint32_t(128 + i % 128) << 24);
        render.DrawPrimitiveUP(qvxcore::PT_TRIANGLESTRIP, 2, quad, sizeof(SVertex));
      }
      render.End();
    }
    state.counters["sprites"] = 300;
    // The render system was initialised with the window's handle, so it is released before the
    // window is destroyed.
    render.Release();
    window.DestroyWnd();
  }
  kest::backend::SetBackend(nullptr);
}
// At least two seconds of measuring steadies the average over many frames.
BENCHMARK(BM_RenderSprites)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("Target: one 1280 x 960 frame of 300 sprites in under %.1f ms of CPU time\n", kTargetMs);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
