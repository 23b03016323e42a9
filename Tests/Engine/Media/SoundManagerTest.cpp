// The scene and chapter sound managers over the sound system (null mixer).
#include <gtest/gtest.h>

#include "Backend/Null/NullAudio.h"
#include "MediaTestSupport.h"
#include "Support/TestSupport.h"
#include "qvxcore/Random.h"
#include "qvxgame/GManagerAmbientSound.h"
#include "qvxgame/GManagerSound.h"
#include "qvxgame/GameSoundSystem.h"

using namespace qvxgame;

namespace {

// Sets up a sound system of four channels on a mixer without real output and loads three sounds.
// Click and Bird share a 0.5 s file, Wind lasts 1 s. Time passes only through Run, so the tests
// can tell what should be heard at a given moment.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvxcore::SRand(3);
    testsupport::WriteFile(mDir / "a.wav", mediatest::MakeWav(0.5));
    testsupport::WriteFile(mDir / "b.wav", mediatest::MakeWav(1.0));
    testsupport::WriteFile(mDir / "Sounds.xml",
                           "<Sounds><Sound Name=\"Click\" File=\"a.wav\"/><Sound Name=\"Bird\" File=\"a.wav\"/>"
                           "<Sound Name=\"Wind\" File=\"b.wav\" Group=\"2\"/></Sounds>");
    mGuard = std::make_unique<testsupport::CCurrentDirGuard>(mDir.Path());
    auto device = std::make_unique<kest::backend::NullAudio>();
    // Taken before the move, which leaves device empty. The pointer does not own the mixer and is
    // used to look at channels and volumes.
    mNull = device.get();
    ASSERT_TRUE(mSound.Init(4, std::move(device)));
    ASSERT_TRUE(mSound.LoadFromXml(L"Sounds.xml"));
  }
  // The sound system goes first in each frame, so the ambient manager sees sounds that ended in
  // that frame.
  void Run(double seconds, CGManagerAmbientSound* ambient = nullptr) {
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      mSound.Update(1.0f / 60);
      if (ambient) ambient->Update(1.0f / 60);
    }
  }
  // A sound without a channel counts as silent.
  float Heard(const wchar_t* name) {
    int ch = mSound.GetSoundChannel(name);
    return ch < 0 ? 0.0f : mNull->AudibleVolume(ch);
  }

  testsupport::CTempDir mDir{"media-managers"};
  std::unique_ptr<testsupport::CCurrentDirGuard> mGuard;
  CGameSoundSystem mSound;
  kest::backend::NullAudio* mNull = nullptr;
};

TEST_F(SoundManagerTest, OneShotsPauseResumeAndStopTogether) {
  CGManagerSound effects(&mSound);
  effects.Start();
  EXPECT_TRUE(effects.Play(L"Click", 0.5f, 0.0f, 1));
  // A delayed sound is accepted and counted as active before it has a channel. A name missing from
  // the list is refused.
  EXPECT_TRUE(effects.Play(L"Wind", 1.0f, 0.25f, 1));  // after a delay
  EXPECT_FALSE(effects.Play(L"Nothing", 1.0f, 0.0f, 1));
  EXPECT_EQ(effects.GetActiveCount(), 2);
  EXPECT_FLOAT_EQ(Heard(L"Click"), 0.5f);

  effects.Pause();
  EXPECT_EQ(mSound.GetSoundState(L"Click"), SOUND_PAUSED);
  // One second would outlast both Click and the delay of Wind if either still advanced during the
  // pause.
  Run(1.0);
  EXPECT_EQ(mSound.GetSoundChannel(L"Wind"), -1);  // its delay waits too
  effects.Resume();
  Run(0.3);
  EXPECT_EQ(mSound.GetSoundState(L"Wind"), SOUND_PLAYING);
  Run(0.3);
  // Ended sounds are dropped from the manager's list in its own Update, not when the sound system
  // finishes them.
  effects.Update();
  EXPECT_EQ(effects.GetSounds().size(), 1u);  // Click has ended and is forgotten

  // Wind has played about 0.35 s of its 1 s here, so after the 0.5 s fade it would still be
  // running by itself. That it is stopped comes from StopAll.
  effects.StopAll(0.5f);
  Run(0.5);
  EXPECT_EQ(mSound.GetSoundState(L"Wind"), SOUND_STOPPED);
  EXPECT_EQ(effects.GetActiveCount(), 0);
}

