// Picking cost of one frame: PickOrthoPointY over the 500 click meshes of a
// crowded scene, keeping the largest height as the scene does.
// Target: under 100 microseconds per frame pass (a frame has 16 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "qvxgame/TriangleObject3D.h"

namespace {

// 500 click meshes, each a 4 x 4 grid of quads (32 triangles) with a bump,
// spread over the 1280 x 960 layout and overlapping their neighbours.
std::string BuildClickFile(int count) {
  std::string bin, nodes, meshes, accessors, views;
  for (int n = 0; n < count; ++n) {
    // The strides share no factor with 1200 and 900, so 500 meshes never repeat an x or a z. With
    // n = 33, 1221 % 1200 = 21 gives cx = -579 and 1749 % 900 = 849 gives cz = 399.
    const float cx = -600.0f + static_cast<float>((n * 37) % 1200), cz = -450.0f + static_cast<float>((n * 53) % 900);
    std::vector<float> pos;
    std::vector<uint32_t> idx;
    for (int j = 0; j <= 4; ++j)
      for (int i = 0; i <= 4; ++i) {
        pos.push_back(cx + static_cast<float>(i) * 20.0f);
        // Heights run from 0 to 6 and shift with n, so overlapping meshes often differ in height
        // at one point. With n = 5, i = 2 and j = 3 the vertex height is 11 % 7 = 4.
        pos.push_back(static_cast<float>((i * j + n) % 7));
        pos.push_back(cz + static_cast<float>(j) * 20.0f);
      }
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) {
        // A row holds 5 vertices, so a + 5 is the vertex one row on. For j = 1, i = 2, a is 7 and
        // the quad splits into triangles 7, 8, 13 and 7, 13, 12.
        const uint32_t a = static_cast<uint32_t>(j * 5 + i);
        idx.insert(idx.end(), {a, a + 1, a + 6, a, a + 6, a + 5});
      }
    // Each offset is taken before its bytes are appended. A mesh adds 300 bytes of positions and
    // 384 of indices, so mesh n starts at 684 * n and every offset stays a multiple of 4.
    const size_t posOff = bin.size();
    bin.append(reinterpret_cast<const char*>(pos.data()), pos.size() * 4);
    const size_t idxOff = bin.size();
    bin.append(reinterpret_cast<const char*>(idx.data()), idx.size() * 4);
    auto sep = [](std::string& s) {
      if (!s.empty()) s += ",";
    };
    sep(views);
    views += "{\"buffer\":0,\"byteOffset\":" + std::to_string(posOff) +
             ",\"byteLength\":" + std::to_string(pos.size() * 4) +
             "},{\"buffer\":0,\"byteOffset\":" + std::to_string(idxOff) +
             ",\"byteLength\":" + std::to_string(idx.size() * 4) + "}";
    sep(accessors);
    // Mesh n owns views and accessors 2n (positions) and 2n + 1 (indices). The counts are
    // literals: 25 is 5 x 5 vertices, 96 is 16 quads of 6 indices, so they must change together
    // with the grid loops.
    accessors += "{\"bufferView\":" + std::to_string(2 * n) +
                 ",\"componentType\":5126,\"count\":25,\"type\":\"VEC3\"},"
                 "{\"bufferView\":" +
                 std::to_string(2 * n + 1) + ",\"componentType\":5125,\"count\":96,\"type\":\"SCALAR\"}";
    sep(meshes);
    meshes += "{\"primitives\":[{\"attributes\":{\"POSITION\":" + std::to_string(2 * n) +
              "},\"indices\":" + std::to_string(2 * n + 1) + "}]}";
    sep(nodes);
    nodes += "{\"name\":\"T_" + std::to_string(n) + "\",\"mesh\":" + std::to_string(n) + "}";
  }
  // The path is relative, so the caller must enter the target folder first. The unnamed stream
  // closes at the end of this statement, before the JSON naming the file is returned.
  std::ofstream("bench_click.bin", std::ios::binary).write(bin.data(), static_cast<std::streamsize>(bin.size()));
  return "{\"asset\":{\"version\":\"2.0\"},\"nodes\":[" + nodes + "],\"meshes\":[" + meshes + "],\"accessors\":[" +
         accessors + "],\"bufferViews\":[" + views + "],\"buffers\":[{\"byteLength\":" + std::to_string(bin.size()) +
         ",\"uri\":\"bench_click.bin\"}]}";
}

struct SScene {
  std::vector<std::unique_ptr<qvxgame::CTriangleObject3D>> meshes;
};

SScene& Scene() {
  // The lambda runs on the first call only. The benchmark function may be entered several times
  // with different iteration counts, and each entry reuses these meshes.
  static SScene scene = [] {
    SScene s;
    const auto dir = std::filesystem::temp_directory_path() / ("kest-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const std::string json = BuildClickFile(500);
    std::ofstream("bench_click.qvxt") << json;
    for (int n = 0; n < 500; ++n) {
      auto t = std::make_unique<qvxgame::CTriangleObject3D>();
      // A mesh that fails to load is left out, which makes the vector shorter than 500; the
      // benchmark checks that size before it times anything.
      if (t->LoadModel(L"bench_click.qvxt", L"T_" + std::to_wstring(n), 8, 0)) s.meshes.push_back(std::move(t));
    }
    // The working directory belongs to the whole process, so it is put back before the temporary
    // folder is deleted.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
    return s;
  }();
  return scene;
}

void BM_PickOrthoPointY500(benchmark::State& state) {
  SScene& s = Scene();
  if (s.meshes.size() != 500) {
    state.SkipWithError("click meshes did not load");
    return;
  }
  // The seed restarts on each entry, so the sequence of picked points is repeatable.
  unsigned x = 12345;
  int hits = 0;
  for (auto _ : state) {
    // Unsigned arithmetic wraps modulo 2^32, which this generator relies on. The first step gives
    // 2644521496, from which px = 672 - 640 = 32 and pz = 353 - 480 = -127.
    x = x * 214013u + 2531011u;
    const float px = static_cast<float>((x >> 16) % 1280) - 640.0f;
    const float pz = static_cast<float>((x >> 4) % 960) - 480.0f;
    float best = -10000.0f;
    int bestIndex = -1;
    for (size_t i = 0; i < s.meshes.size(); ++i) {
      float h;
      // h has no value until a pick succeeds, so the call must stay on the left of &&. The strict
      // comparison keeps the earlier mesh when heights tie.
      if (s.meshes[i]->PickOrthoPointY(qvxmath::Vec3(px, 0, pz), h) && h > best) {
        best = h;
        bestIndex = static_cast<int>(i);
      }
    }
    hits += bestIndex >= 0;
    benchmark::DoNotOptimize(bestIndex);
  }
  // kAvgIterations divides the count by the iterations, so the counter is the share of points that
  // hit at least one mesh.
  state.counters["hit_rate"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PickOrthoPointY500)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::printf("Target: one picking pass over 500 click meshes under 100 us\n");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
