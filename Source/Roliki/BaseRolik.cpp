#include "Roliki/BaseRolik.h"

#include "TiXml/TiXml.h"

CBaseRolik::CBaseRolik(qvxgame::CGameCore* core, const std::wstring&, const std::wstring& file)
    : qvxgame::CBaseObject(core), File(file) {}

CBaseRolik::~CBaseRolik() = default;

int CBaseRolik::Load(int) {
  Loaded = 1;
  return 1;
}

int CBaseRolik::UnLoad(int) {
  Loaded = 0;
  return 1;
}

long CBaseRolik::Update(float dt, qvxgame::CMouseCursor*) {
  if (Phase == -1) Phase = 1;
  if (Phase == 1) Time += dt;
  return 0;
}

void CBaseRolik::Layout() {}
void CBaseRolik::RefreshTexts() {}

int CBaseRolik::LoadFromXML(const std::wstring& file, int) {
  Layout();
  if (!file.empty()) File = file;
  TiXmlDocument doc(L"Data\\Roliki\\" + File);
  if (!doc.LoadFile()) return 0;
  const TiXmlElement* root = doc.FirstChildElementUpper(std::wstring_view(L"Rolik"));
  if (!root) return 0;
  HideOnLevel = 0;
  if (const TiXmlElement* e = root->FirstChildElementUpper(std::wstring_view(L"HideOnLevel")))
    if (const TiXmlAttribute* a = e->GetAttributeSet().FindUpper(std::wstring_view(L"Value"))) HideOnLevel = a->IntValue();
  Loaded = 1;
  return 1;
}

int CBaseRolik::Reload(int flags) { return LoadFromXML(File, flags); }

int CBaseRolik::Start() {
  Time = 0.0f;
  Phase = -1;
  return 0;
}

// Without a video the clip has nothing to wait for once it has run a frame.
bool CBaseRolik::IsFinished() const { return Phase != -1; }

void CBaseRolik::Stop(int) { Phase = 0; }
