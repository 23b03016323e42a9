// Clip decoding and playback timing on the demo clip (320 x 176, 15 fps,
// 2 s, mono Vorbis), on the null mixer with the fixed frame clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Backend/Null/NullAudio.h"
#include "Interface/MainMenu.h"
#include "Support/TestSupport.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxgame/BaseGeometryObject.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/VideoObject3D.h"
#include "qvxvideo/TheoraClip.h"
#include "qvxvideo/VideoPlayer.h"

using namespace qvxgame;

namespace {

// The clips are read from the build directory, so the demo data must have been made there before
// these tests run.
const std::filesystem::path kDemo = std::filesystem::path(KEST_BINARY_DIR) / "demo";

// ReadFile gives text, while the clip takes bytes that it can own, so the content is copied over.
std::vector<uint8_t> ClipBytes(const char* name) {
  std::string s = testsupport::ReadFile(kDemo / "Data/Video" / name);
  return std::vector<uint8_t>(s.begin(), s.end());
}
std::vector<uint8_t> DemoClipBytes() { return ClipBytes("DemoClip.ogv"); }

TEST(TheoraClipTest, DemoClipDecodesFrameByFrameWithStreamTimes) {
  qvxvideo::CTheoraClip clip;
  ASSERT_TRUE(clip.Open(DemoClipBytes()));
  EXPECT_EQ(clip.GetWidth(), 320);
  EXPECT_EQ(clip.GetHeight(), 176);
  EXPECT_DOUBLE_EQ(clip.GetFps(), 15.0);
  ASSERT_TRUE(clip.HasAudio());
  EXPECT_EQ(clip.GetAudioRate(), 22050);
  EXPECT_EQ(clip.GetAudioChannels(), 1);

  std::vector<float> audio;
  int frames = 0;
  while (clip.NextFrame()) {
    EXPECT_EQ(clip.GetFrameIndex(), frames);
    EXPECT_NEAR(clip.GetFrameTime(), frames / 15.0, 1e-9);
    const auto& px = clip.GetRgba();
    // This must be a fatal check: the pixel offsets below are computed for this size and would
    // reach outside a smaller buffer.
    ASSERT_EQ(px.size(), 320u * 176u * 4u);
    // The counting bar: white under its end, not white past it.
    const int barEnd = (frames + 1) * 320 / 30;
    // Row 170, six lines above the bottom, in the middle of the bar. For frame 0 the bar ends at 1
    // * 320 / 30 = 10, so column 5 is read, at byte (170 * 320 + 5) * 4 = 217620.
    const uint8_t* in = &px[((176 - 6) * 320 + barEnd / 2) * 4];
    // The codec is lossy, so white is tested as an average above 200 over the three colours, and
    // the background further down as one below 60.
    EXPECT_GT(in[0] + in[1] + in[2], 3 * 200) << "frame " << frames;
    // The 8 pixels keep the sample clear of the blurred edge. Frame 28 ends at 309 and reads
    // column 317; frame 29 fills the row to 320, so there is nothing past it to read.
    if (barEnd + 8 < 320) {
      const uint8_t* out = &px[((176 - 6) * 320 + barEnd + 8) * 4];
      EXPECT_LT(out[0] + out[1] + out[2], 3 * 60) << "frame " << frames;
    }
    // The samples are added to what audio already holds, which is why the total can be compared
    // with the clip length later.
    clip.TakeAudio(audio);
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  EXPECT_TRUE(clip.AtEnd());
  EXPECT_FALSE(clip.NextFrame());
  // Sound that was decoded but not yet taken is collected after the last picture too.
  clip.TakeAudio(audio);
  EXPECT_NEAR(audio.size() / 22050.0, 2.0, 0.1);

  // At the end NextFrame keeps answering false. Rewind makes the same object decode again from
  // frame 0, without a second Open.
  ASSERT_TRUE(clip.Rewind());
  ASSERT_TRUE(clip.NextFrame());
  EXPECT_EQ(clip.GetFrameIndex(), 0);
}

// The main menu shows its intro clip for its whole intro before the buttons
// come: a shorter clip leaves a frozen last frame on the screen for the rest.
TEST(TheoraClipTest, MenuIntroClipLastsTheMenusIntro) {
  qvxvideo::CTheoraClip clip;
  ASSERT_TRUE(clip.Open(ClipBytes("Q_MM.ogv")));
  ASSERT_GT(clip.GetFps(), 0.0);
  // A frame time is the moment the picture appears, so one frame length is added to get the moment
  // it ends. A clip without frames leaves 0 and fails the check below.
  double end = 0.0;
  while (clip.NextFrame()) end = clip.GetFrameTime() + 1.0 / clip.GetFps();
  EXPECT_GE(end, CMainMenu::kIntroLength);
  EXPECT_LT(end, CMainMenu::kIntroLength + 0.5) << "the intro clip runs on under the buttons";
}

TEST(TheoraClipTest, DamagedBytesFailOrEndSafely) {
  std::vector<uint8_t> good = DemoClipBytes();
  qvxvideo::CTheoraClip clip;
  // The same object is used throughout, so an Open that failed must not spoil the next one.
  EXPECT_FALSE(clip.Open({}));
  EXPECT_FALSE(clip.Open(std::vector<uint8_t>(good.begin(), good.begin() + 100)));
  EXPECT_FALSE(clip.Open(std::vector<uint8_t>(5000, 0x4F)));
  // Cut in the middle: what is there plays, then the clip ends.
  ASSERT_TRUE(clip.Open(std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)));
  int frames = 0;
  while (clip.NextFrame()) ++frames;
  EXPECT_GT(frames, 0);
  EXPECT_LT(frames, 30);
  // Bytes flipped throughout the data: decoding must not crash.
  std::vector<uint8_t> noisy = good;
  // The first 4000 bytes stay whole to give Open a start it can read. After that, one byte in 97
  // is changed.
  for (size_t i = 4000; i < noisy.size(); i += 97) noisy[i] ^= 0x5A;
  // Open may refuse these bytes, and the number of frames is left open. The test is passed by
  // getting through the loop.
  if (clip.Open(noisy))
    while (clip.NextFrame()) {
    }
}

// Plays clips from the demo folder through a real player and sound system. mSound is declared
// before mPlayer because the player holds a pointer to it: in reverse order of destruction the
// player goes first.
class VideoObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto device = std::make_unique<kest::backend::NullAudio>();
    mNull = device.get();
    ASSERT_TRUE(mSound.Init(4, std::move(device)));
    mPlayer.SetSoundSystem(&mSound);
    // The clip paths in the tests are relative, so the demo folder has to be the current one.
    mGuard = std::make_unique<testsupport::CCurrentDirGuard>(kDemo);
  }

  // Advances player and clip by the fixed frame time.
  void Run(CVideoObject3D& v, double seconds) {
    // Rounded, not cut: 1.9 - 1.0 in doubles is slightly under 0.9, and times 60 it gives
    // 53.99..., which a plain cast would turn into 53 frames.
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      mPlayer.Update(1.0f / 60);
      v.Update(1.0f / 60, nullptr);
    }
  }

  CGameSoundSystem mSound;
  kest::backend::NullAudio* mNull = nullptr;
  qvxvideo::CVideoPlayer mPlayer;
  std::unique_ptr<testsupport::CCurrentDirGuard> mGuard;
};

