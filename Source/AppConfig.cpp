/*
 * Reads the program's XML configuration into plain lists and then feeds those lists to the
 * engine's subsystems. Load fills the shared settings first and then one SConfigLanguage block per
 * named language, using the small readers in the first unnamed namespace. The Init methods are
 * const and only pass on what Load stored, so Load has to come before them; each takes a subsystem
 * and a language name, applies the shared part and then the block that FindLanguage picks. An
 * element or attribute missing from the XML leaves its list empty or its default in place.
 */
#include "AppConfig.h"

#include "Platform/Text.h"
#include "TiXml/TiXml.h"
#include "qvxcore/DefaultInit.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/TextManager.h"

CAppConfig ConfigApp;

namespace {

bool SameNameNoCase(const std::string& a, const char* b) { return platform::EqualsNoCase(a, b); }

// Returns an empty string both for a missing attribute and for an empty one; callers that must
// tell the two apart pass "present". A null element counts as a missing attribute, so a failed
// child lookup can be handed straight in.
std::wstring Attr(const TiXmlElement* e, const char* name, bool* present = nullptr) {
  const TiXmlAttribute* a = e ? e->GetAttributeSet().FindUpper(std::string_view(name)) : nullptr;
  if (present) *present = a != nullptr;
  return a ? a->ValueUtf8() : std::wstring();
}

// Each child "childName" with attribute "attrName" appends its value.
void ReadList(const TiXmlElement* parent, const char* childName, const char* attrName, std::vector<std::wstring>& out) {
  if (!parent) return;
  for (const TiXmlElement* e = parent->IterateChildrenElementUpper(childName, nullptr); e;
       e = parent->IterateChildrenElementUpper(childName, e)) {
    bool has = false;
    std::wstring v = Attr(e, attrName, &has);
    // An attribute that is present but empty still adds an empty entry; only a child without the
    // attribute is skipped. InitTextManager therefore tests the roots for empty text itself.
    if (has) out.push_back(v);
  }
}

// Reads the first child named "kind" only, so a second group of the same kind under one Path
// element is not looked at. A missing group reaches ReadList as null and adds nothing.
void ReadPathGroup(const TiXmlElement* path, const char* kind, std::vector<std::wstring>& out) {
  if (!path) return;
  ReadList(path->FirstChildElementUpper(kind), "Path", "Value", out);
}

// Accepts two shapes of Font element. One has a FontName and SubFont children, the other names its
// FileFont and FileMetrik directly. Which shape an entry had is told later by whether FontName is
// empty, so the two must not be mixed in one SConfigFont. An entry without a FileMetrik is left
// out in both shapes.
void ReadFonts(const TiXmlElement* fonts, std::vector<SConfigFont>& out) {
  if (!fonts) return;
  for (const TiXmlElement* f = fonts->IterateChildrenElementUpper("Font", nullptr); f;
       f = fonts->IterateChildrenElementUpper("Font", f)) {
    SConfigFont font;
    bool hasName = false;
    std::wstring name = Attr(f, "FontName", &hasName);
    if (hasName) {
      font.FontName = name;
      SConfigSubFont current;  // carried from one SubFont to the next
      for (const TiXmlElement* s = f->IterateChildrenElementUpper("SubFont", nullptr); s;
           s = f->IterateChildrenElementUpper("SubFont", s)) {
        bool hasFile = false;
        std::wstring file = Attr(s, "FileFont", &hasFile);
        if (!hasFile) continue;
        // Because "current" outlives the loop pass, an effect stays in force until another SubFont
        // replaces it. With FileFont a, effect e, metric m followed by FileFont b, metric n, the
        // second stored entry is b, e, n. A SubFont that has a file but no metric stores nothing,
        // yet its effect still carries over.
        current.FileFont = file;
        bool has = false;
        std::wstring effect = Attr(s, "FileEffect", &has);
        if (has) current.FileEffect = effect;
        std::wstring metrik = Attr(s, "FileMetrik", &has);
        if (has) {
          current.FileMetrik = metrik;
          font.SubFonts.push_back(current);
        }
      }
      if (!font.SubFonts.empty()) {
        out.push_back(font);
        continue;
      }
      // A named font without one complete SubFont is tried again as a direct font. The name has to
      // go first, or AddConfigFont would take the entry for a named font and walk its empty
      // SubFonts list.
      font.FontName.clear();
    }
    bool hasFile = false;
    std::wstring file = Attr(f, "FileFont", &hasFile);
    if (!hasFile) continue;
    font.FileFont = file;
    bool has = false;
    std::wstring effect = Attr(f, "FileEffect", &has);
    if (has) font.FileEffect = effect;
    std::wstring metrik = Attr(f, "FileMetrik", &has);
    if (has) {
      font.FileMetrik = metrik;
      out.push_back(font);
    }
  }
}

void ReadText(const TiXmlElement* text, std::vector<std::wstring>& files, std::vector<std::wstring>& roots) {
  if (!text) return;
  ReadList(text, "File", "Name", files);
  ReadList(text, "AddRoot", "Name", roots);
}

}  // namespace

