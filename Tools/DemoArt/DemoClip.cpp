// Encodes the demo's short video clip: a moving colour field with a bar that
// counts the frames, and a tone that rises over the clip as its sound track.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "DemoSound.h"
#include "qvxvideo/TheoraWriter.h"

namespace {
constexpr int kWidth = 320;
constexpr int kHeight = 176;
constexpr int kFps = 15;
constexpr int kFrames = 30;  // 2 seconds
constexpr int kAudioRate = 22050;
}  // namespace

bool WriteDemoClip(const std::string& demoFolder) {
  namespace fs = std::filesystem;
  qvxvideo::CTheoraWriter writer;
  if (!writer.Begin(kWidth, kHeight, kFps, 1, kAudioRate, 1, 40)) {
    std::fprintf(stderr, "DemoArt: the clip encoder did not start\n");
    return false;
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
  std::vector<float> audio(kAudioRate / kFps);
  double phase = 0;
  for (int f = 0; f < kFrames; ++f) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
        p[0] = static_cast<uint8_t>((x * 255 / kWidth + f * 8) & 0xFF);
        p[1] = static_cast<uint8_t>(y * 255 / kHeight);
        p[2] = static_cast<uint8_t>(128 + 100 * std::sin((x + y + f * 10) * 0.03));
        p[3] = 255;
        // A white bar on black along the bottom grows one step per frame.
        if (y >= kHeight - 12) p[0] = p[1] = p[2] = x < (f + 1) * kWidth / kFrames ? 255 : 0;
      }
    writer.AddFrame(rgba.data());
    for (size_t i = 0; i < audio.size(); ++i) {
      phase += 2 * 3.14159265358979 * (220.0 + 10.0 * f) / kAudioRate;
      audio[i] = static_cast<float>(0.3 * std::sin(phase));
    }
    writer.AddAudio(audio.data(), static_cast<int>(audio.size()));
  }
  std::vector<uint8_t> bytes;
  if (!writer.Finish(bytes)) return false;
  const fs::path dir = fs::path(demoFolder) / "Data" / "Video";
  std::error_code ec;
  fs::create_directories(dir, ec);
  bool ok = true;
  for (const char* name : {"DemoClip.ogv", "Q_MM.ogv"}) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ok &= static_cast<bool>(out);
  }
  if (!ok) std::fprintf(stderr, "DemoArt: writing the demo clip failed\n");
  return ok;
}
