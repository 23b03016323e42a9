/*
 * Simulates a fixed pool of particles and draws them as textured quads turned about the y axis.
 * Init allocates the slots and, unless noRender is set, the texture and vertex buffer; Emit then
 * brings slots to life. Update runs Step, which moves, ages and removes particles and ends by
 * writing the vertices that Render later draws. Live particles fill the first mLive entries of
 * mSlots, and the stepping, filling and drawing loops all rely on that. With noRender set there
 * are no vertices, and Render places the object attached to a particle instead.
 */
#include "Objects/PointsSystem.h"

#include <cmath>
#include <cstring>

#include "Globals.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/Camera.h"
#include "qvxgame/StaticObject3D.h"

namespace {

// Render states the draw sets by their device numbers.
constexpr int kStateSrcBlend = 19;
constexpr int kStateDestBlend = 20;
constexpr int kStateSpecular = 29;
constexpr int kStateLighting = 137;
// With these two factors a pixel becomes source times alpha plus background times one minus alpha.
constexpr uint32_t kBlendSrcAlpha = 5;
constexpr uint32_t kBlendInvSrcAlpha = 6;

// The texture coordinates of the six corners of a quad (two triangles).
constexpr float kCornerUV[PointsSystem::kVerticesPerParticle][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 0}, {0, 0}};
// The corners' offsets along the quad's first axis and its facing, in half-sizes.
constexpr float kCornerOffset[PointsSystem::kVerticesPerParticle][2] = {{+1, +1}, {+1, -1}, {-1, -1},
                                                                        {-1, -1}, {-1, +1}, {+1, +1}};

void LogError(const wchar_t* text, int line) {
  qvxcore::InitError(L"%s", text);
  qvxcore::ErrorAddFileAndLine(__FILE__, line);
  qvxcore::AddDebugError();
}

// The limits are tested before the cast, since a float outside the byte's range would not convert
// usefully. Adding 0.5 rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
uint8_t ChannelByte(float v) {
  if (v >= 1.0f) return 255;
  if (v <= 0.0f) return 0;
  return static_cast<uint8_t>(static_cast<int>(v * 255.0f + 0.5f));
}

}  // namespace

PointsSystem::PointsSystem() : qvxgame::CBaseGeometryObject(nullptr) { qvxmath::Mat4Identity(mDrawMatrix); }

PointsSystem::~PointsSystem() { PointsSystem::Release(0); }

// The slots own their particles through raw pointers, so these are deleted before the vector is
// cleared. mLive must fall to 0 with them because it counts into mSlots. A second call finds no
// particles left to delete.
void PointsSystem::Release(int flags) {
  for (SPointsParticle* p : mSlots) delete p;
  mSlots.clear();
  mLive = 0;
  mBuffer.Release();
  mTexture.Release();
  mDeclaration = -1;
  mSeting = -1;
  qvxgame::CBaseGeometryObject::Release(flags);
}

