#pragma once
// Glares (keyword "ROBLIKI"): short-lived glints that flash up at random
// points of a point set, each growing and fading over a fixed lifetime,
// born at a steady rate. They are squares in the screen plane written into
// a vertex buffer every frame and drawn with a companion model's texture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"
#include "qvxcore/MeshPoint.h"
#include "qvxcore/Texture.h"
#include "qvxcore/VertexBuffer.h"

namespace qvxcore {
class CRenderSystem;
}
namespace qvxgame {
class CStaticObject3D;
}

class CROBliki : public CBaseEffect {
 public:
  struct SGlare {
    float x = 0, y = 0, z = 0;  // the birth point
    float age = 0;              // seconds
  };
  struct SVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
  };

  explicit CROBliki(qvxgame::CGameCore* core);
  ~CROBliki() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  long Render() override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  void Release(int flags = 0) override;
  void UpdateTempMatrix() override;
  void SetAlpha(float alpha) override { mEffectAlpha = alpha; }
  float GetAlpha() const override { return mEffectAlpha; }

  // The alpha byte of a glare of life fraction t: 4 t (1 - t) x Alpha x the effect alpha.
  uint8_t AlphaByte(float t) const;

  int GetCount() const { return mCount; }
  int GetSize() const { return mSize; }
  float GetT() const { return mT; }
  float GetVisibleShare() const { return mVisibleShare; }
  float GetBirthInterval() const { return mBirthInterval; }
  float GetHalfSize() const { return mHalfSize; }
  const SGlare& GetGlare(int i) const { return *mGlares[static_cast<size_t>(i)]; }
  const qvxcore::CMeshPoint* GetPoints() const { return mPoints.get(); }
  const qvxgame::CStaticObject3D* GetModel() const { return mModel.get(); }
  const qvxcore::CVertexBuffer& GetBuffer() const { return mBuffer; }

 private:
  qvxcore::CRenderSystem* RenderSystem() const;
  void CopyModelTexture();
  void WriteVertices();

  std::unique_ptr<qvxgame::CStaticObject3D> mModel;
  std::unique_ptr<qvxcore::CMeshPoint> mPoints;
  std::vector<std::unique_ptr<SGlare>> mGlares;
  int mDeclaration = -1;
  int mRenderSeting = -1;
  qvxcore::CVertexBuffer mBuffer;
  qvxcore::CTexture mTexture;
  int mCount = 0;
  int mSize = 10;
  float mT = 0.3f;
  float mVisibleShare = 0.5f;
  float mBirthInterval = 0.0f;
  float mHalfSize = 0.0f;
  float mAlpha = 0.25f;
  float mEffectAlpha = 1.0f;
  float mMinScale = 1.0f;
  float mMaxScale = 1.0f;
  float mDepthMax = 0.0f;
  float mDepthMin = 0.0f;
  float mBirthTimer = 0.0f;
};
