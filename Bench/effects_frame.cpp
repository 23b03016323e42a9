// One frame of a scene's effects, headless: two procedural fires, a
// composite fire (a fire quad with flame and glow sprites), clouds and a
// swaying tree of nine segments are updated by a 60 Hz frame and drawn into
// the recording device.
// Target: under 1 ms of CPU time per frame (a frame has 16 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Backend/Null/NullRender.h"
#include "Engine/Render/ImageFiles.h"
#include "Engine/Scene3D/GltfBuilder.h"
#include "Objects/Derevo.h"
#include "Objects/Fire.h"
#include "Objects/FirePart.h"
#include "Objects/Oblaka.h"
#include "Support/TestSupport.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Random.h"
#include "qvxcore/RenderSystem.h"

namespace {

// Only printed by main as the target. No code compares the measured time with it, so a slow run
// still ends normally.
constexpr double kTargetMs = 1.0;

// Builds a node with a single quad mesh. The offset goes in as a ready JSON fragment, so the text
// must stay valid glTF: a quoted key and three comma-separated numbers.
gltftest::SNode Quad(const std::string& name, float x0, float z0, float x1, float z1, float tx, float ty, float tz) {
  return gltftest::SNode{
      name,
      {gltftest::QuadXZ(x0, z0, x1, z1, 0)},
      {},
      "\"translation\":[" + std::to_string(tx) + "," + std::to_string(ty) + "," + std::to_string(tz) + "]"};
}

// Written to BaseSetings.xml and loaded before the effects. The clouds' Render="MT_ALPHA" names
// one of these entries.
const char* kSetings = R"(<Setings>
  <Seting Name="MT_FIRE"><State Name="ALPHABLENDENABLE" Value="TRUE"/><State Name="LIGHTING" Value="FALSE"/></Seting>
  <Seting Name="MT_PARTICLE"><State Name="ALPHABLENDENABLE" Value="TRUE"/><State Name="LIGHTING" Value="FALSE"/></Seting>
  <Seting Name="MT_PARTICLE_OVERLAY"><State Name="ALPHABLENDENABLE" Value="TRUE"/></Seting>
  <Seting Name="MT_ALPHA"><State Name="ALPHABLENDENABLE" Value="TRUE"/><State Name="LIGHTING" Value="FALSE"/></Seting>
</Setings>)";

// A printf template: %d becomes 1 or 2, giving S_Fire1 and S_Fire2, which must exist as nodes in
// fx.qvxm. The expanded text has to fit the 160-byte buffer, or snprintf cuts the XML short.
const char* kFire = R"(<Properties NameModel="S_Fire%d" TSizeX="32" TSizeY="64" DeltaTime="0.03"/>)";
const char* kFirePart = R"(<Properties Scale="1.2">
  <Fire NameModel="S_Fire3" TSizeX="16" TSizeY="32"/>
  <FirePart><Fire Texture="flames.tga" DTime="0.05"/><Overlay Texture="glow.tga" DTime="0.1"/></FirePart>
</Properties>)";
const char* kClouds = R"(<Properties NameModel="S_Sky" MaxCountOblaka="6" BeginCountOblaka="6"
  MinDeltaTime="2" MaxDeltaTime="4" Render="MT_ALPHA" CountCadr="4">
  <Veter MinSila="20" MaxSila="40"><Dir x="1"/></Veter>
  <Oblako W="300" H="80" MaxCountPart="12"/>
  <Particle W="120" H="70" MinAlpha="0.3" MaxAlpha="0.7" MinSpeedAngle="-0.2" MaxSpeedAngle="0.2"/>
</Properties>)";
// Three roots, each a chain of three nested nodes, make the nine segments. The names must match
// the nodes built by the loop over t.
const char* kTree = R"(<Properties KoefSopr="0.02">
  <Veter MinDTime="1" MaxDTime="3" MinTimeSila="1" MaxTimeSila="2" MinSila="1" MaxSila="3"><Dir x="1"/></Veter>
  <Korni>
    <Koren NameModel="S_T1" KoefUprugosti="0.6"><Child NameModel="S_T1a" KoefUprugosti="0.7"><Child NameModel="S_T1b"
      KoefUprugosti="0.8"/></Child></Koren>
    <Koren NameModel="S_T2" KoefUprugosti="0.6"><Child NameModel="S_T2a" KoefUprugosti="0.7"><Child NameModel="S_T2b"
      KoefUprugosti="0.8"/></Child></Koren>
    <Koren NameModel="S_T3" KoefUprugosti="0.6"><Child NameModel="S_T3a" KoefUprugosti="0.7"><Child NameModel="S_T3b"
      KoefUprugosti="0.8"/></Child></Koren>
  </Korni>
</Properties>)";

