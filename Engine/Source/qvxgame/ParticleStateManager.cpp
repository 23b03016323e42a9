#include "qvxgame/ParticleStateManager.h"

namespace qvxgame {

CParticleStateManager::CParticleStateManager() = default;
CParticleStateManager::~CParticleStateManager() = default;

}  // namespace qvxgame
