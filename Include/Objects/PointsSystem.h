#pragma once
// A fixed pool of simple particles that other effects own and feed.
//
// The owner emits particles (position, velocity, starting age, spin); the
// pool moves them under one constant force with quadratic drag, turns them
// about the scene's Y axis, ages and retires them, and draws every live one
// as a textured quad in a single draw call. Five optional callbacks of the
// owner give size, colour and atlas frame as functions of the life fraction
// t = age / life. With noRender set the pool draws nothing of its own and
// instead places, scales, fades and draws the model attached to each
// particle.
//
// The pool is never made from an effect list: its owner constructs it
// without a game core and calls it directly.
#include <cstdint>
#include <vector>

#include "qvxcore/Texture.h"
#include "qvxcore/VertexBuffer.h"
#include "qvxgame/BaseGeometryObject.h"
#include "qvxmath/Mat4.h"

namespace qvxgame {
class CStaticObject3D;
}

// What the owner fills before PointsSystem::Init (a plain record).
struct PointsSystemDesc {
  using SizeFunc = float (*)(float t);
  using ColorFunc = uint32_t (*)(float t);
  using FrameFunc = int32_t (*)(float t);

  static constexpr int kTextureChars = 100;

  wchar_t texture[kTextureChars] = {};  // file name of the particle texture
  int32_t count = 10;                   // pool capacity
  float lifetime = 1.0f;                // seconds; negative: particles age downwards and never expire
  float forceX = 0.0f;                  // constant acceleration
  float forceY = 0.0f;
  float forceZ = 0.0f;
  float drag = 0.0f;          // quadratic drag factor (Ks); 0 or less: none
  int32_t atlasFrames = 1;    // frames of the texture atlas, side by side along u
  int32_t noRender = 0;       // non-zero: draw the attached models instead of quads
  SizeFunc size = nullptr;    // half-size in both directions
  SizeFunc sizeX = nullptr;   // half-size along the first axis
  SizeFunc sizeY = nullptr;   // half-size along the facing vector
  ColorFunc color = nullptr;  // ARGB colour
  FrameFunc frame = nullptr;  // atlas frame index
};

// One pool slot.
struct SPointsParticle {
  float x = 0, y = 0, z = 0;                   // position
  float fx = 0, fy = 0, fz = 1;                // facing: the quad's second axis (its first is (-fz, 0, fx))
  float vx = 0, vy = 0, vz = 0;                // velocity
  float spin = 0;                              // radians per second about the scene's Y axis
  float age = 0;                               // seconds
  float size = 5;                              // half-size when no callback gives one
  float sizeX = -5;                            // replaces size along the first axis when positive
  float sizeY = -5;                            // replaces size along the facing when positive
  uint32_t color = 0x55FFFFFF;                 // ARGB when no callback gives one
  float life = 0;                              // the description's lifetime
  qvxgame::CStaticObject3D* object = nullptr;  // second mode: the model drawn for it (not owned)
};

// One vertex of the quads ("XYZDiffuseTex1", 24 bytes).
struct SPointsVertex {
  float x = 0, y = 0, z = 0;
  uint32_t color = 0;
  float u = 0, v = 0;
};
static_assert(sizeof(SPointsVertex) == 24);

class PointsSystem : public qvxgame::CBaseGeometryObject {
 public:
  static constexpr int kVerticesPerParticle = 6;

  PointsSystem();
  ~PointsSystem() override;
  PointsSystem(const PointsSystem&) = delete;
  PointsSystem& operator=(const PointsSystem&) = delete;

  // Makes the pool (and, in quad mode, loads the texture and creates the
  // vertex buffer). False, logged, on a missing texture, declaration,
  // render setting or buffer. May be called again.
  bool Init(const PointsSystemDesc& desc);
  // Adds one particle when the pool has room; silently nothing otherwise.
  void Emit(float x, float y, float z, float vx, float vy, float vz, float age, float spin);
  // Moves, turns, ages and retires the live particles, then refills the
  // vertices unless noRender.
  void Step(float dt);
  // Swaps particle "index" with the last live one and drops it.
  void RemoveParticle(int index);
  // A factor on every particle's alpha in quad mode.
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return mSystemAlpha; }
  void SetWorldMatrix3D(const qvxmath::Mat4& world) override;
  // Frees every record, the vertex buffer and the texture.
  void Release(int flags = 0) override;

  using qvxgame::CBaseObject::Load;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;

  int GetCount() const { return mLive; }
  int GetCapacity() const { return static_cast<int>(mSlots.size()); }
  // The live particle i (0 .. GetCount() - 1), null outside.
  SPointsParticle* GetParticle(int i) { return i >= 0 && i < mLive ? mSlots[size_t(i)] : nullptr; }
  const qvxcore::CVertexBuffer& GetVertexBuffer() const { return mBuffer; }
  const qvxcore::CTexture& GetTexture() const { return mTexture; }
  const qvxmath::Mat4& GetDrawMatrix() const { return mDrawMatrix; }
  // Draws the quads with another render setting than "MT_PARTICLE".
  void SetRenderSeting(int id) { mSeting = id; }
  int GetRenderSeting() const { return mSeting; }

 private:
  void FillVertices();
  // Half-sizes and colour of a particle at its life fraction.
  void SizesOf(const SPointsParticle& p, float t, float& sx, float& sy) const;
  uint32_t ColorOf(const SPointsParticle& p, float t) const;

  std::vector<SPointsParticle*> mSlots;
  int mLive = 0;
  qvxcore::CTexture mTexture;
  int mDeclaration = -1;
  int mSeting = -1;
  qvxcore::CVertexBuffer mBuffer;
  qvxmath::Mat4 mDrawMatrix;
  float mSystemAlpha = 1.0f;
  float mLifetime = 1.0f;
  float mForce[3] = {0, 0, 0};
  float mDrag = 0.0f;
  int mAtlasFrames = 1;
  int mNoRender = 0;
  PointsSystemDesc::SizeFunc mSize = nullptr;
  PointsSystemDesc::SizeFunc mSizeX = nullptr;
  PointsSystemDesc::SizeFunc mSizeY = nullptr;
  PointsSystemDesc::ColorFunc mColor = nullptr;
  PointsSystemDesc::FrameFunc mFrame = nullptr;
};
