#include "qvxgame/AnimModelManager.h"

namespace qvxgame {

CAnimModelManager::CAnimModelManager() = default;
CAnimModelManager::~CAnimModelManager() = default;

}  // namespace qvxgame
