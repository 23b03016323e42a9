// The sound system's state machine on the null mixer: play once, loops,
// stops with fades, pauses, group volumes, unknown names and damaged input.
#include <gtest/gtest.h>

#include "Backend/Null/NullAudio.h"
#include "MediaTestSupport.h"
#include "Support/TestSupport.h"
#include "qvxcore/Log.h"
#include "qvxgame/GameSoundSystem.h"

using namespace qvxgame;
using kest::backend::NullAudio;

namespace {

// Each test starts with its own temp folder as the current directory, a sound system with a list
// loaded, and a null mixer whose inner values can be read. The members die in reverse order, so
// the sound system goes first, then the directory guard, and the folder last, when nothing stands
// in it any more.
class SoundSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::WriteFile(mDir / "DataLoc/Sounds/click.wav", mediatest::MakeWav(0.5));
    testsupport::WriteFile(mDir / "DataLoc/Sounds/wind.wav", mediatest::MakeWav(2.0));
    // Twenty bytes are fewer than the 44 of a plain PCM header, so this file can be opened but
    // holds no samples. It differs from nothere.wav, which does not exist.
    testsupport::WriteFile(mDir / "DataLoc/Sounds/broken.wav", mediatest::MakeWav(1.0).substr(0, 20));
    // Six entries, of which the first three can load. They mix the accepted spellings: a bare file
    // name or a path from the data root, and a group given as a number or as a word. The last
    // entry has no Name.
    testsupport::WriteFile(mDir / "DataLoc/Sounds/Sounds.xml",
                           "<Sounds>\n"
                           " <Sound Name=\"I_Click\" File=\"click.wav\" Group=\"0\" Volume=\"0.5\"/>\n"
                           " <Sound Name=\"AS_Wind\" File=\"DataLoc\\Sounds\\wind.wav\" Group=\"effect\" Loop=\"1\"/>\n"
                           " <Sound Name=\"MainMenu\" File=\"wind.wav\" Group=\"music\"/>\n"
                           " <Sound Name=\"Broken\" File=\"broken.wav\"/>\n"
                           " <Sound Name=\"Missing\" File=\"nothere.wav\"/>\n"
                           " <Sound File=\"click.wav\"/>\n"
                           "</Sounds>\n");
    mGuard = std::make_unique<testsupport::CCurrentDirGuard>(mDir.Path());
    auto device = std::make_unique<NullAudio>();
    // The raw pointer must be taken before the move, which leaves the local pointer empty. The
    // device now belongs to mSound, so mNull is good just as long as mSound keeps it.
    mNull = device.get();
    ASSERT_TRUE(mSound.Init(4, std::move(device)));
    // Clearing after Init leaves the log with what the list load writes, which the first test
    // searches.
    qvxcore::ClearRecentLogEntries();
    // The load reports success although three of the six entries are refused: a bad entry costs
    // itself, not the list.
    ASSERT_TRUE(mSound.LoadFromXml(L"DataLoc\\Sounds\\Sounds.xml"));
  }

  // Runs the fixed clock for "seconds" in 1/60 s frames.
  void Run(double seconds) {
    // Rounding matters because a product such as seconds * 60 can land just under a whole number,
    // and a plain cast would then drop a frame.
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) mSound.Update(1.0f / 60);
  }

  // A sound that is stopped or still waiting for its delay has channel -1. It counts as silent
  // here, so the mixer is not asked about a channel that does not exist.
  float Heard(const wchar_t* name) {
    int ch = mSound.GetSoundChannel(name);
    return ch < 0 ? 0.0f : mNull->AudibleVolume(ch);
  }

  testsupport::CTempDir mDir{"media-sound"};
  std::unique_ptr<testsupport::CCurrentDirGuard> mGuard;
  CGameSoundSystem mSound;
  NullAudio* mNull = nullptr;
};

TEST_F(SoundSystemTest, ListLoadsGoodEntriesAndLogsTheRest) {
  EXPECT_TRUE(mSound.HasSound(L"I_Click"));
  EXPECT_TRUE(mSound.HasSound(L"i_click"));  // names are case-blind
  EXPECT_TRUE(mSound.HasSound(L"AS_Wind"));
  EXPECT_FALSE(mSound.HasSound(L"Broken"));
  EXPECT_FALSE(mSound.HasSound(L"Missing"));
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"Broken"));
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"nothere.wav"));
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"needs Name and File"));
}