// Can be called again, as it releases the previous pool first. A negative count makes an empty
// pool. When a render resource fails, the slots already exist, so Emit and Step still work while
// FillVertices and Render stop at the buffer that was not created.
bool PointsSystem::Init(const PointsSystemDesc& desc) {
  Release(0);
  const int capacity = desc.count > 0 ? desc.count : 0;
  mLive = 0;
  mLifetime = desc.lifetime;
  mForce[0] = desc.forceX;
  mForce[1] = desc.forceY;
  mForce[2] = desc.forceZ;
  mDrag = desc.drag;
  // A pool of no atlas frames would divide by zero: it is one picture.
  mAtlasFrames = desc.atlasFrames > 0 ? desc.atlasFrames : 1;
  mNoRender = desc.noRender;
  mSize = desc.size;
  mSizeX = desc.sizeX;
  mSizeY = desc.sizeY;
  mColor = desc.color;
  mFrame = desc.frame;

  mSlots.reserve(size_t(capacity));
  for (int i = 0; i < capacity; ++i) mSlots.push_back(new SPointsParticle());
  if (mNoRender) return true;

  qvxcore::CRenderSystem* render = qvxcore::CRenderSystem::Active();
  // The name field need not end in a terminator.
  wchar_t name[PointsSystemDesc::kTextureChars + 1] = {};
  // Copies the whole field; the one extra zeroed element of name then ends the string.
  std::wmemcpy(name, desc.texture, PointsSystemDesc::kTextureChars);
  if (render == nullptr || render->LoadTexture(name, mTexture, 1, 0) < 0) {
    LogError(L"No find texture for PointsSystem", __LINE__);
    return false;
  }
  mDeclaration = render->GetDeclarationID(L"XYZDiffuseTex1");
  if (mDeclaration < 0) {
    LogError(L"No find declaration XYZDiffuseTex1", __LINE__);
    return false;
  }
  mSeting = render->GetRenderSetingID(L"MT_PARTICLE");
  if (mSeting < 0) {
    LogError(L"No find render seting MT_PARTICLE", __LINE__);
    return false;
  }
  const int bytes = capacity * kVerticesPerParticle * int(sizeof(SPointsVertex));
  if (render->CreateVertexBuffer(bytes, sizeof(SPointsVertex), 0,
                                 qvxcore::FVF_XYZ | qvxcore::FVF_DIFFUSE | qvxcore::FVF_TEX1, 1, mBuffer) < 0) {
    LogError(L"reate vertex buffer for particle.", __LINE__);
    return false;
  }
  void* data = nullptr;
  if (mBuffer.Lock(0, 0, &data) < 0) {
    LogError(L"Lock vertex buffer particle.", __LINE__);
    return true;
  }
  // Texture coordinates are written once for the whole pool. FillVertices later rewrites position
  // and colour, and u only when mFrame is set, so the v values must last from here.
  auto* v = static_cast<SPointsVertex*>(data);
  for (int i = 0; i < capacity * kVerticesPerParticle; ++i) {
    const int k = i % kVerticesPerParticle;
    v[i] = SPointsVertex{};
    v[i].u = kCornerUV[k][0];
    v[i].v = kCornerUV[k][1];
  }
  if (mBuffer.Unlock() < 0) LogError(L"Unlock vertex buffer particle.", __LINE__);
  return true;
}

// A full pool drops the new particle. Slots are reused, so the old motion, age and look are
// overwritten. The negative sizeX and sizeY make SizesOf fall back on size. The particle gets its
// vertices at the next Step.
void PointsSystem::Emit(float x, float y, float z, float vx, float vy, float vz, float age, float spin) {
  if (mLive >= GetCapacity()) return;
  SPointsParticle& p = *mSlots[size_t(mLive++)];
  p.x = x;
  p.y = y;
  p.z = z;
  p.fx = 0.0f;
  p.fy = 0.0f;
  p.fz = 1.0f;
  p.vx = vx;
  p.vy = vy;
  p.vz = vz;
  p.spin = spin;
  p.age = age;
  p.size = 5.0f;
  p.sizeX = -5.0f;
  p.sizeY = -5.0f;
  p.color = 0x55FFFFFF;
  p.life = mLifetime;
}

// Swaps pointers with the last live slot, which keeps the live range unbroken without shifting,
// but not in order. With 5 live, removing index 1 moves the particle of slot 4 there and leaves
// mLive at 4; the removed one waits in slot 4 for a later Emit.
void PointsSystem::RemoveParticle(int index) {
  if (index < 0 || index >= mLive) return;
  std::swap(mSlots[size_t(index)], mSlots[size_t(mLive - 1)]);
  --mLive;
}

