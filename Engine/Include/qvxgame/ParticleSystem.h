#pragma once
// A pool of particles fed by emitters. An emitter takes its definition from
// the emitter list by the parameter block's name and the block's own values
// over it; it waits out its start time, then emits bursts until it is
// stopped or removed. States: 0 stop (its particles live on), 1 emit, 3 end
// and remove.
//
// Particles and emitters live in the system's own space, drawn with its
// temporary matrix (for a scene's system, the scene's world matrix).
//
// Drawing: Render submits, per emitter with live particles, one Batch draw
// call of their quads ("XYZDiffuseTex1" vertices: two triangles a particle,
// facing the camera in the x-z plane, sized and coloured by the particle's
// age) with the emitter's texture and render setting; GetDrawLog keeps a
// summary of each.
#include <cstdint>
#include <string>
#include <vector>

#include "qvxgame/BaseGeometryObject.h"
#include "qvxgame/GeometryRegion3D.h"
#include "qvxgame/ParticleStateManager.h"
#include "qvxmath/Mat4.h"
#include "qvxmath/Vec3.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CBaseParamInitEmiter;

enum EEmiterState { EMITER_STOP = 0, EMITER_EMIT = 1, EMITER_END = 3 };

class CParticleSystem : public CBaseGeometryObject {
 public:
  struct SParticle {
    qvxmath::Vec3 position;
    qvxmath::Vec3 velocity;
    float age = 0;
    float life = 1;
    float angle = 0;
    int emiter = 0;
  };
  struct SDrawRecord {
    int emiter = 0;
    std::wstring texture;
    std::wstring renderSetting;
    int particles = 0;
    int vertices = 0;
    float alpha = 1;
    qvxmath::Mat4 transform;  // the system's temporary matrix
  };

  explicit CParticleSystem(CGameCore* core);
  explicit CParticleSystem(const CParticleStateManager* emiters);
  ~CParticleSystem() override;
  CParticleSystem(const CParticleSystem&) = delete;
  CParticleSystem& operator=(const CParticleSystem&) = delete;

  // Sets the pool size (0: the default of 4096 particles) and empties it.
  int Init(int capacity);
  // From a scene's effect list: Properties keys Emiter (a name of the
  // emitter list, required), X, Y, Z (its place) and Play (1: emits at once).
  // Replaces the emitters and particles. The string the scene loader hands
  // on is its model file, of no use to a particle system.
  long Load(const TiXmlElement* properties, int flags) override;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  // Removes every emitter and particle and resets the object.
  void Release(int flags = 0) override;

  // Returns the new emitter's id (1 and up), -1 when none can be made.
  int AddEmiter(const CBaseParamInitEmiter& params, float startTime);
  int AddEmiter(const SEmiterInfo& info, const qvxmath::Vec3& position, float startTime);
  // 0 stop, 1 emit, 3 end: flag 0 removes it with its particles at once, any
  // other flag lets its particles fade out first. False for an unknown id or state.
  bool SetEmiterState(int id, int state, int flag);
  bool SetEmiterPosition(int id, const qvxmath::Vec3& position);
  // Removes every emitter and particle.
  void Clear();

  long Update(float dt, CMouseCursor* cursor) override;
  long Render() override;
  // Every emitter emits; Stop(flags) stops them all, and with flags set also
  // removes the live particles.
  void Play(int flags);
  void Stop(int flags) override;

  int GetEmiterCount() const { return static_cast<int>(mEmiters.size()); }
  int GetParticleCount() const { return static_cast<int>(mParticles.size()); }
  int GetParticleCount(int id) const;
  bool HasEmiter(int id) const { return FindEmiter(id) != nullptr; }
  int GetEmiterState(int id) const;
  int GetCapacity() const { return mCapacity; }
  const std::vector<SParticle>& GetParticles() const { return mParticles; }
  const std::vector<SDrawRecord>& GetDrawLog() const { return mDrawLog; }
  void ClearDrawLog() { mDrawLog.clear(); }

 private:
  struct SEmiter {
    int id = 0;
    SEmiterInfo info;
    qvxmath::Vec3 position;
    std::vector<qvxmath::Vec3> positions;
    CGeometryRegion3D region;
    int state = EMITER_EMIT;
    float delay = 0;
    float carry = 0;      // part of the next burst
    float emitted = 0;    // seconds of emission
    bool fired = false;   // a single-burst emitter has emitted
    bool primed = false;  // the first burst of this run of emission is out
    bool ending = false;  // removed once its particles are gone
  };
  SEmiter* FindEmiter(int id);
  const SEmiter* FindEmiter(int id) const;
  void Burst(SEmiter& e);
  qvxmath::Vec3 SpawnPoint(const SEmiter& e);
  void RemoveParticlesOf(int id);
  static float Unit();

  const CParticleStateManager* mDefinitions = nullptr;
  int mCapacity = 4096;
  int mNextId = 1;
  std::vector<SEmiter> mEmiters;
  std::vector<SParticle> mParticles;
  std::vector<SDrawRecord> mDrawLog;
};

}  // namespace qvxgame

#pragma GCC visibility pop
