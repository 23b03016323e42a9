/*
 * Runs a pond puzzle in which coins lie under floating debris and must be carried to their places.
 * BindPondObjects builds the items, coins and places when the scene starts, and OnUpdate then
 * steps the debris and lets the player clear it, pick a coin and set it down. A coin's State
 * steers it: 1 lying, 5 held, 3 gliding back, 4 flying to a place during a skip, 2 done. Names,
 * files and switches come from the STwin record, so one class serves differing scenes.
 */
#include "Levels/PondCoinLevel.h"

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "Objects/BaseEffect.h"
#include "ParticleEngine/ParticleEffect.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/PointObject3D.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

using qvxmath::Vec3;

namespace {
const wchar_t kAnchor[] = L"A_PuhLetaet_01";
const wchar_t kPondArea[] = L"T_KrugiGranica";
const wchar_t kBubble[] = L"A_puziri_effect_%.2d";

float PlaneDistanceSq(const Vec3& a, const Vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}
}  // namespace

// ---- the coin ----------------------------------------------------------------------------

void CPondCoinLevel::SMoneta::SetObjects(qvxgame::CStaticObject3D* model, qvxgame::CTriangleObject3D* area) {
  Model = model;
  HitArea = area;
}

bool CPondCoinLevel::SMoneta::TryPick(qvxgame::CMouseCursor* cursor) {
  // Only a lying coin can be picked, so one that is gliding back cannot be caught on the way.
  if (State != 1 || !HitArea || !cursor) return false;
  if (!IsHit(HitArea, cursor->GetPosition3D(1))) return false;
  // The cursor changes on hover, before any press.
  cursor->SetCursor(L"cur_vzat", 0);
  if (!MousePressed(0)) return false;
  State = 5;
  return true;
}

bool CPondCoinLevel::SMoneta::TryPlace(qvxgame::CMouseCursor* cursor, CPondCoinLevel& level) {
  if (State != 5 || !cursor) return false;
  const Vec3 p = cursor->GetPosition3D(1);
  for (int i = 0; i < kPlaces; ++i) {
    if (level.PlaceTaken(i) || PlaneDistanceSq(p, level.mPlacePositions[i]) >= PlaceRadiusSq) continue;
    cursor->SetCursor(L"cur_shesternya", 0);
    // The first free place in reach decides; without a press the coin stays in hand and no other
    // place is tried.
    if (!MousePressed(0)) return false;
    State = 2;
    // The place's own models stand in for the coin from here on, so the coin's model is hidden.
    for (qvxgame::CStaticObject3D* m : level.mPlaceModels[i])
      if (m) m->SetVisible(1);
    if (Model) Model->SetVisible(0);
    level.TakePlace(i);
    return true;
  }
  return false;
}

void CPondCoinLevel::SMoneta::MoveToPlace() {
  if (!Model || !HitArea) return;
  State = 3;
  From = Model->GetPosition3D();
  // The hit area stays put while the coin is carried, so it marks where the coin has to return.
  To = HitArea->GetPosition3D();
  T = 0.0f;
}

void CPondCoinLevel::SMoneta::MoveToPoint(const Vec3& p) {
  if (!Model) return;
  State = 4;
  From = Model->GetPosition3D();
  To = p;
  T = 0.0f;
}

void CPondCoinLevel::SMoneta::Update(float dt) {
  if (!Model || (State != 3 && State != 4)) return;
  // A move takes a quarter of a time unit: with a dt of 0.1, T goes 0.4, 0.8, 1.2 and the third
  // call ends it.
  T += 4.0f * dt;
  if (T >= 1.0f) {
    T = 0.0f;
    // Sets the exact target, as T has passed the end.
    Model->SetPosition3D(To);
    if (State == 3) {
      State = 1;
    } else {
      State = 2;
      Model->SetVisible(0);
    }
    return;
  }
  Model->SetPosition3D(From + (To - From) * T);
}

// ---- the scene ---------------------------------------------------------------------------

CPondCoinLevel::CPondCoinLevel(const STwin& twin) : mTwin(twin) { mItems.Constants = &mTwin.Physics; }
CPondCoinLevel::~CPondCoinLevel() = default;

// An index off the board counts as taken, so it is never offered to a coin.
bool CPondCoinLevel::PlaceTaken(int place) const { return place < 0 || place >= kPlaces || mPlaceTaken[place]; }
void CPondCoinLevel::TakePlace(int place) {
  if (place >= 0 && place < kPlaces) mPlaceTaken[place] = true;
}

int CPondCoinLevel::Load(int flags) {
  mBorder = std::make_unique<qvxgame::CPointObject3D>(::mGameCore);
  // A failed load leaves the pointer null; Bounce and the ripple code test for that, so the scene
  // still runs without them.
  if (!mBorder->LoadModel(mTwin.BorderFile, mTwin.BorderSet, 9, 0)) mBorder.reset();
  mRipple = std::make_unique<ParticleEngine::CParticleEffect>(::mGameCore);
  if (!mRipple->LoadEffect(mTwin.RippleFile, 0, nullptr, 11))
    mRipple.reset();
  else
    mRipple->Stop(0);
  return CBaseLevel::Load(flags);
}

