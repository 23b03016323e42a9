/*
 * Checks reading and writing of ini files through CIniFile and the free functions beside it,
 * including the atomic replacement of the file on disk. Each test gets a fresh temporary folder
 * with one hand-written file. Many tests compare the file's raw bytes or count the folder's
 * entries, because a write must either finish completely or leave the old file whole with no
 * temporary beside it. The last test kills a writer halfway and checks the cleanup that follows.
 */
#include "Platform/IniFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "TempFolder.h"

using platform::CIniFile;

namespace {

class IniFile : public ::testing::Test {
 protected:
  // The sample holds the awkward forms the tests rely on: spaces around "=", quotes that match and
  // one that does not, an empty value and a repeated key. Changing it also means changing the full
  // text compared in the last test.
  void SetUp() override {
    mTmp.Write("game.ini",
               "; written by hand\n"
               "[Video]\n"
               "FullScreen=0\n"
               "Width = 1024 \n"
               "[Game]\n"
               "PlayerName=Anna\n"
               "Quoted=\"  spaced  \"\n"
               "Single='x'\n"
               "Unbalanced=\"open\n"
               "Empty=\n"
               "Dup=first\n"
               "Dup=second\n");
    mIni.SetPath(mTmp.WFile("game.ini"));
  }
  CTempFolder mTmp;
  CIniFile mIni;
};

}  // namespace

TEST_F(IniFile, NamesMatchWithoutRegardToCase) {
  EXPECT_EQ(mIni.ReadInt(L"video", L"FULLSCREEN", 7), 0);
  EXPECT_EQ(mIni.ReadInt(L"VIDEO", L"width", 7), 1024);
  EXPECT_EQ(mIni.ReadString(L"gAmE", L"playername", L"", 200), L"Anna");
}

TEST_F(IniFile, MissingFileSectionOrKeyGivesTheDefault) {
  EXPECT_EQ(mIni.ReadInt(L"Video", L"Height", 960), 960);
  EXPECT_EQ(mIni.ReadInt(L"Audio", L"Width", -3), -3);
  EXPECT_EQ(mIni.ReadString(L"Game", L"Nobody", L"def", 200), L"def");
  EXPECT_EQ(mIni.ReadString(L"Game", L"Nobody", L"def   ", 200), L"def");  // trailing blanks go
  const CIniFile missing(mTmp.WFile("none.ini"));
  EXPECT_EQ(missing.ReadInt(L"Video", L"FullScreen", 1), 1);
  EXPECT_EQ(missing.ReadString(L"Game", L"PlayerName", L"", 200), L"");
  // With no path set, reads still give the default, while writing and creating report failure.
  const CIniFile noPath;
  EXPECT_EQ(noPath.ReadInt(L"Video", L"FullScreen", 1), 1);
  EXPECT_FALSE(noPath.WriteInt(L"Video", L"FullScreen", 1));
  EXPECT_FALSE(noPath.CreateIfMissing());
}

TEST_F(IniFile, ValuesAreTrimmedAndLoseEnclosingQuotes) {
  EXPECT_EQ(mIni.ReadString(L"Game", L"Quoted", L"", 200), L"  spaced  ");
  EXPECT_EQ(mIni.ReadString(L"Game", L"Single", L"", 200), L"x");
  // A quote without its partner is part of the value and stays.
  EXPECT_EQ(mIni.ReadString(L"Game", L"Unbalanced", L"", 200), L"\"open");
  EXPECT_EQ(mIni.ReadString(L"Game", L"Empty", L"def", 200), L"");  // present but empty
  // Of a repeated key the first line counts.
  EXPECT_EQ(mIni.ReadString(L"Game", L"Dup", L"", 200), L"first");
}

