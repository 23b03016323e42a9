// Complex items of the chapter (their pieces by tag, the logs of what is
// missing, the levels told with the camera rule) and the panel's
// hidden-object list when more pieces wait than there are labels.
#include <string>
#include <vector>

#include "ScriptedChapterFixture.h"

namespace episodetest {
namespace {

// The constructor fills the catalogue and both levels before a test calls Init. Lantern and Vase
// are built from the logic object alone, while Attic and Box exist only as pieces held by the
// levels, so each tag takes a different path through AddComplexObject.
class ChapterTasks : public CScriptedChapterTest {
 protected:
  ChapterTasks() {
    mLogicObject.FindPredmets[L"Lantern"].Count = 3;
    mLogicObject.FindPredmets[L"Vase"].Kusoks.resize(4);  // no count: one piece a model
    mYard.Pieces[L"hog/Attic"] = {Piece(1), Piece(2)};
    // Box is split over two levels, with id 2 in the yard and id 1 in the cellar. The full list
    // {1, 2} can therefore come only from asking both.
    mYard.Pieces[L"push/Box"] = {Piece(2)};
    mCellar.Pieces[L"push/Box"] = {Piece(1)};
  }
  static SSadanieKusok Piece(int id) {
    SSadanieKusok k;
    k.Id = id;
    k.Present = 1;
    return k;
  }
  // An absent piece shows as a negative id, so one comparison covers both ids and presence: {1, 2}
  // with piece 2 absent gives {1, -2}.
  static std::vector<int> Ids(const SSadanieComplex& entry) {
    std::vector<int> ids;
    for (const SSadanieKusok& k : entry.Kusoks) ids.push_back(k.Present ? k.Id : -k.Id);
    return ids;
  }
};

TEST_F(ChapterTasks, AComplexItemGetsItsPiecesByTagAndTellsEveryLevel) {
  struct SCase {
    const wchar_t* tag;
    const wchar_t* name;
    bool added;
    std::vector<int> ids;  // present pieces
    const wchar_t* error;  // logged, or empty
    bool levelsTold;
  };
  const SCase cases[] = {
      {L"find", L"Lantern", true, {1, 2, 3}, L"", true},
      {L"find", L"Vase", true, {1, 2, 3, 4}, L"", true},
      {L"find", L"Nope", false, {}, L"No find complex predmet Nope", false},
      {L"hog", L"Attic", true, {1, 2}, L"", true},
      {L"push", L"Box", true, {1, 2}, L"", true},  // the cellar's piece, then the yard's
      {L"hog", L"Ghost", false, {}, L"AddComplexObject. No find kuski sadanie hog Ghost", false},
      {L"mouse", L"Trap", false, {}, L"", true},  // removed, none added, the levels still told
  };
  ASSERT_TRUE(mEpisode.Init());
  for (const SCase& c : cases) {
    // An older entry of that name goes first, whatever follows.
    SSadanieComplex old;
    old.Name = c.name;
    // The old entry starts as SADANIE_DELETED, so finding SADANIE_OPEN later proves a new entry
    // replaced it. Where nothing is added, the lookup must fail, which shows that the old entry
    // was removed even though no new one followed.
    old.State = SADANIE_DELETED;
    mCurrentUser.Progress.AddSadanieComplex(c.tag, old);
    // The level logs are cleared for each case, so a line left by an earlier case cannot satisfy
    // the checks below.
    ClearCalls();
    mEpisode.AddComplexObject(c.tag, c.name, L"tip", L"", 1);

    // The pointer starts as null and the field checks run only when the lookup has set it, as the
    // cases without an entry have no fields to compare.
    const SSadanieComplex* entry = nullptr;
    ASSERT_EQ(mCurrentUser.Progress.FindSadanieComplex(c.tag, c.name, entry), c.added) << c.name;
    if (entry) {
      EXPECT_EQ(entry->State, SADANIE_OPEN);
      EXPECT_EQ(entry->Mark, 1);
      EXPECT_EQ(entry->Text, L"tip");
      EXPECT_EQ(Ids(*entry), c.ids) << c.name;
    }
    if (*c.error) {
      EXPECT_TRUE(Logged(c.error)) << c.error;
    }
    // The levels log the camera argument in brackets and then the last argument of the call. For
    // the first case the line is "ActivateGroup find Lantern [] 1".
    const std::wstring told = std::wstring(L"ActivateGroup ") + c.tag + L" " + c.name + L" [] 1";
    // Compared with a flag instead of simply expected, so the two failing cases also prove that
    // neither level was told.
    EXPECT_EQ(Has(mYard.Log, told), c.levelsTold) << c.name;
    EXPECT_EQ(Has(mCellar.Log, told), c.levelsTold) << c.name;
  }
}

// While a level plays or starts, the camera name goes to the current level and the others get an
// empty one. In the two other states tested, both levels get the name, even though CurrentLevel is
// still set.
TEST_F(ChapterTasks, TheCameraGoesOnlyToTheLevelOnScreen) {
  ASSERT_TRUE(mEpisode.Init());
  struct SCase {
    int state;
    const wchar_t* yard;  // current level
    const wchar_t* cellar;
  };
  for (const SCase& c : {SCase{ES_LEVEL, L"[CAMERA]", L"[]"}, SCase{ES_LEVEL_START, L"[CAMERA]", L"[]"},
                         SCase{ES_NONE, L"[CAMERA]", L"[CAMERA]"}, SCase{ES_ROLIK, L"[CAMERA]", L"[CAMERA]"}}) {
    mEpisode.State = c.state;
    mEpisode.CurrentLevel = &mYard;
    ClearCalls();
    mEpisode.AddComplexObject(L"hog", L"Attic", L"", L"CAMERA", 0);
    EXPECT_TRUE(Has(mYard.Log, std::wstring(L"ActivateGroup hog Attic ") + c.yard + L" 0")) << c.state;
    EXPECT_TRUE(Has(mCellar.Log, std::wstring(L"ActivateGroup hog Attic ") + c.cellar + L" 0")) << c.state;
  }
  mEpisode.State = ES_NONE;
  mEpisode.CurrentLevel = nullptr;
}

TEST_F(ChapterTasks, WithoutTheLogicObjectAComplexItemIsLeftAlone) {
  ASSERT_TRUE(mEpisode.Init());
  SSadanieComplex old;
  old.Name = L"Lantern";
  old.State = SADANIE_DELETED;
  mCurrentUser.Progress.AddSadanieComplex(L"find", old);
  // Cleared only after Init and after the old entry is stored, so AddComplexObject is the only
  // call here that runs without the logic object.
  mLogic = nullptr;
  mEpisode.AddComplexObject(L"find", L"Lantern", L"", L"", 0);
  // The entry is still SADANIE_DELETED, so the call gave up before the removal that otherwise
  // comes first, even for unknown names.
  EXPECT_EQ(mCurrentUser.Progress.GetSadanieComplexState(L"find", L"Lantern"), SADANIE_DELETED);
  EXPECT_FALSE(Has(mYard.Log, L"ActivateGroup find Lantern [] 0"));
}

// Twelve pieces, eight labels; pieces 5 and 6 share the catalogue text
// "Lamp", so there are eleven lines and three of them wait.
class ChapterHogList : public ChapterTasks {
 protected:
  ChapterHogList() {
    for (int id = 1; id <= 12; ++id) mYard.Pieces[L"hog/T"].push_back(Piece(id));
    // The catalogue key is made of the task name and the piece id in two digits, so piece 5 of T
    // is HK_T_05.
    mLogicObject.HogPredmets[L"HK_T_05"].Text = L"Lamp";
    mLogicObject.HogPredmets[L"HK_T_06"].Text = L"Lamp";
    mLogicObject.HogPredmets[L"HK_T_07"].Text = L"";  // empty: the key stands in
  }
  // This work is in SetUp because a fatal ASSERT cannot be used in a constructor. AddComplexObject
  // gathers the yard's twelve pieces into the saved task T, which each FillHogList call then reads
  // and changes.
  void SetUp() override {
    ASSERT_TRUE(mEpisode.Init());
    mEpisode.State = ES_LEVEL;
    mEpisode.CurrentLevel = &mYard;
    mEpisode.AddComplexObject(L"hog", L"T", L"", L"", 0);
    mHogListSize = 8;
  }
  void TearDown() override {
    mEpisode.State = ES_NONE;
    mEpisode.CurrentLevel = nullptr;
  }
  // The yard's update log is emptied first, so Updates afterwards holds the calls of this one
  // fill.
  std::vector<SHogListEntry> Fill() {
    std::vector<SHogListEntry> list;
    mYard.Updates.clear();
    mEpisode.FillHogList(list, L"T");
    return list;
  }
  // Ids start at 1, so piece 10 is at index 9. This holds after finds too, because a found piece
  // keeps its place in the list. The task is looked up on every call, so the result shows the
  // saved progress as it is now.
  const SSadanieKusok& PieceOf(int id) {
    SSadanieComplex* task = nullptr;
    EXPECT_TRUE(mCurrentUser.Progress.FindSadanieComplex(L"hog", L"T", task));
    return task->Kusoks[size_t(id - 1)];
  }
  static std::vector<int> Labels(const std::vector<SHogListEntry>& list) {
    std::vector<int> out;
    for (const SHogListEntry& e : list) out.push_back(e.Label);
    return out;
  }
  using SUpdates = std::vector<std::pair<std::wstring, int>>;
};

TEST_F(ChapterHogList, WaitingLinesTakeFreedLabelsInTurn) {
  std::vector<SHogListEntry> list = Fill();
  ASSERT_EQ(list.size(), 11u);
  EXPECT_EQ(Labels(list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0}));
  EXPECT_EQ(list[4].Text, L"Lamp");
  // Pieces 5 and 6 share one line, so every later line sits one place earlier than its piece id
  // suggests: index 5 is piece 7 and index 10 is piece 12.
  EXPECT_EQ(list[4].PresentIds, (std::vector<int>{5, 6}));
  EXPECT_EQ(list[5].Text, L"HK_T_07");
  EXPECT_EQ(list[10].Text, L"HK_T_12");
  EXPECT_EQ(mYard.Updates, (SUpdates{{L"HK_T_10", 0}, {L"HK_T_11", 0}, {L"HK_T_12", 0}}));
  // A waiting piece is marked absent in the progress as well as switched off in the level, so it
  // cannot count as present before its line has a label.
  for (int id : {10, 11, 12}) EXPECT_EQ(PieceOf(id).Present, 0) << id;
  // Piece 9 is on the eighth line because of the shared one, and so takes the last label.
  EXPECT_EQ(PieceOf(9).Label, 8);

