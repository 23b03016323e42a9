// The scenes with a scripted effect and no puzzle: the lift's shaking view,
// its own drawing and pausing of the ride videos and its redirected hint;
// the ventilator's fades; the snow storm's gusts; the trembling scene, the
// floating key and the camera move.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Backend/Null/NullAudio.h"
#include "Levels/Level_19.h"
#include "Levels/Level_34.h"
#include "Levels/Level_35.h"
#include "Levels/Level_35_1.h"
#include "Levels/Level_6.h"
#include "Levels/Level_7.h"
#include "Logic/SceneFactory.h"
#include "ParticleEngine/ParticleEffect.h"
#include "Regions/Region_15_4.h"
#include "Scripts/ScriptTestSupport.h"
#include "qvxcore/Random.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"
#include "qvxgame/VideoObject3D.h"
#include "qvxvideo/VideoPlayer.h"

namespace {

using scripttest::CRecording;
using scripttest::SPiece;

// Scales one draw of the shared generator to a fraction, as the expected values below need. A test
// seeds the generator, makes its draws through here, seeds it again with the same number and then
// runs the scene, so both see one sequence. This works only while the test draws in the scene's
// own order.
float Unit() { return static_cast<float>(qvxcore::Rand()) / 32767.0f; }

// The scene matrix as the effect classes write it.
struct SView {
  // The scale is read from the top left of the matrix, so it stands for a uniform zoom. The shift
  // sits in the fourth row, x in column 0 and z in column 2, which are the two screen axes of
  // these scenes.
  float scale, x, z;
};
// Reads the matrix anew on each call and returns a copy. A view taken before an update therefore
// stays as it was and can be compared with a later one.
SView ViewOf(const CBaseBack& scene) {
  return {scene.SceneMatrix(0, 0), scene.SceneMatrix(3, 0), scene.SceneMatrix(3, 2)};
}

// Gives the effect tests a silent sound system, a video player and one real clip inside the test's
// own directory. Tests then either build a scene object by hand and put videos in its slots, or
// load a small scene from a list of pieces.
class EffectScenes : public scripttest::ScriptScene {
 protected:
  // The base set-up runs first because the directory it provides is used below. A failed assertion
  // here ends the set-up, and the test body is then not run.
  void SetUp() override {
    ScriptScene::SetUp();
    // A null device lets the videos with their sound run on a machine without audio hardware. The
    // sound system takes ownership of it.
    auto device = std::make_unique<kest::backend::NullAudio>();
    ASSERT_TRUE(mSound.Init(4, std::move(device)));
    mPlayer.SetSoundSystem(&mSound);
    std::filesystem::create_directories(mDir.Path() / "Data/Video");
    // The clip goes to the relative path that both Video() and the effect lists written below
    // name. Without an error code argument the copy throws when the source is absent, so a build
    // without the demo data shows up here and not as an odd failure later.
    std::filesystem::copy_file(std::filesystem::path(KEST_BINARY_DIR) / "demo/Data/Video/DemoClip.ogv",
                               mDir.Path() / "Data/Video/DemoClip.ogv");
  }
  // A ride video of the test's own; playing when asked, with a frame to draw.
  std::unique_ptr<qvxgame::CVideoObject3D> Video(bool playing) {
    // Each video is tied to the fixture's player, so it must be destroyed before the fixture. The
    // unique_ptr locals of the tests see to that.
    auto v = std::make_unique<qvxgame::CVideoObject3D>(&mPlayer);
    EXPECT_TRUE(v->CreateClip(0, 0, L"Ride", L"Data\\Video\\DemoClip.ogv", 0));
    if (playing) {
      v->PlayLoop(0);
      // A tenth of a second of playing comes before the test draws anything. A video that was not
      // asked to play gets neither the start nor this update and stays stopped.
      v->Update(0.1f, nullptr);
    }
    return v;
  }
  // A bare entry with just a name is enough for RenderObject, which picks the video by name. The
  // tests pass names in another letter case on purpose, for example "a_liftup_video" for
  // "A_LiftUp_video".
  static SBackObject Entry(const wchar_t* name) {
    SBackObject e;
    e.NameModel = name;
    return e;
  }

