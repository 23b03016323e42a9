#pragma once
// A story tree to play on: the current folder is the tree, a log and a
// profile folder live in a temporary folder, the current profile is fresh
// and the game is in its playing state.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AppConfig.h"
#include "GameStates.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxgame/GameCore.h"

namespace logic2 {

inline const std::filesystem::path kStory = std::filesystem::path(KEST_FIXTURES) / "Catalogue/Story";

class CStoryTest : public ::testing::Test {
 protected:
  explicit CStoryTest(const std::filesystem::path& tree = kStory) : mCwd(tree) {
    qvxcore::InitDebugSystem(mTemp.Path().wstring().c_str(), L"log.html");
    qvxcore::ClearGltfCache();
    mUsers = std::make_unique<CUserManager>(mTemp.Path().wstring());
    mUserManager = mUsers.get();
    mCurrentUser = SUserInfo();
    mCurrentUser.Name = L"Tester";
    mCurrentUser.CampaignMode = 1;
    mGameState = GS_GAME;
    mNextGameState = GS_GAME;
    mFadingRolik = nullptr;
    ConfigApp.mCheatOn = 0;
    mLogic = &Logic;
    Logic.Host.Core = &mCore;
  }
  ~CStoryTest() override {
    mLogic = nullptr;
    mUserManager = nullptr;
    qvxcore::ReleaseDebugSystem();
  }

  std::string LogText() const { return testsupport::ReadFile(mTemp / "log.html"); }
  bool Logged(const std::string& text) const { return LogText().find(text) != std::string::npos; }

  // The catalogue as the game controller loads it.
  void LoadCatalogue() {
    ASSERT_TRUE(Logic.LoadSteps(kStepsFile));
    ASSERT_TRUE(Logic.LoadLevels());
    ASSERT_TRUE(Logic.LoadRegions());
    ASSERT_TRUE(Logic.LoadMiniGames());
    ASSERT_TRUE(Logic.LoadRoliki());
    ASSERT_TRUE(Logic.LoadDialogs());
    ASSERT_TRUE(Logic.LoadLogic(kLogicFile));
  }

  // Starts the story and runs the one-second opening fade.
  void Begin() {
    ASSERT_TRUE(Logic.StartFromSavedStep());
    ASSERT_EQ(Logic.State, LS_OPENING);
    Logic.Update(0.5f, nullptr);
    Logic.Update(0.5f, nullptr);
  }

  // The running chapter reports itself finished at the next update.
  void FinishEpisod() {
    ASSERT_NE(Logic.Episod, nullptr);
    Logic.Episod->State = Logic.Episod->RequestedState = ES_NONE;
    Logic.Update(0.1f, nullptr);
  }

  testsupport::CTempDir mTemp{"logic2"};
  testsupport::CCurrentDirGuard mCwd;
  qvxgame::CGameCore mCore;
  std::unique_ptr<CUserManager> mUsers;
  CLogic Logic;
};

}  // namespace logic2
