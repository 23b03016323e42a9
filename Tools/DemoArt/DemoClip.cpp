// Encodes the demo's video clips: a moving colour field with a bar that
// counts the frames, and a tone that rises over the clip as its sound track.
// The story's clip lasts two seconds; the main menu's intro clip lasts the
// whole intro the menu waits for before its buttons come.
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
constexpr int kStoryFrames = 30;  // 2 seconds
// The main menu's intro runs 11.7 s; its clip covers it to the last frame.
constexpr int kMenuIntroFrames = 176;
constexpr int kAudioRate = 22050;

// Encodes one clip of the given length; empty on failure.
std::vector<uint8_t> EncodeClip(int frames, int hueShift) {
  qvxvideo::CTheoraWriter writer;
  if (!writer.Begin(kWidth, kHeight, kFps, 1, kAudioRate, 1, 40)) {
    std::fprintf(stderr, "DemoArt: the clip encoder did not start\n");
    return {};
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
  std::vector<float> audio(kAudioRate / kFps);
  double phase = 0;
  for (int f = 0; f < frames; ++f) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
        p[0] = static_cast<uint8_t>((x * 255 / kWidth + f * 8 + hueShift) & 0xFF);
        p[1] = static_cast<uint8_t>(y * 255 / kHeight);
        p[2] = static_cast<uint8_t>(128 + 100 * std::sin((x + y + f * 10) * 0.03));
        p[3] = 255;
        // A white bar on black along the bottom grows one step per frame.
        if (y >= kHeight - 12) p[0] = p[1] = p[2] = x < (f + 1) * kWidth / frames ? 255 : 0;
      }
    writer.AddFrame(rgba.data());
    for (size_t i = 0; i < audio.size(); ++i) {
      phase += 2 * 3.14159265358979 * (220.0 + 300.0 * f / frames) / kAudioRate;
      audio[i] = static_cast<float>(0.3 * std::sin(phase));
    }
    writer.AddAudio(audio.data(), static_cast<int>(audio.size()));
  }
  std::vector<uint8_t> bytes;
  if (!writer.Finish(bytes)) return {};
  return bytes;
}
}  // namespace

bool WriteDemoClip(const std::string& demoFolder) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(demoFolder) / "Data" / "Video";
  std::error_code ec;
  fs::create_directories(dir, ec);
  bool ok = true;
  const struct {
    const char* name;
    int frames, hueShift;
  } clips[] = {{"DemoClip.ogv", kStoryFrames, 0}, {"Q_MM.ogv", kMenuIntroFrames, 96}};
  for (const auto& clip : clips) {
    const std::vector<uint8_t> bytes = EncodeClip(clip.frames, clip.hueShift);
    if (bytes.empty()) return false;
    std::ofstream out(dir / clip.name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ok &= static_cast<bool>(out);
  }
  if (!ok) std::fprintf(stderr, "DemoArt: writing the demo clip failed\n");
  return ok;
}