  // Declared before the player, so it is destroyed after it. Swapping the two would take the sound
  // system away while the player still exists.
  qvxgame::CGameSoundSystem mSound;
  qvxvideo::CVideoPlayer mPlayer;
};

TEST(EffectFactory, EachEffectSceneFileMakesItsClass) {
  // Each row pairs a file name with a check of the class. The lambdas capture nothing and so
  // convert to plain function pointers. The mixed spellings, such as "BACK_35_1.XML", show that
  // the factory ignores letter case.
  const std::pair<const wchar_t*, bool (*)(CBaseLevel*)> levels[] = {
      {L"Back_7.xml", [](CBaseLevel* l) { return dynamic_cast<CLevel_7*>(l) != nullptr; }},
      {L"back_6.xml", [](CBaseLevel* l) { return dynamic_cast<CLevel_6*>(l) != nullptr; }},
      {L"Back_19.xml", [](CBaseLevel* l) { return dynamic_cast<CLevel_19*>(l) != nullptr; }},
      {L"Back_34.xml", [](CBaseLevel* l) { return dynamic_cast<CLevel_34*>(l) != nullptr; }},
      {L"Back_35.xml", [](CBaseLevel* l) { return dynamic_cast<CLevel_35*>(l) != nullptr; }},
      {L"BACK_35_1.XML", [](CBaseLevel* l) { return dynamic_cast<CLevel_35_1*>(l) != nullptr; }},
  };
  for (const auto& [file, is] : levels) {
    // The caller owns what the factory returns. A null result is no crash here: dynamic_cast of
    // null gives null, and the check fails with the file name.
    std::unique_ptr<CBaseLevel> level(CreateLevel(file));
    EXPECT_TRUE(is(level.get())) << std::wstring(file);
  }
  std::unique_ptr<CBaseRegion> region(CreateRegion(L"Back_15_reg_4.xml"));
  EXPECT_NE(dynamic_cast<CRegion_15_4*>(region.get()), nullptr);
}

// ---- the lift ----------------------------------------------------------------------

TEST_F(EffectScenes, TheLiftShakesInStepsAndComesToRestAfterTheStop) {
  // The shake needs no loaded scene, so the object is built directly and only sent the start
  // action that a scene would get.
  CLevel_7 lift;
  lift.OnAction(L"a_back_start", 0);
  qvxcore::SRand(11);
  // The angle takes the first draw and the radius the second, since the declarators are evaluated
  // from left to right. The target is then a point at most 10 units from home.
  const float a = 2.0f * 3.1415927f * Unit(), r = Unit();
  const qvxmath::Vec3 first(10.0f * r * std::cos(a), 0.0f, 10.0f * r * std::sin(a));
  // Rewinds the generator so that the lift draws the same angle and radius. No other draw may come
  // between this line and the lift's first random target.
  qvxcore::SRand(11);

  lift.OnAction(L"B7_statr_jitter", 0);
  // A whole shake step lasts 0.05 s, so each update adds 0.25 to the phase and four updates bring
  // it to exactly 1, which does not yet count as passing it.
  const float dt = 0.0125f;  // a quarter of a shake step
  for (int i = 0; i < 4; ++i) lift.OnUpdate(dt, nullptr);
  EXPECT_FLOAT_EQ(ViewOf(lift).x, 0.0f) << "the first step runs from rest to rest";
  lift.OnUpdate(dt, nullptr);  // the phase passes 1: the first random target
  EXPECT_FLOAT_EQ(lift.mJitterTo.x, first.x);
  EXPECT_FLOAT_EQ(lift.mJitterTo.z, first.z);
  // The fifth update takes the phase from 1 to 1.25. The surplus of 0.25 is carried into the new
  // step, so the view is already a quarter of the way from home to the target.
  EXPECT_FLOAT_EQ(ViewOf(lift).x, first.x * 0.25f);
  EXPECT_FLOAT_EQ(ViewOf(lift).z, first.z * 0.25f);
  // The zoom grows with the distance from home by 0.0016 per unit. At the largest distance of 10
  // units the scale is 1.016, and at rest it is 1.
  const float length = std::sqrt(first.x * first.x + first.z * first.z) * 0.25f;
  EXPECT_NEAR(ViewOf(lift).scale, 1.0f + 0.0016f * length, 1e-6);
  EXPECT_LE(std::hypot(lift.mJitterTo.x, lift.mJitterTo.z), 10.0f);

  // After the stop the step under way ends at its target and the next one
  // returns home: at rest within two steps. The phase lands on 1 exactly
  // here, at the random target: the shake goes on to rest even so.
  lift.OnAction(L"B7_stop_jitter", 0);
  // The stop comes at phase 0.25. Updates 1 to 3 bring the phase to 0.5, 0.75 and 1, where the
  // view stands on the target. Update 4 begins the way home at 0.25 and update 7 arrives, which
  // gives the seven frames expected below. The limit of 100 keeps a shake that does not end from
  // hanging the test.
  int frames = 0;
  while (lift.mJitterOn && frames < 100) {
    lift.OnUpdate(dt, nullptr);
    ++frames;
    if (frames == 3) EXPECT_FLOAT_EQ(ViewOf(lift).x, first.x);
  }
  EXPECT_EQ(frames, 7);
  EXPECT_FLOAT_EQ(ViewOf(lift).x, 0.0f);
  EXPECT_FLOAT_EQ(ViewOf(lift).z, 0.0f);
  EXPECT_FLOAT_EQ(ViewOf(lift).scale, 1.0f);
}

TEST_F(EffectScenes, ASecondStartOfTheShakeClearsAPendingStop) {
  CLevel_7 lift;
  lift.OnAction(L"B7_statr_jitter", 0);
  // Seven quarter steps leave the lift at phase 0.75 of its second step, on the way to a random
  // target, so the zeros checked below can only come from the restart.
  for (int i = 0; i < 7; ++i) lift.OnUpdate(0.0125f, nullptr);
  lift.OnAction(L"B7_stop_jitter", 0);
  lift.OnAction(L"B7_statr_jitter", 0);
  EXPECT_EQ(lift.mJitterStop, 0);
  EXPECT_FLOAT_EQ(lift.mJitterPhase, 0.0f);
  EXPECT_FLOAT_EQ(lift.mJitterFrom.x, 0.0f);
  EXPECT_FLOAT_EQ(lift.mJitterTo.x, 0.0f);
  // Forty updates are ten whole steps. A stop still pending would have ended the shake within two,
  // so a running shake proves that the second start dropped it.
  for (int i = 0; i < 40; ++i) lift.OnUpdate(0.0125f, nullptr);
  EXPECT_EQ(lift.mJitterOn, 1) << "still shaking";
  // A new scene start ends it at once.
  lift.OnAction(L"a_back_start", 0);
  EXPECT_EQ(lift.mJitterOn, 0);
}

TEST_F(EffectScenes, TheLiftPausesAndResumesOnlyPlayingVideos) {
  CLevel_7 lift;
  auto playing = Video(true), stopped = Video(false);
  // The slots hold plain pointers and the test keeps ownership. Only two slots are filled, one
  // with a playing video and one with a stopped one.
  lift.mLiftVideos[1] = playing.get();
  lift.mLiftVideos[4] = stopped.get();
  lift.PauseSoundEffects();
  EXPECT_TRUE(playing->IsPaused());
  // A stopped video must not be marked as paused, because the resume would then start a ride that
  // nobody asked for. The last check confirms that it is still stopped afterwards.
  EXPECT_FALSE(stopped->IsPaused());
  lift.ResumeSoundEffects();
  EXPECT_FALSE(playing->IsPaused());
  EXPECT_TRUE(stopped->IsStopped());
}

TEST_F(EffectScenes, TheLiftDrawsItsRideVideosItself) {
  CLevel_7 lift;
  auto up = Video(true);
  lift.mLiftVideos[1] = up.get();  // "A_LiftUp_video"
  SBackObject mine = Entry(L"a_liftup_video"), other = Entry(L"A_LiftDown_video");
  lift.RenderObject(mine);
  // The draw log gains one entry for each draw of the video, so its size tells whether the lift
  // drew it for the entry just passed.
  EXPECT_EQ(up->GetDrawLog().size(), 1u);
  lift.RenderObject(other);  // its video is missing: the base draws the entry
  // The count stays at 1: an entry whose own slot is empty must not cause another ride's video to
  // be drawn in its place.
  EXPECT_EQ(up->GetDrawLog().size(), 1u);
}

TEST_F(EffectScenes, AVideoEntryThatIsNoVideoStaysWithTheBase) {
  // Here "A_LiftUp_video" is an ordinary model placed in the scene, not a video from an effect
  // list. The look-up by name finds an object of the wrong type and has to leave the slot null.
  auto lift = Load<CLevel_7>("Back_7.xml", {{"A_LiftUp_video", "", 0, 0}, {"S_KnopkaPush1", "", 100, 100}});
  Start(*lift);
  for (auto* video : lift->mLiftVideos) EXPECT_EQ(video, nullptr);
  const SBackObject* entry = lift->GetEntry(lift->GetObjectIndex(L"A_LiftUp_video"));
  ASSERT_NE(entry, nullptr);
  // The entry keeps its custom drawing flag although no video was bound to it, so it still passes
  // through RenderObject and from there to the base.
  EXPECT_EQ(entry->CustomRender, 1);
}

// Records where the hint points.
class CHintLift : public CLevel_7 {
 public:
  bool HasRoadPanel() override { return true; }
  // Keeps the target point instead of starting a flight, so a test can read the position that
  // ShowHintAtObject settled on. The object and the number are ignored.
  void RoadStartHintFlight(const qvxmath::Vec3& point, qvxgame::CBaseGeometryObject*, int) override {
    Points.push_back(point);
  }
  std::vector<qvxmath::Vec3> Points;
};

TEST_F(EffectScenes, TheHintAtAClosedExitPointsAtItsButton) {
  // The pieces stand at positions that all differ: exits at x -300 and 300, their buttons at -100
  // and 100. The recorded point alone then tells which object the hint chose.
  auto lift = Load<CHintLift>("Back_7.xml", {{"PO_B7Back8", "", -300, 0},
                                             {"PO_B7Back4", "", 300, 0},
                                             {"S_KnopkaPush1", "", -100, 200},
                                             {"S_KnopkaPush2", "", 100, 200},
                                             {"PO_b7back8x", "", 0, -300}});
  Start(*lift);
  // The state is the value of the "portal" flag for the task. With 0 or 2 the exit counts as
  // closed and the hint moves to its button; with 1 it points at the exit. "PO_B7Back8" belongs to
  // the first button and "PO_B7Back4" to the second. The last row asks for a button directly,
  // which is not redirected.
  struct SCase {
    const wchar_t* portal;
    const wchar_t* task;
    int state;
    float x, z;
  } cases[] = {
      {L"PO_B7Back8", L"B7Back8", 0, -100, 200},   {L"PO_B7Back4", L"B7Back4", 2, 100, 200},
      {L"PO_B7Back8", L"B7Back8", 1, -300, 0},     {L"PO_B7Back4", L"B7Back4", 1, 300, 0},
      {L"S_KnopkaPush2", L"B7Back4", 0, 100, 200},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::wstring(c.portal) + L" " + std::to_wstring(c.state));
    // Forgets the flags of the row before. Otherwise an exit opened in one row would still be open
    // in the next, and a row with state 0 sets no flag of its own to undo that.
    mCurrentUser = SUserInfo();
    if (c.state) SetFlag(L"portal", c.task, c.state);
    lift->Points.clear();
    lift->ShowHintAtObject(lift->GetObjectIndex(c.portal), nullptr, 0);
    // Exactly one flight is expected for each hint. The assertion also guards the reads of element
    // 0 below against an empty list.
    ASSERT_EQ(lift->Points.size(), 1u);
    EXPECT_FLOAT_EQ(lift->Points[0].x, c.x);
    EXPECT_FLOAT_EQ(lift->Points[0].z, c.z);
  }
}

