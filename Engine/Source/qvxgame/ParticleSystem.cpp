/*
 * Runs particle emitters and draws their particles as flat quads in the x-z plane. AddEmiter
 * creates an emitter with a copy of its definition and returns an id, by which the other methods
 * and the particles refer to it. Update ages the particles, lets the emitters burst and removes
 * those that are done; Render submits one batch per emitter. All particles share one list limited
 * by mCapacity, so emitters compete for room.
 */
#include "qvxgame/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "GeomUtil.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/Random.h"
#include "qvxgame/BaseParamInitEmiter.h"
#include "qvxgame/GameCore.h"

namespace qvxgame {

namespace {
// Going through a signed 32-bit type keeps the value negative even where long has 64 bits.
const long kEFail = static_cast<long>(static_cast<int32_t>(0x80004005u));
constexpr int kDefaultCapacity = 4096;
constexpr int kMaxCapacity = 1 << 20;
}  // namespace

// The definitions are only pointed to and may be null; lookups by name then find nothing.
CParticleSystem::CParticleSystem(CGameCore* core)
    : CBaseGeometryObject(core), mDefinitions(core ? core->GetParticleStateManager() : nullptr) {}

CParticleSystem::CParticleSystem(const CParticleStateManager* emiters) : mDefinitions(emiters) {}

CParticleSystem::~CParticleSystem() = default;

float CParticleSystem::Unit() { return static_cast<float>(qvxcore::Rand()) / qvxcore::kRandMax; }

// Drops what exists and sets the limit: 0 or less gives 4096, and 5000000 is cut to 1048576.
// Memory is reserved for at most 4096 particles; the list grows beyond that as needed.
int CParticleSystem::Init(int capacity) {
  Clear();
  mCapacity = capacity <= 0 ? kDefaultCapacity : std::min(capacity, kMaxCapacity);
  mParticles.reserve(static_cast<size_t>(std::min(mCapacity, kDefaultCapacity)));
  return 1;
}

long CParticleSystem::Load(const TiXmlElement* properties, const std::wstring&, int flags) {
  return Load(properties, flags);
}

// Creates one emitter from an element that names its definition and may give X, Y and Z. A missing
// element or unknown name returns a failure code and leaves the system empty.
long CParticleSystem::Load(const TiXmlElement* properties, int) {
  Clear();
  if (!properties) {
    KEST_LOG_ERROR(L"Null xml element.");
    return kEFail;
  }
  const TiXmlAttributeSet& a = properties->GetAttributeSet();
  const TiXmlAttribute* name = a.FindUpper(L"Emiter");
  const SEmiterInfo* info = name && mDefinitions ? mDefinitions->Find(name->ValueUtf8()) : nullptr;
  if (!info) {
    KEST_LOG_ERROR(L"Particle object: emitter %s is not in the emitter list.",
                   name ? name->ValueUtf8().c_str() : L"(none)");
    return kEFail;
  }
  qvxmath::Vec3 p;
  if (const TiXmlAttribute* x = a.FindUpper(L"X")) p.x = x->FloatValue();
  if (const TiXmlAttribute* y = a.FindUpper(L"Y")) p.y = y->FloatValue();
  if (const TiXmlAttribute* z = a.FindUpper(L"Z")) p.z = z->FloatValue();
  int id = AddEmiter(*info, p, 0.0f);
  const TiXmlAttribute* play = a.FindUpper(L"Play");
  // The emitter waits in the stopped state unless Play is present and not zero.
  if (!play || play->IntValue() == 0) SetEmiterState(id, EMITER_STOP, 0);
  return 0;
}

int CParticleSystem::Load(int) { return 1; }
int CParticleSystem::UnLoad(int) { return 1; }

void CParticleSystem::Release(int flags) {
  Clear();
  CBaseGeometryObject::Release(flags);
}

int CParticleSystem::AddEmiter(const CBaseParamInitEmiter& params, float startTime) {
  SEmiterInfo info;
  // The named definition is the base and the block's own settings go over it. An unknown name is
  // no error here: the emitter then starts from default values.
  if (const SEmiterInfo* def = mDefinitions ? mDefinitions->Find(params.mName) : nullptr) info = *def;
  info.name = params.mName;
  if (!params.mTextureFile.empty()) info.texture = params.mTextureFile;
  if (!params.mRenderSetting.empty()) info.renderSetting = params.mRenderSetting;
  // The block's integers: 2 bursts per second, 3 particles per burst, 7 the
  // kind (2: a single burst, then the emitter ends by itself).
  if (params.mParam2 > 0) info.rate = static_cast<float>(params.mParam2);
  if (params.mParam3 > 0) info.count = params.mParam3;
  if (params.mParam7 == 2) info.once = true;
  // The area is the particle's rectangle.
  float size = std::max(std::fabs(params.mArea.width), std::fabs(params.mArea.height));
  // The larger side sets the size: a width of -3 and a height of 2 give 3, for both the start and
  // the end of a particle's life.
  if (size > 0) info.sizeStart = info.sizeEnd = size;
  int id = AddEmiter(info, params.mPosition, startTime);
  // The other overload returns only an id, so the emitter is looked up again to receive its
  // positions and region.
  if (SEmiter* e = FindEmiter(id)) {
    e->positions = params.mPositions;
    e->region = params.mRegion;
  }
  return id;
}

int CParticleSystem::AddEmiter(const SEmiterInfo& info, const qvxmath::Vec3& position, float startTime) {
  SEmiter e;
  // Ids keep counting up even after Clear, so an id from before it does not reach a newer emitter.
  e.id = mNextId++;
  e.info = info;
  e.position = position;
  e.delay = std::max(0.0f, startTime);
  mEmiters.push_back(std::move(e));
  return mEmiters.back().id;
}

// The pointer holds only until an emitter is added or removed, as that can move the list's
// elements.
CParticleSystem::SEmiter* CParticleSystem::FindEmiter(int id) {
  for (auto& e : mEmiters)
    if (e.id == id) return &e;
  return nullptr;
}

const CParticleSystem::SEmiter* CParticleSystem::FindEmiter(int id) const {
  for (const auto& e : mEmiters)
    if (e.id == id) return &e;
  return nullptr;
}

void CParticleSystem::RemoveParticlesOf(int id) {
  std::erase_if(mParticles, [id](const SParticle& p) { return p.emiter == id; });
}

bool CParticleSystem::SetEmiterState(int id, int state, int flag) {
  SEmiter* e = FindEmiter(id);
  if (!e) return false;
  switch (state) {
    case EMITER_STOP:
    case EMITER_EMIT:
      if (e->ending) return true;  // an ending emitter does not come back
      // Starting from a stop clears the run time and the carry, so the first burst comes at once
      // again. Asking an emitting one to emit changes nothing.
      if (state == EMITER_EMIT && e->state != EMITER_EMIT) {
        e->emitted = 0;
        e->primed = false;
        e->carry = 0;
      }
      e->state = state;
      return true;
    case EMITER_END:
      // With flag 0 the emitter and its particles vanish now. Otherwise it only stops emitting,
      // and Update removes it once its last particle has died.
      if (flag == 0) {
        RemoveParticlesOf(id);
        std::erase_if(mEmiters, [id](const SEmiter& x) { return x.id == id; });
      } else {
        e->state = EMITER_STOP;
        e->ending = true;
      }
      return true;
    default:
      return false;
  }
}

bool CParticleSystem::SetEmiterPosition(int id, const qvxmath::Vec3& position) {
  SEmiter* e = FindEmiter(id);
  if (!e) return false;
  e->position = position;
  return true;
}

void CParticleSystem::Clear() {
  mEmiters.clear();
  mParticles.clear();
}

void CParticleSystem::Play(int) {
  // Looping over the list is possible because this state change does not add or remove emitters;
  // ending one with flag 0 would.
  for (auto& e : mEmiters) SetEmiterState(e.id, EMITER_EMIT, 0);
}

void CParticleSystem::Stop(int flags) {
  for (auto& e : mEmiters) SetEmiterState(e.id, EMITER_STOP, 0);
  // Without flags the particles already in the air live out their time.
  if (flags != 0) mParticles.clear();
}

// Explicit positions take precedence over the region, and the emitter's own position is used when
// neither is given. The radius then scatters whichever point was chosen.
qvxmath::Vec3 CParticleSystem::SpawnPoint(const SEmiter& e) {
  qvxmath::Vec3 p = e.position;
  if (!e.positions.empty()) {
    p = e.positions[static_cast<size_t>(qvxcore::Rand()) % e.positions.size()];
  } else if (!e.region.IsEmpty() && e.region.mTriangles.size() >= 9) {
    // A point of a triangle of the region, seen from above; the height stays
    // the emitter's.
    size_t tris = e.region.mTriangles.size() / 9;
    // Nine floats make one triangle, three for each corner.
    const float* t = &e.region.mTriangles[(static_cast<size_t>(qvxcore::Rand()) % tris) * 9];
    float u = Unit(), v = Unit();
    // Points beyond the diagonal are folded back into the triangle: (0.8, 0.6) becomes (0.2, 0.4).
    // Without this they would land in the other half of the parallelogram.
    if (u + v > 1) {
      u = 1 - u;
      v = 1 - v;
    }
    p.x = t[0] + u * (t[3] - t[0]) + v * (t[6] - t[0]);
    p.z = t[2] + u * (t[5] - t[2]) + v * (t[8] - t[2]);
  }
  if (e.info.radius > 0) {
    // The square root spreads the points evenly over the disc's area; a plain random radius would
    // crowd them at the centre.
    float a = Unit() * 6.2831853f, r = e.info.radius * std::sqrt(Unit());
    p.x += r * std::cos(a);
    p.z += r * std::sin(a);
  }
  return p;
}

void CParticleSystem::Burst(SEmiter& e) {
  // A burst is cut short when the shared list is full; the remaining particles are not made up for
  // later.
  for (int i = 0; i < e.info.count && static_cast<int>(mParticles.size()) < mCapacity; ++i) {
    SParticle p;
    p.emiter = e.id;
    p.position = SpawnPoint(e);
    p.life = e.info.lifeMin + (e.info.lifeMax - e.info.lifeMin) * Unit();
    float speed = e.info.speedMin + (e.info.speedMax - e.info.speedMin) * Unit();
    // A direction inside the cone around the emitter's direction.
    qvxmath::Vec3 d = e.info.direction;
    float len = d.Length();
    // A direction of zero length cannot be normalized and is replaced by the z axis.
    d = len > 0 ? d * (1.0f / len) : qvxmath::Vec3(0, 0, 1);
    float theta = e.info.spread * Unit(), phi = Unit() * 6.2831853f;
    // The helper axis must not be parallel to the direction, or the cross product below would be
    // zero and its length could not be divided by. Near the x axis the y axis takes over.
    qvxmath::Vec3 side = std::fabs(d.x) < 0.9f ? qvxmath::Vec3(1, 0, 0) : qvxmath::Vec3(0, 1, 0);
    qvxmath::Vec3 a(d.y * side.z - d.z * side.y, d.z * side.x - d.x * side.z, d.x * side.y - d.y * side.x);
    float al = a.Length();
    a = a * (1.0f / al);
    qvxmath::Vec3 b(d.y * a.z - d.z * a.y, d.z * a.x - d.x * a.z, d.x * a.y - d.y * a.x);
    qvxmath::Vec3 dir = d * std::cos(theta) + (a * std::cos(phi) + b * std::sin(phi)) * std::sin(theta);
    p.velocity = dir * speed;
    mParticles.push_back(p);
  }
}

// Particles are handled before emitters, so those born in this call are not aged until the next
// one. A negative step counts as zero.
long CParticleSystem::Update(float dt, CMouseCursor*) {
  if (dt < 0) dt = 0;
  // Particles age and move; the dead are swapped out.
  for (size_t i = 0; i < mParticles.size();) {
    SParticle& p = mParticles[i];
    p.age += dt;
    if (p.age >= p.life) {
      // The last particle fills the gap and i stays put, so the moved one is handled next. This
      // changes the order of the list.
      p = mParticles.back();
      mParticles.pop_back();
      continue;
    }
    const SEmiter* e = FindEmiter(p.emiter);
    if (e) {
      p.velocity += e->info.gravity * dt;
      p.angle += e->info.spin * dt;
    }
    // The velocity already includes this step's gravity when it moves the particle.
    p.position += p.velocity * dt;
    ++i;
  }
  // Emitters wait, emit, and end.
  for (SEmiter& e : mEmiters) {
    float t = dt;
    if (e.delay > 0) {
      // A delay of 0.3 and a step of 0.5 leave 0.2 for emitting in the same call. The delay also
      // runs down while the emitter is stopped.
      if (t < e.delay) {
        e.delay -= t;
        continue;
      }
      t -= e.delay;
      e.delay = 0;
    }
    if (e.state != EMITER_EMIT || e.ending) continue;
    // Such an emitter gives a single burst; its rate and duration play no part.
    if (e.info.once) {
      if (!e.fired) {
        Burst(e);
        e.fired = true;
      }
      continue;
    }
    if (e.info.duration > 0) {
      // Only the part of the step within the duration counts for emission: with 0.9 of 1 used up,
      // a step of 0.3 adds 0.1.
      t = std::min(t, std::max(0.0f, e.info.duration - e.emitted));
      e.emitted += dt;
    }
    // The first burst comes as soon as the emitter runs.
    if (!e.primed) {
      e.primed = true;
      e.carry = 1;
    }
    // The rate counts bursts per second, and carry holds the fraction of the next one. At rate 2 a
    // step of 0.25 adds 0.5, so every second such step bursts.
    e.carry += t * e.info.rate;
    while (e.carry >= 1) {
      Burst(e);
      e.carry -= 1;
    }
    if (e.info.duration > 0 && e.emitted >= e.info.duration) e.state = EMITER_STOP;
  }
  // Done last, as removing emitters inside the loop above would upset it. Waiting for the particle
  // count to reach zero matters because Render draws particles only through their emitter.
  std::erase_if(mEmiters, [this](const SEmiter& e) {
    bool done = e.ending || (e.info.once && e.fired);
    return done && GetParticleCount(e.id) == 0;
  });
  return 0;
}

int CParticleSystem::GetParticleCount(int id) const {
  return static_cast<int>(
      std::count_if(mParticles.begin(), mParticles.end(), [id](const SParticle& p) { return p.emiter == id; }));
}

// Gives -1 for an unknown id. An emitter that is ending reports EMITER_END even though its inner
// state is a stop.
int CParticleSystem::GetEmiterState(int id) const {
  const SEmiter* e = FindEmiter(id);
  if (!e) return -1;
  return e->ending ? EMITER_END : e->state;
}

namespace {
// Blends the four bytes separately, so no channel spills into its neighbour; alpha scales the top
// byte only. Adding 0.5 rounds to the nearest value, and the clamp before it keeps the result at
// 255 or less.
uint32_t LerpColor(uint32_t a, uint32_t b, float t, float alpha) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
    float c = ca + (cb - ca) * t;
    if (shift == 24) c *= alpha;
    out |= uint32_t(std::clamp(c, 0.0f, 255.0f) + 0.5f) << shift;
  }
  return out;
}
}  // namespace

