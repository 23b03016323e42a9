#pragma once
// The SDL mixer device: samples as mixer chunks on mixer channels; PCM
// streams mixed into the mixer's music hook. Opening fails quietly (false)
// when no audio device is present; the game then runs without sound.
#include <mutex>
#include <vector>

#include "Backend/Audio.h"

namespace kest::backend {

class SdlAudio : public IAudioDevice {
 public:
  SdlAudio();
  ~SdlAudio() override;

  const char* Name() const override { return "sdl"; }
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

  void Update(double) override {}

  // Called by the mixer's thread: mixes the open streams into "out".
  void MixStreams(uint8_t* out, int bytes);

 private:
  struct Stream;
  struct Impl;
  Impl* mImpl;
  bool mOpen = false;
  bool mInitSubsystem = false;
  int mRate = 44100;
  int mOutChannels = 2;
  std::vector<void*> mChunks;  // Mix_Chunk*, null when freed
  std::vector<int> mChunkOfChannel;
  mutable std::mutex mStreamLock;
};

}  // namespace kest::backend
