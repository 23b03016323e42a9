#pragma once
// The pond coin puzzle of its scene (see CPondCoinLevel).
#include "Levels/PondCoinLevel.h"

class CLevel_33_MG1 : public CPondCoinLevel {
 public:
  static const STwin kTwin;
  CLevel_33_MG1() : CPondCoinLevel(kTwin) {}
};
