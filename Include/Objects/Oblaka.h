#pragma once
// Drifting clouds (keyword "OBLAKA"): each cloud is a cluster of textured
// quads with its own position and wind velocity, born about an emitter
// model's area, drifting, and dropped once it has passed the far edge of
// that area in the direction it moves. Every particle of every cloud lives
// in one vertex buffer, kept packed in cloud order; one draw per cloud.
#include <cstdint>
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"
#include "qvxcore/Texture.h"
#include "qvxcore/VertexBuffer.h"
#include "qvxmath/Mat4.h"
#include "qvxmath/Rect2.h"
#include "qvxmath/Vec3.h"

namespace qvxcore {
class CRenderSystem;
}

class COblaka : public CBaseEffect {
 public:
  struct SParticle {
    float Pos[3];    // relative to the cloud
    float Dir[3];    // the quad's second axis
    float Right[3];  // its first axis
    float ScaleW;
    float ScaleH;
    float Spin;  // radians per second
    float Alpha;
    float U;  // left texture coordinate of its frame
  };
  struct SCloud {
    int HasSpin = 0;
    std::vector<SParticle> Particles;
    qvxmath::Vec3 Position;
    qvxmath::Vec3 Velocity;
    qvxmath::Mat4 World;
    qvxmath::Mat4 Translation;
    float BoundsMin[3] = {1000.0f, 1000.0f, 1000.0f};
    float BoundsMax[3] = {-1000.0f, -1000.0f, -1000.0f};
  };
  // One vertex of the buffer (24 bytes).
  struct SVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
  };

  explicit COblaka(qvxgame::CGameCore* core);
  ~COblaka() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  long Render() override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  void Release(int flags = 0) override;
  void UpdateTempMatrix() override;
  // Clamped to 0..1; every cloud's colours are written again at once.
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return mEffectAlpha; }

  // Moves one cloud: 0 when it has left the emitter area, 1 otherwise, a
  // negative code when the buffer cannot be locked.
  virtual int UpdateCloud(SCloud& cloud, float dt, int firstVertex, int rewrite);
  // Gives a new cloud its particles and writes them: 0 for a cloud with
  // none, 1 on success, a negative code when the buffer cannot be locked.
  virtual int CreateCloud(SCloud& cloud, int firstVertex);
  // The clouds of "BeginCountOblaka".
  virtual void SpawnInitial();

  const std::vector<SCloud>& GetClouds() const { return mClouds; }
  const qvxcore::CVertexBuffer& GetBuffer() const { return mBuffer; }
  const qvxmath::Rect2& GetEmitterArea() const { return mEmitterArea; }
  const qvxmath::Vec3& GetEmitterPos() const { return mEmitterPos; }
  int GetMaxCountOblaka() const { return mMaxCountOblaka; }
  int GetMaxCountPart() const { return mMaxCountPart; }
  int GetBeginCountOblaka() const { return mBeginCountOblaka; }
  float GetNextBirth() const { return mNextBirth; }
  float GetFrameWidth() const { return mFrameWidth; }
  // Vertices written in place since load (tests: which clouds moved in the buffer).
  int GetVertexWrites() const { return mVertexWrites; }

 private:
  qvxcore::CRenderSystem* RenderSystem() const;
  bool LockBuffer();
  void UnlockBuffer();
  void WriteParticle(const SParticle& p, SVertex* out, bool positionsOnly) const;
  void PlaceCloud(SCloud& cloud, float x, float y, float z);
  float DrawBirthInterval() const;
  void ResetSettings();

  int mDeclaration = -1;
  int mRenderSeting = -1;
  SVertex* mLocked = nullptr;
  qvxcore::CVertexBuffer mBuffer;
  qvxmath::Vec3 mEmitterPos;
  qvxmath::Vec3 mWindDir;
  float mMinSila = 0.0f, mMaxSila = 0.0f;
  int mWindRandom = 0;
  std::vector<SCloud> mClouds;
  qvxcore::CTexture mTexture;
  float mCountCadr = 0.0f;
  float mFrameWidth = 0.0f;
  int mMaxCountOblaka = 0;
  int mMaxCountPart = 0;
  qvxmath::Rect2 mCloudArea;
  qvxmath::Rect2 mParticleQuad;
  qvxmath::Rect2 mEmitterArea;
  float mMinX = 1.0f, mMaxX = 1.0f;
  int mXRandom = 0;
  float mMinY = 1.0f, mMaxY = 1.0f;
  int mYRandom = 0;
  float mMinAlpha = 0.0f, mMaxAlpha = 0.0f;
  int mAlphaRandom = 0;
  float mMinSpeedAngle = 0.0f, mMaxSpeedAngle = 0.0f;
  int mSpinRandom = 0;
  float mMaxDeltaTime = 0.0f, mMinDeltaTime = 0.0f;
  int mDeltaRandom = 0;
  float mSpawnTimer = 0.0f;
  float mNextBirth = 0.0f;
  float mBegRotatePart = 3.1415927f;
  int mBeginCountOblaka = 0;
  float mEffectAlpha = 1.0f;
  bool mRewriteAll = false;
  int mVertexWrites = 0;
};
