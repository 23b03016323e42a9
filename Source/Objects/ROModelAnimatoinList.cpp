/*
 * Shows a still model and, after random pauses, plays one of a list of animations in its place.
 * mCurrent holds the state: -1 means resting, and another value is the index of the animation
 * being shown. Update counts the pause down, starts a random animation and returns to rest when it
 * ends, while PlayClickAnimation starts the chosen one at once. mAnims and mNames are parallel
 * lists, so an index must mean the same entry in both.
 */
#include "Objects/ROModelAnimatoinList.h"

#include "Helpers.h"
#include "Objects/EffectKeys.h"
#include "qvxcore/Random.h"
#include "qvxgame/AnimModelManager.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/ModelAnimation3D.h"
#include "qvxgame/StaticObject3D.h"

using namespace effectkeys;

CROModelAnimatoinList::CROModelAnimatoinList(qvxgame::CGameCore* core) : CBaseEffect(core) {}

CROModelAnimatoinList::~CROModelAnimatoinList() { CROModelAnimatoinList::Release(0); }

void CROModelAnimatoinList::Release(int flags) {
  mModel.reset();
  mAnims.clear();
  mNames.clear();
  mCurrent = -1;
  mClickMode = 0;
  mClickIndex = 0;
  mStopped = 0;
  mIdleTimer = 0;
  CBaseEffect::Release(flags);
}

// Null is returned both for an index out of range, including -1, and for an animation that failed
// to load, so callers need a single test.
qvxgame::CModelAnimation3D* CROModelAnimatoinList::GetAnimation(int i) const {
  return i >= 0 && i < GetCount() ? mAnims[static_cast<size_t>(i)].get() : nullptr;
}

// Gives a random pause between the two limits: with mT1 at 2, mT2 at 6 and a draw of 0.25 it is 3.
float CROModelAnimatoinList::IdleTime() const { return mT1 + (mT2 - mT1) * RandomUnit(); }

long CROModelAnimatoinList::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  if (properties == nullptr) return kEffectFail;
  int smooth = 0;
  ReadInt(properties, L"Smooth", smooth);
  bool placed = false;
  qvxmath::Vec3 position;
  std::wstring posName;
  if (ReadText(Child(properties, L"Pos"), L"NameModel", posName)) {
    qvxmath::Mat4 m;
    if (GetMatrixTransform(sceneFile, posName, m)) {
      placed = true;
      // Only the translation row of the named object's transform is used; its rotation and scale
      // are ignored.
      position = qvxmath::Vec3(m(3, 0), m(3, 1), m(3, 2));
    }
  }
  if (const TiXmlElement* model = Child(properties, L"Model")) {
    std::wstring name, file = sceneFile;
    ReadText(model, L"FileModel", file);
    ReadFloat(model, L"T1", mT1);
    ReadFloat(model, L"T2", mT2);
    if (ReadText(model, L"NameModel", name)) {
      mModel = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
      if (!mModel->LoadModel(file, name, flags | 8, 0)) mModel.reset();
    }
  }
  qvxgame::CGameCore* core = CoreOf(GetGameCore());
  qvxgame::CAnimModelManager* manager = core ? core->GetAnimModelManager() : nullptr;
  for (const TiXmlElement* a = properties->IterateChildrenElementUpper(std::wstring_view(L"Anim"), nullptr); a;
       a = properties->IterateChildrenElementUpper(std::wstring_view(L"Anim"), a)) {
    std::wstring name, file;
    ReadText(a, L"Name", name);
    // The file goes to the manager before the animation is requested by name below.
    if (ReadText(a, L"File", file) && manager) manager->Load(file);
    int click = 0;
    if (ReadInt(a, L"Click", click) && click != 0) {
      mClickMode = click;
      // The count before the entry is added is the index it will get. If several entries set
      // Click, the last one wins.
      mClickIndex = GetCount();
    }
    auto anim = std::make_unique<qvxgame::CModelAnimation3D>(core);
    if (!anim->LoadAnimation(name, 3, 0)) anim.reset();
    // A failed animation is stored as null instead of being skipped, which keeps its index in step
    // with mNames and mClickIndex.
    mAnims.push_back(std::move(anim));
    mNames.push_back(name);
  }
  // The Smooth setting is applied together with the position, so it has no effect unless Pos was
  // resolved.
  if (placed) {
    if (mModel) {
      mModel->SetPosition3D(position);
      mModel->SetRender2D(smooth == 0);
    }
    for (auto& anim : mAnims)
      if (anim) {
        anim->SetPosition3D(position);
        anim->SetRender2D(smooth == 0);
      }
  }
  return 0;
}

