#include "LoadProgress.h"

#include "Globals.h"
#include "qvxcore/WindowSystem.h"

bool CLoadProgress::Init() {
  mCancel = 0;
  return true;
}

bool CLoadProgress::Step(int insideFrame) {
  if (!insideFrame && mWindowSys) mWindowSys->PeekMessageWindow();
  return mCancel == 0;
}

void CLoadProgress::Release() {}
