#pragma once
// Light rays with drifting dust: a ray model drawn as it is, then drawn
// again once per dust layer with a dust texture laid on by its place on
// screen, each layer scaled and scrolled on its own. The rays' alpha can
// wander between random levels at random moments. Made by the effect list
// (keyword "LUCHIPIL").
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"
#include "qvxcore/Mesh.h"
#include "qvxcore/Texture.h"
#include "qvxmath/Mat4.h"

class CLuchiPil : public CBaseEffect {
 public:
  struct SLayer {
    float du = 0, v = 0, su = 1, sv = 1, Speed = 0;
    qvxmath::Mat4 matrix;
  };

  explicit CLuchiPil(qvxgame::CGameCore* core);
  ~CLuchiPil() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return mSceneAlpha; }
  void LoadTransformForMesh() override;

  const std::vector<SLayer>& GetLayers() const { return mLayers; }
  const qvxcore::CTexture& GetDust() const { return mDust; }
  float GetRayAlpha() const { return mRayAlpha; }
  float GetTargetAlpha() const { return mTargetAlpha; }
  // The alpha the rays are drawn with (the material's diffuse alpha).
  float GetMaterialAlpha() const { return mMaterial.Diffuse.a; }
  bool IsPulsing() const { return mRandomInterval && mRandomAlpha; }

 private:
  static void SetLayerMatrix(SLayer& layer);
  void ApplyMaterial();

  qvxcore::SMaterial mMaterial;
  float mMinDTime = 0, mMaxDTime = 0;
  int mRandomInterval = 0;
  float mMinAlpha = 0, mMaxAlpha = 0;
  int mRandomAlpha = 0;
  float mTimer = 0, mNextChange = 0;
  float mRayAlpha = 1, mTargetAlpha = 1;
  float mDirection = 0;
  float mSpeed = 1;
  qvxcore::CMesh mMesh;
  qvxcore::CTexture mDust;
  int mSetting = -1;
  std::vector<SLayer> mLayers;
  float mSceneAlpha = 1;
};
