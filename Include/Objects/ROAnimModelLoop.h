#pragma once
// A loop of up to 60 frame models shown one at a time (effect-list keyword
// "ANIM_MODEL_LOOP"), forward or backward, with an optional rest after each
// cycle. The phase runs 0..1 forward (0..-1 backward) while the frames are
// shown; beyond that, up to the rest, the loop waits. Scripts start, reverse
// and stop it through the "Run" and "Stop" steps of type "AnimModelLoop".
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"

namespace qvxgame {
class CStaticObject3D;
}

class CROAnimModelLoop : public CBaseEffect {
 public:
  static constexpr int kMaxFrames = 60;
  enum { kPlaying = 1, kPaused = 0, kStopped = 2 };

  explicit CROAnimModelLoop(qvxgame::CGameCore* core);
  ~CROAnimModelLoop() override;

  using CBaseEffect::Load;
  // Reads the keys and loads the frames "NameModel01".. (one frame: the bare
  // name); frames that do not load stay empty. Always 0 with an element.
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  // Mode 1, or a loop without Infinity: stopped; always back to phase 0.
  void Stop(int mode) override;
  void Pause() override;
  void SetAlpha(float alpha) override;
  void UpdateTempMatrix() override;
  void LoadTransformForMesh() override;
  void GetModelNames(std::vector<std::wstring>& names) override;

  // Plays again, backward when "reverse" is non-zero, from the current phase.
  void StartLoop(int reverse);
  // The frame Render would draw now (0-based), -1 for none.
  int GetDrawnFrame() const;
  qvxgame::CStaticObject3D* GetFrameModel(int i) const { return i >= 0 && i < kMaxFrames ? Frames[i] : nullptr; }

  qvxgame::CStaticObject3D* Frames[kMaxFrames] = {};
  float TimeStop = 0.0f;   // rest after a cycle, in phase units
  float TimeStop1 = 0.0f;  // bounds of a random rest, phase units
  float TimeStop2 = 0.0f;
  int CountKadr = 0;
  int StopRender = 0;  // keep drawing the end frame while resting
  float Speed = 1.0f;  // cycles per second
  float Phase = 0.0f;
  float Alpha = 1.0f;  // of overlay drawing
  int Play = kPlaying;
  int Napr = 1;  // 1 forward, -1 backward
  int Infinity = 1;
  int Overlay = 0;

 private:
  void NewRandomRest();
};
