// The level's addressed operations: an empty close-up name means the level
// itself, any other name the close-up kept under it.
#include "Levels/BaseLevel.h"
#include "Regions/BaseRegion.h"

// Turns a close-up name into the scene that the methods below act on. The result is null when
// ChildRegions has no such name, so callers have to test it before use. The pointer is only lent;
// nothing here takes it over.
CBaseBack* CBaseLevel::AddressedScene(const std::wstring& region) {
  if (region.empty()) return this;
  // find is used because operator[] would add a null entry for a name that is not in the map.
  auto it = ChildRegions.find(region);
  return it == ChildRegions.end() ? nullptr : it->second;
}

// An unknown close-up name makes this call do nothing, and the caller gets no sign of it. The
// other setters below behave the same way.
void CBaseLevel::SetObjectUpdateInRegion(const std::wstring& region, const std::wstring& name, int value) {
  if (CBaseBack* scene = AddressedScene(region)) scene->SetObjectUpdateSaved(name, value);
}

void CBaseLevel::SetObjectRender2DInRegion(const std::wstring& region, const std::wstring& name, int value) {
  if (CBaseBack* scene = AddressedScene(region)) scene->SetObjectRender2DSaved(name, value);
}

void CBaseLevel::SetObjectTopRenderInRegion(const std::wstring& region, const std::wstring& name, int value) {
  if (CBaseBack* scene = AddressedScene(region)) scene->SetObjectTopRenderSaved(name, value);
}

void CBaseLevel::SetObjectVisibleInRegion(const std::wstring& region, const std::wstring& name, int on,
                                          const wchar_t* effect, bool reload) {
  if (CBaseBack* scene = AddressedScene(region)) scene->SetObjectVisibleSaved(name, on, effect, reload);
}

void CBaseLevel::SetTriangleVisibleInRegion(const std::wstring& region, const std::wstring& name, int value) {
  if (CBaseBack* scene = AddressedScene(region)) scene->SetTriangleVisibleSaved(name, value);
}

// first and last are handed on as they come; no range check is made at this level.
void CBaseLevel::SetSeriesVisibleInRegion(const std::wstring& region, const std::wstring& prefix, int on,
                                          const wchar_t* effect, bool reload, int first, int last) {
  if (CBaseBack* scene = AddressedScene(region)) scene->SetSeriesVisible(prefix, on, effect, reload, first, last);
}

void CBaseLevel::SetSeriesTriangleVisibleInRegion(const std::wstring& region, const std::wstring& prefix, int on,
                                                  int first, int last) {
  if (CBaseBack* scene = AddressedScene(region)) scene->SetSeriesTriangleVisible(prefix, on, first, last);
}

// The null test comes first, so false stands both for an object that does not update and for a
// close-up name that is not in the map. The two other queries share this.
bool CBaseLevel::IsObjectUpdateInRegion(const std::wstring& region, const std::wstring& name) {
  CBaseBack* scene = AddressedScene(region);
  return scene && scene->IsObjectUpdate(name);
}

bool CBaseLevel::IsObjectVisibleInRegion(const std::wstring& region, const std::wstring& name) {
  CBaseBack* scene = AddressedScene(region);
  return scene && scene->IsObjectVisible(name);
}

bool CBaseLevel::IsTriangleVisibleInRegion(const std::wstring& region, const std::wstring& name) {
  CBaseBack* scene = AddressedScene(region);
  return scene && scene->IsTriangleVisible(name);
}
