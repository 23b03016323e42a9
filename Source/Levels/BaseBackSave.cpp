// The saved object state of a scene: the properties of its entries kept in
// the current profile (a level's under its own name, a close-up's in its
// entry under its level), and their restoring when the scene is shown again.
#include "Levels/BaseBack.h"
#include "Logic/UserInfo.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

// The callers here ask for this only when Parent is set, so the empty string is just a fallback.
const wchar_t* CBaseBack::ParentName() const { return Parent ? Parent->GetName().c_str() : L""; }

// There is no range check: the caller must have had a non-null GetEntry for this index. The
// pointer belongs to the entry's own string and is good only while that string is unchanged.
const wchar_t* CBaseBack::EntryName(int index) const {
  return ObjectTable[static_cast<size_t>(index)].NameModel.c_str();
}

const wchar_t* CBaseBack::EntryAltName(int index) const {
  return ObjectTable[static_cast<size_t>(index)].TriangleModel.c_str();
}

// Asking for the save creates it when it is absent, so a caller that only wants to look should ask
// HasSaveInfo first. The reference leads into the profile itself, and changes through it need no
// writing back.
SBaseSaveInfo& CBaseBack::GetSaveInfo() {
  if (Parent) return mCurrentUser.FindOrAddRegionSave(ParentName(), SaveName());
  return mCurrentUser.FindOrAddSceneSave(SaveName()).Objects;
}

// Only looks, and adds nothing to the profile.
bool CBaseBack::HasSaveInfo() const {
  if (Parent) return mCurrentUser.HasRegionSave(ParentName(), SaveName());
  return mCurrentUser.HasSceneSave(SaveName());
}

// For a scene without a parent this deletes its whole scene save, not just the Objects part that
// GetSaveInfo returns.
void CBaseBack::ClearSaveInfo() {
  if (Parent)
    mCurrentUser.DeleteRegionSave(ParentName(), SaveName());
  else
    mCurrentUser.DeleteSceneSave(SaveName());
}

// Stores a whole record at once under the name it carries. Unlike the setters by index, it does
// not check that the object is in this scene's table.
bool CBaseBack::PutSavedRecord(const SObjectSaveInfo& record) {
  if (Parent) return mCurrentUser.PutRecordInRegion(ParentName(), SaveName(), record);
  return mCurrentUser.PutRecord(SaveName(), record);
}

bool CBaseBack::GetSavedRecord(SObjectSaveInfo& record) {
  if (Parent) return mCurrentUser.GetRecordInRegion(ParentName(), SaveName(), record);
  return mCurrentUser.GetRecord(SaveName(), record);
}

// Each property: setter, getter and clearer by index, and their twins by
// name (NameModel first, then TriangleModel). An index outside the table
// does nothing; a getter then answers false.
#define KEST_SAVED_PROPERTY(Prop, Type)                                                                              \
  void CBaseBack::SetSaved##Prop(int index, Type value) {                                                            \
    if (!GetEntry(index)) return;                                                                                    \
    if (Parent)                                                                                                      \
      mCurrentUser.Set##Prop##InRegion(ParentName(), SaveName(), EntryName(index), EntryAltName(index), value);      \
    else                                                                                                             \
      mCurrentUser.Set##Prop(SaveName(), EntryName(index), EntryAltName(index), value);                              \
  }                                                                                                                  \
  bool CBaseBack::GetSaved##Prop(int index, Type& out) {                                                             \
    if (!GetEntry(index)) return false;                                                                              \
    if (Parent)                                                                                                      \
      return mCurrentUser.Get##Prop##InRegion(ParentName(), SaveName(), EntryName(index), EntryAltName(index), out); \
    return mCurrentUser.Get##Prop(SaveName(), EntryName(index), EntryAltName(index), out);                           \
  }                                                                                                                  \
  void CBaseBack::ClearSaved##Prop(int index) {                                                                      \
    if (!GetEntry(index)) return;                                                                                    \
    if (Parent)                                                                                                      \
      mCurrentUser.Clear##Prop##InRegion(ParentName(), SaveName(), EntryName(index), EntryAltName(index));           \
    else                                                                                                             \
      mCurrentUser.Clear##Prop(SaveName(), EntryName(index), EntryAltName(index));                                   \
  }                                                                                                                  \
  void CBaseBack::SetSaved##Prop##ByName(const std::wstring& name, Type value) {                                     \
    SetSaved##Prop(FindEntry(name), value);                                                                          \
  }                                                                                                                  \
  bool CBaseBack::GetSaved##Prop##ByName(const std::wstring& name, Type& out) {                                      \
    return GetSaved##Prop(FindEntry(name), out);                                                                     \
  }                                                                                                                  \
  void CBaseBack::ClearSaved##Prop##ByName(const std::wstring& name) { ClearSaved##Prop(FindEntry(name)); }

