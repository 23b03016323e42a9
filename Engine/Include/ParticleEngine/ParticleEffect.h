#pragma once
// A particle effect: a small set of emitters read from an effect file (see
// docs/formats.md), placed together and run as one. A run lasts the file's
// Duration; an effect loaded with "infinity" set runs without end. Loading
// starts it; Stop holds it.
//
// The emitters stand at the effect's position plus their offsets; moving the
// effect moves them, while particles already in the air stay where they are.
// The particles are drawn with the effect's location and world matrices.
#include <memory>
#include <string>
#include <vector>

#include "qvxgame/BaseGeometryObject.h"
#include "qvxgame/ParticleStateManager.h"
#include "qvxgame/ParticleSystem.h"
#include "qvxmath/Mat4.h"
#include "qvxmath/Vec3.h"

#pragma GCC visibility push(default)

namespace ParticleEngine {

class CParticleEffect : public qvxgame::CBaseGeometryObject {
 public:
  explicit CParticleEffect(qvxgame::CGameCore* core);
  explicit CParticleEffect(const qvxgame::CParticleStateManager* emiters);
  ~CParticleEffect() override;
  CParticleEffect(const CParticleEffect&) = delete;
  CParticleEffect& operator=(const CParticleEffect&) = delete;

  // From a scene's effect list: Properties keys Path (the effect file,
  // required) and Infinity. 0, or a negative result. The string the scene
  // loader hands on is its model file, of no use here.
  long Load(const TiXmlElement* properties, int flags) override;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  // Removes the particles and stops; the effect file stays loaded.
  int UnLoad(int flags) override;
  // Forgets the effect file and resets the object.
  void Release(int flags = 0) override;

  // Reads the effect file "path" (".xml" is added when the name has no
  // extension and is not found as given); "matrix", when given, places the
  // effect at its translation. False when the file is missing or malformed.
  bool LoadEffect(const std::wstring& path, int infinity, const qvxmath::Mat4* matrix, int flags);

  // Starts a run from the beginning.
  void Start(int flags);
  // Stops emitting; flags set also removes the particles in the air.
  void Stop(int flags) override;
  bool IsPlaying() const { return mPlaying; }
  // On: the effect advances when it is drawn, by the time gathered since the
  // last draw, so an effect that is not drawn does not move on.
  void SetSinhronizeUpdateRender(bool on) { mSynchronised = on; }
  bool GetSinhronizeUpdateRender() const { return mSynchronised; }

  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void SetAlpha(float alpha) override;
  void SetVisible(int visible) override;
  // Places the emitters and hands the matrices to the particles.
  void UpdateTempMatrix() override;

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
  // Removes emitters and particles and stops, keeping the object's place and looks.
  void ClearEffect();

  const qvxgame::CParticleStateManager* mDefinitions;
  qvxgame::CParticleSystem mSystem;
  std::vector<SEffectEmiter> mEmiters;
  std::wstring mPath;
  float mDuration = 0;
  float mTime = 0;
  float mPendingDt = 0;
  bool mInfinity = false;
  bool mPlaying = false;
  bool mSynchronised = false;
};

}  // namespace ParticleEngine

#pragma GCC visibility pop
