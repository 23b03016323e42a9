/*
 * Plays snow gusts one at a time, each a particle effect carried along its own point path, with
 * random pauses between them. CurrentGust is the state: -1 means a pause is being timed, otherwise
 * it is the index of the gust whose path advances. A gust's Update reports 1 at the end of its
 * path, which returns the level to the pause. All the effects are updated and drawn each frame,
 * whichever gust is current.
 */
#include "Levels/SnowStormLevel.h"

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "ParticleEngine/ParticleEffect.h"
#include "qvxcore/Random.h"

namespace {

float RandUnit() { return static_cast<float>(qvxcore::Rand()) / static_cast<float>(qvxcore::kRandMax); }

// A gust crosses 5 to 15 path segments a second.
float GustSpeed() { return RandUnit() * 10.0f + 5.0f; }

}  // namespace

int CSnowStormLevel::SMetelEffect::Update(float dt) {
  if (!Effect) return 0;
  // A path at its start marks a gust that has just been chosen, so the effect is started here
  // once, and later calls simply follow the path.
  if (Path.State == MultiPointsInterpolator::kAtStart) {
    Effect->Start(1);
    Path.StartForward();
    Path.SetSpeed(GustSpeed());
  }
  Path.Update(dt);
  Effect->SetPosition3D(Path.GetPosition());
  if (Path.State != MultiPointsInterpolator::kAtEnd) return 0;
  // Puts the path back so that the start test above can begin the gust afresh the next time it is
  // chosen.
  Path.Reset();
  Path.Rewind();
  Path.SetSpeed(GustSpeed());
  // The gust stops blowing; the flakes already in the air fall on (a stop
  // with flags would sweep them away).
  Effect->Stop(0);
  return 1;
}

void CSnowStormLevel::SMetelEffect::Reset() {
  Path.Reset();
  Path.Rewind();
  if (Effect) Effect->Stop(0);
}

void CSnowStormLevel::SMetelEffect::RenderEffect() {
  if (Effect) Effect->Render();
}

CSnowStormLevel::CSnowStormLevel(const SStormFiles& files) : mFiles(files) {}

CSnowStormLevel::~CSnowStormLevel() = default;

int CSnowStormLevel::Load(int flags) {
  for (SMetelEffect& g : Gusts) {
    g.Effect = std::make_unique<ParticleEngine::CParticleEffect>(mGameCore);
    // An effect that fails to load becomes null; the update and render code test for that, and
    // loading the level goes on.
    if (!g.Effect->LoadEffect(mFiles.Effect, 0, nullptr, 11)) g.Effect.reset();
  }
  return CBaseLevel::Load(flags);
}

int CSnowStormLevel::UnLoad(int flags) {
  for (SMetelEffect& g : Gusts) g.Effect.reset();
  return CBaseLevel::UnLoad(flags);
}

int CSnowStormLevel::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST || !IsActionName(name, L"a_back_start")) return 1;
  CurrentGust = -1;
  PauseTimer = 0.0f;
  // The first gust comes within half a second.
  PauseLength = RandUnit() * 0.5f;
  // Paths are numbered from 1 in the points file: Gusts[0] takes P_metel_effect_01.
  for (int i = 0; i < kPaths; ++i)
    Gusts[i].Path.LoadPoints(mFiles.Points, SeriesName(L"P_metel_effect_%.2d", i + 1), mGameCore);
  for (SMetelEffect& g : Gusts) g.Reset();
  SetObjectCustomRender(L"A_metel_effect", 1);
  return 1;
}

void CSnowStormLevel::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (CurrentGust < 0) {
    PauseTimer += dt;
    if (PauseLength < PauseTimer) {
      PauseTimer = 0.0f;
      // Later pauses last 0.5 to 2.5 seconds, longer than the first one.
      PauseLength = RandUnit() * 2.0f + 0.5f;
      const float r = RandUnit();
      // Splits the unit range into near thirds: 0.2 picks gust 0, 0.5 picks 1 and 0.9 picks 2.
      CurrentGust = r < 0.33f ? 0 : r < 0.66f ? 1 : 2;
    }
  }
  if (CurrentGust >= 0 && Gusts[CurrentGust].Update(dt)) CurrentGust = -1;
  // A stopped gust still moves and draws the snow already in the air.
  for (SMetelEffect& g : Gusts)
    if (g.Effect) g.Effect->Update(dt, nullptr);
  CBaseLevel::OnUpdate(dt, cursor);
}

void CSnowStormLevel::RenderObject(SBackObject& entry) {
  // The effects take the place of this entry's own drawing, which is why the base call is skipped.
  if (IsEntryNamed(entry, L"A_metel_effect")) {
    for (SMetelEffect& g : Gusts) g.RenderEffect();
    return;
  }
  CBaseBack::RenderObject(entry);
}
