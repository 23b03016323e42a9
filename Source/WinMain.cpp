// The program's start: the working folder, the configuration, the user data
// folder, the logs, the engine objects, the application object and its run.
#include <ctime>
#include <memory>
#include <string>

#include "AppConfig.h"
#include "DisplayModes.h"
#include "GameApp.h"
#include "Globals.h"
#include "LoadProgress.h"
#include "Platform/Folders.h"
#include "Platform/IniFile.h"
#include "Platform/SingleInstance.h"
#include "Platform/Text.h"
#include "Platform/Thread.h"
#include "WinMain.h"
#include "qvxcore/Log.h"
#include "qvxcore/Random.h"
#include "qvxgame/Camera.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameLight.h"
#include "qvxgame/MouseCursor.h"

namespace {

// The configured save folder is used only when it is one plain folder name,
// so that no configuration can place the user's files elsewhere.
bool IsPlainFolderName(const std::wstring& name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  for (wchar_t c : name)
    if (c == L'/' || c == L'\\' || c == L':' || c < 0x20) return false;
  return true;
}

}  // namespace

void SplitModulePath(const std::wstring& path, std::wstring& folder, std::wstring& file) {
  platform::SplitPath(path, folder, file);
}

bool BuildUserDataFolder(std::wstring& rejectedSaveDir) {
  rejectedSaveDir.clear();
  mUserDataFolder = platform::GetAppDataFolder(true);
  if (mUserDataFolder.empty()) return false;
  mUserDataFolder += L"/Wexmor";
  if (!platform::FolderExists(mUserDataFolder)) platform::CreateFolder(mUserDataFolder);
  if (!ConfigApp.IsSaveDirEmpty()) {
    const std::wstring& dir = ConfigApp.GetSaveDir();
    if (IsPlainFolderName(dir)) {
      const std::wstring folder = mUserDataFolder + L"/" + dir;
      if (!platform::FolderExists(folder)) platform::CreateFolder(folder);
      mUserDataFolder = folder;
    } else {
      rejectedSaveDir = dir;
    }
  }
  return true;
}

void CreateEngineObjects() {
  mGameCore = new qvxgame::CGameCore();
  mWindowSys = mGameCore->GetWindow();
  mInputSys = mGameCore->GetInput();
  mRenderSys = mGameCore->GetRender();
  mSoundSys = mGameCore->GetSound();
  mAnimModelManager = mGameCore->GetAnimModelManager();
  mTextManager = mGameCore->GetTextManager();
  mVideoPlayer = mGameCore->GetVideoPlayer();
  mParticleStateManager = mGameCore->GetParticleStateManager();
  mFileSystem = mGameCore->GetFileSystem();
  mLoadProgress = new CLoadProgress();
  mLight = new qvxgame::CGameLight(mGameCore);
  mCursor = new qvxgame::CMouseCursor(mGameCore);
  mCamera = new qvxgame::CCamera(mGameCore);
}

int WinMain() {
  mWindowTitle = L"AmberTideHollow";
  mStartupLoading = 1;
  ResetGlobals();

  if (!platform::FileExists(L"DataLoc\\config.xml")) {
    std::wstring folder;
    std::wstring file;
    SplitModulePath(platform::GetModulePath(), folder, file);
    if (!folder.empty()) platform::SetCurrentFolder(folder);
  }
  mGameFolder = platform::GetCurrentFolder();
  ConfigApp.Load(L"DataLoc\\config.xml");

  std::wstring rejectedSaveDir;
  BuildUserDataFolder(rejectedSaveDir);
  platform::SetCurrentFolder(mGameFolder);

  // One game per user data folder. This runs before anything is written
  // there, so a second start leaves the running game's logs and settings
  // alone: it asks the first to come to the front and ends.
  auto instance = std::make_unique<platform::CSingleInstance>(mUserDataFolder);
  if (!instance->Acquire()) {
    instance->RequestRaise();
    return 0;
  }
  mSingleInstance = instance.get();

  qvxcore::InitDebugSystem(mUserDataFolder.c_str(), L"log.html");
  qvxsound::InitDebugSystemSound(mUserDataFolder.c_str(), L"soundlog.html");
  qvxvideo::InitDebugSystemVideo(mUserDataFolder.c_str(), L"videolog.html");
  KEST_LOG_INFO(L"WinMain. Beg.");
  if (!rejectedSaveDir.empty())
    KEST_LOG_WARNING(L"Save folder ignored (not a plain folder name): %s", rejectedSaveDir.c_str());
  // A save cut short by a kill leaves its temporary file beside the target;
  // the profiles' own are cleared when they load.
  for (const wchar_t* target : {L"game.ini", L"progressInfo"}) {
    for (const std::string& name : platform::RemoveUnfinishedWrites(platform::ToUtf8(mUserDataFolder + L"/" + target)))
      KEST_LOG_INFO(L"Removed the unfinished save %s", platform::FromUtf8(name).c_str());
  }

  CreateEngineObjects();
  qvxcore::SRand(static_cast<unsigned int>(std::time(nullptr)));
  mFpsTime = 0.0f;
  mFrameCount = 0;

  mApp = new CGameApp();
  KEST_LOG_INFO(L"New App. OK.");
  if (mApp->Init(L"game.ini")) {
    // The main thread keeps to the first processor. It is pinned only now,
    // after the window, the device and the sound are up, so the threads they
    // started (audio, software rendering) keep every processor.
    platform::PinCurrentThreadToFirstProcessor();
    if (mApp->InitGame())
      mApp->Run();
    else
      KEST_LOG_ERROR(L"Init game!!!");
    mApp->ReleaseGame();
  } else {
    KEST_LOG_ERROR(L"Init game app!!!");
  }
  delete mApp;
  mApp = nullptr;
  KEST_LOG_INFO(L"WinApp. OK.");
  RestoreDesktopMode();

  mSingleInstance = nullptr;
  instance.reset();
  qvxcore::ReleaseDebugSystem();
  return 0;
}
