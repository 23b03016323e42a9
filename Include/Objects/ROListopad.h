#pragma once
// Falling leaves: a fixed number of leaves, each one of up to ten leaf
// models, drift across a 1024 x 768 field in straight lines while they
// swing like pendulums and turn, and are reborn at an edge when their
// crossing time is up. Made by the effect list (keyword "LISTOPAD") and by
// the main menu's decoration.
#include <memory>
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"
#include "qvxmath/Mat4.h"
#include "qvxmath/Vec3.h"

namespace qvxgame {
class CStaticObject3D;
}

class CROListopad : public CBaseEffect {
 public:
  static constexpr int kMaxModels = 10;

  struct SLeaf {
    qvxgame::CStaticObject3D* model = nullptr;
    qvxmath::Vec3 start;
    qvxmath::Vec3 velocity;
    qvxmath::Vec3 position;
    float swingRadius = 0.0f;
    float swingWidth = 0.0f;
    float turnAmplitude = 0.0f;
    float swingRate = 0.0f;
    float age = 0.0f;
    float turn = 0.0f;
    float crossingTime = 0.0f;
    float scale = 1.0f;
  };

  explicit CROListopad(qvxgame::CGameCore* core);
  ~CROListopad() override;

  using CBaseEffect::Load;
  // Reads the Properties keys and loads the leaf models; 0, or kEffectFail
  // (logged) when a model does not load or none is named.
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return mSceneAlpha; }
  void SetWorldMatrix3D(const qvxmath::Mat4& world) override;
  // Only kept: its translation offsets every leaf.
  void SetLocationMatrix3D(const qvxmath::Mat4& location) { mLocationKept = location; }

  int GetModelCount() const { return mCount; }
  qvxgame::CStaticObject3D* GetModel(int i) const { return (i >= 0 && i < mCount) ? mModels[i].get() : nullptr; }
  const std::vector<SLeaf>& GetLeaves() const { return mLeaves; }
  const qvxmath::Vec3& GetFirstVelocity() const { return mVelocity1; }
  const qvxmath::Vec3& GetSecondVelocity() const { return mVelocity2; }

 private:
  void Respawn(SLeaf& leaf, bool randomAge);

  int mCount = 0;
  float mScaleBase = 0.7f;
  float mAddScale = 0.3f;
  float mMargin = 50.0f;
  float mR = 100.0f;
  float mAddR = 10.0f;
  float mRazmah = 0.9f;
  float mRot3D = 0.0f;
  qvxmath::Vec3 mVelocity1;
  qvxmath::Vec3 mVelocity2;
  int mNum = -1;
  std::unique_ptr<qvxgame::CStaticObject3D> mModels[kMaxModels];
  qvxmath::Mat4 mLocationKept;
  std::vector<SLeaf> mLeaves;
  qvxgame::CGameCore* mCore = nullptr;
  float mSceneAlpha = 1.0f;
  float mOwnAlpha = 1.0f;
};
