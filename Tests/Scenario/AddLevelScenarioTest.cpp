// A new level made from docs/formats.md alone: the blocks of its section
// "Adding a level" are read from the document when the test runs and
// applied, as written, to a copy of the demo (a block tagged "file=PATH" is
// a new file, one tagged "insert=PATH before=TEXT" goes in before the line
// that first holds TEXT). The game then plays the level: the developer
// console's word for it from the gallery's first hall, the click on its
// lantern, and the way back to the hall. Every XML example of the document
// reads as XML.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GalleryJourney.h"
#include "TiXml/TiXml.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";
const fs::path kFormats = KEST_SOURCE_DIR "/docs/formats.md";

struct SDocBlock {
  std::string lang;    // the fence's first word
  std::string file;    // file=PATH: a new file
  std::string insert;  // insert=PATH: an addition to a file
  std::string before;  // before=TEXT: where the addition goes
  std::string text;
  int line = 0;  // of the fence in the document
};

// The value of "key=" in a fence's info string; "before=" takes the rest.
std::string InfoValue(const std::string& info, const std::string& key) {
  const size_t at = info.find(" " + key + "=");
  if (at == std::string::npos) return {};
  const size_t begin = at + key.size() + 2;
  if (key == "before") return info.substr(begin);
  return info.substr(begin, info.find(' ', begin) - begin);
}

// The fenced blocks of the document, or of its section "heading" alone.
std::vector<SDocBlock> Blocks(const std::string& doc, const std::string& heading = "") {
  std::vector<SDocBlock> blocks;
  bool inSection = heading.empty();
  SDocBlock* open = nullptr;
  size_t begin = 0;
  int line = 0;
  while (begin < doc.size()) {
    size_t end = doc.find('\n', begin);
    if (end == std::string::npos) end = doc.size();
    const std::string text = doc.substr(begin, end - begin);
    begin = end + 1;
    ++line;
    if (open) {
      if (text.rfind("```", 0) == 0) {
        open = nullptr;
      } else {
        open->text += text + "\n";
      }
      continue;
    }
    if (!heading.empty() && text.rfind("## ", 0) == 0) inSection = text == "## " + heading;
    if (!inSection || text.rfind("```", 0) != 0) continue;
    SDocBlock b;
    const std::string info = text.substr(3);
    b.lang = info.substr(0, info.find(' '));
    b.file = InfoValue(info, "file");
    b.insert = InfoValue(info, "insert");
    b.before = InfoValue(info, "before");
    b.line = line;
    blocks.push_back(b);
    open = &blocks.back();
  }
  return blocks;
}

// Applies one block to the data tree; false with the reason when it cannot.
bool Apply(const fs::path& root, const SDocBlock& b, std::string& why) {
  if (!b.file.empty()) {
    fs::create_directories((root / b.file).parent_path());
    testsupport::WriteFile(root / b.file, b.text);
    return true;
  }
  if (b.insert.empty() || b.before.empty()) {
    why = "a block of the section names no file (line " + std::to_string(b.line) + ")";
    return false;
  }
  std::string target = testsupport::ReadFile(root / b.insert);
  const size_t at = target.find(b.before);
  if (target.empty() || at == std::string::npos) {
    why = b.insert + " holds no \"" + b.before + "\" (line " + std::to_string(b.line) + ")";
    return false;
  }
  const size_t lineStart = target.rfind('\n', at);
  target.insert(lineStart == std::string::npos ? 0 : lineStart + 1, b.text);
  testsupport::WriteFile(root / b.insert, target);
  return true;
}

}  // namespace

TEST(AddLevelScenario, TheDocumentsLevelIsBuiltAndPlayed) {
  const std::string doc = testsupport::ReadFile(kFormats);
  ASSERT_FALSE(doc.empty()) << kFormats;
  const std::vector<SDocBlock> blocks = Blocks(doc, "Adding a level");
  std::vector<std::string> made;
  for (const SDocBlock& b : blocks) made.push_back(b.file.empty() ? b.insert : b.file);
  // The level's own files are in the section, and nothing of it is left out.
  for (const char* file : {"Data/Level/Back_Lantern.xml", "Data/Models/lantern.qvxm", "Data/Models/lantern.qvxt",
                           "Data/Level/Levels.xml", "DataLoc/Episodes/Gallery.xml"})
    EXPECT_NE(std::find(made.begin(), made.end(), file), made.end()) << file;

  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CDataCopy data(kDemo);
  for (const SDocBlock& b : blocks) {
    std::string why;
    EXPECT_TRUE(Apply(data.Root(), b, why)) << why;
  }
  testsupport::WriteFile(data / "DataLoc/CheatOn", "");

  testsupport::CGameSession game(data.Root());
  wire::PrepareBonusPlayer(game);
  std::string j = wire::IntoGallery(screen);
  j += "key F1\nframes 2\ntext \"Back_Lantern\"\nframes 2\nkey Return\nframes 2\nkey F1\n";
  j += "wait " + std::to_string(wire::kGalleryTravelSeconds + 1.0) + "\n";
  j += wire::ClickObject("T_Lantern", 1.5 + wire::kGalleryTravelSeconds);
  j += "frames 10\nclose\nframes 30\n";
  const testsupport::SGameRun run = game.Run(j, 300);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;

  const std::string log = game.ReadUserFile("log.html");
  const auto trace = game.TraceLines();
  const std::string all = wire::TraceText(trace);
  const size_t inside = wire::TraceIndex(trace, "scene Back_Lantern.xml");
  ASSERT_LT(inside, trace.size()) << all << log;
  const size_t click = wire::TraceIndex(trace, "action Back_Lantern.xml mc_click_lantern 1", inside);
  ASSERT_LT(click, trace.size()) << all;
  EXPECT_LT(wire::TraceIndex(trace, "scene Back_Gallery_1.xml", click), trace.size()) << all;

  for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(log))) ADD_FAILURE() << e;
  for (const char* text : {"Invalid name model", "No find object", "Load object", "Back_Lantern"})
    EXPECT_EQ(log.find(text), std::string::npos) << text << "\n" << log;

  SUserInfo nora;
  ASSERT_TRUE(wire::FindProfile(game, L"Nora", nora)) << log;
  EXPECT_EQ(wire::TaskState(nora, L"find", L"Back_LanternCompleted"), SADANIE_OPEN) << log;
  EXPECT_EQ(nora.Progress.CurrentBack, L"Back_Gallery_1.xml");
}

// An example that does not read would mislead whoever copies it.
TEST(AddLevelScenario, EveryXmlExampleOfTheDocumentReads) {
  const std::string doc = testsupport::ReadFile(kFormats);
  ASSERT_FALSE(doc.empty()) << kFormats;
  int examples = 0;
  for (const SDocBlock& b : Blocks(doc)) {
    if (b.lang != "xml") continue;
    ++examples;
    TiXmlDocument xml;
    EXPECT_TRUE(xml.Parse(b.text)) << "the example at line " << b.line << ": " << xml.ErrorDesc() << "\n" << b.text;
  }
  EXPECT_GT(examples, 0);
}
