// Picking and the click road: once a frame the scene finds the click area
// under the cursor, and the picked entry's event runs the hover actions, the
// cursor shape of its tag, the click actions and the tag's default.
#include "Globals.h"
#include "Levels/BaseBack.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodInfo.h"
#include "Logic/UserInfo.h"
#include "Platform/Text.h"
#include "qvxcore/Log.h"
#include "qvxcore/Trace.h"
#include "qvxgame/BaseGeometryObject.h"
#include "qvxgame/Camera.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

// Turns the cursor position into scene events. UpdateCursorObjects walks ObjectTable, finds the
// highest click area under the cursor and passes its index to OnObjectMouse, which tries the
// simple, the complex and the plain handler in turn. A handler runs the hover actions, then on a
// click the click actions, and for grouped objects a built-in default that finishes them. A script
// that returns 0 from one of these actions stops the chain. Scripts may change the table and the
// groups, so indices and copied strings are carried across an action.
bool IsOneOf(const std::wstring& tag, std::initializer_list<const wchar_t*> tags) {
  for (const wchar_t* t : tags)
    if (tag == t) return true;
  return false;
}

using platform::EqualsNoCase;

// The data names the piece click areas "TK_..." and "THK_...".
bool IsPieceClickArea(const std::wstring& name) {
  return (name.size() > 1 && name[1] == L'K') || (name.size() > 2 && name[1] == L'H' && name[2] == L'K');
}

}  // namespace

// ---- picking -----------------------------------------------------------------------

int CBaseBack::UpdateCursorObjects(float dt, qvxgame::CMouseCursor* cursor, bool noPick) {
  qvxmath::Vec3 point2D, world;
  if (cursor) cursor->GetPosition2D(point2D, 1);
  if (mCamera)
    mCamera->OrthoScreenToWorld(world, mWidth2D, mHeight2D, point2D, 1);
  else
    world = qvxmath::Vec3(point2D.x, 0.0f, point2D.y);

  // The greatest height wins, and the strict comparison below leaves a tie with the earlier entry.
  // With hits of 2, 5 and 3 in table order, 2 becomes best, 5 displaces it and 3 loses. A hit at
  // -10000 or lower is not picked.
  float bestHeight = -10000.0f;
  int best = -1;
  int bestAlways = 0;
  // A push click with the wrong item sets this and one with the matching item clears it. The tip
  // therefore waits until all events of the pass have run, and a later match can still cancel it.
  WrongItemTip = 0;
  const int button = IsRoadButtonPressed() ? 1 : 0;
  const bool picking = !InputBlocked && !noPick;

  // Entries may be added by an event's script: walk by index.
  for (size_t i = 0; i < ObjectTable.size(); ++i) {
    SBackObject& e = ObjectTable[i];
    if (e.Visible && e.Object && e.Update) {
      if (e.RotateSpeed != 0.0f) e.Object->RotateAxisY(e.RotateSpeed * dt);
      if (!e.FormBound) e.Object->Update(dt, cursor);
    }
    // State 1 is required, which is how an object finished with State 3 stops answering the mouse.
    // A hidden click area is skipped even if its model is still visible.
    if (!picking || !e.Update || !e.Triangle || !e.VisibleTri || e.State != 1) continue;
    const int index = static_cast<int>(i);
    // The find cheat clicks the piece areas before the hit test, so they need not lie under the
    // cursor.
    if (FindCheat && IsPieceClickArea(e.TriangleModel)) OnObjectMouse(index, 1, cursor);
    // Fetched again because the event above can grow ObjectTable and leave e dangling.
    SBackObject& entry = ObjectTable[i];
    if (!entry.Triangle) continue;
    float h = 0.0f;
    if (!entry.Triangle->PickOrthoPointY(world, h)) continue;
    if (h > bestHeight) {
      const int displaced = best;
      const int displacedAlways = bestAlways;
      bestHeight = h;
      best = index;
      // An entry with AlwaysPick gets its event even when a higher one covers it: here if it was
      // best until now, in the branch below if it never was. Without the flag it is dropped
      // silently.
      if (displaced >= 0 && displacedAlways) OnObjectMouse(displaced, button, cursor);
      const SBackObject* now = GetEntry(index);
      bestAlways = now ? now->AlwaysPick : 0;
    } else if (ObjectTable[i].AlwaysPick) {
      OnObjectMouse(index, button, cursor);
    }
  }
  // The cheat lasts for one pass and is used up even if picking was blocked.
  FindCheat = 0;
  if (picking) OnObjectMouse(best, button, cursor);
  if (WrongItemTip) RoadShowTip(L"");
  if (Form) Form->Update(dt, cursor);
  return 0;
}

