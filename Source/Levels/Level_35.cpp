/*
 * A snow storm scene defined only by its two resource paths.
 */
#include "Levels/Level_35.h"

CLevel_35::CLevel_35() : CSnowStormLevel({L"Data\\Particles\\QZ_B35_metel", L"Data\\Models\\Level\\Back_35.QVXP"}) {}
