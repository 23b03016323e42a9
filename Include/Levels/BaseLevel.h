#pragma once
// A full scene of the story. For now only what the catalogue and the step
// machine need of it: it is made by the factory, reads its scene file at
// start-up, and hears about device resets, language changes and passed
// story steps. The scene itself (objects, regions, hints) is still to come.
#include <string>

#include "Levels/BaseBack.h"

class CBaseLevel : public CBaseBack {
 public:
  CBaseLevel();
  ~CBaseLevel() override;
};