int CPondCoinLevel::UnLoad(int flags) {
  // The table holds a bare pointer to the border, so it is cleared before the border is destroyed.
  mItems.Border = nullptr;
  mBorder.reset();
  mRipple.reset();
  return CBaseLevel::UnLoad(flags);
}

void CPondCoinLevel::SetPlacesVisible(int on) {
  for (auto& models : mPlaceModels)
    for (qvxgame::CStaticObject3D* m : models)
      if (m) m->SetVisible(on);
}

void CPondCoinLevel::BindPondObjects() {
  std::vector<SPhysPredmet>& items = mItems.Items;
  items.clear();
  // Indices are kept rather than pointers because items may reallocate as it grows.
  std::vector<size_t> bobbing;
  for (int n = mTwin.Debris; n >= 1; --n) {
    SPhysPredmet item;
    item.SetModel(GetStaticObject(SeriesName(L"S_Predmet_%.2d", n)));
    item.SetHitModel(GetTriangleObject(SeriesName(L"T_Predmet_%.2d", n)));
    items.push_back(item);
  }
  std::vector<size_t> extras;
  for (int n = 1; n <= mTwin.Extras; ++n) {
    SPhysPredmet item;
    // The two unbound numbers still get an item, without model or hit area, so they take a slot
    // but cannot be grabbed.
    if (n != mTwin.UnboundExtras[0] && n != mTwin.UnboundExtras[1]) {
      item.SetModel(GetStaticObject(SeriesName(mTwin.ExtraModel, n)));
      item.SetHitModel(GetTriangleObject(SeriesName(mTwin.ExtraArea, n)));
    }
    extras.push_back(items.size());
    bobbing.push_back(items.size());
    items.push_back(item);
  }
  if (mTwin.LastModel) {
    SPhysPredmet item;
    item.SetModel(GetStaticObject(mTwin.LastModel));
    item.SetHitModel(GetTriangleObject(mTwin.LastArea));
    bobbing.push_back(items.size());
    items.push_back(item);
  }
  // Has to come before the Bobbing flags are set below, because it clears them.
  for (SPhysPredmet& item : items) item.Randomize(mItems);
  // A negative height means the extras stay at the height of their models.
  if (mTwin.ExtraHeight >= 0.0f)
    for (size_t i : extras) {
      SPhysPredmet& item = items[i];
      item.SetPosition(Vec3(item.Position.x, mTwin.ExtraHeight, item.Position.z));
    }
  for (size_t i : bobbing) {
    items[i].Bobbing = 1;
    // Read after the height change, so that bobbing happens around the final position.
    items[i].BobBase = items[i].GetModelPosition();
  }

  for (int n = 1; n <= kCoins; ++n) {
    SMoneta& coin = mCoins[n - 1];
    coin = SMoneta();
    coin.State = 1;
    coin.SetObjects(GetStaticObject(SeriesName(mTwin.CoinModel, n)), GetTriangleObject(SeriesName(mTwin.CoinArea, n)));
    if (mTwin.ShowsCoins && coin.Model) coin.Model->SetVisible(1);
  }

  for (int n = 1; n <= kPlaces; ++n) {
    std::vector<qvxgame::CStaticObject3D*>& models = mPlaceModels[n - 1];
    models.clear();
    models.push_back(GetStaticObject(SeriesName(mTwin.PlaceModel, n)));
    if (mTwin.PlaceReflection) models.push_back(GetStaticObject(SeriesName(mTwin.PlaceReflection, n)));
    // Taken from the first model, which keeps its position though it is hidden just below.
    mPlacePositions[n - 1] = models.front() ? models.front()->GetPosition3D() : Vec3();
    mPlaceTaken[n - 1] = false;
    for (qvxgame::CStaticObject3D* m : models)
      if (m) m->SetVisible(0);
  }

  mBubbles.clear();
  for (int n = 1; n <= mTwin.Bubbles; ++n) mBubbles.push_back(GetObjectByName(SeriesName(kBubble, n)));
}

int CPondCoinLevel::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    // Cleared while the objects are being bound again, and looked up afresh afterwards.
    mPondArea = nullptr;
    SetObjectCustomRender(kAnchor, 1);
    mDone = mSkipMode = mPlacedCount = 0;
    mItems.AnyDragged = 0;
    mHeldCoin = -1;
    BindPondObjects();
    mPondArea = GetTriangleObject(kPondArea);
    mItems.Border = mBorder.get();
    if (StoryFlag(L"find", mTwin.CompletedFlag) == 1) {
      // A puzzle already finished starts as done, which shuts off dragging and picking in
      // OnUpdate.
      mDone = 1;
      if (mTwin.CompletedShowsPlaces) SetPlacesVisible(1);
    }
  } else if (IsActionName(name, L"a_skip")) {
    mSkipMode = 1;
    mDone = 1;
    for (SMoneta& coin : mCoins) {
      // Coins already set keep their places; the others, even a held one, fly from where they are.
      if (coin.State == 2) continue;
      for (int i = 0; i < kPlaces; ++i) {
        if (PlaceTaken(i)) continue;
        coin.MoveToPoint(mPlacePositions[i]);
        // Taken at once, before the coin arrives, so the next coin picks another place: with place
        // 0 filled, the remaining coins get 1, 2 and so on.
        TakePlace(i);
        break;
      }
    }
  } else if (IsActionName(name, mTwin.PlaceAction)) {
    SetPlacesVisible(mTwin.PlaceActionShows ? 1 : 0);
  }
  return 1;
}

