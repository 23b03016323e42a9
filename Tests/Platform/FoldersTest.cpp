/*
 * Checks the folder and path helpers against real temporary folders, and a thread call that pins
 * to one processor. Environment variables and the current folder belong to the whole process, so
 * the tests change them through scope guards that put the old state back, even when an assertion
 * leaves a test early. The pinning test works on a helper thread for the same reason.
 */
#include "Platform/Folders.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include "Platform/CurrentFolderGuard.h"
#include "Platform/Thread.h"
#include "TempFolder.h"

namespace {

// Sets an environment variable for one scope and puts the old value back.
class CEnvGuard {
 public:
  CEnvGuard(const char* name, const char* value) : mName(name) {
    // The old value is copied because the pointer from getenv may stop being valid once the
    // variable is changed. A null value means the variable is to be unset for the scope.
    if (const char* old = std::getenv(name)) mOld = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~CEnvGuard() {
    if (mOld)
      setenv(mName, mOld->c_str(), 1);
    else
      unsetenv(mName);
  }

 private:
  const char* mName;
  // Empty means the variable was not set at all, which differs from being set to an empty string
  // and is restored by unsetenv.
  std::optional<std::string> mOld;
};

}  // namespace

TEST(Folders, AppDataFolderFollowsXdgDataHomeAndIsCreated) {
  CTempFolder tmp;
  const std::string xdg = tmp.File("xdg/data");
  CEnvGuard env("XDG_DATA_HOME", (xdg + "/").c_str());
  // With false the path is only worked out, without its trailing slash. The default call also
  // creates it, including the missing parent "xdg".
  EXPECT_EQ(platform::GetAppDataFolder(false), platform::FromUtf8(xdg));
  EXPECT_FALSE(platform::FolderExists(platform::FromUtf8(xdg)));
  EXPECT_EQ(platform::GetAppDataFolder(), platform::FromUtf8(xdg));
  EXPECT_TRUE(platform::FolderExists(platform::FromUtf8(xdg)));
}

TEST(Folders, AppDataFolderFallsBackToHomeWhenXdgUnsetOrRelative) {
  CTempFolder tmp;
  CEnvGuard home("HOME", tmp.Path().c_str());
  // The cast gives all list elements one type; a bare nullptr would keep the loop from compiling.
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    CEnvGuard env("XDG_DATA_HOME", xdg);
    EXPECT_EQ(platform::GetAppDataFolder(), platform::FromUtf8(tmp.File(".local/share"))) << (xdg ? xdg : "(unset)");
  }
  EXPECT_TRUE(platform::FolderExists(platform::FromUtf8(tmp.File(".local/share"))));
}

TEST(Folders, AppDataFolderIsEmptyWhenItCannotBeMade) {
  CTempFolder tmp;
  tmp.Write("file", "x");
  // A plain file stands where a parent folder is needed, so creation fails whatever the user's
  // rights.
  CEnvGuard env("XDG_DATA_HOME", tmp.File("file/below").c_str());
  EXPECT_EQ(platform::GetAppDataFolder(), L"");
}

TEST(Folders, ModulePathIsThisProgram) {
  const std::wstring path = platform::GetModulePath();
  std::wstring folder, file;
  platform::SplitPath(path, folder, file);
  EXPECT_EQ(file, L"tests_Platform");
  EXPECT_EQ(folder.front(), L'/');
  EXPECT_EQ(folder.back(), L'/');
  EXPECT_TRUE(platform::FileExists(path));
}

TEST(Folders, SplitPathTakesBackslashes) {
  std::wstring folder, file;
  platform::SplitPath(L"C:\\Games\\Amber\\game.exe", folder, file);
  EXPECT_EQ(folder, L"C:/Games/Amber/");
  EXPECT_EQ(file, L"game.exe");
  platform::SplitPath(L"game", folder, file);
  EXPECT_EQ(folder, L"");
  EXPECT_EQ(file, L"game");
}

TEST(Folders, CreateFolderMakesOneLevelAndAcceptsExisting) {
  CTempFolder tmp;
  const std::wstring one = tmp.WFile("one");
  EXPECT_TRUE(platform::CreateFolder(one));
  EXPECT_TRUE(platform::CreateFolder(one));                // already there
  EXPECT_FALSE(platform::CreateFolder(tmp.WFile("a/b")));  // parent missing
  tmp.Write("plain", "x");
  EXPECT_FALSE(platform::CreateFolder(tmp.WFile("plain")));  // a file is in the way
  EXPECT_TRUE(platform::CreateFolder(tmp.WPath() + L"\\one\\\u00e9t\u00e9"));
  EXPECT_TRUE(platform::FolderExists(tmp.WPath() + L"/one/\u00e9t\u00e9"));
}

TEST(Folders, GuardRestoresTheCurrentFolder) {
  CTempFolder tmp;
  ASSERT_TRUE(platform::CreateFolder(tmp.WFile("inner")));
  const std::wstring before = platform::GetCurrentFolder();
  {
    platform::CCurrentFolderGuard guard;
    EXPECT_EQ(guard.Saved(), before);
    ASSERT_TRUE(platform::SetCurrentFolder(tmp.WPath()));
    {
      platform::CCurrentFolderGuard inner;
      // The relative name resolves against the folder set just above. The inner guard must then
      // return to that folder, not to the one the outer guard saved.
      ASSERT_TRUE(platform::SetCurrentFolder(L"inner"));
      EXPECT_EQ(platform::GetCurrentFolder(), tmp.WFile("inner"));
    }
    EXPECT_EQ(platform::GetCurrentFolder(), tmp.WPath());
    EXPECT_FALSE(platform::SetCurrentFolder(L"missing"));
    EXPECT_EQ(platform::GetCurrentFolder(), tmp.WPath());
  }
  EXPECT_EQ(platform::GetCurrentFolder(), before);
}

TEST(Thread, PinningLeavesTheThreadOnOneAllowedProcessor) {
  cpu_set_t processMask;
  ASSERT_EQ(sched_getaffinity(0, sizeof processMask, &processMask), 0);
  // On a helper thread, so the test process itself stays unpinned.
  std::thread([&] {
    // A failed ASSERT here returns from the lambda only, so the join below is still reached.
    ASSERT_TRUE(platform::PinCurrentThreadToFirstProcessor());
    cpu_set_t mask;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof mask, &mask), 0);
    ASSERT_EQ(CPU_COUNT(&mask), 1);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &mask)) {
        EXPECT_TRUE(CPU_ISSET(cpu, &processMask));
        // No lower processor may be in the process's own mask, which makes the chosen one the
        // first allowed, not necessarily number 0.
        for (int lower = 0; lower < cpu; ++lower) EXPECT_FALSE(CPU_ISSET(lower, &processMask));
      }
  }).join();
}
