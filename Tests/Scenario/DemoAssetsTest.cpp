// The demo's data against the built demo tree: every picture, model, sound
// and clip file the data names is there where the game looks for it, every
// sound a form names is in the sound lists, and a run into the chapter that
// opens the journal, the map and the library scroll asks the sound system
// for no sound it does not know.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "AppConfig.h"
#include "Scenario/ChapterJourney.h"
#include "Scenario/WireJournal.h"
#include "Support/GameRun.h"
#include "Support/TestSupport.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/BaseParamInitEmiter.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;
const fs::path kDemo = fs::path(KEST_BINARY_DIR) / "demo";

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// What kind of file a name is, by its ending; FT_ANY for none of ours.
int KindOf(const std::string& name) {
  const std::string l = Lower(name);
  for (const char* e : {".png", ".jpg", ".jpeg", ".tga", ".dds", ".bmp"})
    if (EndsWith(l, e)) return qvxfile::FT_TEXTURE;
  for (const char* e : {".qvxm", ".qvxt"})
    if (EndsWith(l, e)) return qvxfile::FT_MODEL;
  for (const char* e : {".wav", ".ogg"})
    if (EndsWith(l, e)) return qvxfile::FT_SOUND;
  if (EndsWith(l, ".ogv")) return qvxfile::FT_VIDEO;
  return qvxfile::FT_ANY;
}

// A file name the data gives, and where.
struct SReference {
  std::string name;
  std::string where;  // file of the demo tree, and the attribute or key
  int kind;
};

// Every attribute value of the demo's XML files that names a file, and every
// picture a model file names.
std::vector<SReference> References() {
  std::vector<SReference> out;
  const std::regex attribute(R"re(([A-Za-z_][A-Za-z0-9_]*)\s*=\s*"([^"]*)")re");
  for (const auto& entry : fs::recursive_directory_iterator(kDemo)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = Lower(entry.path().extension().string());
    const std::string rel = fs::relative(entry.path(), kDemo).string();
    if (ext == ".xml") {
      const std::string text = testsupport::ReadFile(entry.path());
      for (auto it = std::sregex_iterator(text.begin(), text.end(), attribute); it != std::sregex_iterator(); ++it) {
        std::string value = (*it)[2];
        // A model animation's set is named from the animation folder.
        if ((*it)[1] == "NameAnimXml") value = "Data\\Animation\\" + value;
        // The ending of a numbered series' names (".png") names no file itself.
        if (!value.empty() && value[0] == '.') continue;
        if (const int kind = KindOf(value); kind != qvxfile::FT_ANY)
          out.push_back({value, rel + " " + std::string((*it)[1]), kind});
      }
    } else if (ext == ".qvxm" || ext == ".qvxt") {
      const std::string text = testsupport::ReadFile(entry.path());
      // Plain search, not a regular expression: an embedded buffer's uri runs
      // to tens of thousands of characters, deeper than the library's
      // matcher can recurse.
      for (size_t at = text.find("\"uri\""); at != std::string::npos; at = text.find("\"uri\"", at + 5)) {
        const size_t open = text.find('"', text.find(':', at + 5));
        const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
        if (close == std::string::npos) break;
        const std::string value = text.substr(open + 1, close - open - 1);
        if (value.rfind("data:", 0) != 0) out.push_back({value, rel + " uri", qvxfile::FT_TEXTURE});
      }
    }
  }
  return out;
}

class CDemoAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kDemo / "DataLoc" / "config.xml")) << kDemo;
    ASSERT_GE(mFiles.Init(kDemo.wstring()), 0);
    ASSERT_TRUE(mConfig.Load(L"DataLoc\\config.xml"));
    ASSERT_TRUE(mConfig.InitFileSystem(&mFiles, L"en"));
  }

  // Found as the game finds it: as given, in a search folder of its kind, or
  // beside the file that names it (a sound list's bare names, an emitter's).
  bool Found(const SReference& r) const {
    if (mFiles.FileExist(Wide(r.name), r.kind)) return true;
    const fs::path from = fs::path(r.where.substr(0, r.where.find(' '))).parent_path();
    std::string name = r.name;
    std::replace(name.begin(), name.end(), '\\', '/');
    return mFiles.FileExist(Wide((from / name).string()), r.kind);
  }

  // The names of the demo's sound lists.
  std::set<std::string> ListedSounds() const {
    std::set<std::string> names;
    const std::regex entry(R"re(<Sound\s[^>]*Name\s*=\s*"([^"]*)")re", std::regex::icase);
    for (const char* list : {"DataLoc/Sounds/Sounds.xml", "DataLoc/SoundsQJ/Sounds.xml"}) {
      const std::string text = testsupport::ReadFile(kDemo / list);
      for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
        names.insert(Lower((*it)[1]));
    }
    return names;
  }

  qvxfile::CFileSystem mFiles;
  CAppConfig mConfig;
};

TEST_F(CDemoAssets, EveryFileTheDataNamesIsInTheBuiltTree) {
  const std::vector<SReference> refs = References();
  // Pictures, models, sounds and the clip are all named somewhere.
  std::map<int, int> kinds;
  for (const SReference& r : refs) ++kinds[r.kind];
  for (int kind : {qvxfile::FT_TEXTURE, qvxfile::FT_MODEL, qvxfile::FT_SOUND, qvxfile::FT_VIDEO})
    EXPECT_GT(kinds[kind], 0) << "no file of kind " << kind << " named: the scan found nothing to check";
  for (const SReference& r : refs) EXPECT_TRUE(Found(r)) << r.where << " names " << r.name;
}

// The textures the engine's emitters fall back on are in the demo, and are
// glints: nothing at their edges, bright in the middle. A particle drawn
// with a missing or square texture shows as a white square.
TEST_F(CDemoAssets, TheEmittersDefaultTexturesAreSoftGlints) {
  const qvxgame::CBaseParamInitEmiter defaults[] = {
      qvxgame::CBaseParamInitEmiter::ClickAreaGlint({}, {}),
      qvxgame::CBaseParamInitEmiter::TakeSparkle({}, qvxmath::Rect2(-1.0f, -1.0f, 1.0f, 1.0f))};
  for (const auto& emitter : defaults) {
    const std::string name(emitter.mTextureFile.begin(), emitter.mTextureFile.end());
    SCOPED_TRACE(name);
    ASSERT_TRUE(mFiles.FileExist(emitter.mTextureFile, qvxfile::FT_TEXTURE));
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load((kDemo / "Data/Textures" / name).c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    int edge = 0;
    for (int i = 0; i < w; ++i)
      edge = std::max({edge, int(px[(0 * w + i) * 4 + 3]), int(px[((h - 1) * w + i) * 4 + 3]),
                       int(px[(i % h * w) * 4 + 3]), int(px[(i % h * w + w - 1) * 4 + 3])});
    const unsigned char* centre = &px[((h / 2) * w + w / 2) * 4];
    EXPECT_EQ(edge, 0) << "the edge of the particle's square shows";
    EXPECT_GT(centre[3], 200);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 3 * 180) << "a glint is bright";
    stbi_image_free(px);
  }
}

TEST_F(CDemoAssets, EverySoundAFormNamesIsInTheSoundList) {
  const std::set<std::string> listed = ListedSounds();
  ASSERT_FALSE(listed.empty());
  // The overlays' and the panel's sounds the game asks for by name.
  for (const char* name : {"I_Otkrytie_dnevnika", "I_Zakrytie_dnevnika", "I_Perehod_na_kartu", "I_Zakrytie_karty",
                           "I_Svitok_open", "I_Svitok_close", "I_Kolektciya_open", "I_Kolektciya_close"})
    EXPECT_TRUE(listed.count(Lower(name))) << name;
  // Attributes of the data that name a sound (SoundOpen, SoundClose, ...).
  const std::regex attribute(R"re(([A-Za-z_]*Sound[A-Za-z_]*)\s*=\s*"([^"]+)")re");
  int named = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kDemo / "Data")) {
    if (!entry.is_regular_file() || Lower(entry.path().extension().string()) != ".xml") continue;
    const std::string text = testsupport::ReadFile(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), attribute); it != std::sregex_iterator(); ++it) {
      const std::string value = (*it)[2];
      if (KindOf(value) != qvxfile::FT_ANY) continue;  // a file, checked above
      ++named;
      EXPECT_TRUE(listed.count(Lower(value))) << entry.path().filename() << " " << (*it)[1] << " names " << value;
    }
  }
  EXPECT_GT(named, 0);
}