// ---- the ventilator ------------------------------------------------------------------

TEST_F(EffectScenes, TheVentilatorFadesInAndOutAndRunsEachActionOnce) {
  // The recording wrapper counts the actions that the scene runs, which is how the test sees what
  // the end of each fade sets off.
  CRecording<CRegion_15_4> vent;
  vent.OnAction(L"a_back_start", 0);
  vent.OnUpdate(0.25f, nullptr);
  EXPECT_FLOAT_EQ(vent.mDarkFade, 0.0f) << "lit until the script starts the darkening";
  vent.OnAction(L"B15_R4_start_dark_video", 0);
  // The fade rises by 0.5 a second and falls by 2 a second, so an update of 0.25 s adds 0.125 or
  // takes 0.5. Frame 8 reaches 1, frame 9 passes it, is held at 1 and runs the first action.
  // Frames 10 and 11 go down to 0, and frame 12 passes 0 and runs the second. These fractions are
  // exact in binary, so the waits at 1 and 0 do not depend on rounding.
  struct SFrame {
    int frame;
    float fade;
    int stage, statics, finds;
  } expected[] = {
      {1, 0.125f, 0, 0, 0}, {8, 1.0f, 0, 0, 0},                        // at 1, not above it
      {9, 1.0f, 1, 1, 0},   {10, 0.5f, 1, 1, 0}, {11, 0.0f, 1, 1, 0},  // exactly 0 waits a frame
      {12, 0.0f, 2, 1, 1},  {20, 0.0f, 2, 1, 1},
  };
  // The frame numbers of the rows count from the start of the darkening, not from the row before.
  // The counter is therefore kept outside the loop and the rows must stay in rising order.
  int frame = 0;
  for (const SFrame& e : expected) {
    while (frame < e.frame) vent.OnUpdate(0.25f, nullptr), ++frame;
    SCOPED_TRACE(e.frame);
    EXPECT_FLOAT_EQ(vent.mDarkFade, e.fade);
    EXPECT_EQ(vent.mDarkStage, e.stage);
    EXPECT_EQ(vent.Count(L"B15_R4_show_static"), e.statics);
    EXPECT_EQ(vent.Count(L"B15_R4_open_find"), e.finds);
  }
  // By frame 20 eight updates have passed since the end. The counts in the last row stayed at 1,
  // so neither action is repeated while the scene idles.
  EXPECT_EQ(vent.mDarkRunning, 0);
  // A second start after the end shows nothing new.
  vent.OnAction(L"B15_R4_start_dark_video", 0);
  vent.OnUpdate(0.25f, nullptr);
  EXPECT_EQ(vent.mDarkStage, 2);
  EXPECT_EQ(vent.Count(L"B15_R4_show_static"), 1);
}

