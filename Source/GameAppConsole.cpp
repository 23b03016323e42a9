// The developer console and keys; they exist only with "DataLoc\CheatOn".
#include <cwctype>

#include "AppConfig.h"
#include "Game.h"
#include "GameConsole.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/TextManager.h"
#include "ShellLink.h"

std::wstring mConsoleCommand;
std::wstring mLanguage;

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
