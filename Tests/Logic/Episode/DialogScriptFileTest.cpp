// The talk script of the fixture tree played on the scripted chapter:
// subtitle alpha, skip points, the talk flags and the actions it fires.
#include <string>
#include <vector>

#include "Logic/DialogScript.h"
#include "ScriptedChapterFixture.h"

namespace episodetest {
namespace {

class DialogScriptFile : public CScriptedChapterTest {
 protected:
  void SetUp() override { ASSERT_TRUE(mDialog.Load(L"Data\\Dialogs\\talk.xml")); }
  CDialogScript mDialog;
};

TEST_F(DialogScriptFile, LoadsEveryListInFileOrder) {
  EXPECT_EQ(mDialog.Talks.size(), 3u);
  EXPECT_EQ(mDialog.Texts.size(), 2u);
  ASSERT_EQ(mDialog.Actions.size(), 1u);
  EXPECT_EQ(mDialog.Actions[0].Name, L"count");
  ASSERT_EQ(mDialog.SkipTimes.size(), 2u);
  EXPECT_NEAR(mDialog.SkipTimes[0], 4.9f, 1e-5);
  EXPECT_NEAR(mDialog.SkipTimes[1], 9.9f, 1e-5);
  EXPECT_FLOAT_EQ(mDialog.EndTime, 12.0f);
  EXPECT_EQ(mDialog.CurrentTalk, -1);
}

TEST_F(DialogScriptFile, SubtitlesFadeOverTheirFirstAndLastSecond) {
  const std::pair<float, float> cases[] = {
      {1.0f, 1.0f},                                                                            // no subtitle
      {2.0f, 0.0f},   {2.5f, 0.5f},   {4.0f, 1.0f}, {5.5f, 0.5f}, {6.0f, 0.0f}, {6.5f, 1.0f},  // between the two
      {7.25f, 0.25f}, {7.75f, 0.75f},  // a 1.5 s subtitle never reaches 1
      {8.4f, 0.1f},
  };
  for (auto [time, alpha] : cases) {
    mDialog.Time = time;
    EXPECT_NEAR(mDialog.GetTextAlpha(), alpha, 1e-4) << time;
  }
}

TEST_F(DialogScriptFile, SkipJumpsToTheNextPointOrFinishes) {
  struct SCase {
    float from;
    float to;  // negative: finished
  };
  for (const SCase& c :
       {SCase{0.0f, 4.9f}, SCase{3.0f, 4.9f}, SCase{4.9f, 9.9f}, SCase{9.9f, -1.0f}, SCase{11.0f, -1.0f}}) {
    CDialogScript d;
    ASSERT_TRUE(d.Load(L"Data\\Dialogs\\talk.xml"));
    d.Time = c.from;
    d.Skip();
    if (c.to < 0) {
      EXPECT_EQ(d.Finished, 1) << c.from;
    } else {
      EXPECT_EQ(d.Finished, 0) << c.from;
      EXPECT_NEAR(d.Time, c.to, 1e-5) << c.from;
    }
  }
  // While inactive, and once finished, a skip does nothing.
  mDialog.Time = 3.0f;
  mDialog.Active = 0;
  mDialog.Skip();
  EXPECT_FLOAT_EQ(mDialog.Time, 3.0f);
  mDialog.Active = 1;
  mDialog.Finish();
  mDialog.Skip();
  EXPECT_FLOAT_EQ(mDialog.Time, 3.0f);
}

TEST_F(DialogScriptFile, PlayedOnTheChapterItFlagsTalksRunsActionsAndEnds) {
  StartInYard();
  mYard.Log.clear();
  struct SStep {
    float timeAfter;
    int talk;
    int started;
    int stopped;
  };
  const SStep steps[] = {
      {0.5f, 0, 1, 0},  {1.5f, 0, 0, 0},  // "count" fires at 1.0
      {3.0f, 1, 0, 0},                    // straight into the next interval: no flag
      {6.5f, -1, 0, 1}, {8.0f, 2, 1, 0}, {9.5f, -1, 0, 1},
  };
  for (const SStep& s : steps) {
    mDialog.Update(s.timeAfter - mDialog.Time, &mEpisode);
    EXPECT_NEAR(mDialog.Time, s.timeAfter, 1e-4);
    EXPECT_EQ(mDialog.CurrentTalk, s.talk) << s.timeAfter;
    EXPECT_EQ(mDialog.TalkStarted, s.started) << s.timeAfter;
    EXPECT_EQ(mDialog.TalkStopped, s.stopped) << s.timeAfter;
    EXPECT_EQ(mDialog.Finished, 0);
  }
  // The counted action ran once, on its first branch.
  EXPECT_EQ(mYard.Marks(), Calls{L"first"});
  SActionGroup* count = nullptr;
  ASSERT_TRUE(mCurrentUser.Progress.Actions.FindGroup(L"count", count));
  EXPECT_EQ(count->Ref, 2);

  mDialog.Update(2.5f, &mEpisode);  // 12.0: not past the end yet
  EXPECT_EQ(mDialog.Finished, 0);
  mDialog.Update(0.1f, &mEpisode);
  EXPECT_EQ(mDialog.Finished, 1);
  mDialog.Clear();
  EXPECT_TRUE(mDialog.Talks.empty() && mDialog.Texts.empty() && mDialog.Actions.empty() && mDialog.SkipTimes.empty());
}

TEST_F(DialogScriptFile, AFileWithoutADialogRootIsRefused) {
  testsupport::CTempDir dir{"dialogbad"};
  testsupport::WriteFile(dir / "bad.xml", "<Talk EndTime=\"3\"/>");
  testsupport::WriteFile(dir / "broken.xml", "<Dialog EndTime=");
  testsupport::WriteFile(dir / "good.xml", "<Dialog EndTime=\"3\"/>");
  testsupport::CCurrentDirGuard cwd(dir.Path());
  CDialogScript good;
  EXPECT_TRUE(good.Load(L"good.xml"));  // the folder is readable: the others fail on their own
  for (const wchar_t* name : {L"bad.xml", L"broken.xml", L"missing.xml"}) {
    CDialogScript d;
    EXPECT_FALSE(d.Load(name)) << name;
    EXPECT_TRUE(Logged(L"Load dialog")) << name;
  }
}

}  // namespace
}  // namespace episodetest
