/*
 * Turns a glTF scene into models that are looked up by name. Load makes one model for each named
 * node with mesh parts at or below it, so a part can belong to several models: with a named "arm"
 * under a named "body", the arm's parts are in both. The models of one file share the parsed scene
 * through a shared pointer, which keeps it alive as long as one of them is. Find and FindModel
 * hand out plain pointers into the table, which end with Release or when a later Load replaces the
 * name.
 */
#include "qvxgame/AnimModelManager.h"

#include "qvxcore/Log.h"
#include "qvxfile/FileSystem.h"

namespace qvxgame {

CAnimModelManager::CAnimModelManager() = default;
CAnimModelManager::~CAnimModelManager() = default;

namespace {
// The parts of "root" and of every node below it, in node order. The
// parent links of a parsed scene form a forest, so the walk ends.
void Gather(const qvxcore::CGltfScene& scene, int root, SAnimModel& model) {
  const size_t count = scene.nodes.size();
  for (size_t i = 0; i < count; ++i) {
    bool below = false;
    // Climbs from node i towards its top parent; "steps" is a second bound that ends the climb
    // even if the links formed a ring.
    for (int p = static_cast<int>(i), steps = 0; p >= 0 && steps <= static_cast<int>(count);
         p = scene.nodes[static_cast<size_t>(p)].parent, ++steps)
      if (p == root) {
        below = true;
        break;
      }
    if (!below) continue;
    const int mesh = scene.nodes[i].mesh;
    if (mesh < 0 || mesh >= static_cast<int>(scene.meshes.size())) continue;
    for (const qvxcore::SSubMesh& part : scene.meshes[static_cast<size_t>(mesh)].parts) {
      model.mesh.Parts().push_back(part);
      // Kept in step with Parts(): entry k names the node that part k came from.
      model.partNodes.push_back(static_cast<int>(i));
    }
  }
}
}  // namespace

long CAnimModelManager::Load(const std::wstring& file) {
  auto scene = qvxcore::LoadGltfFile(file, qvxfile::FT_MODEL | qvxfile::FT_ANIMATION);
  if (!scene) return -1;
  long count = 0;
  for (size_t i = 0; i < scene->nodes.size(); ++i) {
    const qvxcore::SGltfNode& node = scene->nodes[i];
    if (node.name.empty()) continue;
    auto model = std::make_shared<SAnimModel>();
    model->scene = scene;
    model->root = static_cast<int>(i);
    Gather(*scene, model->root, *model);
    // A named node with no mesh at or below it is passed over and not counted.
    if (model->mesh.IsEmpty()) continue;
    model->mesh.SetName(node.name);
    model->mesh.SetTransform(node.global);
    // On a repeated name the later node replaces the earlier one, yet both are counted.
    mModels[node.name] = std::move(model);
    ++count;
  }
  if (count == 0) {
    KEST_LOG_ERROR(L"No animated model in file %s", file.c_str());
    return -1;
  }
  return count;
}

const SAnimModel* CAnimModelManager::FindModel(const std::wstring& name) const {
  auto it = mModels.find(name);
  if (it != mModels.end()) return it->second.get();
  // The exact lookup comes first, so a name that differs only in case can't hide an exact match.
  for (const auto& [key, model] : mModels)
    if (qvxcore::SameNameNoCase(key, name)) return model.get();
  return nullptr;
}

const qvxcore::CMesh* CAnimModelManager::Find(const std::wstring& name) const {
  const SAnimModel* model = FindModel(name);
  return model ? &model->mesh : nullptr;
}

void CAnimModelManager::Release() { mModels.clear(); }

CAnimModelManager& CAnimModelManager::Default() {
  static CAnimModelManager manager;
  return manager;
}

}  // namespace qvxgame
