// The scene's sounds over its three managers, the random one-shot ambient
// sounds, pausing of video objects and the tip texts.
#include <cstdio>

#include "Globals.h"
#include "Helpers.h"
#include "Levels/BaseBack.h"
#include "Logic/Logic.h"
#include "MiniGame/BaseMiniGame.h"
#include "qvxcore/Random.h"
#include "qvxgame/DialogManager.h"
#include "qvxgame/GManagerAmbientSound.h"
#include "qvxgame/GManagerSound.h"
#include "qvxgame/TextManager.h"

namespace {

const wchar_t kTipSound[] = L"I_Poyavlenie_podskazki_2";

// Each part has room for 99 characters and the terminator, the size given to swprintf.
qvxgame::SInitInfoKeyText MakeKey(const std::wstring& section, const std::wstring& key) {
  qvxgame::SInitInfoKeyText k;
  std::swprintf(k.Section, 100, L"%ls", section.c_str());
  std::swprintf(k.Key, 100, L"%ls", key.c_str());
  return k;
}

}  // namespace

void CBaseBack::PlaySoundEffect(const std::wstring& name, float volume, float value, int flag) {
  if (SoundEffectManager) SoundEffectManager->Play(name, volume, value, flag);
}

void CBaseBack::PlayAmbientSound(const std::wstring& name, float volume, float value1, int repeat, float value2,
                                 float value3) {
  if (AmbientManager) AmbientManager->Play(name, volume, value1, repeat, value2, value3);
}

void CBaseBack::PlaySceneMusic(const std::wstring& name, float volume, float value1, int repeat, float value2,
                               float value3) {
  if (MusicManager) MusicManager->Play(name, volume, value1, repeat, value2, value3);
}

// The one-shots do not depend on the ambient manager: each entry runs its own timer and plays
// through PlaySoundEffect, so they go on when AmbientManager is null.
void CBaseBack::UpdateAmbientSounds(float dt) {
  if (AmbientManager) AmbientManager->Update(dt);
  for (SRandomAmbientSound& r : RandomAmbientSounds) {
    r.Timer += dt;
    if (!(r.Interval < r.Timer)) continue;
    // A new wait is drawn after each firing: with MinInterval 4, MaxInterval 10 and 0.5 from
    // RandomUnit it becomes 7.
    r.Interval = r.MinInterval + (r.MaxInterval - r.MinInterval) * RandomUnit();
    // Starting again from zero drops any overshoot, so a long frame yields at most one sound per
    // entry instead of a burst.
    r.Timer = 0.0f;
    // With no variants the timer is still rearmed, but nothing plays.
    if (r.Variants == 0) continue;
    wchar_t suffix[16];
    // Variant numbers start at 1: with Variants 3 and a Rand of 7, 7 % 3 + 1 is 2 and the suffix
    // becomes _02. A negative count takes the fixed _01.
    const int variant = r.Variants > 0 ? qvxcore::Rand() % r.Variants + 1 : 1;
    std::swprintf(suffix, 16, L"_%.2d", variant);
    PlaySoundEffect(r.Name + suffix, r.Volume, 0.0f, 1);
  }
}

void CBaseBack::UpdateSceneMusic(float dt) {
  if (MusicManager) MusicManager->Update(dt);
}
void CBaseBack::UpdateSoundEffects() {
  if (SoundEffectManager) SoundEffectManager->Update();
}
void CBaseBack::RestartAmbientSounds() {
  if (AmbientManager) AmbientManager->Restart();
}
void CBaseBack::RestartSceneMusic() {
  if (MusicManager) MusicManager->Restart();
}
void CBaseBack::StopAmbientSound(const std::wstring& name, float fade) {
  if (AmbientManager) AmbientManager->Stop(name, fade);
}
void CBaseBack::StopSceneMusic(const std::wstring& name, float fade) {
  if (MusicManager) MusicManager->Stop(name, fade);
}
void CBaseBack::PauseSoundEffects() {
  if (SoundEffectManager) SoundEffectManager->Pause();
}
void CBaseBack::ResumeSoundEffects() {
  if (SoundEffectManager) SoundEffectManager->Resume();
}
void CBaseBack::PauseAmbientSounds() {
  if (AmbientManager) AmbientManager->Pause();
}
void CBaseBack::ResumeAmbientSounds() {
  if (AmbientManager) AmbientManager->Resume();
}
void CBaseBack::StopSoundEffects() {
  if (SoundEffectManager) SoundEffectManager->StopAll(0.0f);
}
void CBaseBack::FadeOutAmbientSounds() {
  if (AmbientManager) AmbientManager->StopAll(true);
}
void CBaseBack::StopAmbientSoundsNow() {
  if (AmbientManager) AmbientManager->StopAll(false);
}
void CBaseBack::FadeOutSceneMusic() {
  if (MusicManager) MusicManager->StopAll(true);
}
void CBaseBack::StopSceneMusicNow() {
  if (MusicManager) MusicManager->StopAll(false);
}

// The hosted mini-game is closed before it is unloaded, and the pointer is then cleared so that
// later frames do not reach it. The object is not deleted here.
void CBaseBack::StopAll() {
  StopSoundEffects();
  StopAmbientSoundsNow();
  StopSceneMusicNow();
  if (HostedMiniGame) {
    HostedMiniGame->Close();
    HostedMiniGame->UnLoad(3);
    HostedMiniGame = nullptr;
  }
}

void CBaseBack::PauseVideos() {
  for (SBackObject& e : ObjectTable)
    if (e.IsVideo && e.Object) e.Object->Pause();
}

void CBaseBack::ResumeVideos() {
  for (SBackObject& e : ObjectTable)
    if (e.IsVideo && e.Object) e.Object->UnPause();
}

// ---- tips --------------------------------------------------------------------------

void CBaseBack::PlayTipSound() { PlaySoundEffect(kTipSound, 1.0f, 0.0f, 0); }

void CBaseBack::ShowTip(const std::wstring& key) { ShowTipFromSection(key, L"k_game_text"); }

// An empty key opens tips_gp with neither text nor record. Any other key is looked up in the
// section and opens tips2_gp with the text found.
void CBaseBack::ShowTipFromSection(const std::wstring& key, const std::wstring& section) {
  if (mDialogManager == nullptr) return;
  if (key.empty()) {
    PlayTipSound();
    mDialogManager->StartDialog(L"tips_gp", nullptr, nullptr);
    return;
  }
  const qvxgame::SInitInfoKeyText record = MakeKey(section, key);
  const std::wstring text = mTextManager ? mTextManager->GetText(record) : std::wstring();
  // A key without text, or a missing text manager, ends here, ahead of the sound, so no tip sound
  // is heard without a dialog.
  if (text.empty()) return;
  PlayTipSound();
  // Both pointers refer to locals of this method, so they are valid only until it returns.
  mDialogManager->StartDialog(L"tips2_gp", text.c_str(), &record);
}

void CBaseBack::ShowTipText(const std::wstring& text) {
  if (mDialogManager == nullptr || text.empty()) return;
  PlayTipSound();
  mDialogManager->StartDialog(L"tips2_gp", text.c_str(), nullptr);
}

// The text comes from mLogic by item name. Without mLogic it stays empty and no tip is shown.
// Unlike the other tips with text, this one opens tips_gp.
void CBaseBack::ShowItemTip(const std::wstring& item) {
  const std::wstring text = mLogic ? mLogic->GetPushPredmetText(item) : std::wstring();
  if (mDialogManager == nullptr || text.empty()) return;
  PlayTipSound();
  mDialogManager->StartDialog(L"tips_gp", text.c_str(), nullptr);
}
