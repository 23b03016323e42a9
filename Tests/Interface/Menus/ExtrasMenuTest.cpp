// The extras: guide page keys, page count while the bonus is locked, page
// and chapter navigation, gallery zoom and paging, the bonus lock, and the
// wallpaper sizes.
#include "AppConfig.h"
#include "Interface/WallpaperSetter.h"
#include "MenuTestSupport.h"
#include "Platform/Wallpaper.h"

namespace menutest {
namespace {

TEST(GuideKeys, NameTheScreenshotsOfAPage) {
  struct {
    const wchar_t* key;
    int before[3];
    int after[3];
  } cases[] = {
      {L"12", {5, 6, 7}, {12, 6, 7}},                                          // a number names the first screenshot
      {L"3,8", {0, 0, 9}, {3, 8, 9}},                                          // a list fills the slots in order
      {L"1,2,3,4", {0, 0, 0}, {1, 2, 3}},                                      // at most three
      {L"4-6", {0, 0, 0}, {4, 5, 6}},                                          // a range
      {L"4-9", {0, 0, 0}, {4, 5, 6}},     {L"t_intro", {5, 0, 0}, {0, 0, 0}},  // a text key gives 0 over scr1
  };
  for (const auto& c : cases) {
    int shots[3] = {c.before[0], c.before[1], c.before[2]};
    CExtrasMenu::ParseShots(c.key, shots);
    EXPECT_EQ(std::vector<int>(shots, shots + 3), std::vector<int>(c.after, c.after + 3)) << c.key;
  }
}

TEST(GuideText, EveryLineStartsWithTheMarker) {
  EXPECT_EQ(CExtrasMenu::MarkLines(L"", L"* "), L"");
  EXPECT_EQ(CExtrasMenu::MarkLines(L"one", L"* "), L"* one");
  EXPECT_EQ(CExtrasMenu::MarkLines(L"one\n\ntwo", L"* "), L"* one\n* two");
}

class ExtrasTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    mSavedGuide = ConfigApp.mGuideOn;
    ConfigApp.mGuideOn = 1;
    MakeMenus();
    Make(mExtrasMenu, "ExtrasMenu.xml");
    mCurrentUser.Name = L"Anna";
  }
  void TearDown() override {
    ConfigApp.mGuideOn = mSavedGuide;
    platform::SetWallpaperRunner(nullptr);
    MenuTest::TearDown();
  }
  void Open(int inGame = 0) {
    mExtrasMenu->Show(inGame);
    Finish(mExtrasMenu);
  }
  void Click(float x, float z) {
    ClickAt(x, z, [&] { mExtrasMenu->Update(0.0f, &mMouse); });
  }
  // Writes a layout with "pages" guide pages and reloads the form.
  void UsePages(int pages) {
    std::string xml = "<Form Name=\"ExtrasMenu\" Width=\"1280\" Height=\"960\">\n";
    for (const char* b : {"BLeft", "BRight", "BHome", "B_glava8", "B_bonusniyLevel"})
      xml += std::string("<Button Name=\"") + b + "\" X=\"0\" Z=\"0\" Width=\"10\" Height=\"10\"/>\n";
    for (int i = 0; i < pages; ++i) xml += "<Page Text=\"t" + std::to_string(i) + "\"/>\n";
    xml += "</Form>\n";
    testsupport::WriteFile(mTemp / "Data/Interface/Pages.xml", xml);
    delete mExtrasMenu;
    Make(mExtrasMenu, "Pages.xml");
  }
  int mSavedGuide = 0;
};

TEST_F(ExtrasTest, PagesAreReadInOrderWithTheirScreenshots) {
  const auto& pages = mExtrasMenu->GetPages();
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_EQ(pages[0].shots[0], 1);
  EXPECT_EQ(pages[0].shots[1], 9);  // scr2 from the attribute
  EXPECT_EQ(pages[2].shots[2], 6);
  EXPECT_EQ(pages[4].key, L"t_intro");
}

