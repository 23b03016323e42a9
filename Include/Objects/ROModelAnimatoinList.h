#pragma once
// A still model that every few seconds plays one of its skeletal
// animations, chosen at random, and plays its click animation when a
// scene step asks. Made by the effect list (keyword "MODEL_ANIMATOIN_LIST",
// spelled so in the data); the scene's Run and Stop steps of the type
// "AnimationList" reach it. An "Anim" element's Name names both the model
// of its animation file and the animation of that model that plays.
#include <memory>
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"

namespace qvxgame {
class CStaticObject3D;
class CModelAnimation3D;
}  // namespace qvxgame

class CROModelAnimatoinList : public CBaseEffect {
 public:
  explicit CROModelAnimatoinList(qvxgame::CGameCore* core);
  ~CROModelAnimatoinList() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void SetAlpha(float alpha) override;
  void Stop(int mode) override;
  void UpdateTempMatrix() override;
  void GetModelNames(std::vector<std::wstring>& names) override;

  void PlayClickAnimation();

  qvxgame::CStaticObject3D* GetModel() const { return mModel.get(); }
  int GetCount() const { return static_cast<int>(mAnims.size()); }
  qvxgame::CModelAnimation3D* GetAnimation(int i) const;
  const std::wstring& GetAnimationName(int i) const { return mNames[static_cast<size_t>(i)]; }
  int GetCurrent() const { return mCurrent; }
  int GetClickIndex() const { return mClickIndex; }
  int GetClickMode() const { return mClickMode; }
  float GetIdleTimer() const { return mIdleTimer; }
  bool IsStopped() const { return mStopped != 0; }

 private:
  float IdleTime() const;

  std::unique_ptr<qvxgame::CStaticObject3D> mModel;
  float mIdleTimer = 0;
  float mT1 = 1, mT2 = 2;
  std::vector<std::unique_ptr<qvxgame::CModelAnimation3D>> mAnims;  // a failed one stays null
  std::vector<std::wstring> mNames;
  int mCurrent = -1;
  int mClickMode = 0;
  int mClickIndex = 0;
  int mStopped = 0;
};