TEST_F(SoundManagerTest, AmbientLoopsStopWithFadeAndRestart) {
  CGManagerAmbientSound ambient(&mSound);
  ambient.Start();
  // The 0.5 is a fade time, used for coming in here and for going out at StopAll(true). The 0
  // after it asks for a loop.
  ASSERT_TRUE(ambient.Play(L"Wind", 0.8f, 0.5f, 0, 0, 0));
  Run(0.5, &ambient);
  EXPECT_NEAR(Heard(L"Wind"), 0.8f, 1e-4f);
  Run(3.0, &ambient);
  EXPECT_EQ(mSound.GetSoundState(L"Wind"), SOUND_PLAYING);  // a loop
  // Playing it again does not restart the loop.
  double pos = mNull->Channels()[mSound.GetSoundChannel(L"Wind")].position;
  // No time passes between the two readings, so an unchanged position means the running loop was
  // kept.
  ambient.Play(L"Wind", 0.8f, 0.5f, 0, 0, 0);
  EXPECT_DOUBLE_EQ(mNull->Channels()[mSound.GetSoundChannel(L"Wind")].position, pos);

  ambient.Pause();
  EXPECT_EQ(mSound.GetSoundState(L"Wind"), SOUND_PAUSED);
  ambient.Resume();
  ambient.StopAll(true);  // fades over its own fade time
  // Halfway through the 0.5 s fade the sound still plays, and by 0.55 s it has stopped.
  Run(0.25, &ambient);
  EXPECT_EQ(mSound.GetSoundState(L"Wind"), SOUND_PLAYING);
  Run(0.3, &ambient);
  EXPECT_EQ(mSound.GetSoundState(L"Wind"), SOUND_STOPPED);
  // StopAll silences the sounds but keeps their entries, which is what lets Restart bring them
  // back. Stop with a name removes the entry for good.
  EXPECT_EQ(ambient.GetEntryCount(), 1);
  EXPECT_EQ(ambient.GetRunningCount(), 0);
  ambient.Restart();
  EXPECT_EQ(mSound.GetSoundState(L"Wind"), SOUND_PLAYING);
  ambient.StopAll(false);
  EXPECT_EQ(mSound.GetSoundState(L"Wind"), SOUND_STOPPED);
  ambient.Stop(L"Wind", 0.0f);
  EXPECT_EQ(ambient.GetEntryCount(), 0);
}

TEST_F(SoundManagerTest, RepeatedAmbientWaitsBetweenPlays) {
  CGManagerAmbientSound ambient(&mSound);
  // With 1 in place of the loop's 0 the sound plays once, waits and plays again. The last two
  // values bound the wait, and both being 2 makes it exactly 2 s.
  ASSERT_TRUE(ambient.Play(L"Bird", 1.0f, 0.0f, 1, 2.0f, 2.0f));
  EXPECT_EQ(mSound.GetSoundState(L"Bird"), SOUND_PLAYING);
  Run(0.6, &ambient);  // the 0.5 s sound has ended; the pause began
  EXPECT_EQ(mSound.GetSoundState(L"Bird"), SOUND_STOPPED);
  // The sound ended at 0.5 s, so the next play is due at about 2.5 s: silent at 2.4 s, playing at
  // 2.7 s.
  Run(1.8, &ambient);
  EXPECT_EQ(mSound.GetSoundState(L"Bird"), SOUND_STOPPED);
  Run(0.3, &ambient);
  EXPECT_EQ(mSound.GetSoundState(L"Bird"), SOUND_PLAYING);
  ambient.Pause();
  // A paused entry still counts as running, however long the pause lasts.
  Run(5.0, &ambient);
  EXPECT_EQ(ambient.GetRunningCount(), 1);
}

// With no sound system Play reports failure, and the other calls have to return without touching
// the null pointer.
TEST_F(SoundManagerTest, ManagersWithoutASoundSystemDoNothing) {
  CGManagerSound effects(static_cast<CGameSoundSystem*>(nullptr));
  CGManagerAmbientSound ambient(static_cast<CGameSoundSystem*>(nullptr));
  EXPECT_FALSE(effects.Play(L"Click", 1, 0, 1));
  EXPECT_FALSE(ambient.Play(L"Wind", 1, 0, 0, 0, 0));
  effects.Update();
  ambient.Update(1.0f);
  ambient.Restart();
  effects.StopAll(1.0f);
  ambient.StopAll(true);
}

}  // namespace
