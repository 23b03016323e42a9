/*
 * Checks how data names become files: a name is normalised, refused if it would leave the data
 * folder, and then matched without regard to case against loose files, typed search folders and
 * packs. The tests on disk share a fixture that builds a small temporary tree, with different
 * content under equal names so that the text read back tells which source won. A CFileSystem needs
 * Init before folders and packs are added, and it is the active one until Release. With none
 * active, the free functions read relative to the current folder.
 */
#include <gtest/gtest.h>

#include "Support/TestSupport.h"
#include "qvxcore/Log.h"
#include "qvxfile/FileSystem.h"

namespace {

using qvxfile::CFileSystem;
using qvxfile::NormalizeDataPath;

// Separators of either kind become a single '/', while "." parts and a trailing separator are
// dropped. A ".." part is refused even where the result would stay inside, as in
// Data/../Data/x.xml, but "..hidden" is an ordinary name. The case with a zero character passes
// its length of 3, since the string would otherwise end after "a".
TEST(FileSystem, NormalisesDataNamesAndRefusesEscapes) {
  const std::vector<std::pair<std::wstring, std::optional<std::string>>> cases = {
      {L"Data\\Logic\\Steps.xml", "Data/Logic/Steps.xml"},
      {L"Data//Level/./Back_1.xml", "Data/Level/Back_1.xml"},
      {L"Data\\Level\\", "Data/Level"},
      {L"a", "a"},
      {L"", std::nullopt},
      {L".", std::nullopt},
      {L"..\\game.ini", std::nullopt},
      {L"Data\\..\\..\\etc\\passwd", std::nullopt},
      {L"Data/../Data/x.xml", std::nullopt},
      {L"/etc/passwd", std::nullopt},
      {L"\\Windows\\win.ini", std::nullopt},
      {L"C:\\Windows", std::nullopt},
      {L"c:relative", std::nullopt},
      {std::wstring(L"a\0b", 3), std::nullopt},
      {L"Data\\..hidden\\x", "Data/..hidden/x"},
  };
  for (const auto& [in, expected] : cases)
    EXPECT_EQ(NormalizeDataPath(in), expected) << std::string(in.begin(), in.end());
}

// The names on disk mix upper and lower case, so lookups in another case prove the matching.
// Steps.xml exists both loose and in the pack, Inside.xml in the pack alone.
class FileSystemTree : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::WriteFile(mDir / "Data/Logic/Steps.XML", "<Steps/>");
    testsupport::WriteFile(mDir / "Data/Textures/Wall.TGA", "wall");
    testsupport::WriteFile(mDir / "DataLoc/Textures/Wall.tga", "wall-loc");
    testsupport::WriteFile(mDir / "Data/Sounds/Click.wav", "click");
    testsupport::CZipWriter zip;
    zip.Add("Data/Packed/Inside.xml", "<Inside/>");
    zip.Add("Data/Logic/Steps.xml", "<FromPack/>");
    testsupport::WriteFile(mDir / "Data/main.pak", zip.Build());
    // This file really exists next to the temporary folder, so a failed read of it means a refusal
    // and not a missing file. Being outside mDir, it is removed by name in TearDown.
    testsupport::WriteFile(mDir.Path().parent_path() / (mDir.Path().filename().string() + "-outside.txt"), "secret");
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code does not throw if the file is already gone.
    std::filesystem::remove(mDir.Path().parent_path() / (mDir.Path().filename().string() + "-outside.txt"), ec);
  }
  testsupport::CTempDir mDir{"fs"};
};

