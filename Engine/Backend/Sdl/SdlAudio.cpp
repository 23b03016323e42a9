/*
 * Plays sound through SDL_mixer along two paths. Whole samples are decoded into mixer chunks and
 * played on mixer channels, while PCM streams are queued into SDL converters that the mixer's
 * thread drains through the music hook. Both paths work in one output format, 16-bit stereo at
 * 44.1 kHz, which the length calculations rely on. Open must succeed before a sample or stream can
 * be made, and Close ends them all. The stream list is shared with the mixer's thread, so code
 * touching it holds mStreamLock.
 */
#include "Backend/Sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace kest::backend {

struct SdlAudio::Stream {
  // Owned by the stream: takes float samples at the caller's rate and gives back 16-bit samples in
  // the output format.
  SDL_AudioStream* convert = nullptr;
  int rate = 0;
  // Channels of the queued input, not of the output; QueueStream needs it to turn frames into
  // bytes.
  int channels = 0;
  float volume = 1;
  bool paused = false;
};

struct SdlAudio::Impl {
  // A stream's handle is its index here. A closed stream leaves a null, so the other handles stay
  // valid.
  std::vector<Stream*> streams;
  std::vector<int16_t> scratch;
};

namespace {

// Scales 0..1 to the mixer's 0..128, rounding to the nearest step: 0.3 gives 38.4 and so 38, and
// 1.5 is clamped to 128.
int ToMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The mixer takes a plain function, so the object comes back through the pointer that Open
// registered.
void MusicHook(void* self, Uint8* stream, int len) { static_cast<SdlAudio*>(self)->MixStreams(stream, len); }

}  // namespace

SdlAudio::SdlAudio() : mImpl(new Impl) {}

SdlAudio::~SdlAudio() {
  // Has to run before the delete: it detaches the hook and frees the streams, both of which need
  // mImpl.
  Close();
  delete mImpl;
}

bool SdlAudio::Open() {
  if (mOpen) return true;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Remembers that this object started the subsystem, so that Close leaves alone one that was
    // already running.
    mInitSubsystem = true;
  }
  // The format is fixed (no changes allowed) so the stream mixer always
  // writes 16-bit stereo at 44.1 kHz; SDL converts for the hardware.
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    if (mInitSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mInitSubsystem = false;
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(64);
  // From here on the mixer's thread may enter MixStreams at any moment.
  Mix_HookMusic(MusicHook, this);
  mOpen = true;
  return true;
}

