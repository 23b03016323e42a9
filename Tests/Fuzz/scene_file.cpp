// Feeds arbitrary scene files to the scene loader. The input is split at
// lines of "--" into up to four files of a scratch folder: the scene file
// "Back.xml" and its companions "Back_anim.xml", "Back_path.xml" and
// "Back_form.xml". The scene is loaded at start-up, entered, updated, drawn,
// left and entered again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "Levels/BaseBack.h"

namespace {

std::filesystem::path gRoot;

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gRoot = std::filesystem::temp_directory_path() / ("fuzz-scene-" + std::to_string(::getpid()));
  std::filesystem::create_directories(gRoot);
  std::filesystem::current_path(gRoot);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(gRoot, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kFiles[] = {"Back.xml", "Back_anim.xml", "Back_path.xml", "Back_form.xml"};
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    std::string_view part;
    if (start <= input.size()) {
      size_t cut = input.find("\n--\n", start);
      if (cut == std::string_view::npos || i == 3) cut = input.size();
      part = input.substr(start, cut - start);
      start = cut + 4;
    }
    std::error_code ec;
    std::filesystem::remove(gRoot / kFiles[i], ec);
    if (!part.empty() || i == 0) WriteFile(gRoot / kFiles[i], part);
  }
  CBaseBack back;
  back.SetName(L"Back.xml");
  if (back.LoadBack(L"Back.xml")) {
    back.Load(0);
    back.FixPortalTriangles();
    back.RefreshObjects();
    back.StartPathObject(L"p", L"", 0);
    back.UpdateObjects(0.1f);
    back.UpdatePathObjects(0.5f);
    back.RenderObjects(false);
    back.RenderObjects(true);
    back.UnLoad(0);
    back.Load(0);
    back.UpdatePathObjects(0.5f);
    back.UnLoad(0);
  }
  return 0;
}
