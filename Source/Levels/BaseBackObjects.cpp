// Reaching the entries of a scene's object table by name, their flags with
// and without saving, numbered series, and the per-frame update and drawing.
#include <cwctype>

#include "Levels/BaseBack.h"
#include "Logic/UserInfo.h"
#include "Objects/MaxAnim.h"
#include "Platform/Text.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/ParticleSystem.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

// The highest number a series with an open end reaches.
constexpr int kSeriesEnd = 1000;

// SetObjectVisibleSaved uses this to tell a zoom request from an alpha command. Case is ignored,
// so "Camera" counts too.
bool IsCamera(const wchar_t* effect) { return platform::EqualsNoCase(effect, L"camera"); }

}  // namespace

// ---- lookups -----------------------------------------------------------------

int CBaseBack::GetObjectIndex(const std::wstring& name) const {
  // An unknown name gives -1, which GetEntry turns into null. That is why the callers below can
  // chain the two and test only the pointer.
  auto it = ObjectIndexByName.find(name);
  return it == ObjectIndexByName.end() ? -1 : it->second;
}

// A second name map over the same ObjectTable: it is keyed by triangle name, but the index it
// gives means the same as the one from GetObjectIndex.
int CBaseBack::GetTriangleIndex(const std::wstring& name) const {
  auto it = ObjectIndexByTriangle.find(name);
  return it == ObjectIndexByTriangle.end() ? -1 : it->second;
}

// Object names win. If one name is in both maps, the entry that carries it as a triangle name is
// not reached through here.
int CBaseBack::FindEntry(const std::wstring& name) const {
  const int index = GetObjectIndex(name);
  return index >= 0 ? index : GetTriangleIndex(name);
}

// The pointer leads into the table itself, so writing through it changes the scene's entry. With
// five entries, 0 to 4 are accepted, while -1 and 5 give null.
SBackObject* CBaseBack::GetEntry(int index) {
  if (index < 0 || index >= static_cast<int>(ObjectTable.size())) return nullptr;
  return &ObjectTable[static_cast<size_t>(index)];
}

const SBackObject* CBaseBack::GetEntry(int index) const {
  if (index < 0 || index >= static_cast<int>(ObjectTable.size())) return nullptr;
  return &ObjectTable[static_cast<size_t>(index)];
}

// Looks through object names only. Null can mean an unknown name or an entry that has no object at
// the moment.
qvxgame::CBaseGeometryObject* CBaseBack::GetObjectByName(const std::wstring& name) const {
  const SBackObject* e = GetEntry(GetObjectIndex(name));
  return e ? e->Object : nullptr;
}

// ---- plain setters -------------------------------------------------------------

void CBaseBack::SetObjectVisible(const std::wstring& name, int value) {
  // Changes the entry in memory and leaves the profile alone. If the profile holds a saved value
  // for this entry, RestoreObjectStates will put that value back over this one.
  if (SBackObject* e = GetEntry(GetObjectIndex(name))) e->Visible = value;
}

void CBaseBack::SetObjectUpdate(const std::wstring& name, int value) {
  if (SBackObject* e = GetEntry(GetObjectIndex(name))) e->Update = value;
}

// Only triangle names are searched here, so passing an entry's object name does nothing unless it
// is also a triangle name.
void CBaseBack::SetTriangleVisible(const std::wstring& name, int value) {
  if (SBackObject* e = GetEntry(GetTriangleIndex(name))) e->VisibleTri = value;
}

void CBaseBack::SetObjectCustomRender(const std::wstring& name, int value) {
  if (SBackObject* e = GetEntry(GetObjectIndex(name))) e->CustomRender = value;
}

void CBaseBack::SetObjectZEnable(const std::wstring& name, int value) {
  if (SBackObject* e = GetEntry(GetObjectIndex(name))) e->ZEnable = value;
}

void CBaseBack::SetObjectRender2D(const std::wstring& name, bool value) {
  SetEntryRender2D(GetObjectIndex(name), value);
}

// Switches the live object without touching the entry's Render2D field. SetRender2DAll chooses by
// that field, so its choice does not change after this call.
void CBaseBack::SetEntryRender2D(int index, bool value) {
  SBackObject* e = GetEntry(index);
  if (e && e->Object) e->Object->SetRender2D(value);
}

