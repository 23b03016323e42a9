/*
 * Gives scene-keyed access to the saved object state inside one SUserInfo profile. Each object
 * call finds the SBackSaveInfo of its scene in SceneSaves and hands the remaining arguments to the
 * method of the same name there, which does the actual work. The calls differ mainly in how they
 * treat a scene with no entry: queries and Clear calls leave SceneSaves as it is, while the Put,
 * Set and DeleteRecord calls create the entry first. The work is done on the profile in memory;
 * CUserManager::Save copies a profile into the manager's list and writes its file.
 */
#include "Logic/UserInfo.h"

// Scene names compare exactly; a missing scene entry is made only by the
// storing accessors.

namespace {

// Turns a null name into the empty string, because building a std::wstring from a null pointer is
// undefined. A null scene and an empty one therefore share one entry.
std::wstring Key(const wchar_t* s) { return s != nullptr ? std::wstring(s) : std::wstring(); }

}  // namespace

// Looks without inserting: operator[] would add an entry for a scene that was merely asked about,
// and HasSceneSave would then report it. Null means no entry. A non-null result points into
// SceneSaves, so it must not be used after DeleteSceneSave has erased that scene.
SBackSaveInfo* SUserInfo::FindSceneSave(const wchar_t* scene) {
  auto it = SceneSaves.find(Key(scene));
  return it == SceneSaves.end() ? nullptr : &it->second;
}

// Tells that an entry exists, not that it holds records: one just made by FindOrAddSceneSave
// already counts.
bool SUserInfo::HasSceneSave(const wchar_t* scene) const { return SceneSaves.count(Key(scene)) != 0; }

// Does its own find because FindSceneSave is not const and cannot be called here. The end test
// must come first, since the iterator may be dereferenced only when the scene was found. A missing
// scene and a missing region both give false.
bool SUserInfo::HasRegionSave(const wchar_t* scene, const wchar_t* region) const {
  auto it = SceneSaves.find(Key(scene));
  return it != SceneSaves.end() && it->second.Regions.count(Key(region)) != 0;
}

// operator[] default-constructs a missing entry and keeps an existing one, so the caller gets a
// valid reference either way. The profile owns the entry, and the reference dies when
// DeleteSceneSave erases it. Use FindSceneSave where a lookup must not change the profile.
SBackSaveInfo& SUserInfo::FindOrAddSceneSave(const wchar_t* scene) { return SceneSaves[Key(scene)]; }

// Can create two levels in one call. On a profile without scene A, asking for region B of A adds A
// and then B inside its Regions, and both HasSceneSave and HasRegionSave answer true afterwards.
SBaseSaveInfo& SUserInfo::FindOrAddRegionSave(const wchar_t* scene, const wchar_t* region) {
  return FindOrAddSceneSave(scene).Regions[Key(region)];
}

// The scene's Regions live inside its entry, so they go with it. A scene without an entry is a
// no-op.
void SUserInfo::DeleteSceneSave(const wchar_t* scene) { SceneSaves.erase(Key(scene)); }

// Removes just the one region. The scene's entry stays even when this was its last region, so
// HasSceneSave still answers true.
void SUserInfo::DeleteRegionSave(const wchar_t* scene, const wchar_t* region) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->Regions.erase(Key(region));
}

// A scene without an entry gives false before SBackSaveInfo is asked. Both names are handed on
// unchanged, null included, so matching them is left to SBackSaveInfo.
bool SUserInfo::Exists(const wchar_t* scene, const wchar_t* name, const wchar_t* altName) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->Exists(name, altName);
}

// Only scene passes through Key here; region goes on as the raw pointer, so SBackSaveInfo decides
// what a null or unknown region means. The same holds for the other InRegion calls below.
bool SUserInfo::ExistsInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                               const wchar_t* altName) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->ExistsInRegion(region, name, altName);
}

// The scene entry is made before the record is handed over and is not taken back when PutRecord
// returns false, so a refused record can still leave a new scene entry behind.
bool SUserInfo::PutRecord(const wchar_t* scene, const SObjectSaveInfo& record) {
  return FindOrAddSceneSave(scene).PutRecord(record);
}