// While this is true OnObjectMouse drops the event, the empty click included. The tutorial
// rectangle counts only in SM_TUTORIAL and includes its borders: with left 10 and right 50, an x
// of 50 is still inside.
bool CBaseBack::IsCursorOverUi(qvxgame::CMouseCursor* cursor) {
  if (HasRoadPanel() && IsRoadMouseOverPanel(cursor)) return true;
  float left = 0, top = 0, right = 0, bottom = 0;
  if (GetMode() != SM_TUTORIAL || !GetRoadTutorialRect(left, top, right, bottom)) return false;
  qvxmath::Vec3 p;
  if (cursor) cursor->GetPosition2D(p, 1);
  return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
}

// ---- the event ----------------------------------------------------------------------

int CBaseBack::OnObjectMouse(int index, int button, qvxgame::CMouseCursor* cursor) {
  if (IsCursorOverUi(cursor)) return 0;
  if (index == -1) {
    if (button == 1) RunRoadSceneAction(L"mc_empty", 0, nullptr, -1);
    return 0;
  }
  // The first two handlers set MOUSE_TAKEN as soon as the index belongs to one of their groups,
  // even when a script stops the chain. The plain handler is thus left with the areas of neither
  // kind.
  int r = OnSimpleObjectMouse(index, button);
  if (!(r & MOUSE_TAKEN)) r |= OnComplexObjectMouse(index, button);
  if (!(r & MOUSE_TAKEN)) r |= OnPlainObjectMouse(index, button);
  const SBackObject* e = GetEntry(index);
  // An area such as "TS_floor", with "S_" after its first character, also counts as empty ground:
  // a click runs mc_empty after the area's own actions, whatever they returned.
  if (button == 1 && e && e->TriangleModel.size() > 2 && e->TriangleModel[1] == L'S' && e->TriangleModel[2] == L'_')
    RunRoadSceneAction(L"mc_empty", 0, nullptr, -1);
  if ((r & MOUSE_TAKEN) && button == 1 && GetMode() == SM_MAGNIFIER) RoadEndZoomHold();
  return r;
}

int CBaseBack::OnSimpleObjectMouse(int index, int button) {
  const std::wstring* tagp = nullptr;
  SSimpleObject* object = nullptr;
  if (!FindSimpleObjectByIndex(index, &tagp, &object)) return 0;
  // Copies: the actions below may change the groups.
  const std::wstring tag = *tagp;
  const std::wstring name = object->Name;
  const int h = RunHoverActions(index, L"simple", tag.c_str(), name.c_str());
  int result = h | MOUSE_TAKEN;
  if (!(h & MOUSE_STOPPED)) {
    if (IsOneOf(tag, {L"push", L"spush", L"hpush"})) StopObjectPulse(index);
    SetCursorForTag(tag, index);
    if (button == 1) result |= RunClickActions(index, L"simple", tag.c_str(), name.c_str());
  }
  return result;
}

int CBaseBack::OnComplexObjectMouse(int index, int button) {
  const std::wstring* tagp = nullptr;
  SComplexObject* object = nullptr;
  if (!FindComplexObjectByIndex(index, &tagp, &object, nullptr)) return 0;
  const std::wstring tag = *tagp;
  const std::wstring name = object->Name;
  const int h = RunHoverActions(index, L"complex", tag.c_str(), name.c_str());
  int result = h | MOUSE_TAKEN;
  if (!(h & MOUSE_STOPPED)) {
    if (tag == L"push") StopObjectPulse(index);
    SetCursorForComplexTag(tag);
    if (button == 1) result |= RunClickActions(index, L"complex", tag.c_str(), name.c_str());
  }
  return result;
}

// Null kind, tag and name end both chains after the area's own action, so no default is reached
// and MOUSE_TAKEN stays unset.
int CBaseBack::OnPlainObjectMouse(int index, int button) {
  int h = RunHoverActions(index, nullptr, nullptr, nullptr);
  if (!(h & MOUSE_STOPPED) && button == 1) h |= RunClickActions(index, nullptr, nullptr, nullptr);
  return h;
}

// ---- hover and click chains -------------------------------------------------------------

