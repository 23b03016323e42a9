#pragma once
// A sampled animation played on a scene model (effect-list keyword
// "MAX_ANIM"): each frame gives a position, direction, up, scale, alpha and
// texture offset, and optionally the positions of the model's vertices. It
// moves its own model or a scene object a script attaches to it, and can be
// the drawing mask of another entry ("Add TruncateAlpha").
//
// Properties: NameModel (the model), FileModel (its file; the scene's by
// default) and an "Anim" child with FileAnim (the XML export, also the base
// of the frame cache's name), NameAnim (the node), Speed, Rotate,
// AlwaysVisible, OverlayAlpha and OverlayWithNormal. The frames come from
// the cache when it exists and reads in full, else from the XML.
#include <memory>
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"
#include "Objects/MaxAnimReader.h"
#include "qvxmath/Vec3.h"

namespace qvxgame {
class CStaticObject3D;
}

class CMaxAnim : public CBaseEffect {
 public:
  enum EState { kShowLast = 1, kPlayOnce = 2, kPlayHold = 3, kLoop = 4, kStopped = 5 };

  explicit CMaxAnim(qvxgame::CGameCore* core);
  ~CMaxAnim() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void SetAlpha(float alpha) override;
  void SetRender2D(bool on) override;
  void LoadTransformForMesh() override;
  void UpdateTempMatrix() override;

  // The frames of "file" for the node "node": the cache when it exists and
  // reads in full, else the XML. False only when the XML is needed and does
  // not load.
  bool LoadAnimation(const std::wstring& file, const std::wstring& node);
  // Reads the frame cache "name"; false when it is missing, short or damaged.
  bool LoadCache(const std::wstring& name);

  // 0 once then stop, 1 loop, 2 once and hold the last frame, 3 jump to the
  // last frame; other values do nothing.
  void PlayAnim(int type);
  void PlayOnce();
  void PlayOnceAndHold();
  void PlayLoop();
  void JumpToEnd();
  void StopAnim();
  // Makes "object" the animated target; it is drawn in 3D from then on.
  void AttachObject(qvxgame::CBaseGeometryObject* object);
  // The current animated position.
  const qvxmath::Vec3& GetPosition() const { return mPosition; }
  // Draws the model as a depth mask for the entry drawn after it, unless the
  // animation is stopped and not always visible.
  virtual long RenderTruncated();

  int GetState() const { return mState; }
  float GetTime() const { return mTime; }
  float GetDuration() const { return mDuration; }
  float GetFrameAlpha() const { return mFrameAlpha; }
  float GetU() const { return mU; }
  float GetV() const { return mV; }
  const SMaxAnimData& GetData() const { return mData; }
  qvxgame::CBaseGeometryObject* GetTarget() const { return mTarget; }
  qvxgame::CStaticObject3D* GetModel() const { return mModel.get(); }
  // Whether the last animation came from its cache.
  bool IsFromCache() const { return mFromCache; }

  float Speed = 1.0f;  // time factor
  int Rotate = 1;      // apply direction and up
  int AlwaysVisible = 0;
  int OverlayWithNormal = 0;
  float OverlayAlpha = 0.0f;

 private:
  void ApplyLastFrame();

  std::unique_ptr<qvxgame::CStaticObject3D> mModel;
  qvxgame::CBaseGeometryObject* mTarget = nullptr;  // the model or an attached scene object
  SMaxAnimData mData;
  float mSceneAlpha = 1.0f;
  float mFrameAlpha = 1.0f;
  float mU = 0.0f, mV = 0.0f;
  float mTime = 0.0f;
  float mDuration = 1.0f;
  qvxmath::Vec3 mPosition{0.0f, 0.0f, 0.0f};
  int mState = kStopped;
  bool mFromCache = false;
};