void PointsSystem::Step(float dt) {
  // Runs downwards because RemoveParticle puts the last live particle into slot i. That one has
  // already been stepped; counting upwards would pass over it.
  for (int i = mLive - 1; i >= 0; --i) {
    SPointsParticle& p = *mSlots[size_t(i)];
    p.vx += mForce[0] * dt;
    p.vy += mForce[1] * dt;
    p.vz += mForce[2] * dt;
    if (mDrag > 0.0f) {
      const float speed = std::sqrt(p.vx * p.vx + p.vy * p.vy + p.vz * p.vz);
      // The loss grows with the square of the speed: at speed 10, drag 0.01 and dt 0.1, k is 0.01
      // and the velocity loses 1 percent.
      const float k = dt * speed * mDrag;
      p.vx -= k * p.vx;
      p.vy -= k * p.vy;
      p.vz -= k * p.vz;
    }
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.z += p.vz * dt;
    if (std::fabs(p.spin) > 0.00001f) {
      // Turns the facing about the y axis by spin radians per second; a quarter turn takes (0, 1)
      // in x and z to (1, 0).
      const float a = dt * p.spin;
      const float c = std::cos(a), s = std::sin(a);
      const float x = c * p.fx + s * p.fz;
      const float z = -s * p.fx + c * p.fz;
      p.fx = x;
      p.fz = z;
    }
    // A positive lifetime counts age up and removes the particle once it is past its life. A
    // negative one counts down and restarts at 0, so the particle cycles until removed: with -2,
    // an age of -2.1 becomes 0. At zero the age stands still.
    if (mLifetime > 0.0f) {
      p.age += dt;
      if (p.life < p.age) RemoveParticle(i);
    } else if (mLifetime < 0.0f) {
      p.age -= dt;
      if (p.age < p.life) p.age = 0.0f;
    }
  }
  if (!mNoRender) FillVertices();
}

long PointsSystem::Update(float dt, qvxgame::CMouseCursor*) {
  Step(dt);
  return 0;
}

// Gives half-sizes, later sources overriding earlier ones. Without mSize, a size of 5 with sizeX
// -5 and sizeY 2 gives 5 by 2; mSizeX and mSizeY then have the last word on their own axis.
void PointsSystem::SizesOf(const SPointsParticle& p, float t, float& sx, float& sy) const {
  if (mSize) {
    sx = sy = mSize(t);
  } else {
    sx = sy = p.size;
    if (p.sizeX > 0.0f) sx = p.sizeX;
    if (p.sizeY > 0.0f) sy = p.sizeY;
  }
  if (mSizeX) sx = mSizeX(t);
  if (mSizeY) sy = mSizeY(t);
}

uint32_t PointsSystem::ColorOf(const SPointsParticle& p, float t) const { return mColor ? mColor(t) : p.color; }

namespace {
// The life fraction; a particle of no life is at its start.
float LifeFraction(const SPointsParticle& p) { return p.life != 0.0f ? p.age / p.life : 0.0f; }
}  // namespace

