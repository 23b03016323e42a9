#pragma once
// A floating model bobbing in x and z by two independent sines. Made by the
// effect list (keyword "PLAVAET"); scene scripts read its current offset.
#include <memory>
#include <string>

#include "Objects/BaseEffect.h"
#include "qvxmath/Vec3.h"

namespace qvxgame {
class CStaticObject3D;
}

class CROPlavaet : public CBaseEffect {
 public:
  explicit CROPlavaet(qvxgame::CGameCore* core);
  ~CROPlavaet() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void SetAlpha(float alpha) override;
  void UpdateTempMatrix() override;
  void LoadTransformForMesh() override;

  // The model's offset from its place now: (x, 0, z).
  qvxmath::Vec3 GetOffset() const { return mOffset; }

  qvxgame::CStaticObject3D* GetModel() const { return mModel.get(); }
  float GetChastotaX() const { return mChastotaX; }
  float GetChastotaZ() const { return mChastotaZ; }
  float GetPhaseOffsetX() const { return mOffsetX; }
  float GetPhaseOffsetZ() const { return mOffsetZ; }

 private:
  float mAmplitudaX = 4, mAmplitudaZ = 1;
  float mChastotaX = 0.5f, mChastotaZ = 0.7f;
  float mOffsetX = 0, mOffsetZ = 0;
  float mPhaseX = 0, mPhaseZ = 0;
  qvxmath::Vec3 mBase;
  qvxmath::Vec3 mOffset;
  std::unique_ptr<qvxgame::CStaticObject3D> mModel;
  qvxgame::CGameCore* mCore = nullptr;
};
