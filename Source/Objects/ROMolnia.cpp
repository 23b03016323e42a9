/*
 * Produces lightning: at random intervals a sound is played and a group of models flashes through
 * a few short phases. Load by properties reads the timing, sounds and models, and draws the first
 * period. Update runs mTimer and sets it to zero at each strike, and Render derives the whole
 * flash from that timer alone. Times are in timer units, which mTimeKoef makes faster or slower
 * than real time.
 */
#include "Objects/ROMolnia.h"

#include <algorithm>

#include "Helpers.h"
#include "Objects/EffectKeys.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Random.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/StaticObject3D.h"

using namespace effectkeys;

namespace {
constexpr int kKeyL = 76;
}

CROMolnia::CROMolnia(qvxgame::CGameCore* core) : CBaseEffect(core) {}

CROMolnia::~CROMolnia() { CROMolnia::Release(0); }

void CROMolnia::Release(int flags) {
  mFlashes.clear();
  mSounds.clear();
  CBaseEffect::Release(flags);
}

long CROMolnia::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  if (properties == nullptr) return kEffectFail;
  if (const TiXmlElement* base = Child(properties, L"BaseProperties")) {
    ReadFloat(base, L"Time1", mTime1);
    ReadFloat(base, L"Time2", mTime2);
    ReadFloat(base, L"Alpha1", mAlpha1);
    ReadFloat(base, L"Alpha2", mAlpha2);
    ReadFloat(base, L"TimeKoef", mTimeKoef);
  }
  for (const TiXmlElement* s = properties->IterateChildrenElementUpper(std::wstring_view(L"Sound"), nullptr); s;
       s = properties->IterateChildrenElementUpper(std::wstring_view(L"Sound"), s)) {
    std::wstring name;
    if (ReadText(s, L"File", name)) mSounds.push_back(name);
  }
  for (const TiXmlElement* o = properties->IterateChildrenElementUpper(std::wstring_view(L"Obj"), nullptr); o;
       o = properties->IterateChildrenElementUpper(std::wstring_view(L"Obj"), o)) {
    SFlash flash;
    std::wstring name, type;
    if (ReadText(o, L"Model", name)) {
      flash.model = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
      if (!flash.model->LoadModel(sceneFile, name, flags | 8, 0)) flash.model.reset();
    }
    // Every part of an overlay model gets the overlay render setting, which needs a loaded mesh,
    // hence the test for the model.
    if (ReadText(o, L"Type", type) && SameName(type, L"Overlay") && flash.model) {
      for (auto& part : flash.model->GetMesh()->Parts()) part.renderSetting = L"MT_TEXTURE_ALPHA_SMOOTH_OVERLAY";
      flash.model->SetRender2D(false);
    }
    ReadFloat(o, L"Alpha", flash.alpha);
    ReadInt(o, L"IsMoln", flash.isMoln);
    // An entry whose model failed is still kept, because Render treats the entry at index 3
    // differently and skipping one would shift the rest.
    mFlashes.push_back(std::move(flash));
  }
  // A strike period that is not positive would strike on every frame.
  mPeriod = AtLeastMinDuration(mTime1 + RandomUnit() * (mTime2 - mTime1));
  // The timer starts at a random point of the period, so the wait for the first strike varies.
  mTimer = RandomUnit() * mPeriod;
  mStrikeAlpha = mAlpha1 + RandomUnit() * (mAlpha2 - mAlpha1);
  UpdateTempMatrix();
  return 0;
}

// The list must not be empty, since its size is the divisor; the caller checks this first.
std::wstring CROMolnia::PickSound() const { return mSounds[static_cast<size_t>(qvxcore::Rand()) % mSounds.size()]; }