TEST_F(FileSystemTree, ResolvesCaseBlindBackslashNamesAndTypedFolders) {
  CFileSystem fs;
  ASSERT_EQ(fs.Init(mDir.Path().wstring()), 0);
  EXPECT_EQ(CFileSystem::Active(), &fs);
  EXPECT_TRUE(fs.FileExist(L"data\\logic\\steps.xml"));
  // A bare name is not searched for in subfolders; it is found only once its folder has been
  // inserted with InsertPath.
  EXPECT_FALSE(fs.FileExist(L"Wall.tga"));
  ASSERT_EQ(fs.InsertPath(L"Data\\Textures", 0, qvxfile::FT_TEXTURE), 0);
  ASSERT_EQ(fs.InsertPath(L"Data\\Sounds", 0, qvxfile::FT_SOUND), 0);

  std::string text;
  ASSERT_TRUE(fs.ReadFile(L"WALL.tga", text, qvxfile::FT_TEXTURE));
  EXPECT_EQ(text, "wall");
  EXPECT_FALSE(fs.FileExist(L"Wall.tga", qvxfile::FT_SOUND)) << "a sound search skips texture folders";
  EXPECT_TRUE(fs.FileExist(L"click.WAV", qvxfile::FT_SOUND));

  // A language folder is searched before the common one.
  ASSERT_EQ(fs.InsertPath(L"DataLoc\\Textures", 1, qvxfile::FT_TEXTURE), 0);
  // The same request gave "wall" before; with the folder inserted under 1 instead of 0 it now
  // gives the other file.
  ASSERT_TRUE(fs.ReadFile(L"wall.tga", text, qvxfile::FT_TEXTURE));
  EXPECT_EQ(text, "wall-loc");
  fs.Release();
  EXPECT_EQ(CFileSystem::Active(), nullptr);
}

TEST_F(FileSystemTree, PacksAddFilesAndLooseFilesComeFirst) {
  CFileSystem fs;
  ASSERT_EQ(fs.Init(mDir.Path().wstring()), 0);
  // Shows that the file is not loose on disk, so the later read can only come from the pack.
  EXPECT_FALSE(fs.FileExist(L"Data\\Packed\\Inside.xml"));
  ASSERT_EQ(fs.InsertPack(L"data\\MAIN.pak"), 0);
  std::string text;
  ASSERT_TRUE(fs.ReadFile(L"Data\\Packed\\inside.XML", text));
  EXPECT_EQ(text, "<Inside/>");
  // Both sources hold this name; the pack would have given "<FromPack/>".
  ASSERT_TRUE(fs.ReadFile(L"Data\\Logic\\Steps.xml", text));
  EXPECT_EQ(text, "<Steps/>");
  EXPECT_LT(fs.InsertPack(L"Data\\missing.pak"), 0);
}

TEST_F(FileSystemTree, RefusesNamesThatLeaveTheDataFolder) {
  CFileSystem fs;
  ASSERT_EQ(fs.Init(mDir.Path().wstring()), 0);
  const std::wstring outside = L"..\\" + mDir.Path().filename().wstring() + L"-outside.txt";
  std::string text;
  EXPECT_FALSE(fs.ReadFile(outside, text));
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"Refused data path"));
  EXPECT_FALSE(fs.FileExist(L"/etc/hostname"));
  // Search folders are held to the same rule as file names, and a refusal is a negative result.
  EXPECT_LT(fs.InsertPath(L"..\\..", 0, qvxfile::FT_XML), 0);
}

TEST_F(FileSystemTree, ReadsFromDiskWithoutAFileSystem) {
  // A file system left active by an earlier test in this process would answer the reads below
  // instead of the current folder.
  ASSERT_EQ(CFileSystem::Active(), nullptr);
  testsupport::CCurrentDirGuard cwd(mDir.Path());
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(qvxfile::ReadDataFile(L"DATA\\logic\\steps.xml", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "<Steps/>");
  EXPECT_TRUE(qvxfile::DataFileExists(L"Data\\Textures\\wall.tga"));
  // A folder does not count as a data file, even though the path exists.
  EXPECT_FALSE(qvxfile::DataFileExists(L"Data\\Textures"));
  EXPECT_FALSE(qvxfile::ReadDataFile(L"..\\" + mDir.Path().filename().wstring() + L"-outside.txt", bytes));
}

TEST_F(FileSystemTree, ListsOneFolderLevel) {
  CFileSystem fs;
  ASSERT_EQ(fs.Init(mDir.Path().wstring()), 0);
  auto names = fs.ListFolder(L"data\\textures");
  ASSERT_EQ(names.size(), 1u);
  // The result has forward slashes and the spelling found on disk, not the one asked for. The
  // Wall.tga in DataLoc is not listed.
  EXPECT_EQ(names[0], "Data/Textures/Wall.TGA");
}

}  // namespace
