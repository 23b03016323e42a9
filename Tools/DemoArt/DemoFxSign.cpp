// The sign that leads from an effect room back to the gallery's effects hall
// (Back_Gallery_3): gold letters on a dark board, one picture shared by
// every room that hangs it.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoFx.h"
#include "DemoLettering.h"

namespace {
namespace fs = std::filesystem;
constexpr int kPixW = 240, kPixH = 52;
const char* const kPicture = "Data/Textures/fx_hall_sign.png";
}  // namespace

namespace demofx {

bool WriteHallSign(const std::string& demoFolder) {
  std::vector<uint8_t> mask;
  demoart::Lettering("Back to the hall", kPixW - 24, kPixH - 16, 24, mask);
  return demoart::Png(fs::path(demoFolder) / kPicture, kPixW, kPixH, [&](float u, float v, uint8_t* px) {
    if (u < 0.02f || u > 0.98f || v < 0.07f || v > 0.93f) {
      Set(px, 125, 95, 55, 255);
      return;
    }
    int r = 68 + static_cast<int>(10 * std::sin(u * 60.0f)), g = 44, b = 30;
    const int x = static_cast<int>(u * kPixW) - 12, y = static_cast<int>(v * kPixH) - 8;
    if (x >= 0 && x < kPixW - 24 && y >= 0 && y < kPixH - 16) {
      const int m = mask[size_t(y) * size_t(kPixW - 24) + size_t(x)];
      r += (240 - r) * m / 255;
      g += (205 - g) * m / 255;
      b += (110 - b) * m / 255;
    }
    Set(px, r, g, b, 255);
  });
}

void AddHallSign(float x, float z, std::vector<demoart::SNode>& models, std::vector<demoart::SNode>& clicks) {
  models.push_back({"S_ToHall", x, 8, z, {demoart::QuadPart(kHallSignW, kHallSignH, kPicture, "MT_ALPHA")}});
  clicks.push_back({"TPO_Back_Gallery_3", x, 8, z, {demoart::QuadPart(kHallSignW, kHallSignH)}});
}

}  // namespace demofx
