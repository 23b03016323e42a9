/*
 * Plays an Ogg Theora clip as a textured quad in the scene, with its sound sent to an audio
 * stream. CreateClip opens the file and makes the texture, Start decodes the first frame and opens
 * the stream, and Update then moves the clock on, decodes up to it, uploads a changed frame and
 * queues new sound. Render only draws what was last uploaded. The clip runs without a texture when
 * there is no render system and without sound when there is no device. The video player supplies
 * the sound system, the shared volume and the freeze state.
 */
#include "qvxgame/VideoObject3D.h"

#include <algorithm>
#include <cstdint>

#include "Backend/Audio.h"
#include "GeomUtil.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxvideo/TheoraClip.h"
#include "qvxvideo/VideoPlayer.h"

namespace qvxgame {

namespace {
// The step through int32_t keeps the value negative where long has 64 bits: it becomes
// -2147467259, so tests for a result below zero still work.
const long kEFail = static_cast<long>(static_cast<int32_t>(0x80004005u));
// Lets GetFrameRgba return a reference when there is no clip.
const std::vector<uint8_t> kNoPixels;
}  // namespace

CVideoObject3D::CVideoObject3D(CGameCore* core)
    : CBaseGeometryObject(core), mPlayer(core ? core->GetVideoPlayer() : nullptr) {
  if (mPlayer) mPlayer->Register(this);
}

CVideoObject3D::CVideoObject3D(qvxvideo::CVideoPlayer* player) : mPlayer(player) {
  if (mPlayer) mPlayer->Register(this);
}

CVideoObject3D::~CVideoObject3D() {
  // Must come while mPlayer is still set, since the audio device is reached through it.
  CloseClip();
  if (mPlayer) mPlayer->Unregister(this);
}

long CVideoObject3D::Load(const TiXmlElement* properties, const std::wstring&, int flags) {
  return Load(properties, flags);
}

long CVideoObject3D::Load(const TiXmlElement* properties, int flags) {
  CloseClip();
  if (!properties) {
    KEST_VIDEO_LOG_ERROR(L"Null xml element.");
    return kEFail;
  }
  const TiXmlAttributeSet& a = properties->GetAttributeSet();
  const TiXmlAttribute* file = a.FindUpper(L"File");
  if (!file || file->ValueUtf8().empty()) {
    KEST_VIDEO_LOG_ERROR(L"Video object without File.");
    return kEFail;
  }
  const TiXmlAttribute* name = a.FindUpper(L"Name");
  const TiXmlAttribute* w = a.FindUpper(L"Width");
  const TiXmlAttribute* h = a.FindUpper(L"Height");
  // A missing Width or Height becomes 0, which CreateClip reads as the clip's own size. A missing
  // Name falls back to the file name.
  if (!CreateClip(w ? w->IntValue() : 0, h ? h->IntValue() : 0, name ? name->ValueUtf8() : file->ValueUtf8(),
                  file->ValueUtf8(), flags))
    return kEFail;
  return 0;
}

int CVideoObject3D::Load(int) { return 1; }

int CVideoObject3D::UnLoad(int) {
  // Only stops playback. The clip and its texture stay, so Play works again without a new load.
  Stop(0);
  return 1;
}

// Leaves the file name, drawn size and loop flag alone; Release clears those as well.
void CVideoObject3D::CloseClip() {
  CloseAudio();
  ReleaseTexture();
  mClip.reset();
  mPlaying = mHaveFrame = false;
  mPaused = false;
  mTime = mBase = 0;
}

void CVideoObject3D::Release(int flags) {
  CloseClip();
  mFile.clear();
  mWidth = mHeight = 0;
  mLoop = false;
  CBaseGeometryObject::Release(flags);
}

bool CVideoObject3D::CreateClip(int width, int height, const std::wstring& name, const std::wstring& file, int) {
  CloseClip();
  SetName(name);
  mFile = file;
  std::vector<uint8_t> bytes;
  if (!qvxfile::ReadDataFile(file, bytes, qvxfile::FT_VIDEO)) {
    KEST_VIDEO_LOG_ERROR(L"Create clip %s: file %s not found.", name.c_str(), file.c_str());
    return false;
  }
  auto clip = std::make_unique<qvxvideo::CTheoraClip>();
  if (!clip->Open(std::move(bytes))) {
    KEST_VIDEO_LOG_ERROR(L"Create clip %s: file %s is not a readable Ogg Theora clip.", name.c_str(), file.c_str());
    return false;
  }
  // Taken over only after it opened. On a failure above, the object has the new name and file but
  // no clip, and Start returns false.
  mClip = std::move(clip);
  // This is the size of the drawn quad. The texture and the decoded frames keep the clip's own
  // size.
  mWidth = width > 0 ? width : mClip->GetWidth();
  mHeight = height > 0 ? height : mClip->GetHeight();
  CreateTexture();
  KEST_VIDEO_LOG_INFO(L"Create clip %s (%s): %ix%i at %.3f fps, sound %hs, drawn %ix%i [OK].", name.c_str(),
                      file.c_str(), mClip->GetWidth(), mClip->GetHeight(), mClip->GetFps(),
                      mClip->HasAudio() ? "yes" : "no", mWidth, mHeight);
  return true;
}

bool CVideoObject3D::Play(float startTime) { return Start(startTime, false); }
bool CVideoObject3D::PlayLoop(float startTime) { return Start(startTime, true); }

// Goes back to the first frame and decodes it. The caller must have checked mClip and must set the
// clock itself: Start zeroes it, while SkipTo moves mBase on by one clip length.
bool CVideoObject3D::Restart() {
  mHaveFrame = false;
  if (!mClip->Rewind() || !mClip->NextFrame()) return false;
  mHaveFrame = true;
  return true;
}

bool CVideoObject3D::Start(float startTime, bool loop) {
  if (!mClip) return false;
  CloseAudio();
  mLoop = loop;
  mTime = mBase = 0;
  if (!Restart()) {
    KEST_VIDEO_LOG_ERROR(L"Clip %s has no frame to show.", mName.c_str());
    mPlaying = false;
    return false;
  }
  // Has to be set before SkipTo, whose loop runs only while the clip is playing.
  mPlaying = true;
  mPaused = false;
  if (startTime > 0) {
    mTime = startTime;
    SkipTo(mTime);
    // The sound of the skipped part is not played.
    mAudio.clear();
    std::vector<float> drop;
    mClip->TakeAudio(drop);
  }
  OpenAudio();
  FeedAudio();
  UploadFrame();
  return true;
}

void CVideoObject3D::SkipTo(double time) {
  // Decodes forward to the last frame whose start time has come; at the end
  // of the stream a looped clip goes on from its start, others stop.
  while (mPlaying) {
    // mBase is the time at which the current pass of the clip began, so the difference is the time
    // within this pass.
    if (mClip->GetNextFrameTime() > time - mBase) return;
    if (mClip->NextFrame()) continue;
    if (!mLoop) {
      mPlaying = false;
      CloseAudio();
      return;
    }
    // With no frame left, the next frame's time serves as the clip's length. It must be read
    // before Restart rewinds the clip.
    double length = mClip->GetNextFrameTime();
    // A length of zero would never bring mBase closer to the time, and the loop would not end.
    if (length <= 0 || !Restart()) {
      mPlaying = false;
      return;
    }
    // For a looped clip of 10 seconds and a time of 23, mBase goes to 10 and then 20, and decoding
    // stops at 3 seconds into the third pass.
    mBase += length;
  }
}

// The last frame is kept, so Render goes on showing it after the stop.
void CVideoObject3D::Stop(int) {
  mPlaying = false;
  mPaused = false;
  CloseAudio();
  mTime = mBase = 0;
}

void CVideoObject3D::Pause() {
  if (!mPlaying) return;
  CBaseGeometryObject::Pause();
  RefreshPause();
}

void CVideoObject3D::UnPause() {
  CBaseGeometryObject::UnPause();
  RefreshPause();
}

long CVideoObject3D::Update(float dt, CMouseCursor*) {
  // While paused or frozen the clock stands still, so playback goes on from the same place without
  // skipping frames.
  if (!mPlaying || mPaused || !mClip || (mPlayer && mPlayer->IsFrozen())) return 0;
  long long before = mClip->GetFrameIndex();
  double baseBefore = mBase;
  if (dt > 0) mTime += dt;
  SkipTo(mTime);
  // The frame index alone is not enough: after a loop it can be the same number again, as in a
  // clip of one frame, while mBase has changed.
  if (mClip->GetFrameIndex() != before || mBase != baseBefore) UploadFrame();
  FeedAudio();
  return 0;
}

long CVideoObject3D::Render() {
  if (!mVisible || !mHaveFrame || !mClip) return 0;
  SDrawRecord r;
  r.frame = mClip->GetFrameIndex();
  r.width = mWidth;
  r.height = mHeight;
  r.alpha = mAlpha;
  r.render2D = mRender2D;
  r.texture = mTexture.Id();
  r.transform = mTemp;
  mDrawLog.push_back(r);
  // The draw has been recorded by now, so mDrawLog also holds draws with zero alpha that are not
  // submitted.
  if (!(mAlpha > 0.0f)) return 0;
  // The picture as a quad of the drawn size centred on the object, its top
  // row at the top (z up).
  qvxcore::SDrawCall call;
  call.object = this;
  call.kind = qvxcore::EDrawKind::Quad;
  call.textureId = mTexture.Id();
  call.transform = geom::ToSMatrix(mTemp);
  call.alpha = mAlpha;
  call.render2D = mRender2D;
  call.rect[2] = static_cast<float>(mWidth);
  call.rect[3] = static_cast<float>(mHeight);
  qvxcore::SubmitDraw(call);
  return 0;
}

void CVideoObject3D::CreateTexture() {
  ReleaseTexture();
  qvxcore::CRenderSystem* render = qvxcore::CRenderSystem::Active();
  if (!render || !mClip) return;
  // On failure the texture stays empty and the clip still plays; UploadFrame then copies nothing.
  if (render->CreateTexture(mClip->GetWidth(), mClip->GetHeight(), 1, 0, qvxcore::FMT_A8R8G8B8, 0, mTexture) < 0) {
    KEST_VIDEO_LOG_ERROR(L"Clip %s: no texture of %ix%i for its frames.", mName.c_str(), mClip->GetWidth(),
                         mClip->GetHeight());
    return;
  }
  mTextureOwner = render;
}

void CVideoObject3D::ReleaseTexture() {
  // The texture goes back only to the render system that made it, and only
  // while that one still exists.
  if (!mTexture.IsEmpty() && mTextureOwner && qvxcore::CRenderSystem::Active() == mTextureOwner)
    mTextureOwner->ReleaseTexture(mTexture);
  mTexture = qvxcore::CTexture();
  mTextureOwner = nullptr;
}

void CVideoObject3D::UploadFrame() {
  // Counts requests for an upload, including those that return below without copying.
  ++mUploads;
  if (mTexture.IsEmpty() || !mClip || qvxcore::CRenderSystem::Active() != mTextureOwner) return;
  const std::vector<uint8_t>& rgba = mClip->GetRgba();
  const int w = mClip->GetWidth(), h = mClip->GetHeight();
  if (w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h) * 4) return;
  qvxcore::SLockedRect rect;
  if (!mTexture.LockRect(0, rect) || !rect.pBits || rect.Pitch < w * 4) {
    // The lock may have succeeded with a pitch too small for a row, and then it must be given
    // back.
    if (rect.pBits) mTexture.UnlockRect(0);
    return;
  }
  // The texture's texels are B, G, R, A in memory.
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = rgba.data() + size_t(y) * size_t(w) * 4;
    // Source rows are packed, but texture rows are Pitch bytes apart, which may be more: a width
    // of 100 needs 400 bytes even if the pitch is 512.
    uint8_t* dst = static_cast<uint8_t*>(rect.pBits) + size_t(y) * size_t(rect.Pitch);
    for (int x = 0; x < w; ++x, src += 4, dst += 4) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      dst[3] = src[3];
    }
  }
  mTexture.UnlockRect(0);
}

