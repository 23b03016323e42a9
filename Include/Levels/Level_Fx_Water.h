#pragma once
// The demo's pond: a click on the valve wheel starts the stream from the
// pipe, which grows, flows for its time and ends by itself; a click while
// it runs ends it at once.
#include <string>

#include "Levels/BaseLevel.h"

class CLevel_Fx_Water : public CBaseLevel {
 public:
  CLevel_Fx_Water() = default;

  int OnAction(const std::wstring& name, int mode) override;
};
