// The wallpaper setter: desktop commands as argument vectors, the copy in
// the user data folder, deferral in full screen, and refused names.
#include "Interface/WallpaperSetter.h"
#include "MenuTestSupport.h"
#include "Platform/Wallpaper.h"

namespace menutest {
namespace {

// Follows a wallpaper from its name to the desktop's own commands. The first test looks only at
// the argument vectors built for each desktop; the others call the setter with a runner that
// counts commands in place of starting them. SetWallpaper copies the picture to the user folder
// and then runs the commands, or in full screen keeps the name in mPendingWallpaper until a later
// call with true as its last argument applies it. The desktop is chosen by the environment
// variable XDG_CURRENT_DESKTOP, which the tests set or unset themselves.
TEST(WallpaperCommands, EachDesktopGetsItsOwnArgumentVectors) {
  using V = std::vector<std::vector<std::string>>;
  const std::string file = "/home/a b/Q_wallpaper1_1024x768.jpg";
  const V gnome = platform::WallpaperCommands("ubuntu:GNOME", file, platform::EWallpaperStyle::Stretch);
  // The variable may hold several names parted by colons, and GNOME is found among them. It takes
  // three commands, the last of which sets the style.
  ASSERT_EQ(gnome.size(), 3u);
  // GNOME wants a URI, so the space in the path becomes %20.
  EXPECT_EQ(gnome[0], (std::vector<std::string>{"gsettings", "set", "org.gnome.desktop.background", "picture-uri",
                                                "file:///home/a%20b/Q_wallpaper1_1024x768.jpg"}));
  EXPECT_EQ(gnome[2].back(), "stretched");
  EXPECT_EQ(platform::WallpaperCommands("GNOME", file, platform::EWallpaperStyle::Tile)[2].back(), "wallpaper");
  EXPECT_EQ(platform::WallpaperCommands("MATE", file, platform::EWallpaperStyle::Center)[0].back(), file);
  EXPECT_EQ(platform::WallpaperCommands("KDE", file, platform::EWallpaperStyle::Stretch),
            (V{{"plasma-apply-wallpaperimage", file}}));
  // An empty list means there is nothing to run: for a desktop that is unnamed or unknown, and for
  // a path that is not absolute.
  EXPECT_TRUE(platform::WallpaperCommands("", file, platform::EWallpaperStyle::Stretch).empty());
  EXPECT_TRUE(platform::WallpaperCommands("sway", file, platform::EWallpaperStyle::Stretch).empty());
  EXPECT_TRUE(platform::WallpaperCommands("GNOME", "relative.jpg", platform::EWallpaperStyle::Stretch).empty());
  // A quote or a semicolon in the path stays inside its argument.
  const V odd = platform::WallpaperCommands("KDE", "/tmp/x';rm -rf ~.jpg", platform::EWallpaperStyle::Stretch);
  // Two elements remain, the program and the whole path, so nothing in the path has been split off
  // as a further argument.
  EXPECT_EQ(odd[0].size(), 2u);
}

// The runner is a plain function without state of its own, so its count lives here and SetUp sets
// it back to 0.
int gRuns = 0;
bool Count(const std::vector<std::string>&) {
  ++gRuns;
  // Reporting success lets the setter go on as if the desktop had accepted the command.
  return true;
}

class WallpaperTest : public MenuTest {
 protected:
  void SetUp() override {
    // The base comes first, since the form needs its core and the picture its temporary folder.
    MenuTest::SetUp();
    Make(mWallpaperMenu, "Notice.xml");
    // The content is no real picture; it is only compared byte for byte with the copy.
    testsupport::WriteFile(mTemp / "DataLoc/Wallpapers/Q_wallpaper4_1024x768.jpg", "JPEG4");
    gRuns = 0;
    platform::SetWallpaperRunner(&Count);
  }
  void TearDown() override {
    // The runner and the environment belong to the whole process and would otherwise carry over
    // into the next test.
    platform::SetWallpaperRunner(nullptr);
    unsetenv("XDG_CURRENT_DESKTOP");
    MenuTest::TearDown();
  }
};

TEST_F(WallpaperTest, PlainFileNamesOnly) {
  const std::vector<uint8_t> bytes{1, 2, 3};
  // Refused are a way to the parent folder, a leading dot, a slash, an empty name and a space.
  for (const wchar_t* bad : {L"../x.jpg", L".hidden.jpg", L"a/b.jpg", L"", L"a b.jpg"}) {
    const auto r = platform::SetDesktopWallpaper(bytes, mUserDataFolder, bad, platform::EWallpaperStyle::Stretch);
    EXPECT_FALSE(r.copied) << bad;
  }
  EXPECT_FALSE(std::filesystem::exists(mTemp / "x.jpg"));
}

TEST_F(WallpaperTest, UnknownDesktopKeepsTheCopyAndTheNoticeSaysSo) {
  unsetenv("XDG_CURRENT_DESKTOP");
  SetWallpaper(WallpaperDataName(4, 0), 0, false);
  // The second argument of WallpaperDataName picks the size: 0 stands for 1024x768 here, and 1 for
  // 1280x800 in the full screen test.
  EXPECT_EQ(testsupport::ReadFile(mTemp / "user/Wallpapers/Q_wallpaper4_1024x768.jpg"), "JPEG4");
  EXPECT_EQ(gRuns, 0);
  EXPECT_FALSE(WasWallpaperApplied());
  ASSERT_TRUE(mWallpaperMenu->GetVisible());
  EXPECT_FALSE(mWallpaperMenu->GetChild(L"TextSet")->GetVisible());
  EXPECT_TRUE(mWallpaperMenu->GetChild(L"TextSaved")->GetVisible());
}

TEST_F(WallpaperTest, NamesOutsideTheWallpapersAreRefused) {
  // With a desktop that has commands, a count of 0 below can only come from the refused name.
  setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
  // This file exists, so its refusal is not due to a missing file.
  testsupport::WriteFile(mTemp / "DataLoc/config.xml", "<Config/>");
  for (const wchar_t* bad :
       {L"DataLoc\\config.xml", L"..\\..\\etc\\passwd", L"DataLoc\\Wallpapers\\Q_wallpaper10_1024x768.jpg"}) {
    // Without this the message of the former name would satisfy the check for the next one.
    qvxcore::ClearRecentLogEntries();
    SetWallpaper(bad, 0, false);
    EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"Not a wallpaper")) << bad;
  }
  EXPECT_EQ(gRuns, 0);
  EXPECT_FALSE(mWallpaperMenu->GetVisible());
}

