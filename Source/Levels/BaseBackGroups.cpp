// The interactive groups of a scene: bringing them in line with the progress
// state at a start or a refresh, the lookups the click road uses, and the
// operations through which scripts open, hide and show objects.
#include "Levels/BaseBack.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodInfo.h"
#include "Logic/EpisodeServices.h"
#include "Logic/UserInfo.h"
#include "Platform/Text.h"
#include "qvxgame/BaseGeometryObject.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

// Tags are compared exactly, letter case included, whereas effect names go through EqualsNoCase.
// "Push" would therefore not match L"push", but an effect of "Camera" does count as "camera".
bool IsOneOf(const std::wstring& tag, std::initializer_list<const wchar_t*> tags) {
  for (const wchar_t* t : tags)
    if (tag == t) return true;
  return false;
}

using platform::EqualsNoCase;

// Returned by reference, so a call such as DecRegionEnd acts on the current user's own progress
// and not on a copy.
SEpisodInfo& Progress() { return mCurrentUser.Progress; }

// A click area's region is rebuilt only when the mesh has something to give.
void MakeClickRegion(SBackObject& entry) {
  if (entry.Triangle && entry.Triangle->IsLoaded()) entry.Triangle->CreateRegion();
}

}  // namespace

// ---- reset and refresh ------------------------------------------------------------

void CBaseBack::ResetGroups() {
  // The reset clears Visible and VisibleTri but leaves State and the saved values alone.
  // RefreshGroups depends on that: it recognises an entry that has to be closed by its State still
  // being 1.
  for (auto& [tag, group] : SimpleGroups) ResetSimpleGroup(tag, group);
  for (auto& [tag, group] : ComplexGroups) ResetComplexGroup(tag, group);
}

void CBaseBack::ResetSimpleGroup(const std::wstring& tag, std::vector<SSimpleObject>& group) {
  // The tag is the same for the whole group, so the test is made once, ahead of the loop. Groups
  // such as "free", "lupa" and "region" are not in the list and get no click region from this
  // pass.
  const bool makesRegion =
      IsOneOf(tag, {L"find", L"click", L"morph", L"mouse", L"push", L"spush", L"hpush", L"sfind", L"hog"});
  for (SSimpleObject& object : group) {
    if (SBackObject* e = GetEntry(object.Entry)) {
      e->Visible = 0;
      e->VisibleTri = 0;
      if (makesRegion) MakeClickRegion(*e);
    }
    ResetSimpleObject(tag, object);
  }
}

// Takes back what AddObjectPulse set on the selection entry (RenderKind and CustomRender both 1),
// so that no highlight survives a reset. An object without a valid selection entry is passed over.
void CBaseBack::ResetSimpleObject(const std::wstring& /*tag*/, SSimpleObject& object) {
  if (SBackObject* sel = GetEntry(object.SelEntry)) {
    sel->Visible = 0;
    sel->RenderKind = 0;
    sel->CustomRender = 0;
  }
}

// With ActivePieces empty, FindComplexObjectByIndex finds no piece of this object until
// RefreshComplexGroup or ActivateGroup fills the list again. Among complex groups just "push" has
// its click regions built here.
void CBaseBack::ResetComplexGroup(const std::wstring& tag, std::vector<SComplexObject>& group) {
  for (SComplexObject& object : group) {
    object.ActivePieces.clear();
    for (SKusok& piece : object.Pieces) {
      if (SBackObject* e = GetEntry(piece.Entry)) {
        if (tag == L"push") MakeClickRegion(*e);
        e->Visible = 0;
        e->VisibleTri = 0;
      }
      ResetComplexPiece(tag, piece);
    }
  }
}

void CBaseBack::ResetComplexPiece(const std::wstring& /*tag*/, SKusok& piece) {
  if (SBackObject* sel = GetEntry(piece.SelEntry)) {
    sel->Visible = 0;
    sel->RenderKind = 0;
    sel->CustomRender = 0;
  }
}

