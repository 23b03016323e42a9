// Feeds arbitrary bytes to the clip reader: headers, every frame and the
// sound track are decoded; nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "qvxvideo/TheoraClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvxvideo::CTheoraClip clip;
  if (!clip.Open(std::vector<uint8_t>(data, data + size))) return 0;
  std::vector<float> audio;
  for (int frames = 0; frames < 2000 && clip.NextFrame(); ++frames) {
    if (clip.GetRgba().size() != static_cast<size_t>(clip.GetWidth()) * clip.GetHeight() * 4) __builtin_trap();
    clip.TakeAudio(audio);
    audio.clear();
  }
  if (clip.Rewind()) clip.NextFrame();
  return 0;
}
