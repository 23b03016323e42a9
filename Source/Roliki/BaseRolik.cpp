/*
 * Plays one video clip with its sound, music and timed subtitle lines, as an XML description sets
 * them out. LoadFromXML fills the settings and the subtitle list and opens the clip, and Start
 * only rewinds the state. The first Update after Start begins playback; later ones advance Time,
 * choose the subtitle and ask the interface form for the closing fade. Phase ties these together:
 * Start sets it to -1, Update to 1, and Render draws nothing until it is 1. The form may be
 * absent, so each use of it is behind a null check.
 */
#include "Roliki/BaseRolik.h"

#include <algorithm>
#include <cwchar>

#include "Globals.h"
#include "Logic/Logic.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxcore/Trace.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/TextManager.h"
#include "qvxgame/VideoObject3D.h"

namespace {

const TiXmlElement* Child(const TiXmlElement* root, const wchar_t* name) {
  return root->FirstChildElementUpper(std::wstring_view(name));
}

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  // Accepts a null element, so a lookup through a missing child ends in the caller's fallback
  // instead of a crash.
  return e ? e->GetAttributeSet().FindUpper(std::wstring_view(name)) : nullptr;
}

std::wstring TextAttr(const TiXmlElement* e, const wchar_t* name) {
  const TiXmlAttribute* a = Attr(e, name);
  return a ? a->ValueUtf8() : std::wstring();
}

int IntValue(const TiXmlElement* root, const wchar_t* element, int fallback) {
  const TiXmlAttribute* a = Attr(Child(root, element), L"Value");
  return a ? a->IntValue() : fallback;
}

float FloatValue(const TiXmlElement* root, const wchar_t* element, float fallback) {
  const TiXmlAttribute* a = Attr(Child(root, element), L"Value");
  return a ? static_cast<float>(a->FloatValue()) : fallback;
}

// Fixed fields hold at most 99 characters and their terminating zero.
void CopyField(wchar_t (&field)[100], const std::wstring& value) {
  const size_t n = std::min<size_t>(value.size(), 99);
  std::wmemcpy(field, value.data(), n);
  field[n] = 0;
}

float WideX() { return mRenderSys ? mRenderSys->GetWideKoefX() : 1.0f; }
float WideY() { return mRenderSys ? mRenderSys->GetWideKoefY() : 1.0f; }

}  // namespace

CBaseRolik::CBaseRolik(qvxgame::CGameCore* core, const std::wstring&, const std::wstring& file)
    : qvxgame::CBaseObject(core), File(file) {}

// The derived part is already destroyed here, so the qualified call names the only Release that
// can still run.
CBaseRolik::~CBaseRolik() { CBaseRolik::Release(0); }

void CBaseRolik::DeleteVideo() {
  delete Video;
  Video = nullptr;
}

// The core's own text manager wins over the global one. The result may be null, and callers test
// it before a lookup.
static qvxgame::CTextManager* TextsOf(qvxgame::CGameCore* core) {
  if (core && core->GetTextManager()) return core->GetTextManager();
  return mTextManager;
}

int CBaseRolik::Load(int) {
  // An open clip is kept. If a new one cannot be created, Video goes back to null but the call
  // still succeeds, and IsFinished then answers true at once.
  if (Video == nullptr) {
    Video = new qvxgame::CVideoObject3D(mGameCore);
    if (!Video->CreateClip(1024, static_cast<int>(Aspect * 1024.0f), VideoName, VideoFile, 0)) DeleteVideo();
  }
  Loaded = 1;
  return 1;
}

int CBaseRolik::UnLoad(int) {
  // The names, Aspect and Texts stay, so Load can open the clip again without reading the XML.
  Loaded = 0;
  DeleteVideo();
  return 1;
}

void CBaseRolik::Release(int) {
  Texts.clear();
  DeleteVideo();
}

void CBaseRolik::Layout() {
  PrevOffsetX = OffsetX;
  PrevOffsetY = OffsetY;
  // Half of what the visible area has beyond 1024 by 768, negated: a visible width of 1366 gives
  // (1366 - 1024) * -0.5 = -171.
  OffsetX = (std::min(mDesignWidth, WideX() * mWidth2D) - 1024.0f) * -0.5f;
  OffsetY = (std::min(mDesignHeight, WideY() * mHeight2D) - 768.0f) * -0.5f;
}

void CBaseRolik::RefreshTexts() {
  qvxgame::CTextManager* texts = TextsOf(mGameCore);
  // Lines without a key keep the text they have.
  for (SRolikText& t : Texts)
    if (t.Key.Key[0] != 0 && texts) t.Text = texts->GetText(t.Key);
  // Update sends a text only when the line changes, so the line now on screen has to be sent again
  // here.
  if (CurrentText >= 0 && CurrentText < static_cast<int>(Texts.size()))
    if (IRolikInterface* ui = Ui()) ui->SetText(Texts[CurrentText].Text);
}

