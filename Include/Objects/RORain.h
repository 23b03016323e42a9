#pragma once
// Rain: drops streaming from a line along the top of the picture through one
// particle pool, their sideways speed swung by a slow gust cycle (one cycle
// every ten seconds). Made by the effect list (keyword "RAIN"); it answers no
// scripted commands.
//
// Each drop is a streak twice as long as it is wide, lying along its own
// flight. Its colour is black with the rain's alpha; the pool draws it with
// the render setting "MT_RAIN" when the settings have one, so the streak
// takes the texture's colour, and with the pool's own otherwise.
#include <memory>
#include <string>

#include "Objects/BaseEffect.h"
#include "Objects/PointsSystem.h"

class CRORain : public CBaseEffect {
 public:
  explicit CRORain(qvxgame::CGameCore* core);
  ~CRORain() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  // Remakes the pool (device resources); always 1.
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  // The effect alpha: a factor on the alpha of the drops emitted from now on.
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return mEffectAlpha; }
  void UpdateTempMatrix() override;

  PointsSystem* GetPool() const { return mPool.get(); }
  const PointsSystemDesc& GetDesc() const { return mDesc; }
  float GetEmitTimer() const { return mEmitTimer; }
  float GetGustPhase() const { return mGustPhase; }
  float GetDt() const { return mDt; }
  // The alpha byte of a drop emitted now.
  uint32_t DropAlpha() const;

 private:
  void MakePool();
  void EmitDrop();

  qvxgame::CGameCore* mCore = nullptr;
  std::unique_ptr<PointsSystem> mPool;
  float mEmitTimer = 0;
  float mGustPhase = 0;
  PointsSystemDesc mDesc;
  float mDt = 0.1f;
  float mVzMin = 800, mVzMax = 1200;
  float mVxMin = 50, mVxMax = 200;
  float mSize = 32;
  float mAlphaDrops = 0.15f;
  float mEffectAlpha = 1;
  float mXmin = -650, mXmax = 650;
};