// With starting set, open objects also get full alpha and their glints. Without it the pass mainly
// closes what progress no longer has open and rebuilds the ActivePieces lists, so a refresh in
// mid-scene does not start the effects of simple objects again.
void CBaseBack::RefreshGroups(bool starting) {
  for (auto& [tag, group] : SimpleGroups) RefreshSimpleGroup(tag, group, starting);
  for (auto& [tag, group] : ComplexGroups) RefreshComplexGroup(tag, group, starting);
}

void CBaseBack::RefreshSimpleGroup(const std::wstring& tag, std::vector<SSimpleObject>& group, bool starting) {
  for (SSimpleObject& object : group) {
    SBackObject* e = GetEntry(object.Entry);
    SSadanieSimple* task = nullptr;
    // The task pointer is read only after the lookup has succeeded, so the order of the two
    // conditions matters. An open task leaves the entry's visibility flags as they are; nothing is
    // opened here, that is the work of ShowObject.
    if (Progress().FindSadanieSimple(tag, object.Name, task) && task->State == SADANIE_OPEN) {
      if (starting && e && e->Object) e->Object->SetAlpha(1.0f);
      // AddObjectGlint turns away an entry whose VisibleTri is 0, so the flag must already be set
      // when a starting refresh gets here.
      StartSimpleObjectGlint(tag, object, starting);
    } else if (e && e->State == 1) {
      // The progress state no longer has it open: closed again.
      e->State = 0;
      e->Visible = 0;
      e->VisibleTri = 0;
      // The saved values are written together with the live ones, so the two keep agreeing that
      // the entry is closed. An entry in State 3, left by HideObject, does not enter this branch
      // and stays in State 3.
      SetSavedVisible(object.Entry, 0);
      SetSavedVisibleTri(object.Entry, 0);
      SetSavedState(object.Entry, 0);
    }
  }
}

// Rebuilds ActivePieces from Pieces. An ordinary object keeps just the pieces whose number is in
// its progress entry: scene pieces 1, 2 and 3 with progress ids 1 and 3 give active pieces 1 and
// 3. The "hog" and "hog2" objects keep all their pieces, whether progress lists them or not.
void CBaseBack::RefreshComplexGroup(const std::wstring& tag, std::vector<SComplexObject>& group, bool starting) {
  const bool hog = tag == L"hog" || tag == L"hog2";
  for (SComplexObject& object : group) {
    // Emptied before the task is looked at, so a repeated refresh cannot double the pieces and a
    // task that is not open ends with none.
    object.ActivePieces.clear();
    SSadanieComplex* task = nullptr;
    if (Progress().FindSadanieComplex(tag, object.Name, task) && task->State == SADANIE_OPEN) {
      // The list size is chosen before the list is filled: 8 for "hog", 4 for "hog2". The filled
      // vector itself is dropped at the end of the block; what matters here is the effect of the
      // call on the progress entries, which is why the task is fetched again.
      if (hog && starting && Episode) {
        mHogListSize = tag == L"hog" ? 8 : 4;
        std::vector<SHogListEntry> list;
        Episode->FillHogList(list, object.Name);
        // FillHogList may change the progress entries: look ours up again.
        if (!Progress().FindSadanieComplex(tag, object.Name, task)) continue;
      }
      for (const SKusok& piece : object.Pieces) {
        bool inProgress = false;
        for (const SSadanieKusok& k : task->Kusoks)
          if (k.Id == piece.Num) inProgress = true;
        if (!inProgress && !hog) continue;
        object.ActivePieces.push_back(piece);
        // A piece that progress does not list can get this far only in the two hog groups, and its
        // alpha goes back to full at each refresh. A listed piece has its alpha touched at a start
        // only.
        if (starting || !inProgress) {
          SBackObject* e = GetEntry(piece.Entry);
          if (e && e->Object) e->Object->SetAlpha(1.0f);
          StartComplexObjectGlint(tag, piece);
        }
      }
      // Done once per object after its pieces are collected, and not for "hog2" or for an object
      // left without active pieces.
      if (tag == L"hog" && starting && !object.ActivePieces.empty()) RoadSetHogList(object.Name);
    } else {
      // The walk is over Pieces, since ActivePieces was emptied above and would give nothing to
      // close.
      for (const SKusok& piece : object.Pieces) {
        SBackObject* e = GetEntry(piece.Entry);
        if (!e || e->State != 1) continue;
        e->State = 0;
        e->Visible = 0;
        e->VisibleTri = 0;
        SetSavedVisible(piece.Entry, 0);
        SetSavedVisibleTri(piece.Entry, 0);
        SetSavedState(piece.Entry, 0);
      }
    }
  }
}

