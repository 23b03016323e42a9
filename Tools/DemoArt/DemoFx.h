#pragma once
// The effect levels of the demo's gallery: the hearth with its fires
// (Back_Fx_Fire.xml, DemoFxFire.cpp), the hill with a tree in the wind and
// drifting clouds (Back_Fx_Wind.xml, DemoFxWind.cpp), the pond with
// glares and a stream from a pipe (Back_Fx_Water.xml, DemoFxWater.cpp) and
// the meadow with a kite, a ball and a bird (Back_Fx_Animation.xml,
// DemoFxAnimation.cpp, which writes its animation files too).
// Each writes its pictures, models and click meshes under the demo folder;
// false when a file cannot be written.
#include <cstdint>
#include <string>
#include <vector>

#include "DemoGltf.h"

bool WriteDemoFxFire(const std::string& demoFolder);
bool WriteDemoFxWind(const std::string& demoFolder);
bool WriteDemoFxWater(const std::string& demoFolder);
// The rainy lane (Back_Fx_Rain.xml, DemoFxRain.cpp): rain over a street at
// dusk and an inn's sign swaying on its bracket.
bool WriteDemoFxRain(const std::string& demoFolder);
bool WriteDemoFxAnimation(const std::string& demoFolder);

namespace demofx {
// Writes one RGBA texel.
inline void Set(uint8_t* px, int r, int g, int b, int a) {
  auto c = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
  px[0] = c(r);
  px[1] = c(g);
  px[2] = c(b);
  px[3] = c(a);
}

// The sign back to the effects hall: its picture, and its model "S_ToHall"
// with the click mesh "TPO_Back_Gallery_3" exactly under it, centred at
// (x, z) in a room's models and click meshes.
constexpr float kHallSignW = 240, kHallSignH = 52;
bool WriteHallSign(const std::string& demoFolder);
void AddHallSign(float x, float z, std::vector<demoart::SNode>& models, std::vector<demoart::SNode>& clicks);
}  // namespace demofx
