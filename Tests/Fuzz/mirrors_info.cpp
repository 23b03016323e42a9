// Feeds arbitrary text to the mirror puzzle's file reader: whatever the
// text, the board stays within its mirror count, names within their width,
// and every value read is a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Levels/MirrorsInfo.h"
#include "qvxcore/Log.h"

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
bool Finite(const std::optional<float>& v) { return !v || std::isfinite(*v); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SMirrorsInfo info;
  info.ReadText(std::string_view(reinterpret_cast<const char*>(data), size), L"fuzz.xml");
  Check(info.Mirrors.size() <= SMirrorsInfo::kMaxMirrors);
  Check(Finite(info.IncomingRayAng) && Finite(info.RaySpeed) && Finite(info.MountX) && Finite(info.MountZ));
  for (const SMirrorsInfo::SMirror& m : info.Mirrors) {
    for (int s = 0; s < SMirrorsInfo::kStates; ++s) {
      Check(m.ModelNames[s].size() <= SMirrorsInfo::kMaxName);
      Check(std::isfinite(m.Angles[s]));
    }
    Check(!m.HitModelName || m.HitModelName->size() <= SMirrorsInfo::kMaxName);
  }
  qvxcore::ClearRecentLogEntries();
  return 0;
}
