// Scenes reach the in-game panel through one route, the chapter's panel
// interface (mEpisodePanel); the panel class itself is left to the forms. A
// scene that takes the panel global again would bring back a second route
// with its own null checks and its own idea of what the panel can do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(PanelRoute, ScenesReachThePanelOnlyThroughTheEpisodeInterface) {
  const fs::path root = KEST_SOURCE_DIR;
  const std::regex direct(R"(\bmGamePanel\b)");
  std::vector<std::string> found;
  size_t scanned = 0;
  for (const char* folder : {"Source/Levels", "Source/Regions", "Include/Levels", "Include/Regions"}) {
    ASSERT_TRUE(fs::is_directory(root / folder)) << folder;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      ++scanned;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number)
        if (std::regex_search(line, direct))
          found.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(number) + ": " + line);
    }
  }
  EXPECT_GT(scanned, 10u);
  std::string list;
  for (const std::string& f : found) list += "\n  " + f;
  EXPECT_TRUE(found.empty()) << "scenes use mGamePanel; call the panel through mEpisodePanel (IEpisodePanel):" << list;
}

}  // namespace
