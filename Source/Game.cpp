#include "Game.h"

#include "AppSetting.h"
#include "DisplayModes.h"
#include "Globals.h"
#include "LoadProgress.h"

namespace {

// The display settings a player keeps; held here until profiles exist.
struct SProfileDisplay {
  int fullScreen = 0;
  int width = 0;
  int height = 0;
  int wide = 0;
};
SProfileDisplay gProfileDisplay;

}  // namespace

bool GetProfileDisplaySize(int& width, int& height) {
  if (gProfileDisplay.width <= 0 || gProfileDisplay.height <= 0) return false;
  width = gProfileDisplay.width;
  height = gProfileDisplay.height;
  return true;
}

void StoreDisplayInProfile(const qvxcore::SDevInitParams& params) {
  gProfileDisplay.fullScreen = params.fullScreen;
  if (params.fullScreen) {
    gProfileDisplay.width = params.width;
    gProfileDisplay.height = params.height;
  }
  gProfileDisplay.wide = params.wide;
}

bool CGame::Init(qvxgame::CGameCore*) {
  mQuit = false;
  return true;
}

bool CGame::StartGame() {
  if (mLoadProgress && !mLoadProgress->Step(0)) return false;
  ReadGameSettings(mPlayerName);
  if (mRenderParams.fullScreen) StoreDisplayInProfile(mRenderParams);
  mStarted = true;
  return true;
}

bool CGame::Update(float) { return !mQuit; }

bool CGame::Render() { return true; }

void CGame::Pause() {}

void CGame::UnPause() {}

bool CGame::OnClose() {
  mQuit = true;
  return true;
}

bool CGame::ReInit() { return true; }

bool CGame::Release() {
  if (mStarted) WriteGameSettings(mPlayerName);
  mStarted = false;
  return true;
}
