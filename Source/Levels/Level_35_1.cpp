/*
 * A snow storm scene with its own particle and model paths.
 */
#include "Levels/Level_35_1.h"

CLevel_35_1::CLevel_35_1()
    : CSnowStormLevel({L"Data\\Particles\\QZ_B35_1_metel", L"Data\\Models\\Level\\Back_35_1.QVXP"}) {}
