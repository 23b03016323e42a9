#pragma once
// A model animation that another scene object can follow, and that a scene
// can use as an entry's truncation mask. Made by the effect list (keyword
// "MAX_ANIM"); the Properties keys are NameModel (the model, required),
// NameFile (another model file than the scene's), Time (the animation's
// length in seconds, 1 by default) and Visible (1: still drawn while
// stopped).
//
// The animation's clock runs in Update; drawing shows the model as it is
// posed in its file.
#include <memory>
#include <string>

#include "Objects/BaseEffect.h"

namespace qvxgame {
class CStaticObject3D;
}

class CMaxAnim : public CBaseEffect {
 public:
  explicit CMaxAnim(qvxgame::CGameCore* core);
  ~CMaxAnim() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;

  // Makes "object" the animated target; it is drawn in 3D from then on.
  void AttachObject(qvxgame::CBaseGeometryObject* object);
  // 0 once then stop, 1 loop, 2 once and hold the last frame, 3 jump to the
  // last frame; other values play once.
  void PlayAnim(int mode);
  void StopAnim();
  // Draws the model with the truncated-texture drawing, as a mask for the
  // entry drawn after it; nothing without a model, or while stopped unless
  // the animation stays visible.
  long RenderTruncated();

  bool IsPlaying() const { return mPlaying; }
  bool IsShown() const;
  float GetTime() const { return mTime; }
  float GetLength() const { return mLength; }
  qvxgame::CBaseGeometryObject* GetTarget() const { return mTarget; }
  qvxgame::CStaticObject3D* GetModel() const { return mModel.get(); }

 private:
  std::unique_ptr<qvxgame::CStaticObject3D> mModel;
  qvxgame::CBaseGeometryObject* mTarget = nullptr;  // not owned
  float mLength = 1.0f;
  float mTime = 0.0f;
  int mMode = 0;
  bool mPlaying = false;
  bool mHolding = false;  // stopped on the last frame, which stays shown
  bool mStayVisible = false;
};
