// One frame of a level's picking and update over 300 interactive objects:
// the object update, the orthographic pick with the click road's event, the
// glint scheduler and the pulses, headless.
// Target: under 200 microseconds per frame (a frame has 16 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Levels/BaseLevel.h"
#include "qvxcore/Random.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

// The number of meshes in the file and of entries in the level both come from this constant, so
// node T_n exists for each object n.
constexpr int kObjects = 300;

// 300 quads spread over the layout, overlapping their neighbours.
std::string BuildClickFile() {
  std::string bin, nodes, meshes, accessors, views;
  for (int n = 0; n < kObjects; ++n) {
    const float cx = -600.0f + static_cast<float>((n * 37) % 1200), cz = -450.0f + static_cast<float>((n * 53) % 900);
    // Each quad is flat at a height from 0 to 8; object 20 lies at 2. Overlapping quads can
    // therefore differ in height.
    const float y = static_cast<float>(n % 9);
    const float pos[] = {cx, y, cz, cx + 60, y, cz, cx + 60, y, cz + 60, cx, y, cz + 60};
    const uint32_t idx[] = {0, 1, 2, 0, 2, 3};
    // A quad adds 48 bytes of positions and 24 of indices, matching the literal byte lengths
    // below. Object 3 has its positions at 216 and its indices at 264.
    const size_t posOff = bin.size();
    bin.append(reinterpret_cast<const char*>(pos), sizeof(pos));
    const size_t idxOff = bin.size();
    bin.append(reinterpret_cast<const char*>(idx), sizeof(idx));
    auto sep = [](std::string& s) {
      if (!s.empty()) s += ",";
    };
    sep(views);
    views += "{\"buffer\":0,\"byteOffset\":" + std::to_string(posOff) +
             ",\"byteLength\":48},{\"buffer\":0,"
             "\"byteOffset\":" +
             std::to_string(idxOff) + ",\"byteLength\":24}";
    sep(accessors);
    // Object n uses accessor 2n for its 4 corners and 2n + 1 for its 6 indices, the same numbers
    // its mesh entry refers to.
    accessors += "{\"bufferView\":" + std::to_string(2 * n) +
                 ",\"componentType\":5126,\"count\":4,\"type\":\"VEC3\"},"
                 "{\"bufferView\":" +
                 std::to_string(2 * n + 1) + ",\"componentType\":5125,\"count\":6,\"type\":\"SCALAR\"}";
    sep(meshes);
    meshes += "{\"primitives\":[{\"attributes\":{\"POSITION\":" + std::to_string(2 * n) +
              "},\"indices\":" + std::to_string(2 * n + 1) + "}]}";
    sep(nodes);
    nodes += "{\"name\":\"T_" + std::to_string(n) + "\",\"mesh\":" + std::to_string(n) + "}";
  }
  std::ofstream("frame_click.bin", std::ios::binary).write(bin.data(), static_cast<std::streamsize>(bin.size()));
  return "{\"asset\":{\"version\":\"2.0\"},\"nodes\":[" + nodes + "],\"meshes\":[" + meshes + "],\"accessors\":[" +
         accessors + "],\"bufferViews\":[" + views + "],\"buffers\":[{\"byteLength\":" + std::to_string(bin.size()) +
         ",\"uri\":\"frame_click.bin\"}]}";
}

// A level of 300 open objects: finds, pushes with pulses, and plain areas.
CBaseLevel& Level() {
  // The level is built once and lives until the process ends. Glint and pulse state therefore
  // carries over from one entry of the benchmark to the next.
  static CBaseLevel* level = [] {
    auto* l = new CBaseLevel();
    const auto dir = std::filesystem::temp_directory_path() / ("kest-frame-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // BuildClickFile writes and closes the .bin in the current folder before its JSON goes into
    // this file, and both are complete when the loads below begin.
    std::ofstream("frame_click.qvxt") << BuildClickFile();
    for (int n = 0; n < kObjects; ++n) {
      SBackObject e;
      e.Triangle = new qvxgame::CTriangleObject3D();
      e.Triangle->LoadModel(L"frame_click.qvxt", L"T_" + std::to_wstring(n), 8, 0);
      e.TriangleModel = L"T_" + std::to_wstring(n);
      e.VisibleTri = 1;
      e.State = 1;
      // push_back stores a copy, so the fields are filled in first. One entry is added per pass,
      // so object n sits at index n, the number the groups, pulses and glints below carry.
      l->ObjectTable.push_back(e);
      const std::wstring name = L"o" + std::to_wstring(n);
      // Objects split in three by n % 3: 0 joins "find", 1 joins "push" and gets a pulse, 2 joins
      // neither group. That makes 100 of each, and all 300 get a glint.
      if (n % 3 == 0) l->SimpleGroups[L"find"].push_back(SSimpleObject{name, n, -1});
      if (n % 3 == 1) {
        l->SimpleGroups[L"push"].push_back(SSimpleObject{name, n, -1});
        l->Pulses.push_back(SObjectPulse{});
        l->Pulses.back().Entry = n;
      }
      l->Glints.push_back(SObjectGlint{n, n % 2, 0, 0.0f, -1});
    }
    // The old working directory comes back before the temporary folder is removed; the meshes have
    // been loaded by then.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
    return l;
  }();
  return *level;
}

void BM_LevelPickAndUpdate300(benchmark::State& state) {
  CBaseLevel& level = Level();
  // The fixed seed starts the random sequence at the same place on each entry, which keeps runs
  // comparable.
  qvxcore::SRand(7);
  qvxgame::CMouseCursor cursor;
  unsigned x = 12345;
  for (auto _ : state) {
    x = x * 214013u + 2531011u;
    // The point stays within -640 to 639 and -480 to 479, and the first pass gives (32, -127). The
    // second coordinate goes into y here, since this is a 2D cursor position. It must be set
    // before UpdateCursor, which receives the cursor.
    cursor.SetPosition2D(
        qvxmath::Vec3(static_cast<float>((x >> 16) % 1280) - 640.0f, static_cast<float>((x >> 4) % 960) - 480.0f, 0.0f),
        0);
    // The step is a fixed sixtieth of a second, so the simulated time per iteration does not
    // depend on how fast the machine runs the loop.
    level.UpdateObjectGlints(1.0f / 60.0f);
    level.UpdateCursor(1.0f / 60.0f, &cursor);
    level.UpdateObjectPulses(1.0f / 60.0f);
    // The updates return nothing that is used here; this makes the compiler treat memory as read,
    // so their writes are not optimised away.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LevelPickAndUpdate300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::printf("Target: one frame's pick and update over 300 scene objects under 200 us\n");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
