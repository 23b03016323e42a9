// The chapter's music (one track at a time, cross-faded, restarted after a
// long silence), its global ambient loops that follow what the level on
// screen asks for, and its three sound managers.
#include <algorithm>
#include <cmath>

#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodeServices.h"
#include "Logic/UserInfo.h"
#include "qvxgame/GManagerAmbientSound.h"
#include "qvxgame/GManagerSound.h"
#include "qvxgame/GameSoundSystem.h"

namespace {
// Seconds of silence before an ended track may return: 210 is three and a half minutes.
constexpr float kMusicRestartDelay = 210.0f;
constexpr float kMusicChangeFade = 3.0f;
// Below one percent a loop counts as silent, and target changes no larger than this do not restart
// a fade.
constexpr float kVolumeThreshold = 0.01f;

// A paused sound counts as active, so the update functions do not start it a second time.
bool IsActive(int state) { return state == qvxgame::SOUND_PLAYING || state == qvxgame::SOUND_PAUSED; }
}  // namespace

// MusicTrack is an index kept with the user, and -1 means none. The upper bound matters because
// the index can be set while the list is still empty or shorter. Callers check this before
// indexing MusicTracks.
bool CBaseEpisod::HasCurrentMusicTrack() const {
  return mCurrentUser.MusicTrack >= 0 && mCurrentUser.MusicTrack < static_cast<int>(MusicTracks.size());
}

// ---- music ------------------------------------------------------------------

void CBaseEpisod::AddMusicTrack(const std::wstring& name) { MusicTracks.push_back(name); }

void CBaseEpisod::PlayMusic(const std::wstring& name) {
  qvxgame::CGameSoundSystem* sound = Sound();
  // The old track fades out before the new name is looked up. If the name is not in the list, the
  // index stays on the old track, which UpdateMusic may later bring back.
  if (HasCurrentMusicTrack() && sound)
    sound->StopSound(MusicTracks[static_cast<size_t>(mCurrentUser.MusicTrack)], kMusicChangeFade);
  for (size_t i = 0; i < MusicTracks.size(); ++i) {
    if (MusicTracks[i] != name) continue;
    if (sound) {
      sound->SetSoundVolume(name, 1.0f);
      sound->PlaySound(name, 0.0f, 1);
    }
    // The choice is recorded even without a sound system, so the saved state does not depend on
    // audio being present.
    mCurrentUser.MusicTrack = static_cast<int>(i);
    // This field of the user is the countdown to a restart. The episode's own MusicFadeTime, set
    // on the next line, is the length of a volume fade.
    mCurrentUser.MusicFadeTime = kMusicRestartDelay;
    // Elapsed equal to length means the fade is finished, and with both ends at 1 the new track
    // plays at full volume.
    MusicVolFrom = MusicVolTo = MusicFadeTime = MusicFadeElapsed = 1.0f;
    mCurrentUser.MusicVolume = 1.0f;
  }
}

void CBaseEpisod::StopMusic(float seconds, bool forget) {
  if (HasCurrentMusicTrack())
    if (qvxgame::CGameSoundSystem* sound = Sound())
      sound->StopSound(MusicTracks[static_cast<size_t>(mCurrentUser.MusicTrack)], seconds);
  // Without forget the index survives, and UpdateMusic can restart the track once its countdown
  // has run out.
  if (forget) mCurrentUser.MusicTrack = -1;
}

void CBaseEpisod::SetMusicVolume(float volume, float seconds) {
  // Very short times become a one-second fade, which also keeps the length above zero.
  if (seconds < 0.01f) seconds = 1.0f;
  const float t = MusicFadeTime > 0.0f ? std::min(MusicFadeElapsed / MusicFadeTime, 1.0f) : 1.0f;
  // A new fade starts from the volume reached so far. Halfway from 1 to 0 this gives 0.5, so there
  // is no jump. It must be computed before VolTo and the timers are overwritten.
  MusicVolFrom = (1.0f - t) * MusicVolFrom + t * MusicVolTo;
  MusicVolTo = volume;
  mCurrentUser.MusicVolume = volume;
  MusicFadeElapsed = 0.0f;
  MusicFadeTime = seconds;
}

