/*
 * Keeps texts from XML files in a two-level map, section name first and then key. Texts directly
 * under the root element go to the section with the empty name. Load adds to what is already held,
 * so several files can be loaded in turn until Release clears them all. Lookup without a section
 * tries the sections given to AddGroupRoot before the unnamed one.
 */
#include "qvxgame/TextManager.h"

#include <cwchar>

#include "Platform/Text.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"

namespace qvxgame {

namespace {
std::wstring AttributeText(const TiXmlElement* e, const char* name) {
  const TiXmlAttribute* a = e->GetAttributeSet().FindUpper(std::string_view(name));
  return a ? a->ValueUtf8() : std::wstring();
}
}  // namespace

CTextManager::CTextManager() = default;
CTextManager::~CTextManager() = default;

long CTextManager::Load(const std::wstring& file) {
  TiXmlDocument doc(file);
  if (!doc.LoadFile()) return -1;
  const TiXmlElement* root = doc.RootElement();
  if (!root || !platform::EqualsNoCase(root->Value(), "Texts")) {
    KEST_LOG_ERROR(L"Text file %s has no Texts root element", file.c_str());
    return -1;
  }
  // Sections with the same name are merged, and a key that comes again, in this file or a later
  // one, overwrites the earlier text.
  auto readTexts = [&](const TiXmlElement* parent, const std::wstring& section) {
    auto& group = mSections[section];
    for (const TiXmlElement* t = parent->IterateChildrenElementUpper("Text", nullptr); t;
         t = parent->IterateChildrenElementUpper("Text", t)) {
      std::wstring key = AttributeText(t, "Key");
      if (key.empty()) {
        KEST_LOG_WARNING(L"Text file %s: a Text element without Key", file.c_str());
        continue;
      }
      const TiXmlAttribute* value = t->GetAttributeSet().FindUpper(std::string_view("Value"));
      // A Value attribute wins over the element's own text, even when it is empty.
      group[key] = value ? value->ValueUtf8() : t->GetTextW();
    }
  };
  readTexts(root, L"");
  for (const TiXmlElement* s = root->IterateChildrenElementUpper("Section", nullptr); s;
       s = root->IterateChildrenElementUpper("Section", s)) {
    readTexts(s, AttributeText(s, "Name"));
  }
  return 0;
}

void CTextManager::AddGroupRoot(const std::wstring& section) {
  // The order of adding is the search order in GetText, so adding a section again does not move
  // it.
  for (const auto& r : mRoots)
    if (r == section) return;
  mRoots.push_back(section);
}

std::wstring CTextManager::GetText(const std::wstring& key) const {
  for (const auto& root : mRoots) {
    auto s = mSections.find(root);
    if (s == mSections.end()) continue;
    auto t = s->second.find(key);
    // An empty text counts as found and ends the search.
    if (t != s->second.end()) return t->second;
  }
  return GetText(key, L"");
}

std::wstring CTextManager::GetText(const std::wstring& key, const std::wstring& section) const {
  auto s = mSections.find(section);
  if (s == mSections.end()) return {};
  auto t = s->second.find(key);
  return t == s->second.end() ? std::wstring() : t->second;
}

std::wstring CTextManager::GetText(const SInitInfoKeyText& key) const {
  // The fixed arrays may be filled without a terminator, so reading stops at 100 characters.
  std::wstring section(key.Section, wcsnlen(key.Section, 100));
  std::wstring name(key.Key, wcsnlen(key.Key, 100));
  return section.empty() ? GetText(name) : GetText(name, section);
}

// Tells a missing text from an empty one, which GetText can't. It looks in the given section
// alone, not in the group roots.
bool CTextManager::HasText(const std::wstring& key, const std::wstring& section) const {
  auto s = mSections.find(section);
  return s != mSections.end() && s->second.count(key) > 0;
}

void CTextManager::Release() {
  mSections.clear();
  mRoots.clear();
}

}  // namespace qvxgame