// The second argument is the glint mode, which UpdateObjectGlints uses for the length of a
// sparkle: a fixed 3 seconds for mode 1, a random 3 to 6 for mode 0. Tags outside both branches
// start no glint here.
void CBaseBack::StartSimpleObjectGlint(const std::wstring& tag, const SSimpleObject& object, bool on) {
  if (!on) return;
  if (IsOneOf(tag, {L"push", L"spush", L"sfind", L"region", L"find", L"mouse"}))
    AddObjectGlint(object.Entry, 1);
  else if (tag == L"hog")
    AddObjectGlint(object.Entry, 0);
}

// The pulse sets up the selection entry for highlight drawing again, after ResetComplexPiece has
// cleared it. Other tags get neither effect.
void CBaseBack::StartComplexObjectGlint(const std::wstring& tag, const SKusok& piece) {
  if (tag != L"push") return;
  AddObjectPulse(piece.Entry, piece.SelEntry);
  AddObjectGlint(piece.Entry, 1);
}

// ---- lookups --------------------------------------------------------------------

bool CBaseBack::FindSimpleObjectByIndex(int entry, const std::wstring** tag, SSimpleObject** object) {
  // The first match in map order wins. The results point at the key and the object inside
  // SimpleGroups, so they must not be kept across a change to the group. Either output may be null
  // when the caller needs only the yes or no.
  for (auto& [key, group] : SimpleGroups)
    for (SSimpleObject& o : group)
      if (o.Entry == entry) {
        if (tag) *tag = &key;
        if (object) *object = &o;
        return true;
      }
  return false;
}

// Searches ActivePieces and not Pieces, so a piece that is out of play counts as unknown even
// though its entry exists. The returned piece lies inside ActivePieces and goes stale as soon as
// that list is cleared or refilled, for example by RefreshComplexGroup.
bool CBaseBack::FindComplexObjectByIndex(int entry, const std::wstring** tag, SComplexObject** object, SKusok** piece) {
  for (auto& [key, group] : ComplexGroups)
    for (SComplexObject& o : group)
      for (SKusok& k : o.ActivePieces)
        if (k.Entry == entry) {
          if (tag) *tag = &key;
          if (object) *object = &o;
          if (piece) *piece = &k;
          return true;
        }
  return false;
}

// The map is searched with find and not with an index, which would add an empty group for an
// unknown tag. On failure the output is left untouched.
bool CBaseBack::FindSimpleObject(const std::wstring& tag, const std::wstring& name, SSimpleObject** object) {
  auto group = SimpleGroups.find(tag);
  if (group == SimpleGroups.end()) return false;
  for (SSimpleObject& o : group->second)
    if (o.Name == name) {
      if (object) *object = &o;
      return true;
    }
  return false;
}

bool CBaseBack::FindComplexObject(const std::wstring& tag, const std::wstring& name, SComplexObject** object) {
  auto group = ComplexGroups.find(tag);
  if (group == ComplexGroups.end()) return false;
  for (SComplexObject& o : group->second)
    if (o.Name == name) {
      if (object) *object = &o;
      return true;
    }
  return false;
}

bool CBaseBack::IsSimpleObjectIndex(int entry) { return FindSimpleObjectByIndex(entry, nullptr, nullptr); }
bool CBaseBack::IsComplexObjectIndex(int entry) { return FindComplexObjectByIndex(entry, nullptr, nullptr, nullptr); }
bool CBaseBack::HasSimpleObject(const std::wstring& tag, const std::wstring& name) {
  return FindSimpleObject(tag, name, nullptr);
}
bool CBaseBack::HasComplexObject(const std::wstring& tag, const std::wstring& name) {
  return FindComplexObject(tag, name, nullptr);
}

