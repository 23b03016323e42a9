/*
 * Configures a seven-key sequence lock: the constructor gives the base class its combination and
 * action names, and BindButtons supplies models, click areas and sounds.
 */
#include "Regions/Region_45_1.h"

#include "Levels/SceneScript.h"

// The combination counts from 0, so it plays the areas 2, 3, 1, 4, 6, 5, 7.
CRegion_45_1::CRegion_45_1()
    : CSequenceLockRegion({KIND_KEYS,
                           {1, 2, 0, 3, 5, 4, 6},
                           L"S_BlackStat",
                           L"test_zapiska_mg_b45",
                           L"test_dont_win_game_b45r1",
                           L"a_run_minigame_b45_reg1",
                           L"a_skip_buttons_b45_reg1",
                           L"B45_R1_put_text",
                           L"a_win_game_b45r1"}) {}

void CRegion_45_1::BindButtons() {
  // Key i has the model numbered i + 3 and the click area and note i + 1.
  for (int i = 0; i < 7; ++i) {
    SLockButton b;
    b.Normal = GetStaticObject(SeriesName(L"S_Klavisha_%.2d", i + 3));
    b.Area = GetTriangleObject(SeriesName(L"T_Klavisha_%.2d", i + 1));
    b.Sound = SeriesName(L"45_Nazhimaem_klavishu_%d", i + 1);
    b.TakesPart = b.Normal && b.Area;
    // Added even when incomplete, so that a key's index stays its number in the combination.
    Buttons.push_back(b);
  }
}
