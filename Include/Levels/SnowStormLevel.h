#pragma once
// A snow storm: gusts of snow, each a particle effect that travels along one
// of three point-set paths and stops at the path's end, one gust at a time
// with a random pause between them. Two scenes run it; what differs between
// them is one row of SStormFiles.
#include <memory>
#include <string>

#include "Levels/BaseLevel.h"
#include "Objects/MultiPointsInterpolator.h"

namespace ParticleEngine {
class CParticleEffect;
}

class CSnowStormLevel : public CBaseLevel {
 public:
  struct SStormFiles {
    const wchar_t* Effect;  // the particle effect every gust plays
    const wchar_t* Points;  // the point file holding "P_metel_effect_01" to "_03"
  };

  // One path and the gust that travels it.
  struct SMetelEffect {
    MultiPointsInterpolator Path;
    std::unique_ptr<ParticleEngine::CParticleEffect> Effect;

    // Moves the gust on; 1 when it reached the path's end this frame (the
    // path is back at its start, the effect stops emitting). 0 without an
    // effect.
    int Update(float dt);
    void Reset();
    void RenderEffect();
  };

  static constexpr int kPaths = 3;

  explicit CSnowStormLevel(const SStormFiles& files);
  ~CSnowStormLevel() override;

  int Load(int flags) override;
  int UnLoad(int flags) override;
  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;

  const SStormFiles& Files() const { return mFiles; }

  SMetelEffect Gusts[kPaths];
  int CurrentGust = -1;  // -1 between gusts
  float PauseTimer = 0.0f;
  float PauseLength = 0.0f;

 private:
  SStormFiles mFiles;
};