TEST_F(VideoObjectTest, PlayOnceFollowsTheClockAndStopsAtTheEnd) {
  CVideoObject3D video(&mPlayer);
  qvxcore::ClearRecentLogEntries();
  // The first two numbers are the size on the screen. They are kept apart from the decoded size,
  // which stays 320 wide.
  ASSERT_TRUE(video.CreateClip(1024, 563, L"Demo", L"Data\\Video\\DemoClip.ogv", 0));
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Info, L"Create clip Demo"));
  EXPECT_EQ(video.GetWidth(), 1024);
  EXPECT_EQ(video.GetClipWidth(), 320);
  EXPECT_TRUE(video.IsStopped());

  ASSERT_TRUE(video.Play(0));
  EXPECT_FALSE(video.IsStopped());
  // The first picture is there as soon as Play returns, before an Update.
  EXPECT_EQ(video.GetFrameIndex(), 0);
  // Frame n shows from n/15 s: check the frame at a table of times.
  struct SCase {
    double until;
    long long frame;
  };
  // The frame is the time * 15, rounded down: 0.75 gives 0, 7.5 gives 7, 28.5 gives 28. At 1.0 s
  // frame 15 is just due, so the summed clock must not fall short.
  const SCase cases[] = {{0.05, 0}, {0.5, 7}, {1.0, 15}, {1.9, 28}};
  double now = 0;
  for (const auto& c : cases) {
    // The table holds times from the start, while Run takes a duration, so the part already played
    // is subtracted.
    Run(video, c.until - now);
    now = c.until;
    EXPECT_EQ(video.GetFrameIndex(), c.frame) << "at " << c.until;
  }
  EXPECT_FALSE(video.IsStopped());
  // This goes to 2.1 s, past the 2 s of the clip.
  Run(video, 0.2);
  EXPECT_TRUE(video.IsStopped());
  EXPECT_EQ(video.GetFrameIndex(), 29);  // the last picture stays

  // The sound track went to the device: about as much as was played.
  const auto& streams = mNull->Streams();
  ASSERT_FALSE(streams.empty());
  EXPECT_NEAR(streams[0].totalFrames / 22050.0, 2.0, 0.25);
}

