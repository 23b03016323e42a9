#pragma once
// Lightning: at random intervals a strike plays a random thunder sound and
// its models (sky glow, bolts) flash through a fixed brightness profile of
// 0.8 s. The key L brings the next strike at once. Made by the effect list
// (keyword "MOLNIA"); it draws its models itself.
#include <memory>
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"

namespace qvxgame {
class CStaticObject3D;
}

class CROMolnia : public CBaseEffect {
 public:
  struct SFlash {
    std::unique_ptr<qvxgame::CStaticObject3D> model;  // null when it did not load
    float alpha = 1;
    int isMoln = 0;
  };

  explicit CROMolnia(qvxgame::CGameCore* core);
  ~CROMolnia() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return mEffectAlpha; }
  void UpdateTempMatrix() override;
  void LoadTransformForMesh() override {}
  void GetModelNames(std::vector<std::wstring>& names) override;

  const std::vector<std::wstring>& GetSounds() const { return mSounds; }
  const std::vector<SFlash>& GetFlashes() const { return mFlashes; }
  float GetTimer() const { return mTimer; }
  float GetPeriod() const { return mPeriod; }
  float GetStrikeAlpha() const { return mStrikeAlpha; }

 private:
  std::wstring PickSound() const;

  float mTime1 = 1, mTime2 = 1;
  float mAlpha1 = 0.5f, mAlpha2 = 1;
  std::vector<std::wstring> mSounds;
  std::vector<SFlash> mFlashes;
  float mTimer = 0;
  float mPeriod = 1;
  float mStrikeAlpha = 1;
  float mEffectAlpha = 1;
  float mTimeKoef = 1;
};