void BM_EffectsFrame(benchmark::State& state) {
  // Declared before the guard, so it is destroyed after it. The effects later open their files by
  // bare relative names, which is why the working directory matters.
  testsupport::CTempDir dir("fx-bench");
  testsupport::CCurrentDirGuard cwd(dir.Path());
  std::vector<gltftest::SNode> nodes = {
      Quad("S_Fire1", -40, 0, 40, 120, -300, 0, -200), Quad("S_Fire2", -30, 0, 30, 90, 300, 0, -220),
      Quad("S_Fire3", -20, 0, 20, 60, 0, 0, -250), Quad("S_Sky", -600, -60, 600, 60, 0, 1, 250)};
  for (int t = 1; t <= 3; ++t) {
    // Places the three trunks at x = -200, 0 and 200.
    const float x = -200.0f + 200.0f * static_cast<float>(t - 1);
    const std::string n = "S_T" + std::to_string(t);
    nodes.push_back(Quad(n, -30, 0, 30, 120, x, 2, -300));
    // Each segment starts where the one below ends: -300 + 120 = -180 here, and -180 + 80 = -100
    // for the "b" segment.
    nodes.push_back(Quad(n + "a", -20, 0, 20, 80, x, 2, -180));
    nodes.push_back(Quad(n + "b", -10, 0, 10, 50, x, 2, -100));
  }
  testsupport::WriteFile(dir / "fx.qvxm", gltftest::Build(nodes));
  testsupport::WriteFile(dir / "BaseSetings.xml", kSetings);
  std::vector<uint8_t> texels(64 * 64 * 4, 200);
  rendertest::WriteImage((dir / "flames.tga").string(), 64, 64, texels);
  rendertest::WriteImage((dir / "glow.tga").string(), 64, 64, texels);

  qvxcore::CRenderSystem render;
  qvxcore::SDevInitParams params;
  render.Init(nullptr, params);
  render.LoadSetingsFromXml(L"BaseSetings.xml");
  auto* device = dynamic_cast<kest::backend::NullRender*>(render.GetDevice());
  if (device) device->SetKeepVertices(false);
  // A fixed seed, set before any effect is created, so that whatever draws from this generator
  // repeats from run to run.
  qvxcore::SRand(11);

  std::vector<std::unique_ptr<CBaseEffect>> effects;
  // Takes ownership of the effect and keeps it only if it parses and loads; a negative result from
  // Load means failure. The XML document dies on return, so an effect must not hold on to its
  // elements.
  auto load = [&](std::unique_ptr<CBaseEffect> e, const std::string& xml) {
    TiXmlDocument doc;
    if (!doc.Parse(xml) || e->Load(doc.RootElement(), L"fx.qvxm", 0) < 0) return false;
    effects.push_back(std::move(e));
    return true;
  };
  char fire[160];
  bool ok = true;
  for (int i = 1; i <= 2; ++i) {
    std::snprintf(fire, sizeof fire, kFire, i);
    // Once ok is false, the short circuit skips the remaining loads, and the single check below
    // reports the failure.
    ok = ok && load(std::make_unique<CFire>(nullptr), fire);
  }
  CFirePart::ResetShared();
  {
    // Loaded by hand rather than through the lambda, because the getters belong to CFirePart.
    // Requiring flames, glow and fire keeps a half-built composite from being timed as a cheaper
    // frame.
    auto part = std::make_unique<CFirePart>(nullptr);
    TiXmlDocument doc;
    ok = ok && doc.Parse(kFirePart) && part->Load(doc.RootElement(), L"fx.qvxm", 0) >= 0 && part->GetFlames() &&
         part->GetGlow() && part->GetFire();
    effects.push_back(std::move(part));
  }
  ok = ok && load(std::make_unique<COblaka>(nullptr), kClouds);
  ok = ok && load(std::make_unique<CDerevo>(nullptr), kTree);
  if (!ok) {
    state.SkipWithError("an effect did not load");
    return;
  }
  // Warm up: the fires' fields fill, the tree starts to sway.
  for (int i = 0; i < 120; ++i)
    for (auto& e : effects) e->Update(1.0f / 60.0f, nullptr);

  for (auto _ : state) {
    render.Clear(0xFF000000);
    render.Begin();
    for (auto& e : effects) e->Update(1.0f / 60.0f, nullptr);
    for (auto& e : effects) e->Render();
    render.End();
    // Runs inside the timed loop, so its cost is part of the figure.
    if (device) device->ClearRecord();
  }
  // Read once after the loop, so it describes the last frame and is not a sum over iterations.
  state.counters["draws"] = static_cast<double>(render.GetDrawCallsThisFrame());
  // The vector would otherwise live until the function returns, and the effects would be destroyed
  // after the render system was released.
  effects.clear();
  render.Release();
}
// Times are shown in microseconds, so the 1 ms target reads as 1000.
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the run, since it takes the benchmark flags, such as a filter, from the
  // command line.
  benchmark::Initialize(&argc, argv);
  std::printf("Target: one frame of two fires, a composite fire, clouds and a tree in under %.1f ms of CPU time\n",
              kTargetMs);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
