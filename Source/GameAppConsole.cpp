// The developer console and keys; they exist only with "DataLoc\CheatOn".
#include <cwctype>

#include "AppConfig.h"
#include "Game.h"
#include "GameApp.h"
#include "GameConsole.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/VirtualKeys.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/TextManager.h"
#include "Globals.h"

bool ConsoleCommandIs(std::wstring_view word) {
  if (mConsoleCommand.size() != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::towlower(static_cast<wint_t>(mConsoleCommand[i])) != std::towlower(static_cast<wint_t>(word[i])))
      return false;
  return true;
}

void ReloadLanguageTexts() {
  qvxgame::CTextManager* texts = mGameCore ? mGameCore->GetTextManager() : nullptr;
  if (texts) {
    texts->Release();
    if (!ConfigApp.InitTextManager(texts, mLanguage.c_str())) KEST_LOG_ERROR(L"Init TextManager from new language");
  }
  if (mRenderSys) mRenderSys->ReLoadTexturesLanguage();
  if (mGame) mGame->ReLoadTexts();
}

bool CGameApp::LoadConsole() {
  // The console's edit box comes with the engine's GUI controls; until then
  // there is no line to type, and the developer keys still work.
  return true;
}

void CGameApp::OpenConsole() {
  if (!ConfigApp.GetCheatOn() || mConsoleOpen) return;
  mConsoleOpen = 1;
}

void CGameApp::UpdateConsole(float dt) {
  (void)dt;
  if (mConsoleOpen) {
    if (mInputSys && mInputSys->IsVKey(qvxcore::VK_RETURN, qvxcore::INPUT_PRESSED)) mConsoleOpen = 0;
    return;
  }
  // A line lives from the frame Enter was pressed to the next frame.
  if (!mConsoleCommand.empty()) mConsoleCommand.clear();
}

void CGameApp::RenderConsole() {}

void CGameApp::ReInitConsole() {}

void CGameApp::HandleCheats() {
  if (!ConfigApp.GetCheatOn() || !mInputSys) return;
  const bool f1Held = mInputSys->IsVKey(qvxcore::VK_F1, qvxcore::INPUT_HELD);
  if (f1Held && mInputSys->IsVKey(qvxcore::VK_F, qvxcore::INPUT_PRESSED)) mFpsVisible = mFpsVisible ? 0 : 1;
  if (f1Held && mInputSys->IsVKey(qvxcore::VK_P, qvxcore::INPUT_PRESSED)) mLimiterOn = mLimiterOn ? 0 : 1;
  if (mInputSys->IsVKey(qvxcore::VK_F1, qvxcore::INPUT_PRESSED)) OpenConsole();
  if (ConsoleCommandIs(L"fps on"))
    mFpsVisible = 1;
  else if (ConsoleCommandIs(L"fps off"))
    mFpsVisible = 0;
  else if (ConsoleCommandIs(L"reload texts"))
    ReloadLanguageTexts();
}
