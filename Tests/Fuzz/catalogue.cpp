// Feeds arbitrary bytes to every reader of the content catalogue at once:
// the input becomes each catalogue file of a scratch data tree (steps,
// levels, regions, mini-games, clips, items, hidden-object items, the
// episode list), so any one of the game's own catalogue files is a seed
// for its reader while the others see a file of the wrong kind. The level
// and region lists name scene files that do not exist, which their readers
// must also take.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "Logic/EpisodeLoader.h"
#include "Logic/Logic.h"
#include "Logic/StepInfo.h"
#include "qvxgame/GameCore.h"

namespace {

std::filesystem::path gRoot;

const char* const kFiles[] = {"Data/Logic/Steps.xml",        "Data/Level/Levels.xml",  "Data/Regions/Regions.xml",
                              "Data/MiniGame/MiniGames.xml", "Data/Roliki/Roliki.xml", "Data/Logic/predmets.xml",
                              "Data/Logic/hog_predmets.xml", "Data/Logic/logic.xml"};

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gRoot = std::filesystem::temp_directory_path() / ("fuzz-catalogue-" + std::to_string(::getpid()));
  for (const char* f : kFiles) std::filesystem::create_directories((gRoot / f).parent_path());
  std::filesystem::create_directories(gRoot / "DataLoc" / "Episodes");
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(gRoot, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qvxgame::CGameCore core;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const char* f : kFiles) WriteFile(gRoot / f, input);
  // An episode list that names itself reaches the episode reader too.
  WriteFile(gRoot / "DataLoc" / "Episodes" / "Chapter1.xml", input);

  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(gRoot);
  {
    CLogic logic;
    logic.Host.Core = &core;
    CLogic* const saved = mLogic;
    mLogic = &logic;
    logic.LoadSteps(kStepsFile);
    logic.LoadLevels();
    logic.LoadRegions();
    logic.LoadMiniGames();
    logic.LoadRoliki();
    logic.LoadPredmets(kPredmetsFile);
    logic.LoadHogPredmets(kHogPredmetsFile);
    logic.LoadLogic(kLogicFile);
    SEpisodInfoMap infos;
    ReloadLogic(kLogicFile, infos);
    std::vector<SStepInfo> steps;
    ReadStepsFile(kStepsFile, steps);
    mLogic = saved;
  }
  std::filesystem::current_path(previous);
  return 0;
}