// Progress knows pieces by number, not by entry index, so the entry is first turned into its
// piece's Num. An entry that is no active piece gives false without asking progress.
bool CBaseBack::IsLastKusok(const std::wstring& tag, const std::wstring& name, int entry) {
  SKusok* piece = nullptr;
  if (!FindComplexObjectByIndex(entry, nullptr, nullptr, &piece)) return false;
  return Progress().IsLastKusok(tag, name, piece->Num);
}

// One active piece in State 1 is enough. This asks the scene's own state; IsComplexOpen asks the
// progress state.
bool CBaseBack::IsComplexObjectOpen(const std::wstring& tag, const std::wstring& name) {
  SComplexObject* object = nullptr;
  if (!FindComplexObject(tag, name, &object)) return false;
  for (const SKusok& piece : object->ActivePieces) {
    const SBackObject* e = GetEntry(piece.Entry);
    if (e && e->State == 1) return true;
  }
  return false;
}

// Appends to entry.Kusoks without clearing it, so a list that already has pieces keeps them in
// front. Each scene piece is marked present. False means that the object is unknown or has no
// pieces.
bool CBaseBack::CollectComplexPieces(const std::wstring& tag, SSadanieComplex& entry) {
  SComplexObject* object = nullptr;
  if (!FindComplexObject(tag, entry.Name, &object)) return false;
  for (const SKusok& piece : object->Pieces) {
    SSadanieKusok k;
    k.Id = piece.Num;
    k.Present = 1;
    entry.Kusoks.push_back(k);
  }
  return !object->Pieces.empty();
}

// ---- opening, hiding and showing -----------------------------------------------------

void CBaseBack::ReloadEntryTransforms(SBackObject& entry, bool reloadObject) {
  // A FormBound object keeps its current transform, yet its triangle is still reloaded. The
  // reloadObject switch concerns the object alone: with false it just gets the scene matrix again,
  // without loading the mesh transform.
  if (entry.Object && !entry.FormBound) {
    if (reloadObject) entry.Object->LoadTransformForMesh();
    entry.Object->SetWorldMatrix3D(SceneMatrix);
  }
  if (entry.Triangle) {
    entry.Triangle->LoadTransformForMesh();
    entry.Triangle->SetWorldMatrix3D(SceneMatrix);
  }
}

// Keeps the live entry and the saved values in step. The visible argument may be 0 while
// VisibleTri becomes 1: that is how "push" and "region" objects are opened, with their click area
// on and the object itself not drawn. With setAlwaysPick false, AlwaysPick stays as it was, live
// and saved.
void CBaseBack::OpenEntry(int index, int visible, int alwaysPick, bool setAlwaysPick) {
  SBackObject* e = GetEntry(index);
  if (!e) return;
  e->Visible = visible;
  e->VisibleTri = 1;
  e->State = 1;
  if (setAlwaysPick) e->AlwaysPick = alwaysPick;
  ReloadEntryTransforms(*e, true);
  SetSavedVisible(index, visible);
  SetSavedVisibleTri(index, 1);
  SetSavedState(index, 1);
  if (setAlwaysPick) SetSavedAlwaysPick(index, alwaysPick);
}

