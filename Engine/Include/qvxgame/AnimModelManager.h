#pragma once
// Shared animated models: files are loaded once; every named node with a
// mesh becomes a model that CModelAnimation3D objects find by name.
#include <map>
#include <memory>
#include <string>

#include "qvxcore/Mesh.h"

namespace qvxgame {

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
  const qvxcore::CMesh* Find(const std::wstring& name) const;
  size_t GetCount() const { return mModels.size(); }
  void Release();

  // The manager used when an object has no game core.
  static CAnimModelManager& Default();

 private:
  std::map<std::wstring, std::shared_ptr<qvxcore::CMesh>> mModels;
};

}  // namespace qvxgame
