/*
 * Reads named groups of device states from XML and keeps them in a list whose index is the
 * setting's id. LoadSetingsFromXml reads the file and passes its text to LoadSetingsFromText,
 * which turns state and value names into Direct3D 9 numbers through the tables below.
 * GetRenderSetingID then finds a setting by name, and Get returns it by id. A state that cannot be
 * understood is logged and skipped, while XML that does not parse fails the whole load.
 */
#include "qvxcore/RenderSetingsManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cwctype>

#include "Platform/Text.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxfile/FileSystem.h"

namespace qvxcore {

namespace {

// One table row. The name must be upper case and without a D3D prefix, since Upper brings the
// searched text into that form.
struct SName {
  const char* name;
  uint32_t value;
};

// Render states the settings may name.
const SName kRenderStates[] = {
    {"ZENABLE", 7},
    {"ZWRITEENABLE", 14},
    {"ALPHATESTENABLE", 15},
    {"SRCBLEND", 19},
    {"DESTBLEND", 20},
    {"CULLMODE", 22},
    {"ZFUNC", 23},
    {"ALPHAREF", 24},
    {"ALPHAFUNC", 25},
    {"DITHERENABLE", 26},
    {"ALPHABLENDENABLE", 27},
    {"FOGENABLE", 28},
    {"SPECULARENABLE", 29},
    {"TEXTUREFACTOR", 60},
    {"LIGHTING", 137},
    {"AMBIENT", 139},
    {"COLORVERTEX", 141},
    {"NORMALIZENORMALS", 143},
    {"COLORWRITEENABLE", 168},
    {"BLENDOP", 171},
};
// CRenderSystem uses these numbers, like those of the other two state tables, directly as array
// indexes.
const SName kStageStates[] = {
    {"COLOROP", 1},   {"COLORARG1", 2}, {"COLORARG2", 3},      {"ALPHAOP", 4},
    {"ALPHAARG1", 5}, {"ALPHAARG2", 6}, {"TEXCOORDINDEX", 11}, {"TEXTURETRANSFORMFLAGS", 24},
};
const SName kSamplerStates[] = {
    {"ADDRESSU", 1}, {"ADDRESSV", 2}, {"MAGFILTER", 5}, {"MINFILTER", 6}, {"MIPFILTER", 7},
};
// Values by name. Names shared between kinds have the same number in each
// (e.g. CLAMP is an address mode only), so one table serves every state.
const SName kValues[] = {
    {"TRUE", 1},
    {"FALSE", 0},
    {"ON", 1},
    {"OFF", 0},
    // blend factors
    {"ZERO", 1},
    {"ONE", 2},
    {"SRCCOLOR", 3},
    {"INVSRCCOLOR", 4},
    {"SRCALPHA", 5},
    {"INVSRCALPHA", 6},
    {"DESTALPHA", 7},
    {"INVDESTALPHA", 8},
    {"DESTCOLOR", 9},
    {"INVDESTCOLOR", 10},
    {"SRCALPHASAT", 11},
    // cull modes
    {"NONE", 1},
    {"CW", 2},
    {"CCW", 3},
    // compare functions
    {"NEVER", 1},
    {"LESS", 2},
    {"EQUAL", 3},
    {"LESSEQUAL", 4},
    {"GREATER", 5},
    {"NOTEQUAL", 6},
    {"GREATEREQUAL", 7},
    {"ALWAYS", 8},
    // texture operations
    {"DISABLE", 1},
    {"SELECTARG1", 2},
    {"SELECTARG2", 3},
    {"MODULATE", 4},
    {"MODULATE2X", 5},
    {"MODULATE4X", 6},
    {"ADD", 7},
    {"ADDSIGNED", 8},
    {"SUBTRACT", 10},
    {"BLENDDIFFUSEALPHA", 12},
    {"BLENDTEXTUREALPHA", 13},
    {"BLENDFACTORALPHA", 14},
    // texture arguments
    {"DIFFUSE", 0},
    {"CURRENT", 1},
    {"TEXTURE", 2},
    {"TFACTOR", 3},
    // texture coordinates and transforms
    {"CAMERASPACEPOSITION", 0x20000},
    {"COUNT2", 2},
    {"COUNT3", 3},
    {"COUNT4", 4},
    // addressing and filters
    {"WRAP", 1},
    {"MIRROR", 2},
    {"CLAMP", 3},
    {"POINT", 1},
    {"LINEAR", 2},
};

std::string Upper(std::string s) {
  // The cast matters because toupper is undefined for negative char values.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  // "D3DBLEND_SRCALPHA", "D3DRS_ZENABLE": the part after the prefix is the name.
  if (s.rfind("D3D", 0) == 0) {
    size_t u = s.find('_');
    // Cuts at the first underscore only; a name that starts with D3D but has no underscore stays
    // whole.
    if (u != std::string::npos) s = s.substr(u + 1);
  }
  return s;
}

// Tries the table first and then a plain number in decimal, octal or hex: ZENABLE and
// D3DRS_ZENABLE give 7, and 0x1B gives 27. An empty, negative or partly numeric text gives -1.
int Lookup(const SName* table, size_t n, const std::string& name) {
  std::string key = Upper(name);
  for (size_t i = 0; i < n; ++i)
    if (key == table[i].name) return int(table[i].value);
  char* end = nullptr;
  long v = std::strtol(name.c_str(), &end, 0);
  // The number must reach the end of the text, or 12abc would pass as 12.
  if (!name.empty() && end && *end == 0 && v >= 0) return int(v);
  return -1;
}

std::wstring Lower(const std::wstring& s) { return platform::FoldCase(s); }

}  // namespace

// Names are tried before numbers, so ZERO means the blend factor 1 and not the value 0. On failure
// out keeps its old value.
bool CRenderSetingsManager::ParseValue(const std::string& text, uint32_t& out) {
  std::string key = Upper(text);
  for (const SName& n : kValues)
    if (key == n.name) {
      out = n.value;
      return true;
    }
  if (text.empty()) return false;
  char* end = nullptr;
  unsigned long v = std::strtoul(text.c_str(), &end, 0);
  if (!end || *end != 0) return false;
  out = uint32_t(v);
  return true;
}

int CRenderSetingsManager::RenderStateNumber(const std::string& name) {
  return Lookup(kRenderStates, std::size(kRenderStates), name);
}
int CRenderSetingsManager::StageStateNumber(const std::string& name) {
  return Lookup(kStageStates, std::size(kStageStates), name);
}
int CRenderSetingsManager::SamplerStateNumber(const std::string& name) {
  return Lookup(kSamplerStates, std::size(kSamplerStates), name);
}

long CRenderSetingsManager::LoadSetingsFromXml(const std::wstring& file, int) {
  std::vector<uint8_t> bytes;
  if (!qvxfile::ReadDataFile(file, bytes, qvxfile::FT_XML)) {
    KEST_LOG_ERROR(L"Render setings file %s not found", file.c_str());
    return -1;
  }
  return LoadSetingsFromText(std::string(bytes.begin(), bytes.end()), file);
}

// Adds to the settings already held. Returns the number of settings taken over, replaced ones
// included, so a document without any gives 0; -1 means that the XML did not parse.
long CRenderSetingsManager::LoadSetingsFromText(const std::string& xml, const std::wstring& sourceName) {
  TiXmlDocument doc;
  if (!doc.Parse(xml, sourceName) || !doc.RootElement()) {
    KEST_LOG_ERROR(L"Render setings file %s: bad XML", sourceName.c_str());
    return -1;
  }
  long count = 0;
  const TiXmlElement* root = doc.RootElement();
  for (const TiXmlElement* e = root->IterateChildrenElementUpper("Seting", nullptr); e;
       e = root->IterateChildrenElementUpper("Seting", e)) {
    const TiXmlAttribute* nameAttr = e->GetAttributeSet().FindUpper("Name");
    if (!nameAttr || nameAttr->Value().empty()) {
      KEST_LOG_WARNING(L"Render setings file %s: a setting without a name (line %i)", sourceName.c_str(), e->Row());
      continue;
    }
    SRenderSeting seting;
    seting.name = nameAttr->ValueUtf8();
    for (const TiXmlElement* c = e->IterateChildrenElement(nullptr); c; c = e->IterateChildrenElement(c)) {
      const TiXmlAttribute* n = c->GetAttributeSet().FindUpper("Name");
      const TiXmlAttribute* v = c->GetAttributeSet().FindUpper("Value");
      const TiXmlAttribute* ix = c->GetAttributeSet().FindUpper("Index");
      // The element's tag selects the name table. Another tag leaves number at -1 and ends in the
      // warning below.
      std::string kind = Upper(c->Value());
      uint32_t value = 0;
      int number = -1;
      if (n) {
        if (kind == "STATE")
          number = RenderStateNumber(n->Value());
        else if (kind == "STAGE")
          number = StageStateNumber(n->Value());
        else if (kind == "SAMPLER")
          number = SamplerStateNumber(n->Value());
      }
      // Without an Index attribute the state belongs to stage 0. Only stages 0 and 1 are accepted.
      int stage = ix ? ix->IntValue() : 0;
      bool ok = n && v && number >= 0 && ParseValue(v->Value(), value) && stage >= 0 && stage < 2;
      // Coordinate-source names combine with an index: "CAMERASPACEPOSITION|1".
      if (n && v && number == 11 && !ok) {
        // State 11 is TEXCOORDINDEX. CAMERASPACEPOSITION|1 parses as 0x20000 and 1 and is stored
        // as 0x20001, the source in the high half and the coordinate set in the low half.
        std::string s = v->Value();
        size_t bar = s.find('|');
        uint32_t a = 0, b = 0;
        if (bar != std::string::npos && ParseValue(s.substr(0, bar), a) && ParseValue(s.substr(bar + 1), b)) {
          value = a | b;
          ok = stage >= 0 && stage < 2;
        }
      }
      if (!ok) {
        KEST_LOG_WARNING(L"Render seting %s: unknown state %hs=\"%hs\" ignored (line %i)", seting.name.c_str(),
                         n ? n->Value().c_str() : "", v ? v->Value().c_str() : "", c->Row());
        continue;
      }
      // An accepted number implies one of the three tags, so the last branch can only be a sampler
      // state.
      if (kind == "STATE")
        seting.renderStates.push_back({number, value});
      else if (kind == "STAGE")
        seting.stageStates.push_back({stage, {number, value}});
      else
        seting.samplerStates.push_back({stage, {number, value}});
    }
    // A later setting with the same name takes over the old slot, so ids handed out before stay
    // valid and now stand for the new content.
    int existing = GetRenderSetingID(seting.name);
    if (existing >= 0)
      mSetings[size_t(existing)] = std::move(seting);
    else
      mSetings.push_back(std::move(seting));
    ++count;
  }
  return count;
}

int CRenderSetingsManager::GetRenderSetingID(const std::wstring& name) const {
  // Both sides are case-folded, so names that differ only in case are the same setting.
  std::wstring key = Lower(name);
  for (size_t i = 0; i < mSetings.size(); ++i)
    if (Lower(mSetings[i].name) == key) return int(i);
  return -1;
}

const SRenderSeting* CRenderSetingsManager::Get(int id) const {
  if (id < 0 || size_t(id) >= mSetings.size()) return nullptr;
  // Points into the list itself, so treat the result as valid only until the next load.
  return &mSetings[size_t(id)];
}

}  // namespace qvxcore
