// The profile manager on a real folder: loading, damaged files, names on
// disk, deleting, and saves that fail without losing the last good file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "Logic/BinaryStream.h"
#include "Logic/LogicTestSupport.h"
#include "Logic/UserManager.h"
#include "ProfileFixture.h"
#include "Support/TestSupport.h"
#include "qvxcore/Log.h"

namespace fs = std::filesystem;

namespace {

// Copies byte for byte, zero bytes included, so file contents can be cut, joined and compared as
// strings.
std::string ToString(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

SUserInfo Profile(const std::wstring& name, const std::wstring& step = L"") {
  SUserInfo u;
  u.Name = name;
  u.StepName = step;
  return u;
}

// What SUserInfo::Write gives, with nothing around it. Comparing a file with it therefore also
// shows that the manager adds no header or trailer of its own.
std::string ProfileBytes(const SUserInfo& u) {
  CBinaryWriter w;
  u.Write(w);
  return ToString(w.Data());
}

// Lists folders as well as files, so a leftover temporary file or an unexpected directory shows up
// too. The set makes the result independent of the order in which the directory is read.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
  return out;
}

// gtest builds a new fixture for each test, so the tests share no files. The manager is given the
// data folder and keeps its profiles in Users below it.
class UserManagerTest : public ::testing::Test {
 protected:
  testsupport::CTempDir mTemp{"profiles"};
  fs::path Users() const { return mTemp.Path() / "Users"; }
  std::wstring DataFolder() const { return mTemp.Path().wstring(); }
  // Tests call this before a manager has made Users, so WriteFile has to create the missing parent
  // folder.
  void Put(const std::string& file, const std::string& bytes) { testsupport::WriteFile(Users() / file, bytes); }
};

}  // namespace

TEST_F(UserManagerTest, FirstStartMakesTheFolderAndFindsNothing) {
  CUserManager m(DataFolder());
  // A missing folder is not a failure: Load makes it and still returns true.
  EXPECT_TRUE(m.Load());
  EXPECT_TRUE(fs::is_directory(Users()));
  EXPECT_EQ(m.GetCount(), 0);
  EXPECT_FALSE(m.HasBadFiles());
  SUserInfo out;
  EXPECT_FALSE(m.Get(0, out));
}

TEST_F(UserManagerTest, LoadsProfilesQueuesDamagedFilesAndIgnoresTheRest) {
  const std::string anna = ToString(profilefixture::Load("new_anna.hex"));
  Put("Anna.dat", anna);
  // One byte short is enough for a file to count as damaged.
  Put("Cut.dat", anna.substr(0, anna.size() - 1));
  // The extension matches in upper case too, and bytes after the end of the profile do not make it
  // damaged.
  Put("Junk.DAT", ProfileBytes(Profile(L"Junk")) + "trailing junk");
  std::string v1 = anna;
  // Only the first byte changes. With 1 there, a file that is otherwise whole is queued as
  // damaged.
  v1[0] = 1;
  Put("Old.dat", v1);
  Put("notes.txt", anna);
  // A folder with a profile's extension is neither loaded nor queued. It differs from Old.dat only
  // in case, so deleting that file must not touch it.
  fs::create_directories(Users() / "old.dat");
  // Emptied here so that the warning checked below can only come from this load.
  qvxcore::ClearRecentLogEntries();

  CUserManager m(DataFolder());
  m.Load();
  std::vector<std::wstring> names;
  m.GetNames(names);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Anna", L"Junk"}));
  ASSERT_TRUE(m.HasBadFiles());
  EXPECT_EQ(m.GetFirstBadFile(), L"Cut.dat");
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Warning, L"Cut.dat"));
  // Removes the file and its queue entry together, so the next damaged file, in name order, moves
  // to the front.
  m.DeleteFirstBadFile();
  EXPECT_FALSE(fs::exists(Users() / "Cut.dat"));
  EXPECT_EQ(m.GetFirstBadFile(), L"Old.dat");
  m.DeleteFirstBadFile();
  EXPECT_FALSE(m.HasBadFiles());
  EXPECT_TRUE(fs::exists(Users() / "Anna.dat"));
  EXPECT_TRUE(fs::is_directory(Users() / "old.dat"));

  SUserInfo out;
  EXPECT_FALSE(m.Get(-1, out));
  // Two profiles are loaded, so the valid indexes are 0 and 1, and 2 is the first one past the
  // end.
  EXPECT_FALSE(m.Get(2, out));
  EXPECT_TRUE(m.Get(1, out));
  EXPECT_EQ(out.Name, L"Junk");
}

