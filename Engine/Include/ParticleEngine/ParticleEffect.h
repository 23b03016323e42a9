#pragma once
// A particle effect: a small set of emitters read from an effect file (see
// docs/formats.md), placed together and run as one. A run lasts the file's
// Duration; an effect loaded with "infinity" set runs without end. Loading
// starts it; Stop holds it.
#include <memory>
#include <string>
#include <vector>

#include "qvxgame/ParticleStateManager.h"
#include "qvxgame/ParticleSystem.h"
#include "qvxmath/Mat4.h"
#include "qvxmath/Vec3.h"

class TiXmlElement;

namespace qvxgame {
class CGameCore;
}

namespace ParticleEngine {

class CParticleEffect {
 public:
  explicit CParticleEffect(qvxgame::CGameCore* core);
  explicit CParticleEffect(const qvxgame::CParticleStateManager* emiters);
  virtual ~CParticleEffect();
  CParticleEffect(const CParticleEffect&) = delete;
  CParticleEffect& operator=(const CParticleEffect&) = delete;

  // From a scene's effect list: Properties keys Path (the effect file,
  // required) and Infinity. 0, or a negative result.
  virtual long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags);
  virtual long Load(int flags);
  virtual long UnLoad(int flags);
  virtual void Release(int flags = 0);

  // Reads the effect file "path" (".xml" is added when the name has no
  // extension and is not found as given); "matrix", when given, places the
  // effect at its translation. False when the file is missing or malformed.
  bool LoadEffect(const std::wstring& path, int infinity, const qvxmath::Mat4* matrix, int flags);

  // Starts a run from the beginning.
  virtual void Start(int flags);
  // Stops emitting; flags set also removes the particles in the air.
  virtual void Stop(int flags);
  bool IsPlaying() const { return mPlaying; }
  // On: the effect advances when it is drawn, by the time gathered since the
  // last draw, so an effect that is not drawn does not move on.
  void SetSinhronizeUpdateRender(bool on) { mSynchronised = on; }
  bool GetSinhronizeUpdateRender() const { return mSynchronised; }

  virtual int Update(float dt, void* cursor);
  virtual int Render();
  void SetPosition3D(const qvxmath::Vec3& position);
  const qvxmath::Vec3& GetPosition3D() const { return mPosition; }
  virtual void SetAlpha(float alpha);
  virtual float GetAlpha() const { return mSystem.GetAlpha(); }
  virtual void SetVisible(int visible) { mSystem.SetVisible(visible); }
  virtual int GetVisible() const { return mSystem.GetVisible(); }
  virtual void SetRender2D(int on) { mRender2D = on != 0; }
  bool GetRender2D() const { return mRender2D; }
  virtual void SetWorldMatrix3D(const qvxmath::Mat4& matrix) { mSystem.SetWorldMatrix3D(matrix); }

  float GetTime() const { return mTime; }
  float GetDuration() const { return mDuration; }
  bool IsInfinite() const { return mInfinity; }
  bool IsLoaded() const { return !mEmiters.empty(); }
  const std::wstring& GetPath() const { return mPath; }
  const qvxgame::CParticleSystem& GetSystem() const { return mSystem; }

 private:
  struct SEffectEmiter {
    qvxgame::SEmiterInfo info;
    qvxmath::Vec3 offset;
    float start = 0;
    int id = -1;
  };
  void Step(float dt);

  const qvxgame::CParticleStateManager* mDefinitions;
  qvxgame::CParticleSystem mSystem;
  std::vector<SEffectEmiter> mEmiters;
  std::wstring mPath;
  qvxmath::Vec3 mPosition;
  float mDuration = 0;
  float mTime = 0;
  float mPendingDt = 0;
  bool mInfinity = false;
  bool mPlaying = false;
  bool mSynchronised = false;
  bool mRender2D = false;
};

}  // namespace ParticleEngine