CAppConfig::CAppConfig() { Clear(); }

void CAppConfig::Clear() {
  mSaveDir.clear();
  mDefaultLanguage.clear();
  mTexturePaths.clear();
  mModelPaths.clear();
  mSoundPaths.clear();
  mVideoPaths.clear();
  mXmlPaths.clear();
  mAnimationPaths.clear();
  mPacks.clear();
  mTextFiles.clear();
  mTextRoots.clear();
  mRenderSettingFiles.clear();
  mFonts.clear();
  mLanguages.clear();
  mCheatOn = 0;
  mGuideOn = 0;
  mGuideUrl.clear();
  mLogoTimePlus = 0.5f;
  mLogoTimeVisible = 2.0f;
  mLogoTimeMinus = 0.5f;
  mLogoSkip = 0;
}

// Clears before reading, so a second Load does not add to the lists of the first, and a failed one
// leaves the defaults from Clear. False means that the file could not be loaded or that its root
// is not "Config" in any letter case; missing sections are no failure.
bool CAppConfig::Load(const std::wstring& path) {
  Clear();
  TiXmlDocument doc(path);
  if (!doc.LoadFile()) return false;
  const TiXmlElement* root = doc.RootElement();
  if (!root || !SameNameNoCase(root->Value(), "Config")) return false;

  if (const TiXmlElement* e = root->FirstChildElementUpper("SaveDir")) mSaveDir = Attr(e, "Value");
  if (const TiXmlElement* e = root->FirstChildElementUpper("DefaultLanguage")) mDefaultLanguage = Attr(e, "Name");

  const TiXmlElement* paths = root->FirstChildElementUpper("Path");
  ReadPathGroup(paths, "Textures", mTexturePaths);
  ReadPathGroup(paths, "Models", mModelPaths);
  ReadPathGroup(paths, "Sounds", mSoundPaths);
  ReadPathGroup(paths, "Videos", mVideoPaths);
  ReadPathGroup(paths, "Xml", mXmlPaths);
  ReadPathGroup(paths, "Animations", mAnimationPaths);

  if (const TiXmlElement* rs = root->FirstChildElementUpper("RenderSetings")) {
    // Only the first File child is taken here, unlike the ReadList sections, so
    // mRenderSettingFiles holds at most one name after a Load.
    if (const TiXmlElement* f = rs->FirstChildElementUpper("File")) {
      bool has = false;
      std::wstring name = Attr(f, "Name", &has);
      if (has) mRenderSettingFiles.push_back(name);
    }
  }
  ReadList(root->FirstChildElementUpper("Data"), "File", "Name", mPacks);

  if (const TiXmlElement* fonts = root->FirstChildElementUpper("Fonts")) {
    ReadFonts(fonts, mFonts);
    // The DefaultInit elements go directly to qvxcore and are not kept in this object, so Clear
    // has no part in undoing them. The same holds for the one under Text.
    if (const TiXmlElement* d = fonts->FirstChildElementUpper("DefaultInit")) qvxcore::LoadDefaultInitFont(d);
  }
  if (const TiXmlElement* text = root->FirstChildElementUpper("Text")) {
    ReadText(text, mTextFiles, mTextRoots);
    if (const TiXmlElement* d = text->FirstChildElementUpper("DefaultInit")) qvxcore::LoadDefaultInitText(d);
  }
  if (const TiXmlElement* e = root->FirstChildElementUpper("Guide")) mGuideUrl = Attr(e, "URL");
  // The mere presence of the element switches this on; its attributes are not read.
  if (root->FirstChildElementUpper("GuideOn")) mGuideOn = 1;

  // This switch comes from the data files and not from the XML: the existence of the file is
  // enough, whatever it contains.
  mCheatOn = qvxfile::DataFileExists(L"DataLoc\\CheatOn") ? 1 : 0;

  if (const TiXmlElement* logo = root->FirstChildElementUpper("Logo")) {
    // Writes only when the attribute exists, which keeps the times set by Clear. A Logo with just
    // TimeVisible="3" ends up with 0.5, 3 and 0.5.
    auto readFloat = [&](const char* name, float& out) {
      if (const TiXmlAttribute* a = logo->GetAttributeSet().FindUpper(std::string_view(name))) out = a->FloatValue();
    };
    readFloat("TimePlus", mLogoTimePlus);
    readFloat("TimeVisible", mLogoTimeVisible);
    readFloat("TimeMinus", mLogoTimeMinus);
    if (const TiXmlAttribute* a = logo->GetAttributeSet().FindUpper(std::string_view("Skip")))
      mLogoSkip = a->IntValue();
  }

  if (const TiXmlElement* langs = root->FirstChildElementUpper("Languages")) {
    for (const TiXmlElement* l = langs->IterateChildrenElementUpper("Language", nullptr); l;
         l = langs->IterateChildrenElementUpper("Language", l)) {
      bool has = false;
      std::wstring name = Attr(l, "name", &has);
      if (!has) continue;
      SConfigLanguage block;
      LoadLanguage(l, block);
      mLanguages.emplace(name, std::move(block));  // the first block of a name wins
    }
  }
  return true;
}

