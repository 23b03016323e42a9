#pragma once
// Shared animated models: files are loaded once; every named node with a
// mesh of its own or below it becomes a model that CModelAnimation3D
// objects find by name. A model is its node with the nodes below it (its
// sub-objects); the file's animations move those nodes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvxcore/GltfReader.h"
#include "qvxcore/Mesh.h"

#pragma GCC visibility push(default)

namespace qvxgame {

struct SAnimModel {
  std::shared_ptr<const qvxcore::CGltfScene> scene;
  int root = -1;               // the model's node in the scene
  qvxcore::CMesh mesh;         // every part of the root and the nodes below it, each in its node's own space;
                               // the mesh's transform is the root's global matrix
  std::vector<int> partNodes;  // the node each part of "mesh" belongs to
};

class CAnimModelManager {
 public:
  CAnimModelManager();
  virtual ~CAnimModelManager();
  CAnimModelManager(const CAnimModelManager&) = delete;
  CAnimModelManager& operator=(const CAnimModelManager&) = delete;

  // Loads the models of a file (again when it was loaded before). Returns
  // the number of models, negative (logged) on failure.
  long Load(const std::wstring& file);
  // The model of that name (exact, then without regard to case); null when none.
  const SAnimModel* FindModel(const std::wstring& name) const;
  // Its mesh; null when none.
  const qvxcore::CMesh* Find(const std::wstring& name) const;
  size_t GetCount() const { return mModels.size(); }
  void Release();

  // The manager used when an object has no game core.
  static CAnimModelManager& Default();

 private:
  std::map<std::wstring, std::shared_ptr<SAnimModel>> mModels;
};

}  // namespace qvxgame

#pragma GCC visibility pop
