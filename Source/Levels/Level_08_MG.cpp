/*
 * Runs a puzzle of stones that show green or red and flip when clicked, until they match
 * kSolution. The start action resets the stones, looks up their click areas and takes active and
 * knowsPattern from the story flags; OnUpdate then looks for clicks while active is set. A flip is
 * shown, sounded and stored before IsSolved is asked, and a match ends the input and runs the
 * completion action.
 */
#include "Levels/Level_08_MG.h"

#include "Levels/SceneScript.h"
#include "qvxgame/MouseCursor.h"

namespace {
// Stones 1 to 12: green 1, 4, 6, 7, 10 and 11, the others red.
const std::vector<int> kSolution = {1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0};
}  // namespace

CLevel_08_MG::CLevel_08_MG() { stones.Configure(kStones, kSolution); }

int CLevel_08_MG::Load(int flags) { return LevelLoadForwarder(*this, flags); }
int CLevel_08_MG::UnLoad(int flags) { return LevelUnLoadForwarder(*this, flags); }
void CLevel_08_MG::RenderObject(SBackObject& entry) { RenderObjectSkipModelName(*this, entry); }
int CLevel_08_MG::InitBack(CBaseEpisod* episode, CBaseBack* parent) {
  return LevelInitForwarder(*this, episode, parent);
}
void CLevel_08_MG::UpdateLevelObjects(float dt) { LevelObjectsUpdateForwarder(*this, dt); }

int CLevel_08_MG::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    active = 0;
    knowsPattern = 0;
    stones.Reset();
    // The stones' models keep their look in the saved object state; the
    // states start red, so the look is put back to them here.
    stones.ShowAll([this](int i, int state) { ShowStone(i + 1, state); });
    // Indexes run from 0 and object names from 1: clickMeshes[0] belongs to stone number 1.
    for (int i = 0; i < kStones; ++i) clickMeshes[i] = GetTriangleObject(SeriesName(L"T_Kamen_%.2d", i + 1));
    if (StoryFlag(L"find", L"B8MGActiveNow") == 1) active = 1;
    if (StoryFlag(L"find", L"B8MGKnowRight") == 1) knowsPattern = 1;
    SetObjectCustomRender(L"Model_Name", 1);
  }
  // The skip only stops the input; the scripts do the rest.
  if (IsActionName(name, L"a_skip")) active = 0;
  return 1;
}

// Not a plain test: while knowsPattern is 0 it runs a text action and says no, even for the right
// arrangement. Call it once per click, after the flip.
bool CLevel_08_MG::IsSolved() {
  if (!knowsPattern) {
    RunSceneAction(*this, L"a_text_dont_know_b8mg");
    return false;
  }
  return stones.Matches();
}

void CLevel_08_MG::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (active && cursor) UpdateClicks(cursor);
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_08_MG::UpdateClicks(qvxgame::CMouseCursor* cursor) {
  const qvxmath::Vec3 p = cursor->GetPosition3D(1);
  // Testing active in the loop condition stops further stones from being handled once a click has
  // solved the puzzle.
  for (int i = 0; i < kStones && active; ++i) {
    if (!IsHit(clickMeshes[i], p)) continue;
    ShowClickCursor(cursor);
    if (!MouseReleased(0)) continue;
    const int was = stones.Get(i);
    ShowStone(i + 1, was == 0 ? 1 : 0);
    PlaySceneSound(was == 0 ? L"08_Knopka_zelenaya" : L"08_Knopka_krasnaya");
    stones.Flip(i);
    if (IsSolved()) {
      active = 0;
      RunSceneAction(*this, L"a_Back_08_MG_complete");
    }
  }
}

// n counts from 1. The green object and the two red ones are switched against each other: with
// green = 1 the first shows and the other two hide.
void CLevel_08_MG::ShowStone(int n, int green) {
  SetObjectVisibleSaved(SeriesName(L"S_Green_%.2d", n), green ? 1 : 0, nullptr, false);
  SetObjectVisibleSaved(SeriesName(L"S_Red_%.2d", n), green ? 0 : 1, nullptr, false);
  SetObjectVisibleSaved(SeriesName(L"ten_Red_%.2d", n), green ? 0 : 1, nullptr, false);
}
