#pragma once
// A key covered with 37 loose objects: the player flicks them aside (they
// slide only sideways); solved as soon as no object's click area covers
// the key spot.
#include <string>

#include "Levels/BaseLevel.h"
#include "Levels/PhysPredmet.h"

class CLevel_48_1 : public CBaseLevel {
 public:
  static constexpr int kItems = 37;
  // The key spot: the centre of the zone the flag and the skip clear, and
  // the four points the coverage test tries.
  static constexpr float kKeyX = -284.0f;
  static constexpr float kKeyZ = -126.0f;
  static constexpr float kKeyZoneSq = 100000.0f;
  static const qvxmath::Vec3 kKeyPoints[4];
  static const SPhysPredmet::SConstants kPhysics;

  CLevel_48_1();

  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;

  // True when the area is set and covers one of the key's test points.
  static bool KeyCovered(const qvxgame::CTriangleObject3D* area);

  SPhysPredmet::STable mItems;
  int mDone = 0;
  int mSkipMode = 0;

 private:
  void BindKeyItems();
  void StepPondItems(float dt) { SPhysPredmet::StepItems(mItems, dt); }
  static bool InKeyZone(const SPhysPredmet& item);
};
