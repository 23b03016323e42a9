#pragma once
// A mini game that is its frame alone: the overlay fades, the rules hint
// and the three buttons work, and there is no puzzle inside yet. The close
// button leaves it unsolved; the skip button counts it as solved, so the
// story can always go on past it.
#include "MiniGame/BaseMiniGame.h"

class CFrameMiniGame : public CBaseMiniGame {
 public:
  explicit CFrameMiniGame(qvxgame::CGameCore* core) : CBaseMiniGame(core) {}

  // The frame's fades and buttons. 0.
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override { return RenderUI(); }
  long Start() override;
  bool IsWon() const override { return Won != 0; }

  int Won = 0;
};
