// Reads arbitrary bytes as a profile file; a profile that reads is written
// again and must read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Logic/BinaryStream.h"
#include "Logic/UserInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SUserInfo profile;
  CBinaryReader in(data, size);
  if (!profile.Read(in) || profile.Name.empty()) return 0;
  CBinaryWriter out;
  if (!profile.Write(out)) std::abort();
  SUserInfo again;
  CBinaryReader back(out.Data());
  if (!again.Read(back)) std::abort();
  CBinaryWriter out2;
  again.Write(out2);
  if (out2.Data() != out.Data()) std::abort();
  return 0;
}
