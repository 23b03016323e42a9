#pragma once
// Sounds and music in volume groups.
namespace qvxgame {

class CGameSoundSystem {
 public:
  CGameSoundSystem();
  virtual ~CGameSoundSystem();
  CGameSoundSystem(const CGameSoundSystem&) = delete;
  CGameSoundSystem& operator=(const CGameSoundSystem&) = delete;
};

}  // namespace qvxgame
