#pragma once
// A close-up opened over a level. For now only what the catalogue needs of
// it: it is made by the factory and reads its scene file at start-up.
#include <string>

#include "Levels/BaseBack.h"

class CBaseRegion : public CBaseBack {
 public:
  CBaseRegion();
  ~CBaseRegion() override;
};