TEST_F(VideoObjectTest, LoopWrapsPauseAndFreezeHold) {
  CVideoObject3D video(&mPlayer);
  ASSERT_TRUE(video.CreateClip(0, 0, L"Demo", L"data/video/democlip.OGV", 0));  // any letter case
  // A size of 0 takes the clip's own.
  EXPECT_EQ(video.GetWidth(), 320);
  ASSERT_TRUE(video.PlayLoop(0));
  Run(video, 3.0);
  EXPECT_FALSE(video.IsStopped());
  // After 3.0 s the clip is 1 s into its second pass, so frame 1.0 * 15 = 15 shows. The frame time
  // does not wrap with it: it counts on over the passes.
  EXPECT_EQ(video.GetFrameIndex(), 15);
  EXPECT_NEAR(video.GetFrameTime(), 3.0, 1e-6);

  video.Pause();
  // One more second of playing would have wrapped to frame 0, so frame 15 shows that the clip was
  // held.
  Run(video, 1.0);
  EXPECT_EQ(video.GetFrameIndex(), 15);
  EXPECT_TRUE(mNull->Streams()[video.GetAudioStream()].paused);
  video.UnPause();
  // Freezing acts on the player, and the clip stops with it although its own pause has just been
  // lifted. Its sound stream is held as well, or sound and picture would drift apart.
  mPlayer.Frozen();
  Run(video, 1.0);
  EXPECT_EQ(video.GetFrameIndex(), 15);
  EXPECT_TRUE(mNull->Streams()[video.GetAudioStream()].paused);
  mPlayer.UnFrozen();
  Run(video, 0.4);
  // The clip goes on from where it was held: 1.0 + 0.4 s into the pass is frame 21.
  EXPECT_EQ(video.GetFrameIndex(), 21);
  EXPECT_FALSE(mNull->Streams()[video.GetAudioStream()].paused);

  video.Stop(0);
  EXPECT_TRUE(video.IsStopped());
  // Stopping gives up the sound stream, so its number must not be used after this.
  EXPECT_EQ(video.GetAudioStream(), -1);
}

