// Feeds arbitrary bytes to the animation frame cache reader: every count is
// checked against the file, so nothing may crash, read outside the bytes or
// allocate more than the file can fill.
#include <cstddef>
#include <cstdint>

#include "Objects/MaxAnimReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SMaxAnimData d;
  if (!CMaxAnimReader::ReadCache(data, size, d)) {
    if (d.FrameCount() != 0) __builtin_trap();
    return 0;
  }
  if (d.Vertices.size() != d.Frames.size()) __builtin_trap();
  size_t vertices = 0;
  for (const auto& v : d.Vertices) vertices += v.size();
  if (20 + 64 * d.Frames.size() + 12 * vertices > size) __builtin_trap();
  return 0;
}
