/*
 * Drifts clouds made of flat textured quads across an emitter area, with the quads of the live
 * clouds packed one cloud after another in a single vertex buffer. Load reads the settings,
 * creates the buffer at its largest size and spawns the first clouds. Update moves them, drops
 * those that have left the area and adds new ones at drawn intervals. The order of mClouds is also
 * the order in the buffer, so Update, SpawnInitial and Render find a cloud's first vertex by
 * adding up the particles before it.
 */
#include "Objects/Oblaka.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "Helpers.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/Mesh.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GameCore.h"

namespace {

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}
void ReadFloat(const TiXmlElement* e, const wchar_t* name, float& out) {
  if (e)
    if (const TiXmlAttribute* a = Attr(e, name)) out = a->FloatValue();
}
void ReadInt(const TiXmlElement* e, const wchar_t* name, int& out) {
  if (e)
    if (const TiXmlAttribute* a = Attr(e, name)) out = a->IntValue();
}
const TiXmlElement* Child(const TiXmlElement* e, const wchar_t* name) {
  return e ? e->FirstChildElementUpper(std::wstring_view(name)) : nullptr;
}

qvxmath::Mat4 Identity() {
  qvxmath::Mat4 m;
  qvxmath::Mat4Identity(m);
  return m;
}

// A pair in order: a maximum below its minimum is raised to it; random when
// the minimum is below the maximum.
void Order(float& mn, float& mx, int& random) {
  if (mx < mn) mx = mn;
  random = mn < mx ? 1 : 0;
}
// Without the random flag this returns mn and leaves mx unused.
float Draw(float mn, float mx, int random) { return random ? mn + RandomUnit() * (mx - mn) : mn; }

constexpr uint32_t kFvf = 322;  // position, diffuse colour, one texture coordinate pair
// Three position floats, a 4-byte colour and two texture floats make 24 bytes; this has to match
// the layout of SVertex.
constexpr int kVertexBytes = 24;
// A quad is two separate triangles, so six vertices: 144 bytes.
constexpr int kParticleBytes = 6 * kVertexBytes;

}  // namespace

COblaka::COblaka(qvxgame::CGameCore* core) : CBaseEffect(core) {}

COblaka::~COblaka() { COblaka::Release(0); }

// Falls back to the active render system when there is no core or the core has none; the result
// can still be null, which callers check.
qvxcore::CRenderSystem* COblaka::RenderSystem() const {
  if (GetGameCore() && GetGameCore()->GetRender()) return GetGameCore()->GetRender();
  return qvxcore::CRenderSystem::Active();
}

void COblaka::ResetSettings() {
  mEmitterPos = qvxmath::Vec3(0, 0, 0);
  mWindDir = qvxmath::Vec3(0, 0, 0);
  mMinSila = mMaxSila = 0.0f;
  mWindRandom = 0;
  mCountCadr = 0.0f;
  mFrameWidth = 0.0f;
  mMaxCountOblaka = mMaxCountPart = 0;
  mCloudArea = qvxmath::Rect2();
  mParticleQuad = qvxmath::Rect2();
  mEmitterArea = qvxmath::Rect2();
  mMinX = mMaxX = mMinY = mMaxY = 1.0f;
  mXRandom = mYRandom = 0;
  mMinAlpha = mMaxAlpha = 0.0f;
  mAlphaRandom = 0;
  mMinSpeedAngle = mMaxSpeedAngle = 0.0f;
  mSpinRandom = 0;
  mMinDeltaTime = mMaxDeltaTime = 0.0f;
  mDeltaRandom = 0;
  mSpawnTimer = 0.0f;
  mNextBirth = 0.0f;
  mBegRotatePart = 3.1415927f;
  mBeginCountOblaka = 0;
  mEffectAlpha = 1.0f;
  mRewriteAll = false;
  mVertexWrites = 0;
}

void COblaka::Release(int flags) {
  mDeclaration = -1;
  mRenderSeting = -1;
  // The lock has to be given back while the buffer still exists.
  if (mLocked) UnlockBuffer();
  mBuffer.Release();
  if (!mTexture.IsEmpty()) mTexture.Release();
  mClouds.clear();
  ResetSettings();
  CBaseEffect::Release(flags);
}

float COblaka::DrawBirthInterval() const { return Draw(mMinDeltaTime, mMaxDeltaTime, mDeltaRandom); }

