/*
 * Works out how long sounds and streams would last and counts that time down, without producing
 * audio. Loading probes WAV or Ogg bytes for length, channel count and rate and keeps just those
 * figures; Play ties a sample to a channel slot, and Update moves channels, fades and stream
 * queues forward. Samples, channels and streams are named by their index in a vector, and calls
 * taking such a number check it first. Open has to succeed before samples load, channels play or
 * streams open.
 */
#include "Backend/Null/NullAudio.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace kest::backend {

namespace {

// The top byte is cast before the shift, because a value of 128 or more moved up 24 bits would not
// fit a signed int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Walks the RIFF chunks until a data chunk settles the answer. The outputs may already hold the
// fmt values when it returns false.
bool ProbeWav(const std::vector<uint8_t>& b, double& seconds, int& channels, int& rate) {
  // The RIFF size at offset 4 is not consulted; the real buffer length sets the bounds.
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return false;
  size_t pos = 12;
  int bits = 0, format = 0;
  bool haveFmt = false;
  while (pos + 8 <= b.size()) {
    const uint8_t* c = b.data() + pos;
    uint32_t size = Le32(c + 4);
    size_t body = pos + 8;
    if (std::memcmp(c, "fmt ", 4) == 0) {
      if (size < 16 || body + 16 > b.size()) return false;
      format = Le16(b.data() + body);
      channels = Le16(b.data() + body + 2);
      rate = static_cast<int>(Le32(b.data() + body + 4));
      bits = Le16(b.data() + body + 14);
      haveFmt = true;
    } else if (std::memcmp(c, "data", 4) == 0) {
      // The sample layout must be known before data bytes can be turned into time, so a data chunk
      // ahead of fmt is refused. Format 1 is integer PCM and 3 is floating point.
      if (!haveFmt || (format != 1 && format != 3) || channels <= 0 || channels > 8 || rate <= 0 ||
          (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return false;
      // A data chunk cut short by a truncated file plays what is there.
      size_t avail = std::min<size_t>(size, b.size() - body);
      if (avail == 0) return false;
      // Bytes divided by bytes per second: 88200 bytes of 16-bit stereo at 44100 Hz give 88200 /
      // (2 * 2 * 44100) = 0.5 s.
      seconds = static_cast<double>(avail) / (static_cast<double>(channels) * (bits / 8) * rate);
      return true;
    }
    // Comparing with the bytes left, rather than adding size to body, cannot overflow; the loop
    // condition guarantees body is within the buffer.
    if (size > b.size() - body) return false;
    // RIFF pads odd chunks to an even length, so a 5-byte body is followed by one filler byte and
    // the next header starts 6 bytes on.
    pos = body + size + (size & 1);
  }
  return false;
}

struct MemReader {
  const std::vector<uint8_t>* bytes;
  size_t pos;
};

// Follows the fread contract that vorbisfile expects: the result counts whole items, and 0 means
// the end of the bytes.
size_t MemRead(void* ptr, size_t size, size_t count, void* src) {
  auto* r = static_cast<MemReader*>(src);
  if (size == 0) return 0;
  size_t want = size * count;
  size_t left = r->bytes->size() - r->pos;
  size_t n = std::min(want, left);
  std::memcpy(ptr, r->bytes->data() + r->pos, n);
  r->pos += n;
  return n / size;
}

// A target outside 0..size is refused with the position unchanged. MemRead relies on this, as its
// unsigned count of bytes left would wrap if pos passed the end.
int MemSeek(void* src, ogg_int64_t offset, int whence) {
  auto* r = static_cast<MemReader*>(src);
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->pos)
                                          : static_cast<ogg_int64_t>(r->bytes->size());
  ogg_int64_t p = base + offset;
  if (p < 0 || p > static_cast<ogg_int64_t>(r->bytes->size())) return -1;
  r->pos = static_cast<size_t>(p);
  return 0;
}

long MemTell(void* src) { return static_cast<long>(static_cast<MemReader*>(src)->pos); }

bool ProbeOgg(const std::vector<uint8_t>& b, double& seconds, int& channels, int& rate) {
  if (b.size() < 4 || std::memcmp(b.data(), "OggS", 4) != 0) return false;
  MemReader reader{&b, 0};
  OggVorbis_File vf;
  // There is no close callback because the bytes belong to the caller; ov_clear then frees only
  // the decoder's own state.
  ov_callbacks cb{MemRead, MemSeek, nullptr, MemTell};
  if (ov_open_callbacks(&reader, &vf, nullptr, 0, cb) != 0) return false;
  vorbis_info* info = ov_info(&vf, -1);
  bool ok = info != nullptr;
  if (ok) {
    channels = info->channels;
    rate = static_cast<int>(info->rate);
    // ov_time_total reports an error as a negative number; that becomes 0 here and fails the final
    // check.
    double t = ov_time_total(&vf, -1);
    seconds = t > 0 ? t : 0;
    // A stream that cannot give one packet of sound is damaged.
    float** pcm = nullptr;
    int section = 0;
    long got = ov_read_float(&vf, &pcm, 256, &section);
    ok = got > 0 && seconds > 0;
  }
  ov_clear(&vf);
  return ok;
}

}  // namespace

// Read the outputs only on true: a WAV that fails after its fmt chunk can leave channels and rate
// set.
bool ProbeSoundBytes(const std::vector<uint8_t>& bytes, double& seconds, int& channels, int& rate) {
  seconds = 0;
  channels = 0;
  rate = 0;
  return ProbeWav(bytes, seconds, channels, rate) || ProbeOgg(bytes, seconds, channels, rate);
}

bool NullAudio::Open() {
  mOpen = mAvailable;
  return mOpen;
}

// Channels and streams vanish, so their numbers become invalid, but mSamples is kept and sample
// ids still work after another Open.
void NullAudio::Close() {
  mOpen = false;
  mChannels.clear();
  mStreams.clear();
}

// Ids are handed out by appending and freed entries are not refilled, so an old id cannot come to
// mean a different sample.
int NullAudio::LoadSample(const std::vector<uint8_t>& bytes) {
  if (!mOpen) return -1;
  Sample s;
  if (!ProbeSoundBytes(bytes, s.length, s.channels, s.rate)) return -1;
  s.used = true;
  mSamples.push_back(s);
  return static_cast<int>(mSamples.size()) - 1;
}

void NullAudio::FreeSample(int sample) {
  if (sample < 0 || sample >= static_cast<int>(mSamples.size())) return;
  // Playing and paused channels must both stop here: a freed sample reports length 0, and Update
  // would then never bring its channel to an end.
  for (auto& c : mChannels)
    if (c.sample == sample) c.state = EChannelState::Stopped;
  mSamples[sample].used = false;
}

double NullAudio::SampleLength(int sample) const {
  if (sample < 0 || sample >= static_cast<int>(mSamples.size()) || !mSamples[sample].used) return 0;
  return mSamples[sample].length;
}

// Takes the first stopped slot, or adds one. A channel number is therefore good only until its
// sound stops; after that a later Play may hand it to another sound. Paused channels keep their
// slot.
int NullAudio::Play(int sample, bool loop, float volume, float fadeIn) {
  if (!mOpen || sample < 0 || sample >= static_cast<int>(mSamples.size()) || !mSamples[sample].used) return -1;
  size_t slot = 0;
  while (slot < mChannels.size() && mChannels[slot].state != EChannelState::Stopped) ++slot;
  if (slot == mChannels.size()) mChannels.emplace_back();
  Channel& c = mChannels[slot];
  // Clears the fades, position and pass count left by the slot's previous sound.
  c = Channel{};
  c.sample = sample;
  c.state = EChannelState::Playing;
  c.loop = loop;
  c.volume = std::clamp(volume, 0.0f, 1.0f);
  // The level starts at 0, so the channel is silent until the first Update; without a fade it
  // stays at the default 1.
  if (fadeIn > 0) {
    c.fadeInTime = c.fadeInLeft = fadeIn;
    c.fadeLevel = 0;
  }
  return static_cast<int>(slot);
}

void NullAudio::Stop(int channel) {
  if (Valid(channel)) mChannels[channel].state = EChannelState::Stopped;
}

// A paused channel accepts the fade too, but the countdown waits until it is resumed, since Update
// skips it while paused.
void NullAudio::FadeOut(int channel, float seconds) {
  if (!Valid(channel) || mChannels[channel].state == EChannelState::Stopped) return;
  if (seconds <= 0) {
    Stop(channel);
    return;
  }
  Channel& c = mChannels[channel];
  // Ends a running fade in, otherwise both fades would write fadeLevel in Update.
  c.fadeInLeft = 0;
  c.fadeOutTime = c.fadeOutLeft = seconds;
}

void NullAudio::Pause(int channel) {
  if (Valid(channel) && mChannels[channel].state == EChannelState::Playing)
    mChannels[channel].state = EChannelState::Paused;
}

void NullAudio::Resume(int channel) {
  if (Valid(channel) && mChannels[channel].state == EChannelState::Paused)
    mChannels[channel].state = EChannelState::Playing;
}

void NullAudio::SetVolume(int channel, float volume) {
  if (Valid(channel)) mChannels[channel].volume = std::clamp(volume, 0.0f, 1.0f);
}

EChannelState NullAudio::GetState(int channel) const {
  return Valid(channel) ? mChannels[channel].state : EChannelState::Stopped;
}

float NullAudio::AudibleVolume(int channel) const {
  if (!Valid(channel) || mChannels[channel].state != EChannelState::Playing) return 0;
  return mChannels[channel].volume * mChannels[channel].fadeLevel;
}

int NullAudio::OpenStream(int rate, int channels) {
  if (!mOpen || rate <= 0 || channels <= 0 || channels > 8) return -1;
  Stream s;
  s.used = true;
  s.rate = rate;
  s.channels = channels;
  // Reuses the slot of a closed stream first, so a stream number must not be used after
  // CloseStream.
  for (size_t i = 0; i < mStreams.size(); ++i)
    if (!mStreams[i].used) {
      mStreams[i] = s;
      return static_cast<int>(i);
    }
  mStreams.push_back(s);
  return static_cast<int>(mStreams.size()) - 1;
}

// The sample data is ignored; only the frame count matters for timing.
void NullAudio::QueueStream(int stream, const float*, int frames) {
  if (!ValidStream(stream) || frames <= 0) return;
  mStreams[stream].queuedFrames += frames;
  mStreams[stream].totalFrames += frames;
}

// Seconds still to play: 22050 queued frames at 44100 Hz are 0.5 s.
double NullAudio::StreamQueued(int stream) const {
  return ValidStream(stream) ? mStreams[stream].queuedFrames / mStreams[stream].rate : 0;
}

void NullAudio::SetStreamVolume(int stream, float volume) {
  if (ValidStream(stream)) mStreams[stream].volume = std::clamp(volume, 0.0f, 1.0f);
}

void NullAudio::PauseStream(int stream, bool pause) {
  if (ValidStream(stream)) mStreams[stream].paused = pause;
}

// Drops what is waiting but leaves totalFrames, which goes on counting everything queued.
void NullAudio::ClearStream(int stream) {
  if (ValidStream(stream)) mStreams[stream].queuedFrames = 0;
}

void NullAudio::CloseStream(int stream) {
  if (ValidStream(stream)) mStreams[stream].used = false;
}

// Fades are handled before the position, so a channel whose fade out ends in this step stops
// without its position advancing. A step of zero or less changes nothing.
void NullAudio::Update(double dt) {
  if (dt <= 0) return;
  mTime += dt;
  for (Channel& c : mChannels) {
    if (c.state != EChannelState::Playing) continue;
    if (c.fadeInLeft > 0) {
      c.fadeInLeft -= static_cast<float>(dt);
      if (c.fadeInLeft <= 1e-5f) c.fadeInLeft = 0;
      // With a fade in of 0.5 s, a step of 0.1 leaves 0.4 and gives a level of 1 - 0.4 / 0.5 =
      // 0.2.
      c.fadeLevel = 1.0f - c.fadeInLeft / c.fadeInTime;
    }
    if (c.fadeOutLeft > 0) {
      c.fadeOutLeft -= static_cast<float>(dt);
      // A small tolerance keeps float steps of a fixed clock from leaving a
      // fade one frame short of its end.
      if (c.fadeOutLeft <= 1e-5f) {
        c.fadeOutLeft = 0;
        c.fadeLevel = 0;
        c.state = EChannelState::Stopped;
        continue;
      }
      c.fadeLevel = c.fadeOutLeft / c.fadeOutTime;
    }
    double length = SampleLength(c.sample);
    c.position += dt;
    // A length of 0 marks an unknown sample; the check also keeps the loop below from running
    // forever.
    if (length > 0 && c.position >= length) {
      if (c.loop) {
        // One long step may cover several passes: a 0.5 s loop stepped by 1.2 s from its start
        // ends at 0.2 with two passes counted.
        while (c.position >= length) {
          c.position -= length;
          ++c.passes;
        }
      } else {
        c.state = EChannelState::Stopped;
      }
    }
  }
  for (Stream& s : mStreams) {
    if (!s.used || s.paused) continue;
    // An emptied queue stops at 0 instead of building up a debt. The count is a double because a
    // step can use part of a frame: 1/60 s at 22050 Hz is 367.5.
    s.queuedFrames = std::max(0.0, s.queuedFrames - dt * s.rate);
  }
}

}  // namespace kest::backend
