// What the mini-game frame asks of its neighbours: the mini-game hint box
// (its rules message) and the render system's depth test. Until the game
// has a real hint box the frame has no rules message to show; the plain
// form in its place is still updated and drawn.
#include "Game.h"
#include "Globals.h"
#include "MiniGame/BaseMiniGame.h"
#include "qvxcore/RenderSystem.h"

bool CBaseMiniGame::HasHintBox() { return mMiniGameHintMenu != nullptr; }
bool CBaseMiniGame::HintBoxSelect(const std::wstring&) { return false; }
void CBaseMiniGame::HintBoxShowRules() {}
long CBaseMiniGame::HintBoxUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (mMiniGameHintMenu) mMiniGameHintMenu->Update(dt, cursor);
  return 0;
}
bool CBaseMiniGame::HintBoxGetCheck() { return false; }
void CBaseMiniGame::HintBoxClose(int, float) {}
void CBaseMiniGame::HintBoxRender() {
  if (mMiniGameHintMenu) mMiniGameHintMenu->Render();
}
void CBaseMiniGame::SetDepthTest(int on) {
  if (mRenderSys) mRenderSys->SetZEnable(on);
}