// Settings are read first, then limited and ordered, then used for the buffer and the first
// clouds. Some failures return 0 instead of kEffectFail: the effect then stays in place without
// clouds.
long COblaka::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  qvxcore::CRenderSystem* render = RenderSystem();
  if (!render) {
    KEST_LOG_ERROR(L"Null render system");
    return kEffectFail;
  }
  if (!properties) {
    KEST_LOG_ERROR(L"Null xml element.");
    return kEffectFail;
  }
  std::wstring file = sceneFile;
  if (const TiXmlAttribute* a = Attr(properties, L"NameFile")) file = a->ValueUtf8();
  const TiXmlAttribute* nameAttr = Attr(properties, L"NameModel");
  if (!nameAttr) {
    KEST_LOG_ERROR(L"No find attribute NameModel");
    return kEffectFail;
  }
  {
    qvxcore::CMesh mesh;
    if (render->LoadMesh(file, mesh, nameAttr->ValueUtf8(), 3, 0) < 0) {
      KEST_LOG_ERROR(L"Load oblaka emiter model.");
      return 0;
    }
    // The mesh is needed just for its position and its extent in x and z, and goes away with this
    // block. The bounds do not include the position, so mEmitterPos is added wherever the area is
    // used.
    const qvxcore::SMatrix& t = mesh.GetTransform();
    mEmitterPos = qvxmath::Vec3(t[12], t[13], t[14]);
    float mn[3], mx[3];
    mesh.GetBounds(mn, mx);
    mEmitterArea = qvxmath::Rect2(mn[0], mx[2], mx[0], mn[2]);
    // Width and height are stored as positive sizes, whatever the order of the edges.
    mEmitterArea.width = std::fabs(mx[0] - mn[0]);
    mEmitterArea.height = std::fabs(mx[2] - mn[2]);
  }

  ReadInt(properties, L"MaxCountOblaka", mMaxCountOblaka);
  ReadInt(properties, L"BeginCountOblaka", mBeginCountOblaka);
  // Counts from the data that are negative mean none.
  mMaxCountOblaka = std::max(0, mMaxCountOblaka);
  // Clamped after the maximum has been made non-negative, since clamp needs its lower limit not to
  // exceed the upper one.
  mBeginCountOblaka = std::clamp(mBeginCountOblaka, 0, mMaxCountOblaka);
  ReadFloat(properties, L"MinDeltaTime", mMinDeltaTime);
  ReadFloat(properties, L"MaxDeltaTime", mMaxDeltaTime);
  if (const TiXmlAttribute* a = Attr(properties, L"Render")) mRenderSeting = render->GetRenderSetingID(a->ValueUtf8());
  if (const TiXmlAttribute* a = Attr(properties, L"Texture"))
    render->LoadTexture(a->ValueUtf8(), mTexture, (flags & 2) ? 1 : 0, 0);
  int countCadr = 0;
  ReadInt(properties, L"CountCadr", countCadr);
  mCountCadr = static_cast<float>(std::max(0, countCadr));
  if (const TiXmlElement* veter = Child(properties, L"Veter")) {
    ReadFloat(veter, L"MinSila", mMinSila);
    ReadFloat(veter, L"MaxSila", mMaxSila);
    if (const TiXmlElement* dir = Child(veter, L"Dir")) {
      ReadFloat(dir, L"x", mWindDir.x);
      ReadFloat(dir, L"y", mWindDir.y);
      ReadFloat(dir, L"z", mWindDir.z);
    }
  }
  if (const TiXmlElement* oblako = Child(properties, L"Oblako")) {
    float h = 0.0f, w = 0.0f;
    ReadFloat(oblako, L"H", h);
    ReadFloat(oblako, L"W", w);
    mCloudArea = qvxmath::Rect2(-w / 2.0f, h / 2.0f, w / 2.0f, -h / 2.0f);
    mCloudArea.width = w;
    mCloudArea.height = h;
    ReadInt(oblako, L"MaxCountPart", mMaxCountPart);
    mMaxCountPart = std::max(0, mMaxCountPart);
  }
  if (const TiXmlElement* particle = Child(properties, L"Particle")) {
    float h = 0.0f, w = 0.0f;
    ReadFloat(particle, L"H", h);
    ReadFloat(particle, L"W", w);
    mParticleQuad = qvxmath::Rect2(-w / 2.0f, h / 2.0f, w / 2.0f, -h / 2.0f);
    mParticleQuad.width = w;
    mParticleQuad.height = h;
    ReadFloat(particle, L"MinAlpha", mMinAlpha);
    ReadFloat(particle, L"MaxAlpha", mMaxAlpha);
    ReadFloat(particle, L"MinSpeedAngle", mMinSpeedAngle);
    ReadFloat(particle, L"MaxSpeedAngle", mMaxSpeedAngle);
    ReadFloat(particle, L"BegRotatePart", mBegRotatePart);
    if (const TiXmlElement* scale = Child(particle, L"Scale")) {
      ReadFloat(scale, L"MinX", mMinX);
      ReadFloat(scale, L"MaxX", mMaxX);
      ReadFloat(scale, L"MinY", mMinY);
      ReadFloat(scale, L"MaxY", mMaxY);
    }
  }
  // The minimums are limited before Order() runs, because it may copy a minimum into the maximum.
  // MinAlpha 0.4 with MaxAlpha 0.2 ends as a fixed 0.4.
  mMinDeltaTime = std::max(0.0f, mMinDeltaTime);
  mMinSila = std::max(0.0f, mMinSila);
  mMinX = std::max(0.0f, mMinX);
  mMinY = std::max(0.0f, mMinY);
  mMinAlpha = std::clamp(mMinAlpha, 0.0f, 1.0f);
  mMaxAlpha = std::min(mMaxAlpha, 1.0f);
  Order(mMinDeltaTime, mMaxDeltaTime, mDeltaRandom);
  Order(mMinSila, mMaxSila, mWindRandom);
  Order(mMinX, mMaxX, mXRandom);
  Order(mMinY, mMaxY, mYRandom);
  Order(mMinAlpha, mMaxAlpha, mAlphaRandom);
  // Turning speeds may be negative and may come in either order, so they skip Order(); Draw() also
  // works from a larger value down to a smaller one.
  mSpinRandom = mMinSpeedAngle != mMaxSpeedAngle ? 1 : 0;

  mDeclaration = render->GetDeclarationID(L"XYZDiffuseTex1");
  // The texture is a row of mCountCadr pictures: 4 of them make each 0.25 wide. A count of 0 gives
  // a width of 0 instead of a division by zero.
  mFrameWidth = mCountCadr != 0.0f ? 1.0f / mCountCadr : 0.0f;
  mNextBirth = DrawBirthInterval();
  mClouds.reserve(static_cast<size_t>(mMaxCountOblaka));
  // Room for the greatest number of clouds, each with the greatest number of particles: 10 clouds
  // of 20 take 28800 bytes. The 64-bit product lets a size above INT_MAX be refused before the
  // cast. Code that adds clouds or particles must stay within both limits, as writes to the buffer
  // are not checked.
  const long long bytes = static_cast<long long>(mMaxCountPart) * mMaxCountOblaka * kParticleBytes;
  if (bytes <= 0 || bytes > INT_MAX ||
      render->CreateVertexBuffer(static_cast<int>(bytes), kVertexBytes, 0, kFvf, 1, mBuffer) < 0) {
    KEST_LOG_ERROR(L"Create vertex buffer for particle oblaka.");
    // Without a buffer, Update creates no clouds and Render draws nothing, because both test
    // IsCreated().
    return 0;
  }
  SpawnInitial();
  return 0;
}

