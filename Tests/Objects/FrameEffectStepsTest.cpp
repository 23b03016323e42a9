// The scene's "Run" and "Stop" steps on a frame animation ("FrameAnim") and
// a model loop ("AnimModelLoop"), and the same steps on an object of another
// class.
#include "Engine/Render/RenderTestSupport.h"
#include "Logic/ActionKeywords.h"
#include "Logic/ActionStep.h"
#include "Objects/ROAnimModelLoop.h"
#include "Objects/SimpleFrameAnim.h"
#include "Scene/SceneTestSupport.h"

namespace scenetest {
namespace {

// Each test starts from a small scene written to disk and loaded, so a step travels the same path
// as in a level: Run fills an action step, the scene's ExecuteAction finds the object by name, and
// the test reads the resulting state from the object itself. The fixture keeps two typed pointers
// into the scene for that reading. SetUp must write the model, level and animation list before
// loading, and look the objects up after it. Between them the tests cover the parameter of each
// step, and a step type that does not match the object's class.
class FrameEffectSteps : public SceneData {
 protected:
  void SetUp() override {
    SceneData::SetUp();
    using namespace gltftest;
    std::vector<SNode> nodes;
    // The level below places only some of these nodes; S_Anim2 and S_Anim3 enter the scene just as
    // frames named in the animation list.
    for (const char* n : {"B_Back", "S_Anim1", "S_Anim2", "S_Anim3", "S_Loop01", "S_Loop02", "S_Plain"})
      nodes.push_back({n, {QuadXZ(-10, -10, 10, 10, 0)}, {}, ""});
    testsupport::WriteFile(mDir / "Data/Models/fx.qvxm", Build(nodes));
    testsupport::WriteFile(mDir / "Data/Level/Back_fx.xml",
                           "<Level FileRender=\"Data\\Models\\fx.qvxm\" FileTriangle=\"Data\\Models\\room.qvxt\">"
                           "<RenderObject><Object NameModel=\"B_Back\"/><Object NameModel=\"S_Anim1\"/>"
                           "<Object NameModel=\"S_Loop01\"/><Object NameModel=\"S_Plain\"/></RenderObject></Level>");
    // The load calls name only Back_fx.xml; this list carries the same name with _anim added, and
    // its NameObj values tie each effect to an object the level places.
    testsupport::WriteFile(
        mDir / "Data/Level/Back_fx_anim.xml",
        "<Objects>"
        "<Object Type=\"FRAME_ANIM\" NameObj=\"S_Anim1\"><Properties SetFactorSpeed=\"1\">"
        "<Frames FileName=\"Data\\Models\\fx.qvxm\"><F ModelName=\"S_Anim1\"/><F ModelName=\"S_Anim2\"/>"
        "<F ModelName=\"S_Anim3\"/></Frames></Properties></Object>"
        "<Object Type=\"ANIM_MODEL_LOOP\" NameObj=\"S_Loop01\"><Properties NameModel=\"S_Loop\" CountKadr=\"2\" "
        "CountKadrSek=\"2\" Infinity=\"0\"/></Object>"
        "</Objects>");
    mBack = LoadScene(L"Back_fx.xml", L"Back_fx.xml");
    mBack->Load(0);
    mAnim = mBack->GetPointObject<CSimpleFrameAnim>(L"S_Anim1");
    mLoop = mBack->GetPointObject<CROAnimModelLoop>(L"S_Loop01");
    // Entries logged while loading must not count towards what a test expects from its steps.
    qvxcore::ClearRecentLogEntries();
  }
  void Run(int verb, int type, const std::wstring& name, int i1) {
    SActionStep step;
    step.Verb = verb;
    step.Type = type;
    step.par1 = name;
    step.par_i1 = i1;
    mBack->ExecuteAction(&step, 0, true);
  }