TEST_F(EffectScenes, TheVentilatorDrawsTheLitVideosThenTheFadingDarkOnes) {
  CRegion_15_4 vent;
  vent.OnAction(L"a_back_start", 0);
  auto lit = Video(true), dark = Video(true);
  // Both videos are put in their slots by hand, so the test needs no effect list. The slots do not
  // own them.
  vent.mVideoVentilatorLight = lit.get();
  vent.mVideoDark = dark.get();
  SBackObject litEntry = Entry(L"A_VideoVentilatorLight"), darkEntry = Entry(L"a_videodark");
  // Offers both entries in every phase and leaves it to the scene which of them it draws. The
  // growth of the two logs between calls gives the answer.
  auto draw = [&] {
    vent.RenderObject(litEntry);
    vent.RenderObject(darkEntry);
  };
  draw();
  EXPECT_EQ(lit->GetDrawLog().size(), 1u);
  EXPECT_TRUE(dark->GetDrawLog().empty()) << "the dark videos wait for the darkening";
  vent.OnAction(L"B15_R4_start_dark_video", 0);
  // Half a second at 0.5 a second gives a fade of 0.25, and the dark video is drawn with the fade
  // as its alpha. The lit one is still drawn underneath.
  vent.OnUpdate(0.5f, nullptr);
  draw();
  EXPECT_EQ(lit->GetDrawLog().size(), 2u);
  ASSERT_EQ(dark->GetDrawLog().size(), 1u);
  EXPECT_FLOAT_EQ(dark->GetDrawLog().back().alpha, 0.25f);
  // From 0.25 the fade goes to 0.5, 0.75 and 1, and only the fourth update passes 1. With three
  // updates the lit videos would still be drawn.
  for (int i = 0; i < 4; ++i) vent.OnUpdate(0.5f, nullptr);  // past the peak
  draw();
  EXPECT_EQ(lit->GetDrawLog().size(), 2u) << "the lit videos are gone after the peak";
  EXPECT_EQ(dark->GetDrawLog().size(), 2u);
  // On the way down each update takes a whole 1. The first reaches 0, the second passes it and
  // ends the effect, and the other two find nothing left to do.
  for (int i = 0; i < 4; ++i) vent.OnUpdate(0.5f, nullptr);
  draw();
  EXPECT_EQ(dark->GetDrawLog().size(), 2u) << "nothing of the four after the end";
}