void CBaseBack::SetRender2DAll(bool value) {
  // Only entries whose own Render2D field is set follow the switch; the rest keep the mode they
  // have.
  for (SBackObject& e : ObjectTable)
    if (e.Render2D && e.Object) e.Object->SetRender2D(value);
}

void CBaseBack::ResetObjectTransform(const std::wstring& name) {
  SBackObject* e = GetEntry(FindEntry(name));
  if (e == nullptr) return;
  // A form-bound object is a child of Form, which receives the scene matrix itself in
  // ApplySceneMatrix, so the scene must not place it a second time. The triangle below has no such
  // exception, because binding replaces only the entry's object.
  if (e->Object && !e->FormBound) {
    // The mesh transform is loaded first and the scene matrix set after it, the same order as in
    // the other methods that do both.
    e->Object->LoadTransformForMesh();
    e->Object->SetWorldMatrix3D(SceneMatrix);
  }
  if (e->Triangle) {
    e->Triangle->LoadTransformForMesh();
    e->Triangle->SetWorldMatrix3D(SceneMatrix);
  }
}

// ---- saving setters and queries ------------------------------------------------------

void CBaseBack::SetObjectUpdateSaved(const std::wstring& name, int value) {
  // The index is kept because the saved setter takes an index, not a name. An unknown name returns
  // before the profile is touched.
  const int index = GetObjectIndex(name);
  SBackObject* e = GetEntry(index);
  if (e == nullptr) return;
  e->Update = value;
  SetSavedUpdate(index, value);
}

// Keeps three places in step: the entry's field, the profile and the live object. The first two
// store the number as given, while the object only learns zero or not zero, so a value of 2 is
// saved as 2 and switches the object on.
void CBaseBack::SetObjectRender2DSaved(const std::wstring& name, int value) {
  const int index = GetObjectIndex(name);
  SBackObject* e = GetEntry(index);
  if (e == nullptr) return;
  e->Render2D = value;
  SetSavedRender2D(index, value);
  if (e->Object) e->Object->SetRender2D(value != 0);
}

void CBaseBack::SetObjectTopRenderSaved(const std::wstring& name, int value) {
  const int index = FindEntry(name);
  SBackObject* e = GetEntry(index);
  if (e == nullptr) return;
  e->RenderKind = 2;  // whatever the value; only the saved flag follows it
  // A saved 0 does not bring the old kind back later: RestoreObjectStates sets RenderKind to 2 for
  // a nonzero value and otherwise leaves it as it was.
  SetSavedTopRender(index, value);
}

// Finds the entry by object or triangle name, sets and saves its Visible flag, places its object
// again and only then starts the effect. The effect therefore works on an entry that already has
// its new state. An unknown name does nothing, and no effect is started for it.
void CBaseBack::SetObjectVisibleSaved(const std::wstring& name, int on, const wchar_t* effect, bool reload) {
  const int index = FindEntry(name);
  SBackObject* e = GetEntry(index);
  if (e == nullptr) return;
  e->Visible = on;
  if (e->Object && !e->FormBound) {
    // With reload the object goes back to its mesh transform first. Without it only the world
    // matrix is set again.
    if (reload) e->Object->LoadTransformForMesh();
    e->Object->SetWorldMatrix3D(SceneMatrix);
  }
  SetSavedVisible(index, on);
  // Both a null and an empty effect mean a plain switch with nothing to play.
  if (effect && effect[0]) {
    // "camera" adds the object to the zoom under its name, the way AddZoomObjectSeries does. Any
    // other text is handed to ApplyAlphaCommand as it stands.
    if (IsCamera(effect))
      AddZoomObject(L"object", L"", name);
    else
      ApplyAlphaCommand(index, effect);
  }
}

