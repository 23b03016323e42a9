#include "qvxgame/AnimModelManager.h"

#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxfile/FileSystem.h"

namespace qvxgame {

CAnimModelManager::CAnimModelManager() = default;
CAnimModelManager::~CAnimModelManager() = default;

long CAnimModelManager::Load(const std::wstring& file) {
  auto scene = qvxcore::LoadGltfFile(file, qvxfile::FT_MODEL | qvxfile::FT_ANIMATION);
  if (!scene) return -1;
  long count = 0;
  for (size_t i = 0; i < scene->nodes.size(); ++i) {
    if (scene->nodes[i].name.empty()) continue;
    auto mesh = std::make_shared<qvxcore::CMesh>();
    if (!scene->BuildNodeMesh(static_cast<int>(i), *mesh)) continue;
    mModels[scene->nodes[i].name] = mesh;
    ++count;
  }
  if (count == 0) {
    KEST_LOG_ERROR(L"No animated model in file %s", file.c_str());
    return -1;
  }
  return count;
}

const qvxcore::CMesh* CAnimModelManager::Find(const std::wstring& name) const {
  auto it = mModels.find(name);
  if (it != mModels.end()) return it->second.get();
  for (const auto& [key, mesh] : mModels)
    if (qvxcore::SameNameNoCase(key, name)) return mesh.get();
  return nullptr;
}

void CAnimModelManager::Release() { mModels.clear(); }

CAnimModelManager& CAnimModelManager::Default() {
  static CAnimModelManager manager;
  return manager;
}

}  // namespace qvxgame
