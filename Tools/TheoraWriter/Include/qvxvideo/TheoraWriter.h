#pragma once
// Encodes RGBA frames and float sound into an Ogg Theora clip with a Vorbis
// track, in memory. A small library of its own (kestTheoraWriter), linked by
// the build tools to make the demo clip and by the tests and benchmarks to
// make clips; the engine itself only decodes.
#include <cstdint>
#include <memory>
#include <vector>

namespace qvxvideo {

class CTheoraWriter {
 public:
  CTheoraWriter();
  ~CTheoraWriter();
  CTheoraWriter(const CTheoraWriter&) = delete;
  CTheoraWriter& operator=(const CTheoraWriter&) = delete;

  // audioChannels 0: no sound track. quality 0..63.
  bool Begin(int width, int height, int fpsNum, int fpsDen, int audioRate, int audioChannels, int quality = 40);
  // One frame of width x height RGBA pixels.
  bool AddFrame(const uint8_t* rgba);
  // Interleaved samples in -1..1.
  bool AddAudio(const float* samples, int frames);
  // Ends both streams and hands out the file's bytes.
  bool Finish(std::vector<uint8_t>& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace qvxvideo