int CBaseBack::RunHoverActions(int index, const wchar_t* kind, const wchar_t* tag, const wchar_t* name) {
  // Actions run from the most specific to the most general until one returns 0. For area "TK_key"
  // of the simple object "key" tagged "find" the order is mm_TK_key, mm_find_key, mm_find,
  // mm_simple.
  const SBackObject* e = GetEntry(index);
  const std::wstring area = e ? e->TriangleModel : std::wstring();
  if (RunRoadSceneAction(L"mm_" + area, 0, nullptr, -1) == 0) return MOUSE_STOPPED;
  if (kind == nullptr) return MOUSE_NONE;
  if (tag && name) {
    if (RunRoadSceneAction(std::wstring(L"mm_") + tag + L"_" + name, 0, nullptr, -1) == 0) return MOUSE_STOPPED;
    if (RunRoadSceneAction(std::wstring(L"mm_") + tag, 0, nullptr, -1) == 0) return MOUSE_STOPPED;
  }
  if (RunRoadSceneAction(std::wstring(L"mm_") + kind, 0, nullptr, -1) == 0) return MOUSE_STOPPED;
  return MOUSE_NONE;
}

// Same order as the hover chain, with mc_ names; the default follows only if none of the four
// actions returned 0. Without an Episode not even the area's action runs.
int CBaseBack::RunClickActions(int index, const wchar_t* kind, const wchar_t* tag, const wchar_t* name) {
  if (Episode == nullptr) return MOUSE_NONE;
  const SBackObject* e = GetEntry(index);
  if (e == nullptr) return MOUSE_NONE;
  const std::wstring area = e->TriangleModel;
  if (RunRoadSceneAction(L"mc_" + area, 0, nullptr, -1) == 0) return MOUSE_STOPPED;
  e = GetEntry(index);
  // The area's script may itself have removed or finished the object. Going on could finish it
  // twice, so the chain counts as stopped.
  if (e == nullptr || e->State != 1) return MOUSE_STOPPED;
  if (kind == nullptr) return MOUSE_NONE;
  if (tag && name) {
    if (RunRoadSceneAction(std::wstring(L"mc_") + tag + L"_" + name, 0, nullptr, -1) == 0) return MOUSE_STOPPED;
    if (RunRoadSceneAction(std::wstring(L"mc_") + tag, 0, nullptr, -1) == 0) return MOUSE_STOPPED;
  }
  if (RunRoadSceneAction(std::wstring(L"mc_") + kind, 0, nullptr, -1) == 0) return MOUSE_STOPPED;
  if (!tag || !name) return MOUSE_NONE;
  const std::wstring k = kind;
  if (k == L"simple") return DefaultSimpleClick(index, tag, name);
  if (k == L"complex") return DefaultComplexClick(index, tag, name);
  return MOUSE_NONE;
}

// ---- defaults ---------------------------------------------------------------------------------

void CBaseBack::RetireEntry(int index) {
  // Old saved values are cleared first and State 3 is saved last, so that it is what remains. The
  // saving stands outside the null check and happens even if the entry is gone.
  ClearSavedVisible(index);
  ClearSavedVisibleTri(index);
  ClearSavedState(index);
  if (SBackObject* e = GetEntry(index)) {
    e->Visible = 0;
    e->VisibleTri = 0;
    e->State = 3;
  }
  SetSavedState(index, 3);
}

