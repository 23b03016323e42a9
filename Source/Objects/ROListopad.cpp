/*
 * Drives a fixed number of leaves across a 1024 by 768 area, swinging and turning as they go. Load
 * by properties reads the settings, loads up to kMaxModels leaf models and creates the leaves.
 * Respawn gives a leaf its random path and look, Update moves it along that path until its
 * crossing time is used up, and Render draws it. Leaves hold plain pointers into mModels and share
 * those models, so a model must outlive the leaves that point to it.
 */
#include "Objects/ROListopad.h"

#include <cmath>
#include <cstdio>

#include "Helpers.h"
#include "Levels/Pieces/SceneMath.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/Random.h"
#include "qvxgame/StaticObject3D.h"

namespace {

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}
void ReadFloat(const TiXmlElement* e, const wchar_t* name, float& out) {
  if (const TiXmlAttribute* a = Attr(e, name)) out = a->FloatValue();
}

}  // namespace

// The base gets a null core, so the models are built from mCore instead. The identity matrix gives
// Render a zero offset to begin with.
CROListopad::CROListopad(qvxgame::CGameCore* core) : CBaseEffect(nullptr), mCore(core) {
  qvxmath::Mat4Identity(mLocationKept);
}

CROListopad::~CROListopad() { CROListopad::Release(0); }

// Models and leaves go together, because each leaf points at one of the models.
void CROListopad::Release(int flags) {
  for (auto& m : mModels) m.reset();
  mCount = 0;
  mLeaves.clear();
  CBaseEffect::Release(flags);
}

long CROListopad::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  if (!properties) {
    qvxcore::InitError(L"Null xml element.");
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
    return kEffectFail;
  }
  mNum = 100;
  if (const TiXmlAttribute* a = Attr(properties, L"Num")) mNum = a->IntValue();
  // A negative count would turn into a huge size when the leaves are allocated.
  if (mNum < 0) mNum = 0;
  ReadFloat(properties, L"Scale", mScaleBase);
  ReadFloat(properties, L"AddScale", mAddScale);
  ReadFloat(properties, L"R", mR);
  ReadFloat(properties, L"AddR", mAddR);
  ReadFloat(properties, L"Margin", mMargin);
  ReadFloat(properties, L"Razmah", mRazmah);
  ReadFloat(properties, L"Rot3D", mRot3D);
  ReadFloat(properties, L"Alpha", mOwnAlpha);
  float vx = 0.0f, vy = -100.0f, dAngle = 1.0f;
  ReadFloat(properties, L"vx", vx);
  ReadFloat(properties, L"vy", vy);
  ReadFloat(properties, L"dAngle", dAngle);
  // The attribute vy feeds the z axis, since leaves travel in the xz plane. The two velocities are
  // the edges of a fan, each turned by half of dAngle from the middle, and Respawn blends between
  // them.
  mVelocity1 = qvxmath::Vec3(vx, 0.0f, vy);
  mVelocity2 = mVelocity1;
  RotateVec3Y(mVelocity1, -dAngle * 0.5f);
  RotateVec3Y(mVelocity2, dAngle * 0.5f);

  std::wstring file = sceneFile;
  if (const TiXmlAttribute* a = Attr(properties, L"File")) file = a->ValueUtf8();
  if (file.empty()) {
    qvxcore::InitError(L"ROListopad: no model file");
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
    return kEffectFail;
  }
  for (int i = 1; i <= kMaxModels; ++i) {
    wchar_t key[8];
    std::swprintf(key, 8, L"M%i", i);
    const TiXmlAttribute* a = Attr(properties, key);
    // Reading stops at the first missing key, so M1, M2 and M4 load only two models. One model
    // that fails to load cancels the whole effect.
    if (!a) break;
    const std::wstring name = a->ValueUtf8();
    auto model = std::make_unique<qvxgame::CStaticObject3D>(mCore);
    if (!model->LoadModel(file, name.c_str(), flags | 8, 0)) {
      qvxcore::InitError(L"ROListopad failed load model %s", name.c_str());
      qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
      qvxcore::AddDebugWarning();
      Release(0);
      return kEffectFail;
    }
    model->SetRender2D(false);
    model->SetAlpha(mOwnAlpha);
    mModels[mCount++] = std::move(model);
  }
  // Without a single leaf model there is nothing a leaf could be drawn
  // with: the effect is refused rather than left drawing nothing.
  if (mCount == 0) {
    qvxcore::InitError(L"ROListopad: no leaf model (M1)");
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugWarning();
    return kEffectFail;
  }
  // This must come after the check on mCount, because Respawn takes a remainder by it. Random ages
  // spread the first leaves along their paths instead of starting them all at the edge.
  mLeaves.assign(static_cast<size_t>(mNum), SLeaf());
  for (SLeaf& leaf : mLeaves) Respawn(leaf, true);
  return 0;
}