TEST_F(VideoObjectTest, StartTimeVolumesAndDrawRecord) {
  CVideoObject3D video(&mPlayer);
  ASSERT_TRUE(video.CreateClip(0, 0, L"Demo", L"Data\\Video\\DemoClip.ogv", 0));
  ASSERT_TRUE(video.Play(1.0f));
  // The start time is in seconds, and the picture for it, 1.0 * 15 = 15, is decoded within Play.
  EXPECT_EQ(video.GetFrameIndex(), 15);

  mPlayer.SetDefaultVolumeIndex(1);
  mPlayer.SetVolume(1, 0.5f);
  video.SetVolume(0.5f);
  // Player volume 0.5 times clip volume 0.5. The changes reach the running stream at once.
  EXPECT_FLOAT_EQ(mNull->Streams()[video.GetAudioStream()].volume, 0.25f);
  video.SetVolume(0.0f);  // a clip whose sound plays separately
  EXPECT_FLOAT_EQ(mNull->Streams()[video.GetAudioStream()].volume, 0.0f);

  video.SetAlpha(0.5f);
  video.SetRender2D(1);
  video.Render();
  video.SetVisible(0);
  video.Render();
  // Two Render calls leave one record, because a hidden clip draws nothing.
  ASSERT_EQ(video.GetDrawLog().size(), 1u);
  EXPECT_EQ(video.GetDrawLog()[0].frame, 15);
  EXPECT_FLOAT_EQ(video.GetDrawLog()[0].alpha, 0.5f);
  EXPECT_TRUE(video.GetDrawLog()[0].render2D);
  int uploads = video.GetUploadCount();
  // Six frames of 1/60 s move the clip from 1.0 to 1.1 s, which is frame 16, so a new picture is
  // due. The clip is still hidden here, and pictures are uploaded all the same.
  Run(video, 0.1);
  EXPECT_GT(video.GetUploadCount(), uploads);
}

TEST_F(VideoObjectTest, MissingAndDamagedClipsAreLoggedAndRefused) {
  testsupport::CTempDir dir("media-video");
  std::vector<uint8_t> good = DemoClipBytes();
  testsupport::WriteFile(dir / "cut.ogv", std::string(good.begin(), good.begin() + 300));
  testsupport::WriteFile(dir / "half.ogv", std::string(good.begin(), good.begin() + good.size() / 2));
  // This guard takes the place of the fixture's folder for the test. It goes out of scope before
  // the fixture's own guard, so the two unwind in order.
  testsupport::CCurrentDirGuard guard(dir.Path());
  qvxcore::ClearRecentLogEntries();

  CVideoObject3D video(&mPlayer);
  EXPECT_FALSE(video.CreateClip(0, 0, L"A", L"none.ogv", 0));
  EXPECT_FALSE(video.CreateClip(0, 0, L"B", L"cut.ogv", 0));
  // With no clip, Play is refused, and Update and Render do nothing.
  EXPECT_FALSE(video.Play(0));
  video.Update(0.1f, nullptr);
  video.Render();
  EXPECT_TRUE(video.GetDrawLog().empty());
  int videoErrors = 0;
  for (const auto& e : qvxcore::GetRecentLogEntries())
    if (e.log == "videolog" && e.level == qvxcore::ELogLevel::Error) ++videoErrors;
  // One error for each failed CreateClip; the calls without a clip add none.
  EXPECT_EQ(videoErrors, 2);

  // The object that failed twice can still take a clip. Half a file opens, and playing ends where
  // its data ends.
  ASSERT_TRUE(video.CreateClip(0, 0, L"C", L"half.ogv", 0));
  ASSERT_TRUE(video.Play(0));
  Run(video, 2.5);
  EXPECT_TRUE(video.IsStopped());

  TiXmlDocument doc;
  ASSERT_TRUE(doc.Parse("<Properties Width=\"64\"/>"));
  // Properties without a File, and no properties at all, both give a negative result.
  EXPECT_LT(video.Load(doc.RootElement(), L"", 0), 0);
  EXPECT_LT(video.Load(nullptr, L"", 0), 0);
}

TEST_F(VideoObjectTest, LoadFromProperties) {
  TiXmlDocument doc;
  ASSERT_TRUE(doc.Parse("<Properties File=\"Data\\Video\\DemoClip.ogv\" Name=\"Lift\" Width=\"160\" Height=\"88\"/>"));
  CVideoObject3D video(&mPlayer);
  EXPECT_EQ(video.Load(doc.RootElement(), L"scene.qvxm", 0), 0);
  EXPECT_EQ(video.GetName(), L"Lift");
  // The size in the properties wins over the clip's 320 x 176.
  EXPECT_EQ(video.GetWidth(), 160);
  EXPECT_EQ(video.GetHeight(), 88);
}