// Ensures only the scene entry. It does not go through FindOrAddRegionSave, so making the region
// is up to PutRecordInRegion.
bool SUserInfo::PutRecordInRegion(const wchar_t* scene, const wchar_t* region, const SObjectSaveInfo& record) {
  return FindOrAddSceneSave(scene).PutRecordInRegion(region, record);
}

// The pattern for the setters down to SetPositionInRegion: create the scene on demand, forward the
// arguments, return the callee's result. No value is checked or clamped on the way, so a 5 reaches
// SBackSaveInfo as 5.
bool SUserInfo::SetVisible(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int value) {
  return FindOrAddSceneSave(scene).SetVisible(name, altName, value);
}

// The four string parameters have the same type, so the compiler will not notice two of them
// swapped. Keep the order scene, region, name, altName in callers and in the forwarded call.
bool SUserInfo::SetVisibleInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                   const wchar_t* altName, int value) {
  return FindOrAddSceneSave(scene).SetVisibleInRegion(region, name, altName, value);
}

bool SUserInfo::SetState(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int value) {
  return FindOrAddSceneSave(scene).SetState(name, altName, value);
}

bool SUserInfo::SetStateInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                 const wchar_t* altName, int value) {
  return FindOrAddSceneSave(scene).SetStateInRegion(region, name, altName, value);
}

// Kept apart from SetVisible all the way down. Pair it with GetVisibleTri and ClearVisibleTri
// rather than with the plain Visible calls.
bool SUserInfo::SetVisibleTri(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int value) {
  return FindOrAddSceneSave(scene).SetVisibleTri(name, altName, value);
}

bool SUserInfo::SetVisibleTriInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                      const wchar_t* altName, int value) {
  return FindOrAddSceneSave(scene).SetVisibleTriInRegion(region, name, altName, value);
}

// Builds a key and searches SceneSaves on each call, as its neighbours do. Code that sets many
// values in one scene can take the reference from FindOrAddSceneSave once and call SBackSaveInfo
// directly.
bool SUserInfo::SetUpdate(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int value) {
  return FindOrAddSceneSave(scene).SetUpdate(name, altName, value);
}

bool SUserInfo::SetUpdateInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                  const wchar_t* altName, int value) {
  return FindOrAddSceneSave(scene).SetUpdateInRegion(region, name, altName, value);
}

bool SUserInfo::SetRender2D(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int value) {
  return FindOrAddSceneSave(scene).SetRender2D(name, altName, value);
}

bool SUserInfo::SetRender2DInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                    const wchar_t* altName, int value) {
  return FindOrAddSceneSave(scene).SetRender2DInRegion(region, name, altName, value);
}

bool SUserInfo::SetTopRender(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int value) {
  return FindOrAddSceneSave(scene).SetTopRender(name, altName, value);
}

// The scene entry is shared by the scene's own objects and its regions, so a first store into a
// region is enough to make HasSceneSave true.
bool SUserInfo::SetTopRenderInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                     const wchar_t* altName, int value) {
  return FindOrAddSceneSave(scene).SetTopRenderInRegion(region, name, altName, value);
}

// Cannot fail for want of a scene, unlike GetAlwaysPick: a false result here comes from
// SBackSaveInfo alone.
bool SUserInfo::SetAlwaysPick(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int value) {
  return FindOrAddSceneSave(scene).SetAlwaysPick(name, altName, value);
}

bool SUserInfo::SetAlwaysPickInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                      const wchar_t* altName, int value) {
  return FindOrAddSceneSave(scene).SetAlwaysPickInRegion(region, name, altName, value);
}

bool SUserInfo::SetIntValue(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int32_t value) {
  return FindOrAddSceneSave(scene).SetIntValue(name, altName, value);
}

bool SUserInfo::SetIntValueInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                    const wchar_t* altName, int32_t value) {
  return FindOrAddSceneSave(scene).SetIntValueInRegion(region, name, altName, value);
}

// The float is forwarded without a test for NaN or infinity, so a caller that needs finite values
// must check before storing.
bool SUserInfo::SetFloatValue(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, float value) {
  return FindOrAddSceneSave(scene).SetFloatValue(name, altName, value);
}

