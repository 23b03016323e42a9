// Feeds arbitrary text to the animation XML reader, with a few rest vertices
// so that vertex tracks are sampled too: samples, keys, out-of-range modes
// and the parent pass must stay inside the frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Objects/MaxAnimReader.h"
#include "qvxcore/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<SMaxAnimVertex> rest = {{0, 0, 0}, {0.5f, 0, 0}, {10, 0, 0}};
  SMaxAnimData d;
  CMaxAnimReader::ReadXmlText(text, L"N", rest, d);
  if (d.Vertices.size() != d.Frames.size()) __builtin_trap();
  for (const auto& v : d.Vertices)
    if (!v.empty() && v.size() != rest.size()) __builtin_trap();
  qvxcore::ClearRecentLogEntries();
  return 0;
}
