#pragma once
// The item catalogues: inventory items of "Data\Logic\predmets.xml" (items
// found in scenes, whole or in pieces; items carried and used; items that
// go straight into the cursor; groups that stand for several carried items)
// and the display texts of "Data\Logic\hog_predmets.xml" for the objects
// listed in hidden-object scenes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qvxcore/Mesh.h"
#include "qvxgame/TextManager.h"

class TiXmlElement;

using qvxgame::SInitInfoKeyText;

struct SPredmetInfo {
  qvxcore::CMesh Mesh;
  std::wstring TextPanel;
  std::wstring TextLevelHint;
  std::wstring KeyTextTips;  // raw key; not empty marks an item with a tip
  SInitInfoKeyText TextPanelKey;
  SInitInfoKeyText TextLevelHintKey;
  int32_t Count = 0;
};

struct SFindPredmetInfo {
  int32_t Count = 0;
  std::vector<qvxcore::CMesh> Kusoks;  // piece models, in piece order
  qvxcore::CMesh Mesh;
  std::wstring TextPanel;
  SInitInfoKeyText TextPanelKey;
};

struct SHogPredmetInfo {
  std::wstring Text;
  SInitInfoKeyText Key;
};

// Ordered by the item name; a name keeps its first record.
using SPredmetMap = std::map<std::wstring, SPredmetInfo>;
using SFindPredmetMap = std::map<std::wstring, SFindPredmetInfo>;
using SHogPredmetMap = std::map<std::wstring, SHogPredmetInfo>;
using SReplacePredmetMap = std::map<std::wstring, std::vector<std::wstring>>;

// Text keys of data elements.
void SetTextKey(SInitInfoKeyText& key, const std::wstring& section, const std::wstring& name);
// section := the given section; key := the named attribute, empty when absent.
void ReadTextKeyAttribute(SInitInfoKeyText& key, const TiXmlElement* element, const std::wstring& section,
                          const wchar_t* attribute);
// section := "KeyText", or the default when absent or empty; key := "NameText".
void ReadTextKey(SInitInfoKeyText& key, const TiXmlElement* element, const std::wstring& defaultSection);
bool IsTextKeyEmpty(const SInitInfoKeyText& key);

// The models of a model file: the sub-objects that have a mesh, in file
// order. Counting reads the file once (it is cached); a missing or broken
// file has no models.
int GetCountModel(const std::wstring& file);
// One model by sub-object name, or by its place among the models. False
// (and a log entry) when it is missing.
bool LoadPredmetMesh(const std::wstring& file, qvxcore::CMesh& out, const std::wstring& model, int flags);
bool LoadPredmetMesh(const std::wstring& file, qvxcore::CMesh& out, int index, int flags);