// Works on VisibleTri, which is separate from Visible: the object and the triangle of one entry
// are switched and saved independently. Unlike SetObjectVisibleSaved there is no reload choice, so
// the triangle's mesh transform is loaded on each call, even when it is being hidden.
void CBaseBack::SetTriangleVisibleSaved(const std::wstring& name, int value) {
  const int index = GetTriangleIndex(name);
  SBackObject* e = GetEntry(index);
  if (e == nullptr) return;
  e->VisibleTri = value;
  SetSavedVisibleTri(index, value);
  if (e->Triangle) {
    e->Triangle->LoadTransformForMesh();
    e->Triangle->SetWorldMatrix3D(SceneMatrix);
  }
}

bool CBaseBack::IsObjectUpdate(const std::wstring& name) const {
  const SBackObject* e = GetEntry(FindEntry(name));
  // Only an exact 1 answers true, while UpdateObjects accepts any nonzero value. Store 0 or 1 if
  // both are to agree.
  return e && e->Update == 1;
}

bool CBaseBack::IsObjectVisible(const std::wstring& name) const {
  const SBackObject* e = GetEntry(FindEntry(name));
  return e && e->Visible == 1;
}

bool CBaseBack::IsTriangleVisible(const std::wstring& name) const {
  // The reverse of FindEntry's order: a triangle name is tried first, so a name in both maps is
  // answered from the triangle's entry.
  int index = GetTriangleIndex(name);
  if (index < 0) index = GetObjectIndex(name);
  const SBackObject* e = GetEntry(index);
  return e && e->VisibleTri == 1;
}

bool CBaseBack::IsObjectUpdateAnywhere(const std::wstring& name) { return IsObjectUpdate(name); }

// Goes through the saving setter, so the change also lands in the profile.
void CBaseBack::SetObjectUpdateEverywhere(const std::wstring& name, int value) { SetObjectUpdateSaved(name, value); }

// ---- addressed twins: a close-up hands them to its level ------------------------------

void CBaseBack::SetObjectUpdateInRegion(const std::wstring& region, const std::wstring& name, int value) {
  // Without a parent the call ends here and nothing is changed or saved; the region name is not
  // looked up in this scene's own table. The other addressed setters below work the same way.
  if (Parent) Parent->SetObjectUpdateInRegion(region, name, value);
}
void CBaseBack::SetObjectRender2DInRegion(const std::wstring& region, const std::wstring& name, int value) {
  if (Parent) Parent->SetObjectRender2DInRegion(region, name, value);
}
void CBaseBack::SetObjectTopRenderInRegion(const std::wstring& region, const std::wstring& name, int value) {
  if (Parent) Parent->SetObjectTopRenderInRegion(region, name, value);
}
void CBaseBack::SetObjectVisibleInRegion(const std::wstring& region, const std::wstring& name, int on,
                                         const wchar_t* effect, bool reload) {
  if (Parent) Parent->SetObjectVisibleInRegion(region, name, on, effect, reload);
}
void CBaseBack::SetTriangleVisibleInRegion(const std::wstring& region, const std::wstring& name, int value) {
  if (Parent) Parent->SetTriangleVisibleInRegion(region, name, value);
}
void CBaseBack::SetSeriesVisibleInRegion(const std::wstring& region, const std::wstring& prefix, int on,
                                         const wchar_t* effect, bool reload, int first, int last) {
  if (Parent) Parent->SetSeriesVisibleInRegion(region, prefix, on, effect, reload, first, last);
}
void CBaseBack::SetSeriesTriangleVisibleInRegion(const std::wstring& region, const std::wstring& prefix, int on,
                                                 int first, int last) {
  if (Parent) Parent->SetSeriesTriangleVisibleInRegion(region, prefix, on, first, last);
}
bool CBaseBack::IsObjectUpdateInRegion(const std::wstring& region, const std::wstring& name) {
  // With no parent the answer is false, which a caller can't tell from an object that is switched
  // off.
  return Parent && Parent->IsObjectUpdateInRegion(region, name);
}
bool CBaseBack::IsObjectVisibleInRegion(const std::wstring& region, const std::wstring& name) {
  return Parent && Parent->IsObjectVisibleInRegion(region, name);
}
bool CBaseBack::IsTriangleVisibleInRegion(const std::wstring& region, const std::wstring& name) {
  return Parent && Parent->IsTriangleVisibleInRegion(region, name);
}

// ---- numbered series ----------------------------------------------------------------------

