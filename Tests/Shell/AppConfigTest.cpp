/*
 * Runs CAppConfig over small files written into temporary folders. The first two tests go through
 * Load: one reads a full configuration and compares the fields it fills, the other feeds it files
 * it must refuse and expects defaults. The last two skip Load, set the path and language fields by
 * hand and follow them into a text manager and a file system, where the default language decides
 * between common and localised data. Relative names are resolved against the current folder, so
 * the tests that use them switch to the temporary folder before reading.
 */
#include <gtest/gtest.h>

#include "AppConfig.h"
#include "Support/TestSupport.h"
#include "qvxcore/DefaultInit.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/TextManager.h"

namespace {

// Several elements hold more than the reader keeps: three Font entries give two fonts, three
// sub-fonts give two, and three Language blocks give two languages. Adding an entry here can shift
// the counts the first test asserts.
const char* kConfig = R"(<Config>
  <SaveDir Value="AmberSave"/>
  <DefaultLanguage Name="en"/>
  <Path>
    <Textures><Path Value="Data\Textures"/><Path Value="Data\Textures2"/></Textures>
    <Models><Path Value="Data\Models"/></Models>
    <Sounds><Path Value="Data\Sounds"/></Sounds>
    <Videos><Path Value="Data\Video"/></Videos>
    <Xml><Path Value="Data\Xml"/></Xml>
    <Animations><Path Value="Data\Animation"/><Path/></Animations>
  </Path>
  <RenderSetings><File Name="Data\RS1.xml"/><File Name="Data\RS2.xml"/></RenderSetings>
  <Data><File Name="Data\main.pak"/></Data>
  <Fonts>
    <Font FontName="Menu">
      <SubFont FileFont="menu_a.ttf" FileEffect="glow.xml" FileMetrik="a.xml"/>
      <SubFont FileFont="menu_b.ttf" FileMetrik="b.xml"/>
      <SubFont FileFont="menu_c.ttf"/>
    </Font>
    <Font FontName="Broken" FileFont="single.ttf" FileMetrik="s.xml">
      <SubFont FileFont="x.ttf"/>
    </Font>
    <Font FileFont="nometrik.ttf"/>
    <DefaultInit Font="Menu" Size="20"/>
  </Fonts>
  <Text><File Name="DataLoc\texts.xml"/><AddRoot Name="Game"/><AddRoot Name=""/></Text>
  <Guide URL="https://example.org/guide"/>
  <GuideOn/>
  <Logo TimePlus="0.25" TimeVisible="3" Skip="1"/>
  <Languages>
    <Language name="en">
      <Path><Textures><Path Value="DataLoc\en\Textures"/></Textures></Path>
      <Text><File Name="DataLoc\en\texts.xml"/><AddRoot Name="Menu"/></Text>
    </Language>
    <Language name="en"><Text><File Name="second.xml"/></Text></Language>
    <Language name="de"/>
  </Languages>
</Config>)";