  // The panel confirms each find; a find it refuses changes nothing.
  mPanel.MarkAnswer = false;
  EXPECT_FALSE(mEpisode.TakeKusok(L"hog", L"T", 2, 0));
  EXPECT_EQ(PieceOf(2).Present, 1);
  mPanel.MarkAnswer = true;
  // Drops what the refused find logged, so that the exact comparison below sees the two accepted
  // finds alone.
  mPanel.Log.clear();
  EXPECT_TRUE(mEpisode.TakeKusok(L"hog", L"T", 2, 0));
  EXPECT_TRUE(mEpisode.TakeKusok(L"hog", L"T", 7, 0));
  EXPECT_EQ(mPanel.Log,
            (Calls{L"MarkHogObjectFound T 2", L"SetHogList T", L"MarkHogObjectFound T 7", L"SetHogList T"}));

  // Labels 2 and 6 are free: the first two waiting lines take them in order.
  list = Fill();
  ASSERT_EQ(list.size(), 11u);
  EXPECT_EQ(Labels(list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 2, 6, 0}));
  // A line that has just received a freed label starts at a fade of -3, while the line still
  // waiting keeps 1.
  EXPECT_FLOAT_EQ(list[8].Fade, -3.0f);
  EXPECT_FLOAT_EQ(list[9].Fade, -3.0f);
  EXPECT_FLOAT_EQ(list[10].Fade, 1.0f);
  EXPECT_EQ(list[8].PresentIds, std::vector<int>{10});
  EXPECT_TRUE(list[8].FoundIds.empty());
  // The fill first switches off all three waiting pieces, then switches on the two that got a
  // label. The order matters, since the last call for a piece decides its state.
  EXPECT_EQ(mYard.Updates,
            (SUpdates{{L"HK_T_10", 0}, {L"HK_T_11", 0}, {L"HK_T_12", 0}, {L"HK_T_10", 1}, {L"HK_T_11", 1}}));
  EXPECT_EQ(PieceOf(10).Label, 2);
  EXPECT_EQ(PieceOf(11).Label, 6);
  EXPECT_EQ(PieceOf(10).Present, 1);
  EXPECT_EQ(PieceOf(12).Present, 0);