// Appends to the block it is given, so the caller passes a fresh one. Language blocks have no Xml
// or Animations folders; those exist only in the shared lists. False is returned only for a null
// element.
bool CAppConfig::LoadLanguage(const TiXmlElement* element, SConfigLanguage& block) {
  if (!element) return false;
  const TiXmlElement* paths = element->FirstChildElementUpper("Path");
  ReadPathGroup(paths, "Textures", block.mTexturePaths);
  ReadPathGroup(paths, "Models", block.mModelPaths);
  ReadPathGroup(paths, "Sounds", block.mSoundPaths);
  ReadPathGroup(paths, "Videos", block.mVideoPaths);
  ReadList(element->FirstChildElementUpper("Data"), "File", "Name", block.mPacks);
  ReadText(element->FirstChildElementUpper("Text"), block.mTextFiles, block.mTextRoots);
  ReadFonts(element->FirstChildElementUpper("Fonts"), block.mFonts);
  return true;
}

// Falls back to the default language for null or for a name without a block: with blocks "en" and
// "de" and the default "en", asking for "fr" gives the "en" block. The result is null when the
// default has no block either. It points into mLanguages, so it must not be kept across Clear or
// Load.
const SConfigLanguage* CAppConfig::FindLanguage(const wchar_t* language) const {
  if (language) {
    auto it = mLanguages.find(language);
    if (it != mLanguages.end()) return &it->second;
  }
  auto it = mLanguages.find(mDefaultLanguage);
  return it == mLanguages.end() ? nullptr : &it->second;
}

// Inserts the shared packs and folders before those of the language, with 0 as the second
// InsertPath argument for shared folders and 1 for language folders. A language without any block
// leaves just the shared ones and still counts as success; false means a null file system.
bool CAppConfig::InitFileSystem(qvxfile::CFileSystem* fs, const wchar_t* language) const {
  if (!fs) return false;
  for (const auto& p : mPacks) fs->InsertPack(p);
  const std::pair<const std::vector<std::wstring>*, int> common[] = {
      {&mModelPaths, qvxfile::FT_MODEL}, {&mTexturePaths, qvxfile::FT_TEXTURE},
      {&mSoundPaths, qvxfile::FT_SOUND}, {&mXmlPaths, qvxfile::FT_XML},
      {&mVideoPaths, qvxfile::FT_VIDEO}, {&mAnimationPaths, qvxfile::FT_ANIMATION}};
  for (const auto& [list, type] : common)
    for (const auto& folder : *list) fs->InsertPath(folder, 0, type);
  if (const SConfigLanguage* block = FindLanguage(language)) {
    for (const auto& p : block->mPacks) fs->InsertPack(p);
    const std::pair<const std::vector<std::wstring>*, int> local[] = {{&block->mModelPaths, qvxfile::FT_MODEL},
                                                                      {&block->mTexturePaths, qvxfile::FT_TEXTURE},
                                                                      {&block->mSoundPaths, qvxfile::FT_SOUND},
                                                                      {&block->mVideoPaths, qvxfile::FT_VIDEO}};
    for (const auto& [list, type] : local)
      for (const auto& folder : *list) fs->InsertPath(folder, 1, type);
  }
  return true;
}