TEST_F(IniFile, StringsAreCutToTheBufferSizeLessOne) {
  const std::wstring longName(250, L'n');
  ASSERT_TRUE(mIni.WriteString(L"Game", L"PlayerName", longName));
  struct SCase {
    size_t size;
    size_t expected;
  };
  // The size counts a terminator, as for a C buffer: 200 leaves 199 of the 250 characters, and 251
  // is the first size that holds them all. Size 0 must give an empty string and not wrap below
  // zero. A default is cut the same way as a stored value.
  for (const SCase c : {SCase{200, 199}, SCase{251, 250}, SCase{1000, 250}, SCase{1, 0}, SCase{0, 0}}) {
    EXPECT_EQ(mIni.ReadString(L"Game", L"PlayerName", L"", c.size), longName.substr(0, c.expected))
        << "size " << c.size;
    EXPECT_EQ(mIni.ReadString(L"Game", L"Missing", longName, c.size).size(), c.expected) << "default, size " << c.size;
  }
}

TEST_F(IniFile, IntegersAreReadFromLeadingDigits) {
  struct SCase {
    const char* text;
    int expected;
  };
  // Reading stops at the first character that is no digit, so "0x10" gives 0 and "1.75" gives 1.
  // Text without digits gives 0, not the default; only an empty value gives 99. 4294967295 has all
  // 32 bits set and comes back as -1. Quotes are removed before the number is read.
  const SCase cases[] = {
      {"42", 42},  {"  17", 17}, {"-5", -5}, {"+8", 8},          {"12abc", 12}, {"abc", 0},
      {"0x10", 0}, {"1.75", 1},  {"", 99},   {"4294967295", -1}, {"\"3\"", 3},
  };
  for (const SCase& c : cases) {
    mTmp.Write("int.ini", std::string("[S]\nK=") + c.text + "\n");
    EXPECT_EQ(platform::GetPrivateProfileInt(L"S", L"K", 99, mTmp.WFile("int.ini")), c.expected)
        << "'" << c.text << "'";
  }
}

TEST_F(IniFile, WritesReplaceInPlaceAndKeepTheRest) {
  // The four writes cover replacing a key named in another case, adding a key to an existing
  // section, replacing with non-ASCII text, which is stored as UTF-8, and adding a new section.
  ASSERT_TRUE(mIni.WriteInt(L"VIDEO", L"width", 1280));
  ASSERT_TRUE(mIni.WriteInt(L"Video", L"Height", 960));
  ASSERT_TRUE(mIni.WriteString(L"Game", L"PlayerName", L"Bj\u00f6rn"));
  ASSERT_TRUE(mIni.WriteString(L"Extra", L"Key", L"v"));
  EXPECT_EQ(mIni.ReadInt(L"Video", L"Width", 0), 1280);
  EXPECT_EQ(mIni.ReadInt(L"Video", L"Height", 0), 960);
  EXPECT_EQ(mIni.ReadInt(L"Video", L"FullScreen", 5), 0);
  EXPECT_EQ(mIni.ReadString(L"Game", L"PlayerName", L"", 200), L"Bj\u00f6rn");
  EXPECT_EQ(mIni.ReadString(L"Extra", L"Key", L"", 200), L"v");
  const std::string text = mTmp.Read("game.ini");
  EXPECT_NE(text.find("; written by hand"), std::string::npos);
  EXPECT_NE(text.find("Width=1280\n"), std::string::npos);  // the file's own spelling stays
  EXPECT_EQ(text.find("width"), std::string::npos);
  EXPECT_NE(text.find("PlayerName=Bj\xC3\xB6rn\n"), std::string::npos);
  EXPECT_EQ(mTmp.Count(), 1u);  // no temporary left behind
}

TEST_F(IniFile, FirstWriteCreatesTheFile) {
  const CIniFile fresh(mTmp.WFile("fresh.ini"));
  ASSERT_TRUE(fresh.WriteInt(L"Video", L"Wide", 1));
  EXPECT_EQ(mTmp.Read("fresh.ini"), "[Video]\nWide=1\n");
  EXPECT_EQ(platform::GetPrivateProfileString(L"video", L"wide", L"", 200, mTmp.WFile("fresh.ini")), L"1");
  EXPECT_TRUE(platform::WritePrivateProfileString(L"Video", L"Wide", L"0", mTmp.WFile("fresh.ini")));
  // The free function wrote this value behind the object's back, so the object must read the file
  // anew and not keep an earlier copy.
  EXPECT_EQ(fresh.ReadInt(L"Video", L"Wide", 5), 0);
}