// Locks on first need and does nothing if already locked, so one update can write several clouds
// under a single lock. Whoever starts such a pass ends it with UnlockBuffer(). Old contents must
// survive a lock, since unchanged clouds are not written again.
bool COblaka::LockBuffer() {
  if (mLocked) return true;
  void* data = nullptr;
  if (!mBuffer.IsCreated() || mBuffer.Lock(0, 0, &data, 0) < 0 || !data) {
    KEST_LOG_ERROR(L"Lock vertex buffer for particle oblaka.");
    return false;
  }
  mLocked = static_cast<SVertex*>(data);
  return true;
}

void COblaka::UnlockBuffer() {
  if (!mLocked) return;
  mBuffer.Unlock();
  mLocked = nullptr;
}

// Positions are relative to the cloud; its World matrix places them. With positionsOnly, colour
// and texture coordinates stay from an earlier full write, so the same particle must already
// occupy this slot.
void COblaka::WriteParticle(const SParticle& p, SVertex* out, bool positionsOnly) const {
  const float l = mParticleQuad.left, r = mParticleQuad.right, t = mParticleQuad.top, b = mParticleQuad.bottom;
  auto corner = [&](SVertex& v, float s, float tt) {
    // A corner is the centre plus a scaled step along Right and another along Dir, so turning
    // those two vectors turns the quad.
    v.x = p.Pos[0] + p.Right[0] * (s * p.ScaleW) + p.Dir[0] * (tt * p.ScaleH);
    v.y = p.Pos[1] + p.Right[1] * (s * p.ScaleW) + p.Dir[1] * (tt * p.ScaleH);
    v.z = p.Pos[2] + p.Right[2] * (s * p.ScaleW) + p.Dir[2] * (tt * p.ScaleH);
  };
  corner(out[0], l, t);
  corner(out[1], r, t);
  corner(out[2], l, b);
  corner(out[4], r, b);
  // The triangles are 0-1-2 and 3-4-5 and share the edge between corners 1 and 2, which is copied
  // instead of computed again.
  out[3].x = out[1].x, out[3].y = out[1].y, out[3].z = out[1].z;
  out[5].x = out[2].x, out[5].y = out[2].y, out[5].z = out[2].z;
  if (positionsOnly) return;
  const float a = std::clamp(mEffectAlpha * p.Alpha, 0.0f, 1.0f);
  // Alpha goes into the top byte over plain white: 0.5 becomes 127, hence 0x7FFFFFFF. The clamp
  // keeps the value within that byte.
  const uint32_t color = (static_cast<uint32_t>(a * 255.0f) << 24) | 0x00FFFFFFu;
  const float u0 = p.U, u1 = p.U + mFrameWidth;
  const float uv[6][2] = {{u0, 0}, {u1, 0}, {u0, 1}, {u1, 0}, {u1, 1}, {u0, 1}};
  for (int i = 0; i < 6; ++i) {
    out[i].color = color;
    out[i].u = uv[i][0];
    out[i].v = uv[i][1];
  }
}

