#pragma once
// The sector ring puzzle of its scene (see CSectorRingLevel).
#include "Levels/SectorRingLevel.h"

class CLevel_32_MG2 : public CSectorRingLevel {
 public:
  static const STwin kTwin;
  CLevel_32_MG2() : CSectorRingLevel(kTwin) {}
};