TEST_F(EffectScenes, ClosingTheVentilatorEndsItAtOnceOnceThePigIsTaken) {
  // Closing ends the darkening in both passes. The flag decides only whether the two actions of
  // the fade are run as well.
  for (int taken : {0, 1}) {
    SCOPED_TRACE(taken);
    mCurrentUser = SUserInfo();
    if (taken) SetFlag(L"find", L"B15_R4_take_pig", 1);
    auto vent = Load<CRegion_15_4>("Back_15_reg_4.xml", {{"A_VideoLigth", "", 0, 0}, {"A_VideoDark", "", 0, 0}});
    Start(*vent);
    vent->OnAction(L"B15_R4_start_dark_video", 0);
    // Drops what the start and the darkening ran, so the comparison below sees just what the
    // closing sets off. The closing action itself is sent from outside and does not appear in the
    // list.
    vent->Ran.clear();
    vent->OnAction(L"close_region", 0);
    EXPECT_EQ(vent->mDarkRunning, 0);
    // Both entries must have lost their custom drawing flag, whether the pig was taken or not, so
    // the ended effect no longer claims their drawing.
    for (const wchar_t* name : {L"A_VideoLigth", L"A_VideoDark"})
      EXPECT_EQ(vent->GetEntry(vent->GetObjectIndex(name))->CustomRender, 0) << std::wstring(name);
    // The comparison covers the order too: the static picture is shown before the find is opened,
    // as when the fades run their full course.
    const std::vector<std::wstring> both = {L"B15_R4_show_static", L"B15_R4_open_find"};
    EXPECT_EQ(vent->Ran, taken ? both : std::vector<std::wstring>());
  }
}

// The videos come from the scene's effect list, each wrapped in its entry.
TEST_F(EffectScenes, TheRideAndFanVideosAreFoundInTheEffectLists) {
  // One property line serves both lists. Its path is the clip that SetUp copied, written with the
  // backslashes of the scene files.
  const std::string video = "    <Properties File=\"Data\\Video\\DemoClip.ogv\"/>\n";
  // The list must be on disk before the scene loads. Its name is that of the scene with "_anim"
  // added, and the list of the region lies in the level folder as well.
  testsupport::WriteFile(
      mDir.Path() / "Data/Level/Back_7_anim.xml",
      "<Objects>\n  <Object Type=\"VIDEO_OBJ\" NameObj=\"A_LiftHell_video\">\n" + video + "  </Object>\n</Objects>\n");
  testsupport::WriteFile(
      mDir.Path() / "Data/Level/Back_15_reg_4_anim.xml",
      "<Objects>\n  <Object Type=\"VIDEO_OBJ\" NameObj=\"A_VideoDark\">\n" + video + "  </Object>\n</Objects>\n");
  auto lift = Load<CLevel_7>("Back_7.xml", {{"A_LiftHell_video", "", 0, 0}});
  lift->Load(1);
  Start(*lift);
  // The slot depends on the name, not on the place in the list: this video is the only one there
  // and still lands in slot 5.
  EXPECT_NE(lift->mLiftVideos[5], nullptr);
  auto vent = Load<CRegion_15_4>("Back_15_reg_4.xml", {{"A_VideoDark", "", 0, 0}, {"A_VideoLigth", "", 0, 0}});
  vent->Load(1);
  Start(*vent);
  EXPECT_NE(vent->mVideoDark, nullptr);
  EXPECT_EQ(vent->mVideoLight, nullptr) << "a plain model is no video";
}

// ---- the snow storm ------------------------------------------------------------------

class StormScene : public scripttest::ScriptScene {
 protected:
  // The storm's files: three two-point paths and, when asked, the effect.
  void WriteFiles(const std::string& stem, const std::string& effect, bool withEffect) {
    // Each path has three points, at x -400, 0 and 400, and therefore two segments. The paths
    // differ in z, which is 100, 200 and 300, so the position of an effect later tells which path
    // it follows.
    std::vector<gltftest::SNode> paths;
    for (int i = 1; i <= 3; ++i) {
      gltftest::SPrim pts;
      // Mode 0 is the glTF primitive type for loose points, with three floats for each position.
      pts.mode = 0;
      pts.positions = {-400.0f, 0, 100.0f * i, 0, 0, 100.0f * i, 400.0f, 0, 100.0f * i};
      paths.push_back({"P_metel_effect_0" + std::to_string(i), {pts}, {}, ""});
    }
    testsupport::WriteFile(mDir.Path() / ("Data/Models/Level/" + stem + ".QVXP"), gltftest::Build(paths));
    // Without this file the paths still load but the gusts get no effect, which is the case of the
    // last storm test. The emitter is small: 20 flakes a second, each living half a second.
    if (withEffect)
      testsupport::WriteFile(mDir.Path() / ("Data/Particles/" + effect + ".xml"),
                             "<Effect>\n <Emiter Name=\"snow\" Rate=\"20\" Count=\"1\" LifeMin=\"0.5\""
                             " LifeMax=\"0.5\" SpeedMin=\"10\" SpeedMax=\"20\"/>\n</Effect>\n");
  }
};

