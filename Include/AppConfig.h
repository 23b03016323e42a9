#pragma once
// The configuration "DataLoc\config.xml": data folders and packs, render
// settings files, fonts, text files, languages, the save folder, logo
// timings and the guide address. Read once at start-up into ConfigApp.
#include <map>
#include <string>
#include <vector>

class TiXmlElement;
namespace qvxfile {
class CFileSystem;
}
namespace qvxcore {
class CRenderSystem;
}
namespace qvxgame {
class CTextManager;
}

struct SConfigSubFont {
  std::wstring FileFont;
  std::wstring FileEffect;
  std::wstring FileMetrik;
};

struct SConfigFont {
  std::wstring FileFont;
  std::wstring FileEffect;
  std::wstring FileMetrik;
  std::wstring FontName;
  std::vector<SConfigSubFont> SubFonts;
};

struct SConfigLanguage {
  std::vector<std::wstring> mTexturePaths;
  std::vector<std::wstring> mModelPaths;
  std::vector<std::wstring> mSoundPaths;
  std::vector<std::wstring> mVideoPaths;
  std::vector<std::wstring> mPacks;
  std::vector<std::wstring> mTextFiles;
  std::vector<std::wstring> mTextRoots;
  std::vector<SConfigFont> mFonts;
};

class CAppConfig {
 public:
  CAppConfig();

  // True when the document loads and has a root element Config; false leaves
  // every member at its default.
  bool Load(const std::wstring& path);
  void Clear();
  bool LoadLanguage(const TiXmlElement* element, SConfigLanguage& block);

  bool InitFileSystem(qvxfile::CFileSystem* fileSystem, const wchar_t* language) const;
  bool InitRenderSystem(qvxcore::CRenderSystem* renderSystem, const wchar_t* language) const;
  bool InitTextManager(qvxgame::CTextManager* textManager, const wchar_t* language) const;

  int GetCheatOn() const { return mCheatOn; }
  int GetGuideOn() const { return mGuideOn; }
  bool IsSaveDirEmpty() const { return mSaveDir.empty(); }
  const std::wstring& GetSaveDir() const { return mSaveDir; }
  bool IsGuideUrlEmpty() const { return mGuideUrl.empty(); }
  const std::wstring& GetGuideUrl() const { return mGuideUrl; }

  // The language block for a name: the name's, else the default language's, else none.
  const SConfigLanguage* FindLanguage(const wchar_t* language) const;

  std::wstring mSaveDir;
  std::wstring mDefaultLanguage;
  std::vector<std::wstring> mTexturePaths;
  std::vector<std::wstring> mModelPaths;
  std::vector<std::wstring> mSoundPaths;
  std::vector<std::wstring> mVideoPaths;
  std::vector<std::wstring> mXmlPaths;
  std::vector<std::wstring> mAnimationPaths;
  std::vector<std::wstring> mPacks;
  std::vector<std::wstring> mTextFiles;
  std::vector<std::wstring> mTextRoots;
  std::vector<std::wstring> mRenderSettingFiles;
  std::vector<SConfigFont> mFonts;
  std::map<std::wstring, SConfigLanguage> mLanguages;
  int mCheatOn = 0;
  int mGuideOn = 0;
  std::wstring mGuideUrl;
  float mLogoTimePlus = 0.5f;
  float mLogoTimeVisible = 2.0f;
  float mLogoTimeMinus = 0.5f;
  int mLogoSkip = 0;
};

extern CAppConfig ConfigApp;
