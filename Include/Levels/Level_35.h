#pragma once
// A storm scene: the snow storm with its own effect and paths.
#include "Levels/SnowStormLevel.h"

class CLevel_35 : public CSnowStormLevel {
 public:
  CLevel_35();
};
