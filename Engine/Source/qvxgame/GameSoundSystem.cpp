/*
 * Plays named sounds, loaded from XML lists, on an audio device, with volumes per sound and per
 * group. Init opens the device and sets up the groups, then LoadFromXml fills mSounds, which the
 * other calls search by case-folded name. A play request starts at once through StartNow or waits
 * as pending until Update has run its delay down. Without a device the lists still load and known
 * names are still accepted, but nothing is played.
 */
#include "qvxgame/GameSoundSystem.h"

#include <algorithm>
#include <cwctype>

#include "Backend/Audio.h"
#include "Platform/Text.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxfile/FileSystem.h"

namespace qvxgame {

namespace {

std::wstring Lower(const std::wstring& s) { return platform::FoldCase(s); }

// The group of a list entry: a number, or one of the group words.
int ParseGroup(const TiXmlAttribute* a) {
  if (!a) return 0;
  std::wstring v = Lower(a->ValueUtf8());
  if (v == L"sound") return 0;
  if (v == L"music" || v == L"musik") return 1;
  if (v == L"effect") return 2;
  if (v == L"video") return 3;
  // The number is not range-checked here; LoadFromXml replaces one outside mGroups with 0.
  return a->IntValue();
}

// Keeps the trailing separator so that a file name can be appended directly: "Data/list.xml" gives
// "Data/", and a bare "list.xml" gives an empty string.
std::wstring FolderOf(const std::wstring& file) {
  size_t p = file.find_last_of(L"\\/");
  return p == std::wstring::npos ? std::wstring() : file.substr(0, p + 1);
}

}  // namespace

CGameSoundSystem::CGameSoundSystem() = default;

CGameSoundSystem::~CGameSoundSystem() { Release(); }

bool CGameSoundSystem::Init(int groups) { return Init(groups, kest::backend::CreateAudioDevice()); }

// Begins with Release, which also drops the loaded sounds, so lists have to be loaded after this
// call. The group count is held between 1 and 64 (0 gives 1, 100 gives 64) and each group starts
// at full volume. On failure the groups exist all the same, so LoadFromXml can still check group
// numbers.
bool CGameSoundSystem::Init(int groups, std::unique_ptr<kest::backend::IAudioDevice> device) {
  Release();
  mGroups.assign(static_cast<size_t>(std::clamp(groups, 1, 64)), 1.0f);
  mDevice = std::move(device);
  mNoSound = !mDevice || !mDevice->Open();
  if (mNoSound) {
    // The game itself reports the missing sound output (and tells the
    // player); here it is only noted.
    KEST_SOUND_LOG_INFO(L"No audio device opened; the game runs without sound.");
    return false;
  }
  KEST_SOUND_LOG_INFO(L"Sound device %hs opened with %i groups.", mDevice->Name(), static_cast<int>(mGroups.size()));
  return true;
}

// Channels are stopped and samples freed while the device is still open. The maps are cleared
// after that loop because IsOnChannel needs mChannelOwner to tell which channels to stop. A second
// call finds no device and empty maps and does no harm.
void CGameSoundSystem::Release() {
  if (mDevice) {
    for (auto& [key, s] : mSounds) {
      if (IsOnChannel(s)) mDevice->Stop(s.channel);
      if (s.sample >= 0) mDevice->FreeSample(s.sample);
    }
    mDevice->Close();
  }
  mSounds.clear();
  mChannelOwner.clear();
  mDevice.reset();
  mNoSound = true;
  mPaused = false;
}

bool CGameSoundSystem::IsNoSound() const { return mNoSound; }

// Sounds on a channel follow the new group volume at once; a pending one picks it up in StartNow.
// An unknown group is ignored.
void CGameSoundSystem::SetVolume(int group, float value) {
  if (group < 0 || group >= static_cast<int>(mGroups.size())) return;
  mGroups[group] = std::clamp(value, 0.0f, 1.0f);
  for (auto& [key, s] : mSounds)
    if (s.group == group && IsOnChannel(s)) mDevice->SetVolume(s.channel, EffectiveVolume(s));
}

float CGameSoundSystem::GetVolume(int group) const {
  return group >= 0 && group < static_cast<int>(mGroups.size()) ? mGroups[group] : 0.0f;
}

// Answers false only when the list itself cannot be read or has the wrong root. A bad entry is
// logged and skipped, and the result is still true.
bool CGameSoundSystem::LoadFromXml(const std::wstring& file, SoundLoadCallback callback) {
  TiXmlDocument doc(file);
  if (!doc.LoadFile()) {
    KEST_SOUND_LOG_ERROR(L"Load sound list %s.", file.c_str());
    return false;
  }
  TiXmlElement* root = doc.RootElement();
  if (!root || Lower(root->ValueUtf8()) != L"sounds") {
    KEST_SOUND_LOG_ERROR(L"Sound list %s has no Sounds root.", file.c_str());
    return false;
  }
  // Gathered before loading so that the callback can be told the total with each step.
  std::vector<TiXmlElement*> entries;
  for (TiXmlElement* e = root->IterateChildrenElementUpper(L"Sound", nullptr); e;
       e = root->IterateChildrenElementUpper(L"Sound", e))
    entries.push_back(e);

  const std::wstring folder = FolderOf(file);
  int loaded = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const TiXmlAttributeSet& attrs = entries[i]->GetAttributeSet();
    const TiXmlAttribute* name = attrs.FindUpper(L"Name");
    const TiXmlAttribute* path = attrs.FindUpper(L"File");
    if (!name || name->ValueUtf8().empty() || !path || path->ValueUtf8().empty()) {
      KEST_SOUND_LOG_ERROR(L"Sound list %s: entry %i needs Name and File.", file.c_str(), static_cast<int>(i) + 1);
    } else {
      SSound s;
      s.name = name->ValueUtf8();
      s.file = path->ValueUtf8();
      s.group = ParseGroup(attrs.FindUpper(L"Group"));
      if (s.group < 0 || s.group >= static_cast<int>(mGroups.size())) {
        KEST_SOUND_LOG_ERROR(L"Sound %s: group %i does not exist; group 0 is used.", s.name.c_str(), s.group);
        s.group = 0;
      }
      if (const TiXmlAttribute* a = attrs.FindUpper(L"Loop")) s.listLoop = a->IntValue() != 0;
      if (const TiXmlAttribute* a = attrs.FindUpper(L"Volume")) s.baseVolume = std::clamp(a->FloatValue(), 0.0f, 1.0f);

      bool ok = true;
      // Without a device no file is read and sample keeps its initial value, but the entry is
      // registered, so its name stays known to the game.
      if (!mNoSound) {
        // A bare file name is looked for beside the list first.
        std::wstring real = s.file;
        if (!folder.empty() && qvxfile::DataFileExists(folder + s.file, qvxfile::FT_SOUND)) real = folder + s.file;
        std::vector<uint8_t> bytes;
        if (!qvxfile::ReadDataFile(real, bytes, qvxfile::FT_SOUND)) {
          KEST_SOUND_LOG_ERROR(L"Load sound %s: file %s not found.", s.name.c_str(), s.file.c_str());
          ok = false;
        } else if ((s.sample = mDevice->LoadSample(bytes)) < 0) {
          KEST_SOUND_LOG_ERROR(L"Load sound %s: file %s is not a playable WAV or Ogg Vorbis sound.", s.name.c_str(),
                               s.file.c_str());
          ok = false;
        }
      }
      if (ok) {
        std::wstring key = Lower(s.name);
        // A later entry with the same name, in whatever case, replaces the earlier one. The old
        // sound has to leave its channel and give back its sample before the entry goes, as the
        // sample number is stored nowhere else.
        auto old = mSounds.find(key);
        if (old != mSounds.end()) {
          if (IsOnChannel(old->second)) mDevice->Stop(old->second.channel);
          if (old->second.sample >= 0) mDevice->FreeSample(old->second.sample);
          mSounds.erase(old);
        }
        KEST_SOUND_LOG_INFO(L"Load sound %s (%s) [OK].", s.name.c_str(), s.file.c_str());
        mSounds.emplace(key, std::move(s));
        ++loaded;
      }
    }
    // Called for failed entries too, with a zero-based index. An answer of 0 ends the loading
    // early and keeps what is loaded so far.
    if (callback && callback(static_cast<int>(i), static_cast<int>(entries.size())) == 0) break;
  }
  KEST_SOUND_LOG_INFO(L"Sound list %s: %i of %i sounds loaded.", file.c_str(), loaded,
                      static_cast<int>(entries.size()));
  return true;
}

