// The scripted chapter of the fixture tree: entering, leaving and
// travelling between levels, the Esc and extras requests, clips and mini
// games played inside the chapter, the overlays, the counted actions and
// the timed steps of its episode file, the music restart and the end of
// the chapter.
#include <string>
#include <vector>

#include "ScriptedChapterFixture.h"

namespace episodetest {
namespace {

using ScriptedChapter = CScriptedChapterTest;

TEST_F(ScriptedChapter, TheFileOpensItsFirstLevelThenTravelsAndReturns) {
  ASSERT_TRUE(mEpisode.Init());
  EXPECT_EQ(mEpisode.Name, L"Scripted");
  EXPECT_EQ(mEpisode.Levels, (std::vector<CBaseLevel*>{&mCellar, &mYard}));  // the progress state's order
  EXPECT_TRUE(Has(mYard.Log, L"InitBack"));
  EXPECT_TRUE(Has(mPanel.Log, L"ClearItemLists"));
  EXPECT_EQ(mEpisode.MusicTracks.size(), 2u);  // "a_init" ran

  EXPECT_TRUE(mEpisode.Start());
  EXPECT_EQ(mEpisode.State, ES_LEVEL_START);
  EXPECT_EQ(mEpisode.CurrentLevel, &mYard);
  EXPECT_EQ(mCurrentUser.Progress.CurrentBack, L"Yard");
  EXPECT_EQ(mYard.Marks(), Calls{L"yard_ambient"});  // the level's own "a_global_ambient"
  EXPECT_TRUE(Has(mMapForm.Log, L"SetCurrentLocation Data\\Level\\Yard.xml"));
  EXPECT_LT(IndexOf(mOrder, L"Yard: Load1"), IndexOf(mOrder, L"Yard: StartBack1"));
  Frame(0.3f);
  Frame(0.3f);
  ASSERT_EQ(mEpisode.State, ES_LEVEL);

  // To the cellar as a hidden-object level: covered, saved, unloaded, started.
  ClearCalls();
  EXPECT_EQ(mEpisode.RunAction(L"go_cellar", ARM_RUN, nullptr, -1), 1);
  EXPECT_TRUE(Has(mPanel.Log, L"ReturnItem 0"));
  mEpisode.Render();
  EXPECT_EQ(mEpisode.State, ES_LEVEL_LEAVE);
  EXPECT_TRUE(Has(mYard.Log, L"FadeOutAmbientSounds"));
  Frame(0.3f);
  EXPECT_EQ(mEpisode.State, ES_LEVEL_LEAVE);  // still covering
  Frame(0.3f);
  EXPECT_EQ(mEpisode.State, ES_LEVEL_START);
  EXPECT_EQ(mEpisode.CurrentLevel, &mCellar);
  EXPECT_EQ(mCurrentUser.Progress.CurrentBack, L"Cellar");
  EXPECT_EQ(mCurrentUser.Progress.HogMode, 1);
  const Calls expected = {L"Yard: CloseRegion", L"Yard: UnLoad3", L"Cellar: Load1", L"Cellar: StartBack9"};
  int last = -1;
  for (const std::wstring& call : expected) {
    const int at = IndexOf(mOrder, call);
    EXPECT_GT(at, last) << call;
    last = at;
  }

  // Back to the yard: an ordinary level again.
  Frame(0.6f);
  mYard.Log.clear();
  mEpisode.RunAction(L"go_yard", ARM_RUN, nullptr, -1);
  Frame(0.6f);
  Frame(0.6f);
  EXPECT_EQ(mEpisode.CurrentLevel, &mYard);
  EXPECT_EQ(mCurrentUser.Progress.HogMode, 0);
  EXPECT_TRUE(Has(mYard.Log, L"StartBack1"));
  EXPECT_TRUE(Has(mCellar.Log, L"UnLoad3"));
}

TEST_F(ScriptedChapter, ALevelTheChapterDoesNotHaveEndsIt) {
  StartInYard();
  mEpisode.RunAction(L"go_nowhere", ARM_RUN, nullptr, -1);
  mEpisode.Render();
  EXPECT_EQ(mEpisode.State, ES_NONE);
  EXPECT_EQ(Frame(), 1);
}

TEST_F(ScriptedChapter, EscAndExtrasAreReportedOnceThenThePreviousStateComesBack) {
  StartInYard();
  struct SCase {
    void (CBaseEpisod::*request)();
    int answer;
    int state;
  };
  for (const SCase& c : {SCase{&CBaseEpisod::RequestEscMenu, 2, ES_ESC_MENU_REQUEST},
                         SCase{&CBaseEpisod::RequestExtrasMenu, 3, ES_EXTRAS_REQUEST}}) {
    (mEpisode.*c.request)();
    mEpisode.Render();
    mYard.Log.clear();
    EXPECT_EQ(mEpisode.State, c.state);
    EXPECT_EQ(mEpisode.ReturnState, ES_LEVEL);
    EXPECT_EQ(mEpisode.Update(0.01f, nullptr), c.answer);
    mEpisode.Render();  // the level still shows under the menu
    EXPECT_TRUE(Has(mYard.Log, L"Render"));
    EXPECT_EQ(mEpisode.State, ES_LEVEL);
    EXPECT_EQ(Frame(), 0);
  }
}

TEST_F(ScriptedChapter, TheCountedActionOfTheFileTakesItsBranchesByTheCounter) {
  StartInYard();
  mYard.Log.clear();
  SActionGroup* count = nullptr;
  ASSERT_TRUE(mCurrentUser.Progress.Actions.FindGroup(L"count", count));
  ASSERT_EQ(count->Ref, 3);

  // A test run neither counts nor shows anything.
  EXPECT_EQ(mEpisode.RunAction(L"count", ARM_TEST, nullptr, -1), 1);
  EXPECT_EQ(count->Ref, 3);

  struct SRun {
    int refAfter;
    Calls marks;  // of this run
    bool levelsAsked;
  };
  const SRun runs[] = {
      {2, {L"first"}, false},
      {1, {L"second"}, false},
      // Counted out: the branches are tested as conditions (none holds), the
      // levels are asked and the group's own steps run, every time from now on.
      {1, {L"whole"}, true},
      {1, {L"whole"}, true},
  };
  for (const SRun& run : runs) {
    mYard.Log.clear();
    mCellar.Log.clear();
    EXPECT_EQ(mEpisode.RunAction(L"count", ARM_RUN, nullptr, -1), 1);
    EXPECT_EQ(count->Ref, run.refAfter);
    EXPECT_EQ(mYard.Marks(), run.marks);
    EXPECT_EQ(Has(mCellar.Log, L"RunAction count 0"), run.levelsAsked);
  }

  // A taken branch with Ret 0 fails the action before its own steps.
  mYard.Log.clear();
  EXPECT_EQ(mEpisode.RunAction(L"refuse", ARM_RUN, nullptr, -1), 0);
  EXPECT_EQ(mYard.Marks(), Calls{L"refusing"});
  // ... so the checked run does nothing at all.
  mYard.Log.clear();
  EXPECT_EQ(mEpisode.RunActionE(L"refuse", ARM_RUN, nullptr, -1), 0);
  EXPECT_TRUE(mYard.Marks().empty());
}

TEST_F(ScriptedChapter, TimedStepsOfTheFileRunMostOverdueFirstAndCarryTheirLateness) {
  StartInYard();
  mYard.Log.clear();
  mEpisode.RunAction(L"delays", ARM_RUN, nullptr, -1);
  EXPECT_EQ(mEpisode.DelayedSteps.size(), 3u);
  Frame(0.15f);
  EXPECT_TRUE(mYard.Marks().empty());
  // One long frame: "chain" runs 0.7 s late, so its own 0.5 s step is due at once.
  Frame(0.95f);
  EXPECT_EQ(mYard.Marks(), (Calls{L"early", L"late", L"chained"}));
  EXPECT_TRUE(mEpisode.DelayedSteps.empty());
}

TEST_F(ScriptedChapter, ASaveFlushesTimedStepsRepeatsInTheRepeatModeAndDropsTheNeverOnes) {
  StartInYard();
  mEpisode.RunAction(L"save_work", ARM_RUN, nullptr, -1);
  ASSERT_EQ(mEpisode.DelayedSteps.size(), 4u);
  ClearCalls();
  mEpisode.PrepareSave();
  EXPECT_EQ(mYard.Marks(), (Calls{L"tick", L"tick", L"soon"}));  // by delay: 1 s, 2 s, 5 s
  EXPECT_LT(IndexOf(mYard.Log, L"RunAction tick 2"), IndexOf(mYard.Log, L"RunAction tick 8"));
  EXPECT_TRUE(mEpisode.DelayedSteps.empty());
  EXPECT_EQ(mYard.Log.front(), L"CloseRegion");
  EXPECT_EQ(mYard.Log.back(), L"CloseRegion");
}

// ---- a clip inside the chapter ------------------------------------------------

struct SClipCase {
  const char* what;
  bool fromStep;  // the file's "Run Rolik" step, else a scene's start with flags
  int cover;
  int keepSounds;
  int hideOnLevel;
  int loadOk;
};

class ScriptedChapterClip : public CScriptedChapterTest, public ::testing::WithParamInterface<SClipCase> {};

TEST_P(ScriptedChapterClip, PlaysInPlaceOfTheLevelAndReturnsToIt) {
  const SClipCase& c = GetParam();
  StartInYard();
  mIntro.HideOnLevel = c.hideOnLevel;
  mIntro.LoadOk = c.loadOk;
  ClearCalls();
  if (c.fromStep)
    mEpisode.RunAction(L"play_intro", ARM_RUN, nullptr, -1);
  else
    mEpisode.StartRolik(SRolikStart{L"Intro", c.cover, c.keepSounds});

  if (c.cover) {
    // The level stays and is covered first.
    EXPECT_EQ(mEpisode.State, ES_ROLIK_FADE_OUT);
    EXPECT_FALSE(Has(mYard.Log, L"UnLoad2"));
    EXPECT_EQ(mEpisode.FadeDir, 1);
    Frame(0.3f);
    EXPECT_EQ(mEpisode.State, ES_ROLIK_FADE_OUT);
    EXPECT_TRUE(Has(mYard.Log, L"Render"));
    Frame(0.3f);
  }
  EXPECT_EQ(mEpisode.State, ES_ROLIK);
  EXPECT_TRUE(Has(mYard.Log, L"UnLoad2"));
  EXPECT_TRUE(Has(mIntro.Log, L"Reload3"));  // not loaded yet: read again
  EXPECT_EQ(Has(mIntro.Log, L"Start"), c.loadOk == 1);
  EXPECT_EQ(Logged(L"Load rolik Intro"), c.loadOk == 0);
  if (c.loadOk) {
    EXPECT_EQ(mCurrentUser.SavedRolik, L"Intro");  // replayed if the game is quit now
    EXPECT_TRUE(Has(mYard.Log, L"StopAmbientSoundsNow"));
    EXPECT_EQ(Has(mYard.Log, L"StopSceneMusicNow"), c.keepSounds == 0);
    EXPECT_EQ(mFadingRolik, c.hideOnLevel ? &mIntro : nullptr);
  }

  // The clip plays until it is over (one that did not load is over at once).
  if (c.loadOk) {
    Frame(0.5f);
    EXPECT_EQ(mEpisode.State, ES_ROLIK);
    EXPECT_TRUE(Has(mIntro.Log, L"Render"));
  }
  mIntro.Over = true;
  mYard.Log.clear();
  Frame(0.1f);
  EXPECT_EQ(mEpisode.Rolik, nullptr);
  EXPECT_TRUE(mCurrentUser.SavedRolik.empty());
  EXPECT_TRUE(Has(mYard.Log, L"RestartAmbientSounds"));
  EXPECT_TRUE(Has(mYard.Log, L"RestartSceneMusic"));
  const bool fading = c.hideOnLevel && c.loadOk;
  EXPECT_EQ(Has(mIntro.Log, L"UnLoad3"), !fading);
  if (fading) {
    // The clip fades out over the level, which stays.
    EXPECT_EQ(mEpisode.State, ES_LEVEL);
    EXPECT_FALSE(Has(mYard.Log, L"StartBack1"));
  } else {
    EXPECT_EQ(mEpisode.State, ES_LEVEL_START);
    EXPECT_TRUE(Has(mYard.Log, L"StartBack1"));
  }
  EXPECT_EQ(mEpisode.PendingAction, L"a_end_rolik_Intro");
  Frame(0.1f);
  EXPECT_EQ(mYard.Marks(), Calls{L"after_intro"});
  EXPECT_TRUE(mEpisode.PendingAction.empty());
  mFadingRolik = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Clips, ScriptedChapterClip,
                         ::testing::Values(SClipCase{"step", true, 0, 0, 0, 1},
                                           SClipCase{"keeps_sounds", false, 0, 1, 0, 1},
                                           SClipCase{"covers_first", false, 1, 0, 0, 1},
                                           SClipCase{"fades_over_the_level", false, 0, 0, 1, 1},
                                           SClipCase{"does_not_load", true, 0, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<SClipCase>& info) { return info.param.what; });

TEST_F(ScriptedChapter, AStartedLevelOpensThePendingItemMenuAndReplaysAnInterruptedClip) {
  struct SCase {
    const wchar_t* savedRolik;
    const wchar_t* pendingMenu;
    const wchar_t* level;  // action that opens the level
    int state;             // after the start
    bool menuOpened;
  };
  const SCase cases[] = {
      {L"", L"Key", L"go_yard", ES_LEVEL_START, true},
      {L"Intro", L"", L"go_yard", ES_ROLIK, false},
      {L"Intro", L"Key", L"go_yard", ES_ROLIK, true},
      {L"", L"Key", L"go_cellar", ES_LEVEL_START, false},  // not in a hidden-object level
  };
  for (const SCase& c : cases) {
    mCurrentUser.SavedRolik = c.savedRolik;
    mCurrentUser.PendingPredmetMenu = c.pendingMenu;
    mCurrentUser.HogHintTimer = 5.0f;
    CBaseEpisod episode;
    ASSERT_TRUE(episode.Init());
    ClearCalls();
    episode.RunAction(c.level, ARM_RUN, nullptr, -1);
    episode.Render();
    CStandInLevel& level = episode.CurrentLevel == &mCellar ? mCellar : mYard;
    EXPECT_EQ(episode.State, c.state) << c.savedRolik << c.pendingMenu;
    EXPECT_EQ(Has(level.Log, L"OpenItemMenu Key"), c.menuOpened);
    EXPECT_EQ(mCurrentUser.PendingPredmetMenu.empty(), c.menuOpened || !*c.pendingMenu);
    if (c.menuOpened) {
      EXPECT_FLOAT_EQ(mCurrentUser.HogHintTimer, 0.0f);
    }
    EXPECT_EQ(Has(mIntro.Log, L"Start"), *c.savedRolik != 0);
    episode.StopAndRelease();
  }
}

TEST_F(ScriptedChapter, AClipNotInTheCatalogueChangesNothing) {
  StartInYard();
  mEpisode.StartRolik(SRolikStart{L"intro", 0, 0});  // clip names are exact
  EXPECT_EQ(mEpisode.State, ES_LEVEL);
  EXPECT_EQ(mEpisode.Rolik, nullptr);
}

// ---- a mini game hosted by the chapter --------------------------------------------

struct SMiniGameCase {
  const char* what;
  bool won;
  bool silences;
  long startResult;
};

class ScriptedChapterMiniGame : public CScriptedChapterTest, public ::testing::WithParamInterface<SMiniGameCase> {};

TEST_P(ScriptedChapterMiniGame, TakesThePlaceOfTheLevelAndGivesItBack) {
  const SMiniGameCase& c = GetParam();
  StartInYard();
  mPuzzle.Won = c.won;
  mPuzzle.Silences = c.silences;
  mPuzzle.StartResult = c.startResult;
  ClearCalls();
  mEpisode.RunAction(L"play_puzzle", ARM_RUN, nullptr, -1);  // found ignoring case
  EXPECT_EQ(mEpisode.MiniGame, &mPuzzle);
  EXPECT_EQ(mEpisode.ReturnState, ES_MINI_GAME);
  mEpisode.Render();
  EXPECT_EQ(mEpisode.State, ES_LEVEL_LEAVE);
  Frame(0.6f);
  EXPECT_EQ(mEpisode.State, ES_MINI_GAME);
  EXPECT_LT(IndexOf(mOrder, L"Yard: UnLoad3"), IndexOf(mOrder, L"Puzzle: Load3"));
  EXPECT_LT(IndexOf(mOrder, L"Puzzle: Load3"), IndexOf(mOrder, L"Puzzle: Start"));
  EXPECT_EQ(Logged(L"Start minigame Puzzle"), c.startResult < 0);
  EXPECT_TRUE(mJournalForm.Log.empty());  // no overlay opens on the way

  Frame(0.1f);
  EXPECT_TRUE(Has(mPuzzle.Log, L"Render"));
  EXPECT_EQ(mEpisode.State, ES_MINI_GAME);

  mPuzzle.CloseNow = true;
  mYard.Log.clear();
  Frame(0.1f);
  EXPECT_EQ(mEpisode.MiniGame, nullptr);
  EXPECT_TRUE(Has(mPuzzle.Log, L"UnLoad3"));
  EXPECT_EQ(mEpisode.State, ES_LEVEL_START);
  EXPECT_EQ(mEpisode.CurrentLevel, &mYard);
  EXPECT_TRUE(Has(mYard.Log, L"StartBack1"));
  // A won game runs "del_mini_" with its name; the scene's own "end_mini_"
  // and "close_mini_" actions are not the chapter's to run.
  EXPECT_EQ(mYard.Marks(), c.won ? Calls{L"puzzle_won"} : Calls{});
  Frame(0.6f);
  EXPECT_EQ(mEpisode.State, ES_LEVEL);
}

INSTANTIATE_TEST_SUITE_P(MiniGames, ScriptedChapterMiniGame,
                         ::testing::Values(SMiniGameCase{"won", true, false, 0},
                                           SMiniGameCase{"closed_unsolved", false, false, 0},
                                           SMiniGameCase{"won_silencing_the_scene", true, true, 0},
                                           SMiniGameCase{"failed_to_start", false, false, -1}),
                         [](const ::testing::TestParamInfo<SMiniGameCase>& info) { return info.param.what; });

TEST_F(ScriptedChapter, AMiniGameNotInTheCatalogueIsLoggedAndTheLevelStays) {
  StartInYard();
  mEpisode.RunAction(L"play_missing", ARM_RUN, nullptr, -1);
  mEpisode.Render();
  EXPECT_TRUE(Logged(L"Find mini game Nowhere"));
  EXPECT_EQ(mEpisode.State, ES_LEVEL);
}

TEST_F(ScriptedChapter, TheDeveloperWinClosesTheMiniGameAsWon) {
  StartInYard();
  mEpisode.RunAction(L"play_puzzle", ARM_RUN, nullptr, -1);
  mEpisode.Render();
  Frame(0.6f);
  ASSERT_EQ(mEpisode.State, ES_MINI_GAME);
  mEpisode.DebugCommand({L"WIN"});
  EXPECT_EQ(mEpisode.MiniGame, nullptr);
  EXPECT_EQ(mEpisode.RequestedState, ES_LEVEL_START);
  EXPECT_EQ(mYard.Marks(), (Calls{L"yard_ambient", L"puzzle_won"}));
}

// ---- the overlays ------------------------------------------------------------------

struct SOverlayCase {
  const char* what;
  void (CBaseEpisod::*openForm)();
  void (CBaseEpisod::*closeForm)();
  int which;  // 0 journal, 1 map, 2 library
  const wchar_t* formName;
  int opening;
  int open;
  int closing;
};

class ScriptedChapterOverlay : public CScriptedChapterTest, public ::testing::WithParamInterface<SOverlayCase> {
 protected:
  CStandInOverlay& Form(const SOverlayCase& c) {
    return c.which == 0 ? mJournalForm : c.which == 1 ? mMapForm : mLibraryForm;
  }
};

TEST_P(ScriptedChapterOverlay, OpensOverTheLevelAndClosesBackToIt) {
  const SOverlayCase& c = GetParam();
  StartInYard();
  CStandInOverlay& form = Form(c);
  // Twice: closed once by the form's own request and once from outside.
  for (int round = 0; round < 2; ++round) {
    ClearCalls();
    (mEpisode.*c.openForm)();
    EXPECT_TRUE(Has(mYard.Log, L"PauseSoundEffects"));
    mEpisode.Render();
    EXPECT_EQ(mEpisode.State, c.opening);
    EXPECT_EQ(form.Log, Calls{L"Open"});

    form.FadeAnswer = 0;
    Frame();
    EXPECT_EQ(mEpisode.State, c.opening);  // the opening fade still runs
    EXPECT_TRUE(Has(mYard.Log, L"RenderWithoutPanel"));
    EXPECT_TRUE(Has(mPanel.Log, L"Update"));
    // The level without its panel, the form, then the panel on top.
    const int level = IndexOf(mOrder, L"Yard: RenderWithoutPanel");
    const int own = IndexOf(mOrder, std::wstring(c.formName) + L": Render");
    EXPECT_LT(level, own);
    EXPECT_LT(own, IndexOf(mOrder, L"Panel: Render"));
    form.FadeAnswer = 1;
    Frame();
    EXPECT_EQ(mEpisode.State, c.open);

    mYard.Log.clear();
    if (round == 0) {
      form.CloseAsked = 1;
      mEpisode.Update(0.1f, nullptr);
      form.CloseAsked = 0;
      EXPECT_FALSE(Has(form.Log, L"Close"));
    } else {
      (mEpisode.*c.closeForm)();
      EXPECT_TRUE(Has(form.Log, L"Close"));
    }
    EXPECT_EQ(mEpisode.State, c.closing);
    EXPECT_FALSE(Has(mYard.Log, L"ResumeSoundEffects"));
    mEpisode.Render();
    Frame();
    EXPECT_EQ(mEpisode.State, ES_LEVEL);
    EXPECT_TRUE(Has(mYard.Log, L"ResumeSoundEffects"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, ScriptedChapterOverlay,
    ::testing::Values(SOverlayCase{"journal", &CBaseEpisod::OpenJournal, &CBaseEpisod::CloseJournal, 0, L"Journal",
                                   ES_JOURNAL_OPENING, ES_JOURNAL, ES_JOURNAL_CLOSING},
                      SOverlayCase{"map", &CBaseEpisod::OpenMap, &CBaseEpisod::CloseMap, 1, L"Map", ES_MAP_OPENING,
                                   ES_MAP, ES_MAP_CLOSING},
                      SOverlayCase{"library", &CBaseEpisod::OpenLibrary, &CBaseEpisod::CloseLibrary, 2, L"Library",
                                   ES_LIBRARY_OPENING, ES_LIBRARY, ES_LIBRARY_CLOSING}),
    [](const ::testing::TestParamInfo<SOverlayCase>& info) { return info.param.what; });

TEST_F(ScriptedChapter, AClosingOverlayOpensTheNextOneAndTheMapTravelsFirst) {
  StartInYard();
  mEpisode.OpenJournal();
  Frame();
  Frame();
  ASSERT_EQ(mEpisode.State, ES_JOURNAL);
  // The panel names the next overlay before it closes this one.
  mEpisode.NextOverlay = ES_MAP_OPENING;
  mEpisode.CloseJournal();
  mYard.Log.clear();
  Frame();
  EXPECT_EQ(mEpisode.State, ES_MAP_OPENING);
  EXPECT_EQ(mEpisode.NextOverlay, 0);
  EXPECT_FALSE(Has(mYard.Log, L"ResumeSoundEffects"));  // the sounds stay paused between the two
  EXPECT_TRUE(Has(mMapForm.Log, L"Open"));
  Frame();
  ASSERT_EQ(mEpisode.State, ES_MAP);

  // The map closes for a travel (its fade answers 2): the travel runs before
  // the library opens.
  mEpisode.NextOverlay = ES_LIBRARY_OPENING;
  mEpisode.CloseMap();
  mMapForm.FadeAnswer = 2;
  mOrder.clear();
  Frame();
  EXPECT_EQ(mEpisode.State, ES_LIBRARY_OPENING);
  EXPECT_GE(IndexOf(mOrder, L"Map: RunPendingTravel"), 0);
  EXPECT_LT(IndexOf(mOrder, L"Map: RunPendingTravel"), IndexOf(mOrder, L"Library: Open"));

  // The Esc menu over the open library draws the library and the panel.
  Frame();
  ASSERT_EQ(mEpisode.State, ES_LIBRARY);
  mEpisode.RequestEscMenu();
  mEpisode.Render();
  mOrder.clear();
  EXPECT_EQ(mEpisode.Update(0.1f, nullptr), 2);
  mEpisode.Render();
  EXPECT_EQ(mOrder,
            (Calls{L"Library: Render", L"Panel: Render", L"Panel: RenderTopLayer", L"Panel: RenderCursorItem"}));
  EXPECT_EQ(mEpisode.State, ES_LIBRARY);
}

// ---- music --------------------------------------------------------------------------

TEST_F(ScriptedChapter, ASavedTrackResumesWithItsVolumeAndAShortCountdown) {
  struct SCase {
    int track;
    bool valid;
  };
  for (const SCase& c : {SCase{1, true}, SCase{2, false}, SCase{-1, false}}) {
    mCurrentUser.MusicTrack = c.track;
    mCurrentUser.MusicVolume = 0.4f;
    mCurrentUser.MusicFadeTime = 100.0f;
    CBaseEpisod episode;
    ASSERT_TRUE(episode.Init());  // "a_init" adds "Theme" twice
    episode.Start();
    EXPECT_FLOAT_EQ(mCurrentUser.MusicFadeTime, c.valid ? 3.0f : 100.0f) << c.track;
    EXPECT_FLOAT_EQ(episode.MusicVolTo, c.valid ? 0.4f : 1.0f) << c.track;
    episode.StopAndRelease();
  }
}

TEST_F(ScriptedChapter, PlayingATrackListedTwiceMakesTheLaterOneCurrent) {
  StartInYard();
  mCurrentUser.MusicVolume = 0.3f;
  mEpisode.PlayMusic(L"Theme");
  EXPECT_EQ(mCurrentUser.MusicTrack, 1);
  EXPECT_FLOAT_EQ(mCurrentUser.MusicFadeTime, 210.0f);
  EXPECT_FLOAT_EQ(mCurrentUser.MusicVolume, 1.0f);
  mEpisode.PlayMusic(L"theme");  // names are exact: nothing new
  EXPECT_EQ(mCurrentUser.MusicTrack, 1);
}

TEST_F(ScriptedChapter, AStoppedTrackComesBackOnlyWhileALevelWithWorkStarts) {
  for (bool active : {true, false}) {
    mCurrentUser.MusicTrack = 0;
    CBaseEpisod episode;
    ASSERT_TRUE(episode.Init());
    episode.Start();
    ASSERT_FLOAT_EQ(mCurrentUser.MusicFadeTime, 3.0f);
    for (int i = 0; i < 40; ++i) {  // 4 s playing the yard: the countdown runs out but waits
      episode.Update(0.1f, nullptr);
      episode.Render();
    }
    ASSERT_EQ(episode.State, ES_LEVEL);
    EXPECT_LT(mCurrentUser.MusicFadeTime, 0.0f);
    mCellar.Active = active;
    episode.RunAction(L"go_cellar", ARM_RUN, nullptr, -1);
    for (int i = 0; i < 8; ++i) {  // leave the yard, start the cellar
      episode.Update(0.1f, nullptr);
      episode.Render();
    }
    EXPECT_EQ(episode.CurrentLevel, &mCellar);
    if (active) {
      EXPECT_GT(mCurrentUser.MusicFadeTime, 200.0f);
    } else {
      EXPECT_LT(mCurrentUser.MusicFadeTime, 0.0f);
    }
    episode.StopAndRelease();
    mCurrentUser.Progress.CurrentBack.clear();
  }
}

// ---- the end of the chapter -------------------------------------------------------------

TEST_F(ScriptedChapter, AChapterWithEverythingDoneRunsItsEndActionAndFinishes) {
  StartInYard();
  mCurrentUser.Progress.End = 0;
  for (auto& [name, back] : mCurrentUser.Progress.Backs) back.End = 0;
  mYard.UpdateResult = 1;  // the level still has work: nothing ends
  EXPECT_EQ(Frame(), 0);
  EXPECT_EQ(mEpisode.State, ES_LEVEL);
  mYard.UpdateResult = 0;
  mPanel.Log.clear();
  EXPECT_EQ(mEpisode.Update(0.1f, nullptr), 0);
  EXPECT_EQ(mEpisode.State, ES_LEVEL_LEAVE);
  EXPECT_EQ(mYard.Marks().back(), L"the_end");
  EXPECT_TRUE(Has(mPanel.Log, L"ReturnItem 0"));
  Frame(0.6f);
  EXPECT_EQ(mEpisode.State, ES_NONE);
  EXPECT_TRUE(Has(mYard.Log, L"UnLoad3"));
  EXPECT_EQ(Frame(), 1);
}

TEST_F(ScriptedChapter, InitRefusesAChapterThatIsAlreadyDone) {
  mCurrentUser.Progress.End = 0;
  for (auto& [name, back] : mCurrentUser.Progress.Backs) back.End = 0;
  EXPECT_FALSE(mEpisode.Init());
}

}  // namespace
}  // namespace episodetest