// Each tag tests its conditions first, then lets the del_ episode action veto with 0, and only
// then marks progress or changes the entry. A completed click also returns MOUSE_NONE, because
// OnSimpleObjectMouse has already added MOUSE_TAKEN.
int CBaseBack::DefaultSimpleClick(int index, const std::wstring& tag, const std::wstring& name) {
  if (!HasRoadPanel() || Episode == nullptr) return MOUSE_NONE;
  SBackObject* e = GetEntry(index);
  if (e == nullptr) return MOUSE_NONE;
  const bool empty = IsRoadCursorEmpty();
  const std::wstring del = L"del_" + tag + L"_" + name;
  auto veto = [&](const std::wstring& action) { return RunRoadEpisodeAction(action, 0, nullptr, -1) == 0; };

  if (tag == L"find") {
    if (!empty) return MOUSE_NONE;
    if (veto(del)) return MOUSE_STOPPED;
    Episode->MarkSadanieSimpleDone(tag, name);
    Episode->RememberPredmet(name);
    RetireEntry(index);
    RemoveObjectGlint(index, 0);
    CountRegionDone();
    PlayRoadClickSound();
    return MOUSE_NONE;
  }
  // The item goes to the cursor and its task stays open: nothing is marked here and State is kept,
  // so VisibleTri 0 alone prevents a second pick. The spush of the same name marks the sfind done
  // later.
  if (tag == L"sfind") {
    if (!empty) return MOUSE_NONE;
    if (veto(del)) return MOUSE_STOPPED;
    e = GetEntry(index);
    if (e == nullptr) return MOUSE_NONE;
    e->Visible = 0;
    e->VisibleTri = 0;
    PlayRoadClickSound();
    qvxgame::CBaseGeometryObject* held = e->Object ? e->Object : e->Triangle;
    RoadTakeItem(name, held);
    RemoveObjectGlint(index, 0);
    return MOUSE_NONE;
  }
  if (tag == L"free") {
    if (!empty) return MOUSE_NONE;
    if (veto(del)) return MOUSE_STOPPED;
    Episode->MarkSadanieSimpleDone(tag, name);
    CountRegionDone();
    RetireEntry(index);
    PlayRoadClickSound();
    return MOUSE_NONE;
  }
  if (IsOneOf(tag, {L"push", L"spush", L"hpush"})) {
    const std::wstring held = GetRoadCursorItemName();
    // The item on the cursor must have the target's name. A wrong item just raises the flag for
    // the end of the pass, while an empty cursor shows the item tip at once.
    if (held != name) {
      if (!held.empty())
        WrongItemTip = 1;
      else
        RoadShowItemTip(name);
      return MOUSE_NONE;
    }
    WrongItemTip = 0;
    if (veto(del)) return MOUSE_STOPPED;
    // An spush closes two tasks. For "key", del_spush_key and then del_sfind_key must both return
    // nonzero before either task is marked, so a veto leaves neither half done.
    if (tag == L"spush") {
      if (veto(L"del_sfind_" + name)) return MOUSE_STOPPED;
      Episode->MarkSadanieSimpleDone(L"sfind", name);
    }
    Episode->MarkSadanieSimpleDone(tag, name);
    RoadReturnItem(2);
    // Unlike RetireEntry, this leaves the object visible and takes away just its click area. Live
    // and saved values are set alike.
    SetSavedVisible(index, 1);
    SetSavedVisibleTri(index, 0);
    if ((e = GetEntry(index)) != nullptr) {
      e->Visible = 1;
      e->VisibleTri = 0;
      e->State = 3;
    }
    SetSavedState(index, 3);
    RemoveObjectPulse(index);
    RemoveObjectGlint(index, 0);
    CountRegionDone();
    return MOUSE_NONE;
  }
  if (tag == L"hog" || tag == L"mouse") {
    if (tag == L"mouse" && !empty) return MOUSE_NONE;
    if (veto(del)) return MOUSE_STOPPED;
    Episode->MarkSadanieSimpleDone(tag, name);
    RetireEntry(index);
    RemoveObjectGlint(index, 0);
    CountRegionDone();
    return MOUSE_NONE;
  }
  if (IsOneOf(tag, {L"click", L"morph", L"lupa"})) {
    if (!empty) return MOUSE_NONE;
    if (veto(del)) return MOUSE_STOPPED;
    Episode->MarkSadanieSimpleDone(tag, name);
    RetireEntry(index);
    return MOUSE_NONE;
  }
  return MOUSE_NONE;
}

