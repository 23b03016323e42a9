// The three item lists of the panel and the item held on the cursor.
#include <algorithm>
#include <cmath>

#include "Interface/GamePanel.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxgame/GUILabel.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"

namespace {

// These values index both mLists and mCount. TakeItem and ReturnItem loop from kInventory up to
// kHog2 or kPush, so the numbers must stay consecutive and in this order.
constexpr int kInventory = 0;
constexpr int kPush = 1;
constexpr int kHog2 = 2;
constexpr float kPi = 3.14159265f;

// The recorded file and line are those of this helper, so the message has to tell which list was
// full. Passing it through %s keeps a percent sign in the text from being read as a format.
void LogListFull(const wchar_t* message) {
  qvxcore::InitError(L"%s", message);
  qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
  qvxcore::AddDebugError();
}

// Ignores y, because the flight arcs are drawn in the XZ plane: (0, 0, 0) to (3, 9, 4) gives 5.
float DistanceXZ(const qvxmath::Vec3& a, const qvxmath::Vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Uses find, so asking for an unknown name adds no entry. The result points into the catalogue and
// must not be kept beyond the life of that entry; NewItem reads what it needs at once.
const SPredmetInfo* FindCatalogueItem(const std::wstring& name) {
  if (!mLogic) return nullptr;
  auto it = mLogic->PushPredmets.find(name);
  return it == mLogic->PushPredmets.end() ? nullptr : &it->second;
}

// Whether the progress state's task of that tag and name is done.
bool IsTaskDone(const wchar_t* tag, const std::wstring& name) {
  // An unknown tag counts as not done. Within a tag the first task with the name decides, and
  // later ones of the same name are not looked at.
  auto list = mCurrentUser.Progress.SadanieSimple.find(tag);
  if (list == mCurrentUser.Progress.SadanieSimple.end()) return false;
  for (const SSadanieSimple& task : list->second)
    if (task.Name == name) return task.State == SADANIE_DELETED;
  return false;
}

}  // namespace

// Searches the first mCount records; those behind them are spare. The index is good until
// RemoveUsed next reorders the list, so look it up again instead of storing it.
int CGamePanel::FindItem(int list, const std::wstring& name) const {
  for (int i = 0; i < mCount[list]; ++i)
    if (mLists[list][i]->Name == name) return i;
  return -1;
}

// Half the side of the square that reacts to the cursor. It stays below half the slot distance, so
// neighbours cannot both be hit: push slots lie 56 apart and reach 25.2 each way, the third list's
// lie 91 apart and reach 31.5.
float CGamePanel::HoverHalf(int list) const {
  return list == kInventory ? 0.45f * kSlotSpacing : (list == kPush ? 25.2f : 31.5f);
}

// The next free record of a list with its catalogue model, or false (logged).
bool CGamePanel::NewItem(int list, const std::wstring& name, SPanelItem*& out) {
  // The lookup comes before the count is raised, so an unknown name leaves the list as it was.
  const SPredmetInfo* info = FindCatalogueItem(name);
  if (!info) {
    qvxcore::InitError(L"AddSimpleObject. No find predmet for logic %s", name.c_str());
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
    return false;
  }
  // Records are reused, not created here, so the caller must have checked the capacity first.
  // After the increment the new item's index is mCount - 1, which the three Add methods rely on.
  SPanelItem& e = *mLists[list][mCount[list]];
  ++mCount[list];
  // The record may still hold values of a removed item, hence the resets. State, Slot and the
  // flight points are not touched here; the caller has to set them.
  e.Progress = 0.0f;
  e.Hovered = 0;
  e.Glow = 0.0f;
  e.Name = name;
  e.PanelText = info->TextPanel;
  e.SmallModel.reset();
  e.Model = std::make_unique<qvxgame::CStaticObject3D>(Core());
  *e.Model->GetMesh() = info->Mesh;
  out = &e;
  return true;
}

// Appends the item, scrolls the row so that it shows, and then either leaves it in its slot or
// lets it fly in from the found-item window. A name already in the list is ignored.
void CGamePanel::AddSimpleObject(const std::wstring& name, const std::wstring& source, int flags, int value) {
  (void)flags;
  (void)value;
  if (mCount[kInventory] >= kListCapacity) {
    LogListFull(L"Too many items");
    return;
  }
  if (FindItem(kInventory, name) >= 0) return;
  SPanelItem* e = nullptr;
  if (!NewItem(kInventory, name, e)) return;
  const int n = mCount[kInventory] - 1;
  e->Slot = qvxmath::Vec3(kFirstSlotX + (n - mFirstVisible) * kSlotSpacing, 0.0f, kSlotZ);
  e->FlightStart = e->FlightTarget = e->Position = e->Slot;
  // SetFirstVisibleItem moves the slots of all items, the new one included, so its flight points
  // must be set again. With first = count - kVisibleSlots, the new index count - 1 lands in the
  // last visible slot. The older items slide over in UpdateItemFlights.
  if (mCount[kInventory] > kVisibleSlots) {
    SetFirstVisibleItem(mCount[kInventory] - kVisibleSlots);
    e->FlightStart = e->FlightTarget = e->Slot;
  }
  e->State = PIS_PLACED;
  // FlightTarget remains the slot; just the start moves to the window. NewItem has already set
  // Progress to 0, so the flight begins at its start.
  if (source == L"p_menu" && mForms && mForms->HasFoundWindow()) {
    e->FlightStart = mForms->GetFoundItemPosition();
    e->State = PIS_FLYING;
  }
  e->Position = e->FlightStart;
  // One slot distance past the last item, without regard to scrolling. RemoveUsed takes off one
  // distance per removed item, and UpdateInventory eases mListEndShownX towards this value.
  mListEndX = kFirstSlotX + mCount[kInventory] * kSlotSpacing;
}

// Used push items stay in their list, so the count has to skip them by state instead of taking
// mCount.
void CGamePanel::RefreshUseCounter() {
  if (!mLOstalosUse) return;
  int left = 0;
  for (int i = 0; i < mCount[kPush]; ++i)
    if (mLists[kPush][i]->State != PIS_USED) ++left;
  mLOstalosUse->SetText(mOstalosUseBase + L" " + std::to_wstring(left));
}

// Adds an item to the fixed row of the push list. Slots are 56 apart, so the third item sits at
// -252 + 112 = -140.
void CGamePanel::AddHogPushPredmet(const std::wstring& name) {
  if (mCount[kPush] >= kListCapacity) {
    LogListFull(L"Too many HogPushPredmet");
    return;
  }
  if (FindItem(kPush, name) >= 0) return;
  SPanelItem* e = nullptr;
  if (!NewItem(kPush, name, e)) return;
  const int i = mCount[kPush] - 1;
  e->Slot = qvxmath::Vec3(-252.0f + 56.0f * i, 0.0f, -342.0f);
  e->FlightStart = e->FlightTarget = e->Position = e->Slot;
  const std::wstring small = L"P_" + name + L"_small";
  auto model = std::make_unique<qvxgame::CStaticObject3D>(Core());
  // If the small model fails to load, SmallModel stays null and RenderHogPushList draws the item
  // just while it is hovered.
  if (model->LoadModel(small + L".QVXM", small, 3, 0)) e->SmallModel = std::move(model);
  // An item whose task is done still takes its record and slot, but as used: it is neither drawn
  // nor counted, and the items after it keep their places.
  e->State = IsTaskDone(L"hpush", name) ? PIS_USED : PIS_PLACED;
  RefreshUseCounter();
}

// Unlike the push list, an item whose task is done is not added at all, since this row closes its
// gaps. With flies set, the item starts at the given point and heads for its slot.
void CGamePanel::AddHog2PushPredmet(const std::wstring& name, int flies, const qvxmath::Vec3& from) {
  if (mCount[kHog2] >= kHog2Capacity) {
    LogListFull(L"Too many Hog2PushPredmet");
    return;
  }
  if (FindItem(kHog2, name) >= 0) return;
  if (IsTaskDone(L"push", name)) return;
  SPanelItem* e = nullptr;
  if (!NewItem(kHog2, name, e)) return;
  const int i = mCount[kHog2] - 1;
  // LayOutHog2 uses the same formula; change both together or the row will shift after the first
  // removal. The third item sits at -226 + 182 = -44.
  e->Slot = qvxmath::Vec3(-226.0f + 91.0f * i, 0.0f, -342.0f);
  e->FlightStart = e->FlightTarget = e->Position = e->Slot;
  e->State = PIS_PLACED;
  if (flies) {
    e->FlightStart = e->Position = from;
    e->Progress = 0.0f;
    e->State = PIS_FLYING;
  }
}

bool CGamePanel::IsHog2PushItem(const std::wstring& name) const { return FindItem(kHog2, name) >= 0; }

void CGamePanel::RunHogPushDeleteActions() {
  if (!mHost) return;
  // The names are copied first, so the loop does not depend on the list staying unchanged while
  // the actions run.
  std::vector<std::wstring> names;
  for (int i = 0; i < mCount[kPush]; ++i) names.push_back(mLists[kPush][i]->Name);
  for (const std::wstring& name : names) mHost->RunAction(L"del_hpush_" + name);
}

// Marks the item instead of erasing it. For the inventory and the third list, the next update
// moves the state on to used and RemoveUsed then drops the record.
void CGamePanel::DeleteSimpleObject(const std::wstring& name) {
  mCurrentUser.RemovePredmet(name);
  // Frees the cursor before the item goes away, because mHeldObject may point at its model. The
  // value 2 matches neither branch of ReturnItem, so nothing flies back.
  if (!mHeldName.empty() && mHeldName == name) ReturnItem(2);
  for (int i = 0; i < mCount[kInventory]; ++i)
    if (mLists[kInventory][i]->Name == name) {
      mLists[kInventory][i]->State = PIS_LEAVING;
      mLists[kInventory][i]->Progress = 0.0f;
    }
  bool pushMatched = false;
  for (int i = 0; i < mCount[kPush]; ++i)
    if (mLists[kPush][i]->Name == name) {
      // Push items skip the leaving state and become used at once, so the counter refreshed below
      // already leaves them out.
      mLists[kPush][i]->State = PIS_USED;
      mLists[kPush][i]->Progress = 0.0f;
      pushMatched = true;
    }
  if (pushMatched) RefreshUseCounter();
  for (int i = 0; i < mCount[kHog2]; ++i)
    if (mLists[kHog2][i]->Name == name) {
      mLists[kHog2][i]->State = PIS_LEAVING;
      mLists[kHog2][i]->Progress = 0.0f;
    }
}

// Changes the slots alone; the items glide there in UpdateItemFlights, which is what makes the row
// scroll. There is no range check, so callers must pass a sensible index. With first = 2, item 5
// gets the slot three distances right of kFirstSlotX.
void CGamePanel::SetFirstVisibleItem(int first) {
  mFirstVisible = first;
  for (int i = 0; i < mCount[kInventory]; ++i) mLists[kInventory][i]->Slot.x = kFirstSlotX + (i - first) * kSlotSpacing;
}

// ---- per frame ---------------------------------------------------------------------

void CGamePanel::UpdateItemFlights(int list, float dt) {
  for (int i = 0; i < mCount[list]; ++i) {
    SPanelItem& e = *mLists[list][i];
    // The hover mark lasts one frame: UpdateListCursor sets it again afterwards, so this method
    // has to run before it.
    e.Hovered = 0;
    e.Glow = std::max(e.Glow - dt, 0.0f);
    if (e.State == PIS_FLYING) {
      e.Progress += dt;
      if (e.Progress < 1.0f) {
        // Cosine easing, slow at both ends: Progress 0.25 gives s of about 0.15, and 0.5 gives
        // 0.5. A flight takes one second.
        const float s = (1.0f - std::cos(kPi * e.Progress)) / 2.0f;
        e.Position = e.FlightStart * (1.0f - s) + e.FlightTarget * s;
        // The factor 4s(1 - s) is 0 at both ends and 1 halfway, so the arc peaks at 35% of the
        // distance: 70 for a flight of 200.
        e.Position.z += 4.0f * s * (1.0f - s) * 0.35f * DistanceXZ(e.FlightStart, e.FlightTarget);
      } else {
        // Snaps to the target, as the last step rarely ends exactly at 1. The target may have
        // moved during the flight, so the item lands where its slot is heading now.
        e.Position = e.FlightTarget;
        e.State = PIS_PLACED;
        PlayPanelSound(L"I_Popadanie_obekta");
      }
    } else if (e.State == PIS_LEAVING) {
      // The third list has no leaving animation; RemoveUsed can drop the item in the same update.
      if (list == kHog2) {
        e.State = PIS_USED;
      } else {
        e.Progress += 3.0f * dt;
        if (list == kInventory) {
          // Both points must sink together, because the end of the loop copies FlightTarget into
          // Position for a leaving item. At three times speed this lasts a third of a second, a
          // drop of about 100.
          e.FlightTarget.z -= 300.0f * dt;
          e.Position.z -= 300.0f * dt;
        }
        if (e.Progress > 1.0f) {
          e.State = PIS_USED;
          if (list == kPush) {
            e.Model.reset();
            e.SmallModel.reset();
          }
        }
      }
    }
    // The target follows the slot (paging, closing gaps) without overshooting.
    const float step = 500.0f * dt;
    const float dx = e.Slot.x - e.FlightTarget.x;
    // With dt = 0.016 the step is 8: a gap of 40 closes by 8, a gap of 3 by exactly 3.
    e.FlightTarget.x += std::clamp(dx, -step, step);
    // Flying and held items are left out, since their positions come from the flight and from the
    // cursor.
    if (e.State == PIS_PLACED || e.State == PIS_LEAVING) e.Position = e.FlightTarget;
  }
}

// Drops used items and closes the row. Call it after UpdateItemFlights, which produces the used
// state, and before code that walks the list by index.
void CGamePanel::RemoveUsed(int list) {
  bool removed = false;
  // Goes backwards, so a removal does not shift the items still to be checked.
  for (int i = mCount[list] - 1; i >= 0; --i) {
    if (mLists[list][i]->State != PIS_USED) continue;
    mLists[list][i]->Model.reset();
    mLists[list][i]->SmallModel.reset();
    // Moves the dropped record behind the live ones and keeps their order: a, b, c, d without b
    // becomes a, c, d, b with a count of 3. NewItem can then reuse b's record.
    std::rotate(mLists[list].begin() + i, mLists[list].begin() + i + 1, mLists[list].begin() + mCount[list]);
    --mCount[list];
    if (list == kInventory) mListEndX -= kSlotSpacing;
    removed = true;
  }
  if (!removed) return;
  if (list == kInventory) {
    // Keeps the window filled after a removal. With first = 3 and two items more than
    // kVisibleSlots left, first becomes 2.
    int first = mFirstVisible;
    if (mCount[list] <= kVisibleSlots)
      first = 0;
    else if (mCount[list] < first + kVisibleSlots)
      first = std::max(mCount[list] - kVisibleSlots, 0);
    // Needed even when first is unchanged, because the indexes behind the gap have shifted and
    // their slots must be computed anew.
    SetFirstVisibleItem(first);
  } else if (list == kHog2) {
    LayOutHog2();
  }
}

void CGamePanel::LayOutHog2() {
  for (int k = 0; k < mCount[kHog2]; ++k) {
    SPanelItem& e = *mLists[kHog2][k];
    e.Slot = qvxmath::Vec3(-226.0f + 91.0f * k, 0.0f, -342.0f);
  }
}

// Works in two modes. With something held, it looks for the clicks that put the item back, and
// nothing can be hovered or taken. With an empty cursor, it marks the item under the pointer and
// lets a left click take it.
void CGamePanel::UpdateListCursor(int list, float dt, qvxgame::CMouseCursor* cursor) {
  const qvxmath::Vec3 p = cursor->GetPosition3D(1);
  const float half = HoverHalf(list);
  // The inventory is limited to its visible window, so items scrolled out of view do not react.
  const int begin = list == kInventory ? mFirstVisible : 0;
  const int end = list == kInventory ? std::min(mFirstVisible + kVisibleSlots, mCount[list]) : mCount[list];
  auto under = [&](const SPanelItem& e) {
    // Slots are stored without the panel's slide, so mSlide is added here just as the drawing code
    // does.
    return std::fabs(p.x - e.Slot.x) < half && std::fabs(p.z - (e.Slot.z + mSlide)) < half;
  };
  auto flyBack = [&](SPanelItem& e) {
    // The order matters: the host needs the name and the flight needs the held object's position,
    // so both are used before the held fields are cleared.
    if (mHost) mHost->ClearPanelPredmet(mHeldName);
    e.Progress = 0.0f;
    if (mHeldObject) e.Position = e.FlightStart = mHeldObject->GetPosition3D();
    e.State = PIS_FLYING;
    mHeldName.clear();
    mHeldObject = nullptr;
    mHeldFromPanel = 0;
  };
  if (!mHeldName.empty()) {
    if (IsMouseButton(0, qvxcore::INPUT_PRESSED))
      for (int i = begin; i < end; ++i) {
        SPanelItem& e = *mLists[list][i];
        if (e.Name == mHeldName && under(e)) {
          flyBack(e);
          return;
        }
      }
    // A right click puts a panel item back into its slot; a scene object
    // goes home (below).
    if (mHeldFromPanel && IsMouseButton(1, qvxcore::INPUT_PRESSED)) {
      // Searches the whole list, so this also works for an item scrolled out of view. The result
      // is -1 when the held item belongs to another list.
      const int i = FindItem(list, mHeldName);
      if (i >= 0) flyBack(*mLists[list][i]);
    }
    return;
  }
  // While this hint box is open, the push list reacts just at index 3, its fourth item.
  const bool gated = list == kPush && mForms && mForms->IsHintBoxOpen(0) && mForms->GetHintBoxName(0) == L"HintCandle";
  for (int i = begin; i < end; ++i) {
    SPanelItem& e = *mLists[list][i];
    if (e.State != PIS_PLACED || !under(e)) continue;
    if (gated && i != 3) continue;
    e.Hovered = 1;
    // UpdateItemFlights takes off dt each frame, so the glow gains a net 3 per second while
    // hovered and fades within a second afterwards.
    e.Glow = std::min(e.Glow + 4.0f * dt, 1.0f);
    if (!e.PanelText.empty())
      cursor->SetHint(qvxmath::Vec3(e.Slot.x, e.Slot.y, e.Slot.z + mTopOffset + 50.0f), L"hint_def", e.PanelText, 1, 8);
    if (IsMouseButton(0, qvxcore::INPUT_PRESSED) && mHost) {
      // Both actions must succeed, and the second is not run if the first refuses. The state
      // changes afterwards, so a refused item stays in its slot.
      if (mHost->RunAction(L"gpanel_mc_" + e.PanelText) && mHost->RunAction(L"gpanel_in_cursor_" + e.Name)) {
        mHeldName = e.Name;
        // A borrowed pointer: the record keeps owning the model, which must live for as long as
        // the item is held.
        mHeldObject = e.Model.get();
        e.State = PIS_HELD;
        PlayPanelSound(L"I_Vzyatie_obekta");
        mHeldFromPanel = 1;
      }
      return;
    }
  }
}

// Ends the hold of a scene object and hands it to UpdateReturningObject, which flies it to mHome.
void CGamePanel::SendHeldObjectHome() {
  if (mHost) mHost->ClearPanelPredmet(mHeldName);
  mReturning = mHeldObject;
  mReturnStart = mHeldObject ? mHeldObject->GetPosition3D() : mHome;
  mReturnProgress = 0.0f;
  // Copied so that the calls below do not depend on mHeldName. The held fields are cleared after
  // those calls, so the panel still counts the object as held while they run.
  const std::wstring name = mHeldName;
  if (mHost) {
    mHost->OpenSadanieSimple(L"sfind", name, L"", L"", 0);
    mHost->RunAction(L"a_return_sfind_" + name);
  }
  mHeldName.clear();
  mHeldObject = nullptr;
  mHeldFromPanel = 0;
}

// The drop rules of a held scene object: the right button sends it home,
// as does a left click on its home place.
void CGamePanel::UpdateHeldObjectDrop(int list, qvxgame::CMouseCursor* cursor) {
  (void)list;
  const bool right = IsMouseButton(1, qvxcore::INPUT_PRESSED) && !IsMouseButton(0, qvxcore::INPUT_PRESSED);
  if (right && !mHeldName.empty() && !mHeldFromPanel && mHeldObject) {
    SendHeldObjectHome();
    return;
  }
  // TakeItem sets this guard. It skips the left-click test once, so the click that took the
  // object, made at its home place, does not send it straight back.
  if (mTakeGuard) {
    mTakeGuard = 0;
    return;
  }
  if (!IsMouseButton(0, qvxcore::INPUT_PRESSED) || mHeldName.empty() || mHeldFromPanel || !mHeldObject) return;
  const qvxmath::Vec3 p = cursor->GetPosition3D(1);
  // The object is drawn 60 right of and 45 below the pointer, and either point may hit. With home
  // at x 100, z 100, a pointer at 45, 140 misses, but the drawn point 105, 95 hits.
  const qvxmath::Vec3 drawn(p.x + 60.0f, p.y, p.z - 45.0f);
  auto near = [&](const qvxmath::Vec3& q) {
    return std::fabs(q.x - mHome.x) < 25.0f && std::fabs(q.z - mHome.z) < 25.0f;
  };
  if (near(p) || near(drawn)) SendHeldObjectHome();
}

void CGamePanel::UpdateReturningObject(float dt) {
  if (!mReturning) return;
  mReturnProgress += 3.0f * dt;
  // Clamped so that a long frame cannot carry the object past its home. The flight takes a third
  // of a second, and its arc peaks at 30% of the distance.
  const float d = std::min(mReturnProgress, 1.0f);
  qvxmath::Vec3 pos = mReturnStart * (1.0f - d) + mHome * d;
  pos.z += (1.0f - d) * d * 4.0f * 0.3f * DistanceXZ(mReturnStart, mHome);
  mReturning->SetPosition3D(pos);
  if (mReturnProgress > 1.0f) {
    mReturnProgress = 1.0f;
    mReturning = nullptr;
    PlayPanelSound(L"I_Popadanie_obekta");
  }
}

// Updates the list that belongs to the panel mode. Paging comes first so that new slots count in
// this frame, then flights, then removal, and the cursor last, so it works on settled indexes and
// fresh hover marks.
void CGamePanel::UpdateInventory(float dt, qvxgame::CMouseCursor* cursor) {
  if (mPanelMode == PM_HPUSH) {
    UpdateHogPushList(dt, cursor);
    return;
  }
  if (mPanelMode == PM_HOG2) {
    UpdateHog2PushList(dt, cursor);
    return;
  }
  const int count = mCount[kInventory];
  if (mBLeft && mBRight) {
    mBLeft->SetEnable(mFirstVisible > 0);
    mBRight->SetEnable(mFirstVisible < count - kVisibleSlots);
    if (Pressed(mBLeft, dt, cursor)) {
      SetFirstVisibleItem(std::max(mFirstVisible - kVisibleSlots, 0));
    } else if (Pressed(mBRight, dt, cursor)) {
      // The last page is pulled back so that it stays full: with two items more than
      // kVisibleSlots, first goes no higher than 2.
      SetFirstVisibleItem(std::min(mFirstVisible + kVisibleSlots, count - kVisibleSlots));
    }
    // In the other modes the arrows are switched off again, but flights, removals and the drop of
    // a held object go on.
    if (mPanelMode != PM_PUSH) {
      mBLeft->SetEnable(0);
      mBRight->SetEnable(0);
    }
  }
  const float step = 500.0f * dt;
  mListEndShownX += std::clamp(mListEndX - mListEndShownX, -step, step);
  UpdateItemFlights(kInventory, dt);
  RemoveUsed(kInventory);
  if (cursor) {
    if (mPanelMode == PM_PUSH) UpdateListCursor(kInventory, dt, cursor);
    UpdateHeldObjectDrop(kInventory, cursor);
  }
  UpdateReturningObject(dt);
}

// RemoveUsed is left out here, so used items keep their records. Slots and indexes of the rest
// stay fixed, which the index test in UpdateListCursor relies on.
void CGamePanel::UpdateHogPushList(float dt, qvxgame::CMouseCursor* cursor) {
  UpdateItemFlights(kPush, dt);
  if (cursor) {
    UpdateListCursor(kPush, dt, cursor);
    UpdateHeldObjectDrop(kPush, cursor);
  }
  UpdateReturningObject(dt);
}

// Used items are removed here before the cursor is handled, so the row closes up and the indexes
// are current.
void CGamePanel::UpdateHog2PushList(float dt, qvxgame::CMouseCursor* cursor) {
  UpdateItemFlights(kHog2, dt);
  RemoveUsed(kHog2);
  if (cursor) {
    UpdateListCursor(kHog2, dt, cursor);
    UpdateHeldObjectDrop(kHog2, cursor);
  }
  UpdateReturningObject(dt);
}

// ---- taking and releasing ---------------------------------------------------------------

void CGamePanel::TakeItem(const std::wstring& name, qvxgame::CBaseGeometryObject* sceneObject) {
  // Tells UpdateHeldObjectDrop to ignore the left click once. The first list that has the name
  // supplies the object; sceneObject is used just when none does.
  mTakeGuard = 1;
  mHeldName = name;
  mHeldObject = nullptr;
  for (int list = kInventory; list <= kHog2; ++list) {
    const int i = FindItem(list, name);
    if (i < 0) continue;
    SPanelItem& e = *mLists[list][i];
    mHeldObject = e.Model.get();
    e.State = PIS_HELD;
    mHeldFromPanel = 1;
    return;
  }
  if (sceneObject) {
    mHeldFromPanel = 0;
    mHeldObject = sceneObject;
    sceneObject->LoadTransformForMesh();
    // Read after LoadTransformForMesh, so home is the position which that call leaves.
    // UpdateHeldObjectDrop and the return flight both aim for it.
    mHome = sceneObject->GetPosition3D();
  }
}

// Empties the cursor. With 1 the item flies back, with 0 it returns to its slot without a flight,
// and with another value, such as the 2 from DeleteSimpleObject, just the held fields are cleared.
void CGamePanel::ReturnItem(int how) {
  if (!mHeldName.empty() && mHost) mHost->ClearPanelPredmet(mHeldName);
  const qvxmath::Vec3 from = mHeldObject ? mHeldObject->GetPosition3D() : qvxmath::Vec3();
  if (how == 1) {
    bool matched = false;
    for (int list = kInventory; list <= kPush && !matched; ++list) {
      const int i = FindItem(list, mHeldName);
      if (i < 0) continue;
      SPanelItem& e = *mLists[list][i];
      e.Progress = 0.0f;
      e.Position = e.FlightStart = from;
      e.State = PIS_FLYING;
      matched = true;
    }
    // Checked even after a match above, so an item present in both the inventory and this list
    // flies back in both.
    const int h = FindItem(kHog2, mHeldName);
    if (h >= 0) {
      SPanelItem& e = *mLists[kHog2][h];
      e.Progress = 0.0f;
      e.Position = e.FlightStart = from;
      e.State = PIS_FLYING;
      matched = true;
    }
    if (!matched && !mHeldName.empty() && !mHeldFromPanel && mHeldObject) {
      // A scene object goes back to where it was taken.
      mReturning = mHeldObject;
      mReturnStart = from;
      mReturnProgress = 0.0f;
      if (mHost) {
        mHost->OpenSadanieSimple(L"sfind", mHeldName, L"", L"", 0);
        mHost->RunAction(L"a_return_sfind_" + mHeldName);
      }
    }
  } else if (how == 0) {
    for (int list = kInventory; list <= kHog2; ++list) {
      const int i = FindItem(list, mHeldName);
      if (i < 0) continue;
      SPanelItem& e = *mLists[list][i];
      e.Progress = 0.0f;
      e.Position = e.FlightStart = from;
      // Just a held item becomes placed; one that is already leaving or used keeps its state. The
      // next update moves a placed item onto its target.
      if (e.State == PIS_HELD) e.State = PIS_PLACED;
    }
  }
  mHeldName.clear();
  mHeldObject = nullptr;
  mHeldFromPanel = 0;
}

// Gives the place for the fully raised panel, hence mTopOffset at the end. The inventory case is
// computed from the index, so it is the final place even while the row is still sliding. An
// unknown name yields 0, 0, mTopOffset.
qvxmath::Vec3 CGamePanel::GetItemPosition(const std::wstring& name, int scroll) {
  qvxmath::Vec3 result(0.0f, 0.0f, 0.0f);
  const int i = FindItem(kInventory, name);
  if (i >= 0) {
    if (scroll) {
      // Scrolls just as far as needed: an item on the left becomes the first visible one, an item
      // on the right the last. One slot past the right edge moves first by 1.
      if (i < mFirstVisible)
        SetFirstVisibleItem(i);
      else if (i >= mFirstVisible + kVisibleSlots)
        SetFirstVisibleItem(i - (kVisibleSlots - 1));
    }
    result = qvxmath::Vec3(kFirstSlotX + (i - mFirstVisible) * kSlotSpacing, 0.0f, kSlotZ);
  } else if (const int p = FindItem(kPush, name); p >= 0) {
    result = mLists[kPush][p]->FlightTarget;
  } else if (const int h = FindItem(kHog2, name); h >= 0) {
    result = mLists[kHog2][h]->FlightTarget;
  }
  result.z += mTopOffset;
  return result;
}

// ---- drawing ----------------------------------------------------------------------------

void CGamePanel::RenderInventory() {
  const float lastX = kFirstSlotX + 6.0f * kSlotSpacing;
  for (int i = 0; i < mCount[kInventory]; ++i) {
    SPanelItem& e = *mLists[kInventory][i];
    // Flying items are left to RenderFlying, and a held one to RenderCursorItem.
    if (!e.Model || (e.State != PIS_PLACED && e.State != PIS_USED)) continue;
    float alpha = 1.0f;
    // Items fade out over 40 units beyond either end of the row: 10 units outside gives 0.75, and
    // from 40 on the alpha is held at 0.
    if (e.Position.x < kFirstSlotX) alpha = 1.0f - (kFirstSlotX - e.Position.x) / 40.0f;
    if (e.Position.x > lastX) alpha = 1.0f - (e.Position.x - lastX) / 40.0f;
    e.Model->SetAlpha(std::max(alpha, 0.0f));
    e.Model->SetPosition3D(e.Position.x, e.Position.y, e.Position.z + mSlide);
    e.Model->Render();
  }
}

void CGamePanel::RenderFlying(int list) {
  for (int i = 0; i < mCount[list]; ++i) {
    SPanelItem& e = *mLists[list][i];
    if (!e.Model || e.State != PIS_FLYING) continue;
    // RenderInventory may have left the model faded, so full alpha is set again.
    e.Model->SetAlpha(1.0f);
    // The slide is blended in with the flight: none at the start, which is not relative to the
    // panel, and all of it at the end, so the item does not jump when the list drawing takes over.
    e.Model->SetPosition3D(e.Position.x, e.Position.y, e.Position.z + mSlide * e.Progress);
    e.Model->Render();
  }
}

void CGamePanel::RenderFlyingHogPushItems() { RenderFlying(kPush); }
void CGamePanel::RenderFlyingHog2PushItems() { RenderFlying(kHog2); }

void CGamePanel::RenderFlyingItems() {
  if (mHost && mHost->GetState() == 1) {
    if (mPanelMode == PM_HPUSH)
      RenderFlyingHogPushItems();
    else if (mPanelMode == PM_HOG2)
      RenderFlyingHog2PushItems();
    else
      RenderFlying(kInventory);
  }
  RenderPlaque();
}

void CGamePanel::RenderHogPushList() {
  for (int i = 0; i < mCount[kPush]; ++i) {
    SPanelItem& e = *mLists[kPush][i];
    if (e.State != PIS_PLACED) continue;
    // The small model rests in the row and the full one replaces it under the cursor. A missing
    // model just skips the item.
    qvxgame::CStaticObject3D* model = e.Hovered ? e.Model.get() : e.SmallModel.get();
    if (!model) continue;
    model->SetPosition3D(e.Position.x, e.Position.y, e.Position.z + mSlide);
    model->Render();
  }
}

void CGamePanel::RenderHog2PushList() {
  for (int i = 0; i < mCount[kHog2]; ++i) {
    SPanelItem& e = *mLists[kHog2][i];
    if (e.State != PIS_PLACED || !e.Model) continue;
    e.Model->SetPosition3D(e.Position.x, e.Position.y, e.Position.z + mSlide);
    e.Model->Render();
  }
}

void CGamePanel::RenderCursorItem() {
  if (!mHeldName.empty() && mHost && mHost->GetState() == 1) {
    const bool system = mCurrentUser.SystemCursor != 0;
    // This position also becomes the start of the flight when the item is put back, because
    // flyBack and ReturnItem read it from the held object.
    const qvxmath::Vec3 pos(mCursorPos.x + (system ? 38.0f : 60.0f), 249.0f, mCursorPos.z + (system ? -30.0f : -45.0f));
    // The level is asked first, and if it accepts the item at this point, the panel does not draw
    // it.
    if (!mHost->LevelAcceptsPredmet(mHeldName, pos) && mHeldObject) {
      mHeldObject->SetPosition3D(pos);
      mHeldObject->Render();
    }
  }
  if (mCursorKind == CK_PORTAL && mArrow) mArrow->Render();
}
