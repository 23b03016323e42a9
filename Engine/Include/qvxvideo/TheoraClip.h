#pragma once
// Reads an Ogg Theora clip held in memory, frame by frame, with its Vorbis
// sound track decoded alongside. Frames come out as RGBA pixels of the
// picture area; their times come from the stream's granule positions.
#include <cstdint>
#include <memory>
#include <vector>

#pragma GCC visibility push(default)

namespace qvxvideo {

class CTheoraClip {
 public:
  CTheoraClip();
  ~CTheoraClip();
  CTheoraClip(const CTheoraClip&) = delete;
  CTheoraClip& operator=(const CTheoraClip&) = delete;

  // Reads the stream headers. False when the bytes hold no Theora stream or
  // its headers are damaged or cut short.
  bool Open(std::vector<uint8_t> bytes);
  void Close();
  bool IsOpen() const;
  // Back to before the first frame.
  bool Rewind();

  int GetWidth() const;  // picture size
  int GetHeight() const;
  double GetFps() const;
  bool HasAudio() const;
  int GetAudioRate() const;
  int GetAudioChannels() const;

  // Decodes the next frame. False at the end of the stream (or where a
  // damaged stream cannot go on).
  bool NextFrame();
  bool AtEnd() const;
  // Number of the frame last decoded (-1 before the first) and its start time.
  long long GetFrameIndex() const;
  double GetFrameTime() const;
  // The start time of the frame after the current one.
  double GetNextFrameTime() const;
  const std::vector<uint8_t>& GetRgba() const;

  // Moves the sound decoded so far (interleaved floats) into "out".
  void TakeAudio(std::vector<float>& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace qvxvideo

#pragma GCC visibility pop
