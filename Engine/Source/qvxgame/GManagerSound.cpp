/*
 * Plays single sounds and remembers their names, so that they can be paused, resumed or stopped as
 * a group. Play adds a name, and Update drops those that have ended; it should run regularly, or
 * Pause and Resume also go to finished sounds. The sound system is borrowed and may be null.
 */
#include "qvxgame/GManagerSound.h"

#include <algorithm>

#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"

namespace qvxgame {

namespace {
// A paused sound counts as active; otherwise Update would drop it and Resume would no longer reach
// it.
bool Active(const CGameSoundSystem* s, const std::wstring& name) {
  int state = s->GetSoundState(name);
  return state == SOUND_PLAYING || state == SOUND_PAUSED;
}
}  // namespace

CGManagerSound::CGManagerSound(CGameCore* core) : mSound(core ? core->GetSound() : nullptr) {}
CGManagerSound::CGManagerSound(CGameSoundSystem* sound) : mSound(sound) {}
CGManagerSound::~CGManagerSound() = default;

void CGManagerSound::Start() {
  mNames.clear();
  mPaused = false;
}

// The name is recorded only if the sound system accepts the sound, and only once, however often
// it's played.
bool CGManagerSound::Play(const std::wstring& name, float volume, float delay, int flag) {
  if (!mSound || !mSound->HasSound(name)) {
    if (mSound) mSound->PlaySound(name, 0, 0);  // logs the unknown name once
    return false;
  }
  mSound->SetSoundVolume(name, volume);
  if (!mSound->PlaySound(name, delay, flag)) return false;
  // Keeps a sound started during a pause silent until Resume.
  if (mPaused) mSound->PauseSound(name);
  if (std::find(mNames.begin(), mNames.end(), name) == mNames.end()) mNames.push_back(name);
  return true;
}

void CGManagerSound::Update() {
  if (!mSound) return;
  std::erase_if(mNames, [this](const std::wstring& n) { return !Active(mSound, n); });
}

void CGManagerSound::Pause() {
  mPaused = true;
  if (!mSound) return;
  for (const auto& n : mNames) mSound->PauseSound(n);
}

void CGManagerSound::Resume() {
  mPaused = false;
  if (!mSound) return;
  for (const auto& n : mNames) mSound->ResumeSound(n);
}

// Touches only sounds in this list; one started elsewhere, or already dropped by Update, is left
// alone.
void CGManagerSound::Stop(const std::wstring& name, float fade) {
  auto it = std::find(mNames.begin(), mNames.end(), name);
  if (it == mNames.end()) return;
  if (mSound) mSound->StopSound(name, fade);
  mNames.erase(it);
}

void CGManagerSound::StopAll(float fade) {
  if (mSound)
    for (const auto& n : mNames) mSound->StopSound(n, fade);
  mNames.clear();
}

// Asks for the state of each name, so ended sounds that Update hasn't removed yet aren't counted.
int CGManagerSound::GetActiveCount() const {
  if (!mSound) return 0;
  return static_cast<int>(
      std::count_if(mNames.begin(), mNames.end(), [this](const std::wstring& n) { return Active(mSound, n); }));
}

}  // namespace qvxgame
