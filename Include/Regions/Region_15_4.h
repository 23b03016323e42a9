#pragma once
// The ventilator close-up: first seen lit; once its script starts the
// darkening, the two dark videos fade in over the lit ones, which vanish at
// the fade's peak, and then fade out again. The peak and the end each run an
// action of the scene's scripts.
#include <string>

#include "Regions/BaseRegion.h"

namespace qvxgame {
class CVideoObject3D;
}

class CRegion_15_4 : public CBaseRegion {
 public:
  // The four video entries, in the order they are handed to the class's
  // own drawing.
  static const wchar_t* const kVideoNames[4];

  CRegion_15_4() = default;

  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;

  qvxgame::CVideoObject3D* mVideoLight = nullptr;
  qvxgame::CVideoObject3D* mVideoVentilatorLight = nullptr;
  qvxgame::CVideoObject3D* mVideoDark = nullptr;
  qvxgame::CVideoObject3D* mVideoVentilatorDark = nullptr;
  unsigned char mDarkRunning = 0;
  float mDarkFade = 0.0f;
  // 0 fading in, 1 fading out, 2 done.
  unsigned char mDarkStage = 0;
};
