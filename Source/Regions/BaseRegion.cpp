#include "Regions/BaseRegion.h"

#include "TiXml/TiXml.h"

CBaseRegion::CBaseRegion() = default;
CBaseRegion::~CBaseRegion() = default;

bool CBaseRegion::LoadBack(const std::wstring& path) {
  mXmlPath = path;
  TiXmlDocument doc(path);
  return doc.LoadFile();
}
