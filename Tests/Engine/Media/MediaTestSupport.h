#pragma once
// Small media fixtures: synthesised WAV bytes and a sound-list writer.
#include <cmath>
#include <cstdint>
#include <string>

namespace mediatest {

// A mono 16-bit PCM WAV of the given length (a quiet sine).
inline std::string MakeWav(double seconds, int rate = 8000) {
  int frames = static_cast<int>(seconds * rate);
  std::string out;
  auto put16 = [&](uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(uint16_t(v & 0xFFFF));
    put16(uint16_t(v >> 16));
  };
  out += "RIFF";
  put32(36 + frames * 2);
  out += "WAVEfmt ";
  put32(16);
  put16(1);
  put16(1);
  put32(rate);
  put32(rate * 2);
  put16(2);
  put16(16);
  out += "data";
  put32(frames * 2);
  for (int i = 0; i < frames; ++i) put16(static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(i * 0.1))));
  return out;
}

}  // namespace mediatest