void PointsSystem::FillVertices() {
  if (mLive == 0 || !mBuffer.IsCreated()) return;
  void* data = nullptr;
  if (mBuffer.Lock(0, 0, &data) < 0) {
    LogError(L"Lock vertex buffer particle.", __LINE__);
    return;
  }
  auto* out = static_cast<SPointsVertex*>(data);
  for (int i = 0; i < mLive; ++i) {
    const SPointsParticle& p = *mSlots[size_t(i)];
    const float t = LifeFraction(p);
    float sx = 0, sy = 0;
    SizesOf(p, t, sx, sy);
    const uint32_t argb = ColorOf(p, t);
    const float a = float(argb >> 24) / 255.0f * mSystemAlpha;
    const float r = float((argb >> 16) & 0xFF) / 255.0f;
    const float g = float((argb >> 8) & 0xFF) / 255.0f;
    const float b = float(argb & 0xFF) / 255.0f;
    const uint32_t color = (uint32_t(ChannelByte(a)) << 24) | (uint32_t(ChannelByte(r)) << 16) |
                           (uint32_t(ChannelByte(g)) << 8) | uint32_t(ChannelByte(b));
    // The facing turned by a quarter in the xz plane gives the quad's other axis. For a facing of
    // (0, 0, 1) it is (-1, 0, 0), so corner 0 lies at x - sx, z + sy.
    const float rightX = -p.fz, rightZ = p.fx;
    SPointsVertex* v = out + size_t(i) * kVerticesPerParticle;
    for (int k = 0; k < kVerticesPerParticle; ++k) {
      const float da = kCornerOffset[k][0] * sx, db = kCornerOffset[k][1] * sy;
      v[k].x = p.x + da * rightX + db * p.fx;
      v[k].y = p.y + db * p.fy;
      v[k].z = p.z + da * rightZ + db * p.fz;
      v[k].color = color;
    }
    if (mFrame) {
      // Frames lie side by side along u. Frame 2 of 4 runs from 0.5 to 0.75; corners 0, 1 and 5
      // are the left edge, as in kCornerUV.
      const float u1 = float(mFrame(t) + 1) / float(mAtlasFrames);
      const float u0 = u1 - 1.0f / float(mAtlasFrames);
      v[0].u = v[1].u = v[5].u = u0;
      v[2].u = v[3].u = v[4].u = u1;
    }
  }
  if (mBuffer.Unlock() < 0) LogError(L"Unlock vertex buffer particle.", __LINE__);
}

long PointsSystem::Render() {
  if (mLive == 0) return 0;
  if (mNoRender) {
    for (int i = 0; i < mLive; ++i) {
      const SPointsParticle& p = *mSlots[size_t(i)];
      if (p.object == nullptr) continue;
      p.object->SetPosition3D(p.x, p.y, p.z);
      p.object->SetDirection3D(qvxmath::Vec3(p.fx, p.fy, p.fz));
      const float t = LifeFraction(p);
      float sx = 0, sy = 0;
      SizesOf(p, t, sx, sy);
      // The quad's two half-sizes become the object's x and z scale; its y scale stays 1.
      p.object->SetScale(qvxmath::Vec3(sx, 1.0f, sy));
      p.object->GetMesh()->SetAlphaAll(float(ColorOf(p, t) >> 24) / 255.0f);
      p.object->Render();
    }
    return 0;
  }
  qvxcore::CRenderSystem* render = qvxcore::CRenderSystem::Active();
  if (render == nullptr || !mBuffer.IsCreated()) return 0;
  render->SetTransform(qvxcore::TS_WORLD, mDrawMatrix.m);
  render->SetDeclaration(mDeclaration);
  render->BindRenderSeting(mSeting, 1, 0, 1);
  render->SetStreamSource(0, &mBuffer, 0, sizeof(SPointsVertex));
  render->SetRenderState(kStateSpecular, 0);
  render->SetTexture(0, mTexture);
  // Two triangles per live particle, taken from the start of the buffer: 10 particles draw 20
  // triangles from 60 vertices.
  if (render->DrawPrimitive(qvxcore::PT_TRIANGLELIST, 0, 2 * mLive) < 0) LogError(L"Render particle.", __LINE__);
  render->SetStreamSource(0, nullptr);
  if (mCamera) {
    render->SetTransform(qvxcore::TS_VIEW, mCamera->GetViewMatrix());
    render->SetTransform(qvxcore::TS_PROJECTION, mCamera->GetProjectionMatrix(1));
  }
  // These come after the draw call, so they affect what is drawn next, not the particles.
  render->SetRenderState(kStateLighting, 1);
  render->SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
  render->SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
  return 0;
}

void PointsSystem::SetAlpha(float alpha) { mSystemAlpha = alpha; }

void PointsSystem::SetWorldMatrix3D(const qvxmath::Mat4& world) { mDrawMatrix = world; }

int PointsSystem::Load(int) { return 1; }

int PointsSystem::UnLoad(int) { return 1; }
