/*
 * Fills fixed-size text keys from XML attributes and takes single meshes out of glTF model files.
 * Each key function ends in SetTextKey, so both parts of a key are cut to size in the same way.
 * The mesh functions load the file anew on each call and then pick one node, by name or by index.
 * GetCountModel and the index overload number the nodes through the same ModelNodes list, so valid
 * indices run from 0 to the count minus one.
 */
#include "Logic/PredmetInfo.h"

#include <cwchar>

#include "TiXml/TiXml.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxfile/FileSystem.h"

namespace {

// At most 99 characters are copied, which leaves room for the terminator: a text of 150 fills
// field[0] to field[98] and the zero goes to field[99].
void CopyField(wchar_t (&field)[100], const std::wstring& text) {
  const size_t n = text.size() < 99 ? text.size() : 99;
  std::wmemcpy(field, text.data(), n);
  field[n] = 0;
}

std::wstring AttrText(const TiXmlElement* e, const wchar_t* name) {
  if (!e) return {};
  const TiXmlAttribute* a = e->GetAttributeSet().FindUpper(std::wstring_view(name));
  return a ? a->ValueUtf8() : std::wstring();
}

// Node indices of the sub-objects that carry a mesh.
std::vector<int> ModelNodes(const qvxcore::CGltfScene& scene) {
  std::vector<int> out;
  for (size_t i = 0; i < scene.nodes.size(); ++i)
    if (scene.nodes[i].mesh >= 0) out.push_back(static_cast<int>(i));
  return out;
}

}  // namespace

void SetTextKey(SInitInfoKeyText& key, const std::wstring& section, const std::wstring& name) {
  CopyField(key.Section, section);
  CopyField(key.Key, name);
}

void ReadTextKeyAttribute(SInitInfoKeyText& key, const TiXmlElement* element, const std::wstring& section,
                          const wchar_t* attribute) {
  // Without an element both parts stay empty.
  if (!element) return SetTextKey(key, L"", L"");
  SetTextKey(key, section, AttrText(element, attribute));
}

void ReadTextKey(SInitInfoKeyText& key, const TiXmlElement* element, const std::wstring& defaultSection) {
  if (!element) return SetTextKey(key, L"", L"");
  std::wstring section = AttrText(element, L"KeyText");
  // A missing KeyText and an empty one both come back as empty text, so either takes the default
  // section.
  if (section.empty()) section = defaultSection;
  SetTextKey(key, section, AttrText(element, L"NameText"));
}

bool IsTextKeyEmpty(const SInitInfoKeyText& key) { return key.Section[0] == 0 && key.Key[0] == 0; }

int GetCountModel(const std::wstring& file) {
  auto scene = qvxcore::LoadGltfFile(file, qvxfile::FT_MODEL);
  return scene ? static_cast<int>(ModelNodes(*scene).size()) : 0;
}

bool LoadPredmetMesh(const std::wstring& file, qvxcore::CMesh& out, const std::wstring& model, int) {
  // The old mesh goes before the file is opened, so it is lost even when the load fails.
  out.Release();
  auto scene = qvxcore::LoadGltfFile(file, qvxfile::FT_MODEL);
  if (!scene) return false;
  const int node = scene->FindNode(model);
  if (node < 0 || !scene->BuildNodeMesh(node, out)) {
    KEST_LOG_ERROR(L"No find model %s in file %s", model.c_str(), file.c_str());
    return false;
  }
  out.SetName(scene->nodes[static_cast<size_t>(node)].name);
  return true;
}

bool LoadPredmetMesh(const std::wstring& file, qvxcore::CMesh& out, int index, int) {
  out.Release();
  auto scene = qvxcore::LoadGltfFile(file, qvxfile::FT_MODEL);
  if (!scene) return false;
  const std::vector<int> nodes = ModelNodes(*scene);
  // The index counts only nodes with a mesh: if nodes 0, 2 and 5 carry one, index 1 builds node 2.
  if (index < 0 || static_cast<size_t>(index) >= nodes.size() ||
      !scene->BuildNodeMesh(nodes[static_cast<size_t>(index)], out)) {
    KEST_LOG_ERROR(L"No model %i in file %s", index, file.c_str());
    return false;
  }
  out.SetName(scene->nodes[static_cast<size_t>(nodes[static_cast<size_t>(index)])].name);
  return true;
}
