#pragma once
// The sector ring puzzle of its scene (see CSectorRingLevel).
#include "Levels/SectorRingLevel.h"

class CLevel_33_MG2 : public CSectorRingLevel {
 public:
  static const STwin kTwin;
  CLevel_33_MG2() : CSectorRingLevel(kTwin) {}
};