  rendertest::SRecording mRender;
  // Declared after mRender, so the scene is destroyed first, while the recording render system
  // still exists.
  std::unique_ptr<CRecordingBack> mBack;
  // This pointer and mLoop point into mBack's objects and are not owned here; a failed lookup
  // shows up in the tests' null checks.
  CSimpleFrameAnim* mAnim = nullptr;
  CROAnimModelLoop* mLoop = nullptr;
};

TEST_F(FrameEffectSteps, RunAndStopReachTheFrameAnimation) {
  ASSERT_NE(mAnim, nullptr);
  // Run 0 and 1 restart at an end of the range, 0 forwards from phase 0 and 1 backwards from phase
  // 1, while 2 to 5 keep the phase at 0.5. Stop 1 jumps to phase 1, Stop 2 to phase 0, and Stop 0
  // freezes the animation where it is.
  struct SCase {
    int verb, parameter;
    float phaseBefore;
    int mode;
    float phase;
  } cases[] = {
      {AV_RUN, 0, 0.5f, CSimpleFrameAnim::kForwardOnce, 0.0f}, {AV_RUN, 1, 0.5f, CSimpleFrameAnim::kBackwardOnce, 1.0f},
      {AV_RUN, 2, 0.5f, CSimpleFrameAnim::kLoop, 0.5f},        {AV_RUN, 3, 0.5f, CSimpleFrameAnim::kUpDown, 0.5f},
      {AV_RUN, 4, 0.5f, CSimpleFrameAnim::kForwardOnce, 0.5f}, {AV_RUN, 5, 0.5f, CSimpleFrameAnim::kLoop, 0.5f},
      {AV_RUN, 6, 0.5f, CSimpleFrameAnim::kStopped, 0.5f},  // no such operation
      {AV_STOP, 1, 0.5f, CSimpleFrameAnim::kStopped, 1.0f},    {AV_STOP, 2, 0.5f, CSimpleFrameAnim::kStopped, 0.0f},
      {AV_STOP, 0, 0.5f, CSimpleFrameAnim::kStopped, 0.5f},
  };
  for (const SCase& c : cases) {
    // Clears the mode left by the previous row. Without it the row for parameter 6 would still see
    // the loop started by parameter 5 and not kStopped. The phase is set afterwards so that
    // stopping cannot disturb it.
    mAnim->StopAnim(0);
    mAnim->SetPhase(c.phaseBefore);
    Run(c.verb, AT_FRAME_ANIM, L"S_Anim1", c.parameter);
    EXPECT_EQ(mAnim->GetPlayMode(), c.mode) << c.verb << " " << c.parameter;
    EXPECT_FLOAT_EQ(mAnim->GetPhase(), c.phase) << c.verb << " " << c.parameter;
  }
}

TEST_F(FrameEffectSteps, RunAndStopReachTheModelLoop) {
  ASSERT_NE(mLoop, nullptr);
  EXPECT_EQ(mLoop->Play, CROAnimModelLoop::kStopped);  // Infinity 0: waits for its step
  Run(AV_RUN, AT_ANIM_MODEL_LOOP, L"S_Loop01", 1);
  EXPECT_EQ(mLoop->Play, CROAnimModelLoop::kPlaying);
  EXPECT_EQ(mLoop->Napr, -1);
  // An update of 0.25 moves Phase by 0.25, with the sign taken from Napr, hence -0.25.
  mBack->UpdateObjects(0.25f);
  EXPECT_FLOAT_EQ(mLoop->Phase, -0.25f);
  Run(AV_STOP, AT_ANIM_MODEL_LOOP, L"S_Loop01", 0);
  EXPECT_EQ(mLoop->Play, CROAnimModelLoop::kStopped);
  EXPECT_EQ(mLoop->Phase, 0.0f);
  // Running again with 0 after the backward run shows that the direction is set anew by the step
  // and not kept from before.
  Run(AV_RUN, AT_ANIM_MODEL_LOOP, L"S_Loop01", 0);
  EXPECT_EQ(mLoop->Napr, 1);
}

TEST_F(FrameEffectSteps, AStepOnAnotherClassIsLoggedAndIgnored) {
  ASSERT_NE(mAnim, nullptr);
  ASSERT_NE(mLoop, nullptr);
  // An object of the wrong class logs the failed cast, but a name that is not in the scene,
  // S_None, does not log this message.
  struct SCase {
    int verb, type;
    const wchar_t* name;
    bool logged;
  } cases[] = {
      {AV_RUN, AT_FRAME_ANIM, L"S_Loop01", true},     {AV_STOP, AT_FRAME_ANIM, L"S_Plain", true},
      {AV_RUN, AT_ANIM_MODEL_LOOP, L"S_Anim1", true}, {AV_STOP, AT_ANIM_MODEL_LOOP, L"S_Plain", true},
      {AV_RUN, AT_FRAME_ANIM, L"S_None", false},      {AV_STOP, AT_ANIM_MODEL_LOOP, L"S_None", false},
  };
  for (const SCase& c : cases) {
    // S_Plain appears in two rows with the same message, so an entry from the first could
    // otherwise satisfy the second.
    qvxcore::ClearRecentLogEntries();
    Run(c.verb, c.type, c.name, 1);
    EXPECT_EQ(Logged(L"Invalid dynamic cast.!!! BackName = Back_fx.xml ObjectName = " + std::wstring(c.name)), c.logged)
        << c.name;
  }
  // Parameter 1 would have left these objects running backwards had a mismatched step got through.
  EXPECT_EQ(mAnim->GetPlayMode(), CSimpleFrameAnim::kStopped);
  EXPECT_EQ(mLoop->Play, CROAnimModelLoop::kStopped);
}

}  // namespace
}  // namespace scenetest