// Roots add up, while files replace each other: a language block's roots join the shared ones, but
// its file list is used instead of the shared list. A block with roots and no files therefore
// loads no text at all. All roots are registered before the first file is loaded.
bool CAppConfig::InitTextManager(qvxgame::CTextManager* texts, const wchar_t* language) const {
  if (!texts) return false;
  for (const auto& r : mTextRoots)
    if (!r.empty()) texts->AddGroupRoot(r);
  const SConfigLanguage* block = FindLanguage(language);
  const std::vector<std::wstring>* files = &mTextFiles;
  if (block) {
    for (const auto& r : block->mTextRoots)
      if (!r.empty()) texts->AddGroupRoot(r);
    files = &block->mTextFiles;
  }
  for (const auto& f : *files) {
    // A file that fails is logged and the rest are still loaded, so one bad text file does not
    // stop start-up.
    if (texts->Load(f) < 0) KEST_LOG_ERROR(L"Load text from file %s", f.c_str());
  }
  return true;
}

namespace {

// Registers one configured font with the render system under a language code.
bool AddConfigFont(qvxcore::CRenderSystem* render, const SConfigFont& font, const std::wstring& code) {
  // A named font registers each of its SubFonts under the one name, a direct font registers itself
  // by file. In both shapes a non-empty effect file selects AddResourceFontEffect. The first
  // failure returns at once, and SubFonts registered before it are not taken back.
  if (!font.FontName.empty()) {
    for (const SConfigSubFont& sub : font.SubFonts) {
      if (!sub.FileEffect.empty()) {
        if (render->AddResourceFontEffect(font.FontName, sub.FileFont, sub.FileEffect, sub.FileMetrik, code) < 0) {
          KEST_LOG_ERROR(L"No add ResourceFontEffect %s.", sub.FileFont.c_str());
          return false;
        }
      } else if (render->AddResourceFont(font.FontName, sub.FileFont, sub.FileMetrik, code) < 0) {
        KEST_LOG_ERROR(L"No add ResourceFont %s.", sub.FileFont.c_str());
        return false;
      }
    }
    return true;
  }
  if (!font.FileEffect.empty()) {
    if (render->AddResourceFontEffect(font.FileFont, font.FileEffect, font.FileMetrik, code) < 0) {
      KEST_LOG_ERROR(L"No add ResourceFontEffect %s.", font.FileFont.c_str());
      return false;
    }
  } else if (render->AddResourceFont(font.FileFont, font.FileMetrik, code) < 0) {
    KEST_LOG_ERROR(L"No add ResourceFont %s.", font.FileFont.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Stricter than the other Init methods: the first settings file or font that fails ends it with
// false. The settings files go first, then the shared fonts under the code "en", then the fonts of
// the language block.
bool CAppConfig::InitRenderSystem(qvxcore::CRenderSystem* renderSystem, const wchar_t* language) const {
  if (!renderSystem) return false;
  for (const std::wstring& file : mRenderSettingFiles) {
    if (renderSystem->LoadSetingsFromXml(file, 1) < 0) {
      KEST_LOG_ERROR(L"Init render setings. File %s", file.c_str());
      return false;
    }
  }
  for (const SConfigFont& font : mFonts)
    if (!AddConfigFont(renderSystem, font, L"en")) return false;
  const SConfigLanguage* block = FindLanguage(language);
  if (block) {
    // The block's own name is its language code.
    std::wstring code;
    // The block is searched by address because the requested name may differ from it after the
    // fallback. If "fr" was asked for and the default "de" was found, the fonts are registered
    // under "de".
    for (const auto& [name, lang] : mLanguages)
      if (&lang == block) code = name;
    for (const SConfigFont& font : block->mFonts)
      if (!AddConfigFont(renderSystem, font, code)) return false;
  }
  return true;
}