TEST_F(ExtrasTest, LockedBonusPageCountNeverExceedsThePages) {
  struct {
    int pages, unlocked, count;
  } cases[] = {{5, 0, 5}, {80, 0, 72}, {80, 1, 80}, {0, 0, 0}};
  for (const auto& c : cases) {
    UsePages(c.pages);
    mCurrentUser.BonusUnlocked = c.unlocked;
    Open();
    EXPECT_EQ(mExtrasMenu->GetPageCount(), c.count) << c.pages << " " << c.unlocked;
    EXPECT_FLOAT_EQ(mExtrasMenu->GetChild(L"B_bonusniyLevel")->GetAlpha(), c.unlocked ? 1.0f : 0.5f);
  }
}

TEST_F(ExtrasTest, ChapterJumpsStayInsideThePageList) {
  UsePages(20);  // chapter 8 would be page 65
  mCurrentUser.BonusUnlocked = 1;
  Open();
  ASSERT_EQ(mExtrasMenu->GetChapterList(), 1);
  Click(0.0f, 0.0f);  // every button of this layout sits there; the chapter has no page
  EXPECT_EQ(mExtrasMenu->GetChapterList(), 1);
  EXPECT_LT(mExtrasMenu->GetPage(), 20);

  UsePages(80);
  Open();
  Click(0.0f, 0.0f);
  EXPECT_EQ(mExtrasMenu->GetChapterList(), 0);
  EXPECT_EQ(mExtrasMenu->GetPage(), 65);
}

TEST_F(ExtrasTest, PageButtonsStopAtBothEnds) {
  // BLeft at (-500, -400), BRight at (500, -400), shifted 63 up outside the game.
  mCurrentUser.BonusUnlocked = 1;
  Open();
  Click(-500.0f, -337.0f);
  EXPECT_EQ(mExtrasMenu->GetPage(), 0);
  for (int i = 0; i < 10; ++i) Click(500.0f, -337.0f);
  EXPECT_EQ(mExtrasMenu->GetPage(), 4);
  EXPECT_EQ(mExtrasMenu->GetChild(L"LNomer")->GetText(), L"5");
  Click(-500.0f, -337.0f);
  EXPECT_EQ(mExtrasMenu->GetPage(), 3);
  // The page survives closing and shows again over the game, where the
  // buttons sit at their layout place.
  mExtrasMenu->Close();
  Finish(mExtrasMenu);
  EXPECT_FALSE(mExtrasMenu->GetVisible());
  Open(1);
  EXPECT_EQ(mExtrasMenu->GetPage(), 3);
  Click(-500.0f, -400.0f);
  EXPECT_EQ(mExtrasMenu->GetPage(), 2);
}

TEST_F(ExtrasTest, PageShowsItsScreenshots) {
  Open();
  Click(500.0f, -337.0f);  // page 2: key "2,3"
  EXPECT_EQ(mExtrasMenu->GetShotTexture(0), L"scr002.jpg");
  EXPECT_EQ(mExtrasMenu->GetShotTexture(1), L"scr003.jpg");
}

TEST_F(ExtrasTest, LockedPicturesOpenTheBonusNotice) {
  mCurrentUser.BonusUnlocked = 0;
  Open();
  Click(-300.0f, 420.0f);  // "B1": concept art
  ASSERT_EQ(mExtrasMenu->GetSection(), CExtrasMenu::SECTION_CONCEPT);
  Click(-200.0f, 0.0f);  // the first thumbnail
  EXPECT_TRUE(mBonusDisableMenu->GetVisible());
  EXPECT_EQ(mExtrasMenu->GetGallery(1).selected, -1);
}

