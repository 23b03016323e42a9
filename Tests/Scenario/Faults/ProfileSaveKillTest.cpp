// A process killed in the middle of saving a profile. First the real game:
// a journal applies the options again and again (each time saving the
// player's profile), or walks the gallery (a save at each level it leaves),
// and the game is killed with SIGKILL at varied moments. Then a child that runs the profile manager's save in a tight
// loop, killed the same way. Afterwards every profile file must be whole (one of the versions ever written), every
// other profile untouched, and the next start must find every profile and nothing left over from the cut save.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Logic/BinaryStream.h"
#include "Logic/ProfileFileName.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "Scenario/GalleryJourney.h"
#include "Support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A profile large enough that one save takes many pages and a real flush.
SUserInfo MakeProfile(const std::wstring& name, int generation) {
  SUserInfo p;
  p.Name = name;
  p.EpisodName = L"Chapter1";
  p.HintTimer = static_cast<float>(generation);
  for (int scene = 0; scene < 60; ++scene) {
    const std::wstring back = L"Back_" + std::to_wstring(scene) + L".xml";
    for (int object = 0; object < 40; ++object) {
      const std::wstring model = L"S_Object" + std::to_wstring(object);
      p.SetIntValue(back.c_str(), model.c_str(), L"T_Click", generation * 1000 + object);
    }
  }
  return p;
}

std::vector<uint8_t> Bytes(const SUserInfo& p) {
  CBinaryWriter w;
  p.Write(w);
  return w.Data();
}

std::vector<uint8_t> FileBytes(const fs::path& file) {
  const std::string s = testsupport::ReadFile(file);
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<std::string> NonProfileEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() != ".dat") names.push_back(e.path().filename().string());
  return names;
}

// When the child is killed: after a delay from its first save, or as soon
// as the Nth temporary file of a save shows up in the folder.
struct SKillPlan {
  const char* label;
  int delayMicros;  // used when atCreate is 0
  int atCreate;     // kill at the Nth file created in the folder
  int rounds;
};

void PrintTo(const SKillPlan& p, std::ostream* os) { *os << p.label; }

class ProfileSaveKill : public testing::TestWithParam<SKillPlan> {};