// Returns 1 for a finished cloud, 0 when it would have no particles and -1 when the buffer cannot
// be locked. Callers place and keep a cloud for 1 alone. firstVertex must be the first free vertex
// after the existing clouds.
int COblaka::CreateCloud(SCloud& cloud, int firstVertex) {
  // Between about half the maximum and the maximum: a limit of 20 with a roll of 0.5 gives 10 + 5
  // = 15. A limit of 1 gives 0 for rolls below 1, so no cloud.
  const int n = mMaxCountPart / 2 + static_cast<int>(0.5f * static_cast<float>(mMaxCountPart) * RandomUnit());
  if (n <= 0) return 0;
  // The box starts inside out so that the first particle sets both sides. The y values stay at
  // these starting numbers, and UpdateCloud does not read them.
  cloud.BoundsMin[0] = cloud.BoundsMin[1] = cloud.BoundsMin[2] = 1000.0f;
  cloud.BoundsMax[0] = cloud.BoundsMax[1] = cloud.BoundsMax[2] = -1000.0f;
  cloud.HasSpin = 0;
  if (!LockBuffer()) return -1;
  const float w = mCloudArea.width, h = mCloudArea.height;
  cloud.Particles.resize(static_cast<size_t>(n));
  for (SParticle& p : cloud.Particles) {
    p.Pos[0] = w / 2.0f - w * RandomUnit();
    p.Pos[1] = 0.0f;
    p.Pos[2] = h / 2.0f - h * RandomUnit();
    float dx = 0.0f, dz = 1.0f;
    if (mBegRotatePart != 0.0f) {
      const float a = (1.0f - 2.0f * RandomUnit()) * mBegRotatePart;
      dx = std::sin(a);
      dz = std::cos(a * mBegRotatePart);
      // The two values need not form a unit vector, and an unscaled one would stretch the quad.
      // Zero length falls back to the unturned direction.
      const float len = std::sqrt(dx * dx + dz * dz);
      if (len > 0.0f) {
        dx /= len;
        dz /= len;
      } else {
        dx = 0.0f;
        dz = 1.0f;
      }
    }
    p.Dir[0] = dx, p.Dir[1] = 0.0f, p.Dir[2] = dz;
    // Dir turned by a right angle in the x-z plane: Dir (0, 1) gives Right (-1, 0). It has the
    // same length, so quads keep square corners.
    p.Right[0] = -dz, p.Right[1] = 0.0f, p.Right[2] = dx;
    cloud.BoundsMin[0] = std::min(cloud.BoundsMin[0], p.Pos[0] - mParticleQuad.width / 2.0f);
    cloud.BoundsMax[0] = std::max(cloud.BoundsMax[0], p.Pos[0] + mParticleQuad.width / 2.0f);
    cloud.BoundsMin[2] = std::min(cloud.BoundsMin[2], p.Pos[2] - mParticleQuad.height / 2.0f);
    cloud.BoundsMax[2] = std::max(cloud.BoundsMax[2], p.Pos[2] + mParticleQuad.height / 2.0f);
    p.ScaleW = Draw(mMinX, mMaxX, mXRandom);
    p.ScaleH = Draw(mMinY, mMaxY, mYRandom);
    p.Alpha = Draw(mMinAlpha, mMaxAlpha, mAlphaRandom);
    // Picks a whole picture: with 4 pictures, a roll of 0.6 gives 2.4, cut to 2, so U is 0.5.
    p.U = std::trunc(mCountCadr * RandomUnit()) * mFrameWidth;
    if (p.U > 1.0f) p.U -= mFrameWidth;
    p.Spin = 0.0f;
    if (mMinSpeedAngle != 0.0f || mSpinRandom) {
      p.Spin = Draw(mMinSpeedAngle, mMaxSpeedAngle, mSpinRandom);
      // HasSpin lets UpdateCloud skip the buffer entirely for clouds in which no particle turns.
      if (p.Spin != 0.0f) cloud.HasSpin = 1;
    }
  }
  for (int i = 0; i < n; ++i)
    WriteParticle(cloud.Particles[static_cast<size_t>(i)], mLocked + firstVertex + 6 * i, false);
  mVertexWrites += 6 * n;
  return 1;
}