TEST_F(UserManagerTest, DeleteFirstBadFileWithoutTheFolderMakesItAndKeepsTheEntry) {
  Put("Bad.dat", "xx");
  CUserManager m(DataFolder());
  m.Load();
  fs::remove_all(Users());
  // With the folder gone there is no file left to delete. The call makes Users again and leaves
  // the queue as it was.
  m.DeleteFirstBadFile();
  EXPECT_TRUE(fs::is_directory(Users()));
  EXPECT_TRUE(m.HasBadFiles());
}

TEST_F(UserManagerTest, SavingInAnotherCaseLeavesOneFile) {
  {
    CUserManager m(DataFolder());
    m.Load();
    m.Save(Profile(L"anna", L"Step_001"));
  }
  CUserManager m(DataFolder());
  m.Load();
  // Names match without regard to case, so this replaces the stored entry instead of adding one.
  // The new spelling also names the file, and anna.dat has to go, or the next load would find two
  // files for one player.
  m.Save(Profile(L"ANNA", L"Step_002"));
  EXPECT_EQ(m.GetCount(), 1);
  SUserInfo out;
  // Find returns the index of the entry, or -1 when there is none.
  EXPECT_EQ(m.Find(L"Anna", out), 0);
  EXPECT_EQ(out.Name, L"ANNA");
  EXPECT_EQ(FilesIn(Users()), (std::set<std::string>{"ANNA.dat"}));
  EXPECT_EQ(testsupport::ReadFile(Users() / "ANNA.dat"), ProfileBytes(Profile(L"ANNA", L"Step_002")));
}

TEST_F(UserManagerTest, TheOnlyFileOfAPlayerUnderAnotherNameMovesToItsOwnName) {
  // The name inside the file decides who the player is; the file name does not.
  Put("other.dat", ProfileBytes(Profile(L"Anna", L"Step_001")));
  Put("Bert.dat", ProfileBytes(Profile(L"Bert")));
  {
    CUserManager m(DataFolder());
    m.Load();
    ASSERT_EQ(m.GetCount(), 2);
    SUserInfo anna;
    ASSERT_EQ(m.Find(L"anna", anna), 1);  // file-name order: Bert, other
    anna.StepName = L"Step_005";
    m.Save(anna);
    // Checked while the manager is still alive, so it is Save that moves the file and not the
    // write at shutdown.
    EXPECT_FALSE(fs::exists(Users() / "other.dat"));
    m.Delete(L"BERT");
    m.Delete(L"Nobody");
  }
  // The manager has shut down by now, so this also shows that its last write does not bring the
  // deleted Bert back.
  EXPECT_EQ(FilesIn(Users()), (std::set<std::string>{"Anna.dat"}));
  CUserManager m(DataFolder());
  m.Load();
  ASSERT_EQ(m.GetCount(), 1);
  SUserInfo out;
  m.Get(0, out);
  EXPECT_EQ(out.StepName, L"Step_005");
}

// A player's backup beside the profile, or a file renamed by hand: two files
// hold one player. The file named after the player is the profile; the other
// is never saved over, renamed or deleted, and the log names both.
struct STwoFilesCase {
  // Ends up in the test's name, where gtest takes only letters, digits and underscores and wants
  // each name once.
  const char* label;
  const char* ownFile;    // the file named after the player
  const char* otherFile;  // the second file holding the same player
};

class TwoFilesOfOnePlayer : public UserManagerTest, public ::testing::WithParamInterface<STwoFilesCase> {};

TEST_P(TwoFilesOfOnePlayer, UseTheOwnFileAndLeaveTheOtherUntouched) {
  const STwoFilesCase& c = GetParam();
  SUserInfo newer = Profile(L"Nora", L"Step_009");
  // A second field that differs from the older file, to show that the whole profile comes from the
  // own file.
  newer.Difficulty = 1;
  const std::string older = ProfileBytes(Profile(L"Nora", L"Step_002"));
  Put(c.ownFile, ProfileBytes(newer));
  Put(c.otherFile, older);
  // Set up before the manager so that messages from loading are caught as well.
  logictest::CLogCapture log;
  {
    CUserManager m(DataFolder());
    m.Load();
    ASSERT_EQ(m.GetCount(), 1);
    SUserInfo nora;
    ASSERT_EQ(m.Find(L"Nora", nora), 0);
    EXPECT_EQ(nora.StepName, L"Step_009");
    EXPECT_EQ(nora.Difficulty, 1);
    nora.StepName = L"Step_010";
    m.Save(nora);
  }  // shutdown writes every profile again
  const std::string text = log.Text();
  EXPECT_NE(text.find(c.ownFile), std::string::npos) << text;
  EXPECT_NE(text.find(c.otherFile), std::string::npos) << text;
  EXPECT_EQ(FilesIn(Users()), (std::set<std::string>{c.ownFile, c.otherFile}));
  EXPECT_EQ(testsupport::ReadFile(Users() / c.otherFile), older);
  // Built from the newer profile with just the step changed, so the byte comparison also covers
  // Difficulty.
  SUserInfo saved = newer;
  saved.StepName = L"Step_010";
  EXPECT_EQ(testsupport::ReadFile(Users() / c.ownFile), ProfileBytes(saved));
}

