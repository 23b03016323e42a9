// The demo's map, journal and library as the demo ships them: the layouts
// of Demo/Data/Interface with the models DemoArt paints, read together.
#include "OverlayTestSupport.h"

namespace overlaytest {
namespace {

// Loads the demo's real layouts, models and English texts together, so that a name that differs
// between them shows up as a failed test. SetUp gathers the shipped sources and the built models
// in a temporary folder, makes it current and only then creates the core and loads the texts. The
// tests fill mCurrentUser and the level lists by hand, open the forms and compare names, routes
// and texts. The expected strings therefore have to change along with the demo's data.
class DemoOverlaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(KEST_SOURCE_DIR) / "Demo";
    const fs::path built = fs::path(KEST_BINARY_DIR) / "demo" / "Data" / "Models";
    // A fatal failure in SetUp keeps the test body from running, so absent models give this
    // message first.
    ASSERT_TRUE(fs::exists(built / "Q_map.QVXT")) << "DemoArt has not painted the overlays";
    fs::create_directories(mTemp / "Data/Interface");
    fs::copy(source / "Data" / "Interface", mTemp / "Data/Interface", fs::copy_options::recursive);
    for (const char* file :
         {"Q_map.QVXM", "Q_map.QVXT", "Q_dnevnik.QVXM", "Q_dnevnik.QVXT", "Q_library.QVXM", "Q_library.QVXT"})
      fs::copy_file(built / file, mTemp / file);
    fs::copy_file(source / "DataLoc" / "Texts" / "texts_en.xml", mTemp / "texts.xml");
    mDir = std::make_unique<testsupport::CCurrentDirGuard>(mTemp.Path());
    mCore = std::make_unique<qvxgame::CGameCore>();
    // The name is relative, so the directory guard has to be in place by now.
    mCore->GetTextManager()->Load(L"texts.xml");
    mCurrentUser = SUserInfo();
  }
  void TearDown() override { mCurrentUser = SUserInfo(); }

  testsupport::CTempDir mTemp{"ui20demo"};
  // Reverse destruction takes the core first, then restores the directory, then removes the
  // folder.
  std::unique_ptr<testsupport::CCurrentDirGuard> mDir;
  std::unique_ptr<qvxgame::CGameCore> mCore;
};

TEST_F(DemoOverlaysTest, TheMapHasTheChaptersLevelsWithMarkersAndRoutesBetweenThem) {
  CTestMap map(mCore.get(), nullptr);
  ASSERT_GE(map.Load(L"Data\\Interface\\Map.xml", 9), 0);
  // The chapter's three places first; the gallery's halls follow.
  ASSERT_GE(map.GetLocationCount(), 3);
  // The order counts: these names are compared by index with the first three locations.
  const wchar_t* const names[] = {L"Back_1", L"Back_Library", L"Back_Garden"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(map.GetLocation(i).Name, names[i]);
    EXPECT_EQ(map.GetLocation(i).SceneFile, std::wstring(L"Data\\Level\\") + names[i] + L".xml");
    EXPECT_NE(map.GetLocation(i).Click, nullptr) << i;
    EXPECT_NE(map.GetLocation(i).Marker, nullptr) << i;
    EXPECT_FALSE(map.GetLocation(i).Text.empty()) << i;
  }
  CBaseLevel hall, library, garden;
  hall.SetName(L"Back_1.xml");
  library.SetName(L"Back_Library.xml");
  garden.SetName(L"Back_Garden.xml");
  CTestEpisode episode;
  // The list points to the local levels above, which have to outlive the episode.
  episode.LevelList = {&hall, &library, &garden};
  // Here the names stand without .xml, while the levels and ActiveLevels carry it.
  mCurrentUser.MapLevels = {L"Back_1", L"Back_Library", L"Back_Garden"};
  // The hint's way out of a scene is the scene object that leads on; from
  // the library to the garden it goes through the hall.
  struct SCase {
    CBaseLevel* from;
    const wchar_t* active;
    const wchar_t* portal;
    int steps;
  };
  // The portal is the first one to take from the current scene, and the steps count the scenes
  // passed on the way. Library to garden gives S_DoorHall and 1, for the hall; neighbours give 0.
  const SCase cases[] = {{&hall, L"Back_Library.xml", L"S_DoorLibrary", 0},
                         {&hall, L"Back_Garden.xml", L"S_ArchGarden", 0},
                         {&library, L"Back_Garden.xml", L"S_DoorHall", 1},
                         {&garden, L"Back_1.xml", L"S_ArchHall", 0}};
  for (const SCase& c : cases) {
    episode.Current = c.from;
    map.ActiveLevels = {c.active};
    EXPECT_EQ(map.FindRoute(&episode), c.portal) << c.portal;
    EXPECT_EQ(map.GetRouteSteps(), c.steps) << c.portal;
  }
}

TEST_F(DemoOverlaysTest, TheJournalShowsItsPagesAndTheLibraryItsScroll) {
  CTestJournal journal(mCore.get(), nullptr);
  ASSERT_GE(journal.Load(L"Data\\Interface\\Dnevnik.xml", 9), 0);
  // The pages have to be set before Open, which builds the page form from them; the first one
  // lands on the left.
  mCurrentUser.JournalPages = {L"p001", L"p002"};
  journal.Open(nullptr);
  ASSERT_NE(journal.GetPageForm(), nullptr);
  EXPECT_EQ(journal.GetPageForm()->GetChild(L"Left")->GetText(), L"The tide came in early today.");

  CTestLibrary library(mCore.get(), nullptr);
  ASSERT_GE(library.Load(L"Data\\Interface\\Library.xml", 9), 0);
  for (int slot = 0; slot < CLibrary::kScrollCount; ++slot) EXPECT_TRUE(library.HasScrollClick(slot)) << slot;
  CTestDataWindow window(mCore.get(), nullptr);
  ASSERT_GE(window.Load(L"Data\\Interface\\DataWindow.xml", 9), 0);
  window.Show(0.0f, 0.0f, 0.0f, 1, 1);
  // The text comes from texts_en.xml, loaded in SetUp under the name texts.xml.
  EXPECT_EQ(window.GetChild(L"Text")->GetText(), L"A scroll about the tower by the shore.");
  EXPECT_TRUE(window.GetImage(1)->GetVisible());
}

}  // namespace
}  // namespace overlaytest