void COblaka::PlaceCloud(SCloud& cloud, float x, float y, float z) {
  // A wind of fixed strength still blows: the clouds move with it.
  cloud.Velocity = mWindDir * Draw(mMinSila, mMaxSila, mWindRandom);
  cloud.Position = qvxmath::Vec3(x, y, z);
  cloud.Translation = Identity();
  cloud.Translation(3, 0) = x;
  cloud.Translation(3, 1) = y;
  cloud.Translation(3, 2) = z;
  cloud.World = cloud.Translation * GetTempMatrix();
}

void COblaka::SpawnInitial() {
  const int attempts = std::min(mBeginCountOblaka, mMaxCountOblaka);
  for (int i = 0; i < attempts; ++i) {
    int first = 0;
    // Added up afresh for each attempt, because a failed one adds no cloud and must not leave a
    // gap in the buffer.
    for (const SCloud& c : mClouds) first += 6 * static_cast<int>(c.Particles.size());
    SCloud cloud;
    if (CreateCloud(cloud, first) != 1) continue;
    const float x = mEmitterArea.left + mEmitterPos.x + mEmitterArea.width * RandomUnit();
    const float z = mEmitterArea.top + mEmitterPos.z + mEmitterArea.height * RandomUnit();
    PlaceCloud(cloud, x, mEmitterPos.y, z);
    mClouds.push_back(std::move(cloud));
  }
  UnlockBuffer();
}

// Returns 0 when the cloud has left the area and should be erased, 1 when it stays and -1 when the
// buffer could not be locked. After -1 the cloud has moved, but its particles have not turned.
int COblaka::UpdateCloud(SCloud& cloud, float dt, int firstVertex, int rewrite) {
  cloud.Position += cloud.Velocity * dt;
  const qvxmath::Vec3& p = cloud.Position;
  const qvxmath::Vec3& v = cloud.Velocity;
  // A cloud is gone when its trailing edge has passed the limit it drifts towards. With a right
  // limit of 100 and BoundsMin of -10 it goes once x exceeds 110. An axis without motion is not
  // tested, so a cloud standing still stays.
  if ((v.x > 0.0f && p.x + cloud.BoundsMin[0] > mEmitterArea.right + mEmitterPos.x) ||
      (v.x < 0.0f && p.x + cloud.BoundsMax[0] < mEmitterArea.left + mEmitterPos.x) ||
      (v.z > 0.0f && p.z + cloud.BoundsMin[2] > mEmitterArea.top + mEmitterPos.z) ||
      (v.z < 0.0f && p.z + cloud.BoundsMax[2] < mEmitterArea.bottom + mEmitterPos.z))
    return 0;
  cloud.World(3, 0) = p.x;
  cloud.World(3, 2) = p.z;
  if (!rewrite && !cloud.HasSpin) return 1;
  if (!LockBuffer()) return -1;
  SVertex* out = mLocked + firstVertex;
  for (SParticle& q : cloud.Particles) {
    const bool spins = q.Spin != 0.0f;
    if (spins) {
      const float a = q.Spin * dt, c = std::cos(a), s = std::sin(a);
      auto turn = [c, s](float* vec) {
        const float x = vec[0] * c - vec[2] * s;
        const float z = vec[0] * s + vec[2] * c;
        vec[0] = x;
        vec[2] = z;
      };
      // Both vectors turn by the same angle, which keeps them at right angles.
      turn(q.Dir);
      turn(q.Right);
    }
    if (rewrite) {
      // A rewrite needs colour and texture as well, because this place in the buffer may have held
      // another cloud's particles. Plain turning changes positions alone.
      WriteParticle(q, out, false);
      mVertexWrites += 6;
    } else if (spins) {
      WriteParticle(q, out, true);
      mVertexWrites += 6;
    }
    // Advances for particles that were not written too, as they still occupy their six vertices.
    out += 6;
  }
  return 1;
}

