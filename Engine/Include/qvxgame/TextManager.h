#pragma once
// Localised texts by key, grouped in sections. The file format is a small
// UTF-8 XML (docs/formats.md): <Texts><Section Name="..."><Text Key="...">...</Text>...
#include <map>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace qvxgame {

// A text reference as the game's data structures carry it.
struct SInitInfoKeyText {
  wchar_t Section[100] = {};
  wchar_t Key[100] = {};
};

class CTextManager {
 public:
  CTextManager();
  ~CTextManager();
  CTextManager(const CTextManager&) = delete;
  CTextManager& operator=(const CTextManager&) = delete;

  // Loads one text file (more files add to and override what is loaded).
  // Returns 0, negative on failure (logged).
  long Load(const std::wstring& file);
  // Adds a section searched, in order of adding, by GetText(key).
  void AddGroupRoot(const std::wstring& section);
  // The text of a key in the root sections, then outside any section; empty when missing.
  std::wstring GetText(const std::wstring& key) const;
  std::wstring GetText(const std::wstring& key, const std::wstring& section) const;
  std::wstring GetText(const SInitInfoKeyText& key) const;
  bool HasText(const std::wstring& key, const std::wstring& section = L"") const;
  void Release();

 private:
  // section (exact) -> key (exact) -> text; "" is the section-less group
  std::map<std::wstring, std::map<std::wstring, std::wstring>> mSections;
  std::vector<std::wstring> mRoots;
};

}  // namespace qvxgame

#pragma GCC visibility pop
