#pragma once
// The close-up that teaches the map: its message blocks every action until
// the panel's map button is used.
#include <string>

#include "Regions/BaseRegion.h"

class CRegion_2_2 : public CBaseRegion {
 public:
  CRegion_2_2() = default;

  int OnAction(const std::wstring& name, int mode) override;
  int OpenTutorial(const std::wstring& name) override;
};
