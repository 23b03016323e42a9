/*
 * Gives the clip tests a fixture whose constructor copies the fixture tree into a temporary
 * folder, encodes a clip there, makes the tree current and opens a log. Tests can therefore use
 * relative paths and change or delete files without touching the fixtures. LogText and Logged read
 * that log back from disk.
 */
#pragma once
// A copy of the clip fixture tree in a temporary folder that is current
// while a test runs, with a small generated video "Data/Video/clip.ogv"
// (64 x 36, 10 frames a second, 6 seconds) and a fresh log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Globals.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxvideo/TheoraWriter.h"

namespace clips {

class CClipTree : public ::testing::Test {
 protected:
  CClipTree() {
    std::filesystem::copy(std::filesystem::path(KEST_FIXTURES) / "Clips", mTemp.Path() / "tree",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(mTemp.Path() / "tree/Data/Video");
    WriteClip(mTemp.Path() / "tree/Data/Video/clip.ogv");
    mCwd = std::make_unique<testsupport::CCurrentDirGuard>(mTemp.Path() / "tree");
    qvxcore::InitDebugSystem(mTemp.Path().wstring().c_str(), L"log.html");
    qvxcore::ClearGltfCache();
    mWidth2D = 1024.0f;
    mHeight2D = 768.0f;
  }
  ~CClipTree() override {
    qvxcore::ReleaseDebugSystem();
    mWidth2D = mHeight2D = 0.0f;
  }

  static void WriteClip(const std::filesystem::path& path) {
    qvxvideo::CTheoraWriter writer;
    // An ASSERT failure here leaves only WriteClip, so the constructor still runs to its end.
    ASSERT_TRUE(writer.Begin(64, 36, 10, 1, 0, 0, 20));
    std::vector<uint8_t> frame(64 * 36 * 4, 0);
    for (int i = 0; i < 60; ++i) {
      // Byte 0 of each pixel rises by 4 a frame, from 0 to 59 * 4 = 236, so it never wraps.
      for (size_t p = 0; p < frame.size(); p += 4) frame[p] = static_cast<uint8_t>(i * 4);
      ASSERT_TRUE(writer.AddFrame(frame.data()));
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.Finish(bytes));
    testsupport::WriteFile(path, std::string(bytes.begin(), bytes.end()));
  }

  std::string LogText() const { return testsupport::ReadFile(mTemp / "log.html"); }
  bool Logged(const std::string& text) const { return LogText().find(text) != std::string::npos; }

  // Declared before mCwd so that it is destroyed after it: the guard goes before the folder.
  testsupport::CTempDir mTemp{"clips"};
  std::unique_ptr<testsupport::CCurrentDirGuard> mCwd;
};

}  // namespace clips