TEST_F(IniFile, CreateIfMissingLeavesAnExistingFileAlone) {
  const std::string before = mTmp.Read("game.ini");
  EXPECT_TRUE(mIni.CreateIfMissing());
  EXPECT_EQ(mTmp.Read("game.ini"), before);
  const CIniFile fresh(mTmp.WFile("new.ini"));
  EXPECT_TRUE(fresh.CreateIfMissing());
  EXPECT_EQ(mTmp.Read("new.ini"), "");
  // Only the file is created; a missing parent folder is a failure.
  EXPECT_FALSE(CIniFile(mTmp.WFile("no/such/folder.ini")).CreateIfMissing());
}

TEST_F(IniFile, BackslashPathsWork) {
  const CIniFile ini(mTmp.WPath() + L"\\game.ini");
  EXPECT_EQ(ini.ReadString(L"Game", L"PlayerName", L"", 200), L"Anna");
}

TEST_F(IniFile, WritesThatWouldBreakTheFileAreRefused) {
  const std::string before = mTmp.Read("game.ini");
  struct SCase {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* value;
  };
  // Each case would change how the file is read back: a line break starts a new line, "]" ends the
  // section name early, "=" splits the key in the wrong place, and a leading "[" or ";" turns the
  // key into a section or a comment. Empty section and key names are refused too.
  const SCase cases[] = {
      {L"Game", L"PlayerName", L"Eve\n[Video]\nFullScreen=1"},
      {L"Game", L"PlayerName", L"Eve\rX"},
      {L"Ga]me", L"K", L"v"},
      {L"Game", L"K=v", L"v"},
      {L"Game", L"[K", L"v"},
      {L"Game", L";K", L"v"},
      {L"", L"K", L"v"},
      {L"Game", L"", L"v"},
      {L"Ga\nme", L"K", L"v"},
  };
  for (const SCase& c : cases) EXPECT_FALSE(mIni.WriteString(c.section, c.key, c.value)) << c.section << " " << c.key;
  EXPECT_EQ(mTmp.Read("game.ini"), before);
  // Would be 1 if the first case had slipped its own [Video] lines into the file.
  EXPECT_EQ(mIni.ReadInt(L"Video", L"FullScreen", 5), 0);
}

TEST_F(IniFile, DamagedBytesReadWithoutHarm) {
  // The explicit length carries the text past the two zero bytes, where a plain C string would
  // end.
  mTmp.Write("bad.ini", std::string("\xEF\xBB\xBF[Game]\nPlayerName=A\xFF\xC3\n\0\0garbage\n[[[\n=x\n", 40));
  const CIniFile bad(mTmp.WFile("bad.ini"));
  // Each of the two bad bytes becomes one replacement character, and the byte order mark does not
  // hide the first section.
  EXPECT_EQ(bad.ReadString(L"Game", L"PlayerName", L"", 200), L"A\uFFFD\uFFFD");
  EXPECT_TRUE(bad.WriteInt(L"Game", L"Other", 3));
  EXPECT_EQ(bad.ReadInt(L"Game", L"Other", 0), 3);
  EXPECT_EQ(bad.ReadString(L"Game", L"PlayerName", L"", 200), L"A\uFFFD\uFFFD");
}

TEST_F(IniFile, FailedWriteLeavesTheOldFileWhole) {
  const std::string before = mTmp.Read("game.ini");
  // Refuse to write more than a few bytes: the temporary file cannot be
  // filled, so the write must fail before anything replaces the old file.
  // (A file-size limit stops root as well, unlike folder permissions.)
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Passing the size limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write return an error instead.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, so the process may raise it again without special rights.
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = mIni.WriteString(L"Game", L"PlayerName", std::wstring(100, L'z'));
  // Limit and signal handler are restored before the checks, so nothing the checks do runs under
  // the 16-byte limit.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(mTmp.Read("game.ini"), before);
  EXPECT_EQ(mTmp.Count(), 1u);
  EXPECT_EQ(mIni.ReadString(L"Game", L"PlayerName", L"", 200), L"Anna");
}