TEST_F(StormScene, OneGustAtATimeAlongAPathChosenByTheGenerator) {
  WriteFiles("Back_35", "QZ_B35_metel", true);
  auto storm = Load<CLevel_35>("Back_35.xml", {{"A_metel_effect", "", 0, 0}});
  storm->Load(1);
  for (const auto& g : storm->Gusts) ASSERT_NE(g.Effect, nullptr);
  // Predicts the draws in the storm's order: the first pause at the start of the scene, then the
  // next pause, the choice and the speed when the gust begins. Changing the order of these lines
  // breaks each expectation that follows.
  qvxcore::SRand(23);
  const float firstPause = Unit() * 0.5f;
  const float nextPause = Unit() * 2.0f + 0.5f, choice = Unit(), speed = Unit() * 10.0f + 5.0f;
  // The choice splits the range 0 to 1 at 0.33 and 0.66. A draw of 0.5, for example, picks gust 1.
  const int gust = choice < 0.33f ? 0 : choice < 0.66f ? 1 : 2;
  // Only now does the scene start, with the generator back at the same seed. Loading has to be
  // over by this point, so that a draw made there cannot shift the sequence.
  qvxcore::SRand(23);
  Start(*storm);
  EXPECT_FLOAT_EQ(storm->PauseLength, firstPause);
  EXPECT_EQ(storm->GetEntry(storm->GetObjectIndex(L"A_metel_effect"))->CustomRender, 1);
  EXPECT_EQ(storm->Gusts[0].Path.Points.size(), 3u);

  const float dt = 0.01f;
  // Counts frames up to a limit, here one second, twice the longest first pause. A storm that does
  // not begin fails the checks instead of looping for ever.
  int frames = 0;
  while (storm->CurrentGust < 0 && frames < 100) Frame(*storm, dt), ++frames;
  EXPECT_NEAR(frames * dt, firstPause, 0.011f) << "the first gust comes within half a second";
  ASSERT_EQ(storm->CurrentGust, gust);
  // The length of the coming pause is drawn when the gust begins, not when it ends, so it is
  // already known here.
  EXPECT_FLOAT_EQ(storm->PauseLength, nextPause);
  EXPECT_FLOAT_EQ(storm->Gusts[gust].Path.Speed, speed);
  EXPECT_TRUE(storm->Gusts[gust].Effect->IsPlaying());
  for (int other = 0; other < 3; ++other)
    if (other != gust) EXPECT_FALSE(storm->Gusts[other].Effect->IsPlaying()) << other;
  // The height on the screen gives the path away: gust 0 flies at z 100, gust 1 at 200 and gust 2
  // at 300.
  EXPECT_FLOAT_EQ(storm->Gusts[gust].Effect->GetPosition3D().z, 100.0f * (gust + 1));

  // Two segments at 5 to 15 a second: the gust ends within half a second,
  // back at its path's start and no longer emitting.
  frames = 0;
  while (storm->CurrentGust >= 0 && frames < 100) Frame(*storm, dt), ++frames;
  // The speed counts segments a second. At 5 the two segments take 0.4 s and at 15 about 0.13 s;
  // two frames are allowed on top.
  EXPECT_LE(frames * dt, 2.0f / speed + 0.02f);
  EXPECT_EQ(storm->CurrentGust, -1);
  EXPECT_EQ(storm->Gusts[gust].Path.State, MultiPointsInterpolator::kAtStart);
  // The emitting stops while the system keeps its particles. With a life of half a second, some
  // flakes of the last frames must still be there.
  EXPECT_FALSE(storm->Gusts[gust].Effect->IsPlaying());
  EXPECT_GT(storm->Gusts[gust].Effect->GetSystem().GetParticleCount(), 0) << "the flakes in the air fall on";
  // The pause before the next gust lasts its drawn length (0.5 to 2.5 s).
  const float pause = storm->PauseLength;
  EXPECT_GE(pause, 0.5f);
  EXPECT_LE(pause, 2.5f);
  frames = 0;
  while (storm->CurrentGust < 0 && frames < 400) Frame(*storm, dt), ++frames;
  // The pause is counted from the end of the gust, since the frame counter was set back only after
  // the gust was over. The tolerance is one frame and a little for rounding.
  EXPECT_NEAR(frames * dt, pause, 0.011f);
  storm->UnLoad(3);
  // Unloading must leave no pointer to an effect behind in the gusts.
  for (const auto& g : storm->Gusts) EXPECT_EQ(g.Effect, nullptr);
}

