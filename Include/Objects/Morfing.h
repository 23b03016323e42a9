#pragma once
// Two models in one place taking turns: one shows for a random time, then
// cross-fades into the other over the last two seconds of its time. Made
// by the effect list (keyword "MORFING"); it draws both models itself.
#include <memory>
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"

namespace qvxgame {
class CStaticObject3D;
}

class CMorfing : public CBaseEffect {
 public:
  explicit CMorfing(qvxgame::CGameCore* core);
  ~CMorfing() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return mSceneAlpha; }
  void SetRender2D(bool on) override;
  void UpdateTempMatrix() override;
  void LoadTransformForMesh() override;
  void GetModelNames(std::vector<std::wstring>& names) override;

  qvxgame::CStaticObject3D* GetModel(int i) const { return mModels[i & 1].get(); }
  int GetCurrent() const { return mCurrent; }
  float GetInterval() const { return mInterval; }
  float GetTimer() const { return mTimer; }

 private:
  float Draw() const;

  std::unique_ptr<qvxgame::CStaticObject3D> mModels[2];
  qvxgame::CGameCore* mCore = nullptr;
  float mSceneAlpha = 1;
  float mT1 = 5, mT2 = 7;
  float mInterval = 7;
  float mTimer = 0;
  int mCurrent = 0;
};
