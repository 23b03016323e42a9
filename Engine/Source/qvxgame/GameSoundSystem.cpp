#include "qvxgame/GameSoundSystem.h"

namespace qvxgame {

CGameSoundSystem::CGameSoundSystem() = default;
CGameSoundSystem::~CGameSoundSystem() = default;

}  // namespace qvxgame