TEST_F(StormScene, AGustWithoutItsEffectNeverEndsTheStormStops) {
  WriteFiles("Back_35_1", "QZ_B35_1_metel", false);
  auto storm = Load<CLevel_35_1>("Back_35_1.xml", {{"A_metel_effect", "", 0, 0}});
  storm->Load(1);
  // Loading goes through without the effect file and leaves the pointers null, so the storm has to
  // cope with a gust that it cannot show.
  for (const auto& g : storm->Gusts) EXPECT_EQ(g.Effect, nullptr);
  Start(*storm);
  EXPECT_EQ(storm->Gusts[2].Path.Points.size(), 3u) << "the second storm reads its own point file";
  // One second is longer than the first pause, so a gust has been chosen by now, even though it
  // has no effect.
  Frames(*storm, 100, 0.01f);
  const int gust = storm->CurrentGust;
  ASSERT_GE(gust, 0);
  // Six more seconds would be enough for a gust of at most 0.4 s and a pause of at most 2.5 s
  // twice over. The gust is still the current one and its path has not left the start.
  Frames(*storm, 600, 0.01f);
  EXPECT_EQ(storm->CurrentGust, gust);
  EXPECT_EQ(storm->Gusts[gust].Path.State, MultiPointsInterpolator::kAtStart);
}

// ---- the trembling scene, the floating key, the camera move -------------------------------

TEST_F(EffectScenes, TheTrembleRisesOverASecondAndCalmsOverAnother) {
  // The scale is 1 plus 0.015 times the strength, and the strength changes by 1 a second. Four
  // frames of 1/8 s give 0.5 and so 1.0075. The mode stays RISING once full strength is reached. A
  // stop sets out from full strength whatever was reached before: one frame later it is 7/8, which
  // gives 1.013125.
  struct SCase {
    const char* what;
    std::vector<const wchar_t*> actions;
    int frames;  // of 1/8 s
    float scale;
    int mode;
  } cases[] = {
      {"half risen", {L"a_start_up_b34"}, 4, 1.0075f, CLevel_34::RISING},
      {"risen", {L"a_start_up_b34"}, 8, 1.015f, CLevel_34::RISING},
      {"held at full", {L"a_start_up_b34"}, 40, 1.015f, CLevel_34::RISING},
      {"half calmed", {L"a_start_up_b34", L"a_stop_up_b34"}, 4, 1.0075f, CLevel_34::FALLING},
      {"calmed", {L"a_start_up_b34", L"a_stop_up_b34"}, 9, 1.0f, CLevel_34::STILL},
      {"a stop without a start calms from full", {L"a_stop_up_b34"}, 1, 1.013125f, CLevel_34::FALLING},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CLevel_34 level;
    level.OnAction(L"a_back_start", 0);
    // The actions follow each other without an update between them. In the rows with both, the
    // stop thus arrives at strength 0 and still calms from full.
    for (const wchar_t* a : c.actions) level.OnAction(a, 0);
    float widest = 0.0f;
    // The largest shift is collected over all frames, because the limit of 5 units must hold on
    // the way and not just at the end.
    for (int i = 0; i < c.frames; ++i) {
      level.OnUpdate(0.125f, nullptr);
      widest = std::max(widest, std::hypot(ViewOf(level).x, ViewOf(level).z));
    }
    EXPECT_NEAR(ViewOf(level).scale, c.scale, 1e-6);
    EXPECT_EQ(level.Mode, c.mode);
    EXPECT_LE(widest, 5.0f);
  }
}

TEST_F(EffectScenes, TheTrembleMovesTheViewTowardsRandomPoints) {
  CLevel_34 level;
  level.OnAction(L"a_back_start", 0);
  level.OnAction(L"a_start_up_b34", 0);
  for (int i = 0; i < 60; ++i) level.OnUpdate(1.0f / 60.0f, nullptr);  // full strength
  // Adds up the way travelled from frame to frame. The distance between first and last view would
  // not do, as a shaking view can end close to where it began.
  float moved = 0.0f;
  SView last = ViewOf(level);
  for (int i = 0; i < 30; ++i) {
    level.OnUpdate(1.0f / 60.0f, nullptr);
    const SView now = ViewOf(level);
    moved += std::hypot(now.x - last.x, now.z - last.z);
    EXPECT_LE(std::hypot(now.x, now.z), 5.0f);
    last = now;
  }
  // The view stays within 5 units of home, so a sum above 5 is more than one drift from the centre
  // to the edge.
  EXPECT_GT(moved, 5.0f) << "the view shakes";
}

