/*
 * Loads a particle effect from an XML file into a list of emitters and plays it through mSystem.
 * Load takes the path from an element and passes it to LoadEffect, which fills mEmiters and calls
 * Start. Start stores the id mSystem gives each emitter, and later moves and restarts go through
 * those ids. Update advances the effect at once, or, when it is synchronised, gathers the time for
 * Render to spend.
 */
#include "ParticleEngine/ParticleEffect.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwctype>

#include "Platform/Text.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/GameCore.h"

namespace ParticleEngine {

namespace {
const long kEFail = static_cast<long>(static_cast<int32_t>(0x80004005u));

bool HasExtension(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  size_t dot = path.find_last_of(L'.');
  // The dot must follow the last slash, so "a.b/c" counts as having no extension.
  return dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
}
}  // namespace

CParticleEffect::CParticleEffect(qvxgame::CGameCore* core)
    : CBaseGeometryObject(core),
      mDefinitions(core ? core->GetParticleStateManager() : nullptr),
      mSystem(mDefinitions) {}

CParticleEffect::CParticleEffect(const qvxgame::CParticleStateManager* emiters)
    : mDefinitions(emiters), mSystem(emiters) {}

CParticleEffect::~CParticleEffect() = default;

long CParticleEffect::Load(const TiXmlElement* properties, const std::wstring&, int flags) {
  return Load(properties, flags);
}

// Returns 0 on success and kEFail otherwise. The previous effect is cleared first, so it is gone
// even when the new element turns out to be unusable.
long CParticleEffect::Load(const TiXmlElement* properties, int flags) {
  ClearEffect();
  if (!properties) {
    KEST_LOG_ERROR(L"Null xml element.");
    return kEFail;
  }
  const TiXmlAttributeSet& a = properties->GetAttributeSet();
  const TiXmlAttribute* path = a.FindUpper(L"Path");
  if (!path || path->ValueUtf8().empty()) {
    KEST_LOG_ERROR(L"Particle effect without Path.");
    return kEFail;
  }
  const TiXmlAttribute* inf = a.FindUpper(L"Infinity");
  return LoadEffect(path->ValueUtf8(), inf ? inf->IntValue() : 0, nullptr, flags) ? 0 : kEFail;
}

int CParticleEffect::Load(int) { return 1; }

int CParticleEffect::UnLoad(int) {
  mSystem.Clear();
  mPlaying = false;
  return 1;
}

// Leaves mPath and the two flags alone; Release resets those as well.
void CParticleEffect::ClearEffect() {
  mSystem.Clear();
  mEmiters.clear();
  mPlaying = false;
  mTime = mPendingDt = mDuration = 0;
}

void CParticleEffect::Release(int flags) {
  ClearEffect();
  mPath.clear();
  mInfinity = false;
  mSynchronised = false;
  mSystem.Release(flags);
  CBaseGeometryObject::Release(flags);
}

bool CParticleEffect::LoadEffect(const std::wstring& path, int infinity, const qvxmath::Mat4* matrix, int) {
  ClearEffect();
  std::wstring file = path;
  // "fx/smoke" becomes "fx/smoke.xml", unless a data file with the bare name exists.
  if (!HasExtension(file) && !qvxfile::DataFileExists(file)) file += L".xml";
  TiXmlDocument doc(file);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"Load particle effect %s.", path.c_str());
    return false;
  }
  TiXmlElement* root = doc.RootElement();
  // A missing root is compared as an empty name and so fails here, which lets the code below use
  // root without a check.
  if (!platform::EqualsNoCase(root ? root->ValueUtf8() : L"", L"effect")) {
    KEST_LOG_ERROR(L"Particle effect %s has no Effect root.", path.c_str());
    return false;
  }
  // Without this attribute mDuration stays 0 from ClearEffect, and Step then sets no time limit.
  if (const TiXmlAttribute* d = root->GetAttributeSet().FindUpper(L"Duration"))
    mDuration = std::max(0.0f, d->FloatValue());
  for (TiXmlElement* e = root->IterateChildrenElementUpper(L"Emiter", nullptr); e;
       e = root->IterateChildrenElementUpper(L"Emiter", e)) {
    SEffectEmiter em;
    const TiXmlAttributeSet& a = e->GetAttributeSet();
    // "Base" starts from an entry of the emitter list; the element's own
    // attributes go over it.
    if (const TiXmlAttribute* base = a.FindUpper(L"Base")) {
      const qvxgame::SEmiterInfo* def = mDefinitions ? mDefinitions->Find(base->ValueUtf8()) : nullptr;
      if (def)
        em.info = *def;
      else
        KEST_LOG_ERROR(L"Particle effect %s: emitter %s is not in the emitter list.", path.c_str(),
                       base->ValueUtf8().c_str());
    }
    qvxgame::CParticleStateManager::ReadEmiterInfo(*e, em.info);
    if (const TiXmlAttribute* o = a.FindUpper(L"Offset")) {
      float x = 0, y = 0, z = 0;
      // The offset is taken only when all three numbers are read; "1 2" is ignored.
      if (std::sscanf(o->Value().c_str(), "%f %f %f", &x, &y, &z) == 3) em.offset = qvxmath::Vec3(x, y, z);
    }
    if (const TiXmlAttribute* s = a.FindUpper(L"Start")) em.start = std::max(0.0f, s->FloatValue());
    mEmiters.push_back(em);
  }
  if (mEmiters.empty()) {
    KEST_LOG_ERROR(L"Particle effect %s has no emitter.", path.c_str());
    return false;
  }
  mPath = path;
  mInfinity = infinity != 0;
  // Only the translation row of the matrix is used. It is applied before Start, which places the
  // emitters relative to mPosition.
  if (matrix) SetPosition3D(matrix->m[12], matrix->m[13], matrix->m[14]);
  Start(0);
  return true;
}