// Takes one piece of a complex object. For a piece with area "TK_v1" of the hog object "vase", the
// vetoes run as del_TK_v1, del_hog_vase_kus and, on the last piece, del_hog_vase.
int CBaseBack::DefaultComplexClick(int index, const std::wstring& tag, const std::wstring& name) {
  if (tag != L"hog" && tag != L"push") return MOUSE_NONE;
  if (!HasRoadPanel() || Episode == nullptr) return MOUSE_NONE;
  auto findPiece = [&](SComplexObject** object, SKusok** piece) {
    if (FindComplexObjectByIndex(index, nullptr, object, piece)) return true;
    KEST_LOG_ERROR(L"No find comlex kusok pref = %s name = %s ind_obj = %i", tag.c_str(), name.c_str(), index);
    return false;
  };
  // Looks the object up afresh, since the actions run before it may have changed the groups. It
  // must return right after the erase, which invalidates the iterator.
  auto removeActive = [&](int num) {
    SComplexObject* object = nullptr;
    if (!FindComplexObject(tag, name, &object)) return;
    for (auto it = object->ActivePieces.begin(); it != object->ActivePieces.end(); ++it)
      if (it->Entry == index && it->Num == num) {
        object->ActivePieces.erase(it);
        return;
      }
  };
  const std::wstring del = L"del_" + tag + L"_" + name;
  const SBackObject* e = GetEntry(index);
  const std::wstring area = e ? e->TriangleModel : std::wstring();
  qvxgame::CBaseGeometryObject* model = e ? e->Object : nullptr;

  if (tag == L"hog") {
    if (!IsRoadCursorEmpty()) return MOUSE_NONE;
    SComplexObject* object = nullptr;
    SKusok* piece = nullptr;
    if (!findPiece(&object, &piece)) return MOUSE_NONE;
    // Copied before the actions, which could invalidate the piece pointer.
    const int num = piece->Num;
    if (RunRoadSceneAction(L"del_" + area, 0, nullptr, -1) == 0) return MOUSE_STOPPED;
    if (RunRoadEpisodeAction(del + L"_kus", 0, nullptr, -1) == 0) return MOUSE_STOPPED;
    if (IsLastKusok(tag, name, index) && RunRoadEpisodeAction(del, 0, nullptr, -1) == 0) return MOUSE_STOPPED;
    Episode->TakeKusok(tag, name, num, 0);
    (void)model;
    removeActive(num);
    RetireEntry(index);
    ShowSparkle(index, 0, 0);
    CountRegionDone();
    PlayRoadClickSound();
    return MOUSE_NONE;
  }

  // "push": the item test on the complex object's name.
  const std::wstring held = GetRoadCursorItemName();
  if (held != name) {
    if (!held.empty()) {
      WrongItemTip = 1;
      return MOUSE_NONE;
    }
    SKusok* piece = nullptr;
    std::wstring text;
    // With an empty cursor the piece's own text is preferred, and the item tip is the fallback.
    if (FindComplexObjectByIndex(index, nullptr, nullptr, &piece))
      mCurrentUser.Progress.GetKusokText(tag, name, piece->Num, text);
    if (!text.empty())
      RoadShowTip(text);
    else
      RoadShowItemTip(name);
    return MOUSE_NONE;
  }
  WrongItemTip = 0;
  SComplexObject* object = nullptr;
  SKusok* piece = nullptr;
  if (!FindComplexObjectByIndex(index, nullptr, &object, &piece)) return MOUSE_NONE;
  const int num = piece->Num;
  if (RunRoadSceneAction(L"del_" + area, 0, nullptr, -1) == 0) return MOUSE_STOPPED;
  if (RunRoadEpisodeAction(del + L"_kus", 0, nullptr, -1) == 0) return MOUSE_STOPPED;
  // One item serves all pieces: it stays on the cursor until the last piece has passed its veto.
  if (IsLastKusok(tag, name, index)) {
    if (RunRoadEpisodeAction(del, 0, nullptr, -1) == 0) return MOUSE_STOPPED;
    RoadReturnItem(2);
  }
  Episode->TakeKusok(tag, name, num, 0);
  removeActive(num);
  RetireEntry(index);
  RemoveObjectGlint(index, 0);
  RemoveObjectPulse(index);
  CountRegionDone();
  return MOUSE_NONE;
}

// ---- cursor shapes -------------------------------------------------------------------------

void CBaseBack::SetCursorForTag(const std::wstring& tag, int /*index*/) {
  if (!HasRoadPanel()) return;
  // Tags not listed, such as hpush, click and lupa, leave the cursor alone. Pick-up tags change it
  // only while it is empty, in line with their defaults, which refuse a click with an item held.
  if (tag == L"push" || tag == L"spush")
    RoadSetCursorKind(1, nullptr, nullptr);
  else if (IsOneOf(tag, {L"find", L"sfind", L"free", L"morph"})) {
    if (IsRoadCursorEmpty()) RoadSetCursorKind(2, nullptr, nullptr);
  } else if (tag == L"mouse") {
    if (IsRoadCursorEmpty()) RoadSetCursorKind(3, nullptr, nullptr);
  } else if (tag == L"hog") {
    RoadSetCursorKind(4, nullptr, nullptr);
  }
}

void CBaseBack::SetCursorForComplexTag(const std::wstring& tag) {
  if (tag == L"push" && HasRoadPanel()) RoadSetCursorKind(1, nullptr, nullptr);
}

// ---- test twins ------------------------------------------------------------------------------

