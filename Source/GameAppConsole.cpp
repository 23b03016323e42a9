// The developer console and keys; they exist only with "DataLoc\CheatOn".
#include <cwctype>

#include "AppConfig.h"
#include "Game.h"
#include "GameApp.h"
#include "GameConsole.h"
#include "Globals.h"
#include "Platform/Text.h"
#include "TiXml/TiXml.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxcore/VirtualKeys.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/GUIEditBox.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TextManager.h"

// The typed line has to equal the word apart from letter case; nothing here trims spaces or splits
// off arguments.
bool ConsoleCommandIs(std::wstring_view word) { return platform::EqualsNoCase(mConsoleCommand, word); }

// The text manager is emptied and refilled in place, so pointers to it stay valid. A failed load
// is only logged, and the language textures and the game's texts are still reloaded. The game
// comes last because the text manager must hold the new language by then.
void ReloadLanguageTexts() {
  qvxgame::CTextManager* texts = mGameCore ? mGameCore->GetTextManager() : nullptr;
  if (texts) {
    texts->Release();
    if (!ConfigApp.InitTextManager(texts, mLanguage.c_str())) KEST_LOG_ERROR(L"Init TextManager from new language");
  }
  if (mRenderSys) mRenderSys->ReLoadTexturesLanguage();
  if (mGame) mGame->ReLoadTexts();
}

// May be called again: the old edit box and backdrop are deleted and the console is closed before
// anything is read. False means there is no edit box; true can still leave mConsoleBack null.
bool CGameApp::LoadConsole() {
  delete mConsoleEdit;
  mConsoleEdit = nullptr;
  delete mConsoleBack;
  mConsoleBack = nullptr;
  mConsoleOpen = 0;
  TiXmlDocument doc(L"Data/fps.xml");
  if (!doc.LoadFile()) return false;
  const TiXmlElement* root = doc.RootElement();
  const TiXmlElement* element = root ? root->FirstChildElementUpper(L"EditBox") : nullptr;
  if (!element) return false;
  mConsoleEdit = new qvxgame::CGUIEditBox(mGameCore, nullptr);
  // A negative result is the failure here, while LoadModel below succeeds only with a result above
  // zero.
  if (mConsoleEdit->Load(element, 3) < 0) {
    KEST_LOG_ERROR(L"Load info code.");
    delete mConsoleEdit;
    mConsoleEdit = nullptr;
    return false;
  }
  mConsoleEdit->SetRender2D(true);
  mConsoleEdit->SetVisible(0);
  // The console works without its backdrop; a data set without the model
  // is only noted, a model that is there but does not load is an error.
  const wchar_t* backFile = L"New_player_window.QVXM";
  if (!qvxfile::DataFileExists(backFile, qvxfile::FT_MODEL)) {
    KEST_LOG_WARNING(L"No console backdrop %s", backFile);
    return true;
  }
  mConsoleBack = new qvxgame::CStaticObject3D(mGameCore);
  if (mConsoleBack->LoadModel(backFile, L"Editbox", 11, 0) > 0) {
    mConsoleBack->SetPosition3D(-405.0f, 0.0f, 340.0f);
  } else {
    delete mConsoleBack;
    mConsoleBack = nullptr;
  }
  return true;
}

void CGameApp::OpenConsole() {
  // Leaving early while the console is open keeps a second F1 press from wiping a half-typed line.
  if (!ConfigApp.GetCheatOn() || mConsoleOpen) return;
  mConsoleOpen = 1;
  if (mConsoleEdit) {
    mConsoleEdit->SetText(L"");
    mConsoleEdit->SetVisible(1);
    mConsoleEdit->SetFocus(1);
  }
}

// Enter copies the text into mConsoleCommand and closes the console; the next call finds it closed
// and clears the command. HandleCheats therefore has to run between two calls to see the line.
void CGameApp::UpdateConsole(float dt) {
  if (mConsoleOpen && mConsoleEdit) {
    mConsoleEdit->Update(dt, mCursor);
    if (mInputSys && mInputSys->IsVKey(qvxcore::VK_RETURN, qvxcore::INPUT_PRESSED)) {
      mConsoleCommand = mConsoleEdit->GetText();
      mConsoleEdit->SetVisible(0);
      mConsoleEdit->SetFocus(0);
      mConsoleOpen = 0;
    } else {
      // Focus is given again on each open frame, so the box regains it if something else took it.
      mConsoleEdit->SetFocus(1);
    }
    return;
  }
  if (mConsoleOpen) return;
  // A line lives from the frame Enter was pressed to the next frame.
  if (!mConsoleCommand.empty()) mConsoleCommand.clear();
}

void CGameApp::RenderConsole() {
  if (!mConsoleOpen) return;
  if (mConsoleBack) mConsoleBack->Render();
  if (mConsoleEdit) mConsoleEdit->Render();
}

void CGameApp::ReInitConsole() {
  if (mConsoleEdit) mConsoleEdit->ReInit();
}

// F1 going down opens the console, so starting F1+F or F1+P opens it as well.
void CGameApp::HandleCheats() {
  if (!ConfigApp.GetCheatOn() || !mInputSys) return;
  const bool f1Held = mInputSys->IsVKey(qvxcore::VK_F1, qvxcore::INPUT_HELD);
  if (f1Held && mInputSys->IsVKey(qvxcore::VK_F, qvxcore::INPUT_PRESSED)) mFpsVisible = mFpsVisible ? 0 : 1;
  if (f1Held && mInputSys->IsVKey(qvxcore::VK_P, qvxcore::INPUT_PRESSED)) mLimiterOn = mLimiterOn ? 0 : 1;
  if (mInputSys->IsVKey(qvxcore::VK_F1, qvxcore::INPUT_PRESSED)) OpenConsole();
  // These commands set a value instead of toggling it, so reading the same line twice does no
  // harm.
  if (ConsoleCommandIs(L"fps on"))
    mFpsVisible = 1;
  else if (ConsoleCommandIs(L"fps off"))
    mFpsVisible = 0;
  else if (ConsoleCommandIs(L"reload texts"))
    ReloadLanguageTexts();
}
