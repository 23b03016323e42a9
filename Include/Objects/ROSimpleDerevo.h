#pragma once
// A swaying model (a bush, a hanging sign) turned to and fro about the view
// axis by a sine. Made by the effect list (keyword "KACHANIE"). A model
// named with a number after its last "_" (S_bush_5) sways that many
// degrees unless "Amplituda" says otherwise.
#include <memory>
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"
#include "qvxmath/Vec3.h"

namespace qvxgame {
class CStaticObject3D;
}

class CROSimpleDerevo : public CBaseEffect {
 public:
  explicit CROSimpleDerevo(qvxgame::CGameCore* core);
  ~CROSimpleDerevo() override;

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
  void GetModelNames(std::vector<std::wstring>& names) override;

  qvxgame::CStaticObject3D* GetModel() const { return mModel.get(); }
  float GetAmplitude() const { return mAmplitude; }
  float GetAngle() const { return mAngle; }
  float GetPhaseOffset() const { return mPhaseOffset; }

 private:
  float mAmplitude = 0.017453292f;
  float mChastota = 2;
  float mPhaseOffset = 0;
  float mPhase = 0;
  qvxmath::Vec3 mBaseDirection{1, 0, 0};
  float mAngle = 0;
  std::unique_ptr<qvxgame::CStaticObject3D> mModel;
  qvxgame::CGameCore* mCore = nullptr;
};
