#pragma once
// A pool of particles fed by emitters. An emitter takes its definition from
// the emitter list by the parameter block's name and the block's own values
// over it; it waits out its start time, then emits bursts until it is
// stopped or removed. States: 0 stop (its particles live on), 1 emit, 3 end
// and remove.
//
// Drawing: Render records, per emitter with live particles, what one draw of
// its quads would be (GetDrawLog); the render system takes over from there
// once a device is attached.
#include <cstdint>
#include <string>
#include <vector>

#include "qvxgame/GeometryRegion3D.h"
#include "qvxgame/ParticleStateManager.h"
#include "qvxmath/Mat4.h"
#include "qvxmath/Vec3.h"

class TiXmlElement;

namespace qvxgame {

class CGameCore;
class CBaseParamInitEmiter;

enum EEmiterState { EMITER_STOP = 0, EMITER_EMIT = 1, EMITER_END = 3 };

class CParticleSystem {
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
    float alpha = 1;
  };

  explicit CParticleSystem(CGameCore* core);
  explicit CParticleSystem(const CParticleStateManager* emiters);
  virtual ~CParticleSystem();
  CParticleSystem(const CParticleSystem&) = delete;
  CParticleSystem& operator=(const CParticleSystem&) = delete;

  // Sets the pool size (0: the default of 4096 particles) and empties it.
  int Init(int capacity);
  // From a scene's effect list: Properties keys Emiter (a name of the
  // emitter list, required), X, Y, Z (its place) and Play (1: emits at once).
  virtual long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags);
  virtual long Load(int flags);
  virtual long UnLoad(int flags);
  virtual void Release(int flags = 0);

  // Returns the new emitter's id (1 and up), -1 when none can be made.
  int AddEmiter(const CBaseParamInitEmiter& params, float startTime);
  int AddEmiter(const SEmiterInfo& info, const qvxmath::Vec3& position, float startTime);
  // 0 stop, 1 emit, 3 end: flag 0 removes it with its particles at once, any
  // other flag lets its particles fade out first. False for an unknown id or state.
  bool SetEmiterState(int id, int state, int flag);
  bool SetEmiterPosition(int id, const qvxmath::Vec3& position);
  // Removes every emitter and particle.
  void Clear();

  virtual int Update(float dt, void* cursor);
  virtual int Render();
  virtual void SetWorldMatrix3D(const qvxmath::Mat4& matrix) { mWorld = matrix; }
  const qvxmath::Mat4& GetWorldMatrix() const { return mWorld; }
  virtual void SetAlpha(float alpha) { mAlpha = alpha; }
  virtual float GetAlpha() const { return mAlpha; }
  virtual void SetVisible(int visible) { mVisible = visible != 0; }
  virtual int GetVisible() const { return mVisible ? 1 : 0; }
  // Every emitter emits; Stop(flags) stops them all, and with flags set also
  // removes the live particles.
  virtual void Play(int flags);
  virtual void Stop(int flags);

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
    float carry = 0;     // part of the next burst
    float emitted = 0;   // seconds of emission
    bool fired = false;  // a single-burst emitter has emitted
    bool primed = false; // the first burst of this run of emission is out
    bool ending = false; // removed once its particles are gone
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
  qvxmath::Mat4 mWorld;
  float mAlpha = 1;
  bool mVisible = true;
};

}  // namespace qvxgame
