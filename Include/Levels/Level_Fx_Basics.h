#pragma once
// The gallery's first effects room: frame animations, model and texture
// loops and a flip-book come from its effect list; the scene itself keeps a
// particle pool of sparks rising from the brazier, emitted each frame and
// drawn over the room's objects.
#include <memory>

#include "Levels/BaseLevel.h"

class PointsSystem;

class CLevel_Fx_Basics : public CBaseLevel {
 public:
  CLevel_Fx_Basics();
  ~CLevel_Fx_Basics() override;

  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void RenderObjects(bool top) override;
  int UnLoad(int flags) override;

  const PointsSystem* GetSparks() const { return mSparks.get(); }

 private:
  std::unique_ptr<PointsSystem> mSparks;
  bool mSparksFailed = false;
  float mEmitDebt = 0.0f;  // sparks owed to the emission rate
};
