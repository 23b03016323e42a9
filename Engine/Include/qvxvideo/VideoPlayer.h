#pragma once
// The video player: the clips' shared volumes and freeze switch, and the
// per-frame media tick. The main loop calls Update with the unscaled frame
// time; it advances the sound system's clock (start delays, the null
// mixer's fades). A frozen player holds every clip where it is.
#include <vector>

#pragma GCC visibility push(default)

namespace qvxgame {
class CGameSoundSystem;
class CVideoObject3D;
}  // namespace qvxgame

namespace qvxvideo {

class CVideoPlayer {
 public:
  CVideoPlayer();
  virtual ~CVideoPlayer();
  CVideoPlayer(const CVideoPlayer&) = delete;
  CVideoPlayer& operator=(const CVideoPlayer&) = delete;

  // The sound system whose device plays the clips' sound tracks.
  void SetSoundSystem(qvxgame::CGameSoundSystem* sound);
  qvxgame::CGameSoundSystem* GetSoundSystem() const { return mSound; }

  // Volume slots; clips play at their own volume times the slot of the
  // default index.
  void SetDefaultVolumeIndex(int index);
  int GetDefaultVolumeIndex() const { return mDefaultIndex; }
  void SetVolume(int index, float value);
  float GetVolume(int index) const;
  float GetClipVolume() const { return GetVolume(mDefaultIndex); }

  void Update(float dt);
  // Frozen(1) holds every clip and its sound; Frozen(0) or UnFrozen lets them go on.
  void Frozen(int freeze = 1);
  void UnFrozen() { Frozen(0); }
  bool IsFrozen() const { return mFrozen; }

  // Clips register themselves while they exist.
  void Register(qvxgame::CVideoObject3D* clip);
  void Unregister(qvxgame::CVideoObject3D* clip);
  const std::vector<qvxgame::CVideoObject3D*>& GetClips() const { return mClips; }

 private:
  qvxgame::CGameSoundSystem* mSound = nullptr;
  int mDefaultIndex = 0;
  std::vector<float> mVolumes = std::vector<float>(4, 1.0f);
  bool mFrozen = false;
  std::vector<qvxgame::CVideoObject3D*> mClips;
};

}  // namespace qvxvideo

#pragma GCC visibility pop