// A scene holds its objects as base pointers and finds their kinds by cast.
TEST_F(VideoObjectTest, WorksThroughTheSceneObjectBase) {
  std::unique_ptr<CBaseObject> owned = std::make_unique<CVideoObject3D>(&mPlayer);
  // The three plain pointers borrow from owned and are dead once it is reset at the end.
  CBaseObject* object = owned.get();
  auto* geometry = dynamic_cast<CBaseGeometryObject*>(object);
  auto* video = dynamic_cast<CVideoObject3D*>(object);
  ASSERT_NE(geometry, nullptr);
  ASSERT_NE(video, nullptr);

  // The scene loader's call: properties and the scene's model file.
  TiXmlDocument doc;
  ASSERT_TRUE(doc.Parse("<Properties File=\"Data\\Video\\DemoClip.ogv\" Name=\"Lift\"/>"));
  EXPECT_EQ(object->Load(doc.RootElement(), std::wstring(L"scene.qvxm"), 0), 0);
  EXPECT_EQ(object->GetName(), L"Lift");  // from the properties, not the file
  EXPECT_EQ(object->Load(doc.RootElement(), 0), 0);
  // The return values differ by overload: loading from properties gives 0 on success, this one
  // gives 1.
  EXPECT_EQ(object->Load(0), 1);

  object->Pause();  // not playing: nothing to hold
  EXPECT_FALSE(object->IsPaused());
  ASSERT_TRUE(video->Play(0));
  // A single step of 0.5 s is 7.5 frames, so frame 7 shows. The next step is lost to the pause,
  // and the third brings the clip to 1.0 s and frame 15.
  EXPECT_EQ(object->Update(0.5f, nullptr), 0);
  EXPECT_EQ(video->GetFrameIndex(), 7);
  object->Pause();
  EXPECT_TRUE(object->IsPaused());
  EXPECT_TRUE(mNull->Streams()[video->GetAudioStream()].paused);
  object->Update(0.5f, nullptr);
  EXPECT_EQ(video->GetFrameIndex(), 7);
  object->UnPause();
  EXPECT_FALSE(mNull->Streams()[video->GetAudioStream()].paused);
  object->Update(0.5f, nullptr);
  EXPECT_EQ(video->GetFrameIndex(), 15);

  // Looks and place come from the base.
  object->SetAlpha(0.25f);
  geometry->SetRender2D(true);
  geometry->SetPosition3D(10, 20, 30);
  object->SetVisible(0);
  EXPECT_EQ(object->GetVisible(), 0);
  EXPECT_EQ(object->Render(), 0);
  EXPECT_TRUE(video->GetDrawLog().empty());
  object->SetVisible(1);
  object->Render();
  ASSERT_EQ(video->GetDrawLog().size(), 1u);
  const auto& r = video->GetDrawLog()[0];
  EXPECT_FLOAT_EQ(r.alpha, 0.25f);
  EXPECT_TRUE(r.render2D);
  // The position ends up in elements 12 to 14 of the matrix, the translation of a row-vector
  // layout.
  EXPECT_FLOAT_EQ(r.transform.m[12], 10.0f);
  EXPECT_FLOAT_EQ(r.transform.m[13], 20.0f);
  EXPECT_FLOAT_EQ(r.transform.m[14], 30.0f);

  // Unloading stops playback but keeps the clip. Release drops the clip too and puts alpha, 2D
  // mode and position back to their defaults.
  EXPECT_EQ(object->UnLoad(0), 1);
  EXPECT_TRUE(video->IsStopped());
  EXPECT_TRUE(video->HasClip());
  object->Release(0);
  EXPECT_FALSE(video->HasClip());
  EXPECT_FLOAT_EQ(object->GetAlpha(), 1.0f);
  EXPECT_FALSE(geometry->GetRender2D());
  EXPECT_FLOAT_EQ(geometry->GetPosition3D().x, 0.0f);

  // Deleting through the base leaves the player.
  ASSERT_EQ(mPlayer.GetClips().size(), 1u);
  // A released object is still on the player's list. Its destructor takes it off, even when called
  // through the base pointer.
  owned.reset();
  EXPECT_TRUE(mPlayer.GetClips().empty());
}

}  // namespace
