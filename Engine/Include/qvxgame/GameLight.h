#pragma once
// One light of the fixed-function lighting, laid out like the device's
// light (type 1 point, 2 spot, 3 directional). The render system reads it.
#include <string>

#include "qvxgame/BaseObject.h"
#include "qvxmath/Vec3.h"
#include "qvxmath/Vec4.h"

#pragma GCC visibility push(default)

namespace qvxgame {

struct SLightInfo {
  int Type = 3;
  qvxmath::Vec4 Diffuse{1, 1, 1, 1};
  qvxmath::Vec4 Specular{1, 1, 1, 1};
  qvxmath::Vec4 Ambient{0, 0, 0, 1};
  qvxmath::Vec3 Position{0, 0, 0};
  qvxmath::Vec3 Direction{0, -1, 0};
  float Range = 1000.0f;
  float Falloff = 0.0f;
  float Attenuation0 = 1.0f, Attenuation1 = 0.0f, Attenuation2 = 0.0f;
  float Theta = 0.0f, Phi = 0.0f;
};

class CGameLight : public CBaseObject {
 public:
  explicit CGameLight(CGameCore* core = nullptr);
  // Sets the light up under a name, switched on or off. Returns 0.
  long Init(const std::wstring& name, const SLightInfo& info, int enabled);
  const SLightInfo& GetInfo() const { return mInfo; }
  void SetInfo(const SLightInfo& info) { mInfo = info; }
  void SetEnable(int on) { mEnabled = on != 0; }
  bool IsEnable() const { return mEnabled; }
  // The light's slot on the device (0 unless set).
  void SetIndex(int index) { mIndex = index; }
  int GetIndex() const { return mIndex; }

 private:
  SLightInfo mInfo;
  bool mEnabled = false;
  int mIndex = 0;
};

}  // namespace qvxgame

#pragma GCC visibility pop