void CBaseBack::ShowObject(const std::wstring& tag, const std::wstring& name, const std::wstring& effect,
                           int alwaysPick) {
  // Requested before the lookup, so the refresh is asked for even when the object does not exist
  // in this scene.
  if (Episode) Episode->RequestLevelRefresh();
  SSimpleObject* object = nullptr;
  if (!FindSimpleObject(tag, name, &object)) return;
  const int entry = object->Entry;
  if (IsOneOf(tag, {L"find", L"sfind", L"mouse"})) {
    // The entry is opened first because AddObjectGlint accepts only entries with VisibleTri set;
    // the other way round a closed object would get no glint.
    OpenEntry(entry, 1, alwaysPick, true);
    AddObjectGlint(entry, 1);
  } else if (tag == L"free" || tag == L"click" || tag == L"lupa") {
    OpenEntry(entry, 1, alwaysPick, true);
  } else if (IsOneOf(tag, {L"push", L"spush", L"hpush"})) {
    OpenEntry(entry, 0, alwaysPick, true);
    AddObjectPulse(entry, object->SelEntry);
    AddObjectGlint(entry, 1);
  } else if (tag == L"hog") {
    OpenEntry(entry, 1, alwaysPick, true);
    AddObjectGlint(entry, 0);
  } else if (tag == L"morph") {
    // The final false makes OpenEntry ignore alwaysPick, so a "morph" object keeps the value it
    // already has.
    OpenEntry(entry, 1, alwaysPick, false);
  } else if (tag == L"region") {
    OpenEntry(entry, 0, alwaysPick, true);
    AddObjectGlint(entry, 1);
  } else {
    // Leaves before the effect is handled, so an unknown tag neither opens nor zooms nor fades
    // anything.
    return;
  }
  if (effect.empty()) return;
  if (EqualsNoCase(effect, L"camera"))
    AddZoomObject(L"simple", tag, name);
  else
    ApplyAlphaCommand(entry, effect);
}

// Works in three steps: close the open active pieces, rebuild ActivePieces from progress, then
// open the pieces of the tags handled here. Calling it again after progress has changed therefore
// swaps the old set of pieces for the new one.
void CBaseBack::ActivateGroup(const std::wstring& tag, const std::wstring& name, const std::wstring& effect,
                              int alwaysPick) {
  if (Episode) Episode->RequestLevelRefresh();
  SComplexObject* object = nullptr;
  if (!FindComplexObject(tag, name, &object)) return;
  for (const SKusok& piece : object->ActivePieces) {
    SBackObject* e = GetEntry(piece.Entry);
    if (!e || e->State != 1) continue;
    ClearSavedVisible(piece.Entry);
    ClearSavedVisibleTri(piece.Entry);
    ClearSavedState(piece.Entry);
    ClearSavedAlwaysPick(piece.Entry);
    e->Visible = 0;
    e->VisibleTri = 0;
    e->AlwaysPick = 0;
    e->State = 0;
  }
  object->ActivePieces.clear();
  const bool camera = EqualsNoCase(effect, L"camera");
  SSadanieComplex* task = nullptr;
  if (Progress().FindSadanieComplex(tag, name, task)) {
    // The active pieces follow the order of the progress entry: ids 3 and 1 give piece 3 first,
    // whatever their order in Pieces. Ids without a scene piece drop out.
    for (const SSadanieKusok& k : task->Kusoks)
      for (const SKusok& piece : object->Pieces)
        if (piece.Num == k.Id) object->ActivePieces.push_back(piece);
    // The "find" and "hog" pieces are drawn, "push" pieces are only clickable. For other tags the
    // pieces become active but their entries are not opened.
    const bool shown = tag == L"find" || tag == L"hog";
    if (shown || tag == L"push") {
      for (const SKusok& piece : object->ActivePieces) {
        SBackObject* e = GetEntry(piece.Entry);
        if (!e) continue;
        e->Visible = shown ? 1 : 0;
        e->VisibleTri = 1;
        e->State = 1;
        e->AlwaysPick = alwaysPick;
        ReloadEntryTransforms(*e, true);
        SetSavedVisible(piece.Entry, shown ? 1 : 0);
        SetSavedVisibleTri(piece.Entry, 1);
        SetSavedState(piece.Entry, 1);
        if (alwaysPick) SetSavedAlwaysPick(piece.Entry, 1);
        if (shown) {
          if (!effect.empty() && !camera) ApplyAlphaCommand(piece.Entry, effect);
        } else {
          AddObjectPulse(piece.Entry, piece.SelEntry);
          AddObjectGlint(piece.Entry, 1);
        }
      }
    }
  }
  // One zoom serves the whole object, so it is requested after the loop and not for each piece.
  if (camera) AddZoomObject(L"complex", tag, name);
}

