#pragma once
// A rippling reflection: every vertex of a model is shifted sideways along
// a sine wave that travels down the model, in steps of 0.033 s. Made by the
// effect list (keyword "OTRAGENIE").
#include <memory>
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"

namespace qvxgame {
class CStaticObject3D;
}

class CROOtragenie : public CBaseEffect {
 public:
  static constexpr float kStep = 0.033f;

  explicit CROOtragenie(qvxgame::CGameCore* core);
  ~CROOtragenie() override;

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

  qvxgame::CStaticObject3D* GetModel() const { return mModel.get(); }
  const std::vector<float>& GetRestX() const { return mRestX; }
  float GetPhase() const { return mPhase; }
  float GetStepTimer() const { return mStepTimer; }
  float GetOwnAlpha() const { return mOwnAlpha; }

 private:
  std::vector<float> mRestX;
  int mVertexCount = 0;
  float mPhase = 0;
  float mStepTimer = 0;
  float mOwnAlpha = 0.85f;
  float mAmplituda = 1.5f;
  float mStopShare = 0;
  float mSkorost = 5;
  float mKoefSdvigAmplituda = 1.3f;
  std::unique_ptr<qvxgame::CStaticObject3D> mModel;
};
