#pragma once
// The audio-out seam: samples loaded from file bytes, played on channels,
// plus PCM streams for the sound track of video clips. Two devices implement
// it: the SDL mixer (real sound) and the null mixer (records what plays; its
// clock advances only by Update, so fades complete on the fixed frame clock).
// No SDL or mixer type may appear here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kest::backend {

enum class EChannelState { Stopped, Playing, Paused };

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;

  virtual const char* Name() const = 0;
  // Opens the output. False when no device could be opened; every other
  // call is then a harmless no-op.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // Decodes WAV or Ogg Vorbis bytes. Returns a sample id, or -1 when the
  // bytes are not a sound this device can play.
  virtual int LoadSample(const std::vector<uint8_t>& bytes) = 0;
  virtual void FreeSample(int sample) = 0;
  // Length of a sample in seconds (0 when unknown).
  virtual double SampleLength(int sample) const = 0;

  // Starts a sample; volume 0..1; fadeIn seconds (0 = at once). Returns the
  // channel, -1 when it could not be started.
  virtual int Play(int sample, bool loop, float volume, float fadeIn) = 0;
  virtual void Stop(int channel) = 0;
  // Fades the channel to silence over the given seconds, then stops it.
  virtual void FadeOut(int channel, float seconds) = 0;
  virtual void Pause(int channel) = 0;
  virtual void Resume(int channel) = 0;
  virtual void SetVolume(int channel, float volume) = 0;
  virtual EChannelState GetState(int channel) const = 0;

  // PCM streams (float samples, interleaved). Returns a stream id or -1.
  virtual int OpenStream(int rate, int channels) = 0;
  virtual void QueueStream(int stream, const float* samples, int frames) = 0;
  // Seconds of queued audio not yet played.
  virtual double StreamQueued(int stream) const = 0;
  virtual void SetStreamVolume(int stream, float volume) = 0;
  virtual void PauseStream(int stream, bool pause) = 0;
  virtual void ClearStream(int stream) = 0;
  virtual void CloseStream(int stream) = 0;

  // Advances the device by dt seconds. The null mixer ages its channels and
  // fades here; the SDL mixer runs on its own thread and ignores it.
  virtual void Update(double dt) = 0;
};

// Creates the audio device the environment asks for: the null mixer when
// KEST_BACKEND=null or SDL_AUDIODRIVER=dummy, else the SDL mixer. The device
// is returned unopened.
std::unique_ptr<IAudioDevice> CreateAudioDevice();
// Creates a device by name: "null" or "sdl".
std::unique_ptr<IAudioDevice> CreateAudioDevice(const std::string& name);

}  // namespace kest::backend
