#pragma once
// The pond coin puzzle of its scene (see CPondCoinLevel).
#include "Levels/PondCoinLevel.h"

class CLevel_32_MG1 : public CPondCoinLevel {
 public:
  static const STwin kTwin;
  CLevel_32_MG1() : CPondCoinLevel(kTwin) {}
};
