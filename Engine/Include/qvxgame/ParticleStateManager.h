#pragma once
// Particle emitter definitions loaded from data.
namespace qvxgame {

class CParticleStateManager {
 public:
  CParticleStateManager();
  virtual ~CParticleStateManager();
  CParticleStateManager(const CParticleStateManager&) = delete;
  CParticleStateManager& operator=(const CParticleStateManager&) = delete;
};

}  // namespace qvxgame