// In all three cases the other file sorts before Nora.dat; even the copy does, as a space (0x20)
// comes before a dot (0x2E). Keeping whichever file is read first would pick the wrong one.
INSTANTIATE_TEST_SUITE_P(Files, TwoFilesOfOnePlayer,
                         ::testing::Values(STwoFilesCase{"ACopySortedFirst", "Nora.dat", "Nora (copy).dat"},
                                           STwoFilesCase{"AFileOfAnotherName", "Nora.dat", "Bob.dat"},
                                           STwoFilesCase{"AnEarlierName", "Nora.dat", "A1.dat"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(UserManagerTest, AFileOfAnotherNameNeverOverwritesAnExistingFileOfTheOwnName) {
  // Nora.dat exists but is damaged: Bob.dat's Nora cannot move there.
  Put("Bob.dat", ProfileBytes(Profile(L"Nora", L"Step_003")));
  Put("Nora.dat", "not a profile");
  {
    CUserManager m(DataFolder());
    m.Load();
    ASSERT_EQ(m.GetCount(), 1);
    SUserInfo nora;
    ASSERT_EQ(m.Find(L"Nora", nora), 0);
    nora.StepName = L"Step_004";
    // The own name is taken, so the save goes back to the file the profile was loaded from and the
    // new step is still kept.
    m.Save(nora);
    EXPECT_EQ(testsupport::ReadFile(Users() / "Nora.dat"), "not a profile");
  }
  EXPECT_EQ(testsupport::ReadFile(Users() / "Bob.dat"), ProfileBytes(Profile(L"Nora", L"Step_004")));
  EXPECT_EQ(testsupport::ReadFile(Users() / "Nora.dat"), "not a profile");
}

TEST_F(UserManagerTest, NamesWithSeparatorsStayInsideTheFolder) {
  // Joining these to the folder unchanged would not do: with std::filesystem an absolute path such
  // as /abs replaces the folder altogether, and .. leads out of it.
  const std::vector<std::wstring> names = {L"../escape", L"a/b/c", L"..", L"\\..\\x", L"C:\\boot", L"/abs"};
  {
    CUserManager m(DataFolder());
    m.Load();
    for (const std::wstring& n : names) m.Save(Profile(n));
    EXPECT_EQ(m.GetCount(), static_cast<int>(names.size()));
  }
  // Nothing but the Users folder in the data folder, and only flat files in it.
  EXPECT_EQ(FilesIn(mTemp.Path()), (std::set<std::string>{"Users"}));
  // As many files as names, so no two names end up in the same file.
  EXPECT_EQ(FilesIn(Users()).size(), names.size());
  for (const auto& e : fs::directory_iterator(Users())) EXPECT_TRUE(e.is_regular_file()) << e.path();
  CUserManager m(DataFolder());
  m.Load();
  for (const std::wstring& n : names) {
    SUserInfo out;
    // Looked up by the original name after a fresh load, so whatever was done to make a file name
    // has not altered the player's name.
    EXPECT_GE(m.Find(n, out), 0);
    m.Delete(n);
  }
  EXPECT_TRUE(FilesIn(Users()).empty());
}

TEST_F(UserManagerTest, NameExistsIgnoresOuterSpacesAndFoldsOnlyAToZ) {
  CUserManager m(DataFolder());
  m.Load();
  m.Add(Profile(L"Anna"));
  // Stored with its outer spaces. The lookup of the bare name below succeeds, so spaces are
  // ignored on the stored side too.
  m.Add(Profile(L" Éva "));
  EXPECT_TRUE(m.NameExists(L"  anna "));
  EXPECT_TRUE(m.NameExists(L"ANNA"));
  // A tab does not count as an outer space.
  EXPECT_FALSE(m.NameExists(L"\tanna"));
  EXPECT_TRUE(m.NameExists(L"Éva"));
  EXPECT_FALSE(m.NameExists(L"éva"));  // only A to Z fold
  EXPECT_FALSE(m.NameExists(L""));
  SUserInfo out;
  // V and A would fold, but é and É stay different, and that is enough for no match.
  EXPECT_EQ(m.Find(L"éVA", out), -1);
}

TEST_F(UserManagerTest, NamesThatCannotBeStoredAreRefusedUpFront) {
  EXPECT_TRUE(CUserManager::CanStoreName(L"Anna"));
  EXPECT_TRUE(CUserManager::CanStoreName(L"../x"));
  EXPECT_FALSE(CUserManager::CanStoreName(L""));
  // Common file systems allow 255 bytes in a file name, so 300 letters cannot become one.
  EXPECT_FALSE(CUserManager::CanStoreName(std::wstring(300, L'a')));
  CUserManager m(DataFolder());
  m.Load();
  qvxcore::ClearRecentLogEntries();
  // Save refuses the name by itself, even when the caller has not asked CanStoreName first.
  m.Save(Profile(std::wstring(300, L'a')));
  EXPECT_TRUE(FilesIn(Users()).empty());
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"cannot be saved"));
}

TEST_F(UserManagerTest, EmptyNameIsNeitherStoredNorWritten) {
  CUserManager m(DataFolder());
  m.Load();
  m.Save(Profile(L""));
  // Nothing is kept in memory either, so shutdown has no such profile to write.
  EXPECT_EQ(m.GetCount(), 0);
  EXPECT_TRUE(FilesIn(Users()).empty());
}

// A write that fails part of the way (the file-size limit stands in for a
// full disk; it stops root as well) leaves the old profile whole, logs an
// error and leaves no temporary file behind.
TEST_F(UserManagerTest, AWriteThatFailsHalfwayLeavesTheOldProfileWhole) {
  CUserManager m(DataFolder());
  m.Load();
  m.Save(Profile(L"Anna", L"Good"));
  const std::string good = testsupport::ReadFile(Users() / "Anna.dat");

  SUserInfo big = Profile(L"Anna", L"Bigger");
  // Twenty object records take the profile past the 1024-byte limit set below, so the write starts
  // and then breaks off.
  for (int i = 0; i < 20; ++i) big.SetVisible(L"Back", std::to_wstring(i).c_str(), nullptr, 1);
  qvxcore::ClearRecentLogEntries();
  // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
  // the write call reports an error instead.
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit goes down. The hard limit stays, so a process without root rights can
  // raise the soft one again.
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit and the signal setting hold for the whole process, so nothing but the save runs
  // under them and both are put back before the checks.
  m.Save(big);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(testsupport::ReadFile(Users() / "Anna.dat"), good);
  EXPECT_EQ(FilesIn(Users()), (std::set<std::string>{"Anna.dat"}));
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"Anna"));

  // The same at shutdown: writing every profile goes the same way.
  ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The failed save still left the bigger profile in memory, so this tries to write it again.
  m.WriteAll();
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(testsupport::ReadFile(Users() / "Anna.dat"), good);

  m.WriteAll();  // room again: the newer state lands
  EXPECT_EQ(testsupport::ReadFile(Users() / "Anna.dat"), ProfileBytes(big));
}

