#pragma once
// The emitter definitions of "Data\Particles\Emiters.xml" (see
// docs/formats.md), by name. Particle systems and effects take an emitter's
// look and motion from here and override what their caller gives.
#include <cstdint>
#include <map>
#include <string>

#include "qvxmath/Vec3.h"

#pragma GCC visibility push(default)

class TiXmlElement;

namespace qvxgame {

struct SEmiterInfo {
  std::wstring name;
  std::wstring texture;
  std::wstring renderSetting;
  float rate = 10;  // bursts per second
  int count = 1;    // particles per burst
  float lifeMin = 1, lifeMax = 1;
  float speedMin = 0, speedMax = 0;
  qvxmath::Vec3 direction{0, 0, 1};
  float spread = 3.1415927f;  // half angle of the cone of directions, radians
  qvxmath::Vec3 gravity;
  float radius = 0;  // particles start within this distance
  float sizeStart = 16, sizeEnd = 16;
  uint32_t colorStart = 0xFFFFFFFFu, colorEnd = 0x00FFFFFFu;  // ARGB
  float spin = 0;                                             // radians per second
  float duration = 0;                                         // seconds of emission, 0 until stopped
  bool once = false;                                          // one burst, then the emitter ends by itself
};

class CParticleStateManager {
 public:
  CParticleStateManager();
  virtual ~CParticleStateManager();
  CParticleStateManager(const CParticleStateManager&) = delete;
  CParticleStateManager& operator=(const CParticleStateManager&) = delete;

  // Reads an emitter list; later entries of a name replace earlier ones.
  // 0 when the file cannot be read or has no "Emiters" root.
  virtual int LoadFromXml(const std::wstring& file);

  const SEmiterInfo* Find(const std::wstring& name) const;
  void Add(const SEmiterInfo& info);
  void Clear() { mEmiters.clear(); }
  int GetCount() const { return static_cast<int>(mEmiters.size()); }

  // Reads the attributes of an emitter element over "info" (missing ones
  // keep their value); out-of-range values are brought into range.
  static void ReadEmiterInfo(const TiXmlElement& element, SEmiterInfo& info);

 private:
  std::map<std::wstring, SEmiterInfo> mEmiters;  // by lower-case name
};

}  // namespace qvxgame

#pragma GCC visibility pop