int CBaseRolik::LoadFromXML(const std::wstring& file, int) {
  Layout();
  KEST_LOG_INFO(L"CBaseRolik::LoadFromXML Start");
  // Clearing first keeps a second load from adding to the old subtitles or leaking the old clip.
  // If the file then cannot be read or has no root element, the result is 0 with no clip and no
  // texts.
  Release(0);
  if (!file.empty()) File = file;
  TiXmlDocument doc(L"Data\\Roliki\\" + File);
  if (!doc.LoadFile()) return 0;
  const TiXmlElement* root = doc.FirstChildElementUpper(std::wstring_view(L"Rolik"));
  if (root == nullptr) return 0;

  const TiXmlElement* video = Child(root, L"Video");
  VideoName = TextAttr(video, L"Name");
  VideoFile = TextAttr(video, L"File");
  const TiXmlAttribute* width = Attr(video, L"Width");
  const TiXmlAttribute* height = Attr(video, L"Height");
  const float w = width ? static_cast<float>(width->FloatValue()) : -1.0f;
  const float h = height ? static_cast<float>(height->FloatValue()) : -1.0f;
  // Height over width, so 1280 by 720 gives 0.5625. A missing size reads as -1 and leaves the
  // earlier Aspect in force.
  if (w > 0.0f && h > 0.0f) Aspect = h / w;
  SoundName = TextAttr(Child(root, L"Sound"), L"Name");
  MusicName = TextAttr(Child(root, L"Music"), L"Name");
  TimeEnd = FloatValue(root, L"TimeEnd", 1000.0f);
  TimeEnd2 = FloatValue(root, L"TimeEnd2", 0.0f);
  HideOnLevel = IntValue(root, L"HideOnLevel", 0);
  TimeToHide = FloatValue(root, L"TimeToHide", 2.0f);
  BlackEnd = IntValue(root, L"BlackEnd", 1);
  Loop = IntValue(root, L"Loop", 0);
  VolumeAmbienBack = FloatValue(root, L"VolumeAmbienBack", 0.0f);

  qvxgame::CTextManager* texts = TextsOf(mGameCore);
  for (const TiXmlElement* e = root->IterateChildrenElementUpper(std::wstring_view(L"Text"), nullptr); e;
       e = root->IterateChildrenElementUpper(std::wstring_view(L"Text"), e)) {
    SRolikText t;
    CopyField(t.Key.Section, L"Video");
    CopyField(t.Key.Key, TextAttr(e, L"Key"));
    if (t.Key.Key[0] != 0 && texts) t.Text = texts->GetText(t.Key);
    // A subtitle without its times is never shown.
    const TiXmlAttribute* t1 = Attr(e, L"Time1");
    const TiXmlAttribute* t2 = Attr(e, L"Time2");
    t.Time1 = t1 ? static_cast<float>(t1->FloatValue()) : 0.0f;
    t.Time2 = t2 ? static_cast<float>(t2->FloatValue()) : 0.0f;
    Texts.push_back(t);
  }
  Loaded = 1;

  // Scales the clip to the visible width, capped by the design width: 1280 gives s = 1.25, and
  // with Aspect 0.5625 the clip is created at 1280 by 720.
  const float s = std::min(WideX() * mWidth2D, mDesignWidth) / 1024.0f;
  KEST_LOG_INFO(L"CBaseRolik::LoadFromXML Video->CreateClip");
  Video = new qvxgame::CVideoObject3D(mGameCore);
  if (!Video->CreateClip(static_cast<int>(s * 1024.0f), static_cast<int>(Aspect * 1024.0f * s), VideoName, VideoFile,
                         0))
    DeleteVideo();
  KEST_LOG_INFO(L"CBaseRolik::LoadFromXML Video->CreateClip OK");
  if (Video) Video->SetRender2D(false);
  return 1;
}

int CBaseRolik::Reload(int flags) { return LoadFromXML(File, flags); }

int CBaseRolik::Start() {
  Time = 0.0f;
  // Leaves the actual start of playback to the next Update.
  Phase = -1;
  CurrentText = -1;
  if (IRolikInterface* ui = Ui()) {
    ui->Reset();
    // With mWidth2D at 1024 and Aspect 0.5625 this is (576 - 512) * 0.5 = 32.
    ui->SetBarHeight((Aspect * mWidth2D - 512.0f) * 0.5f);
  }
  return 0;
}