void CBaseBack::CollectObjectSeries(const std::wstring& prefix, int first, int last, std::vector<int>& out) const {
  // The result replaces whatever the vector held; it is not appended to it.
  out.clear();
  // A negative start means 1, but 0 is kept, so a series may begin with a name ending in 0.
  if (first < 0) first = 1;
  // An end that is not above the start means an open series. The pair -1 and -1 gives 1 to 1000,
  // and 2 and 5 gives 2, 3, 4 and 5. The pair 3 and 3 gives 3 to 1000, so a single member can't be
  // asked for this way.
  if (last <= first) last = kSeriesEnd;
  for (int n = first; n <= last; ++n) {
    // Gaps do not end the series: with 1 and 3 in the table and 2 absent, both are collected, in
    // rising order. Numbers are written without leading zeros, so a name ending in "01" is not
    // matched by 1.
    const int index = FindEntry(prefix + std::to_wstring(n));
    if (index >= 0) out.push_back(index);
  }
}

void CBaseBack::SetSeriesVisible(const std::wstring& prefix, int on, const wchar_t* effect, bool reload, int first,
                                 int last) {
  std::vector<int> series;
  CollectObjectSeries(prefix, first, last, series);
  // The indexes are all gathered before the first change, then each is turned back into the
  // entry's object name, because the saving setter works by name.
  for (int index : series) SetObjectVisibleSaved(ObjectTable[static_cast<size_t>(index)].NameModel, on, effect, reload);
}

void CBaseBack::SetSeriesTriangleVisible(const std::wstring& prefix, int on, int first, int last) {
  std::vector<int> series;
  CollectObjectSeries(prefix, first, last, series);
  // The series may have been found through object names, but the triangle setter searches triangle
  // names only, so the entry's TriangleModel is passed on.
  for (int index : series) SetTriangleVisibleSaved(ObjectTable[static_cast<size_t>(index)].TriangleModel, on);
}

void CBaseBack::AddZoomObjectSeries(const std::wstring& prefix, int first, int last) {
  std::vector<int> series;
  CollectObjectSeries(prefix, first, last, series);
  for (int index : series) AddZoomObject(L"object", L"", ObjectTable[static_cast<size_t>(index)].NameModel);
}

// ---- per frame --------------------------------------------------------------------------------

void CBaseBack::UpdateObjects(float dt) {
  for (SBackObject& e : ObjectTable) {
    // A hidden entry stands still as well: its object gets no time while it is not visible, and
    // the time missed is not made up when it is shown again.
    if (!e.Visible || !e.Object || !e.Update) continue;
    // The angle is the speed times the frame time, so the turn does not depend on the frame rate:
    // at speed 2 a step of 0.5 turns by 1, and so do two steps of 0.25.
    if (e.RotateSpeed != 0.0f) e.Object->RotateAxisY(dt * e.RotateSpeed);
    e.Object->Update(dt, nullptr);
  }
}

void CBaseBack::ApplySceneMatrix() {
  for (SBackObject& e : ObjectTable) {
    // Children of the form are left out because Form receives the same matrix at the end of this
    // method.
    if (e.Object && !e.FormBound) e.Object->SetWorldMatrix3D(SceneMatrix);
    if (e.Triangle) e.Triangle->SetWorldMatrix3D(SceneMatrix);
  }
  if (GlintSystem) GlintSystem->SetWorldMatrix3D(SceneMatrix);
  if (Form) Form->SetWorldMatrix3D(SceneMatrix);
}

void CBaseBack::ApplyZoomMatrix() {
  for (SBackObject& e : ObjectTable) {
    // The difference from ApplySceneMatrix: entries that do not follow the view keep the matrix
    // they have. LoadFormObjects clears FollowsView on the entries it binds. The glints and the
    // form itself are still moved below.
    if (!e.FollowsView) continue;
    if (e.Object && !e.FormBound) e.Object->SetWorldMatrix3D(SceneMatrix);
    if (e.Triangle) e.Triangle->SetWorldMatrix3D(SceneMatrix);
  }
  if (GlintSystem) GlintSystem->SetWorldMatrix3D(SceneMatrix);
  if (Form) Form->SetWorldMatrix3D(SceneMatrix);
}