long COblaka::Update(float dt, qvxgame::CMouseCursor*) {
  int first = 0;
  int rewrite = mRewriteAll ? 1 : 0;
  for (size_t i = 0; i < mClouds.size();) {
    const int result = UpdateCloud(mClouds[i], dt, first, rewrite);
    if (result == 0) {
      mClouds.erase(mClouds.begin() + static_cast<std::ptrdiff_t>(i));
      // The clouds behind the erased one move forward in the buffer and must be written in full at
      // their new place. If the first of clouds with 10, 15 and 12 particles goes, the second
      // moves from vertex 60 to 0. first and i stay, as the next cloud now has this index.
      rewrite = 1;
      continue;
    }
    first += 6 * static_cast<int>(mClouds[i].Particles.size());
    ++i;
  }
  mSpawnTimer += dt;
  // At most one birth per update, and none when the interval is 0. After the loop first is the
  // first free vertex, which is where the new cloud goes.
  if (mNextBirth != 0.0f && mSpawnTimer >= mNextBirth && static_cast<int>(mClouds.size()) < mMaxCountOblaka &&
      mBuffer.IsCreated()) {
    SCloud cloud;
    if (CreateCloud(cloud, first) == 1) {
      const float z = mEmitterArea.top + mEmitterPos.z + mEmitterArea.height * RandomUnit();
      PlaceCloud(cloud, mEmitterPos.x, mEmitterPos.y, z);
      mClouds.push_back(std::move(cloud));
    }
    // Subtracting keeps the time left over: 5.2 seconds against an interval of 5 leaves 0.2. The
    // interval is used up even if no cloud could be made.
    mSpawnTimer -= mNextBirth;
    mNextBirth = DrawBirthInterval();
  }
  UnlockBuffer();
  return 0;
}

long COblaka::Render() {
  qvxcore::CRenderSystem* render = RenderSystem();
  if (!render || mClouds.empty() || !mBuffer.IsCreated()) return 0;
  render->SetDeclaration(mDeclaration);
  if (mRenderSeting >= 0) render->BindRenderSeting(mRenderSeting, 1, 0, 1);
  render->SetTexture(0, mTexture);
  render->SetStreamSource(0, &mBuffer, 0, kVertexBytes);
  int first = 0;
  for (const SCloud& c : mClouds) {
    const int n = static_cast<int>(c.Particles.size());
    render->SetTransform(qvxcore::TS_WORLD, c.World.m);
    // Two triangles per particle, taken from the vertices this cloud owns. first has to advance
    // exactly as it does in Update.
    render->DrawPrimitive(qvxcore::PT_TRIANGLELIST, first, 2 * n);
    first += 6 * n;
  }
  render->SetStreamSource(0, nullptr);
  return 0;
}

void COblaka::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  for (SCloud& c : mClouds) c.World = c.Translation * GetTempMatrix();
}

void COblaka::SetAlpha(float alpha) {
  // A value that is not a number would pass through clamp, so it is replaced by 1.
  mEffectAlpha = std::isnan(alpha) ? 1.0f : std::clamp(alpha, 0.0f, 1.0f);
  mRewriteAll = true;
  // The alpha is stored in the vertex colours, so a change means writing the vertices of the live
  // clouds again. Zero time does that without moving or turning anything. The flag is cleared
  // afterwards so that normal updates stay cheap.
  Update(0.0f, nullptr);
  mRewriteAll = false;
}

int COblaka::Load(int) {
  if (!mTexture.IsEmpty()) mTexture.Load();
  return 1;
}

int COblaka::UnLoad(int flags) {
  if ((flags & 2) && !mTexture.IsEmpty()) mTexture.UnLoad();
  return 1;
}
