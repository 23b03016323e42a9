#include "Levels/BaseLevel.h"

#include "TiXml/TiXml.h"

CBaseLevel::CBaseLevel() = default;
CBaseLevel::~CBaseLevel() = default;

bool CBaseLevel::LoadBack(const std::wstring& path) {
  mXmlPath = path;
  TiXmlDocument doc(path);
  return doc.LoadFile();
}

bool CBaseLevel::ReInit() { return true; }
void CBaseLevel::ReLoadTexts() {}
void CBaseLevel::OnStepForward(const std::wstring&) {}
void CBaseLevel::OnStepBack(const std::wstring&) {}