float CBaseBack::SetAlphaAll(float alpha) {
  for (SBackObject& e : ObjectTable)
    if (e.Object) e.Object->SetAlpha(alpha);
  if (GlintSystem) GlintSystem->SetAlpha(alpha);
  // The pulses are handled last, after the plain value is on the objects, and their answer becomes
  // the result of the whole call.
  return SetObjectPulsesAlpha(alpha);
}

// ---- drawing ------------------------------------------------------------------------------------

bool CBaseBack::IsExpertHiddenName(const std::wstring& name) {
  static const wchar_t* const kNames[] = {L"hog_effect",        L"S_ForHog",          L"S_Zasvet",
                                          L"S_ZasvetHog",       L"A_zasvetHog",       L"S_ForRazgrebalka1",
                                          L"S_ForRazgrebalka2", L"razgrebalka_effect"};
  // The comparison is exact and minds the case, so a name that differs only in case stays visible.
  for (const wchar_t* n : kNames)
    if (name == n) return true;
  return false;
}

// Draws one of two layers in table order. With top false it draws the entries whose RenderKind is
// neither 2 nor 3, and with top true those two kinds, so a full picture takes both calls.
void CBaseBack::RenderObjects(bool top) {
  qvxcore::CRenderSystem* render = qvxcore::CRenderSystem::Active();
  // Read before it is changed, so that the last line can put back the caller's setting instead of
  // a fixed one.
  const int blend = render ? render->GetBlendEnable() : 0;
  if (AlphaOff && render) render->SetBlendEnable(0);
  for (SBackObject& e : ObjectTable) {
    if (!e.Visible || !e.Object || e.DebugHidden) continue;
    // When mShowOpenObjectsOnly is 1, only entries in state 1 are drawn; with any other value the
    // state does not matter.
    const bool shown = mShowOpenObjectsOnly != 1 || e.State == 1;
    if (e.ZEnable && render) render->SetZEnable(1);
    if (shown) RenderObjectEntry(e, top);
    // Z is set to 0 afterwards, not to an earlier value, so the next entry starts with it off
    // unless it asks for it itself.
    if (e.ZEnable && render) render->SetZEnable(0);
  }
  if (AlphaOff && render) render->SetBlendEnable(blend);
}

void CBaseBack::RenderObjectEntry(SBackObject& entry, bool top) {
  if (entry.Object == nullptr) return;
  // On the expert difficulty these entries are skipped at drawing time only. Their Visible flag
  // and saved state stay as they are, so other difficulties are not affected.
  if (mCurrentUser.Difficulty == DIFFICULTY_EXPERT && IsExpertHiddenName(entry.NameModel)) return;
  const bool topKind = entry.RenderKind == 2 || entry.RenderKind == 3;
  if (topKind != top) return;
  // Custom entries are drawn by RenderObject, which can highlight them. They return here, so their
  // truncate mask or animation is not used.
  if (entry.CustomRender) {
    RenderObject(entry);
    return;
  }
  qvxcore::CRenderSystem* render = qvxcore::CRenderSystem::Active();
  // The truncating part is drawn before the object, both with Z on. If an entry has both a mask
  // and an animation, the mask is used and the animation is ignored.
  if (entry.TruncateMask) {
    if (render) render->SetZEnable(1);
    entry.TruncateMask->RenderTruncateTexture();
    entry.Object->Render();
    if (render) render->SetZEnable(0);
  } else if (entry.TruncateAnim) {
    if (render) render->SetZEnable(1);
    entry.TruncateAnim->RenderTruncated();
    entry.Object->Render();
    if (render) render->SetZEnable(0);
  } else {
    entry.Object->Render();
  }
}

void CBaseBack::RenderObject(SBackObject& entry) {
  if (entry.Object == nullptr) return;
  // The even kinds 0 and 2 are drawn plainly, the odd kinds 1 and 3 highlighted. Which layer they
  // belong to was already decided in RenderObjectEntry. Any other kind draws nothing here.
  switch (entry.RenderKind) {
    case 0:
    case 2:
      entry.Object->Render();
      break;
    case 1:
    case 3:
      RenderHighlightedObject(entry.Object);
      break;
    default:
      break;
  }
}