  // The pieces keep their labels: the next fill places them again without a move.
  list = Fill();
  EXPECT_EQ(Labels(list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 2, 6, 0}));
  EXPECT_FLOAT_EQ(list[8].Fade, 1.0f);
  // Pieces 10 and 11 now count as placed, so only piece 12 is switched off again.
  EXPECT_EQ(mYard.Updates, (SUpdates{{L"HK_T_12", 0}}));

  // A shared line frees its label only once both of its pieces are found.
  EXPECT_TRUE(mEpisode.TakeKusok(L"hog", L"T", 5, 0));
  list = Fill();
  EXPECT_EQ(list[10].Label, 0);
  EXPECT_EQ(list[4].PresentIds, std::vector<int>{6});
  EXPECT_EQ(list[4].FoundIds, std::vector<int>{5});
  EXPECT_TRUE(mEpisode.TakeKusok(L"hog", L"T", 6, 0));
  list = Fill();
  EXPECT_EQ(list[10].Label, 5);
  EXPECT_EQ(PieceOf(12).Present, 1);
  EXPECT_EQ(PieceOf(12).Label, 5);
  EXPECT_EQ(mYard.Updates, (SUpdates{{L"HK_T_12", 0}, {L"HK_T_12", 1}}));
}

TEST_F(ChapterHogList, AListThatFitsReleasesNothing) {
  // Twelve labels for eleven lines leave one spare, so no line has to wait.
  mHogListSize = 12;
  const std::vector<SHogListEntry> list = Fill();
  EXPECT_EQ(Labels(list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_TRUE(mYard.Updates.empty());
  for (int id = 1; id <= 12; ++id) EXPECT_EQ(PieceOf(id).Present, 1) << id;
}

TEST_F(ChapterHogList, TheLastPieceFoundEndsTheTask) {
  mHogListSize = 12;
  mEpisode.LevelRefreshPending = 0;
  for (int id = 1; id <= 12; ++id) {
    // Before piece id is taken, 13 - id pieces remain: 12 in the first pass and 1 in the last. No
    // fill has run, so none of them is held back as waiting.
    EXPECT_EQ(mEpisode.IsCountRestKus(L"hog", L"T", 13 - id), true) << id;
    ASSERT_TRUE(mEpisode.TakeKusok(L"hog", L"T", id, 0));
  }
  EXPECT_TRUE(mEpisode.IsSadanieComplexDeleted(L"hog", L"T"));
  // It was set to 0 before the loop, so the 1 comes from the finds.
  EXPECT_EQ(mEpisode.LevelRefreshPending, 1);
}

}  // namespace
}  // namespace episodetest