TEST_F(SoundSystemTest, OneShotPlaysItsLengthThenStops) {
  EXPECT_EQ(mSound.GetSoundState(L"I_Click"), SOUND_STOPPED);
  ASSERT_TRUE(mSound.PlaySound(L"I_Click", 0.0f, 1));
  EXPECT_EQ(mSound.GetSoundState(L"I_Click"), SOUND_PLAYING);
  EXPECT_FLOAT_EQ(Heard(L"I_Click"), 0.5f);  // base volume of the list
  // 24 frames make 0.4 s, inside the 0.5 s click. The next 12 bring it to 0.6 s, past its end. The
  // 0.1 s on both sides keeps rounding of the frame time out of the result.
  Run(0.4);
  EXPECT_EQ(mSound.GetSoundState(L"I_Click"), SOUND_PLAYING);
  Run(0.2);
  EXPECT_EQ(mSound.GetSoundState(L"I_Click"), SOUND_STOPPED);
}

TEST_F(SoundSystemTest, DelayAndRestartFlag) {
  ASSERT_TRUE(mSound.PlaySound(L"I_Click", 1.0f, 1));
  EXPECT_EQ(mSound.GetSoundState(L"I_Click"), SOUND_PLAYING);  // waiting counts as active
  EXPECT_EQ(mSound.GetSoundChannel(L"I_Click"), -1);
  // 54 frames leave 0.1 s of the delay, so no channel is taken yet. The 12 frames after that reach
  // 1.1 s, and the sound has then been running for about 0.1 s.
  Run(0.9);
  EXPECT_EQ(mSound.GetSoundChannel(L"I_Click"), -1);
  Run(0.2);
  int ch = mSound.GetSoundChannel(L"I_Click");
  ASSERT_GE(ch, 0);
  // This puts the click about 0.4 s in, still short of its 0.5 s. A longer run would end it, and
  // the call with flag 0 would then have nothing to leave playing.
  Run(0.3);
  double before = mNull->Channels()[ch].position;
  mSound.PlaySound(L"I_Click", 0.0f, 0);  // left playing
  EXPECT_DOUBLE_EQ(mNull->Channels()[mSound.GetSoundChannel(L"I_Click")].position, before);
  mSound.PlaySound(L"I_Click", 0.0f, 1);  // from the start
  // The channel is looked up again because a restart need not use the one it had before.
  EXPECT_DOUBLE_EQ(mNull->Channels()[mSound.GetSoundChannel(L"I_Click")].position, 0.0);
}

TEST_F(SoundSystemTest, LoopsRunUntilStoppedWithFade) {
  // MainMenu has no Loop attribute in the list, so the looping comes from PlayLoop alone.
  ASSERT_TRUE(mSound.PlayLoop(L"MainMenu", 0.0f, 1));
  Run(5.0);  // 2.5 passes of a 2 s sound
  EXPECT_EQ(mSound.GetSoundState(L"MainMenu"), SOUND_PLAYING);
  EXPECT_EQ(mNull->Channels()[mSound.GetSoundChannel(L"MainMenu")].passes, 2);
  // A list entry with Loop="1" loops through PlaySound too.
  mSound.PlaySound(L"AS_Wind", 0.0f, 1);
  // Three seconds are longer than the 2 s file, so a one-shot would have stopped by now.
  Run(3.0);
  EXPECT_EQ(mSound.GetSoundState(L"AS_Wind"), SOUND_PLAYING);

  // During the fade the sound still counts as playing. Halfway through the 1 s its volume is 1.0 *
  // 0.5 = 0.5, and after 60 frames in all it has stopped.
  mSound.StopSound(L"MainMenu", 1.0f);
  Run(0.5);
  EXPECT_EQ(mSound.GetSoundState(L"MainMenu"), SOUND_PLAYING);
  EXPECT_NEAR(Heard(L"MainMenu"), 0.5f, 0.02f);
  Run(0.5);
  EXPECT_EQ(mSound.GetSoundState(L"MainMenu"), SOUND_STOPPED);
  // With no fade time the stop takes effect in the call itself, without an Update.
  mSound.StopSound(L"AS_Wind", 0.0f);
  EXPECT_EQ(mSound.GetSoundState(L"AS_Wind"), SOUND_STOPPED);
}

TEST_F(SoundSystemTest, FadeInRisesOverItsTime) {
  mSound.PlayLoop(L"AS_Wind", 1.0f, 1);
  // The volume must be 0 before the first Update, or the sound would begin with a burst at full
  // level.
  EXPECT_FLOAT_EQ(Heard(L"AS_Wind"), 0.0f);
  Run(0.5);
  EXPECT_NEAR(Heard(L"AS_Wind"), 0.5f, 0.02f);
  Run(0.5);
  // Sixty float steps of 1/60 need not add up to exactly 1, hence the small tolerance. Once the
  // fade is over the volume is exactly 1 and does not climb further.
  EXPECT_NEAR(Heard(L"AS_Wind"), 1.0f, 1e-5f);
  Run(0.5);
  EXPECT_FLOAT_EQ(Heard(L"AS_Wind"), 1.0f);
}