void CPondCoinLevel::Win() { RunSceneAction(*this, mTwin.WinAction); }

void CPondCoinLevel::PopBubbles(const Vec3& p) {
  int popped = 0;
  for (qvxgame::CBaseGeometryObject* bubble : mBubbles) {
    if (popped >= kMaxBubblesPopped) break;
    // The distance includes height, unlike the plane distance used for coin places.
    if (!bubble || (bubble->GetPosition3D() - p).LengthSquared() >= kBubbleReachSq) continue;
    if (auto* effect = EffectCast<ParticleEngine::CParticleEffect>(bubble)) effect->Start(0);
    ++popped;
  }
}

void CPondCoinLevel::TryPickCoin(qvxgame::CMouseCursor* cursor) {
  for (int i = 0; i < kCoins; ++i) {
    // Only the first coin under the cursor is picked, even if several overlap.
    SMoneta& coin = mCoins[i];
    if (!coin.TryPick(cursor)) continue;
    PlaySceneSound(L"32_Berem_monetu");
    mHeldCoin = i;
    if (coin.Model) mGrabOffset = cursor->GetPosition3D(1) - coin.Model->GetPosition3D();
    return;
  }
}

void CPondCoinLevel::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (mRipple) mRipple->Update(dt, nullptr);
  if (mSkipMode) {
    bool all = true;
    for (SMoneta& coin : mCoins) {
      coin.Update(dt);
      // The win waits until the last coin has landed, because State turns to 2 only at the end of
      // its flight.
      all = all && coin.State == 2;
    }
    if (all) {
      // Cleared before Win so that the win action runs once and not on every later update.
      mSkipMode = 0;
      Win();
    }
  } else if (!mDone && cursor) {
    StepPondItems(dt);
    for (SMoneta& coin : mCoins) coin.Update(dt);
    const Vec3 p = cursor->GetPosition3D(1);
    if (mHeldCoin >= 0) {
      SMoneta& coin = mCoins[mHeldCoin];
      // The offset is added, so the coin sits mirrored about the cursor
      // from where it was picked.
      if (coin.Model) coin.Model->SetPosition3D(p + mGrabOffset);
      // Dropping is tested before placing, so if both happen in one frame the coin glides back.
      if (MouseReleased(1)) {
        PlaySceneSound(L"32_Moneta_padaet");
        coin.MoveToPlace();
        mHeldCoin = -1;
      } else if (coin.TryPlace(cursor, *this)) {
        ++mPlacedCount;
        mHeldCoin = -1;
        PlaySceneSound(L"32_Vstavlyaem_monetu");
        if (mPlacedCount >= kCoins) {
          // Set before Win, so later updates skip the play branch and the win is not repeated.
          mDone = 1;
          Win();
        }
      }
    } else {
      // Reset each frame; UpdateDrag sets it again if an item lies under the cursor.
      mItems.ItemHovered = 0;
      std::vector<SPhysPredmet>& items = mItems.Items;
      // The order decides which of two overlapping items is grabbed, since the first one hit
      // blocks the rest.
      if (mTwin.DragLastToFirst) {
        for (size_t i = items.size(); i-- > 0;) items[i].UpdateDrag(dt, cursor, mItems);
      } else {
        for (SPhysPredmet& item : items) item.UpdateDrag(dt, cursor, mItems);
      }
      if (MousePressed(0) && mPondArea) {
        const Vec3 ripple = p + Vec3(0.0f, 0.0f, 40.0f);
        // The shifted point is tested, not the cursor, so the ripple starts only where it will
        // itself lie on the pond.
        if (IsHit(mPondArea, ripple) && mRipple) {
          mRipple->SetPosition3D(ripple);
          mRipple->Start(0);
        }
        PopBubbles(p);
      }
      // Debris comes first: a coin can be picked only when no item is under the cursor or being
      // dragged, so the player has to clear the way.
      if (!mItems.ItemHovered && !mItems.AnyDragged) TryPickCoin(cursor);
    }
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CPondCoinLevel::RenderObject(SBackObject& entry) {
  // The anchor entry fixes the depth of the ripple and of the coins that are held or moving; they
  // are drawn just before the entry itself.
  if (IsEntryNamed(entry, kAnchor)) {
    if (mRipple) mRipple->Render();
    for (SMoneta& coin : mCoins)
      if (coin.Model && (coin.State == 3 || coin.State == 4 || coin.State == 5)) coin.Model->Render();
  }
  CBaseBack::RenderObject(entry);
}
