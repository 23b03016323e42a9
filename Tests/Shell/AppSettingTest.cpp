/*
 * Exercises how video and game settings travel between global variables and an ini file, and how
 * the user data folder is built. The fixture points the globals at a temporary folder, since the
 * settings functions find their path and desktop-size defaults there and not in arguments. Tests
 * then write and read back, or plant file text by hand, and check the globals, the raw text or the
 * log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppConfig.h"
#include "AppSetting.h"
#include "Globals.h"
#include "Support/TestSupport.h"
#include "WinMain.h"
#include "qvxcore/Log.h"

namespace {

// Sets an environment variable for one scope and puts the former state back in the destructor.
// mHad keeps a variable that was set to nothing apart from one that was not set, so the latter is
// unset again.
class CEnvGuard {
 public:
  CEnvGuard(const char* name, const std::string& value) : mName(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid after the change.
    if (const char* old = std::getenv(name)) mOld = old, mHad = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~CEnvGuard() {
    if (mHad)
      ::setenv(mName.c_str(), mOld.c_str(), 1);
    else
      ::unsetenv(mName.c_str());
  }

 private:
  std::string mName;
  std::string mOld;
  bool mHad = false;
};

// A user data folder with a settings file name, as start-up leaves them.
class Settings : public ::testing::Test {
 protected:
  // The reset zeroes the desktop size, so it has to come before the assignments. 1600 x 900 is
  // later the expected size wherever the file gives no usable one.
  void SetUp() override {
    ResetGlobals();
    mUserDataFolder = mDir.Path().wstring();
    mIniName = L"game.ini";
    mDesktopWidth = 1600;
    mDesktopHeight = 900;
  }
  void TearDown() override {
    mUserDataFolder.clear();
    mIniName.clear();
  }
  std::string Ini() const { return testsupport::ReadFile(mDir / "game.ini"); }
  testsupport::CTempDir mDir{"settings"};
};

TEST_F(Settings, FirstRunCreatesTheFileAndStartsFullScreenAtTheDesktopSize) {
  ReadVideoSettings();
  EXPECT_TRUE(std::filesystem::exists(mDir / "game.ini"));
  EXPECT_EQ(mRenderParams.fullScreen, 1);
  EXPECT_EQ(mRenderParams.width, 1600);
  EXPECT_EQ(mRenderParams.height, 900);
  EXPECT_EQ(mRenderParams.wide, 0);
  EXPECT_EQ(mRenderParams.antialiasing, 0);
  EXPECT_EQ(mRenderParams.adapter, 1);
  EXPECT_EQ(mRenderParams.format, 22);
  EXPECT_EQ(mRenderParams.refreshRate, 0) << "left to the mode search";
  EXPECT_EQ(mRenderParams.reserved, 0);

  // Starts non-empty to show that a missing name clears the caller's string and does not just
  // leave it alone.
  std::wstring player = L"stale";
  ReadGameSettings(player);
  EXPECT_TRUE(player.empty());
  EXPECT_EQ(mSoundVolume, 1.0f);
  EXPECT_EQ(mMusikVolume, 1.0f);
  EXPECT_EQ(mEffectVolume, 1.0f);
}

TEST_F(Settings, VideoSectionIsWrittenInOrderAndRefreshRateIsNeverRead) {
  mRenderParams.antialiasing = 2;
  mRenderParams.fullScreen = 0;
  mRenderParams.width = 1280;
  mRenderParams.height = 960;
  mRenderParams.refreshRate = 75;
  mRenderParams.wide = 1;
  WriteVideoSettings();
  const std::string text = Ini();
  const char* keys[] = {"Antialising=2", "FullScreen=0", "Width=1280", "Height=960", "RefreshRate=75", "Wide=1"};
  size_t at = text.find("[Video]");
  ASSERT_NE(at, std::string::npos) << text;
  // Each search starts where the previous key was found, so a key written too early is missed:
  // with Height before Width, looking for Height from Width's position would give npos.
  for (const char* key : keys) {
    size_t next = text.find(key, at);
    ASSERT_NE(next, std::string::npos) << key << "\n" << text;
    at = next;
  }
  // Zeroed so that the values below must come from the file. The file holds RefreshRate=75, yet
  // the field has to stay 0.
  mRenderParams = ZeroRenderParams();
  ReadVideoSettings();
  EXPECT_EQ(mRenderParams.antialiasing, 2);
  EXPECT_EQ(mRenderParams.fullScreen, 0);
  EXPECT_EQ(mRenderParams.width, 1280);
  EXPECT_EQ(mRenderParams.height, 960);
  EXPECT_EQ(mRenderParams.wide, 1);
  EXPECT_EQ(mRenderParams.refreshRate, 0);
}

TEST_F(Settings, GameSectionKeepsVolumesWithSixDecimalsAndThePlayer) {
  mSoundVolume = 0.75f;
  mMusikVolume = 0.0f;
  mEffectVolume = 1.0f;
  WriteVideoSettings();
  WriteGameSettings(L"Mira");
  const std::string text = Ini();
  EXPECT_NE(text.find("SoundVolume=0.750000"), std::string::npos) << text;
  EXPECT_NE(text.find("MusikVolume=0.000000"), std::string::npos) << text;
  EXPECT_NE(text.find("[Video]"), std::string::npos) << "both sections live in one file";
  // 0.5 matches none of the stored volumes 0.75, 0 and 1, so a volume that was not read back would
  // show.
  mSoundVolume = mMusikVolume = mEffectVolume = 0.5f;
  std::wstring player;
  ReadGameSettings(player);
  EXPECT_EQ(player, L"Mira");
  EXPECT_FLOAT_EQ(mSoundVolume, 0.75f);
  EXPECT_FLOAT_EQ(mMusikVolume, 0.0f);
  EXPECT_FLOAT_EQ(mEffectVolume, 1.0f);
}

TEST_F(Settings, FloatsAndNamesFollowTheProfileRules) {
  // The section and the first key are in lower case and still have to match: SoundVolume becomes 0
  // from "abc", where a key not found would give the default 1. The 250-letter name must come back
  // cut to 199.
  testsupport::WriteFile(mDir / "game.ini", "[game]\nsoundvolume=abc\nMusikVolume=\nEffectVolume=0.25xyz\nPlayerName=" +
                                                std::string(250, 'n') + "\n");
  std::wstring player;
  ReadGameSettings(player);
  EXPECT_EQ(mSoundVolume, 0.0f) << "not a number";
  EXPECT_EQ(mMusikVolume, 1.0f) << "empty gives the default";
  EXPECT_FLOAT_EQ(mEffectVolume, 0.25f) << "the leading number counts";
  EXPECT_EQ(player.size(), 199u);
}

TEST_F(Settings, WritesReplaceTheFileWholeAndLeaveNoTemporary) {
  WriteVideoSettings();
  WriteGameSettings(L"A");
  WriteGameSettings(L"B");
  // A temporary file left beside game.ini by one of the writes would raise this count to 2.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(mDir.Path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u);
  const std::string text = Ini();
  EXPECT_EQ(text.find("PlayerName=A"), std::string::npos);
  EXPECT_NE(text.find("PlayerName=B"), std::string::npos);
}

// With no folder there is no path, and a read then gives 0 instead of the caller's default: 5 and
// 1.0 are passed in and must not come back.
TEST(IniFileWithoutPath, DoesNothingAndReturnsZero) {
  ResetGlobals();
  mUserDataFolder.clear();
  CIniFile ini;
  EXPECT_EQ(ini.ReadInt(L"Video", L"Width", 5), 0);
  EXPECT_EQ(ini.ReadFloat(L"Game", L"SoundVolume", 1.0f), 0.0f);
  EXPECT_FALSE(ini.WriteInt(L"Video", L"Width", 5));
}

// The user data folder: the application-data folder, "Wexmor", then the
// configured save folder only when it is one plain folder name.
TEST(UserDataFolder, SaveFolderMustBeOnePlainName) {
  struct SCase {
    const wchar_t* saveDir;
    bool used;
  } cases[] = {{L"", false},          {L"AmberSave", true}, {L"../Elsewhere", false}, {L"..", false},
               {L".", false},         {L"a/b", false},      {L"a\\b", false},         {L"/tmp/x", false},
               {L"C:\\Games", false}, {L"C:", false},       {L"Save Games 2", true}};
  for (const SCase& c : cases) {
    testsupport::CTempDir home("appdata");
    CEnvGuard env("XDG_DATA_HOME", home.Path().string());
    CAppConfig saved = ConfigApp;
    ConfigApp.mSaveDir = c.saveDir;
    std::wstring rejected;
    ASSERT_TRUE(BuildUserDataFolder(rejected));
    const std::wstring base = home.Path().wstring() + L"/Wexmor";
    if (c.used) {
      EXPECT_EQ(mUserDataFolder, base + L"/" + c.saveDir);
      EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(mUserDataFolder)));
      EXPECT_TRUE(rejected.empty());
    } else {
      EXPECT_EQ(mUserDataFolder, base) << std::filesystem::path(c.saveDir).string();
      EXPECT_EQ(rejected, c.saveDir);
      // Counts through the whole home, not just Wexmor: "../Elsewhere" taken literally would make
      // a folder next to Wexmor and give 2 entries.
      size_t entries = 0;
      for (const auto& e : std::filesystem::recursive_directory_iterator(home.Path())) {
        (void)e;
        ++entries;
      }
      EXPECT_EQ(entries, 1u) << "only Wexmor itself was made";
    }
    ConfigApp = saved;
  }
}

}  // namespace

// Hand-edited or damaged settings: each value outside what it can mean is
// logged and replaced by the key's default, the others are kept.
TEST_F(Settings, AbsurdValuesAreLoggedAndReplacedByTheirDefaults) {
  testsupport::CTempDir logDir{"settings-log"};
  qvxcore::InitDebugSystem(logDir.Path().wstring().c_str(), L"log.html");
  // nan is a case of its own: comparing it with a lower or an upper limit is false both times, so
  // such a pair of tests alone would let it through.
  testsupport::WriteFile(mDir / "game.ini",
                         "[Video]\nAntialising=-3\nFullScreen=7\nWidth=99999999\nHeight=-5\nWide=1\n"
                         "[Game]\nSoundVolume=nan\nMusikVolume=1e30\nEffectVolume=-4\nPlayerName=Mira\n");
  ReadVideoSettings();
  std::wstring player;
  ReadGameSettings(player);
  qvxcore::ReleaseDebugSystem();
  EXPECT_EQ(mRenderParams.antialiasing, 0);
  EXPECT_EQ(mRenderParams.fullScreen, 1);
  EXPECT_EQ(mRenderParams.width, 1600);
  EXPECT_EQ(mRenderParams.height, 900);
  EXPECT_EQ(mRenderParams.wide, 1) << "a value in range stays";
  EXPECT_EQ(mSoundVolume, 1.0f);
  EXPECT_EQ(mMusikVolume, 1.0f);
  EXPECT_EQ(mEffectVolume, 1.0f);
  EXPECT_EQ(player, L"Mira");
  const std::string log = testsupport::ReadFile(logDir / "log.html");
  // The log has to show each rejected entry with its text as it stood in the file, such as "1e30",
  // not as a reformatted number.
  for (const char* key : {"Antialising=-3", "FullScreen=7", "Width=99999999", "Height=-5", "SoundVolume=nan",
                          "MusikVolume=1e30", "EffectVolume=-4"})
    EXPECT_NE(log.find(key), std::string::npos) << key << " not logged:\n" << log;
  EXPECT_EQ(log.find("Wide="), std::string::npos) << log;
}