TEST_F(UserManagerTest, AFailedRenameLeavesTheOldFile) {
  CUserManager m(DataFolder());
  m.Load();
  m.Save(Profile(L"Bert", L"Good"));
  // A folder where the new file should go: the rename fails for any user.
  fs::create_directories(Users() / "Cleo.dat" / "inside");
  qvxcore::ClearRecentLogEntries();
  m.Save(Profile(L"Cleo"));
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"Cleo"));
  // The folder is not empty, so a plain remove could not clear the way either; it has to survive
  // as it was.
  EXPECT_TRUE(fs::is_directory(Users() / "Cleo.dat" / "inside"));
  EXPECT_EQ(FilesIn(Users()), (std::set<std::string>{"Bert.dat", "Cleo.dat"}));
}

TEST_F(UserManagerTest, AReadOnlyFolderLeavesTheOldProfile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  CUserManager m(DataFolder());
  m.Load();
  m.Save(Profile(L"Anna", L"Good"));
  const std::string good = testsupport::ReadFile(Users() / "Anna.dat");
  // Without write permission no entry can be created, renamed or removed in the folder, while its
  // files can still be listed and opened.
  fs::permissions(Users(), fs::perms::owner_read | fs::perms::owner_exec);
  m.Save(Profile(L"Anna", L"Lost"));
  // Given back before the manager shuts down, as its last write needs the folder.
  fs::permissions(Users(), fs::perms::owner_all);
  EXPECT_EQ(testsupport::ReadFile(Users() / "Anna.dat"), good);
}

TEST_F(UserManagerTest, ShutdownWritesEveryProfile) {
  {
    CUserManager m(DataFolder());
    m.Load();
    // Save is never called here, so the file can only come from the manager itself.
    m.Add(Profile(L"Dora", L"Step_009"));
  }
  EXPECT_EQ(testsupport::ReadFile(Users() / "Dora.dat"), ProfileBytes(Profile(L"Dora", L"Step_009")));
}
