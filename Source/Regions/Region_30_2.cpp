/*
 * Configures a four-button sequence lock: the constructor hands the base class the combination,
 * anchor and action names, and BindButtons supplies the models and click areas.
 */
#include "Regions/Region_30_2.h"

#include "Levels/SceneScript.h"

// The combination counts from 0, so 1, 2, 0, 3 means buttons 02, 03, 01, 04.
CRegion_30_2::CRegion_30_2()
    : CSequenceLockRegion({KIND_PUSH_BUTTONS,
                           {1, 2, 0, 3},
                           L"S_Knopka_01",
                           L"test_zapiska_mg_b30",
                           L"test_dont_win_game_b30r2",
                           L"a_run_minigame_b30_reg2",
                           L"a_skip_buttons_b30_reg2",
                           L"a_nugen_kod_b30r2",
                           L"a_win_game_b30r2"}) {}

void CRegion_30_2::BindButtons() {
  for (int n = 1; n <= 4; ++n) {
    SLockButton b;
    b.Pushed = GetStaticObject(SeriesName(L"S_KnopkaPush_%.2d", n));
    b.Normal = GetStaticObject(SeriesName(L"S_Knopka_%.2d", n));
    b.Highlight = GetStaticObject(SeriesName(L"S_SelKnopka_%.2d", n));
    b.Area = GetTriangleObject(SeriesName(L"T_Knopka%d", n));
    b.TakesPart = b.Pushed && b.Normal && b.Highlight && b.Area;
    // An incomplete button is still added, which keeps the combination's indices right.
    Buttons.push_back(b);
  }
}
