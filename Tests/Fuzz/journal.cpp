// Feeds arbitrary text to the event journal and plays it for a while on the
// Null backend: no input may crash the parser or the player.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Backend/Journal.h"
#include "Backend/Null/NullBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kest::backend::CNullBackend backend;
  kest::backend::CEventSource source(backend);
  source.SetJournalText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  for (int frame = 0; frame < 256 && !source.HasJournalEnded(); ++frame) source.Pump();
  return 0;
}
