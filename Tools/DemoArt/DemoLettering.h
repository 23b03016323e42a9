#pragma once
// Lettering for the demo's painted pictures: a line of text set in one of
// the system's installed faces, as a coverage mask the painters colour.
#include <cstdint>
#include <string>
#include <vector>

namespace demoart {

// A w x h mask (one byte a pixel, 0 clear to 255 covered) with the text
// centred in it, as large as fits the height given in pixels (smaller when
// the line is too wide). ASCII text. An unreadable face leaves the mask
// clear and returns false.
bool Lettering(const std::string& text, int w, int h, float pixelHeight, std::vector<uint8_t>& mask,
               const char* face = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");

// The same lettering as an RGBA picture: the letters in "fill", ringed by
// "edge" "radius" pixels wide so they read on light and dark ground alike;
// clear elsewhere.
struct SRgb {
  uint8_t r, g, b;
};
std::vector<uint8_t> LetteringRgba(const std::string& text, int w, int h, float pixelHeight, SRgb fill, SRgb edge,
                                   int radius,
                                   const char* face = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");

}  // namespace demoart
