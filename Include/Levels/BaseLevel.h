#pragma once
// A full scene of the story. For now only what the catalogue and the step
// machine need of it: it is made by the factory, reads its scene file at
// start-up, and hears about device resets, language changes and passed
// story steps. The scene itself (objects, regions, hints) is still to come.
#include <string>

#include "qvxgame/BaseObject.h"

class CBaseLevel : public qvxgame::CBaseObject {
 public:
  CBaseLevel();
  ~CBaseLevel() override;

  // Start-up loading of the scene file at "path"; false when it does not
  // read as XML.
  virtual bool LoadBack(const std::wstring& path);
  virtual bool ReInit();
  virtual void ReLoadTexts();
  // A story step that used this scene was passed forward or undone.
  virtual void OnStepForward(const std::wstring& episod);
  virtual void OnStepBack(const std::wstring& episod);

  const std::wstring& GetXmlPath() const { return mXmlPath; }

 protected:
  std::wstring mXmlPath;
};