bool CBaseBack::TestClickActions(int index, const wchar_t* kind, const wchar_t* tag, const wchar_t* name,
                                 const SActionStep* pattern, int flags) {
  // Asks whether a click would get through, using the names and order of RunClickActions but
  // passing 1 with the pattern and flags. The built-in changes are not made, and the held item is
  // not considered.
  const SBackObject* e = GetEntry(index);
  if (Episode == nullptr || e == nullptr || !e->Update) return false;
  if (RunRoadSceneAction(L"mc_" + e->TriangleModel, 1, pattern, flags) == 0) return false;
  e = GetEntry(index);
  if (e == nullptr || e->State != 1 || !e->VisibleTri) return false;
  if (kind == nullptr) return true;
  if (tag && name) {
    if (RunRoadSceneAction(std::wstring(L"mc_") + tag + L"_" + name, 1, pattern, flags) == 0) return false;
    if (RunRoadSceneAction(std::wstring(L"mc_") + tag, 1, pattern, flags) == 0) return false;
  }
  if (RunRoadSceneAction(std::wstring(L"mc_") + kind, 1, pattern, flags) == 0) return false;
  if (!tag || !name) return true;
  const std::wstring k = kind;
  if (k == L"simple") return TestDefaultSimpleClick(index, tag, name, pattern, flags);
  if (k == L"complex") return TestDefaultComplexClick(index, tag, name, pattern, flags);
  return true;
}

// Tags outside the list, such as sfind or hog, pass without an action being tried.
bool CBaseBack::TestDefaultSimpleClick(int /*index*/, const std::wstring& tag, const std::wstring& name,
                                       const SActionStep* pattern, int flags) {
  if (!IsOneOf(tag, {L"find", L"free", L"mouse", L"push", L"click", L"morph", L"lupa"})) return true;
  return RunRoadEpisodeAction(L"del_" + tag + L"_" + name, 1, pattern, flags) != 0;
}

// Keeps the veto order of the push branch in DefaultComplexClick; other tags and indices outside
// the complex groups pass.
bool CBaseBack::TestDefaultComplexClick(int index, const std::wstring& tag, const std::wstring& name,
                                        const SActionStep* pattern, int flags) {
  if (tag != L"push") return true;
  if (!IsComplexObjectIndex(index)) return true;
  const SBackObject* e = GetEntry(index);
  const std::wstring area = e ? e->TriangleModel : std::wstring();
  const std::wstring del = L"del_" + tag + L"_" + name;
  if (RunRoadSceneAction(L"del_" + area, 1, pattern, flags) == 0) return false;
  if (RunRoadEpisodeAction(del + L"_kus", 1, pattern, flags) == 0) return false;
  if (IsLastKusok(tag, name, index) && RunRoadEpisodeAction(del, 1, pattern, flags) == 0) return false;
  return true;
}

// ---- helpers for scene scripts and hints ------------------------------------------------------

bool CBaseBack::IsActionOfObject(const std::wstring& action, const wchar_t* kind, const wchar_t* tag,
                                 const wchar_t* name, const wchar_t* clickArea) {
  // Rebuilds the names the chains use and compares them without case. For tag "push" and name
  // "key", "MC_Push_Key" and "mm_push" both match. A null argument skips the names built from it.
  static const wchar_t* const kPrefixes[] = {L"mm_", L"mc_", L"del_"};
  for (const wchar_t* prefix : kPrefixes) {
    const std::wstring p = prefix;
    if (clickArea && EqualsNoCase(action, p + clickArea)) return true;
    if (kind && EqualsNoCase(action, p + kind)) return true;
    if (tag) {
      if (EqualsNoCase(action, p + tag)) return true;
      if (name && EqualsNoCase(action, p + tag + L"_" + name)) return true;
    }
  }
  if (tag && name && EqualsNoCase(action, std::wstring(L"del_") + tag + L"_" + name + L"_kus")) return true;
  return false;
}

// Aims at the model or, lacking one, at the click area. HintShown is set even without a panel, but
// not if the entry has no geometry.
void CBaseBack::ShowHintAtObject(int index, qvxgame::CBaseGeometryObject* target, int flight) {
  const SBackObject* e = GetEntry(index);
  if (e == nullptr) return;
  const qvxgame::CBaseGeometryObject* at = e->Object ? e->Object : e->Triangle;
  if (at == nullptr) return;
  const qvxmath::Vec3 position = at->GetPosition3D();
  if (HasRoadPanel()) RoadStartHintFlight(position, target, flight);
  HintShown = 1;
  if (qvxcore::IsTraceOn()) qvxcore::TraceFormat(L"hint %s %s", mName.c_str(), e->NameModel.c_str());
}
