#pragma once
// A model of an animation set file playing one of its animations where a
// model of the scene stands: looped or once, plainly or blended. Made by
// the effect list (keyword "ANIMATION3D"); the scene's Run and Stop steps
// of the type "Animation" play and stop it.
//
// The set file is "Data\Animation\" + NameAnimXml; NameAnim names both the
// model of the set and the animation of that model that plays.
#include <memory>
#include <string>

#include "Objects/BaseEffect.h"
#include "qvxmath/Mat4.h"

namespace qvxgame {
class CModelAnimation3D;
}

class CAnimObject3D : public CBaseEffect {
 public:
  explicit CAnimObject3D(qvxgame::CGameCore* core);
  ~CAnimObject3D() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void SetAlpha(float alpha) override;
  float GetAlpha() const override;
  void SetRender2D(bool on) override;
  void Stop(int mode) override;
  void UpdateTempMatrix() override;
  void LoadTransformForMesh() override;

  // An additive copy of the posed model at that strength.
  virtual void RenderAsOverlay(float alpha);
  // Plays by the settings: looped when Infinity, blended when Blend.
  virtual void Play();
  virtual void PlayOnce();
  virtual void PlayLoop();
  virtual void PlayBlend();
  virtual void PlayBlendLoop();
  // Gives part "part" of the model the render setting "name".
  virtual void SetRenderSeting(int part, const std::wstring& name);
  // 1 while an animation plays, 2 once it has ended (or none plays).
  virtual int IsState();

  int GetInfinity() const { return mInfinity; }
  int GetBlend() const { return mBlend; }
  const std::wstring& GetAnimName() const { return mAnimName; }
  qvxgame::CModelAnimation3D* GetAnimation() const { return mAnimation.get(); }

 private:
  void ResetSettings();

  int mInfinity = 1;
  int mBlend = 0;
  std::wstring mAnimName;
  qvxmath::Mat4 mPlacement;
  std::unique_ptr<qvxgame::CModelAnimation3D> mAnimation;
};
