#pragma once
// The null mixer: plays nothing, but keeps which samples play on which
// channel, at what volume and fade, so tests can ask. Its clock advances only
// by Update(dt): a one-shot ends when its length has played, fades run their
// exact time on the fixed frame clock.
#include <vector>

#include "Backend/Audio.h"

namespace kest::backend {

class NullAudio : public IAudioDevice {
 public:
  struct Sample {
    bool used = false;
    double length = 0;  // seconds
    int channels = 0;
    int rate = 0;
  };
  struct Channel {
    int sample = -1;
    EChannelState state = EChannelState::Stopped;
    bool loop = false;
    float volume = 1;     // the volume asked for
    float fadeLevel = 1;  // 0..1 factor of the fade in or out running now
    float fadeInTime = 0, fadeInLeft = 0;
    float fadeOutTime = 0, fadeOutLeft = 0;
    double position = 0;  // seconds played of the current pass
    int passes = 0;       // completed passes of a looped sample
  };
  struct Stream {
    bool used = false;
    int rate = 0;
    int channels = 0;
    double queuedFrames = 0;
    long long totalFrames = 0;  // every frame ever queued
    float volume = 1;
    bool paused = false;
  };

  // "available" false makes Open fail, as a machine without a sound card.
  explicit NullAudio(bool available = true) : mAvailable(available) {}

  const char* Name() const override { return "null"; }
  bool Open() override;
  void Close() override;
  bool IsOpen() const override { return mOpen; }

  int LoadSample(const std::vector<uint8_t>& bytes) override;
  void FreeSample(int sample) override;
  double SampleLength(int sample) const override;

  int Play(int sample, bool loop, float volume, float fadeIn) override;
  void Stop(int channel) override;
  void FadeOut(int channel, float seconds) override;
  void Pause(int channel) override;
  void Resume(int channel) override;
  void SetVolume(int channel, float volume) override;
  EChannelState GetState(int channel) const override;

  int OpenStream(int rate, int channels) override;
  void QueueStream(int stream, const float* samples, int frames) override;
  double StreamQueued(int stream) const override;
  void SetStreamVolume(int stream, float volume) override;
  void PauseStream(int stream, bool pause) override;
  void ClearStream(int stream) override;
  void CloseStream(int stream) override;

  void Update(double dt) override;

  // Inspection for tests.
  const std::vector<Channel>& Channels() const { return mChannels; }
  const std::vector<Stream>& Streams() const { return mStreams; }
  // The volume heard now on a channel (asked volume times the running fade),
  // 0 when it is not playing.
  float AudibleVolume(int channel) const;
  double Time() const { return mTime; }

 private:
  bool Valid(int channel) const { return channel >= 0 && channel < static_cast<int>(mChannels.size()); }
  bool ValidStream(int s) const { return s >= 0 && s < static_cast<int>(mStreams.size()) && mStreams[s].used; }

  bool mAvailable;
  bool mOpen = false;
  double mTime = 0;
  std::vector<Sample> mSamples;
  std::vector<Channel> mChannels;
  std::vector<Stream> mStreams;
};

// Reads the format of WAV (PCM) or Ogg Vorbis bytes without playing them.
// False when the bytes are neither, or damaged.
bool ProbeSoundBytes(const std::vector<uint8_t>& bytes, double& seconds, int& channels, int& rate);

}  // namespace kest::backend
