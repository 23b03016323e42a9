// Feeds arbitrary bytes to the progress block reader. Whatever it reads,
// short read or not, must write out and read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Logic/ProgressBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBinaryReader in(data, size);
  SEpisodInfo first;
  ReadProgressBlock(in, first);
  if (in.Offset() > size) __builtin_trap();

  CBinaryWriter once;
  if (!WriteProgressBlock(once, first)) __builtin_trap();
  CBinaryReader again(once.Data());
  SEpisodInfo second;
  if (!ReadProgressBlock(again, second) || !again.AtEnd()) __builtin_trap();
  CBinaryWriter twice;
  if (!WriteProgressBlock(twice, second) || twice.Data() != once.Data()) __builtin_trap();
  return 0;
}
