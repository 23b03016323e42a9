#pragma once
// The second storm scene: the snow storm with its own effect and paths.
#include "Levels/SnowStormLevel.h"

class CLevel_35_1 : public CSnowStormLevel {
 public:
  CLevel_35_1();
};