void CVideoObject3D::SetVolume(float volume) {
  mVolume = std::clamp(volume, 0.0f, 1.0f);
  RefreshVolume();
}

long long CVideoObject3D::GetFrameIndex() const { return mClip ? mClip->GetFrameIndex() : -1; }
// Counts from the start of the first pass, so 3 seconds into the third pass of a 10 second loop
// gives 23.
double CVideoObject3D::GetFrameTime() const { return mClip ? mBase + mClip->GetFrameTime() : 0.0; }
double CVideoObject3D::GetFps() const { return mClip ? mClip->GetFps() : 0.0; }
int CVideoObject3D::GetClipWidth() const { return mClip ? mClip->GetWidth() : 0; }
int CVideoObject3D::GetClipHeight() const { return mClip ? mClip->GetHeight() : 0; }
const std::vector<uint8_t>& CVideoObject3D::GetFrameRgba() const { return mClip ? mClip->GetRgba() : kNoPixels; }
bool CVideoObject3D::HasClip() const { return mClip != nullptr; }

namespace {
kest::backend::IAudioDevice* DeviceOf(qvxvideo::CVideoPlayer* player) {
  // Null stands for every case without sound, so callers need only one test.
  if (!player || !player->GetSoundSystem() || player->GetSoundSystem()->IsNoSound()) return nullptr;
  return player->GetSoundSystem()->GetDevice();
}
}  // namespace

