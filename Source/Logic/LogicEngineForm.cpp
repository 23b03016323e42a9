/*
 * Remembers the path it is given and reports whether the XML document there loads, keeping none of
 * its content.
 */
#include "Logic/LogicEngineForm.h"

#include "TiXml/TiXml.h"

CLogicEngineForm::CLogicEngineForm(qvxgame::CGameCore*) {}
CLogicEngineForm::~CLogicEngineForm() = default;

long CLogicEngineForm::Load(const std::wstring& path, int) {
  mFile = path;
  TiXmlDocument doc(path);
  return doc.LoadFile() ? 0 : -1;
}

long CLogicEngineForm::ReInit() { return 0; }
void CLogicEngineForm::ReLoadTexts() {}