// The count is kept under the names of the parent and this scene, so without a parent there is
// nothing to count against.
void CBaseBack::CountRegionDone() {
  if (Parent) Progress().DecRegionEnd(Parent->GetName(), GetName());
}

void CBaseBack::HideObject(const std::wstring& tag, const std::wstring& name) {
  if (Episode) Episode->RequestLevelRefresh();
  SSimpleObject* object = nullptr;
  if (!FindSimpleObject(tag, name, &object)) return;
  const int entry = object->Entry;
  SBackObject* e = GetEntry(entry);
  if (!e) return;
  // Must come before State is overwritten. The first hide finds State 1 and counts; a second one
  // finds 3 and does not, so an object is not counted twice for one opening. "click" and "lupa"
  // objects are left out of the count.
  if (tag != L"click" && tag != L"lupa" && e->State == 1) CountRegionDone();
  e->Visible = 0;
  e->VisibleTri = 0;
  e->State = 3;
  SetSavedVisible(entry, 0);
  SetSavedVisibleTri(entry, 0);
  SetSavedState(entry, 3);
  RemoveObjectGlint(entry, 0);
  // The pulse may outlive this call: RemoveObjectPulse can leave it marked for fading, and
  // UpdateObjectPulses then erases it.
  RemoveObjectPulse(entry);
}

void CBaseBack::HideComplexObject(const std::wstring& tag, const std::wstring& name) {
  if (Episode) Episode->RequestLevelRefresh();
  SComplexObject* object = nullptr;
  if (!FindComplexObject(tag, name, &object)) return;
  for (const SKusok& piece : object->ActivePieces) {
    SBackObject* e = GetEntry(piece.Entry);
    if (!e) continue;
    // Counted by piece and not by object: hiding an object with three open active pieces lowers
    // the region count three times.
    if (e->State == 1) CountRegionDone();
    e->Visible = 0;
    e->VisibleTri = 0;
    e->State = 3;
    // Matches ActivateGroup, which gives pulses and glints to "push" pieces only.
    if (tag == L"push") {
      RemoveObjectPulse(piece.Entry);
      RemoveObjectGlint(piece.Entry, 0);
    }
    SetSavedVisible(piece.Entry, 0);
    SetSavedVisibleTri(piece.Entry, 0);
    SetSavedState(piece.Entry, 3);
  }
  object->ActivePieces.clear();
}

// Changes drawing only. State and VisibleTri stay as they are, so this neither opens nor closes
// the object for clicks; ShowObject and HideObject do that.
void CBaseBack::SetSimpleObjectVisible(const std::wstring& tag, const std::wstring& name, int on,
                                       const std::wstring& effect, int reload) {
  SSimpleObject* object = nullptr;
  if (!FindSimpleObject(tag, name, &object)) return;
  SBackObject* e = GetEntry(object->Entry);
  if (!e) return;
  e->Visible = on;
  ReloadEntryTransforms(*e, reload != 0);
  if (!effect.empty()) {
    if (EqualsNoCase(effect, L"camera"))
      AddZoomObject(L"simple", tag, name);
    else
      ApplyAlphaCommand(object->Entry, effect);
  }
  SetSavedVisible(object->Entry, on);
}

void CBaseBack::SetComplexObjectVisible(const std::wstring& tag, const std::wstring& name, int on,
                                        const std::wstring& effect, int reload) {
  SComplexObject* object = nullptr;
  if (!FindComplexObject(tag, name, &object)) return;
  const bool camera = EqualsNoCase(effect, L"camera");
  // Covers the whole of Pieces, so inactive pieces are switched too, unlike in HideComplexObject.
  for (const SKusok& piece : object->Pieces) {
    SBackObject* e = GetEntry(piece.Entry);
    if (!e) continue;
    e->Visible = on;
    ReloadEntryTransforms(*e, reload != 0);
    if (!effect.empty() && !camera) ApplyAlphaCommand(piece.Entry, effect);
    SetSavedVisible(piece.Entry, on);
  }
  if (camera) AddZoomObject(L"complex", tag, name);
}
