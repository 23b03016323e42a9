/*
 * Gives the common object state and neutral defaults for loading, updating, rendering and events,
 * so a derived class redefines only what it needs. The element forms of Load end in LoadProperty.
 */
#include "qvxgame/BaseObject.h"

namespace qvxgame {

CBaseObject::CBaseObject(CGameCore* core) : mGameCore(core) {}
CBaseObject::~CBaseObject() = default;

long CBaseObject::LoadProperty(const TiXmlElement*, int) { return 0; }
int CBaseObject::Load(int) { return 1; }
long CBaseObject::Load(const TiXmlElement* element, int flags) { return LoadProperty(element, flags); }
long CBaseObject::Load(const TiXmlElement* element, const std::wstring& name, int flags) {
  // Set before loading, so a LoadProperty that uses the current name as its default keeps it when
  // the element has none.
  SetName(name);
  return Load(element, flags);
}
long CBaseObject::Render() { return 0; }
long CBaseObject::Update(float, CMouseCursor*) { return 0; }
// Resets visibility, alpha and pause; the name and the core pointer stay.
void CBaseObject::Release(int) {
  mVisible = 1;
  mAlpha = 1.0f;
  mPaused = false;
}
void CBaseObject::SetVisible(int visible) { mVisible = visible != 0 ? 1 : 0; }
int CBaseObject::GetVisible() const { return mVisible; }
const std::wstring& CBaseObject::GetName() const { return mName; }
void CBaseObject::SetName(const std::wstring& name) { mName = name; }
int CBaseObject::UnLoad(int) { return 1; }
void CBaseObject::LoadTransformForMesh() {}
// Stored as given, without clamping to 0..1.
void CBaseObject::SetAlpha(float alpha) { mAlpha = alpha; }
float CBaseObject::GetAlpha() const { return mAlpha; }
void CBaseObject::Stop(int) {}
void CBaseObject::Pause() { mPaused = true; }
void CBaseObject::UnPause() { mPaused = false; }
long CBaseObject::OnEvent(int, void*) { return 0; }

}  // namespace qvxgame
