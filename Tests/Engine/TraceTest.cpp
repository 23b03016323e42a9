// The event trace: one flushed line per call, nothing without a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "qvxcore/Trace.h"

namespace {

std::filesystem::path TracePath(const std::string& name) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kest-trace-tests-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Trace, LinesAreAppendedAndReadableAtOnce) {
  const auto file = TracePath("a.txt");
  std::filesystem::remove(file);
  { std::ofstream(file) << "earlier\n"; }
  qvxcore::SetTraceFile(file.string());
  ASSERT_TRUE(qvxcore::IsTraceOn());
  qvxcore::TraceLine(L"scene Back_5.xml");
  // Flushed at once: a reader sees the line while the file is still open.
  EXPECT_EQ(ReadAll(file), "earlier\nscene Back_5.xml\n");
  qvxcore::TraceFormat(L"action %s %s %i", std::wstring(L"Back_5.xml").c_str(), L"a_back_start", 1);
  // A line break inside a traced text cannot start a false line.
  qvxcore::TraceLine(L"step two\nlines");
  // Wide text is written as UTF-8.
  qvxcore::TraceLine(L"hog \u0448\u0430\u0440");
  EXPECT_EQ(
      ReadAll(file),
      "earlier\nscene Back_5.xml\naction Back_5.xml a_back_start 1\nstep two lines\nhog \xD1\x88\xD0\xB0\xD1\x80\n");
  qvxcore::SetTraceFile("");
  EXPECT_FALSE(qvxcore::IsTraceOn());
  qvxcore::TraceLine(L"lost");
  EXPECT_EQ(ReadAll(file).find("lost"), std::string::npos);
}

TEST(Trace, AnUnwritableFileLeavesTheTraceOff) {
  qvxcore::SetTraceFile((TracePath("no-such-folder") / "x" / "trace.txt").string());
  EXPECT_FALSE(qvxcore::IsTraceOn());
  qvxcore::TraceLine(L"nothing");
  qvxcore::SetTraceFile("");
}
