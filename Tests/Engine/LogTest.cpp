/*
 * Checks the logging calls from two sides: the list of recent entries kept in memory and the HTML
 * files on disk. A log macro formats its arguments into an entry that can be read back at once,
 * with or without an open file. Tests that look at files open them in a temporary folder, write,
 * release the debug system and only then read. The recent entries are shared by the main, sound
 * and video logs, while each log has its own file.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Support/TestSupport.h"
#include "qvxcore/Log.h"

namespace {

using qvxcore::ELogLevel;

// Gives the newest entry, so it has to be called right after the line under test. With no entries
// it returns an empty string instead of touching back().
std::wstring LastText() {
  auto entries = qvxcore::GetRecentLogEntries();
  return entries.empty() ? std::wstring() : entries.back().text;
}

TEST(Log, FormatsLikeTheProgramWritesThem) {
  struct SCase {
    const char* label;
    std::wstring expected;
    // The log call sits in a lambda because the arguments differ in number and type from case to
    // case and cannot be stored as data.
    std::function<void()> log;
  };
  const std::vector<SCase> cases = {
      {"wide %s", L"Load file Back_1.xml", [] { KEST_LOG_INFO(L"Load file %s", L"Back_1.xml"); }},
      {"narrow %hs", L"code bad", [] { KEST_LOG_INFO(L"code %hs", "bad"); }},
      {"%ls", L"x=abc", [] { KEST_LOG_INFO(L"x=%ls", L"abc"); }},
      {"ints and floats", L"5 -3 2.50 ff", [] { KEST_LOG_INFO(L"%d %i %.2f %x", 5, -3, 2.5, 255u); }},
      {"width and precision", L"[  ab][cd  ][xyz]",
       [] { KEST_LOG_INFO(L"[%4s][%-4s][%.3s]", L"ab", L"cd", L"xyzzy"); }},
      {"percent", L"100%", [] { KEST_LOG_INFO(L"100%%"); }},
      {"null string", L"(null)", [] { KEST_LOG_INFO(L"%s", static_cast<const wchar_t*>(nullptr)); }},
      {"%n is not honoured", L"ab",
       [] {
         int n = 7;
         // %n would normally write a count through the pointer. Here it prints nothing and n keeps
         // its 7.
         KEST_LOG_INFO(L"a%nb", &n);
         EXPECT_EQ(n, 7);
       }},
  };
  for (const auto& c : cases) {
    c.log();
    EXPECT_EQ(LastText(), c.expected) << c.label;
  }
}

TEST(Log, DataIsNeverAFormatAndEverythingIsEscaped) {
  testsupport::CTempDir dir("log");
  ASSERT_EQ(qvxcore::InitDebugSystem(dir.Path().wstring().c_str(), L"log.html"), 0);
  // Holds format specifiers as well as the characters HTML treats specially. Passed as an
  // argument, its %s and %n must come out as plain text.
  const wchar_t* data = L"<script>%s%n&\"'</script>";
  KEST_LOG_ERROR(L"Object %s not found", data);
  qvxcore::InitError(L"Plain <b> text");
  // These calls work on the entry begun by InitError: text first, then the position, then the
  // level that it is logged with.
  qvxcore::ErrorAddFileAndLine("/some/where/BaseBack.cpp", 42);
  qvxcore::AddDebugWarning();
  // Released before reading, so that the closing tag checked below has been written.
  qvxcore::ReleaseDebugSystem();

  std::string html = testsupport::ReadFile(dir / "log.html");
  EXPECT_NE(html.find("Object &lt;script&gt;%s%n&amp;&quot;&#39;&lt;/script&gt; not found"), std::string::npos);
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("Plain &lt;b&gt; text"), std::string::npos);
  EXPECT_NE(html.find("BaseBack.cpp:42"), std::string::npos);
  EXPECT_NE(html.find("class=\"warning\""), std::string::npos);
  EXPECT_NE(html.find("class=\"error\""), std::string::npos);
  EXPECT_NE(html.find("</html>"), std::string::npos);
  EXPECT_EQ(html.find("/some/where"), std::string::npos) << "only the file name is shown";
}

TEST(Log, ThreeLogsAreSeparateFiles) {
  testsupport::CTempDir dir("logs");
  const std::wstring folder = dir.Path().wstring();
  ASSERT_EQ(qvxcore::InitDebugSystem(folder.c_str(), L"log.html"), 0);
  ASSERT_EQ(qvxsound::InitDebugSystemSound(folder.c_str(), L"soundlog.html"), 0);
  ASSERT_EQ(qvxvideo::InitDebugSystemVideo(folder.c_str(), L"videolog.html"), 0);
  KEST_LOG_INFO(L"main entry");
  KEST_SOUND_LOG_ERROR(L"sound %s missing", L"I_Click");
  KEST_VIDEO_LOG_INFO(L"clip opened");
  // This is the one release call before all three files are read, so the sound and video lines
  // must have reached their files by then too.
  qvxcore::ReleaseDebugSystem();
  const std::string mainLog = testsupport::ReadFile(dir / "log.html");
  const std::string soundLog = testsupport::ReadFile(dir / "soundlog.html");
  const std::string videoLog = testsupport::ReadFile(dir / "videolog.html");
  EXPECT_NE(mainLog.find("main entry"), std::string::npos);
  EXPECT_EQ(mainLog.find("I_Click"), std::string::npos);
  EXPECT_NE(soundLog.find("sound I_Click missing"), std::string::npos);
  EXPECT_NE(videoLog.find("clip opened"), std::string::npos);
  // Although the sound line stays out of the main file, it is found among the shared recent
  // entries.
  EXPECT_TRUE(qvxcore::LogContains(ELogLevel::Error, L"sound I_Click missing"));
}

// A folder that does not exist is reported by a negative result, and logging afterwards still
// reaches the entries in memory.
TEST(Log, OpeningInAMissingFolderFails) {
  EXPECT_LT(qvxcore::InitDebugSystem(L"/nonexistent/folder/for/sure", L"log.html"), 0);
  KEST_LOG_INFO(L"still fine without a file");
  EXPECT_EQ(LastText(), L"still fine without a file");
}

}  // namespace