TEST(AppConfig, ReadsEveryElementWithItsRules) {
  testsupport::CTempDir dir("config");
  testsupport::WriteFile(dir / "DataLoc/config.xml", kConfig);
  // The file is empty: its being there is enough to turn the cheat switch on.
  testsupport::WriteFile(dir / "DataLoc/CheatOn", "");
  testsupport::CCurrentDirGuard cwd(dir.Path());
  CAppConfig config;
  ASSERT_TRUE(config.Load(L"DataLoc\\config.xml"));

  EXPECT_EQ(config.GetSaveDir(), L"AmberSave");
  EXPECT_EQ(config.mDefaultLanguage, L"en");
  EXPECT_EQ(config.mTexturePaths, (std::vector<std::wstring>{L"Data\\Textures", L"Data\\Textures2"}));
  EXPECT_EQ(config.mAnimationPaths, (std::vector<std::wstring>{L"Data\\Animation"}))
      << "a Path without Value adds nothing";
  EXPECT_EQ(config.mRenderSettingFiles, (std::vector<std::wstring>{L"Data\\RS1.xml"})) << "only the first file";
  EXPECT_EQ(config.mPacks, (std::vector<std::wstring>{L"Data\\main.pak"}));
  EXPECT_EQ(config.mTextFiles, (std::vector<std::wstring>{L"DataLoc\\texts.xml"}));
  // An AddRoot with an empty name is kept as an empty root, unlike a Path without Value, which is
  // dropped.
  EXPECT_EQ(config.mTextRoots, (std::vector<std::wstring>{L"Game", L""}));
  EXPECT_EQ(config.GetGuideUrl(), L"https://example.org/guide");
  // GuideOn carries no attribute; the element alone gives 1.
  EXPECT_EQ(config.GetGuideOn(), 1);
  EXPECT_EQ(config.GetCheatOn(), 1);
  EXPECT_FLOAT_EQ(config.mLogoTimePlus, 0.25f);
  EXPECT_FLOAT_EQ(config.mLogoTimeVisible, 3.0f);
  EXPECT_FLOAT_EQ(config.mLogoTimeMinus, 0.5f) << "a missing attribute keeps its default";
  EXPECT_EQ(config.mLogoSkip, 1);
  // DefaultInit values end up in qvxcore rather than in the config object. The attribute is
  // written Size and asked for as size, so the lookup ignores case.
  EXPECT_EQ(qvxcore::GetDefaultInitFontValue("size"), L"20");

  // The third Font has neither a FileMetrik nor sub-fonts, so it is left out. The size check stops
  // the test before the indexing below could run past the end.
  ASSERT_EQ(config.mFonts.size(), 2u);
  const SConfigFont& menu = config.mFonts[0];
  EXPECT_EQ(menu.FontName, L"Menu");
  ASSERT_EQ(menu.SubFonts.size(), 2u) << "a sub-font without FileMetrik is not added";
  EXPECT_EQ(menu.SubFonts[1].FileFont, L"menu_b.ttf");
  EXPECT_EQ(menu.SubFonts[1].FileEffect, L"glow.xml") << "FileEffect carries over to the next sub-font";
  // Its one sub-font lacks FileMetrik, so the reader falls back to the FileFont and FileMetrik on
  // the Font element itself, and the name Broken is lost.
  const SConfigFont& single = config.mFonts[1];
  EXPECT_EQ(single.FontName, L"") << "no usable sub-font: read as a single font";
  EXPECT_EQ(single.FileFont, L"single.ttf");
  EXPECT_EQ(single.FileMetrik, L"s.xml");

  ASSERT_EQ(config.mLanguages.size(), 2u);
  // A null name asks for the default language, here en.
  const SConfigLanguage* en = config.FindLanguage(nullptr);
  ASSERT_NE(en, nullptr);
  EXPECT_EQ(en->mTextFiles, (std::vector<std::wstring>{L"DataLoc\\en\\texts.xml"})) << "the first block of a name wins";
  // The de block is empty but still counts as found, so it doesn't fall back to en. Comparing
  // addresses shows that the stored entry is returned, not a copy.
  EXPECT_EQ(config.FindLanguage(L"de"), &config.mLanguages.at(L"de"));
  EXPECT_EQ(config.FindLanguage(L"fr"), en) << "an unknown name falls back to the default language";
}

