/*
 * Supplies the shared sector ring level with this scene's own names and all four behaviour
 * switches turned off.
 */
#include "Levels/Level_33_MG2.h"

const CSectorRingLevel::STwin CLevel_33_MG2::kTwin = {
    L"S_MG2Back33",          L"B33MG2Completed",           L"B33MG2ActiveNow",
    L"a_start_mg_b33mg2",    L"a_Back_33_MG2_complete",
    /*LoggedLookups*/ false, /*ClickSoundsRestart*/ false, /*SkipReplaysFixedSound*/ false,
    /*LoadMakesAll*/ false};
