/*
 * Has the player drag loose items about until none of them lies over four fixed points. Each
 * update steps the items' motion, then their dragging, then tests the hit areas against the
 * points; the first update that finds no point covered runs the win action and sets mDone. From
 * then on only the motion is stepped. The start action binds the items afresh and, when the story
 * flag is already set, moves those near the key centre aside; the skip action pushes such items
 * away instead.
 */
#include "Levels/Level_48_1.h"

#include "Levels/SceneScript.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

using qvxmath::Vec3;

namespace {
const wchar_t kAnchor[] = L"A_PuhLetaet_01";
const wchar_t kWin[] = L"a_Back_48_1_complete";
// Where the flag puts an object of the key zone, and the skip's push.
constexpr float kAside = 150.0f;
constexpr float kSkipPush = 9000.0f;
}  // namespace

const Vec3 CLevel_48_1::kKeyPoints[4] = {
    {-328.0f, 0.0f, -118.0f}, {-288.0f, 0.0f, -124.0f}, {-262.0f, 0.0f, -129.0f}, {-320.0f, 0.0f, -113.0f}};

const SPhysPredmet::SConstants CLevel_48_1::kPhysics = {
    /*Step*/ 0.03f,
    /*FlingFactor*/ 300.0f,
    /*NeighbourRadiusSq*/ 5000.0f,
    /*VelocityDecay*/ 0.845f,
    /*PushDecay*/ 0.8f,
    /*FlingSound*/ false,
    /*BounceFactor*/ 0.0f,
    /*BorderSkip*/ 0,
    /*OpenWater*/ {},
    /*Flat*/ true};

CLevel_48_1::CLevel_48_1() { mItems.Constants = &kPhysics; }

bool CLevel_48_1::KeyCovered(const qvxgame::CTriangleObject3D* area) {
  if (!area) return false;
  for (const Vec3& p : kKeyPoints)
    if (IsHit(area, p)) return true;
  return false;
}

bool CLevel_48_1::InKeyZone(const SPhysPredmet& item) {
  const Vec3 p = item.GetPlanePosition();
  // Distance is measured in the x-z plane and compared squared, so kKeyZoneSq is a squared radius.
  const float dx = p.x - kKeyX, dz = p.z - kKeyZ;
  return dx * dx + dz * dz < kKeyZoneSq;
}

void CLevel_48_1::BindKeyItems() {
  mItems.Items.assign(kItems, SPhysPredmet());
  for (int e = 0; e < kItems; ++e) {
    // Numbers run backwards: entry 0 takes number kItems and the last entry takes number 1.
    const int n = kItems - e;
    SPhysPredmet& item = mItems.Items[static_cast<size_t>(e)];
    item.SetModel(dynamic_cast<qvxgame::CStaticObject3D*>(GetObjectByName(SeriesName(L"S_Predmet_%.2d", n))));
    if (const SBackObject* entry = GetEntry(GetTriangleIndex(SeriesName(L"T_Predmet_%.2d", n))))
      item.SetHitModel(entry->Triangle);
    item.ClearMotion();
  }
}

int CLevel_48_1::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetObjectCustomRender(kAnchor, 1);
    mDone = mSkipMode = 0;
    mItems.AnyDragged = 0;
    BindKeyItems();
    if (StoryFlag(L"find", L"B48Klyuch") == 1) {
      mDone = 1;
      for (SPhysPredmet& item : mItems.Items) {
        if (!InKeyZone(item)) continue;
        const Vec3 p = item.GetPlanePosition();
        // An item at kKeyX + 10 ends at kKeyX + 160 and one at kKeyX - 10 at kKeyX - 160; one
        // exactly on kKeyX goes to the smaller side.
        item.SetPosition(Vec3(p.x > kKeyX ? p.x + kAside : p.x - kAside, 0.0f, p.z));
      }
    }
  }
  if (IsActionName(name, L"a_skip")) {
    mSkipMode = 1;
    // With mDone set OnUpdate keeps stepping the motion, so the pushes play out, but it no longer
    // handles dragging or runs the win action.
    mDone = 1;
    for (SPhysPredmet& item : mItems.Items)
      if (InKeyZone(item)) item.SetPush(item.GetPlanePosition().x > kKeyX ? kSkipPush : -kSkipPush, 0.0f, 0.0f);
  }
  return 1;
}

void CLevel_48_1::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (mDone) {
    StepPondItems(dt);
  } else if (cursor) {
    StepPondItems(dt);
    for (size_t i = mItems.Items.size(); i-- > 0;) mItems.Items[i].UpdateDrag(dt, cursor, mItems);
    bool covered = false;
    for (const SPhysPredmet& item : mItems.Items)
      if (KeyCovered(item.HitArea)) {
        covered = true;
        break;
      }
    if (!covered) {
      RunSceneAction(*this, kWin);
      mDone = 1;
    }
  }
  CBaseLevel::OnUpdate(dt, cursor);
}