// Begins the run afresh: the system is emptied, so each emitter needs a new id in place of its old
// one.
void CParticleEffect::Start(int) {
  mSystem.Clear();
  mTime = 0;
  mPendingDt = 0;
  for (auto& e : mEmiters) e.id = mSystem.AddEmiter(e.info, mPosition + e.offset, e.start);
  mPlaying = !mEmiters.empty();
}

void CParticleEffect::Stop(int flags) {
  mPlaying = false;
  mSystem.Stop(flags);
}

void CParticleEffect::UpdateTempMatrix() {
  CBaseGeometryObject::UpdateTempMatrix();
  // Each emitter keeps its own offset from the effect's position as the effect moves.
  for (auto& e : mEmiters) mSystem.SetEmiterPosition(e.id, mPosition + e.offset);
  mSystem.SetWorldMatrix3D(mLocation * mWorld);
}

void CParticleEffect::SetAlpha(float alpha) {
  CBaseGeometryObject::SetAlpha(alpha);
  mSystem.SetAlpha(alpha);
}

void CParticleEffect::SetVisible(int visible) {
  CBaseGeometryObject::SetVisible(visible);
  mSystem.SetVisible(visible);
}

void CParticleEffect::Step(float dt) {
  if (mPlaying) {
    mTime += dt;
    // The overshoot carries into the next run: with a duration of 2, a time of 1.9 and a dt of
    // 0.3, the new run starts at 0.2. At most one restart happens per step.
    if (mDuration > 0 && mTime >= mDuration) {
      if (mInfinity) {
        // The next run starts where this one ends; particles in the air stay.
        mTime -= mDuration;
        for (auto& e : mEmiters) {
          mSystem.SetEmiterState(e.id, qvxgame::EMITER_END, 1);
          // The new id replaces the ended emitter's, so later position updates reach the new one.
          e.id = mSystem.AddEmiter(e.info, mPosition + e.offset, e.start);
        }
      } else {
        mPlaying = false;
        mSystem.Stop(0);
      }
    }
  }
  // Runs even when mPlaying is false, so the system still receives time after a stop.
  mSystem.Update(dt, nullptr);
}

long CParticleEffect::Update(float dt, qvxgame::CMouseCursor*) {
  if (mSynchronised)
    mPendingDt += dt;
  else
    Step(dt);
  return 0;
}

// A synchronised effect takes the time gathered since the last Render as one step: two updates of
// 0.25 give a Step of 0.5. Resetting the sum keeps a second Render from spending it again.
long CParticleEffect::Render() {
  if (mSynchronised) {
    Step(mPendingDt);
    mPendingDt = 0;
  }
  return mSystem.Render();
}

}  // namespace ParticleEngine
