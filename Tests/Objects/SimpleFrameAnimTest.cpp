// The frame animation: the frame shown in each play mode over time, the
// start mode chosen by the effect list, the play and stop operations, the
// frames and click meshes of an animation file, and its drawing.
#include "Objects/SimpleFrameAnim.h"

#include <cmath>

#include "FrameEffectTestSupport.h"
#include "qvxgame/StaticObject3D.h"

namespace effecttest {
namespace {

// Each test builds its own animation and moves time on by calling Update itself, so phase, mode
// and frame index start fresh every time. Phase runs from 0 to 1 over the whole set of frames, and
// the tests turn it into an index by rounding to the nearest frame.
class FrameAnim : public EffectData {
 protected:
  // A frame animation of the template frames F01..F<n>.
  std::unique_ptr<CSimpleFrameAnim> Make(int frames, const std::string& extra = "") {
    auto anim = std::make_unique<CSimpleFrameAnim>(nullptr);
    // The extra text is pasted in as further attributes, so it must be well-formed attribute text
    // such as SetFactorSpeed="1". A later test passes 0 frames to get an animation without any.
    const std::string xml =
        "<Properties TemplateModelName=\"F\" NumOfFrames=\"" + std::to_string(frames) + "\" " + extra + "/>";
    // EXPECT and not ASSERT, because a fatal gtest assertion may only stand in a function that
    // returns void.
    EXPECT_EQ(anim->Load(Props(xml), kModels, 0), 0);
    return anim;
  }
  // Frame indexes after each of "steps" updates of dt.
  static std::vector<int> Run(CSimpleFrameAnim& anim, float dt, int steps) {
    std::vector<int> out;
    for (int i = 0; i < steps; ++i) {
      anim.Update(dt, nullptr);
      // The index is read after the update, so the first entry is the frame after one dt and not
      // the frame the run started on.
      out.push_back(anim.GetFrameIndex());
    }
    return out;
  }
};

TEST_F(FrameAnim, PlayOnceRunsTheFramesAtItsSpeedAndStopsOnTheLast) {
  auto anim = Make(10);
  ASSERT_EQ(anim->GetFrameCount(), 10);
  // The default speed is in phase per second, so a full pass takes 1 / 0.66, about 1.52 s.
  EXPECT_FLOAT_EQ(anim->GetSpeed(), 0.66f);
  anim->Play();
  for (int step = 1; step <= 16; ++step) {
    anim->Update(0.1f, nullptr);
    const float t = 0.1f * step;
    // Ten frames have nine gaps between them, hence the factor 9, and adding 0.5 before floor
    // rounds to the nearest frame. Step 1 gives 0.066 x 9 + 0.5 = 1.09, frame 1. Step 15 already
    // gives frame 9 at phase 0.99, but only step 16, 1.056 cut to 1, completes the pass.
    const int expected = std::min(9, int(std::floor(std::min(1.0f, 0.66f * t) * 9 + 0.5f)));
    EXPECT_EQ(anim->GetFrameIndex(), expected) << "at " << t << " s";
  }
  // The last frame comes at about 1.52 s, and the mode then ends.
  EXPECT_EQ(anim->GetFrameIndex(), 9);
  EXPECT_EQ(anim->GetPlayMode(), CSimpleFrameAnim::kStopped);
  EXPECT_FLOAT_EQ(anim->GetPhase(), 1.0f);
}

TEST_F(FrameAnim, EachModeMovesThePhaseItsOwnWay) {
  // With 5 frames the index is phase x 4 + 0.5, rounded down. Forward, steps of 0.3 give phases
  // 0.3, 0.6, 0.9 and 1, so frames 1, 2, 4, 4. The loop drops its overshoot: after 0.9 it goes to
  // phase 0 and shows frame 0, while carrying on at 0.2 would show frame 1.
  struct SCase {
    const char* what;
    void (CSimpleFrameAnim::*start)();
    float phase;
    float dt;
    std::vector<int> frames;  // of 5 frames, speed 1, after each step
    int modeAfter;
  } cases[] = {
      {"forward once", &CSimpleFrameAnim::Play, 0.0f, 0.3f, {1, 2, 4, 4}, CSimpleFrameAnim::kStopped},
      {"backward once", &CSimpleFrameAnim::PlayBack, 0.0f, 0.3f, {3, 2, 0, 0}, CSimpleFrameAnim::kStopped},
      {"loop restarts at the first frame",
       &CSimpleFrameAnim::PlayLoop,
       0.0f,
       0.3f,
       {1, 2, 4, 0, 1},
       CSimpleFrameAnim::kLoop},
      {"up and down reflects at both ends",
       &CSimpleFrameAnim::PlayLoopUpDown,
       0.5f,
       0.25f,
       {3, 4, 3, 2, 1, 0, 1, 2},
       CSimpleFrameAnim::kUpDown},
      {"continue from the phase", &CSimpleFrameAnim::ContinuePlay, 0.5f, 0.3f, {3, 4, 4}, CSimpleFrameAnim::kStopped},
  };
  for (const SCase& c : cases) {
    auto anim = Make(5, "SetFactorSpeed=\"1\"");
    // The phase must be set before the start call. Play and PlayBack jump to their own end, so the
    // backward row starts from 1 despite its 0 here, while ContinuePlay and PlayLoopUpDown go on
    // from the value set.
    anim->SetPhase(c.phase);
    (anim.get()->*c.start)();
    EXPECT_EQ(Run(*anim, c.dt, int(c.frames.size())), c.frames) << c.what;
    EXPECT_EQ(anim->GetPlayMode(), c.modeAfter) << c.what;
  }
}

TEST_F(FrameAnim, UpDownNearTheTopTurnsAndFalls) {
  auto anim = Make(10, "SetFactorSpeed=\"1\"");
  anim->SetPhase(0.98f);
  anim->PlayLoopUpDown();
  anim->Update(0.05f, nullptr);
  // The overshoot is reflected, not cut off: 0.98 + 0.05 = 1.03 comes back as 2 - 1.03 = 0.97, and
  // the direction flips to down.
  EXPECT_NEAR(anim->GetPhase(), 0.97f, 1e-5f);
  EXPECT_EQ(anim->GetUp(), 0);
  anim->Update(0.05f, nullptr);
  EXPECT_NEAR(anim->GetPhase(), 0.92f, 1e-5f);
  // And at the bottom it rises again.
  anim->SetPhase(0.02f);
  // SetPhase left the direction at down, so 0.02 - 0.05 = -0.03 is mirrored to 0.03 and the
  // direction turns up.
  anim->Update(0.05f, nullptr);
  EXPECT_NEAR(anim->GetPhase(), 0.03f, 1e-5f);
  EXPECT_EQ(anim->GetUp(), 1);
}

TEST_F(FrameAnim, PlayDoesNotRestartAndContinueKeepsThePhase) {
  auto anim = Make(10, "SetFactorSpeed=\"1\"");
  anim->Play();
  anim->Update(0.3f, nullptr);
  anim->Play();  // already playing forward: no restart
  EXPECT_FLOAT_EQ(anim->GetPhase(), 0.3f);
  // A change of direction does restart: PlayBack during a forward run jumps to phase 1.
  anim->PlayBack();
  EXPECT_FLOAT_EQ(anim->GetPhase(), 1.0f);
  anim->PlayBack();
  anim->Update(0.2f, nullptr);
  EXPECT_FLOAT_EQ(anim->GetPhase(), 0.8f);
  anim->SetPhase(0.4f);
  anim->StopAnim(0);  // stops where it stands
  EXPECT_EQ(anim->GetPlayMode(), CSimpleFrameAnim::kStopped);
  // ContinuePlay runs forward even though the last mode was backward, so 0.4 rises to 0.5.
  anim->ContinuePlay();
  anim->Update(0.1f, nullptr);
  EXPECT_FLOAT_EQ(anim->GetPhase(), 0.5f);
}

TEST_F(FrameAnim, RunAndStopParametersPickTheirOperation) {
  struct SRun {
    int parameter;
    bool runs;
    int mode;
    float phase;  // from phase 0.5
  } runs[] = {
      {0, true, CSimpleFrameAnim::kForwardOnce, 0.0f}, {1, true, CSimpleFrameAnim::kBackwardOnce, 1.0f},
      {2, true, CSimpleFrameAnim::kLoop, 0.5f},        {3, true, CSimpleFrameAnim::kUpDown, 0.5f},
      {4, true, CSimpleFrameAnim::kForwardOnce, 0.5f}, {5, true, CSimpleFrameAnim::kLoop, 0.5f},
      {6, false, CSimpleFrameAnim::kStopped, 0.5f},    {-1, false, CSimpleFrameAnim::kStopped, 0.5f},
  };
  // Parameters 0 and 1 restart at their own end, 2 to 5 keep the phase of 0.5. A number outside 0
  // to 5 answers false and changes neither mode nor phase.
  for (const SRun& r : runs) {
    auto anim = Make(4);
    anim->SetPhase(0.5f);
    EXPECT_EQ(anim->RunByParameter(r.parameter), r.runs) << r.parameter;
    EXPECT_EQ(anim->GetPlayMode(), r.mode) << r.parameter;
    EXPECT_FLOAT_EQ(anim->GetPhase(), r.phase) << r.parameter;
  }
  // Stop value 1 jumps to the end and 2 to the start; 0 and the unlisted 7 leave the phase alone.
  // No Update runs in between, so 0.5 is exact.
  struct SStop {
    int how;
    float phase;
  } stops[] = {{1, 1.0f}, {2, 0.0f}, {0, 0.5f}, {7, 0.5f}};
  for (const SStop& s : stops) {
    auto anim = Make(4);
    anim->SetPhase(0.5f);
    anim->PlayLoop();
    anim->StopAnim(s.how);
    EXPECT_EQ(anim->GetPlayMode(), CSimpleFrameAnim::kStopped) << s.how;
    EXPECT_FLOAT_EQ(anim->GetPhase(), s.phase) << s.how;
  }
}

TEST_F(FrameAnim, TheListChoosesTheStartModeAndStopReturnsToIt) {
  // A start mode of -1 means none was chosen, and a play mode of 0 is stopped.
  struct SCase {
    const char* keys;
    int startMode;
    int playMode;
  } cases[] = {
      {"OnStart=\"Play\"", 1, 1},
      {"OnStart=\"PlayBack\"", 2, 2},
      {"OnStart=\"PlayLoop\"", 3, 3},
      {"OnStart=\"PlayLoopUpDown\"", 4, 4},
      {"OnStart=\"playloop\"", -1, 0},  // the case counts
      {"Infinity=\"1\"", 3, 3},
      {"Infinity=\"2\"", 4, 4},
      {"Infinity=\"3\"", -1, 0},
      {"OnStart=\"Other\" Infinity=\"1\"", -1, 0},  // Infinity only counts without OnStart
      {"", -1, 0},
  };
  for (const SCase& c : cases) {
    auto anim = Make(4, c.keys);
    EXPECT_EQ(anim->GetStartMode(), c.startMode) << c.keys;
    EXPECT_EQ(anim->GetPlayMode(), c.playMode) << c.keys;
    anim->SetFactorSpeed(1.0f);
    // Moves the playing rows off frame 0, so that the later check for frame 0 means something:
    // PlayLoop reaches 0.6 x 3 + 0.5 = 2.3, frame 2.
    anim->Update(0.6f, nullptr);
    anim->StopAnim(0);
    // StopAnim only ends the playing; Stop then puts the start mode back. The index reads 0 even
    // for PlayBack, as no Update has followed yet.
    anim->Stop(0);
    EXPECT_EQ(anim->GetPlayMode(), c.startMode > 0 ? c.startMode : 0) << c.keys;
    EXPECT_EQ(anim->GetFrameIndex(), 0) << c.keys;  // the first frame shows again
  }
}

TEST_F(FrameAnim, OneFrameShowsAndEndsNoFrameDrawsNothing) {
  auto one = Make(1, "OnStart=\"Play\"");
  ASSERT_EQ(one->GetFrameCount(), 1);
  for (int i = 0; i < 3; ++i) {
    one->Update(1.0f, nullptr);
    EXPECT_EQ(one->GetFrameIndex(), 0);
  }
  EXPECT_EQ(one->GetPlayMode(), CSimpleFrameAnim::kStopped);
  // Reading the recorded draws also empties the record, so this call discards earlier draws before
  // the one under test.
  Drawn();
  one->Render();
  EXPECT_EQ(Drawn(), std::vector<std::wstring>{L"F01"});

  // A looping mode with no frames must get through Update, Render and the hit test without a frame
  // to index.
  auto none = Make(0, "OnStart=\"PlayLoop\"");
  none->Update(0.5f, nullptr);
  none->Render();
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(none->HitTestCurrentFrame(qvxmath::Vec3(0, 0, 0)), 0);
}

TEST_F(FrameAnim, FramesElementMirrorsSkipsAndNamesItsModels) {
  auto anim = std::make_unique<CSimpleFrameAnim>(nullptr);
  ASSERT_EQ(anim->Load(Props("<Properties Overlay=\"3\">"
                             "<Frames FileName=\"Data\\Models\\fx.qvxm\">"
                             "<F ModelName=\"F03\"/><F ModelName=\"Nope\"/><F ModelName=\"F01\" FlipX=\"\"/>"
                             "<F Other=\"F02\"/></Frames></Properties>"),
                       L"Data\\Models\\none.qvxm", 0),
            0);
  // The missing model shifts the later frames down; the nameless child is no frame.
  ASSERT_EQ(anim->GetFrameCount(), 2);
  // The old entry shows that GetModelNames replaces the contents of the list and does not append.
  std::vector<std::wstring> names{L"stale"};
  anim->GetModelNames(names);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"F03", L"F01"}));
  EXPECT_EQ(anim->GetFrameScales()[1].x, -1.0f);
  EXPECT_EQ(anim->GetFrame(1)->GetScale().x, -1.0f);
  EXPECT_FLOAT_EQ(anim->GetOverlay(), 1.0f);  // clamped
  // Scaling keeps the mirror; y is left alone.
  anim->SetScaleFactor(2.0f);
  EXPECT_EQ(anim->GetFrame(0)->GetScale().x, 2.0f);
  EXPECT_EQ(anim->GetFrame(1)->GetScale().x, -2.0f);
  // SetScale takes the place of the factor 2 set before: x becomes -3 and not -6, the sign coming
  // from the stored frame scale. The 7 for y is ignored.
  anim->SetScale(qvxmath::Vec3(3, 7, 4));
  EXPECT_EQ(anim->GetFrame(1)->GetScale().x, -3.0f);
  EXPECT_EQ(anim->GetFrame(1)->GetScale().z, 4.0f);
  EXPECT_EQ(anim->GetScale().y, 1.0f);
  // Position reaches every frame and is answered from the first.
  anim->SetPosition3D(qvxmath::Vec3(5, 6, 7));
  EXPECT_EQ(anim->GetFrame(1)->GetPosition3D().z, 7.0f);
  anim->SetPositionX3D(9.0f);
  EXPECT_EQ(anim->GetPosition3D().x, 9.0f);
  // With an overlay alpha the frame is drawn as an overlay.
  Drawn();
  anim->Render();
  ASSERT_EQ(qvxcore::GetRecordedDraws().size(), 1u);
  EXPECT_EQ(qvxcore::GetRecordedDraws()[0].kind, qvxcore::EDrawKind::Overlay);
}

