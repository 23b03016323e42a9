#pragma once
// The keyboard lock close-up: seven keys, each with its own note, played in
// one fixed order open it.
#include "Regions/SequenceLockRegion.h"

class CRegion_45_1 : public CSequenceLockRegion {
 public:
  CRegion_45_1();

 protected:
  void BindButtons() override;
};