// The sound system's "Sound NAME not found." entries of a log.
std::vector<std::string> UnknownSounds(const std::string& soundLog) {
  std::vector<std::string> out;
  for (const std::string& e : testsupport::LogEntries(soundLog))
    if (e.find("Sound ") != std::string::npos && e.find(" not found") != std::string::npos) out.push_back(e);
  return out;
}

TEST(DemoAssetsRun, TheChapterAndItsOverlaysAskForNoUnknownSound) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  std::string j = wire::IntoHall(screen);
  j += wire::OpenDesk(screen) + wire::TakeLetter(screen) + wire::CloseCloseUp(screen);
  j += screen.Click(-440, -310) + wire::Wait(3);  // the journal
  j += screen.Click(-350, -310) + wire::Wait(4);  // the map, from the open journal
  j += screen.Click(-350, -310) + wire::Wait(4);  // the map closed
  // In the library: the scroll standing by the shelf (Data/Level/Back_Library.xml)
  // goes into the scroll library, which the panel's scroll button opens.
  j += wire::HallToLibrary(screen) + wire::Wait(3);
  j += wire::ClickAt(screen, -260, -60, 3);
  j += screen.Click(-350, -360) + wire::Wait(3);  // the scroll library
  j += screen.Click(-350, -360) + wire::Wait(3);
  j += "close\n";
  testsupport::CGameSession game(kDemo);
  const testsupport::SGameRun run = game.Run(j, 300);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string log = game.ReadUserFile("log.html");
  ASSERT_TRUE(wire::HasEntry(game.TraceLines(), "episode Chapter1 started")) << log;
  const std::string soundLog = game.ReadUserFile("soundlog.html");
  ASSERT_FALSE(soundLog.empty());
  const std::vector<std::string> unknown = UnknownSounds(soundLog);
  std::string all;
  for (const std::string& e : unknown) all += e + "\n";
  EXPECT_TRUE(unknown.empty()) << all;
}

}  // namespace
