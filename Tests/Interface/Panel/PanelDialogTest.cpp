// The panel with its real form binding: a talk script read from a file plays
// its subtitles, talk and end actions and its timed actions on the chapter;
// a click and the skip button skip it; the journal's and the library's fades
// reach the panel.
#include "Globals.h"
#include "Interface/Dnevnik.h"
#include "Interface/GamePanelForms.h"
#include "Interface/Library.h"
#include "Logic/BaseEpisod.h"
#include "PanelTestSupport.h"
#include "qvxgame/TextManager.h"

namespace {

// The chapter the script's timed actions go to.
class CActionChapter : public CBaseEpisod {
 public:
  int RunAction(const std::wstring& name, int, const SActionStep*, int) override {
    Ran.push_back(name);
    return 1;
  }
  std::vector<std::wstring> Ran;
};

class PanelDialogTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    ASSERT_GE(mCore->GetTextManager()->Load(L"Dialogs\\texts.xml"), 0);
    mOldTexts = mTextManager;
    mTextManager = mCore->GetTextManager();
    mCatalogue.Episod = &mChapter;
    mPanel->SetForms(&mForms);
    mText = mPanel->GetChild(L"LTextDialog");
    ASSERT_NE(mText, nullptr);
  }
  void TearDown() override {
    mPanel.reset();
    mCatalogue.Episod = nullptr;
    mTextManager = mOldTexts;
    PanelTest::TearDown();
  }
  void StartTalk() {
    mPanel->SetMode(L"dialog", L"");
    mPanel->StartDialogScript(L"Dialogs\\talk.xml");
    ASSERT_TRUE(mPanel->HasDialogScript());
  }
  // One frame with the left button let go.
  void Release(float dt) {
    mPanel->ButtonsUp = {0};
    Frame(dt);
    mPanel->ButtonsUp.clear();
  }
  int Count(const std::vector<std::wstring>& list, const wchar_t* name) const {
    int n = 0;
    for (const auto& a : list) n += a == name;
    return n;
  }

  CGamePanelForms mForms;
  CActionChapter mChapter;
  qvxgame::CTextManager* mOldTexts = nullptr;
  qvxgame::CGUIBaseObject* mText = nullptr;
};

TEST_F(PanelDialogTest, TheScriptPlaysItsSubtitlesTalkAndActionsToItsEnd) {
  StartTalk();
  const struct {
    float dt;
    const wchar_t* text;
    float alpha;
    int startTalk, stopTalk, timed, end;  // how often each has run so far
  } frames[] = {
      {0.25f, L"Who walks in my garden?", 0.25f, 0, 0, 0, 0},  // fading in
      {0.5f, L"Who walks in my garden?", 0.75f, 1, 0, 0, 0},   // 0.75: the talk begins
      {0.5f, L"Who walks in my garden?", 1.0f, 1, 0, 1, 0},    // 1.25: the timed action
      {1.5f, L"Who walks in my garden?", 0.25f, 1, 1, 1, 0},   // 2.75: talk over, fading out
      {1.0f, L"Mind the roses.", 0.75f, 1, 1, 1, 0},           // 3.75
      {2.5f, L"", 1.0f, 1, 1, 1, 1},                           // 6.25: past the end
  };
  float time = 0.0f;
  for (const auto& f : frames) {
    Frame(f.dt);
    time += f.dt;
    EXPECT_EQ(mText->GetText(), f.text) << time;
    EXPECT_NEAR(mText->GetAlpha(), f.alpha, 1e-4) << time;
    EXPECT_EQ(Count(mEpisode.LevelActions, L"a_dialog_start_talk"), f.startTalk) << time;
    EXPECT_EQ(Count(mEpisode.LevelActions, L"a_dialog_stop_talk"), f.stopTalk) << time;
    EXPECT_EQ(Count(mChapter.Ran, L"a_talk_action"), f.timed) << time;
    EXPECT_EQ(Count(mEpisode.LevelActions, L"a_dialog_end"), f.end) << time;
  }
}

TEST_F(PanelDialogTest, AClickJumpsToTheSkipPointAndTheNextOneEndsTheTalk) {
  StartTalk();
  Frame(0.25f);
  Release(0.0f);  // to the skip point at 3.2 - 0.1: the events on the way are not run
  Frame(0.0f);    // the label shows the line of the new time
  EXPECT_EQ(mText->GetText(), L"Mind the roses.");
  EXPECT_EQ(Count(mChapter.Ran, L"a_talk_action"), 0);
  EXPECT_EQ(Count(mEpisode.LevelActions, L"a_dialog_end"), 0);
  Release(0.0f);  // no later skip point: finished
  Frame(0.1f);
  EXPECT_GE(Count(mEpisode.LevelActions, L"a_dialog_end"), 1);
}

TEST_F(PanelDialogTest, TheSkipButtonEndsTheTalkAtOnce) {
  StartTalk();
  Frame(0.5f);
  Frame(0.0f, {}, {L"BSkipDialog"});
  EXPECT_EQ(Count(mEpisode.LevelActions, L"a_dialog_end"), 1);
  EXPECT_EQ(Count(mChapter.Ran, L"a_talk_action"), 0);
}

TEST_F(PanelDialogTest, AFileThatDoesNotLoadLeavesNoScript) {
  mPanel->SetMode(L"dialog", L"");
  mText->SetText(L"before");
  for (const wchar_t* file : {L"Dialogs\\missing.xml", L"Dialogs\\texts.xml"}) {  // the second has no Dialog root
    mPanel->StartDialogScript(file);
    EXPECT_FALSE(mPanel->HasDialogScript()) << file;
    Frame(0.5f);
    EXPECT_EQ(mText->GetText(), L"before") << file;
    EXPECT_TRUE(mEpisode.LevelActions.empty()) << file;
  }
}

// The book on the panel and the hint button follow the journal's fade; a
// restart closes the book; the library's fade is read.
TEST_F(PanelDialogTest, TheJournalAndTheLibraryFadesReachThePanel) {
  EXPECT_FLOAT_EQ(mForms.GetJournalProgress(), 0.0f);
  EXPECT_FLOAT_EQ(mForms.GetLibraryProgress(), -1.0f);
  mDnevnik = new CDnevnik(mCore.get(), nullptr);
  mLibrary = new CLibrary(mCore.get(), nullptr);
  mDnevnik->SetFade(0.5f);
  EXPECT_FLOAT_EQ(mForms.GetJournalProgress(), 0.5f);
  EXPECT_EQ(CGamePanel::JournalFrame(mForms.GetJournalProgress(), 0.0f), 25);
  EXPECT_FLOAT_EQ(mForms.GetLibraryProgress(), 0.0f);

  mPanel->Restart();
  mCurrentUser.HintTimer = 100.0f;
  mDnevnik->SetFade(0.5f);
  Frame(0.0f, {}, {L"BHint"});
  EXPECT_EQ(mEpisode.Hints, 0) << "no hint while the journal shows";
  mPanel->Restart();
  EXPECT_FLOAT_EQ(mDnevnik->GetFade(), 0.0f);
  Frame(0.0f, {}, {L"BHint"});
  EXPECT_EQ(mEpisode.Hints, 1);

  delete mDnevnik;
  mDnevnik = nullptr;
  delete mLibrary;
  mLibrary = nullptr;
}

}  // namespace
