/*
 * Keeps a set of background sounds going, either as endless loops or as single plays with a random
 * pause between them. Play records an entry and launches it; Update watches the single plays,
 * waits out their pause and launches them again. StopAll keeps the entries so that Restart can
 * bring them back, while Stop and Start forget them. The sound system is only borrowed, and with
 * none the manager makes no sound.
 */
#include "qvxgame/GManagerAmbientSound.h"

#include <algorithm>

#include "qvxcore/Random.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"

namespace qvxgame {

CGManagerAmbientSound::CGManagerAmbientSound(CGameCore* core) : mSound(core ? core->GetSound() : nullptr) {}
CGManagerAmbientSound::CGManagerAmbientSound(CGameSoundSystem* sound) : mSound(sound) {}
CGManagerAmbientSound::~CGManagerAmbientSound() = default;

// Clears the bookkeeping only; nothing is sent to the sound system.
void CGManagerAmbientSound::Start() {
  mEntries.clear();
  mPaused = false;
}

// Picks a value between the two limits: 2 and 6 with r = 0.25 give 3. A maximum below the minimum
// counts as equal to it, and negative limits become 0.
float CGManagerAmbientSound::NextPause(const SEntry& e) {
  float r = static_cast<float>(qvxcore::Rand()) / qvxcore::kRandMax;
  float lo = std::max(0.0f, e.pauseMin);
  float hi = std::max(lo, e.pauseMax);
  return lo + (hi - lo) * r;
}

// A repeat of 0 means the sound system loops the sound itself; for other values Update does the
// repeating. The number is only compared with zero, not counted down.
void CGManagerAmbientSound::Launch(SEntry& e, int flag) {
  e.running = true;
  e.waiting = false;
  if (!mSound) return;
  mSound->SetSoundVolume(e.name, e.volume);
  if (e.repeat == 0)
    mSound->PlayLoop(e.name, e.fadeIn, flag);
  else
    mSound->PlaySound(e.name, 0.0f, 1);
  // A sound launched during a pause is held at once, so Resume can let it go with the rest.
  if (mPaused) mSound->PauseSound(e.name);
}

// A known name reuses its entry, which takes the new settings and is launched again. An unknown
// name returns false and leaves no entry.
bool CGManagerAmbientSound::Play(const std::wstring& name, float volume, float fadeIn, int repeat, float pauseMin,
                                 float pauseMax) {
  if (!mSound || !mSound->HasSound(name)) {
    if (mSound) mSound->PlaySound(name, 0, 0);  // logs the unknown name once
    return false;
  }
  auto it = std::find_if(mEntries.begin(), mEntries.end(), [&](const SEntry& e) { return e.name == name; });
  if (it == mEntries.end()) it = mEntries.insert(mEntries.end(), SEntry{});
  it->name = name;
  it->volume = std::clamp(volume, 0.0f, 1.0f);
  it->fadeIn = std::max(0.0f, fadeIn);
  it->repeat = repeat;
  it->pauseMin = pauseMin;
  it->pauseMax = pauseMax;
  Launch(*it, 0);
  return true;
}

void CGManagerAmbientSound::Update(float dt) {
  // Pause times stand still while the manager is paused.
  if (!mSound || mPaused) return;
  for (SEntry& e : mEntries) {
    if (!e.running || e.repeat == 0) continue;
    if (e.waiting) {
      e.wait -= dt;
      if (e.wait <= 0) Launch(e, 1);
    } else if (mSound->GetSoundState(e.name) == SOUND_STOPPED) {
      // The pause is drawn once, when the sound is found to have stopped, and is counted down from
      // the next Update on.
      e.waiting = true;
      e.wait = NextPause(e);
    }
  }
}

// Launches stopped entries too, and cuts short a running pause between plays.
void CGManagerAmbientSound::Restart() {
  for (SEntry& e : mEntries) Launch(e, 1);
}

void CGManagerAmbientSound::Stop(const std::wstring& name, float fade) {
  auto it = std::find_if(mEntries.begin(), mEntries.end(), [&](const SEntry& e) { return e.name == name; });
  if (it == mEntries.end()) return;
  if (mSound) mSound->StopSound(name, fade);
  mEntries.erase(it);
}

void CGManagerAmbientSound::StopAll(bool withFade) {
  for (SEntry& e : mEntries) {
    // The fade-in length serves as the fade-out as well; an entry without one fades over 1.0.
    if (mSound && e.running) mSound->StopSound(e.name, withFade ? (e.fadeIn > 0 ? e.fadeIn : 1.0f) : 0.0f);
    e.running = false;
    e.waiting = false;
  }
}

void CGManagerAmbientSound::Pause() {
  mPaused = true;
  if (!mSound) return;
  for (const SEntry& e : mEntries)
    if (e.running) mSound->PauseSound(e.name);
}

void CGManagerAmbientSound::Resume() {
  mPaused = false;
  if (!mSound) return;
  for (const SEntry& e : mEntries)
    if (e.running) mSound->ResumeSound(e.name);
}

int CGManagerAmbientSound::GetRunningCount() const {
  return static_cast<int>(std::count_if(mEntries.begin(), mEntries.end(), [](const SEntry& e) { return e.running; }));
}

}  // namespace qvxgame