void CBaseEpisod::UpdateMusic(float dt) {
  // The fade advances even when no track is current, so a track starting later gets the right
  // volume.
  MusicFadeElapsed = std::min(MusicFadeElapsed + dt, MusicFadeTime);
  const float t = MusicFadeTime > 0.0f ? std::min(MusicFadeElapsed / MusicFadeTime, 1.0f) : 1.0f;
  const float volume = (1.0f - t) * MusicVolFrom + t * MusicVolTo;
  if (!HasCurrentMusicTrack()) return;
  qvxgame::CGameSoundSystem* sound = Sound();
  const std::wstring& track = MusicTracks[static_cast<size_t>(mCurrentUser.MusicTrack)];
  if (sound && IsActive(sound->GetSoundState(track))) {
    sound->SetSoundVolume(track, volume);
    return;
  }
  // The track has ended: it comes back after a long silence, and only while
  // a level is being started that still has work in it.
  mCurrentUser.MusicFadeTime -= dt;
  // The countdown goes on below zero while these conditions fail, so the track returns as soon as
  // they all hold.
  if (mCurrentUser.MusicFadeTime < 0.0f && State == ES_LEVEL_START && CurrentLevel &&
      EpisodeLevelOf(CurrentLevel).HasActiveObjects()) {
    mCurrentUser.MusicFadeTime = kMusicRestartDelay;
    if (sound) {
      sound->SetSoundVolume(track, volume);
      sound->PlaySound(track, 0.0f, 1);
    }
  }
}

// ---- global ambient loops ------------------------------------------------------------

void CBaseEpisod::AddGlobalAmbientSound(const std::wstring& name) {
  // One entry per name: two would each set the volume of the same sound on every update.
  for (const SGlobalAmbientSound& a : GlobalAmbients)
    if (a.Name == name) return;
  SGlobalAmbientSound entry;
  entry.Name = name;
  GlobalAmbients.push_back(entry);
}

void CBaseEpisod::UpdateGlobalAmbient(float dt) {
  qvxgame::CGameSoundSystem* sound = Sound();
  for (SGlobalAmbientSound& a : GlobalAmbients) {
    // The level on screen sets the target volume through a value with the same name as the sound.
    // With no level the target is silence.
    float wanted = CurrentLevel ? EpisodeLevelOf(CurrentLevel).GetNamedFloat(a.Name) : 0.0f;
    // During a change of level, a loop the next level does not want starts fading now. One that
    // both want keeps playing across the change.
    if (NextLevel && EpisodeLevelOf(NextLevel).GetNamedFloat(a.Name) < kVolumeThreshold) wanted = 0.0f;
    if (Rolik) wanted *= RolikAmbientVolume;
    if (wanted < 0.0f) wanted = 0.0f;
    const int state = sound ? sound->GetSoundState(a.Name) : qvxgame::SOUND_STOPPED;
    // A real change of target starts a new fade from the present volume, or from silence if the
    // sound is not active. Smaller changes just move the target, since restarting each time would
    // keep the phase near zero.
    if (std::abs(wanted - a.VolTo) > kVolumeThreshold) {
      a.VolTo = wanted;
      a.Phase = 0.0f;
      a.VolFrom = IsActive(state) ? a.Volume : 0.0f;
    } else {
      a.VolTo = wanted;
    }
    // Fading in takes one second and fading out half of that. From 0.8 to 0 with dt 0.1, the phase
    // becomes 0.2 and the volume 0.64.
    a.Phase += a.VolFrom > a.VolTo ? 2.0f * dt : dt;
    if (a.Phase > 1.0f) {
      a.Phase = 1.0f;
      a.VolFrom = a.VolTo;
    }
    a.Volume = (1.0f - a.Phase) * a.VolFrom + a.Phase * a.VolTo;
    if (!sound) continue;
    if (a.Volume > kVolumeThreshold) {
      sound->SetSoundVolume(a.Name, a.Volume);
      // A loop that has stopped while still wanted is started again here, after its volume has
      // been set.
      if (!IsActive(state)) sound->PlayLoop(a.Name, 0.0f, 1);
    } else {
      if (IsActive(state)) sound->StopSound(a.Name, 0.1f);
      a.Volume = 0.0f;
    }
  }
}

// Stops the sounds but leaves the fade state alone, so a later UpdateGlobalAmbient starts them
// again if the level still asks for them.
void CBaseEpisod::StopGlobalAmbients(float seconds, bool activeOnly) {
  qvxgame::CGameSoundSystem* sound = Sound();
  if (!sound) return;
  for (const SGlobalAmbientSound& a : GlobalAmbients)
    if (!activeOnly || IsActive(sound->GetSoundState(a.Name))) sound->StopSound(a.Name, seconds);
}

// ---- pausing and stopping ---------------------------------------------------------------

void CBaseEpisod::PauseSounds() {
  if (CurrentLevel) {
    IEpisodeLevel& level = EpisodeLevelOf(CurrentLevel);
    level.PauseSoundEffects();
    level.PauseVideos();
  }
  if (Sounds) Sounds->Pause();
}