TEST_F(FrameAnim, AnimationFileBringsFramesAndClickMeshes) {
  testsupport::WriteFile(dir / "Data/Animation/door.xml",
                         "<Animation><Frames FileName=\"Data\\Models\\fx.qvxm\">"
                         "<F ModelName=\"F01\"/><F ModelName=\"F02\"/><F ModelName=\"F03\"/></Frames>"
                         "<hitFrames FileName=\"Data\\Models\\fx.qvxt\">"
                         "<H ModelName=\"H01\"/><H ModelName=\"H02\"/></hitFrames></Animation>");
  // The root element's name is matched by case, so "animation" in place of "Animation" makes the
  // load fail.
  testsupport::WriteFile(dir / "Data/Animation/wrong.xml", "<animation><Frames/></animation>");
  auto anim = Make(5, "OnStart=\"PlayLoop\"");
  // Gives the animation a running mode and a phase above 0, which loading the file must then
  // reset.
  anim->Update(0.5f, nullptr);
  ASSERT_EQ(anim->LoadAnimationFile(L"Data\\Animation\\door.xml"), 1);
  EXPECT_EQ(anim->GetFrameCount(), 3);
  EXPECT_EQ(anim->GetPlayMode(), CSimpleFrameAnim::kStopped);
  EXPECT_EQ(anim->GetPhase(), 0.0f);
  // Frame 0's click mesh lies at x 40, frame 1's at x 80; frame 2 has none.
  EXPECT_EQ(anim->HitTestCurrentFrame(qvxmath::Vec3(40, 0, 0)), 1);
  // Only the click mesh of the frame on show is tested, so frame 1's place misses while frame 0 is
  // shown.
  EXPECT_EQ(anim->HitTestCurrentFrame(qvxmath::Vec3(80, 0, 0)), 0);
  anim->SetPhase(0.5f);
  // A zero step brings the frame index up to the new phase without moving it, even while stopped:
  // 0.5 x 2 + 0.5 = 1.5, frame 1.
  anim->Update(0.0f, nullptr);
  EXPECT_EQ(anim->HitTestCurrentFrame(qvxmath::Vec3(80, 0, 0)), 1);
  anim->SetPhase(1.0f);
  anim->Update(0.0f, nullptr);
  EXPECT_EQ(anim->HitTestCurrentFrame(qvxmath::Vec3(120, 0, 0)), 0);

  for (const wchar_t* bad : {L"Data\\Animation\\missing.xml", L"Data\\Animation\\wrong.xml"}) {
    // A failed load does not keep the earlier animation: the three frames from door.xml are gone
    // after the first bad name.
    EXPECT_EQ(anim->LoadAnimationFile(bad), 0);
    EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, std::wstring(L"Load ") + bad)) << bad;
    EXPECT_EQ(anim->GetFrameCount(), 0);
  }
}

TEST_F(FrameAnim, RenderFrameWithTextureDrawsTheFrameInThatPicture) {
  auto anim = Make(2);
  Drawn();
  anim->RenderFrameWithTexture(L"Data\\Tex\\screen02.png");
  ASSERT_EQ(qvxcore::GetRecordedDraws().size(), 1u);
  EXPECT_EQ(qvxcore::GetRecordedDraws()[0].texture, L"Data\\Tex\\screen02.png");
  // These one-argument overloads answer 1 for success, unlike the Load from an element, where
  // success is 0.
  EXPECT_EQ(anim->Load(0), 1);
  EXPECT_EQ(anim->UnLoad(0), 1);
}

}  // namespace
}  // namespace effecttest