// The new pause is drawn right away but does not run down during playback, because Update counts
// it only at rest. A non-null animation also proves that the index is valid for mNames.
void CROModelAnimatoinList::PlayClickAnimation() {
  mCurrent = mClickIndex;
  mIdleTimer = IdleTime();
  if (qvxgame::CModelAnimation3D* anim = GetAnimation(mCurrent))
    anim->Play(mNames[static_cast<size_t>(mCurrent)], true, false, 0.0f, nullptr, nullptr);
}

// Modes other than 2 are ignored. The flag makes Update return at once, and Release clears it.
void CROModelAnimatoinList::Stop(int mode) {
  if (mode != 2) return;
  mStopped = 1;
  for (auto& anim : mAnims)
    if (anim) anim->Stop(0);
}

long CROModelAnimatoinList::Update(float dt, qvxgame::CMouseCursor* cursor) {
  if (mStopped) return 0;
  if (mCurrent != -1) {
    qvxgame::CModelAnimation3D* anim = GetAnimation(mCurrent);
    if (anim == nullptr) return 0;
    anim->Update(dt, cursor);
    // Going back to -1 makes Render show the still model again, and the pause starts counting on
    // the next Update.
    if (!anim->IsPlay()) mCurrent = -1;
    return 0;
  }
  mIdleTimer -= dt;
  // The count is tested before it is used as a divisor, so an empty list never starts anything.
  if (mIdleTimer < 0 && GetCount() > 0) {
    mIdleTimer = IdleTime();
    int choice = qvxcore::Rand() % GetCount();
    // Mode 2 keeps the click animation out of the random choice: with three entries and click
    // index 1, only 0 or 2 can come up. With a single entry the redraw loop would never end, hence
    // the test on the count.
    if (mClickMode == 2 && GetCount() > 1)
      while (choice == mClickIndex) choice = qvxcore::Rand() % GetCount();
    mCurrent = choice;
    if (qvxgame::CModelAnimation3D* anim = GetAnimation(choice))
      anim->Play(mNames[static_cast<size_t>(choice)], true, false, 0.0f, nullptr, nullptr);
  }
  return 0;
}

long CROModelAnimatoinList::Render() {
  // The animation replaces the still model while it plays; the two are not drawn together.
  if (mCurrent == -1) return mModel ? mModel->Render() : 0;
  qvxgame::CModelAnimation3D* anim = GetAnimation(mCurrent);
  return anim ? anim->Render() : 0;
}

void CROModelAnimatoinList::SetAlpha(float alpha) {
  CBaseEffect::SetAlpha(alpha);
  if (mModel) mModel->SetAlpha(alpha);
  for (auto& anim : mAnims)
    if (anim) anim->SetAlpha(alpha);
}

int CROModelAnimatoinList::Load(int flags) {
  if (mModel) return mModel->Load(flags);
  for (auto& anim : mAnims)
    if (anim) anim->Load(flags);
  mIdleTimer = IdleTime() * RandomUnit();
  mCurrent = -1;
  return 1;
}

int CROModelAnimatoinList::UnLoad(int flags) {
  if (mModel) return mModel->UnLoad(flags);
  for (auto& anim : mAnims)
    if (anim) anim->UnLoad(flags);
  return 1;
}

void CROModelAnimatoinList::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  if (mModel) mModel->SetWorldMatrix3D(GetTempMatrix());
  // Animations that are not playing get the matrix too, so one that starts later is already in
  // place.
  for (auto& anim : mAnims)
    if (anim) anim->SetWorldMatrix3D(GetTempMatrix());
}

void CROModelAnimatoinList::GetModelNames(std::vector<std::wstring>& names) {
  names.clear();
  if (mModel) names.push_back(mModel->GetName());
}