long CROMolnia::Update(float dt, qvxgame::CMouseCursor*) {
  const float s = mTimeKoef * dt;
  qvxgame::CGameCore* core = CoreOf(GetGameCore());
  // Holding the timer at the period makes the step added below push it over, so the key sets off a
  // strike at once. It works only when there are sounds.
  if (core && core->GetInput() && core->GetInput()->IsVKey(kKeyL, 4) && !mSounds.empty()) mTimer = mPeriod;
  mTimer += s;
  if (mPeriod < mTimer) {
    if (!mSounds.empty() && core && core->GetSound()) core->GetSound()->PlaySound(PickSound(), 0.0f, 1);
    // Zero starts the flash in Render. The next period and the strength of this strike are drawn
    // at the same moment; times of 5 and 15 with a draw of 0.3 give a period of 8.
    mTimer = 0;
    mPeriod = AtLeastMinDuration(mTime1 + RandomUnit() * (mTime2 - mTime1));
    mStrikeAlpha = mAlpha1 + RandomUnit() * (mAlpha2 - mAlpha1);
  }
  return 0;
}

// The phases overlap, so a model can be drawn more than once in a frame. After 0.8 nothing is
// drawn until the next strike.
long CROMolnia::Render() {
  const float t = mTimer;
  auto draw = [](qvxgame::CStaticObject3D* model, float alpha) {
    model->SetAlpha(alpha);
    model->Render();
  };
  if (t < 0.2f)
    for (SFlash& f : mFlashes)
      if (f.model) draw(f.model.get(), mEffectAlpha);
  float v = t;
  if (t < 0.43f) {
    const float u = t / 0.43f;
    // From here v is the fraction of this phase, not the time. The window tested further down
    // therefore opens twice, for t from about 0.185 to 0.245 and again from 0.43 to 0.57.
    v = u;
    const float f0 = 4.0f * u * (1.0f - u);
    for (size_t i = 0; i < mFlashes.size(); ++i) {
      SFlash& f = mFlashes[i];
      if (!f.model) continue;
      // The entry at index 3 brightens twice as fast and is held at 1: at u = 0.25 the others have
      // 0.75, while it has 1.5 cut to 1.
      const float f1 = std::min(1.0f, i == 3 ? 2.0f * f0 : f0);
      draw(f.model.get(), f1 * f.alpha * mStrikeAlpha * mEffectAlpha);
    }
  }
  if (0.43f < v && v < 0.57f) {
    const float w = (v - 0.43f) / 0.14f;
    // Rises from 0 to 1 in the middle of the window, at v = 0.5, and falls back to 0.
    const float g = 4.0f * w * (1.0f - w);
    for (SFlash& f : mFlashes)
      if (f.model) draw(f.model.get(), g * f.alpha * mStrikeAlpha * mEffectAlpha);
  }
  if (0.57f < t && t < 0.8f) {
    // An afterglow for the entries marked isMoln, falling in a straight line from 0.5 to 0; at t =
    // 0.685 it is 0.25.
    const float h = (1.0f - (t - 0.57f) / 0.23f) * 0.5f;
    for (SFlash& f : mFlashes)
      if (f.model && f.isMoln) draw(f.model.get(), h * f.alpha * mStrikeAlpha * mEffectAlpha);
  }
  return 0;
}

// The value is only stored, because Render sets each model's alpha just before drawing it.
void CROMolnia::SetAlpha(float alpha) { mEffectAlpha = alpha; }

void CROMolnia::GetModelNames(std::vector<std::wstring>& names) {
  names.clear();
  for (const SFlash& f : mFlashes)
    if (f.model) names.push_back(f.model->GetName());
}

int CROMolnia::Load(int flags) {
  for (SFlash& f : mFlashes)
    if (f.model) f.model->Load(flags);
  return 1;
}

int CROMolnia::UnLoad(int flags) {
  for (SFlash& f : mFlashes)
    if (f.model) f.model->UnLoad(flags);
  qvxgame::CGameCore* core = CoreOf(GetGameCore());
  // The sound that was picked is not remembered, so all of them are stopped.
  if (core && core->GetSound())
    for (const std::wstring& s : mSounds) core->GetSound()->StopSound(s, 0.5f);
  return 1;
}

void CROMolnia::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  for (SFlash& f : mFlashes)
    if (f.model) f.model->SetWorldMatrix3D(GetTempMatrix());
}
