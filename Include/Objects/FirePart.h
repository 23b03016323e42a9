#pragma once
// A composite fire (keyword "FIRE_PART"): an optional procedural fire quad,
// a pool of flame sprites from a 32-frame atlas and a pool of soft glow
// sprites, drawn in one place. The sprites leave a base point towards +z,
// spread sideways, turn slowly about Y and change size, colour and frame
// over their lives through the class's callbacks.
//
// The callbacks receive only the life fraction, so the scale they read and
// the two emission accumulators are class-wide: each instance stores its
// own scale there before it steps its pools, and the accumulators pass
// their remainders from one composite fire to the next. They are set again
// when a scene is entered (Load(flags)).
#include <memory>
#include <string>

#include "Objects/BaseEffect.h"
#include "Objects/PointsSystem.h"
#include "qvxmath/Vec3.h"

class CFire;

class CFirePart : public CBaseEffect {
 public:
  // The spreads and the emission interval of one pool.
  struct SSpread {
    float Dx, Dz, DVx, DVz, DTime;
  };

  explicit CFirePart(qvxgame::CGameCore* core);
  ~CFirePart() override;

  using CBaseEffect::Load;
  // Builds the parts that the Properties name; never fails.
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  long Render() override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  void Release(int flags = 0) override;
  void UpdateTempMatrix() override;
  void LoadTransformForMesh() override;
  void SetAlpha(float alpha) override;

  static float FlameSize(float t);
  static uint32_t FlameColour(float t);
  static int32_t FlameFrame(float t);
  static float GlowSize(float t);
  static uint32_t GlowColour(float t);

  // The class-wide values.
  static float SharedScale() { return sScale; }
  static float FlameAccumulator() { return sFlameAccumulator; }
  static float GlowAccumulator() { return sGlowAccumulator; }
  static void ResetShared();

  CFire* GetFire() const { return mFire.get(); }
  PointsSystem* GetFlames() const { return mFlames.get(); }
  PointsSystem* GetGlow() const { return mGlow.get(); }
  const qvxmath::Vec3& GetBasePoint() const { return mBase; }
  float GetFireScale() const { return mScale; }
  const SSpread& GetFlameSpread() const { return mFlame; }
  const SSpread& GetGlowSpread() const { return mGlowSpread; }
  const float* GetForce() const { return mForce; }
  float GetKs() const { return mKs; }

 private:
  void Emit(PointsSystem& pool, const SSpread& s, bool glow);

  std::unique_ptr<CFire> mFire;
  std::unique_ptr<PointsSystem> mGlow;
  std::unique_ptr<PointsSystem> mFlames;
  PointsSystemDesc mFlameDesc;
  float mForce[3] = {0.0f, 0.0f, 20.0f};
  float mKs = 0.01f;
  std::wstring mFlameTexture = L"FX_part_fire_x32_2.tga";
  std::wstring mGlowTexture = L"spot_part.tga";
  SSpread mFlame{20.0f, 10.0f, 5.0f, 20.0f, 0.1f};
  SSpread mGlowSpread{12.0f, 0.0f, 20.0f, 50.0f, 0.15f};
  qvxmath::Vec3 mBase{0.0f, 0.0f, 0.0f};
  float mScale = 1.0f;

  static inline float sScale = 1.0f;
  static inline float sFlameAccumulator = 0.0f;
  static inline float sGlowAccumulator = 0.0f;
};