void CROListopad::Respawn(SLeaf& leaf, bool randomAge) {
  float r = RandomUnit();
  // Squaring the draw favours small leaves: with a base of 1, an addition of 2 and a draw of 0.5,
  // the scale is 1.5 rather than 2.
  leaf.scale = mScaleBase + mAddScale * r * r;
  leaf.model = mModels[qvxcore::Rand() % mCount].get();
  leaf.swingRadius = (mR + mAddR * RandomUnit()) * leaf.scale;
  leaf.swingWidth = mRazmah + 0.2f * RandomUnit();
  leaf.turnAmplitude = RandomUnit() + 0.5f;
  const float rate = 2.0f * RandomUnit();
  // The random sign makes some leaves swing the opposite way first.
  leaf.swingRate = (qvxcore::Rand() % 2) ? rate : -rate;

  r = RandomUnit();
  leaf.velocity = mVelocity1 * r + mVelocity2 * (1.0f - r);
  const float ax = std::fabs(leaf.velocity.x), az = std::fabs(leaf.velocity.z);
  // The faster axis decides how long the crossing takes, with the margin counted on both sides. A
  // velocity of (0, 0, -100) and a margin of 50 give 868 / 100 = 8.68.
  if (az < ax)
    leaf.crossingTime = std::fabs((2.0f * mMargin + 1024.0f) / leaf.velocity.x);
  else
    leaf.crossingTime = std::fabs((2.0f * mMargin + 768.0f) / leaf.velocity.z);
  // A leaf that does not move would never cross: it is shown for no time.
  if (!std::isfinite(leaf.crossingTime)) leaf.crossingTime = 0.0f;

  float x, z;
  const float sum = ax + az;
  // The starting edge is drawn in proportion to speed. For a velocity of (30, 0, -90) the ratio is
  // 0.25, so a draw above 0.25 starts the leaf on a z edge. Testing the sum first avoids 0 / 0 for
  // a still leaf.
  if (sum > 0.0f && RandomUnit() > ax / sum) {
    x = (0.5f - RandomUnit()) * 1024.0f;
    z = mMargin + 384.0f + mR;
  } else {
    x = mMargin + 512.0f;
    z = (0.5f - RandomUnit()) * 768.0f + mR;
  }
  // Positions are built on the positive side, then mirrored for a positive velocity so that the
  // leaf enters against its direction of travel.
  if (leaf.velocity.z > 0.0f) z = -z;
  if (leaf.velocity.x > 0.0f) x = -x;
  leaf.start = qvxmath::Vec3(x, 0.0f, z);
  // Even with a random age the position is still the start point; the next Update works out the
  // real one.
  leaf.position = leaf.start;
  leaf.turn = 0.0f;
  leaf.age = randomAge ? leaf.crossingTime * RandomUnit() : 0.0f;
}

long CROListopad::Update(float dt, qvxgame::CMouseCursor*) {
  for (SLeaf& leaf : mLeaves) {
    if (leaf.age < leaf.crossingTime) {
      leaf.age += dt;
      // Everything is computed from the age instead of being added up frame by frame, so no error
      // builds up.
      const float q = std::sin(leaf.age * leaf.swingRate);
      leaf.turn = q * leaf.turnAmplitude;
      const float w = q * leaf.swingWidth;
      // The swing follows an arc that begins with no offset. With w = 0.5 and a radius of 10 it
      // adds about 4.8 in x and 1.2 in z.
      leaf.position = leaf.start + leaf.velocity * leaf.age +
                      qvxmath::Vec3(std::sin(w), 0.0f, 1.0f - std::cos(w)) * leaf.swingRadius;
    } else {
      Respawn(leaf, false);
    }
  }
  return 0;
}

long CROListopad::Render() {
  const qvxmath::Vec3 offset(mLocationKept(3, 0), mLocationKept(3, 1), mLocationKept(3, 2));
  for (const SLeaf& leaf : mLeaves) {
    // A leaf past its time stays hidden until the next Update respawns it.
    if (!(leaf.age < leaf.crossingTime) || !leaf.model) continue;
    const float c = std::cos(leaf.turn), s = std::sin(leaf.turn);
    qvxmath::Vec3 direction(c, 0.0f, s);
    qvxmath::Vec3 up(0.0f, 1.0f, 0.0f);
    if (mRot3D != 0.0f) {
      // The tilt turns the leaf about its own long axis after the turn.
      const float a = mRot3D * leaf.turn;
      const float ca = std::cos(a), sa = std::sin(a);
      // up = (0, ca, sa) turned by the turn about the vertical axis.
      up = qvxmath::Vec3(-sa * s, ca, sa * c);
    }
    // Several leaves may share one model, so its whole placement is set again just before each
    // draw.
    leaf.model->SetDirection3D(direction, up);
    leaf.model->SetScale(leaf.scale * 0.5f);
    leaf.model->SetPosition3D(offset + leaf.position);
    leaf.model->Render();
  }
  return 0;
}

void CROListopad::SetAlpha(float alpha) {
  mSceneAlpha = alpha;
  // The scene's alpha is multiplied by the effect's own, so 0.5 and 0.8 give the models 0.4.
  for (int i = 0; i < mCount; ++i) mModels[i]->SetAlpha(alpha * mOwnAlpha);
}

int CROListopad::Load(int flags) {
  for (int i = 0; i < mCount; ++i) mModels[i]->Load(flags);
  return 1;
}

int CROListopad::UnLoad(int flags) {
  for (int i = 0; i < mCount; ++i) mModels[i]->UnLoad(flags);
  return 1;
}

void CROListopad::SetWorldMatrix3D(const qvxmath::Mat4& world) {
  CBaseEffect::SetWorldMatrix3D(world);
  for (int i = 0; i < mCount; ++i) mModels[i]->SetWorldMatrix3D(world);
}