TEST_F(SoundSystemTest, PauseResumeByNameAndWhole) {
  mSound.PlayLoop(L"MainMenu", 0.0f, 1);
  mSound.PlayLoop(L"AS_Wind", 0.0f, 1);
  mSound.PauseSound(L"MainMenu");
  EXPECT_EQ(mSound.GetSoundState(L"MainMenu"), SOUND_PAUSED);
  // A paused sound keeps its channel, so its position can still be read and compared.
  double pos = mNull->Channels()[mSound.GetSoundChannel(L"MainMenu")].position;
  Run(0.5);
  EXPECT_DOUBLE_EQ(mNull->Channels()[mSound.GetSoundChannel(L"MainMenu")].position, pos);

  // The pause of the whole system and the pause by name are held apart. Resume lifts the first and
  // must leave the second, or a sound paused by name would start again with the window.
  mSound.Pause();  // the window lost focus
  EXPECT_EQ(mSound.GetSoundState(L"AS_Wind"), SOUND_PAUSED);
  mSound.Resume();
  EXPECT_EQ(mSound.GetSoundState(L"AS_Wind"), SOUND_PLAYING);
  EXPECT_EQ(mSound.GetSoundState(L"MainMenu"), SOUND_PAUSED);  // paused by name stays paused
  mSound.UnPauseSound(L"MainMenu");
  EXPECT_EQ(mSound.GetSoundState(L"MainMenu"), SOUND_PLAYING);

  // A paused sound stopped with a fade stops at once.
  mSound.PauseSound(L"AS_Wind");
  // No Update runs between this call and the check, so the 2 s fade is skipped rather than waited
  // for.
  mSound.StopSound(L"AS_Wind", 2.0f);
  EXPECT_EQ(mSound.GetSoundState(L"AS_Wind"), SOUND_STOPPED);
}

TEST_F(SoundSystemTest, GroupAndSoundVolumesMultiply) {
  mSound.PlayLoop(L"AS_Wind", 0.0f, 1);   // group 2
  mSound.PlayLoop(L"MainMenu", 0.0f, 1);  // group 1
  // The new volume reaches a sound that is already playing, with no Update and no restart.
  mSound.SetVolume(2, 0.5f);
  EXPECT_FLOAT_EQ(Heard(L"AS_Wind"), 0.5f);
  EXPECT_FLOAT_EQ(Heard(L"MainMenu"), 1.0f);
  mSound.SetSoundVolume(L"AS_Wind", 0.5f);
  // Base 1.0 times group 0.5 times sound 0.5 gives 0.25.
  EXPECT_FLOAT_EQ(Heard(L"AS_Wind"), 0.25f);
  mSound.SetVolume(2, 2.0f);  // held to 1
  EXPECT_FLOAT_EQ(mSound.GetVolume(2), 1.0f);
  mSound.SetVolume(9, 0.1f);  // no such group: ignored
  EXPECT_FLOAT_EQ(Heard(L"MainMenu"), 1.0f);
}

TEST_F(SoundSystemTest, UnknownNameIsLoggedOnceAndIgnored) {
  qvxcore::ClearRecentLogEntries();
  EXPECT_FALSE(mSound.PlaySound(L"I_Nothing", 0.0f, 1));
  // Three calls with the same unknown name, two commands and a query, may leave one log line
  // between them. The commands answer false and the query has a state of its own, apart from
  // stopped.
  EXPECT_FALSE(mSound.StopSound(L"I_Nothing", 1.0f));
  EXPECT_EQ(mSound.GetSoundState(L"I_Nothing"), SOUND_UNKNOWN);
  int hits = 0;
  for (const auto& e : qvxcore::GetRecentLogEntries())
    if (e.text.find(L"I_Nothing") != std::wstring::npos) {
      ++hits;
      EXPECT_EQ(e.log, "soundlog");
    }
  EXPECT_EQ(hits, 1);
}

TEST_F(SoundSystemTest, LoadCallbackCanStopTheList) {
  CGameSoundSystem other;
  ASSERT_TRUE(other.Init(4, std::make_unique<NullAudio>()));
  static int calls;
  // The callback captures nothing, so the counter is static. A static keeps its value if the test
  // runs again in the same process, hence the reset.
  calls = 0;
  ASSERT_TRUE(other.LoadFromXml(L"DataLoc\\Sounds\\Sounds.xml", [](int index, int count) {
    ++calls;
    // The count covers the whole list, with the entries that cannot load.
    EXPECT_EQ(count, 6);
    // Entry 0 answers 1 and the load goes on; entry 1 answers 0 and it ends. Entry 1 itself is
    // still kept, and the load still returns true.
    return index < 1 ? 1 : 0;
  }));
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(other.HasSound(L"I_Click"));
  EXPECT_TRUE(other.HasSound(L"AS_Wind"));
  EXPECT_FALSE(other.HasSound(L"MainMenu"));
}

