#pragma once
// The scripted chapter of Fixtures/Episode/Tree, read through the episode
// loaders into a fresh profile, with stand-in levels (Yard, Cellar), a clip
// (Intro), a mini game (Puzzle), the panel and the three overlays in the
// catalogue the chapter looks in. Every stand-in also writes into one
// shared journal, so the order of calls across objects can be checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EpisodeStandIns.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodeLoader.h"
#include "Logic/EpisodeServices.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "Support/TestSupport.h"
#include "qvxcore/Log.h"
#include "qvxcore/Random.h"

namespace episodetest {

inline const std::filesystem::path kTree = std::filesystem::path(KEST_FIXTURES) / "Episode/Tree";

class CScriptedChapterTest : public ::testing::Test {
 protected:
  CScriptedChapterTest() {
    qvxcore::InitDebugSystem(mTemp.Path().wstring().c_str(), L"log.html");
    qvxcore::SRand(7);
    mCurrentUser = SUserInfo();
    mUserManager = nullptr;
    mFadingRolik = nullptr;
    SEpisodInfoMap infos;
    EXPECT_TRUE(LoadLogic(kLogicFile, infos));
    auto it = infos.find(L"Scripted");
    EXPECT_NE(it, infos.end());
    if (it != infos.end()) mCurrentUser.Progress = it->second;

    for (CRecorder* r : std::initializer_list<CRecorder*>{&mYard, &mCellar, &mIntro, &mPuzzle, &mJournalForm, &mMapForm,
                                                          &mLibraryForm, &mPanel})
      r->Journal = &mOrder;
    mLevels = {&mYard, &mCellar};
    mRoliki = {{L"Intro", &mIntro}};
    mMiniGames = {&mPuzzle};
    mEpisodePanel = &mPanel;
    mEpisodeJournal = &mJournalForm;
    mEpisodeMap = &mMapForm;
    mEpisodeLibrary = &mLibraryForm;
    mHogListSize = 8;
    mLogic = &mLogicObject;
  }
  ~CScriptedChapterTest() override {
    // The catalogue and forms are borrowed: the logic object must not free them.
    mLevels.clear();
    mRoliki.clear();
    mMiniGames.clear();
    mFadingRolik = nullptr;
    mEpisodePanel = nullptr;
    mEpisodeJournal = nullptr;
    mEpisodeMap = nullptr;
    mEpisodeLibrary = nullptr;
    mLogic = nullptr;
    qvxcore::ReleaseDebugSystem();
  }

  // One frame as the logic object runs it.
  int Frame(float dt = 0.1f) {
    const int r = mEpisode.Update(dt, nullptr);
    mEpisode.Render();
    return r;
  }

  // Init and Start, then the half-second reveal of the first level.
  void StartInYard() {
    ASSERT_TRUE(mEpisode.Init());
    mEpisode.Start();
    ASSERT_EQ(mEpisode.State, ES_LEVEL_START);
    Frame(0.3f);
    Frame(0.3f);
    ASSERT_EQ(mEpisode.State, ES_LEVEL);
    ASSERT_EQ(mEpisode.CurrentLevel, &mYard);
  }

  void ClearCalls() {
    mOrder.clear();
    for (CRecorder* r : std::initializer_list<CRecorder*>{&mYard, &mCellar, &mIntro, &mPuzzle, &mJournalForm, &mMapForm,
                                                          &mLibraryForm, &mPanel})
      r->Log.clear();
  }

  bool Logged(const wchar_t* text) const { return qvxcore::LogContains(qvxcore::ELogLevel::Error, text); }

  testsupport::CTempDir mTemp{"scripted"};
  testsupport::CCurrentDirGuard mCwd{kTree};
  CLogic mLogicObject;
  Calls mOrder;
  CStandInLevel mYard{L"Yard"};
  CStandInLevel mCellar{L"Cellar"};
  CStandInRolik mIntro{L"Intro"};
  CStandInMiniGame mPuzzle{L"Puzzle"};
  CStandInOverlay mJournalForm{L"Journal"};
  CStandInOverlay mMapForm{L"Map"};
  CStandInOverlay mLibraryForm{L"Library"};
  CStandInPanel mPanel;
  CBaseEpisod mEpisode;  // last: released before what it points to
};

}  // namespace episodetest