bool SUserInfo::SetFloatValueInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                      const wchar_t* altName, float value) {
  return FindOrAddSceneSave(scene).SetFloatValueInRegion(region, name, altName, value);
}

bool SUserInfo::SetPosition(const wchar_t* scene, const wchar_t* name, const wchar_t* altName,
                            const qvxmath::Vec3& value) {
  return FindOrAddSceneSave(scene).SetPosition(name, altName, value);
}

bool SUserInfo::SetPositionInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                    const wchar_t* altName, const qvxmath::Vec3& value) {
  return FindOrAddSceneSave(scene).SetPositionInRegion(region, name, altName, value);
}

// There is no name argument: record is handed over as it came in, so whatever identifies the
// object must already be set in it. When the scene has no entry, record stays as the caller left
// it.
bool SUserInfo::GetRecord(const wchar_t* scene, SObjectSaveInfo& record) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetRecord(record);
}

bool SUserInfo::GetRecordInRegion(const wchar_t* scene, const wchar_t* region, SObjectSaveInfo& record) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetRecordInRegion(region, record);
}

// The null test must stay left of the call: && stops there, so back is not dereferenced for a
// missing scene. In that case out is not written, and the caller must set a default beforehand or
// check the result. The getters below follow the same rule.
bool SUserInfo::GetVisible(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetVisible(name, altName, out);
}

// False can mean that the scene has no entry or that SBackSaveInfo itself returned false. A caller
// that must tell these apart can ask HasSceneSave and HasRegionSave first.
bool SUserInfo::GetVisibleInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                   const wchar_t* altName, int& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetVisibleInRegion(region, name, altName, out);
}

// The bool reports on the lookup and the state travels in out, so the return value must not be
// taken for the state.
bool SUserInfo::GetState(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetState(name, altName, out);
}

bool SUserInfo::GetStateInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                 const wchar_t* altName, int& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetStateInRegion(region, name, altName, out);
}

bool SUserInfo::GetVisibleTri(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetVisibleTri(name, altName, out);
}

bool SUserInfo::GetVisibleTriInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                      const wchar_t* altName, int& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetVisibleTriInRegion(region, name, altName, out);
}

// Reading makes no scene entry, so polling for scenes that were not saved does not grow
// SceneSaves.
bool SUserInfo::GetUpdate(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetUpdate(name, altName, out);
}

bool SUserInfo::GetUpdateInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                  const wchar_t* altName, int& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetUpdateInRegion(region, name, altName, out);
}

// Not const although this level only reads, because FindSceneSave is not const. Of the methods
// here, a const profile can call HasSceneSave and HasRegionSave.
bool SUserInfo::GetRender2D(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetRender2D(name, altName, out);
}

bool SUserInfo::GetRender2DInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                    const wchar_t* altName, int& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetRender2DInRegion(region, name, altName, out);
}

bool SUserInfo::GetTopRender(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetTopRender(name, altName, out);
}

bool SUserInfo::GetTopRenderInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                     const wchar_t* altName, int& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetTopRenderInRegion(region, name, altName, out);
}

bool SUserInfo::GetAlwaysPick(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetAlwaysPick(name, altName, out);
}

bool SUserInfo::GetAlwaysPickInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                      const wchar_t* altName, int& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetAlwaysPickInRegion(region, name, altName, out);
}

bool SUserInfo::GetIntValue(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, int32_t& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetIntValue(name, altName, out);
}

bool SUserInfo::GetIntValueInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                    const wchar_t* altName, int32_t& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetIntValueInRegion(region, name, altName, out);
}

// A missing scene leaves out unchanged rather than zeroing it: a caller that enters with 1.5 still
// has 1.5 after the false return.
bool SUserInfo::GetFloatValue(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, float& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetFloatValue(name, altName, out);
}

bool SUserInfo::GetFloatValueInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                      const wchar_t* altName, float& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetFloatValueInRegion(region, name, altName, out);
}

// For a missing scene the old vector stays in out, so code that reuses one Vec3 for several
// objects must check each result or it will carry over the previous position.
bool SUserInfo::GetPosition(const wchar_t* scene, const wchar_t* name, const wchar_t* altName, qvxmath::Vec3& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetPosition(name, altName, out);
}