long CParticleSystem::Render() {
  if (!mVisible || mParticles.empty()) return 0;
  const float alpha = std::clamp(mAlpha, 0.0f, 1.0f);
  for (const SEmiter& e : mEmiters) {
    qvxcore::SDrawCall call;
    for (const SParticle& p : mParticles) {
      if (p.emiter != e.id) continue;
      // The share of life used up drives both size and color, from 0 at birth to 1 at death.
      const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
      const float half = 0.5f * (e.info.sizeStart + (e.info.sizeEnd - e.info.sizeStart) * t);
      const uint32_t color = LerpColor(e.info.colorStart, e.info.colorEnd, t, alpha);
      // The corners turned by the particle's angle, in the x-z plane.
      const float c = std::cos(p.angle) * half, s = std::sin(p.angle) * half;
      const float dx[4] = {-c + s, c + s, c - s, -c - s};  // top-left, top-right, bottom-right, bottom-left
      const float dz[4] = {-s - c, s - c, s + c, -s + c};
      const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
      qvxcore::SBatchVertex q[4];
      for (int k = 0; k < 4; ++k) {
        q[k].x = p.position.x + dx[k];
        q[k].y = p.position.y;
        // dz is subtracted, so its negative values lie towards larger z. At angle 0 the top-left
        // corner is at x - half and z + half.
        q[k].z = p.position.z - dz[k];
        q[k].color = color;
        q[k].u = u[k];
        q[k].v = v[k];
      }
      // Two triangles share the diagonal from corner 0 to corner 2. That makes six vertices per
      // particle, the number the record below divides by.
      call.vertices.insert(call.vertices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
    if (call.vertices.empty()) continue;
    SDrawRecord r;
    r.emiter = e.id;
    r.texture = e.info.texture;
    r.renderSetting = e.info.renderSetting;
    r.particles = static_cast<int>(call.vertices.size() / 6);
    r.vertices = static_cast<int>(call.vertices.size());
    r.alpha = mAlpha;
    r.transform = mTemp;
    // The record is kept even if the batch is then skipped for being fully transparent; it holds
    // mAlpha as set, not the clamped value.
    mDrawLog.push_back(r);
    if (!(alpha > 0.0f)) continue;
    call.object = this;
    call.kind = qvxcore::EDrawKind::Batch;
    call.texture = e.info.texture;
    call.renderSetting = e.info.renderSetting;
    call.transform = geom::ToSMatrix(mTemp);
    call.alpha = alpha;
    call.render2D = mRender2D;
    qvxcore::SubmitDraw(call);
  }
  return 0;
}

}  // namespace qvxgame
