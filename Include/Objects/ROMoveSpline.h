#pragma once
// A figure carried along the points of a point set (effect-list keyword
// "MOVE_SPLINE"): point to point at a steady pace, its pace and heading
// blending from one segment into the next, sized by its depth, playing a
// flip-book of up to 40 frame models ("Model01"..) or textures
// ("Texture1.tga"..) on the way, and resting hidden for a random time at the
// end of each pass. Scripts start it ("Run" "MoveSpline": from the start, or
// from where it is with par_i1 2), stop it, and hand it another scene object
// to carry instead of its frames.
//
// Properties children: "Model" (Model, FileModel, Spline, FileSpline,
// CountKadr, TimeAnim, Alpha, zEnable, Texture) and "Move" (TimeMove, Loop,
// Rand, MaxScale, MinScale, TimeStop1, TimeStop2, SmoothDir, UpKoef,
// Infinity). The path is the model file with its last letter made "P".
#include <memory>
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"
#include "qvxcore/Texture.h"
#include "qvxmath/Vec3.h"

namespace qvxgame {
class CPointObject3D;
class CStaticObject3D;
}  // namespace qvxgame

class CROMoveSpline : public CBaseEffect {
 public:
  static constexpr int kMaxFrames = 40;
  enum { kStopped = 0, kOnePass = 1, kRunning = 2 };

  explicit CROMoveSpline(qvxgame::CGameCore* core);
  ~CROMoveSpline() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  // Mode 1, or a mover without Infinity: stopped where it is.
  void Stop(int mode) override;
  void SetAlpha(float alpha) override;
  void UpdateTempMatrix() override;
  void LoadTransformForMesh() override;
  void GetModelNames(std::vector<std::wstring>& names) override;

  // One pass, then stop: from the start, or from where the figure is when
  // "mode" is 2.
  void StartMove(int mode);
  // Carries "object" (not owned) instead of the frames from now on.
  void AttachObject(qvxgame::CBaseGeometryObject* object);
  void ResetToStart();

  // The size at the current depth.
  float SizeAt(float depth) const;
  // Whether the figure is resting hidden now.
  bool IsResting() const;
  int CountPoints() const;
  const qvxmath::Vec3& GetPosition() const { return mPos; }
  const qvxmath::Vec3& GetHeading() const { return mHeading; }
  int GetMovingState() const { return mMoving; }
  int GetPointIndex() const { return mPoint; }
  int GetDirection() const { return mDir; }
  float GetSegmentPhase() const { return mSegPhase; }
  float GetPause() const { return mPause; }
  int GetFrameIndex() const { return mFrame; }
  qvxgame::CStaticObject3D* GetFrame(int i) const { return i >= 0 && i < kMaxFrames ? mFrames[i] : nullptr; }
  qvxgame::CBaseGeometryObject* GetAttached() const { return mAttached; }

  int CountKadr = 1;
  float TimeAnim = 1.0f;
  float TimeMove = 0.2f;
  int Loop = 0;
  int Rand = 1;
  float MaxScale = 1.0f, MinScale = 1.0f;
  float TimeStop1 = 1.0f, TimeStop2 = 1.0f;
  int SmoothDir = 0;
  int UpKoef = 1;
  int Infinity = 1;
  int zEnable = 0;
  float Alpha = 1.0f;

 private:
  qvxmath::Vec3 P(int i) const;
  qvxmath::Vec3 NextPoint() const;
  void RandomStartEnd();
  void PlaceFrame(qvxgame::CBaseGeometryObject* o, float size, bool orient);

  std::unique_ptr<qvxgame::CPointObject3D> mSpline;
  qvxgame::CStaticObject3D* mFrames[kMaxFrames] = {};
  qvxgame::CBaseGeometryObject* mAttached = nullptr;  // the scene's
  qvxcore::CTexture mTextures[kMaxFrames];
  int mTextureMode = 0;
  std::wstring mTextureBase;
  int mSetting = -1;
  float mAnimPhase = 0.0f, mAnimSpeed = 1.0f;
  int mFrame = 0;
  float mSegPhase = 0.0f;
  int mPoint = 0;
  float mMoveSpeed = 1.0f;
  int mDir = 1;
  qvxmath::Vec3 mPos{0.0f, 0.0f, 0.0f};
  qvxmath::Vec3 mPrevHeading{0.0f, 0.0f, 0.0f}, mHeading{0.0f, 0.0f, 0.0f};
  float mPrevLength = -1.0f, mLength = -1.0f;
  float mPause = 1.0f, mPauseTimer = 0.0f;
  float mDepthMax = 0.0f, mDepthMin = 0.0f;
  int mMoving = kRunning;
};