void CVideoObject3D::OpenAudio() {
  auto* device = DeviceOf(mPlayer);
  // An open stream is kept. Start closes the old one first to get a fresh stream.
  if (!device || !mClip || !mClip->HasAudio() || mStream >= 0) return;
  mStream = device->OpenStream(mClip->GetAudioRate(), mClip->GetAudioChannels());
  // A new stream knows neither the volume nor the pause state set earlier, so both are sent to it
  // at once.
  RefreshVolume();
  RefreshPause();
}

void CVideoObject3D::FeedAudio() {
  if (!mClip) return;
  // Sound is taken from the clip even with no device to play it, and dropped at the end.
  mClip->TakeAudio(mAudio);
  auto* device = DeviceOf(mPlayer);
  // The stream wants sample frames, not single values: 2048 floats in stereo are 1024 frames.
  if (device && mStream >= 0 && !mAudio.empty())
    device->QueueStream(mStream, mAudio.data(), static_cast<int>(mAudio.size() / mClip->GetAudioChannels()));
  mAudio.clear();
}

void CVideoObject3D::CloseAudio() {
  if (mStream < 0) return;
  if (auto* device = DeviceOf(mPlayer)) {
    device->ClearStream(mStream);
    device->CloseStream(mStream);
  }
  // Forgotten even when no device is found, so the old number is not used again.
  mStream = -1;
}

void CVideoObject3D::RefreshVolume() {
  auto* device = DeviceOf(mPlayer);
  // The clip's volume is scaled by the player's: 0.5 and 0.5 give 0.25. A device implies that
  // mPlayer is set.
  if (device && mStream >= 0) device->SetStreamVolume(mStream, mVolume * mPlayer->GetClipVolume());
}

void CVideoObject3D::RefreshPause() {
  auto* device = DeviceOf(mPlayer);
  // Either cause silences the stream, so unpausing the object while the player is frozen does not
  // start the sound.
  if (device && mStream >= 0) device->PauseStream(mStream, mPaused || (mPlayer && mPlayer->IsFrozen()));
}

void CVideoObject3D::DetachPlayer() {
  // Needs mPlayer to find the device, so it comes before the pointer is cleared. From then on the
  // clip can play silently, and the destructor no longer unregisters.
  CloseAudio();
  mPlayer = nullptr;
}

}  // namespace qvxgame
