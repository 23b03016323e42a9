/*
 * Flashes a set of lightning models at random and fades them out, together with one glow model
 * that they share. Load builds the element list from the XML, Start and Stop switch the effect,
 * and Update rolls for each bolt, lights or fades it and sets the model alphas. Render then draws
 * what is lit, in the order of the XML entries. The alpha given to a model is its own fade
 * multiplied by the scene alpha, so Update and SetAlpha both have to apply that product.
 */
#include "Objects/MolniiElektr.h"

#include <algorithm>

#include "Globals.h"
#include "Helpers.h"
#include "Objects/EffectKeys.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/StaticObject3D.h"

using namespace effectkeys;

CMolniiElektr::CMolniiElektr(qvxgame::CGameCore* core) : CBaseEffect(core) {}

// The qualified name calls this class's own Release without virtual dispatch, since derived parts
// are already gone by now.
CMolniiElektr::~CMolniiElektr() { CMolniiElektr::Release(0); }

void CMolniiElektr::ResetMembers() {
  mElements.clear();
  mGlow.reset();
  mSpeedUnv = mSpeedUnvZasv = 1;
  mGlowLit = 0;
  mGlowAlpha = 0;
  mKoefRand = 0.5f;
  mCountRender = 1;
  mNameSound.clear();
  mState = 0;
  mStartState = 0;
  mSceneAlpha = 1;
}

void CMolniiElektr::Release(int flags) {
  CBaseEffect::Release(flags);
  ResetMembers();
}

// Release comes first, so settings absent from the XML get the defaults of ResetMembers and not
// those of an earlier load. A model that fails to load is skipped and the rest of the effect still
// works.
long CMolniiElektr::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  if (properties == nullptr) {
    LogError(__FILE__, __LINE__, L"Null xml element.");
    return kEffectFail;
  }
  std::wstring file = sceneFile;
  ReadText(properties, L"NameFile", file);
  ReadFloat(properties, L"speed_unv", mSpeedUnv);
  ReadFloat(properties, L"speed_unv_zasv", mSpeedUnvZasv);
  ReadFloat(properties, L"koef_rand", mKoefRand);
  ReadInt(properties, L"State", mState);
  ReadText(properties, L"NameSound", mNameSound);
  // A negative speed would make a flash grow brighter instead of fading, so it is raised to 0,
  // which leaves a lit model at full strength.
  mSpeedUnv = std::max(mSpeedUnv, 0.0f);
  mSpeedUnvZasv = std::max(mSpeedUnvZasv, 0.0f);
  mKoefRand = std::max(mKoefRand, 0.0f);
  mState = std::max(mState, 0);
  // Kept apart from mState because Stop(0) needs to know whether the data had the effect running
  // from the start.
  mStartState = mState;

  for (const TiXmlElement* c = properties->IterateChildrenElement(nullptr); c;
       c = properties->IterateChildrenElement(c)) {
    const std::wstring tag = c->ValueUtf8();
    std::wstring name;
    ReadText(c, L"NameModel", name);
    if (SameName(tag, L"Molniya")) {
      auto bolt = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
      if (!bolt->LoadModel(file, name, flags | 8, 0)) continue;
      bolt->SetAlpha(0);
      SElement e;
      e.bolt = std::move(bolt);
      mElements.push_back(std::move(e));
    } else if (SameName(tag, L"Zasvet")) {
      SElement e;
      e.isGlow = 1;
      // The entry is a place in the drawing order and owns no model. It is added before the glow
      // is loaded, so the code that walks the list has to accept a null bolt and a null mGlow. If
      // a second "Zasvet" loads, its model replaces the first.
      mElements.push_back(std::move(e));
      auto glow = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
      if (!glow->LoadModel(file, name, flags | 8, 0)) continue;
      glow->SetAlpha(0);
      std::wstring setting;
      if (ReadText(c, L"Render", setting) && glow->GetMesh()->GetCountParts() > 0)
        glow->GetMesh()->Parts()[0].renderSetting = setting;
      ReadInt(c, L"CountRender", mCountRender);
      mGlow = std::move(glow);
    }
  }
  UpdateTempMatrix();
  return 0;
}

void CMolniiElektr::Darken() {
  for (SElement& e : mElements) {
    e.alpha = 0;
    e.lit = 0;
    if (e.bolt) e.bolt->SetAlpha(0);
  }
  mGlowAlpha = 0;
  mGlowLit = 0;
  if (mGlow) mGlow->SetAlpha(0);
}

// Without force, a call on a running effect changes nothing, so flashes under way are not cut off.
void CMolniiElektr::Start(bool force) {
  if (!force && mState == 1) return;
  Darken();
  mState = 1;
}

