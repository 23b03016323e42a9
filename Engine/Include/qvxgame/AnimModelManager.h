#pragma once
// Shared animated models.
namespace qvxgame {

class CAnimModelManager {
 public:
  CAnimModelManager();
  virtual ~CAnimModelManager();
  CAnimModelManager(const CAnimModelManager&) = delete;
  CAnimModelManager& operator=(const CAnimModelManager&) = delete;
};

}  // namespace qvxgame
