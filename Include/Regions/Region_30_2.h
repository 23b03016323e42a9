#pragma once
// The four-button lock close-up: buttons 2, 3, 1, 4 in this order open it.
#include "Regions/SequenceLockRegion.h"

class CRegion_30_2 : public CSequenceLockRegion {
 public:
  CRegion_30_2();

 protected:
  void BindButtons() override;
};
