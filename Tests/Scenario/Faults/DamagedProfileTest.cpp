// Damaged profile files in the Users folder of the real game: each is named
// once in the log, the main menu reports it in its notice, and once the
// player has closed the notice the file is gone; the other profiles load as
// they were and one of them becomes the current player.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "Logic/BinaryStream.h"
#include "Logic/ProfileFileName.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "Scenario/WireJournal.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";

// The damaged-profile notice's "BOk" within the form at rest.
constexpr float kNoticeOkX = 0.0f, kNoticeOkZ = -60.0f;

SUserInfo Profile(const std::wstring& name, float volume) {
  SUserInfo p;
  p.Name = name;
  p.SoundVolume = volume;
  p.EpisodName = L"Chapter1";
  return p;
}

std::string Bytes(const SUserInfo& p) {
  CBinaryWriter w;
  p.Write(w);
  return std::string(w.Data().begin(), w.Data().end());
}

enum class EDamage { CutShort, Garbage, Empty, OtherVersion };

struct SDamagedCase {
  const char* label;
  EDamage damage;
};

void PrintTo(const SDamagedCase& c, std::ostream* os) { *os << c.label; }

std::string Damaged(EDamage d) {
  const std::string whole = Bytes(Profile(L"Nora", 0.5f));
  switch (d) {
    case EDamage::CutShort:
      return whole.substr(0, whole.size() / 2);
    case EDamage::Garbage: {
      std::string g(whole.size(), '\0');
      for (size_t i = 0; i < g.size(); ++i) g[i] = static_cast<char>((i * 131u + 7u) & 0xFF);
      return g;
    }
    case EDamage::Empty:
      return std::string();
    case EDamage::OtherVersion: {
      std::string v = whole;
      v[0] = 1;  // a format version this game does not read
      return v;
    }
  }
  return whole;
}

class DamagedProfile : public testing::TestWithParam<SDamagedCase> {
 protected:
  // Two good profiles and a damaged one; the settings name the damaged one
  // as the last player.
  void SetUp() override {
    mScreen = wire::ProbeScreen(kDemo);
    ASSERT_TRUE(mScreen.Valid());
    CUserManager setup(mGame.UserDataFolder().wstring());
    setup.Load();
    setup.Save(Profile(L"Ivo", 0.25f));
    setup.Save(Profile(L"Mara", 0.75f));
    for (const wchar_t* name : {L"Ivo", L"Mara"}) mGood.push_back(ReadProfile(name));
    testsupport::WriteFile(Users() / "Nora.dat", Damaged(GetParam().damage));
    testsupport::WriteFile(mGame.UserDataFolder() / "game.ini", "[Game]\nPlayerName=Nora\n");
  }
  fs::path Users() const { return mGame.UserDataFolder() / "Users"; }
  std::string ReadProfile(const wchar_t* name) const {
    return testsupport::ReadFile(Users() / ProfileFileNameFor(name));
  }
  std::string ToMenuJournal(bool confirm) const {
    std::string j = wire::ToMainMenu() + "frames 120\n";
    if (confirm) j += mScreen.ClickInForm(kNoticeOkX, kNoticeOkZ) + "frames 120\n";
    return j + "close\nframes 30\n";
  }
  static int Count(const std::vector<std::string>& entries, const std::string& text) {
    int n = 0;
    for (const auto& e : entries) n += e.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  wire::CScreen mScreen{""};
  testsupport::CGameSession mGame{kDemo};
  std::vector<std::string> mGood;
};

}  // namespace

TEST_P(DamagedProfile, IsReportedOnceAndTheOthersLoad) {
  // First start: the notice is left open and the game closed; the file stays
  // for the player to see again, and is named once.
  testsupport::SGameRun run = mGame.Run(ToMenuJournal(false));
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::string log = mGame.ReadUserFile("log.html");
  auto entries = testsupport::LogEntries(log);
  EXPECT_EQ(Count(entries, "warning|Damaged profile file Nora.dat|"), 1) << log;
  EXPECT_TRUE(fs::exists(Users() / "Nora.dat"));
  // The named player is gone: the first good one became current.
  const std::string ini = mGame.ReadUserFile("game.ini");
  EXPECT_NE(ini.find("PlayerName=Ivo"), std::string::npos) << ini;

  // Second start: named once again, the notice is closed, the file goes.
  run = mGame.Run(ToMenuJournal(true));
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  log = mGame.ReadUserFile("log.html");
  entries = testsupport::LogEntries(log);
  EXPECT_EQ(Count(entries, "Damaged profile file"), 1) << log;
  EXPECT_FALSE(fs::exists(Users() / "Nora.dat")) << log;

  // Third start: nothing more to report; the good profiles are whole.
  run = mGame.Run("frames 600\nclose\nframes 30\n");
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(Count(testsupport::LogEntries(mGame.ReadUserFile("log.html")), "Damaged profile file"), 0);
  CUserManager users(mGame.UserDataFolder().wstring());
  users.Load();
  EXPECT_FALSE(users.HasBadFiles());
  ASSERT_EQ(users.GetCount(), 2);
  SUserInfo ivo, mara;
  ASSERT_GE(users.Find(L"Ivo", ivo), 0);
  ASSERT_GE(users.Find(L"Mara", mara), 0);
  EXPECT_FLOAT_EQ(mara.SoundVolume, 0.75f);
  // Mara was never current: her file is exactly as it was written.
  EXPECT_EQ(ReadProfile(L"Mara"), mGood[1]);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedProfile,
                         testing::Values(SDamagedCase{"CutShort", EDamage::CutShort},
                                         SDamagedCase{"Garbage", EDamage::Garbage},
                                         SDamagedCase{"Empty", EDamage::Empty},
                                         SDamagedCase{"OtherVersion", EDamage::OtherVersion}),
                         [](const auto& info) { return std::string(info.param.label); });

// Two damaged files: the notice reports one, then the other; each is named
// once and both are gone once the player has closed both notices.
TEST(DamagedProfiles, AreReportedOneAfterTheOther) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CGameSession game(kDemo);
  const fs::path users = game.UserDataFolder() / "Users";
  {
    CUserManager setup(game.UserDataFolder().wstring());
    setup.Load();
    setup.Save(Profile(L"Ivo", 0.25f));
  }
  testsupport::WriteFile(users / "Anna.dat", Damaged(EDamage::CutShort));
  testsupport::WriteFile(users / "Zoe.dat", Damaged(EDamage::Garbage));
  const std::string ok = screen.ClickInForm(kNoticeOkX, kNoticeOkZ);
  const testsupport::SGameRun run =
      game.Run(wire::ToMainMenu() + "frames 120\n" + ok + "frames 120\n" + ok + "frames 120\nclose\nframes 30\n");
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string log = game.ReadUserFile("log.html");
  const auto entries = testsupport::LogEntries(log);
  int anna = 0, zoe = 0;
  for (const auto& e : entries) {
    anna += e.find("Damaged profile file Anna.dat") != std::string::npos ? 1 : 0;
    zoe += e.find("Damaged profile file Zoe.dat") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(anna, 1) << log;
  EXPECT_EQ(zoe, 1) << log;
  EXPECT_FALSE(fs::exists(users / "Anna.dat"));
  EXPECT_FALSE(fs::exists(users / "Zoe.dat"));
  CUserManager after(game.UserDataFolder().wstring());
  after.Load();
  EXPECT_EQ(after.GetCount(), 1);
  EXPECT_FALSE(after.HasBadFiles());
}