TEST_F(ExtrasTest, ZoomedPicturePagesOnAndWraps) {
  mCurrentUser.BonusUnlocked = 1;
  Open();
  Click(-300.0f, 420.0f);
  Click(200.0f, 0.0f);  // the third thumbnail
  ASSERT_EQ(mExtrasMenu->GetGallery(1).selected, 2);
  Idle();
  mExtrasMenu->Update(1.0f, &mMouse);  // fully zoomed
  // A click elsewhere than "BCloseSmall": the next picture; after the last
  // of the thirteen comes the first.
  const int expected[] = {3, 4};
  for (int e : expected) {
    Click(-600.0f, -450.0f);
    EXPECT_EQ(mExtrasMenu->GetGallery(1).selected, e);
  }
  for (int i = 0; i < 8; ++i) Click(-600.0f, -450.0f);
  EXPECT_EQ(mExtrasMenu->GetGallery(1).selected, 12);
  Click(-600.0f, -450.0f);
  EXPECT_EQ(mExtrasMenu->GetGallery(1).selected, 0);
  // "BCloseSmall" zooms out; the close button is inert meanwhile.
  Click(500.0f, 380.0f);
  EXPECT_EQ(mExtrasMenu->GetGallery(1).closing, 1);
  Idle();
  mExtrasMenu->Update(1.0f, &mMouse);
  EXPECT_EQ(mExtrasMenu->GetGallery(1).selected, -1);
  EXPECT_TRUE(mExtrasMenu->GetVisible());
}

TEST_F(ExtrasTest, WithoutTheGuideExtrasOpenOnConceptArt) {
  ConfigApp.mGuideOn = 0;
  delete mExtrasMenu;
  Make(mExtrasMenu, "ExtrasMenu.xml");
  EXPECT_FLOAT_EQ(mExtrasMenu->GetChild(L"B1")->GetPosition3D().x, -200.0f);
  EXPECT_FLOAT_EQ(mExtrasMenu->GetChild(L"B3")->GetPosition3D().x, 200.0f);
  Open();
  EXPECT_EQ(mExtrasMenu->GetSection(), CExtrasMenu::SECTION_CONCEPT);
}

std::vector<std::vector<std::string>> gStarted;
bool Record(const std::vector<std::string>& argv) {
  gStarted.push_back(argv);
  return true;
}

TEST_F(ExtrasTest, WallpaperSizesAreLockedThenSavedAndSet) {
  testsupport::WriteFile(mTemp / "DataLoc/Wallpapers/Q_wallpaper2_1280x800.jpg", "\xFF\xD8\xFF picture");
  gStarted.clear();
  platform::SetWallpaperRunner(&Record);
  setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);

  mCurrentUser.BonusUnlocked = 0;
  Open();
  Click(300.0f, 420.0f);  // "B3": wallpapers
  ASSERT_EQ(mExtrasMenu->GetSection(), CExtrasMenu::SECTION_WALLPAPERS);
  Click(-300.0f, -340.0f);  // wallpaper 2, 1280 x 800
  EXPECT_TRUE(mBonusDisableMenu->GetVisible());
  EXPECT_TRUE(gStarted.empty());

  mBonusDisableMenu->SetVisible(0);
  mCurrentUser.BonusUnlocked = 1;
  Click(-300.0f, -340.0f);
  EXPECT_TRUE(mWallpaperMenu->GetVisible());
  EXPECT_TRUE(mWallpaperMenu->GetChild(L"TextSet")->GetVisible());
  const auto copy = mTemp.Path() / "user/Wallpapers/Q_wallpaper2_1280x800.jpg";
  EXPECT_EQ(testsupport::ReadFile(copy), "\xFF\xD8\xFF picture");
  ASSERT_FALSE(gStarted.empty());
  EXPECT_EQ(gStarted[0][0], "gsettings");
  EXPECT_EQ(gStarted[0].back(), "file://" + copy.string());
  unsetenv("XDG_CURRENT_DESKTOP");
}

TEST(WallpaperNames, IndexAndSizeAreChecked) {
  EXPECT_EQ(WallpaperDataName(1, 0), L"DataLoc\\Wallpapers\\Q_wallpaper1_1024x768.jpg");
  EXPECT_EQ(WallpaperDataName(9, 1), L"DataLoc\\Wallpapers\\Q_wallpaper9_1280x800.jpg");
  for (auto [i, s] : {std::pair{0, 0}, {10, 0}, {1, 2}, {1, -1}, {-3, 1}}) EXPECT_EQ(WallpaperDataName(i, s), L"");
}

}  // namespace
}  // namespace menutest
