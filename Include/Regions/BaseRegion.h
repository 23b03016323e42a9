#pragma once
// A close-up opened over a level. For now only what the catalogue needs of
// it: it is made by the factory and reads its scene file at start-up.
#include <string>

#include "qvxgame/BaseObject.h"

class CBaseRegion : public qvxgame::CBaseObject {
 public:
  CBaseRegion();
  ~CBaseRegion() override;

  // Start-up loading of the scene file at "path"; false when it does not
  // read as XML.
  virtual bool LoadBack(const std::wstring& path);

  const std::wstring& GetXmlPath() const { return mXmlPath; }

 protected:
  std::wstring mXmlPath;
};
