#pragma once
// Glints sparkling at the points of a point cloud: one small model drawn at
// every point, each point on its own waiting, flaring up, shining and
// spinning, then fading out, with times, speeds, scales and alphas drawn
// from ranges. Made by the effect list (keyword "BLESK").
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"
#include "qvxcore/Mesh.h"
#include "qvxmath/Mat4.h"

class CBlesk : public CBaseEffect {
 public:
  // A point's states: choosing its wait, waiting, flaring up (its last
  // tenth blending the spin), shining, fading (its first tenth blending the
  // spin).
  enum { kChoose = 0, kWait = 1, kBegin = 2, kBeginEnd = 3, kCenter = 4, kEndStart = 5, kEnd = 6 };

  struct SRange {
    float min = 0, max = 0;
    bool random = false;
  };
  struct SPoint {
    int state = kChoose;
    qvxmath::Mat4 placement;
    qvxmath::Mat4 world;
    qvxmath::Mat4 spin;
    float timer = 0;
    float alpha = 0, alphaStart = 0, alphaTarget = 0;
    float duration = 0;
    float speedStart = 0, speedTarget = 0;
    float scaleStart = 0, scaleTarget = 0;
    float scale = 0;
    float speed = 0;
    float angle = 0;
  };

  explicit CBlesk(qvxgame::CGameCore* core);
  ~CBlesk() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void SetAlpha(float alpha) override { mSceneAlpha = alpha; }
  float GetAlpha() const override { return mSceneAlpha; }
  void UpdateTempMatrix() override;

  const std::vector<SPoint>& GetPoints() const { return mPoints; }
  // The alpha a point is drawn with (before the scene's alpha).
  float DrawnAlpha(const SPoint& p) const { return p.state == kChoose ? mBaseAlpha : p.alpha; }
  float GetBaseScale() const { return mBaseScale; }
  float GetBaseAlpha() const { return mBaseAlpha; }

 private:
  void ResetSettings();
  static float Draw(const SRange& r);
  float Wait() const { return Draw(mDeltaTime); }
  float PeakAlpha() const { return mAlphaRange.random ? Draw(mAlphaRange) : mAlphaRange.max; }
  float RandomScale() const { return Draw(mScaleRange); }
  void StartCenter(SPoint& p);
  void Blend(SPoint& p);
  void BuildWorld(SPoint& p);

  SRange mScaleRange, mDeltaTime, mAlphaRange;
  SRange mBeginTime, mCenterTime, mEndTime;
  int mBeginScale = 1;
  int mEndScale = 0;
  SRange mBeginSpeed, mCenterSpeed, mEndSpeed;
  float mBaseAlpha = 0;
  float mBaseScale = 0.1f;
  float mSceneAlpha = 1;
  qvxcore::CMesh mMesh;
  std::vector<SPoint> mPoints;
};