CGameSoundSystem::SSound* CGameSoundSystem::Find(const std::wstring& name) {
  auto it = mSounds.find(Lower(name));
  return it == mSounds.end() ? nullptr : &it->second;
}

const CGameSoundSystem::SSound* CGameSoundSystem::Find(const std::wstring& name) const {
  auto it = mSounds.find(Lower(name));
  return it == mSounds.end() ? nullptr : &it->second;
}

// The insert succeeds only the first time a name is seen, so a script that asks for a missing
// sound each frame logs it once.
void CGameSoundSystem::ReportUnknown(const std::wstring& name) const {
  if (mReportedUnknown.insert(Lower(name)).second) KEST_SOUND_LOG_ERROR(L"Sound %s not found.", name.c_str());
}

// A sound keeps its channel number after it ends, and the device may hand that number to another
// sound. Only the owner recorded in mChannelOwner may touch the channel; without this check,
// stopping an old sound could silence a newer one.
bool CGameSoundSystem::IsOnChannel(const SSound& s) const {
  if (!mDevice || s.channel < 0) return false;
  auto it = mChannelOwner.find(s.channel);
  return it != mChannelOwner.end() && it->second == Lower(s.name);
}

// The three factors multiply: a list volume of 0.5, an own volume of 0.8 and a group at 0.5 give
// 0.2.
float CGameSoundSystem::EffectiveVolume(const SSound& s) const {
  return s.baseVolume * s.ownVolume * GetVolume(s.group);
}

