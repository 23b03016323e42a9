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

bool WriteDemoFxFire(const std::string& demoFolder);
bool WriteDemoFxWind(const std::string& demoFolder);
bool WriteDemoFxWater(const std::string& demoFolder);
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
}  // namespace demofx
