#pragma once
// A group of scene models that sway like a tree or a plant in the wind
// (keyword "DEREVO"). Each root and every child segment below it is one
// model; each segment turns only about the scene's Y axis as a damped
// torsion spring, driven by random gusts along one direction, an optional
// constant attraction and an optional timed push. Children inherit their
// parents' turns. The tree draws its models itself.
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"
#include "qvxcore/Mesh.h"
#include "qvxmath/Mat4.h"
#include "qvxmath/Vec3.h"

namespace qvxcore {
class CRenderSystem;
}

struct STreeSegment {
  std::wstring Name;
  float Omega = 0.0f;  // angular velocity about Y, radians per second
  qvxmath::Vec3 D{1.0f, 0.0f, 0.0f};
  qvxmath::Vec3 R{0.0f, 0.0f, 1.0f};
  qvxmath::Vec3 RTurned{0.0f, 0.0f, 1.0f};  // R turned with the segment; its x measures the deflection
  float KoefUprugosti = 1.0f;
  float SilaUprugosti = 1.0f;
  float Ez = 0.01f;
  float Ex = 0.01f;
  qvxcore::CMesh Mesh;
  qvxmath::Mat4 Placement;
  qvxmath::Mat4 Rotation;
  qvxmath::Mat4 Drawn;
  float NapravlRight = 1.0f;
  float NapravlDir = 1.0f;
  float PushStrength = 0.0f;
  float PushRemaining = 0.0f;
  float PushDuration = 0.0f;
  qvxmath::Vec3 PushDirection{0.0f, 0.0f, 0.0f};
  std::vector<STreeSegment> Children;

  STreeSegment();
};

class CDerevo : public CBaseEffect {
 public:
  struct SRoot {
    qvxmath::Mat4 Transform;
    STreeSegment Segment;
  };

  explicit CDerevo(qvxgame::CGameCore* core);
  ~CDerevo() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  long Render() override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  void Release(int flags = 0) override;
  void UpdateTempMatrix() override;
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return 1.0f; }

  virtual void UpdatePhysics(float dt);
  virtual void UpdateSegment(STreeSegment& segment, float dt, float omegaSum, const qvxmath::Vec3& wind, float gust);
  virtual void UpdateMatrices();
  virtual void UpdateSegmentMatrix(STreeSegment& segment, const qvxmath::Mat4& parent);
  virtual bool LoadSegment(const std::wstring& file, STreeSegment& segment, const TiXmlElement* element,
                           const qvxmath::Vec3& pivot, int flags);
  virtual void CollectSegmentModelNames(const STreeSegment& segment, std::vector<std::wstring>& names);
  virtual void ReleaseSegment(STreeSegment& segment);
  virtual STreeSegment* FindSegment(const std::wstring& name);
  virtual STreeSegment* FindChildSegment(const std::wstring& name, STreeSegment& segment);
  virtual void BuildRenderList();
  virtual void AddToRenderList(STreeSegment& segment);
  virtual void SetSegmentAlpha(STreeSegment& segment, float alpha);
  void GetModelNames(std::vector<std::wstring>& names) override;
  virtual qvxmath::Mat4 GetSegmentMatrix(const std::wstring& name);
  virtual STreeSegment* PushSegment(const std::wstring& name, const qvxmath::Vec3& direction, float strength,
                                    float duration);

  // What the tests look at.
  const std::vector<SRoot>& GetRoots() const { return mRoots; }
  const std::vector<STreeSegment*>& GetRenderList() const { return mRenderList; }
  float GetKoefSopr() const { return mKoefSopr; }
  float GetGustStrength() const { return mGustStrength; }
  float GetGustRemaining() const { return mGustRemaining; }
  float GetGustDuration() const { return mGustDuration; }
  float GetGustInterval() const { return mGustInterval; }
  float GetSinceGust() const { return mSinceGust; }
  float GetMinDTime() const { return mMinDTime; }
  float GetMaxDTime() const { return mMaxDTime; }
  const qvxmath::Vec3& GetWind() const { return mWind; }
  float GetValueReverse() const { return mValueReverse; }
  float GetAttraction() const { return mAttractionValue; }
  // The gust factor of the last UpdatePhysics.
  float GetLastGust() const { return mLastGust; }

 private:
  qvxcore::CRenderSystem* RenderSystem() const;

  std::vector<SRoot> mRoots;
  float mMinDTime = 0.0f, mMaxDTime = 0.0f;
  int mDTimeRandom = 0;
  float mMinTimeSila = 0.0f, mMaxTimeSila = 0.0f;
  int mTimeSilaRandom = 0;
  float mMinSila = 0.0f, mMaxSila = 0.0f;
  int mSilaRandom = 0;
  qvxmath::Vec3 mWind{0.0f, 0.0f, 0.0f};
  float mGustStrength = 0.0f;
  float mSinceGust = 0.0f;
  float mGustInterval = 0.0f;
  float mGustRemaining = 0.0f;
  float mGustDuration = 0.0f;
  float mValueReverse = 0.0f;
  qvxmath::Vec3 mAttractionDir{0.0f, 0.0f, 0.0f};
  float mAttractionValue = 0.0f;
  float mKoefSopr = 0.0f;
  std::vector<STreeSegment*> mRenderList;
  float mLastGust = 0.0f;
};
