#pragma once
// The lift. Its scripts play the rides as videos and sounds; the scene draws
// the six ride videos itself, shakes the view while the scripts ask for it,
// pauses and resumes the videos and the lift sounds with the scene's sound
// effects, and sends the hint from the two closed exits to the buttons that
// open them.
#include <string>

#include "Levels/BaseLevel.h"
#include "qvxmath/Vec3.h"

namespace qvxgame {
class CVideoObject3D;
}

class CLevel_7 : public CBaseLevel {
 public:
  static constexpr int kVideos = 6;
  // The ride videos, in the order of mLiftVideos.
  static const wchar_t* const kVideoNames[kVideos];
  // The lift's own sounds, paused and resumed with the scene's effects.
  static const wchar_t* const kLiftSounds[3];

  CLevel_7() = default;

  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  void ShowHintAtObject(int index, qvxgame::CBaseGeometryObject* target, int flight) override;
  void PauseSoundEffects() override;
  void ResumeSoundEffects() override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  virtual void UpdateFixedStep(float dt, int arg);

  int mJitterOn = 0;
  int mJitterStop = 0;
  qvxmath::Vec3 mJitterFrom;
  qvxmath::Vec3 mJitterTo;
  float mJitterPhase = 0.0f;
  qvxgame::CVideoObject3D* mLiftVideos[kVideos] = {};

 private:
  void UpdateJitter(float dt);
};