bool CGameSoundSystem::PlaySound(const std::wstring& name, float delay, int flag) {
  return Start(name, delay, 0.0f, false, flag);
}

bool CGameSoundSystem::PlayLoop(const std::wstring& name, float fadeIn, int flag) {
  return Start(name, 0.0f, fadeIn, true, flag);
}

// Shared path of PlaySound and PlayLoop. With flag 0, a sound that is already pending, playing or
// paused is left as it is; another flag restarts it. True means that the name is known, not that
// something can be heard.
bool CGameSoundSystem::Start(const std::wstring& name, float delay, float fadeIn, bool forceLoop, int flag) {
  SSound* s = Find(name);
  if (!s) {
    ReportUnknown(name);
    return false;
  }
  if (mNoSound) return true;
  bool active =
      s->pending || (IsOnChannel(*s) && mDevice->GetState(s->channel) != kest::backend::EChannelState::Stopped);
  if (active && flag == 0) return true;
  if (IsOnChannel(*s)) mDevice->Stop(s->channel);
  s->userPaused = false;
  bool loop = forceLoop || s->listLoop;
  // The loop choice and the fade are stored with the delay because Update starts the sound later
  // without the caller's arguments.
  if (delay > 0) {
    s->pending = true;
    s->delayLeft = delay;
    s->pendingLoop = loop;
    s->pendingFade = fadeIn;
    return true;
  }
  s->pending = false;
  StartNow(*s, loop, fadeIn);
  return true;
}

// Needs an open device, which Start and Update ensure by checking mNoSound first. A negative
// channel means the device did not start the sound, and no owner is recorded.
void CGameSoundSystem::StartNow(SSound& s, bool loop, float fadeIn) {
  s.channel = mDevice->Play(s.sample, loop, EffectiveVolume(s), fadeIn);
  if (s.channel < 0) return;
  mChannelOwner[s.channel] = Lower(s.name);
  // A sound started during a global pause is held at once, so that Resume can let it go with the
  // others.
  if (mPaused) mDevice->Pause(s.channel);
}

bool CGameSoundSystem::StopSound(const std::wstring& name, float fade) {
  SSound* s = Find(name);
  if (!s) {
    ReportUnknown(name);
    return false;
  }
  // Clearing this cancels a delayed start that has not reached the device yet.
  s->pending = false;
  s->userPaused = false;
  if (IsOnChannel(*s)) {
    // A paused sound has nothing to fade: it stops at once.
    if (fade > 0 && mDevice->GetState(s->channel) == kest::backend::EChannelState::Playing)
      mDevice->FadeOut(s->channel, fade);
    else
      mDevice->Stop(s->channel);
  }
  return true;
}

