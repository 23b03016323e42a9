// Feeds arbitrary episode files to the episode loader. The input is split at
// lines of "--" into up to three files, "a.xml", "b.xml" and "c.xml", under
// "DataLoc/Episodes/" of a scratch folder, so that includes between them
// (and cycles) are reached; "a.xml" is loaded as a listed episode file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "Logic/EpisodeLoader.h"
#include "Logic/ProgressBlock.h"

namespace {

std::filesystem::path gRoot;
std::filesystem::path gEpisodes;

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gRoot = std::filesystem::temp_directory_path() / ("fuzz-episode-" + std::to_string(::getpid()));
  gEpisodes = gRoot / "DataLoc" / "Episodes";
  std::filesystem::create_directories(gEpisodes);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(gRoot, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const char* names[] = {"a.xml", "b.xml", "c.xml"};
  for (const char* name : names) {
    const size_t cut = input.find("\n--\n");
    WriteFile(gEpisodes / name, input.substr(0, cut));
    input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 4);
  }

  // Data paths are relative to the current folder; the fuzzer's own paths
  // may be too, so the folder is entered only for the load.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(gRoot);
  SEpisodRecord record;
  const bool loaded = LoadEpisodeFile(L"a.xml", record, true);
  std::filesystem::current_path(previous);
  if (loaded) {
    // Whatever was read must survive the progress block.
    CBinaryWriter out;
    if (!WriteProgressBlock(out, record.Info)) __builtin_trap();
    CBinaryReader in(out.Data());
    SEpisodInfo back;
    if (!ReadProgressBlock(in, back) || !in.AtEnd()) __builtin_trap();
  }
  return 0;
}
