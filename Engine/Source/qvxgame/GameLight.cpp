/*
 * Keeps a light's name, settings and enabled state; any nonzero enabled value means on.
 */
#include "qvxgame/GameLight.h"

namespace qvxgame {

CGameLight::CGameLight(CGameCore* core) : CBaseObject(core) {}

long CGameLight::Init(const std::wstring& name, const SLightInfo& info, int enabled) {
  SetName(name);
  mInfo = info;
  mEnabled = enabled != 0;
  return 0;
}

}  // namespace qvxgame
