#pragma once
// The stone pattern puzzle: twelve stones switch between red and green when
// clicked. Showing the one right pattern solves it, but only once the
// player has learnt the pattern elsewhere in the story; until then every
// click makes the scripts say that the player does not know it.
#include <string>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/ToggleSet.h"

namespace qvxgame {
class CTriangleObject3D;
}

class CLevel_08_MG : public CBaseLevel {
 public:
  static constexpr int kStones = 12;

  CLevel_08_MG();

  int Load(int flags) override;
  int UnLoad(int flags) override;
  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void UpdateLevelObjects(float dt) override;

  // Without the pattern learnt: runs "a_text_dont_know_b8mg" and answers
  // false; otherwise whether the stones show the solution.
  bool IsSolved();

  int active = 0;
  int knowsPattern = 0;
  qvxgame::CTriangleObject3D* clickMeshes[kStones] = {};  // "T_Kamen_%.2d"
  CToggleSet stones;                                      // 0 red, 1 green

 private:
  void UpdateClicks(qvxgame::CMouseCursor* cursor);
  // Stone n (1..12) shown green or red; the look goes into the saved state.
  void ShowStone(int n, int green);
};