bool SUserInfo::GetPositionInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                    const wchar_t* altName, qvxmath::Vec3& out) {
  SBackSaveInfo* back = FindSceneSave(scene);
  return back != nullptr && back->GetPositionInRegion(region, name, altName, out);
}

// Goes through FindOrAddSceneSave, unlike the Clear calls below. Deleting in a scene without an
// entry therefore leaves an entry there, and HasSceneSave answers true for it afterwards.
bool SUserInfo::DeleteRecord(const wchar_t* scene, const wchar_t* name, const wchar_t* altName) {
  return FindOrAddSceneSave(scene).DeleteRecord(name, altName);
}

// Aims at one record and makes a missing scene entry as DeleteRecord does. DeleteRegionSave drops
// a whole region at once without making one.
bool SUserInfo::DeleteRecordInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                     const wchar_t* altName) {
  return FindOrAddSceneSave(scene).DeleteRecordInRegion(region, name, altName);
}

// The Clear calls return nothing, so a missing scene passes silently: with no entry there is no
// stored value to clear, and none is created.
void SUserInfo::ClearVisible(const wchar_t* scene, const wchar_t* name, const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearVisible(name, altName);
}

// Declaring back in the condition limits it to the guarded call, so it cannot be used unchecked
// further down.
void SUserInfo::ClearVisibleInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                     const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearVisibleInRegion(region, name, altName);
}

void SUserInfo::ClearVisibleTri(const wchar_t* scene, const wchar_t* name, const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearVisibleTri(name, altName);
}

void SUserInfo::ClearVisibleTriInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                        const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearVisibleTriInRegion(region, name, altName);
}

void SUserInfo::ClearUpdate(const wchar_t* scene, const wchar_t* name, const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearUpdate(name, altName);
}

void SUserInfo::ClearUpdateInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                    const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearUpdateInRegion(region, name, altName);
}

void SUserInfo::ClearRender2D(const wchar_t* scene, const wchar_t* name, const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearRender2D(name, altName);
}

void SUserInfo::ClearRender2DInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                      const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearRender2DInRegion(region, name, altName);
}

// Clearing does not remove the scene's entry, so HasSceneSave gives the same answer before and
// after.
void SUserInfo::ClearTopRender(const wchar_t* scene, const wchar_t* name, const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearTopRender(name, altName);
}

void SUserInfo::ClearTopRenderInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                       const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearTopRenderInRegion(region, name, altName);
}

void SUserInfo::ClearAlwaysPick(const wchar_t* scene, const wchar_t* name, const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearAlwaysPick(name, altName);
}

void SUserInfo::ClearAlwaysPickInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                        const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearAlwaysPickInRegion(region, name, altName);
}

// Not the same as SetState with 0: a set makes a missing scene entry, a clear does not.
void SUserInfo::ClearState(const wchar_t* scene, const wchar_t* name, const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearState(name, altName);
}

void SUserInfo::ClearStateInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                   const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearStateInRegion(region, name, altName);
}

// Each saved property has six methods here: Set, Get and Clear, each in a scene and a region form.
// A new property needs the same six, with Set going through FindOrAddSceneSave and the other two
// through FindSceneSave.
void SUserInfo::ClearPosition(const wchar_t* scene, const wchar_t* name, const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearPosition(name, altName);
}

void SUserInfo::ClearPositionInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                      const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearPositionInRegion(region, name, altName);
}

void SUserInfo::ClearIntValue(const wchar_t* scene, const wchar_t* name, const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearIntValue(name, altName);
}

void SUserInfo::ClearIntValueInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                      const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearIntValueInRegion(region, name, altName);
}

void SUserInfo::ClearFloatValue(const wchar_t* scene, const wchar_t* name, const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearFloatValue(name, altName);
}

// Holds no state between calls: the scene is looked up afresh each time, so a scene deleted since
// the last call just makes this a no-op.
void SUserInfo::ClearFloatValueInRegion(const wchar_t* scene, const wchar_t* region, const wchar_t* name,
                                        const wchar_t* altName) {
  if (SBackSaveInfo* back = FindSceneSave(scene)) back->ClearFloatValueInRegion(region, name, altName);
}