void CGameSoundSystem::StopAll(float fade) {
  for (auto& [key, s] : mSounds) StopSound(s.name, fade);
}

// A sound waiting for its delay counts as playing, or as paused if PauseSound held it, although it
// has no channel yet. Pending is tested first because the channel number may be left from an
// earlier run.
int CGameSoundSystem::GetSoundState(const std::wstring& name) const {
  const SSound* s = Find(name);
  if (!s) return SOUND_UNKNOWN;
  if (s->pending) return s->userPaused ? SOUND_PAUSED : SOUND_PLAYING;
  if (!IsOnChannel(*s)) return SOUND_STOPPED;
  switch (mDevice->GetState(s->channel)) {
    case kest::backend::EChannelState::Playing:
      return SOUND_PLAYING;
    case kest::backend::EChannelState::Paused:
      return SOUND_PAUSED;
    default:
      return SOUND_STOPPED;
  }
}

bool CGameSoundSystem::PauseSound(const std::wstring& name) {
  SSound* s = Find(name);
  if (!s) {
    ReportUnknown(name);
    return false;
  }
  if (s->pending || IsOnChannel(*s)) {
    // For a pending sound the flag is enough: Update skips it and its delay stands still.
    s->userPaused = true;
    if (IsOnChannel(*s)) mDevice->Pause(s->channel);
  }
  return true;
}

bool CGameSoundSystem::ResumeSound(const std::wstring& name) {
  SSound* s = Find(name);
  if (!s) {
    ReportUnknown(name);
    return false;
  }
  if (!s->userPaused) return true;
  s->userPaused = false;
  // During a global pause only the flag is cleared; the later Resume then starts the channel
  // again.
  if (IsOnChannel(*s) && !mPaused) mDevice->Resume(s->channel);
  return true;
}

bool CGameSoundSystem::SetSoundVolume(const std::wstring& name, float value) {
  SSound* s = Find(name);
  if (!s) {
    ReportUnknown(name);
    return false;
  }
  // Kept with the sound, so it also applies to later starts, not just to the current channel.
  s->ownVolume = std::clamp(value, 0.0f, 1.0f);
  if (IsOnChannel(*s)) mDevice->SetVolume(s->channel, EffectiveVolume(*s));
  return true;
}

float CGameSoundSystem::GetSoundVolume(const std::wstring& name) const {
  const SSound* s = Find(name);
  return s ? s->ownVolume : 0.0f;
}

bool CGameSoundSystem::HasSound(const std::wstring& name) const { return Find(name) != nullptr; }

int CGameSoundSystem::GetSoundChannel(const std::wstring& name) const {
  const SSound* s = Find(name);
  return s && IsOnChannel(*s) ? s->channel : -1;
}

void CGameSoundSystem::Pause() {
  if (mPaused) return;
  mPaused = true;
  for (auto& [key, s] : mSounds)
    if (IsOnChannel(s)) mDevice->Pause(s.channel);
}

void CGameSoundSystem::Resume() {
  if (!mPaused) return;
  mPaused = false;
  // Sounds paused by name stay paused until ResumeSound releases them.
  for (auto& [key, s] : mSounds)
    if (IsOnChannel(s) && !s.userPaused) mDevice->Resume(s.channel);
}

// Delays run only while the system is not paused. A delay of 0.5 with steps of 0.2 leaves 0.3,
// then 0.1, and the sound starts on the third call. Starts come before the device update, so a new
// sound is included in the same step.
void CGameSoundSystem::Update(float dt) {
  if (mNoSound || mPaused) return;
  for (auto& [key, s] : mSounds) {
    if (!s.pending || s.userPaused) continue;
    s.delayLeft -= dt;
    if (s.delayLeft <= 0) {
      s.pending = false;
      StartNow(s, s.pendingLoop, s.pendingFade);
    }
  }
  mDevice->Update(dt);
}

}  // namespace qvxgame
