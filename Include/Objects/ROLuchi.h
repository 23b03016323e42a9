#pragma once
// Rays: a model of light rays whose brightness wanders. One alpha track
// drives the normal drawing of the model, a second, optional one an extra
// additive drawing of the same model. Made by the effect list (keyword
// "LUCHI") and by the main menu's decoration.
#include <memory>
#include <string>

#include "Objects/BaseEffect.h"
#include "qvxgame/PPMoveSystemTimeOld.h"

namespace qvxgame {
class CStaticObject3D;
}

class CROLuchi : public CBaseEffect {
 public:
  explicit CROLuchi(qvxgame::CGameCore* core);
  ~CROLuchi() override;

  using CBaseEffect::Load;
  // Reads the Properties keys and builds both tracks; always 0 (a model
  // that does not load leaves an effect that draws nothing).
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return mEffectAlpha; }
  void UpdateTempMatrix() override;

  qvxgame::CStaticObject3D* GetModel() const { return mModel.get(); }
  float GetMainAlpha() const { return mMainAlpha; }
  float GetOverlayAlpha() const { return mOverlayAlpha; }
  int IsOverlay() const { return mOverlay; }

 private:
  void BuildTrack(qvxgame::CPPMoveSystemTimeOld& track, float time1, float time2, float alpha1, float alpha2);
  static void StepTrack(qvxgame::CPPMoveSystemTimeOld& track, float dt, float& value);

  float mTime1 = 1.0f, mTime2 = 2.0f;
  float mAlpha1 = 0.1f, mAlpha2 = 0.7f;
  float mMainAlpha = 1.0f;
  float mTime1Overlay = 0.0f, mTime2Overlay = 0.0f;
  float mAlpha1Overlay = 0.0f, mAlpha2Overlay = 0.0f;
  float mOverlayAlpha = 0.0f;
  float mEffectAlpha = 1.0f;
  int mOverlay = 0;
  std::unique_ptr<qvxgame::CStaticObject3D> mModel;
  qvxgame::CPPMoveSystemTimeOld mMainTrack;
  qvxgame::CPPMoveSystemTimeOld mOverlayTrack;
};