// Each of these lines makes six methods, here SetSavedVisible, GetSavedVisible, ClearSavedVisible
// and the same three ending in ByName. Another property needs them declared in the class, and
// needs the profile to have Set, Get and Clear methods for it, each also in an InRegion form.
KEST_SAVED_PROPERTY(Visible, int)
KEST_SAVED_PROPERTY(State, int)
KEST_SAVED_PROPERTY(VisibleTri, int)
KEST_SAVED_PROPERTY(Update, int)
KEST_SAVED_PROPERTY(Render2D, int)
KEST_SAVED_PROPERTY(TopRender, int)
KEST_SAVED_PROPERTY(AlwaysPick, int)
KEST_SAVED_PROPERTY(IntValue, int)
KEST_SAVED_PROPERTY(FloatValue, float)

#undef KEST_SAVED_PROPERTY

void CBaseBack::SetSavedPosition(int index, const qvxmath::Vec3& value) {
  // Position follows the same pattern as the macro's methods, but is written out because the
  // vector is passed by reference. The index check comes first, since EntryName and EntryAltName
  // do none of their own.
  if (!GetEntry(index)) return;
  if (Parent)
    mCurrentUser.SetPositionInRegion(ParentName(), SaveName(), EntryName(index), EntryAltName(index), value);
  else
    mCurrentUser.SetPosition(SaveName(), EntryName(index), EntryAltName(index), value);
}

bool CBaseBack::GetSavedPosition(int index, qvxmath::Vec3& out) {
  // For an index outside the table the output is left as the caller had it.
  if (!GetEntry(index)) return false;
  if (Parent)
    return mCurrentUser.GetPositionInRegion(ParentName(), SaveName(), EntryName(index), EntryAltName(index), out);
  return mCurrentUser.GetPosition(SaveName(), EntryName(index), EntryAltName(index), out);
}

void CBaseBack::ClearSavedPosition(int index) {
  if (!GetEntry(index)) return;
  if (Parent)
    mCurrentUser.ClearPositionInRegion(ParentName(), SaveName(), EntryName(index), EntryAltName(index));
  else
    mCurrentUser.ClearPosition(SaveName(), EntryName(index), EntryAltName(index));
}

void CBaseBack::SaveCurrentPosition(int index) {
  const SBackObject* e = GetEntry(index);
  if (e == nullptr) return;
  // An entry with neither an object nor a triangle saves this zero point as its position.
  qvxmath::Vec3 position(0.0f, 0.0f, 0.0f);
  // The object's position is preferred. The triangle's is used only when the entry has no object,
  // even if the caller reached it by its triangle name.
  if (e->Object)
    position = e->Object->GetPosition3D();
  else if (e->Triangle)
    position = e->Triangle->GetPosition3D();
  SetSavedPosition(index, position);
}

// Tells whether the profile knows this entry at all, while the GetSaved methods answer for a
// single property.
bool CBaseBack::HasSavedObject(int index) {
  if (!GetEntry(index)) return false;
  if (Parent) return mCurrentUser.ExistsInRegion(ParentName(), SaveName(), EntryName(index), EntryAltName(index));
  return mCurrentUser.Exists(SaveName(), EntryName(index), EntryAltName(index));
}

// Drops everything saved for the entry in one go, where the ClearSaved methods drop one property
// and leave the others.
void CBaseBack::DeleteSavedRecord(int index) {
  if (!GetEntry(index)) return;
  if (Parent)
    mCurrentUser.DeleteRecordInRegion(ParentName(), SaveName(), EntryName(index), EntryAltName(index));
  else
    mCurrentUser.DeleteRecord(SaveName(), EntryName(index), EntryAltName(index));
}

