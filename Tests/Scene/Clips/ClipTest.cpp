// The video clip: its file and defaults, the video made at the interface's
// size, first-frame play, subtitles with their fades, the early closing
// fade, skip, BlackEnd and pause.
#include <gtest/gtest.h>

#include "Interface/RolikInterfaceMenu.h"

#include <string>
#include <vector>

#include "ClipTestSupport.h"
#include "Game.h"
#include "Logic/Logic.h"
#include "Roliki/BaseRolik.h"
#include "qvxgame/VideoObject3D.h"

namespace {

// The clip interface as a clip sees it, recording what it is told. Its
// closing fade runs as the game's does: progress rises by dt per second of
// fade time and the fade has ended above 1.
class CFakeInterface : public IRolikInterface {
 public:
  void Reset() override {
    ++Resets;
    Progress = 1.0f;
    Fading = false;
  }
  void SetBarHeight(float h) override { Bar = h; }
  void SetText(const std::wstring& text) override { Text = text; }
  void SetTextAlpha(float a) override { Alpha = a; }
  void StartFadeOut() override {
    if (Fading) return;
    Fading = true;
    Progress = 0.0f;
    ++FadeStarts;
  }
  bool IsFadedOut() const override { return Progress > 1.0f; }
  float GetFadeTime() const override { return 1.0f; }
  bool Update(float dt, qvxgame::CMouseCursor*) override {
    const bool skip = SkipNext;
    SkipNext = false;
    if (skip) StartFadeOut();
    if (Fading) Progress += dt;
    return skip;
  }
  void Render(bool blackOut) override { Draws.push_back(blackOut); }

  int Resets = 0, FadeStarts = 0;
  float Bar = 0.0f, Alpha = -1.0f, Progress = 1.0f;
  bool Fading = false, SkipNext = false;
  std::wstring Text = L"-";
  std::vector<bool> Draws;
};

class ClipTest : public clips::CClipTree {
 protected:
  // A clip read from its file, started, with the fake interface.
  CBaseRolik& Started(const std::wstring& file) {
    mClip = std::make_unique<CBaseRolik>(nullptr, L"", file);
    mClip->InterfaceOverride = &mUi;
    EXPECT_EQ(mClip->Reload(3), 1);
    EXPECT_EQ(mClip->Start(), 0);
    return *mClip;
  }
  // Updates until the clip's time reaches t (steps of 0.1 s).
  void RunTo(float t) {
    while (mClip->Time + 0.05f < t) mClip->Update(0.1f, nullptr);
  }

