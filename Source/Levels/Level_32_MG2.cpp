/*
 * Supplies the shared sector ring level with this scene's names and all four behaviour switches
 * turned on.
 */
#include "Levels/Level_32_MG2.h"

const CSectorRingLevel::STwin CLevel_32_MG2::kTwin = {
    L"S_MG2Back32",         L"B32MG2Completed",          L"B32MG2ActiveNow",
    L"a_start_mg_b32mg2",   L"a_Back_32_MG2_complete",
    /*LoggedLookups*/ true, /*ClickSoundsRestart*/ true, /*SkipReplaysFixedSound*/ true,
    /*LoadMakesAll*/ true};