TEST_F(SoundSystemTest, BadListsFailSafely) {
  // The first file breaks off inside an attribute. The second is well-formed but has the wrong
  // root element.
  testsupport::WriteFile(mDir / "bad1.xml", "<Sounds><Sound Name=");
  testsupport::WriteFile(mDir / "bad2.xml", "<Music/>");
  EXPECT_FALSE(mSound.LoadFromXml(L"bad1.xml"));
  EXPECT_FALSE(mSound.LoadFromXml(L"bad2.xml"));
  EXPECT_FALSE(mSound.LoadFromXml(L"nothere.xml"));
  EXPECT_FALSE(mSound.LoadFromXml(L"..\\outside.xml"));
  EXPECT_TRUE(mSound.HasSound(L"I_Click"));  // what loaded before stays
}

TEST(SoundDeviceTest, MissingDeviceLeavesASilentWorkingSystem) {
  testsupport::CTempDir dir("media-nodev");
  testsupport::WriteFile(dir / "Sounds.xml", "<Sounds><Sound Name=\"A\" File=\"a.wav\"/></Sounds>");
  testsupport::CCurrentDirGuard guard(dir.Path());
  CGameSoundSystem sound;
  // The argument makes a null device that does not open. Init answers false, yet the system stays
  // usable and callers need no special case.
  EXPECT_FALSE(sound.Init(4, std::make_unique<NullAudio>(false)));
  EXPECT_TRUE(sound.IsNoSound());
  // The list is still read (no file is needed without a device), every call answers.
  EXPECT_TRUE(sound.LoadFromXml(L"Sounds.xml"));
  // The name is known, so the call succeeds, but with no device nothing runs and the state stays
  // stopped.
  EXPECT_TRUE(sound.PlaySound(L"A", 0.0f, 1));
  EXPECT_EQ(sound.GetSoundState(L"A"), SOUND_STOPPED);
  sound.Update(0.1f);
  sound.Pause();
  sound.Resume();
  EXPECT_TRUE(sound.StopSound(L"A", 1.0f));
}

TEST(SoundDeviceTest, SdlMixerWithoutADriverReportsNoSound) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // The text is copied because setenv may invalidate the pointer from getenv. After that, old just
  // tells whether the variable was set at all, so an unset one is removed again and not left
  // empty.
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    CGameSoundSystem sound;
    EXPECT_FALSE(sound.Init(4, kest::backend::CreateAudioDevice("sdl")));
    EXPECT_TRUE(sound.IsNoSound());
  }
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SoundDeviceTest, FactoryGivesTheNullMixerHeadless) {
  // CTest sets KEST_BACKEND=null.
  auto device = kest::backend::CreateAudioDevice();
  EXPECT_STREQ(device->Name(), "null");
}

}  // namespace

namespace {

// The SDL mixer on SDL's dummy driver: the real device path, without sound.
TEST(SdlAudioTest, DummyDriverPlaysSamplesAndStreams) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    auto device = kest::backend::CreateAudioDevice("sdl");
    ASSERT_TRUE(device->Open());
    std::string wav = mediatest::MakeWav(1.0);
    // Bytes that are no sound file give -1, the value that also means "no sample" in the check
    // below.
    EXPECT_EQ(device->LoadSample(std::vector<uint8_t>(4, 0)), -1);
    int sample = device->LoadSample(std::vector<uint8_t>(wav.begin(), wav.end()));
    ASSERT_GE(sample, 0);
    EXPECT_NEAR(device->SampleLength(sample), 1.0, 0.05);
    int ch = device->Play(sample, true, 0.5f, 0.0f);
    ASSERT_GE(ch, 0);
    EXPECT_EQ(device->GetState(ch), kest::backend::EChannelState::Playing);
    device->Pause(ch);
    EXPECT_EQ(device->GetState(ch), kest::backend::EChannelState::Paused);
    device->Stop(ch);
    EXPECT_EQ(device->GetState(ch), kest::backend::EChannelState::Stopped);
    int stream = device->OpenStream(22050, 1);
    ASSERT_GE(stream, 0);
    // One second of mono sound at the stream's 22050 samples per second.
    std::vector<float> pcm(22050, 0.1f);
    device->QueueStream(stream, pcm.data(), static_cast<int>(pcm.size()));
    // The check asks for more than zero and not a full second, since the driver may already have
    // taken part of the queue.
    EXPECT_GT(device->StreamQueued(stream), 0.0);
    device->CloseStream(stream);
    // The device is closed inside the block, before the driver variable is put back.
    device->Close();
  }
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