// An unknown name becomes index -1, which the method by index rejects, so the twins by name need
// no check of their own.
void CBaseBack::SetSavedPositionByName(const std::wstring& name, const qvxmath::Vec3& value) {
  SetSavedPosition(FindEntry(name), value);
}
bool CBaseBack::GetSavedPositionByName(const std::wstring& name, qvxmath::Vec3& out) {
  return GetSavedPosition(FindEntry(name), out);
}
void CBaseBack::ClearSavedPositionByName(const std::wstring& name) { ClearSavedPosition(FindEntry(name)); }
void CBaseBack::SaveCurrentPositionByName(const std::wstring& name) { SaveCurrentPosition(FindEntry(name)); }
bool CBaseBack::HasSavedObjectByName(const std::wstring& name) { return HasSavedObject(FindEntry(name)); }
void CBaseBack::DeleteSavedRecordByName(const std::wstring& name) { DeleteSavedRecord(FindEntry(name)); }

void CBaseBack::RestoreObjectStates() {
  // Checked first because GetSaveInfo would otherwise add an empty save for a scene that has none.
  if (!HasSaveInfo()) return;
  const SBaseSaveInfo& save = GetSaveInfo();
  for (const SObjectSaveInfo& record : save.Records) {
    // Records are matched by name, not by place, so the table may be in another order than when it
    // was saved. A record whose name is in neither map is passed over.
    int index = GetObjectIndex(record.Name);
    bool byTriangle = false;
    if (index < 0) {
      index = GetTriangleIndex(record.Name);
      byTriangle = true;
    }
    SBackObject* e = GetEntry(index);
    if (e == nullptr) continue;
    // One variable serves all the integer properties. It is used only when the getter says the
    // record holds that property, so whatever was not saved keeps the value the entry was loaded
    // with.
    int value = 0;
    if (record.GetVisible(value)) e->Visible = value;
    if (record.GetVisibleTri(value)) e->VisibleTri = value;
    if (record.GetState(value)) e->State = value;
    qvxmath::Vec3 position;
    if (record.GetPosition(position)) {
      // The object is moved whichever way the entry was found, but the triangle only when the
      // record carries a triangle name. A record under an object name therefore leaves the
      // triangle where it is.
      if (e->Object) e->Object->SetPosition3D(position);
      if (byTriangle && e->Triangle) e->Triangle->SetPosition3D(position);
    }
    if (record.GetUpdate(value)) e->Update = value;
    if (record.GetRender2D(value)) {
      e->Render2D = value;
      // The live object has to be told as well, since setting the entry's field alone does not
      // reach it.
      if (e->Object) e->Object->SetRender2D(value != 0);
    }
    // Works in one direction: a saved nonzero value raises the kind to 2, while a saved 0 leaves
    // the loaded kind alone. AlwaysPick below follows the same rule.
    if (record.GetTopRender(value) && value) e->RenderKind = 2;
    if (record.GetAlwaysPick(value) && value) e->AlwaysPick = 1;
  }
}

// ---- the progress state's counters -------------------------------------------------

void CBaseBack::DecrementBeg() {
  // A close-up is counted under its level and its own name, a level under its own name alone. The
  // counters use mName, while the saves above use SaveName.
  if (Parent)
    mCurrentUser.Progress.DecRegionBeg(Parent->GetName(), mName);
  else
    mCurrentUser.Progress.DecBackBeg(mName);
}

void CBaseBack::DecrementEnd() {
  if (Parent)
    mCurrentUser.Progress.DecRegionEnd(Parent->GetName(), mName);
  else
    mCurrentUser.Progress.DecBackEnd(mName);
}

// An empty name means this scene's own counter. Otherwise the region is looked for under the
// level: the parent when called from a close-up, this scene when called from a level. For a
// close-up B of level A, a call with C counts down C under A.
void CBaseBack::DecrementRegionBeg(const std::wstring& region) {
  if (region.empty()) {
    DecrementBeg();
    return;
  }
  mCurrentUser.Progress.DecRegionBeg(Parent ? Parent->GetName() : mName, region);
}

// The same addressing as DecrementRegionBeg, applied to the End counter.
void CBaseBack::DecrementRegionEnd(const std::wstring& region) {
  if (region.empty()) {
    DecrementEnd();
    return;
  }
  mCurrentUser.Progress.DecRegionEnd(Parent ? Parent->GetName() : mName, region);
}

// The argument is ignored. The whole scene save under this name goes, so unless something is saved
// again, RestoreObjectStates finds nothing to restore for a scene without a parent.
void CBaseBack::OnStepForward(const std::wstring&) { mCurrentUser.DeleteSceneSave(SaveName()); }

void CBaseBack::OnStepBack(const std::wstring&) { mCurrentUser.DeleteSceneSave(SaveName()); }
