/*
 * Keeps the registered clips, a table of volumes and a freeze flag, and tells every registered
 * clip to refresh when one of these settings changes.
 */
#include "qvxvideo/VideoPlayer.h"

#include <algorithm>

#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/VideoObject3D.h"

namespace qvxvideo {

CVideoPlayer::CVideoPlayer() = default;

CVideoPlayer::~CVideoPlayer() {
  // The loop walks mClips itself, so DetachPlayer must not call back into Unregister.
  for (auto* clip : mClips) clip->DetachPlayer();
}

void CVideoPlayer::SetSoundSystem(qvxgame::CGameSoundSystem* sound) { mSound = sound; }

void CVideoPlayer::SetDefaultVolumeIndex(int index) {
  if (index < 0 || index >= 64) return;
  // New slots start at 1.0, the value GetVolume gives for an index outside the table; index 5 on
  // an empty table creates six.
  if (index >= static_cast<int>(mVolumes.size())) mVolumes.resize(index + 1, 1.0f);
  mDefaultIndex = index;
  for (auto* clip : mClips) clip->RefreshVolume();
}

void CVideoPlayer::SetVolume(int index, float value) {
  if (index < 0 || index >= 64) return;
  if (index >= static_cast<int>(mVolumes.size())) mVolumes.resize(index + 1, 1.0f);
  mVolumes[index] = std::clamp(value, 0.0f, 1.0f);
  for (auto* clip : mClips) clip->RefreshVolume();
}

float CVideoPlayer::GetVolume(int index) const {
  return index >= 0 && index < static_cast<int>(mVolumes.size()) ? mVolumes[index] : 1.0f;
}

void CVideoPlayer::Update(float dt) {
  if (mSound) mSound->Update(dt);
}

void CVideoPlayer::Frozen(int freeze) {
  bool f = freeze != 0;
  // Clips are told only about a real change, so repeated calls do not stack.
  if (f == mFrozen) return;
  mFrozen = f;
  for (auto* clip : mClips) clip->RefreshPause();
}

void CVideoPlayer::Register(qvxgame::CVideoObject3D* clip) {
  // Null and repeated clips are ignored, so one Unregister is enough.
  if (clip && std::find(mClips.begin(), mClips.end(), clip) == mClips.end()) mClips.push_back(clip);
}

void CVideoPlayer::Unregister(qvxgame::CVideoObject3D* clip) { std::erase(mClips, clip); }

}  // namespace qvxvideo