  CFakeInterface mUi;
  std::unique_ptr<CBaseRolik> mClip;
};

TEST_F(ClipTest, TheClipFileIsReadWithItsDefaults) {
  CBaseRolik plain(nullptr, L"", L"NoSubtitles.xml");
  EXPECT_EQ(plain.Reload(3), 1);
  EXPECT_TRUE(plain.IsLoaded());
  EXPECT_FLOAT_EQ(plain.Aspect, 0.5f);  // no Width and Height
  EXPECT_FLOAT_EQ(plain.TimeEnd, 1000.0f);
  EXPECT_FLOAT_EQ(plain.TimeToHide, 2.0f);
  EXPECT_EQ(plain.BlackEnd, 1);
  EXPECT_EQ(plain.HideOnLevel, 0);
  EXPECT_EQ(plain.Loop, 0);
  EXPECT_TRUE(plain.Texts.empty());
  EXPECT_TRUE(plain.SoundName.empty() && plain.MusicName.empty());
  ASSERT_NE(plain.Video, nullptr);
  EXPECT_EQ(plain.Video->GetWidth(), 1024);
  EXPECT_EQ(plain.Video->GetHeight(), 512);

  // Element and root names are matched without regard to case.
  CBaseRolik full(nullptr, L"", L"NoSubtitles.xml");
  EXPECT_EQ(full.LoadFromXML(L"Subtitles.xml", 3), 1);
  EXPECT_EQ(full.File, L"Subtitles.xml");
  EXPECT_FLOAT_EQ(full.Aspect, 0.5625f);
  ASSERT_NE(full.Video, nullptr);
  EXPECT_EQ(full.Video->GetWidth(), 1024);
  EXPECT_EQ(full.Video->GetHeight(), 576);
  EXPECT_EQ(full.VideoName, L"clip");
  EXPECT_EQ(full.SoundName, L"S_Clip");
  EXPECT_EQ(full.MusicName, L"M_Clip");
  EXPECT_FLOAT_EQ(full.TimeEnd, 4.0f);
  EXPECT_FLOAT_EQ(full.TimeEnd2, 3.5f);
  EXPECT_FLOAT_EQ(full.TimeToHide, 1.5f);
  EXPECT_FLOAT_EQ(full.VolumeAmbienBack, 0.25f);
  EXPECT_EQ(full.HideOnLevel, 1);
  EXPECT_EQ(full.BlackEnd, 0);
  ASSERT_EQ(full.Texts.size(), 2u);
  EXPECT_STREQ(full.Texts[1].Key.Section, L"Video");
  EXPECT_STREQ(full.Texts[1].Key.Key, L"second");
  EXPECT_FLOAT_EQ(full.Texts[1].Time1, 2.0f);

  // Reading again starts from an empty subtitle list.
  EXPECT_EQ(full.Reload(3), 1);
  EXPECT_EQ(full.Texts.size(), 2u);
  EXPECT_TRUE(Logged("CBaseRolik::LoadFromXML Video-&gt;CreateClip OK"));
}

TEST_F(ClipTest, AMissingFileOrRootLoadsNothingAndLogsNothing) {
  for (const wchar_t* file : {L"Absent.xml", L"WrongRoot.xml"}) {
    CBaseRolik clip(nullptr, L"", file);
    EXPECT_EQ(clip.Reload(3), 0) << std::string(file, file + wcslen(file));
    EXPECT_FALSE(clip.IsLoaded());
    EXPECT_EQ(clip.Video, nullptr);
  }
  // The clip itself says nothing beyond its progress note.
  const std::string log = LogText();
  for (size_t at = log.find("BaseRolik.cpp"); at != std::string::npos; at = log.find("BaseRolik.cpp", at + 1))
    EXPECT_EQ(log.rfind("<tr class=\"info\">", at), log.rfind("<tr class=", at));
}

TEST_F(ClipTest, AClipWhoseVideoCannotBeMadeIsFinishedAtOnce) {
  CBaseRolik& clip = Started(L"NoVideo.xml");
  EXPECT_TRUE(clip.IsLoaded());
  EXPECT_EQ(clip.Video, nullptr);
  EXPECT_TRUE(clip.IsFinished());
  clip.Update(0.1f, nullptr);
  EXPECT_TRUE(clip.IsFinished());
  EXPECT_EQ(mUi.FadeStarts, 0);
}

TEST_F(ClipTest, StartResetsTheInterfaceAndTheFirstUpdatePlaysWithoutAdvancing) {
  CBaseRolik& clip = Started(L"Subtitles.xml");
  EXPECT_EQ(mUi.Resets, 1);
  EXPECT_FLOAT_EQ(mUi.Bar, (0.5625f * 1024.0f - 512.0f) * 0.5f);
  EXPECT_EQ(clip.Phase, -1);
  clip.Render();
  EXPECT_TRUE(mUi.Draws.empty());  // nothing drawn before playback starts
  EXPECT_TRUE(clip.Video->IsStopped());

  clip.Update(0.5f, nullptr);
  EXPECT_EQ(clip.Phase, 1);
  EXPECT_FLOAT_EQ(clip.Time, 0.0f);
  EXPECT_FALSE(clip.Video->IsStopped());
  EXPECT_FALSE(clip.Video->IsLooping());
  EXPECT_FLOAT_EQ(clip.Video->GetVolume(), 0.0f);
  clip.Update(0.5f, nullptr);
  EXPECT_FLOAT_EQ(clip.Time, 0.5f);
  EXPECT_FALSE(clip.IsFinished());
}

TEST_F(ClipTest, SubtitlesFadeInAndOutAndTheLaterOverlappingOneWins) {
  CBaseRolik& clip = Started(L"Subtitles.xml");
  clip.Texts[0].Text = L"first";
  clip.Texts[1].Text = L"second";
  clip.Update(0.0f, nullptr);
  struct SCase {
    float time;
    int current;
    const wchar_t* text;
    float alpha;
  };
  // "first" lasts from 1.0 to 3.0, "second" from 2.0 to 2.5.
  const SCase cases[] = {
      {0.9f, -1, L"-", -1.0f},    {1.2f, 0, L"first", 0.4f},  {1.9f, 0, L"first", 1.0f},
      {2.2f, 1, L"second", 0.6f}, {2.4f, 1, L"second", 0.2f}, {2.6f, 0, L"first", 0.8f},
      {2.7f, 0, L"first", 0.6f},  {3.0f, -1, L"", -1.0f},     {3.2f, -1, L"", -1.0f},
  };
  for (const SCase& c : cases) {
    mUi.Alpha = -1.0f;
    clip.Update(c.time - clip.Time, nullptr);
    SCOPED_TRACE(c.time);
    EXPECT_EQ(clip.CurrentText, c.current);
    EXPECT_EQ(mUi.Text, c.text);
    if (c.alpha >= 0.0f) EXPECT_NEAR(mUi.Alpha, c.alpha, 1e-4f);
  }
}

TEST_F(ClipTest, AClipWithoutSubtitlesNeverSetsAText) {
  CBaseRolik& clip = Started(L"NoSubtitles.xml");
  for (int i = 0; i < 30; ++i) clip.Update(0.1f, nullptr);
  EXPECT_EQ(mUi.Text, L"-");
  EXPECT_EQ(clip.CurrentText, -1);
  // TimeEnd left at 1000 s: the clip runs until it is skipped.
  EXPECT_EQ(mUi.FadeStarts, 0);
  EXPECT_FALSE(clip.IsFinished());
}

TEST_F(ClipTest, TheClosingFadeStartsSoThatTheClipEndsBeforeTimeEnd) {
  CBaseRolik& clip = Started(L"Subtitles.xml");
  clip.Update(0.0f, nullptr);
  RunTo(2.8f);
  EXPECT_EQ(mUi.FadeStarts, 0);  // 4 - 1 - 0.2 is not yet passed
  clip.Update(0.1f, nullptr);
  EXPECT_EQ(mUi.FadeStarts, 1);
  EXPECT_FALSE(clip.IsFinished());
  RunTo(3.8f);
  EXPECT_FALSE(clip.IsFinished());
  clip.Update(0.1f, nullptr);
  clip.Update(0.1f, nullptr);
  EXPECT_TRUE(clip.IsFinished());
  EXPECT_LT(clip.Time, 4.0f);
  EXPECT_EQ(mUi.FadeStarts, 1);
}

TEST_F(ClipTest, SkipStopsTheVideoAndEndsTheFadeOverTheLevel) {
  CBaseRolik& clip = Started(L"Subtitles.xml");
  mFadingRolik = &clip;
  clip.Update(0.0f, nullptr);
  clip.Update(0.5f, nullptr);
  mUi.SkipNext = true;
  clip.Update(0.1f, nullptr);
  EXPECT_TRUE(clip.Video->IsStopped());
  EXPECT_EQ(mFadingRolik, nullptr);
  EXPECT_EQ(mUi.FadeStarts, 1);
  for (int i = 0; i < 11; ++i) clip.Update(0.1f, nullptr);
  EXPECT_TRUE(clip.IsFinished());
  EXPECT_EQ(clip.UnLoad(3), 1);
  EXPECT_FALSE(clip.IsLoaded());
  EXPECT_EQ(clip.Video, nullptr);
}

TEST_F(ClipTest, BlackEndChoosesWhetherTheCloseBlacksOut) {
  struct SCase {
    const wchar_t* file;
    bool blackOut;
  };
  for (const SCase& c : {SCase{L"Subtitles.xml", false}, SCase{L"NoSubtitles.xml", true}}) {
    mUi.Draws.clear();
    CBaseRolik& clip = Started(c.file);
    clip.Update(0.0f, nullptr);
    clip.Render();
    ASSERT_EQ(mUi.Draws.size(), 1u);
    EXPECT_EQ(mUi.Draws[0], c.blackOut);
    ASSERT_FALSE(clip.Video->GetDrawLog().empty());
  }
}

TEST_F(ClipTest, PauseHoldsTheVideoAndAlphaReachesIt) {
  CBaseRolik& clip = Started(L"NoSubtitles.xml");
  clip.Update(0.0f, nullptr);
  clip.Pause();
  EXPECT_TRUE(clip.Video->IsPaused());
  clip.UnPause();
  EXPECT_FALSE(clip.Video->IsPaused());
  clip.SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(clip.Video->GetAlpha(), 0.25f);
  clip.Stop(1);
  EXPECT_TRUE(clip.Video->IsStopped());
}

TEST_F(ClipTest, LayoutCentresTheClipArea) {
  CBaseRolik clip(nullptr, L"", L"NoSubtitles.xml");
  mWidth2D = 1280.0f;
  mHeight2D = 960.0f;
  clip.Layout();
  EXPECT_FLOAT_EQ(clip.OffsetX, -128.0f);
  EXPECT_FLOAT_EQ(clip.OffsetY, -96.0f);
  mWidth2D = 1600.0f;  // wider than the design: the design width counts
  mHeight2D = 768.0f;
  clip.Layout();
  EXPECT_FLOAT_EQ(clip.PrevOffsetX, -128.0f);
  EXPECT_FLOAT_EQ(clip.OffsetX, -128.0f);
  EXPECT_FLOAT_EQ(clip.OffsetY, 0.0f);
}

// The game's clip interface runs the closing fade, so a clip ends once it
// has faded; without any interface form a clip with a video waits.
TEST_F(ClipTest, TheGamesInterfaceLinkRunsTheClosingFade) {
  EXPECT_EQ(GetRolikInterface(), nullptr);
  CRolikInterfaceMenu form(nullptr, nullptr);
  mRolikInterfaceMenu = &form;
  CBaseRolik clip(nullptr, L"", L"Subtitles.xml");
  ASSERT_EQ(clip.Reload(3), 1);
  clip.Start();
  clip.Update(0.0f, nullptr);
  int frames = 0;
  while (!clip.IsFinished() && frames < 100) {
    clip.Update(0.1f, nullptr);
    ++frames;
  }
  EXPECT_TRUE(clip.IsFinished());
  EXPECT_NEAR(clip.Time, 3.9f, 0.15f);
  mRolikInterfaceMenu = nullptr;
  EXPECT_FALSE(clip.IsFinished());
}

}  // namespace
