// What the mini-game frame asks of its neighbours: the mini-game hint box
// (its rules message) and the render system's depth test.
#include "Game.h"
#include "Globals.h"
#include "Interface/HintMenu.h"
#include "MiniGame/BaseMiniGame.h"
#include "qvxcore/RenderSystem.h"
#include "qvxmath/Vec3.h"

bool CBaseMiniGame::HasHintBox() { return mMiniGameHintMenu != nullptr; }
bool CBaseMiniGame::HintBoxSelect(const std::wstring& name) {
  return mMiniGameHintMenu != nullptr && mMiniGameHintMenu->SelectHint(name) != 0;
}
void CBaseMiniGame::HintBoxShowRules() {
  // Above the middle of the screen, no arrow, fading in at twice the normal
  // speed; any earlier request is dropped.
  if (mMiniGameHintMenu) mMiniGameHintMenu->ShowAt(qvxmath::Vec3(0.0f, 360.0f, 0.0f), 1, 0, 0, 0.0f, 2.0f, 1, 4);
}
long CBaseMiniGame::HintBoxUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  return mMiniGameHintMenu ? mMiniGameHintMenu->Update(dt, cursor) : 0;
}
bool CBaseMiniGame::HintBoxGetCheck() { return mMiniGameHintMenu != nullptr && mMiniGameHintMenu->GetCheck() != 0; }
void CBaseMiniGame::HintBoxClose(int all, float fadeSpeed) {
  if (mMiniGameHintMenu) mMiniGameHintMenu->Close(all, fadeSpeed);
}
void CBaseMiniGame::HintBoxRender() {
  if (mMiniGameHintMenu) mMiniGameHintMenu->Render();
}
void CBaseMiniGame::SetDepthTest(int on) {
  if (mRenderSys) mRenderSys->SetZEnable(on);
}