// Saves the two generations in turn for ever; tells the parent through
// the pipe once the manager has loaded.
// Waits until n files were created in the watched folder; false when that
// has not happened within two minutes.
bool WaitForCreates(int watch, int n) {
  int created = 0;
  alignas(inotify_event) char events[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (created < n) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd ready{watch, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    const ssize_t got = ::read(watch, events, sizeof events);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    for (ssize_t at = 0; at < got;) {
      const auto* e = reinterpret_cast<const inotify_event*>(events + at);
      ++created;
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  return true;
}

// A profile file that reads and holds nothing past the record: writing
// the record read back gives the very same bytes.
bool IsWholeProfile(const fs::path& file, SUserInfo& out) {
  const std::vector<uint8_t> bytes = FileBytes(file);
  CBinaryReader reader(bytes);
  if (!out.Read(reader)) return false;
  return Bytes(out) == bytes;
}

[[noreturn]] void SaveForEver(const fs::path& home, const SUserInfo& a, const SUserInfo& b, int ready) {
  CUserManager users(home.wstring());
  users.Load();
  const char byte = 'r';
  (void)!::write(ready, &byte, 1);
  for (unsigned g = 0;; ++g) users.Save((g & 1) ? b : a);
}

}  // namespace

TEST_P(ProfileSaveKill, EveryProfileIsTheOldOrTheNewOneWhole) {
  const SKillPlan& plan = GetParam();
  testsupport::CTempDir home("kill-save");
  const fs::path users = home.Path() / "Users";

  const SUserInfo initial = MakeProfile(L"Nora", 0);
  const SUserInfo first = MakeProfile(L"Nora", 1);
  const SUserInfo second = MakeProfile(L"Nora", 2);
  const std::vector<uint8_t> allowed[] = {Bytes(initial), Bytes(first), Bytes(second)};
  {
    CUserManager setup(home.Path().wstring());
    setup.Load();
    setup.Save(initial);
    setup.Save(MakeProfile(L"Ivo", 7));
    setup.Save(MakeProfile(L"Mara", 8));
  }
  const fs::path target = users / ProfileFileNameFor(L"Nora");
  std::map<std::string, std::vector<uint8_t>> others;
  for (const wchar_t* name : {L"Ivo", L"Mara"})
    others[ProfileFileNameFor(name)] = FileBytes(users / ProfileFileNameFor(name));
  ASSERT_TRUE(fs::exists(target));

  std::mt19937 random(1234u + static_cast<unsigned>(plan.delayMicros + plan.atCreate));
  for (int round = 0; round < plan.rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, users.c_str(), IN_CREATE), 0);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      SaveForEver(home.Path(), first, second, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    char byte = 0;
    ASSERT_EQ(::read(pipeFds[0], &byte, 1), 1);
    ::close(pipeFds[0]);
    if (plan.atCreate > 0) {
      // Each save makes one temporary file; the kill lands while the
      // Nth is being written or flushed.
      const bool saved = WaitForCreates(watch, plan.atCreate);
      if (!saved) ::kill(child, SIGKILL);
      ASSERT_TRUE(saved);
    } else {
      const int jitter = static_cast<int>(random() % static_cast<unsigned>(plan.delayMicros / 2 + 1));
      std::this_thread::sleep_for(std::chrono::microseconds(plan.delayMicros + jitter));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(watch);
    ASSERT_TRUE(WIFSIGNALED(status));

    // The folder as the kill left it: the profile is one generation, whole.
    const std::vector<uint8_t> now = FileBytes(target);
    bool known = false;
    for (const auto& version : allowed) known = known || now == version;
    EXPECT_TRUE(known) << "profile of " << now.size() << " bytes is no version ever saved";
    for (const auto& [file, bytes] : others) EXPECT_EQ(FileBytes(users / file), bytes) << file;

    // The next start: all three load, none is damaged, and what the cut
    // save left behind is gone.
    CUserManager next(home.Path().wstring());
    next.Load();
    EXPECT_EQ(next.GetCount(), 3);
    EXPECT_FALSE(next.HasBadFiles());
    SUserInfo nora;
    ASSERT_GE(next.Find(L"Nora", nora), 0);
    EXPECT_TRUE(nora.HintTimer == 0.0f || nora.HintTimer == 1.0f || nora.HintTimer == 2.0f);
    const std::vector<std::string> leftovers = NonProfileEntries(users);
    EXPECT_TRUE(leftovers.empty()) << leftovers.front();
  }
}

INSTANTIATE_TEST_SUITE_P(KillPoints, ProfileSaveKill,
                         testing::Values(SKillPlan{"AtTheFirstSave", 0, 1, 4}, SKillPlan{"AtTheThirdSave", 0, 3, 4},
                                         SKillPlan{"AtTheTenthSave", 0, 10, 3}, SKillPlan{"After200us", 200, 0, 6},
                                         SKillPlan{"After2ms", 2000, 0, 6}, SKillPlan{"After15ms", 15000, 0, 6},
                                         SKillPlan{"After60ms", 60000, 0, 4}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- the real game ------------------------------------------------------------

namespace {

const fs::path kDemo = KEST_BINARY_DIR "/demo";

// From the main menu, the options opened, the sound slider pressed at
// another place each time and the options applied, which saves the profile.
std::string SaveOverAndOverJournal(const wire::CScreen& screen, int times) {
  std::string j = wire::ToMainMenu();
  for (int i = 0; i < times; ++i) {
    j += screen.ClickMenuButton(wire::SMainMenu::kOptionsZ);
    j += "frames 90\n";
    j += screen.ClickInForm(static_cast<float>(-140 + (i * 37) % 280), 150);  // "SlayderSound"
    j += "frames 2\n";
    j += screen.ClickInForm(-100, -200);  // "BApply"
    j += "frames 90\n";
  }
  return j + "close\nframes 30\n";
}

struct SGameKill {
  const char* label;
  int atCreate;     // killed when the Nth file is created in Users
  int afterMillis;  // or this long after the start
};

// Kills the game playing the journal at each point of the table in turn
// (one home for all). After every kill the player's profile is whole, the
// ones not played are untouched, and the next start loads all three.
// Returns the player's profile as each kill left it.
std::vector<SUserInfo> KillAtEachPoint(testsupport::CGameSession& game, const std::string& journal,
                                       const std::vector<SGameKill>& kills) {
  const fs::path users = game.UserDataFolder() / "Users";
  std::map<std::string, std::vector<uint8_t>> others;
  for (const wchar_t* name : {L"Ivo", L"Mara"})
    others[ProfileFileNameFor(name)] = FileBytes(users / ProfileFileNameFor(name));
  const fs::path nora = users / ProfileFileNameFor(L"Nora");
  std::vector<SUserInfo> left;
  for (const SGameKill& kill : kills) {
    SCOPED_TRACE(kill.label);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    EXPECT_GE(::inotify_add_watch(watch, users.c_str(), IN_CREATE), 0);
    const pid_t pid = game.StartJournal(journal);
    EXPECT_GT(pid, 0);
    if (pid <= 0) return left;
    if (kill.atCreate > 0) {
      const bool saved = WaitForCreates(watch, kill.atCreate);
      if (!saved) game.Kill(pid);
      EXPECT_TRUE(saved);
      if (!saved) return left;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(kill.afterMillis));
    }
    const std::string output = game.Kill(pid);
    ::close(watch);

    // As the kill left the folder.
    SUserInfo saved;
    EXPECT_TRUE(IsWholeProfile(nora, saved)) << output;
    EXPECT_EQ(saved.Name, L"Nora");
    for (const auto& [file, bytes] : others) EXPECT_EQ(FileBytes(users / file), bytes) << file;
    left.push_back(saved);

    // The next start of the game itself, to its main menu and closed.
    const testsupport::SGameRun next = game.Run(wire::ToMainMenu() + "close\nframes 30\n");
    EXPECT_FALSE(next.timedOut) << next.output;
    EXPECT_EQ(next.exitCode, 0) << next.output;
    const auto entries = testsupport::LogEntries(game.ReadUserFile("log.html"));
    EXPECT_FALSE(wire::HasEntry(entries, "Damaged profile file")) << game.ReadUserFile("log.html");
    const std::vector<std::string> leftovers = NonProfileEntries(users);
    EXPECT_TRUE(leftovers.empty()) << leftovers.front();
    CUserManager after(game.UserDataFolder().wstring());
    after.Load();
    EXPECT_EQ(after.GetCount(), 3);
    EXPECT_FALSE(after.HasBadFiles());
    EXPECT_TRUE(IsWholeProfile(nora, saved));
  }
  return left;
}

// The player Nora (with the profile given) and two others who do not play.
void SetUpThreePlayers(testsupport::CGameSession& game, const SUserInfo& nora) {
  CUserManager setup(game.UserDataFolder().wstring());
  setup.Load();
  setup.Save(nora);
  setup.Save(MakeProfile(L"Ivo", 7));
  setup.Save(MakeProfile(L"Mara", 8));
  testsupport::WriteFile(game.UserDataFolder() / "game.ini", "[Game]\nPlayerName=Nora\n");
}

}  // namespace

TEST(GameSaveKill, TheGameKilledWhileSavingLosesNoProfile) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CGameSession game(kDemo);
  SetUpThreePlayers(game, MakeProfile(L"Nora", 0));
  KillAtEachPoint(game, SaveOverAndOverJournal(screen, 12),
                  {{"first save", 1, 0},
                   {"second save", 2, 0},
                   {"fourth save", 4, 0},
                   {"seventh save", 7, 0},
                   {"after 1.5 s", 0, 1500},
                   {"after 3 s", 0, 3000},
                   {"after 4.5 s", 0, 4500}});
}

// The gallery saves the profile each time the player leaves a level: a walk
// along the halls and in and out of rooms (about seventy files made in the
// Users folder from start to end), killed at the Nth file made there and at
// varied moments inside the walk. The profile each kill leaves is a whole one of the
// gallery (or the one from before it, when the kill came first).
TEST(GameSaveKill, TheGalleryKilledWhileSavingLosesNoProfile) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CGameSession game(kDemo);
  wire::PrepareBonusPlayer(game);
  SUserInfo bonus;
  ASSERT_TRUE(wire::FindProfile(game, L"Nora", bonus));
  SetUpThreePlayers(game, bonus);

  std::string journal = wire::IntoGallery(screen);
  for (int round = 0; round < 3; ++round) {
    journal += wire::FromFirstHallTo(3);
    for (const char* room : {"Back_Fx_Lights", "Back_Fx_Fire", "Back_Fx_Rain"}) {
      journal += wire::ClickObject(std::string("TPO_") + room, wire::kGalleryTravelSeconds);
      journal += wire::ClickObject("TPO_Back_Gallery_3", wire::kGalleryTravelSeconds);
    }
    journal += wire::ClickObject("TPO_Back_Gallery_2", wire::kGalleryTravelSeconds);
    journal += wire::ClickObject("TPO_Back_Gallery_1", wire::kGalleryTravelSeconds);
  }
  journal += "close\nframes 30\n";

  const std::vector<SUserInfo> left = KillAtEachPoint(game, journal,
                                                      {{"first save", 1, 0},
                                                       {"second save", 2, 0},
                                                       {"third save", 3, 0},
                                                       {"fifth save", 5, 0},
                                                       {"eighth save", 8, 0},
                                                       {"thirteenth save", 13, 0},
                                                       {"25th save", 25, 0},
                                                       {"45th save", 45, 0},
                                                       {"after 6 s", 0, 6000},
                                                       {"after 10 s", 0, 10000},
                                                       {"after 13 s", 0, 13000}});
  for (const SUserInfo& nora : left) {
    EXPECT_EQ(nora.BonusUnlocked, 1);
    EXPECT_EQ(nora.MainStoryCompleted, 2);
    EXPECT_TRUE(nora.EpisodName.empty() || nora.EpisodName == L"Gallery")
        << std::string(nora.EpisodName.begin(), nora.EpisodName.end());
  }
  // A kill from the fifth save on comes after the player reached the halls:
  // the profile is in one of the levels of the walk.
  ASSERT_EQ(left.size(), 11u);
  const std::vector<std::wstring> walked = {L"Back_Gallery_1.xml", L"Back_Gallery_2.xml", L"Back_Gallery_3.xml",
                                            L"Back_Fx_Lights.xml", L"Back_Fx_Fire.xml",   L"Back_Fx_Rain.xml"};
  for (size_t i = 3; i < left.size(); ++i) {
    EXPECT_EQ(left[i].EpisodName, L"Gallery") << i;
    const std::wstring& at = left[i].Progress.CurrentBack;
    EXPECT_NE(std::find(walked.begin(), walked.end(), at), walked.end())
        << i << " " << std::string(at.begin(), at.end());
  }
}