void CBaseEpisod::ResumeSounds() {
  if (CurrentLevel) {
    IEpisodeLevel& level = EpisodeLevelOf(CurrentLevel);
    level.ResumeSoundEffects();
    level.ResumeVideos();
  }
  if (Sounds) Sounds->Resume();
}

void CBaseEpisod::UpdatePaused(float dt) {
  // Only a level in normal play keeps its background alive during a pause. Track music and the
  // global loops are not advanced here.
  if (State != ES_LEVEL) return;
  UpdateMusikSounds(dt);
  UpdateAmbientSounds(dt);
  if (CurrentLevel) EpisodeLevelOf(CurrentLevel).UpdateAmbience(dt);
}

void CBaseEpisod::StopAllSounds() {
  if (CurrentLevel) {
    IEpisodeLevel& level = EpisodeLevelOf(CurrentLevel);
    level.FadeOutAmbientSounds();
    level.FadeOutSceneMusic();
    level.StopSoundEffects();
  }
  if (AmbientSounds) AmbientSounds->StopAll(true);
  if (MusikSounds) MusikSounds->StopAll(true);
  if (Sounds) Sounds->StopAll(0.5f);
  // The track index is kept, so this silences the music without forgetting which track belongs to
  // the chapter.
  StopMusic(1.0f, false);
  StopGlobalAmbients(1.0f, true);
}

void CBaseEpisod::StopAmbientSoundsFaded() {
  if (AmbientSounds) AmbientSounds->StopAll(true);
  StopGlobalAmbients(1.0f, false);
}

// Only the manager gets the other stop flag; the global loops still take their one-second fade.
void CBaseEpisod::StopAmbientSoundsNow() {
  if (AmbientSounds) AmbientSounds->StopAll(false);
  StopGlobalAmbients(1.0f, false);
}

void CBaseEpisod::StopMusikSoundsFaded() {
  if (MusikSounds) MusikSounds->StopAll(true);
  StopMusic(1.0f, false);
}

void CBaseEpisod::StopMusikSoundsNow() {
  if (MusikSounds) MusikSounds->StopAll(false);
  StopMusic(1.0f, false);
}

// ---- pass-throughs to one manager ---------------------------------------------------------

void CBaseEpisod::UpdateAmbientSounds(float dt) {
  // The managers are optional. Without one, this call and the other pass-throughs below do
  // nothing.
  if (AmbientSounds) AmbientSounds->Update(dt);
}
void CBaseEpisod::UpdateMusikSounds(float dt) {
  if (MusikSounds) MusikSounds->Update(dt);
}
void CBaseEpisod::UpdateSounds() {
  if (Sounds) Sounds->Update();
}
void CBaseEpisod::PlaySound(const std::wstring& name, float volume, float delay, bool loop) {
  if (Sounds) Sounds->Play(name, volume, delay, loop ? 1 : 0);
}
void CBaseEpisod::PlayAmbientSound(const std::wstring& name, float volume, float fadeIn, int repeat, float pauseMin,
                                   float pauseMax) {
  if (AmbientSounds) AmbientSounds->Play(name, volume, fadeIn, repeat, pauseMin, pauseMax);
}
void CBaseEpisod::PlayMusikSound(const std::wstring& name, float volume, float fadeIn, int repeat, float pauseMin,
                                 float pauseMax) {
  if (MusikSounds) MusikSounds->Play(name, volume, fadeIn, repeat, pauseMin, pauseMax);
}
void CBaseEpisod::RestartAmbientSounds() {
  if (AmbientSounds) AmbientSounds->Restart();
}
void CBaseEpisod::RestartMusikSounds() {
  if (MusikSounds) MusikSounds->Restart();
}
void CBaseEpisod::StopAmbientSound(const std::wstring& name, float seconds) {
  if (AmbientSounds) AmbientSounds->Stop(name, seconds);
}
void CBaseEpisod::StopMusikSound(const std::wstring& name, float seconds) {
  if (MusikSounds) MusikSounds->Stop(name, seconds);
}
void CBaseEpisod::PauseOneShotSounds() {
  if (Sounds) Sounds->Pause();
}
void CBaseEpisod::ResumeOneShotSounds() {
  if (Sounds) Sounds->Resume();
}
void CBaseEpisod::StopOneShotSounds() {
  // The one-shot manager takes a fade time instead of a flag, and zero leaves no fade, unlike the
  // half second in StopAllSounds.
  if (Sounds) Sounds->StopAll(0.0f);
}
void CBaseEpisod::PauseAmbientSounds() {
  if (AmbientSounds) AmbientSounds->Pause();
}
void CBaseEpisod::ResumeAmbientSounds() {
  if (AmbientSounds) AmbientSounds->Resume();
}