// For an effect loaded with State 1, Stop(0) just darkens the models and leaves mState alone; it
// does not restart one that another mode has stopped.
void CMolniiElektr::Stop(int mode) {
  Darken();
  // The scene resets every entry with Stop(0) at the start of each visit:
  // sparks the data starts running go on running after it.
  if (mode == 0 && mStartState == 1) return;
  mState = 0;
}

long CMolniiElektr::Update(float dt, qvxgame::CMouseCursor*) {
  if (mState != 1) return 0;
  bool flashed = false;
  qvxgame::CGameSoundSystem* sound = SoundOf(CoreOf(GetGameCore()));
  for (SElement& e : mElements) {
    if (!e.bolt) continue;
    const float r = RandomUnit();
    // A higher mKoefRand makes flashes rarer: with 0.5, a roll of 0.7 flashes and 0.3 lets the
    // bolt fade. The roll is made once per update whatever dt is, so the flash rate follows the
    // frame rate.
    if (mKoefRand < r) {
      flashed = true;
      e.alpha = 1;
      e.lit = 1;
      e.bolt->SetAlpha(mSceneAlpha);
      if (!mNameSound.empty() && sound) sound->PlaySound(mNameSound, 0.0f, 1);
    } else if (e.lit) {
      // With a speed of 2 and dt of 0.1 the alpha falls from 1 to 0.8, and the bolt is dark after
      // half a second. Clearing lit at 0 takes it out of Render.
      e.alpha -= dt * mSpeedUnv;
      if (e.alpha <= 0) {
        e.alpha = 0;
        e.lit = 0;
      }
      e.bolt->SetAlpha(mSceneAlpha * e.alpha);
    }
  }
  // The glow restarts at full strength if at least one bolt flashed in this update, and otherwise
  // fades at its own speed.
  if (flashed) {
    mGlowLit = 1;
    mGlowAlpha = 1;
    if (mGlow) mGlow->SetAlpha(mSceneAlpha);
  } else if (mGlowLit) {
    mGlowAlpha -= dt * mSpeedUnvZasv;
    if (mGlowAlpha <= 0) {
      mGlowAlpha = 0;
      mGlowLit = 0;
    }
    if (mGlow) mGlow->SetAlpha(mSceneAlpha * mGlowAlpha);
  }
  return 0;
}

long CMolniiElektr::Render() {
  if (mState != 1) return 0;
  for (const SElement& e : mElements) {
    if (e.isGlow) {
      if (mGlowLit && mGlow)
        for (int i = 0; i < mCountRender; ++i) mGlow->Render();
    } else if (e.lit && e.bolt) {
      e.bolt->Render();
    }
  }
  return 0;
}

// While the effect is stopped the value is just stored, and the next flash picks it up. While it
// runs, lit models are updated at once without disturbing their fades.
void CMolniiElektr::SetAlpha(float alpha) {
  mSceneAlpha = std::clamp(alpha, 0.0f, 1.0f);
  if (mState != 1) return;
  for (SElement& e : mElements)
    if (e.lit && e.bolt) e.bolt->SetAlpha(e.alpha * mSceneAlpha);
  if (mGlowLit && mGlow) mGlow->SetAlpha(mGlowAlpha * mSceneAlpha);
}

// Appends to names without clearing it, so the caller's earlier entries stay.
void CMolniiElektr::GetModelNames(std::vector<std::wstring>& names) {
  for (const SElement& e : mElements)
    if (e.bolt) names.push_back(e.bolt->GetName());
  if (mGlow) names.push_back(mGlow->GetName());
}

int CMolniiElektr::Load(int flags) {
  for (SElement& e : mElements)
    if (e.bolt) e.bolt->Load(flags);
  if (mGlow) mGlow->Load(flags);
  return 1;
}

int CMolniiElektr::UnLoad(int flags) {
  for (SElement& e : mElements)
    if (e.bolt) e.bolt->UnLoad(flags);
  if (mGlow) mGlow->UnLoad(flags);
  return 1;
}

void CMolniiElektr::LoadTransformForMesh() {
  for (SElement& e : mElements)
    if (e.bolt) e.bolt->LoadTransformForMesh();
  if (mGlow) mGlow->LoadTransformForMesh();
  CBaseEffect::LoadTransformForMesh();
}

// The base goes first because the models are then given the matrix from GetTempMatrix().
void CMolniiElektr::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  for (SElement& e : mElements)
    if (e.bolt) e.bolt->SetWorldMatrix3D(GetTempMatrix());
  if (mGlow) mGlow->SetWorldMatrix3D(GetTempMatrix());
}