TEST_F(EffectScenes, TheFloatingKeyCarriesItsAreaEffectAndShadow) {
  // Builds a fresh scene for each row. The effect and the shadow are placed at z -300, away from
  // the keys at 50, 80 and 110, so a follower that did not move is easy to tell.
  auto make = [&] {
    return Load<CLevel_6>("Back_6.xml", {{"A_B6VideoFire", "", 0, 0},
                                         {"F_B11Klyuch2", "TF_B11Klyuch2", -200, 50},
                                         {"F_B11Klyuch3", "TF_B11Klyuch3", 0, 80},
                                         {"F_B11Klyuch4", "TF_B11Klyuch4", 200, 110},
                                         {"A_EffectKluch2", "", 0, -300},
                                         {"S_tenj", "", 0, -300}});
  };
  // Keys 2 to 4 have the indices 0 to 2, so a found key 3 is shown as 1. Each found key starts the
  // effect again and the last one wins: with 2 and 4 found there are two starts and index 2 is
  // shown. Replacing one key by another runs no stop; only hiding does.
  struct SCase {
    const char* what;
    std::vector<int> flags;  // keys 2..4 already found
    const wchar_t* action;
    int shown;
    int starts, stops;
  } cases[] = {
      {"none", {}, nullptr, CLevel_6::kNoKey, 0, 0},
      {"one found", {3}, nullptr, 1, 1, 0},
      {"several found: the last", {2, 4}, nullptr, 2, 2, 0},
      {"shown by the script", {}, L"B6_show_key_2", 0, 1, 0},
      {"a later show replaces", {2}, L"B6_show_key_4", 2, 2, 0},
      {"hidden", {3}, L"B6_hide_keys", CLevel_6::kNoKey, 1, 1},
      {"the skip does nothing", {3}, L"a_skip", 1, 1, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    mCurrentUser = SUserInfo();
    // The flags must be set before Start, because the start of the scene reads them to decide
    // which key floats.
    for (int k : c.flags) SetFlag(L"find", (L"B11Klyuch" + std::to_wstring(k)).c_str(), 1);
    auto level = make();
    Start(*level);
    if (c.action) level->OnAction(c.action, 0);
    EXPECT_EQ(level->Key.Shown, c.shown);
    EXPECT_EQ(level->Count(L"B6_start_particle_effect_keys"), c.starts);
    EXPECT_EQ(level->Count(L"B6_stop_particle_effect_keys"), c.stops);
    // The followers are moved by the update, not by the action that shows a key, so one frame has
    // to pass before positions are compared.
    Frame(*level);
    if (c.shown == CLevel_6::kNoKey) {
      EXPECT_FLOAT_EQ(level->Key.Shadow->GetPosition3D().z, -300.0f) << "nothing follows";
      continue;
    }
    // The three followers are compared with the key's position after the frame, not with its place
    // in the scene file. The test thus holds even if the key itself has moved in that frame.
    const qvxmath::Vec3 at = level->Key.FindObject[c.shown]->GetPosition3D();
    const qvxgame::CBaseGeometryObject* followers[] = {level->Key.ClickArea[c.shown], level->Key.Particle[c.shown],
                                                       level->Key.Shadow};
    for (const qvxgame::CBaseGeometryObject* o : followers) {
      // The scene places a single effect object, "A_EffectKluch2", yet each shown index must lead
      // to one. The check comes before the pointer is used.
      ASSERT_NE(o, nullptr);
      EXPECT_FLOAT_EQ(o->GetPosition3D().x, at.x);
      EXPECT_FLOAT_EQ(o->GetPosition3D().z, at.z);
    }
  }
}

TEST_F(EffectScenes, TheCameraComesBackFromTheZoomedFramingOverTwoSeconds) {
  // Runs once without the flag, where the view must stay plain, and once with it, where the start
  // of the scene begins the move.
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    mCurrentUser = SUserInfo();
    if (flag) SetFlag(L"find", L"B19_camera_move", 1);
    CRecording<CLevel_19> level;
    level.OnAction(L"a_back_start", 0);
    EXPECT_EQ(level.Count(L"B19_camera_movement"), flag);
    // The fade-in already shows the start framing.
    level.UpdateLevelObjects(0.0f);
    struct SAt {
      int frames;  // of 1/4 s
      float scale, x, z;
    };
    // The way back is linear over 2 s, or eight frames. After four frames half is left: scale 1.5
    // and x 131.5, half of 263. After seven an eighth is left: 1.125 and 32.875. The last row
    // checks that the view does not run past its rest.
    const std::vector<SAt> at = flag ? std::vector<SAt>{{0, 2.0f, 263.0f, 103.0f},
                                                        {4, 1.5f, 131.5f, 51.5f},
                                                        {7, 1.125f, 32.875f, 12.875f},
                                                        {8, 1.0f, 0.0f, 0.0f},
                                                        {20, 1.0f, 0.0f, 0.0f}}
                                     : std::vector<SAt>{{0, 1.0f, 0.0f, 0.0f}, {8, 1.0f, 0.0f, 0.0f}};
    int frame = 0;
    for (const SAt& a : at) {
      while (frame < a.frames) level.OnUpdate(0.25f, nullptr), ++frame;
      SCOPED_TRACE(a.frames);
      EXPECT_FLOAT_EQ(ViewOf(level).scale, a.scale);
      EXPECT_FLOAT_EQ(ViewOf(level).x, a.x);
      EXPECT_FLOAT_EQ(ViewOf(level).z, a.z);
    }
    // The move has ended in both passes; without the flag it did not begin.
    EXPECT_EQ(level.Moving, 0);
  }
}

}  // namespace
