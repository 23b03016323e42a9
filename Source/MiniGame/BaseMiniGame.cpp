#include "MiniGame/BaseMiniGame.h"

CBaseMiniGame::CBaseMiniGame(qvxgame::CGameCore* core) : qvxgame::CBaseObject(core) {}
CBaseMiniGame::~CBaseMiniGame() = default;

long CBaseMiniGame::Init(int) { return 0; }

int CBaseMiniGame::Load(int) {
  mLoaded = true;
  return 1;
}

int CBaseMiniGame::UnLoad(int) {
  mLoaded = false;
  return 1;
}

long CBaseMiniGame::Start() {
  mClosed = false;
  return 0;
}

void CBaseMiniGame::Close() { mClosed = true; }
bool CBaseMiniGame::ReInit() { return true; }
void CBaseMiniGame::ReLoadTexts() {}