TEST_F(WallpaperTest, FullScreenDefersUntilTheApplicationApplies) {
  setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
  int fs = 1;
  const long opened = mCore->GetWindow()->Init(L"QVX Class name", L"Wallpaper", 104, 1280, 960, &fs,
                                               [](void*, unsigned, uintptr_t, intptr_t) -> intptr_t { return 0; });
  // Both full screen tests need a window that really is full screen, so they are skipped where it
  // cannot be had.
  if (opened < 0 || !mCore->GetWindow()->IsFullScreen()) GTEST_SKIP() << "the headless window cannot go full screen";
  testsupport::WriteFile(mTemp / "DataLoc/Wallpapers/Q_wallpaper5_1280x800.jpg", "JPEG5");
  SetWallpaper(WallpaperDataName(4, 0), 0, false);
  SetWallpaper(WallpaperDataName(5, 1), 0, false);  // replaces the pending one
  EXPECT_EQ(mPendingWallpaper, WallpaperDataName(5, 1));
  EXPECT_EQ(gRuns, 0);
  EXPECT_TRUE(mWallpaperMenu->GetVisible());
  // Hidden by hand, so that the last check can tell whether applying shows the notice again.
  mWallpaperMenu->SetVisible(0);

  SetWallpaper(mPendingWallpaper, 0, true);
  EXPECT_TRUE(mPendingWallpaper.empty());
  // GNOME's three commands ran once, for the second choice alone; applying both would have given
  // 6.
  EXPECT_EQ(gRuns, 3);
  EXPECT_TRUE(WasWallpaperApplied());
  EXPECT_FALSE(mWallpaperMenu->GetVisible());  // an application later shows nothing
}

// Chosen in full screen, the wallpaper waits; the notice says it will be
// set only where the desktop has a way for the game to set it.
TEST_F(WallpaperTest, TheFullScreenNoticeSaysSetOnlyWhereTheDesktopCanBeReached) {
  int fs = 1;
  const long opened = mCore->GetWindow()->Init(L"QVX Class name", L"Wallpaper", 104, 1280, 960, &fs,
                                               [](void*, unsigned, uintptr_t, intptr_t) -> intptr_t { return 0; });
  if (opened < 0 || !mCore->GetWindow()->IsFullScreen()) GTEST_SKIP() << "the headless window cannot go full screen";
  const struct {
    const char* desktop;  // null: none named
    bool set;
  } cases[] = {{"GNOME", true}, {"KDE", true}, {"sway", false}, {nullptr, false}};
  for (const auto& c : cases) {
    if (c.desktop)
      setenv("XDG_CURRENT_DESKTOP", c.desktop, 1);
    else
      unsetenv("XDG_CURRENT_DESKTOP");
    // Each case starts with the notice hidden, so its visibility below comes from this call.
    mWallpaperMenu->SetVisible(0);
    SetWallpaper(WallpaperDataName(4, 0), 0, false);
    const char* label = c.desktop ? c.desktop : "none";
    EXPECT_EQ(mPendingWallpaper, WallpaperDataName(4, 0)) << label;
    ASSERT_TRUE(mWallpaperMenu->GetVisible()) << label;
    EXPECT_EQ(mWallpaperMenu->GetChild(L"TextSet")->GetVisible() != 0, c.set) << label;
    EXPECT_EQ(mWallpaperMenu->GetChild(L"TextSaved")->GetVisible() != 0, !c.set) << label;
  }
  // Even GNOME and KDE ran nothing, because the choice is still waiting.
  EXPECT_EQ(gRuns, 0);
  mPendingWallpaper.clear();
}

}  // namespace
}  // namespace menutest