void SdlAudio::Close() {
  if (!mOpen) return;
  // The hook goes first, so that the mixer's thread no longer asks for streams while they are
  // being freed. Channels are halted next, before the chunks they play are released.
  Mix_HookMusic(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (void* c : mChunks)
    if (c) Mix_FreeChunk(static_cast<Mix_Chunk*>(c));
  mChunks.clear();
  {
    std::lock_guard<std::mutex> lock(mStreamLock);
    for (Stream* s : mImpl->streams) {
      if (!s) continue;
      SDL_FreeAudioStream(s->convert);
      delete s;
    }
    mImpl->streams.clear();
  }
  Mix_CloseAudio();
  Mix_Quit();
  if (mInitSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mInitSubsystem = false;
  // With no subsystem left in use, SDL's own bookkeeping is freed too.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  mOpen = false;
}

// Returns the sample's index in mChunks, or -1 on failure. Indexes are not reused while the device
// is open; FreeSample leaves a null behind.
int SdlAudio::LoadSample(const std::vector<uint8_t>& bytes) {
  if (!mOpen || bytes.empty()) return -1;
  // The reader points into "bytes" without copying, which is enough because decoding ends before
  // this call returns.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return -1;
  // The mixer decodes the whole sample; the reader is closed here because
  // the mixer does not close it on every failure path.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (!chunk) return -1;
  mChunks.push_back(chunk);
  return static_cast<int>(mChunks.size()) - 1;
}

void SdlAudio::FreeSample(int sample) {
  if (sample < 0 || sample >= static_cast<int>(mChunks.size()) || !mChunks[sample]) return;
  // An entry holds the last sample started on that channel and stays after the sound ends, so this
  // may also halt an idle channel, which does nothing.
  for (size_t ch = 0; ch < mChunkOfChannel.size(); ++ch)
    if (mChunkOfChannel[ch] == sample) Mix_HaltChannel(static_cast<int>(ch));
  Mix_FreeChunk(static_cast<Mix_Chunk*>(mChunks[sample]));
  mChunks[sample] = nullptr;
}

double SdlAudio::SampleLength(int sample) const {
  if (sample < 0 || sample >= static_cast<int>(mChunks.size()) || !mChunks[sample]) return 0;
  auto* chunk = static_cast<Mix_Chunk*>(mChunks[sample]);
  // The chunk is already in the output format, so a second takes 44100 * 2 channels * 2 bytes =
  // 176400 bytes; 88200 bytes last 0.5 s.
  return static_cast<double>(chunk->alen) / (mRate * mOutChannels * 2.0);
}

int SdlAudio::Play(int sample, bool loop, float volume, float fadeIn) {
  if (!mOpen || sample < 0 || sample >= static_cast<int>(mChunks.size()) || !mChunks[sample]) return -1;
  auto* chunk = static_cast<Mix_Chunk*>(mChunks[sample]);
  int loops = loop ? -1 : 0;
  int ch = fadeIn > 0 ? Mix_FadeInChannel(-1, chunk, loops, static_cast<int>(fadeIn * 1000))
                      : Mix_PlayChannel(-1, chunk, loops);
  if (ch < 0) {
    // Every channel busy: make room and try once more.
    Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
    ch = Mix_PlayChannel(-1, chunk, loops);
    if (ch < 0) return -1;
  }
  Mix_Volume(ch, ToMixVolume(volume));
  // Grows only as far as the highest channel used, with -1 for channels that have played nothing:
  // channel 5 on an empty table makes six entries.
  if (ch >= static_cast<int>(mChunkOfChannel.size())) mChunkOfChannel.resize(ch + 1, -1);
  mChunkOfChannel[ch] = sample;
  return ch;
}

// The mixer reads channel -1 as all channels. The check here and in the methods below keeps the -1
// of a failed Play from reaching every sound.
void SdlAudio::Stop(int channel) {
  if (mOpen && channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudio::FadeOut(int channel, float seconds) {
  if (!mOpen || channel < 0) return;
  if (seconds <= 0)
    Mix_HaltChannel(channel);
  else
    Mix_FadeOutChannel(channel, static_cast<int>(seconds * 1000));
}

void SdlAudio::Pause(int channel) {
  if (mOpen && channel >= 0) Mix_Pause(channel);
}

void SdlAudio::Resume(int channel) {
  if (mOpen && channel >= 0) Mix_Resume(channel);
}

void SdlAudio::SetVolume(int channel, float volume) {
  if (mOpen && channel >= 0) Mix_Volume(channel, ToMixVolume(volume));
}

EChannelState SdlAudio::GetState(int channel) const {
  // A paused channel still counts as playing for the mixer, so stopped is ruled out first and
  // paused is asked afterwards.
  if (!mOpen || channel < 0 || channel >= Mix_AllocateChannels(-1) || !Mix_Playing(channel))
    return EChannelState::Stopped;
  return Mix_Paused(channel) ? EChannelState::Paused : EChannelState::Playing;
}

int SdlAudio::OpenStream(int rate, int channels) {
  // SDL's converter handles at most 8 channels.
  if (!mOpen || rate <= 0 || channels <= 0 || channels > 8) return -1;
  auto* s = new Stream;
  s->convert = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                  static_cast<Uint8>(mOutChannels), mRate);
  if (!s->convert) {
    delete s;
    return -1;
  }
  s->rate = rate;
  s->channels = channels;
  // The stream is complete before the lock is taken, so the mixer's thread waits only for the list
  // change and never sees a half-made stream.
  std::lock_guard<std::mutex> lock(mStreamLock);
  // Reuses the first closed slot, so a handle kept after CloseStream may later name a different
  // stream.
  for (size_t i = 0; i < mImpl->streams.size(); ++i)
    if (!mImpl->streams[i]) {
      mImpl->streams[i] = s;
      return static_cast<int>(i);
    }
  mImpl->streams.push_back(s);
  return static_cast<int>(mImpl->streams.size()) - 1;
}

void SdlAudio::QueueStream(int stream, const float* samples, int frames) {
  std::lock_guard<std::mutex> lock(mStreamLock);
  if (stream < 0 || stream >= static_cast<int>(mImpl->streams.size()) || !mImpl->streams[stream] || frames <= 0) return;
  Stream* s = mImpl->streams[stream];
  // The length is in bytes: 512 stereo frames are 512 * 2 * 4 = 4096.
  SDL_AudioStreamPut(s->convert, samples, frames * s->channels * static_cast<int>(sizeof(float)));
}

// Seconds of converted sound still waiting, measured in the output format whatever rate the stream
// was opened with. An unknown handle gives 0, the same as a drained stream.
double SdlAudio::StreamQueued(int stream) const {
  std::lock_guard<std::mutex> lock(mStreamLock);
  if (stream < 0 || stream >= static_cast<int>(mImpl->streams.size()) || !mImpl->streams[stream]) return 0;
  return SDL_AudioStreamAvailable(mImpl->streams[stream]->convert) / (mRate * mOutChannels * 2.0);
}

void SdlAudio::SetStreamVolume(int stream, float volume) {
  std::lock_guard<std::mutex> lock(mStreamLock);
  if (stream >= 0 && stream < static_cast<int>(mImpl->streams.size()) && mImpl->streams[stream])
    mImpl->streams[stream]->volume = std::clamp(volume, 0.0f, 1.0f);
}

void SdlAudio::PauseStream(int stream, bool pause) {
  std::lock_guard<std::mutex> lock(mStreamLock);
  if (stream >= 0 && stream < static_cast<int>(mImpl->streams.size()) && mImpl->streams[stream])
    mImpl->streams[stream]->paused = pause;
}

// Drops the queued sound only; the handle, volume and pause state stay as they were.
void SdlAudio::ClearStream(int stream) {
  std::lock_guard<std::mutex> lock(mStreamLock);
  if (stream >= 0 && stream < static_cast<int>(mImpl->streams.size()) && mImpl->streams[stream])
    SDL_AudioStreamClear(mImpl->streams[stream]->convert);
}

void SdlAudio::CloseStream(int stream) {
  std::lock_guard<std::mutex> lock(mStreamLock);
  if (stream < 0 || stream >= static_cast<int>(mImpl->streams.size()) || !mImpl->streams[stream]) return;
  SDL_FreeAudioStream(mImpl->streams[stream]->convert);
  delete mImpl->streams[stream];
  mImpl->streams[stream] = nullptr;
}

void SdlAudio::MixStreams(uint8_t* out, int bytes) {
  std::lock_guard<std::mutex> lock(mStreamLock);
  auto* dst = reinterpret_cast<int16_t*>(out);
  int count = bytes / 2;
  // Streams are added onto the buffer, so it must start as silence; with no stream playing, this
  // is the whole result.
  std::fill(dst, dst + count, int16_t{0});
  mImpl->scratch.resize(count);
  for (Stream* s : mImpl->streams) {
    // A paused stream is not read, so its queue waits intact until it resumes.
    if (!s || s->paused) continue;
    int got = SDL_AudioStreamGet(s->convert, mImpl->scratch.data(), bytes);
    // Zero means nothing is queued and a negative value is an error; either way the stream adds
    // nothing this time. A short read adds to the front of the buffer only.
    if (got <= 0) continue;
    int n = got / 2;
    for (int i = 0; i < n; ++i) {
      // Summed as int and clamped after each stream, so loud sums flatten instead of wrapping:
      // 30000 + 10000 is stored as 32767.
      int v = dst[i] + static_cast<int>(mImpl->scratch[i] * s->volume);
      dst[i] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
    }
  }
}

}  // namespace kest::backend