void CBaseRolik::StopSounds() {
  qvxgame::CGameSoundSystem* sound = SoundOf(mGameCore);
  if (sound == nullptr) return;
  if (!SoundName.empty()) sound->StopSound(SoundName, 1.0f);
  if (!MusicName.empty()) sound->StopSound(MusicName, 1.0f);
}

long CBaseRolik::Update(float dt, qvxgame::CMouseCursor* cursor) {
  if (Phase == -1) {
    // Sound and music start only together with a clip; without one the phase still moves on.
    if (Video) {
      KEST_LOG_INFO(L"Video->Play()");
      Video->SetVolume(0.0f);
      if (Loop)
        Video->PlayLoop(0.0f);
      else
        Video->Play(0.0f);
      if (qvxgame::CGameSoundSystem* sound = SoundOf(mGameCore)) {
        for (const std::wstring* name : {&SoundName, &MusicName}) {
          if (name->empty()) continue;
          if (Loop)
            sound->PlayLoop(*name, 0.0f, 1);
          else
            sound->PlaySound(*name, 0.0f, 1);
        }
      }
    }
    Phase = 1;
    dt = 0.0f;  // the first frame does not advance the clip
  }
  Time += dt;
  if (Video) Video->Update(dt, nullptr);

  IRolikInterface* ui = Ui();
  int candidate = -1;
  // Both bounds are exclusive, and on overlap the later entry wins: with lines at 2 to 5 and 4 to
  // 7, time 4.5 shows the second.
  for (int i = 0; i < static_cast<int>(Texts.size()); ++i)
    if (Texts[i].Time1 < Time && Time < Texts[i].Time2) candidate = i;
  if (candidate != CurrentText) {
    CurrentText = candidate;
    if (ui) ui->SetText(candidate < 0 ? std::wstring() : Texts[candidate].Text);
    // A progress note, so that a played session shows which line was up when.
    if (candidate < 0)
      qvxcore::TraceFormat(L"video-text off at %.2f", static_cast<double>(Time));
    else
      qvxcore::TraceFormat(L"video-text %s at %.2f", Texts[candidate].Key.Key, static_cast<double>(Time));
  }
  if (CurrentText >= 0) {
    const SRolikText& t = Texts[CurrentText];
    // Half a time unit of fade at each end. For a line from 10 to 14, alpha is 0.5 at 10.25,
    // clamped to 1 at 12, and 0.5 again at 13.75.
    float alpha = Time + 0.5f > t.Time2 ? 2.0f * (t.Time2 - Time) : 2.0f * (Time - t.Time1);
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (ui) ui->SetTextAlpha(alpha);
  }

  if (ui && ui->Update(dt, cursor)) {
    StopSounds();
    if (Video) Video->Stop(0);
    mFadingRolik = nullptr;
  }
  // The fade has to be over before TimeEnd: with a fade time of 1 and TimeEnd 30 it starts once
  // Time passes 28.8. The condition stays true afterwards, so StartFadeOut is called again on
  // later frames and must bear that.
  if (Video && ui && TimeEnd - ui->GetFadeTime() - 0.2f < Time) ui->StartFadeOut();
  return 0;
}

bool CBaseRolik::IsFinished() const {
  // A clip that failed to open counts as finished, so a caller waiting for the end is not held up.
  if (Video == nullptr) return true;
  const IRolikInterface* ui = Ui();
  return ui != nullptr && ui->IsFadedOut();
}

long CBaseRolik::Render() {
  if (Phase != 1) return 0;
  if (Video) Video->Render();
  if (IRolikInterface* ui = Ui()) ui->Render(BlackEnd != 0);
  return 0;
}

void CBaseRolik::Stop(int sounds) {
  if (Video) Video->Stop(0);
  // With sounds at 0 the picture stops while sound and music play on.
  if (sounds) StopSounds();
}

void CBaseRolik::Pause() {
  if (Video) Video->Pause();
  // Update starts the sounds only when there is a clip, so without one there is nothing to pause.
  if (Video == nullptr) return;
  if (qvxgame::CGameSoundSystem* sound = SoundOf(mGameCore)) {
    if (!SoundName.empty()) sound->PauseSound(SoundName);
    if (!MusicName.empty()) sound->PauseSound(MusicName);
  }
}

void CBaseRolik::UnPause() {
  if (Video) Video->UnPause();
  if (Video == nullptr) return;
  if (qvxgame::CGameSoundSystem* sound = SoundOf(mGameCore)) {
    if (!SoundName.empty()) sound->ResumeSound(SoundName);
    if (!MusicName.empty()) sound->ResumeSound(MusicName);
  }
}

void CBaseRolik::SetAlpha(float alpha) {
  if (Video) Video->SetAlpha(alpha);
}
