#pragma once
// The two engine forms the catalogue owns: the frame drawn around open
// close-ups ("Data\Regions\FormRegion.xml") and the dialog manager of the
// panel's characters ("Data\Interface\GPDialogs.xml"). Until the engine's
// form and dialog classes are in place this stands in for both: Load reads
// the layout file as XML and keeps nothing else.
#include <string>

namespace qvxgame { class CGameCore; }

class CLogicEngineForm {
 public:
  explicit CLogicEngineForm(qvxgame::CGameCore* core);
  virtual ~CLogicEngineForm();
  CLogicEngineForm(const CLogicEngineForm&) = delete;
  CLogicEngineForm& operator=(const CLogicEngineForm&) = delete;

  // Negative when the file does not load.
  virtual long Load(const std::wstring& path, int flags);
  // Negative on failure.
  virtual long ReInit();
  virtual void ReLoadTexts();
  const std::wstring& GetFileName() const { return mFile; }

 private:
  std::wstring mFile;
};
