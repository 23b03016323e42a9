#pragma once
// Electric sparks: bolt models that flash at random on each update (with a
// sound) and fade, and a glow that lights whenever a bolt flashes and fades
// more slowly. Runs only while started. Made by the effect list (keyword
// "MOLNII_ELEKTR"); it draws its models itself.
#include <memory>
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"

namespace qvxgame {
class CStaticObject3D;
}

class CMolniiElektr : public CBaseEffect {
 public:
  struct SElement {
    int isGlow = 0;
    std::unique_ptr<qvxgame::CStaticObject3D> bolt;
    int lit = 0;
    float alpha = 0;
  };

  explicit CMolniiElektr(qvxgame::CGameCore* core);
  ~CMolniiElektr() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return mSceneAlpha; }
  void Stop(int mode) override;
  void UpdateTempMatrix() override;
  void LoadTransformForMesh() override;
  void GetModelNames(std::vector<std::wstring>& names) override;

  // Starts the sparks (again when forced): everything dark, then running.
  virtual void Start(bool force);

  const std::vector<SElement>& GetElements() const { return mElements; }
  qvxgame::CStaticObject3D* GetGlow() const { return mGlow.get(); }
  int GetGlowLit() const { return mGlowLit; }
  float GetGlowAlpha() const { return mGlowAlpha; }
  int GetState() const { return mState; }
  int GetCountRender() const { return mCountRender; }

 private:
  void Darken();
  void ResetMembers();

  std::vector<SElement> mElements;
  std::unique_ptr<qvxgame::CStaticObject3D> mGlow;
  float mSpeedUnv = 1, mSpeedUnvZasv = 1;
  int mGlowLit = 0;
  float mGlowAlpha = 0;
  float mKoefRand = 0.5f;
  int mCountRender = 1;
  std::wstring mNameSound;
  int mState = 0;
  int mStartState = 0;  // the State the data gave
  float mSceneAlpha = 1;
};