TEST_F(IniFile, WriteIntoReadOnlyFolderFails) {
  if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind root";
  const std::string before = mTmp.Read("game.ini");
  // Without write permission on the folder no temporary file can be created in it, even though
  // game.ini itself stays writable.
  ASSERT_EQ(chmod(mTmp.Path().c_str(), 0500), 0);
  EXPECT_FALSE(mIni.WriteInt(L"Video", L"Width", 1));
  chmod(mTmp.Path().c_str(), 0700);
  EXPECT_EQ(mTmp.Read("game.ini"), before);
}

TEST_F(IniFile, WritesFailWhenThePathIsNoFile) {
  ASSERT_EQ(mkdir(mTmp.File("dir.ini").c_str(), 0700), 0);
  EXPECT_FALSE(CIniFile(mTmp.WFile("dir.ini")).WriteInt(L"S", L"K", 1));
  EXPECT_EQ(CIniFile(mTmp.WFile("dir.ini")).ReadInt(L"S", L"K", 4), 4);
  EXPECT_FALSE(CIniFile(mTmp.WFile("missing/game.ini")).WriteInt(L"S", L"K", 1));
  EXPECT_FALSE(CIniFile(mTmp.WFile("game.ini/sub")).WriteInt(L"S", L"K", 1));
  // Just game.ini and dir.ini: none of the failed writes left a temporary.
  EXPECT_EQ(mTmp.Count(), 2u);
}

TEST_F(IniFile, AtomicWriteKeepsThePermissionsOfTheOldFile) {
  ASSERT_EQ(chmod(mTmp.File("game.ini").c_str(), 0640), 0);
  // Replacing by rename puts a new file in place of the old one, so its mode has to be carried
  // over, or 0640 would be lost.
  ASSERT_TRUE(mIni.WriteInt(L"Video", L"Width", 800));
  struct stat st {};
  ASSERT_EQ(stat(mTmp.File("game.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A save killed between creating its temporary file and the rename leaves
// that file behind; the next start removes exactly such files of the path.
TEST_F(IniFile, AKilledWriteLeavesATemporaryThatTheNextStartRemoves) {
  const std::string target = mTmp.File("game.ini");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Far more than can be written before the parent's kill arrives.
    const std::string huge(std::size_t(1) << 28, 'x');
    platform::WriteFileAtomically(target, huge);
    // _exit skips the destructors and exit handlers that the child inherited from the test
    // program.
    _exit(0);
  }
  bool seen = false;
  // Polls for about two seconds at most until a second entry shows that the temporary exists.
  for (int i = 0; i < 2000 && !seen; ++i) {
    seen = mTmp.Count() > 1;
    if (!seen) usleep(1000);
  }
  kill(child, SIGKILL);
  int status = 0;
  // Waiting for the child ensures that it is gone, and can write nothing more, before the folder
  // is counted.
  waitpid(child, &status, 0);
  ASSERT_TRUE(seen) << "the writer never made its temporary file";
  ASSERT_EQ(mTmp.Count(), 2u);

  // Look-alikes that are not this path's temporaries stay.
  mTmp.Write(".game.ini.tmp", "a");
  mTmp.Write(".game.ini.ABCDEFG", "b");
  mTmp.Write("game.ini.Ab12Cd", "c");
  mTmp.Write(".progressInfo.Ab12Cd", "d");
  std::filesystem::create_directory(mTmp.File(".game.ini.Qw12Er"));
  const std::vector<std::string> removed = platform::RemoveUnfinishedWrites(target);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].rfind(".game.ini.", 0), 0u) << removed[0];
  // Two entries before, five look-alikes added and one temporary removed leave six.
  EXPECT_EQ(mTmp.Count(), 6u);
  EXPECT_EQ(mTmp.Read("game.ini"),
            "; written by hand\n[Video]\nFullScreen=0\nWidth = 1024 \n[Game]\nPlayerName=Anna\n"
            "Quoted=\"  spaced  \"\nSingle='x'\nUnbalanced=\"open\nEmpty=\nDup=first\nDup=second\n");
  EXPECT_TRUE(platform::RemoveUnfinishedWrites(target).empty());
}