TEST(AppConfig, MissingOrForeignFilesLeaveTheDefaults) {
  testsupport::CTempDir dir("config2");
  // The cheat file is present on purpose: without it, a switch of 0 after a refused load would
  // prove nothing.
  testsupport::WriteFile(dir / "DataLoc/CheatOn", "");
  testsupport::WriteFile(dir / "foreign.xml", "<Settings><SaveDir Value=\"x\"/></Settings>");
  testsupport::WriteFile(dir / "broken.xml", "<Config><SaveDir Value=\"x\"></Config>");
  testsupport::CCurrentDirGuard cwd(dir.Path());
  // The three files fail in different ways: the first doesn't exist, the second has another root
  // element, and the third never closes SaveDir.
  for (const wchar_t* file : {L"DataLoc\\config.xml", L"foreign.xml", L"broken.xml"}) {
    CAppConfig config;
    // A failed Load has to clear old values too, not just leave the object alone, so a value is
    // planted first.
    config.mSaveDir = L"stale";
    EXPECT_FALSE(config.Load(file));
    EXPECT_TRUE(config.IsSaveDirEmpty());
    EXPECT_EQ(config.GetCheatOn(), 0) << "the cheat switch is only looked at in a real configuration";
    EXPECT_FLOAT_EQ(config.mLogoTimeVisible, 2.0f);
  }
}

TEST(AppConfig, LanguageBlockReplacesTheCommonTexts) {
  testsupport::CTempDir dir("config3");
  testsupport::WriteFile(dir / "common.xml", "<Texts><Text Key=\"k\">common</Text></Texts>");
  testsupport::WriteFile(dir / "local.xml",
                         "<Texts><Section Name=\"Menu\"><Text Key=\"k\">local</Text></Section></Texts>");
  testsupport::CCurrentDirGuard cwd(dir.Path());
  CAppConfig config;
  // missing.xml is never written, yet InitTextManager still has to succeed and load the other
  // file.
  config.mTextFiles = {L"common.xml", L"missing.xml"};
  {
    qvxgame::CTextManager texts;
    ASSERT_TRUE(config.InitTextManager(&texts, nullptr));
    EXPECT_EQ(texts.GetText(L"k"), L"common");
  }
  SConfigLanguage en;
  en.mTextFiles = {L"local.xml"};
  // The key sits inside the Menu section; with Menu as a root it is found as plain k.
  en.mTextRoots = {L"Menu"};
  config.mLanguages[L"en"] = en;
  config.mDefaultLanguage = L"en";
  // A new manager, so the common text loaded above can't answer for the local one.
  qvxgame::CTextManager texts;
  ASSERT_TRUE(config.InitTextManager(&texts, nullptr));
  EXPECT_EQ(texts.GetText(L"k"), L"local") << "with a language block the common files are not loaded";
  EXPECT_FALSE(config.InitTextManager(nullptr, nullptr));
}

TEST(AppConfig, FileSystemGetsPacksThenFoldersByKind) {
  testsupport::CTempDir dir("config4");
  testsupport::WriteFile(dir / "Data/Models/door.qvxm", "m");
  testsupport::WriteFile(dir / "Loc/Models/door.qvxm", "localised");
  CAppConfig config;
  // Both folders hold a door.qvxm, and the text read back tells which of them was used.
  config.mModelPaths = {L"Data\\Models"};
  SConfigLanguage en;
  en.mModelPaths = {L"Loc\\Models"};
  config.mLanguages[L"en"] = en;
  qvxfile::CFileSystem fs;
  // Here 0 means success. The folder is handed over as the root, so this test needs no change of
  // the current folder.
  ASSERT_EQ(fs.Init(dir.Path().wstring()), 0);
  ASSERT_TRUE(config.InitFileSystem(&fs, nullptr));
  std::string text;
  ASSERT_TRUE(fs.ReadFile(L"door.qvxm", text, qvxfile::FT_MODEL));
  EXPECT_EQ(text, "m") << "no default language: only common folders";
  config.mDefaultLanguage = L"en";
  // Initialises the same file system again, now with a default language: the localised folder has
  // to win over the common one registered before.
  ASSERT_TRUE(config.InitFileSystem(&fs, nullptr));
  ASSERT_TRUE(fs.ReadFile(L"door.qvxm", text, qvxfile::FT_MODEL));
  EXPECT_EQ(text, "localised");
  EXPECT_FALSE(config.InitFileSystem(nullptr, nullptr));
}

}  // namespace
