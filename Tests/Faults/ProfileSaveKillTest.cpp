// A process killed in the middle of saving a profile: a child runs the
// profile manager's real save over and over and is killed with SIGKILL at
// varied moments. Afterwards every profile file must be one of the versions
// the child ever wrote, whole, every other profile untouched, and the next
// start must find every profile and nothing left over from the cut save.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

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
  int delayMicros;   // used when atCreate is 0
  int atCreate;      // kill at the Nth file created in the folder
  int rounds;
};

void PrintTo(const SKillPlan& p, std::ostream* os) { *os << p.label; }

class ProfileSaveKill : public testing::TestWithParam<SKillPlan> {};

// Saves the two generations in turn for ever; tells the parent through
// the pipe once the manager has loaded.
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
  for (const wchar_t* name : {L"Ivo", L"Mara"}) others[ProfileFileNameFor(name)] = FileBytes(users / ProfileFileNameFor(name));
  ASSERT_TRUE(fs::exists(target));

  std::mt19937 random(1234u + static_cast<unsigned>(plan.delayMicros + plan.atCreate));
  int cutSaves = 0;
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
      int created = 0;
      alignas(inotify_event) char events[4096];
      while (created < plan.atCreate) {
        const ssize_t n = ::read(watch, events, sizeof events);
        if (n < 0 && errno == EINTR) continue;
        ASSERT_GT(n, 0);
        for (ssize_t at = 0; at < n;) {
          const auto* e = reinterpret_cast<const inotify_event*>(events + at);
          ++created;
          at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
      }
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
    if (!NonProfileEntries(users).empty()) ++cutSaves;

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
  // A kill on a file's creation is always in the middle of that save.
  if (plan.atCreate > 0) EXPECT_EQ(cutSaves, plan.rounds);
}

INSTANTIATE_TEST_SUITE_P(KillPoints, ProfileSaveKill,
                         testing::Values(SKillPlan{"AtTheFirstSave", 0, 1, 4},
                                         SKillPlan{"AtTheThirdSave", 0, 3, 4},
                                         SKillPlan{"AtTheTenthSave", 0, 10, 3},
                                         SKillPlan{"After200us", 200, 0, 6},
                                         SKillPlan{"After2ms", 2000, 0, 6},
                                         SKillPlan{"After15ms", 15000, 0, 6},
                                         SKillPlan{"After60ms", 60000, 0, 4}),
                         [](const auto& info) { return std::string(info.param.label); });
