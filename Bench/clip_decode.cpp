// Decoding a 1024 x 576 Ogg Theora clip with a stereo Vorbis track, pictures
// converted to RGBA: the work a playing clip does each frame.
//
// Target: at least 4x real time on one core (a clip must decode well inside
// its own frame time, leaving the frame to the game). Reported as the
// counter "x_realtime": seconds of clip decoded per second of wall time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "qvxvideo/TheoraClip.h"
#include "qvxvideo/TheoraWriter.h"

namespace {

constexpr int kWidth = 1024, kHeight = 576, kFps = 25, kSeconds = 4, kRate = 44100;

const std::vector<uint8_t>& Clip() {
  static const std::vector<uint8_t> bytes = [] {
    qvxvideo::CTheoraWriter w;
    w.Begin(kWidth, kHeight, kFps, 1, kRate, 2, 40);
    std::vector<uint8_t> px(static_cast<size_t>(kWidth) * kHeight * 4);
    std::vector<float> audio(2 * kRate / kFps);
    double phase = 0;
    for (int f = 0; f < kFps * kSeconds; ++f) {
      // Moving gradients and a drifting pattern: a picture that changes
      // everywhere each frame, as a filmed scene does.
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          uint8_t* p = &px[(static_cast<size_t>(y) * kWidth + x) * 4];
          p[0] = static_cast<uint8_t>(x / 4 + f * 3);
          p[1] = static_cast<uint8_t>(y / 3 + f * 2);
          p[2] = static_cast<uint8_t>(128 + 120 * std::sin((x + 2 * y + f * 12) * 0.02));
          p[3] = 255;
        }
      w.AddFrame(px.data());
      for (size_t i = 0; i < audio.size(); i += 2) {
        phase += 2 * 3.14159265 * 330 / kRate;
        audio[i] = audio[i + 1] = static_cast<float>(0.3 * std::sin(phase));
      }
      w.AddAudio(audio.data(), static_cast<int>(audio.size() / 2));
    }
    std::vector<uint8_t> out;
    w.Finish(out);
    return out;
  }();
  return bytes;
}

void BM_DecodeClip1024x576(benchmark::State& state) {
  const auto& bytes = Clip();
  double decoded = 0, wall = 0;
  long long frames = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    qvxvideo::CTheoraClip clip;
    if (!clip.Open(bytes)) {
      state.SkipWithError("the clip does not open");
      return;
    }
    std::vector<float> audio;
    while (clip.NextFrame()) {
      benchmark::DoNotOptimize(clip.GetRgba().data());
      clip.TakeAudio(audio);
      audio.clear();
      ++frames;
    }
    decoded += clip.GetNextFrameTime();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["x_realtime"] = wall > 0 ? decoded / wall : 0;
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["clip_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeClip1024x576)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  std::printf("clip_decode target: decoding a 1024 x 576 clip at >= 4x real time\n");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
