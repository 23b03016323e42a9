#pragma once
// A flip-book of frame models driven by one phase from 0 to 1 (effect-list
// keyword "FRAME_ANIM"): it plays forward once, backward once, in a loop or
// up and down, stops at either end, and can start one of these by itself
// when the scene loads. Frames may carry click meshes for picking and may
// be mirrored. Scripts reach it through the "Run" and "Stop" steps of type
// "FrameAnim"; scene classes derive from it and override its operations, so
// its virtual operations keep their order.
#include <map>
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"
#include "qvxcore/Texture.h"
#include "qvxmath/Vec3.h"

namespace qvxgame {
class CStaticObject3D;
class CTriangleObject3D;
}  // namespace qvxgame

class CSimpleFrameAnim : public CBaseEffect {
 public:
  enum { kStopped = 0, kForwardOnce = 1, kBackwardOnce = 2, kLoop = 3, kUpDown = 4 };

  explicit CSimpleFrameAnim(qvxgame::CGameCore* core);
  ~CSimpleFrameAnim() override;

  // ---- the effect contract ----------------------------------------------
  using CBaseEffect::Load;
  // Reads the frames and the start mode from the Properties element; 0, or
  // kEffectFail (logged) with no element.
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  // Phase 0 and back to the start mode (stopped when there is none).
  void Stop(int mode) override;
  void SetAlpha(float alpha) override;
  void UpdateTempMatrix() override;

  // ---- placement, handed on to every frame -------------------------------
  using qvxgame::CBaseGeometryObject::SetPosition3D;
  using qvxgame::CBaseGeometryObject::SetScale;
  void SetPosition3D(const qvxmath::Vec3& p) override;
  void SetPositionX3D(float v) override;
  void SetDirection3D(const qvxmath::Vec3& direction) override;
  void SetDirection3D(const qvxmath::Vec3& direction, const qvxmath::Vec3& up) override;
  void SetUp3D(const qvxmath::Vec3& up) override;
  void SetScale(const qvxmath::Vec3& s) override;
  // Those of the first frame; (0, 0, 0) and (1, 1, 1) without frames.
  const qvxmath::Vec3& GetPosition3D() const override;
  const qvxmath::Vec3& GetScale() const override;

  // ---- its own operations, in this order ---------------------------------
  virtual int GetPlayMode();
  // Forward once from the current phase.
  virtual void ContinuePlay();
  // A loop from the current phase.
  virtual void PlayLoop();
  // Forward once from the first frame (nothing when already doing so).
  virtual void Play();
  // Backward once from the last frame (nothing when already doing so).
  virtual void PlayBack();
  // Up and down from the current phase and direction.
  virtual void PlayLoopUpDown();
  // 1: stop on the last frame, 2: on the first, else where it stands.
  virtual void StopAnim(int how);
  virtual void StopAtStart();
  virtual void StopAtEnd();
  // Scales every frame in x and z (a mirrored frame stays mirrored).
  virtual void SetScaleFactor(float factor);
  // Phase per second.
  virtual void SetFactorSpeed(float speed);
  // Whether the click mesh of the frame shown covers the point (from above).
  virtual int HitTestCurrentFrame(const qvxmath::Vec3& point);
  // Clears the list and adds every frame's model name.
  void GetModelNames(std::vector<std::wstring>& names) override;
  // Frames and click meshes from an animation file (root "Animation"); 1 on
  // success, 0 (logged) when the file does not load.
  virtual int LoadAnimationFile(const std::wstring& path);
  // The frames a "Frames" element names; the number loaded.
  virtual int LoadFrames(const TiXmlElement* frames);
  virtual void ClearFrames();
  // Draws the frame shown with the shared texture of that name.
  virtual void RenderFrameWithTexture(const std::wstring& name);

  // ---- what tests and scene classes read ----------------------------------
  // The operation a "Run" step's first integer picks; false for none.
  bool RunByParameter(int parameter);
  int GetStartMode() const { return mStartMode; }
  float GetPhase() const { return mPhase; }
  float GetSpeed() const { return mSpeed; }
  int GetFrameIndex() const { return mFrameIndex; }
  int GetUp() const { return mUp; }
  float GetOverlay() const { return mOverlay; }
  int GetFrameCount() const { return static_cast<int>(mFrames.size()); }
  qvxgame::CStaticObject3D* GetFrame(int i) const;
  qvxgame::CTriangleObject3D* GetHitFrame(int i) const;
  const std::vector<qvxmath::Vec3>& GetFrameScales() const { return mFrameScales; }
  void SetPhase(float phase) { mPhase = phase; }

 protected:
  // Appends the frame "name" of "file"; false when it does not load.
  bool AddFrame(const std::wstring& file, const std::wstring& name, bool flipX);

  int mPlayMode = kStopped;
  int mStartMode = -1;
  float mOverlay = 0.0f;
  std::vector<qvxgame::CStaticObject3D*> mFrames;
  std::vector<qvxgame::CTriangleObject3D*> mHitFrames;
  std::vector<qvxmath::Vec3> mFrameScales;
  float mPhase = 0.0f;
  float mSpeed = 0.66f;
  int mFrameIndex = 0;
  int mUp = 1;

  // Textures by name, shared by every frame animation; an entry is made and
  // its texture loaded the first time a name is asked for.
  static std::map<std::wstring, qvxcore::CTexture>& SharedTextures();
};
