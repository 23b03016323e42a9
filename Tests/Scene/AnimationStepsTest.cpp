// The scene's Run and Stop steps on the model animation, the texture
// scroll and the model animation list of its effect list.
#include <gtest/gtest.h>

#include "Logic/ActionKeywords.h"
#include "Logic/ActionStep.h"
#include "Objects/AnimObject3D.h"
#include "Objects/EffectDataSupport.h"
#include "Objects/ROModelAnimatoinList.h"
#include "Objects/ROMoveTexture.h"
#include "SceneTestSupport.h"
#include "qvxgame/ModelAnimation3D.h"

namespace scenetest {
namespace {

// A scene on a game core: the model animations need its animation-model manager.
class CBackOnCore : public CBaseBack {
 public:
  // The default constructor takes no argument, so the core reaches the base class through this
  // static. It has to be set before a scene is constructed, and the core has to outlive that
  // scene.
  static inline qvxgame::CGameCore* sCore = nullptr;
  CBackOnCore() : CBaseBack(sCore) {}
};

// One object stands for each step type: S_Lamp carries the model animation, S_Vase the texture
// scroll and S_Coin1 the animation list. Run then drives them through the scene's own action
// dispatch.
class AnimationSteps : public SceneData {
 protected:
  void SetUp() override {
    SceneData::SetUp();
    mCore = std::make_unique<qvxgame::CGameCore>();
    // This comes before LoadScene because the scene reads sCore while it is being constructed; set
    // later, the scene would be built on a null core.
    CBackOnCore::sCore = mCore.get();
    testsupport::WriteFile(mDir / "Data/Animation/pets.qvxm", effecttest::AnimationSet());
    testsupport::WriteFile(
        mDir / "Data/Level/Back_form_anim.xml",
        "<Objects>"
        "<Object Type=\"ANIMATION3D\" NameObj=\"S_Lamp\"><Properties NameModel=\"S_Lamp\" NameAnimXml=\"pets.qvxm\" "
        "NameAnim=\"Bird\"/></Object>"
        "<Object Type=\"MOVE_TEXTURE\" NameObj=\"S_Vase\"><Properties NameModel=\"S_Vase\" Vu=\"0.5\"/></Object>"
        "<Object Type=\"MODEL_ANIMATOIN_LIST\" NameObj=\"S_Coin1\"><Properties><Model NameModel=\"S_Coin1\"/>"
        "<Anim Name=\"Bird\" File=\"Data\\Animation\\pets.qvxm\"/><Anim Name=\"Cat\" Click=\"1\"/></Properties>"
        "</Object>"
        "</Objects>");
    std::filesystem::remove(mDir / "Data/Level/Back_form_form.xml");
    mBack = LoadScene<CBackOnCore>(L"Back_form.xml", L"Back_form.xml");
    mBack->Load(0);
    // These pointers are borrowed from the scene and become invalid once mBack is reset.
    mAnim = mBack->GetPointObject<CAnimObject3D>(L"S_Lamp");
    mScroll = mBack->GetPointObject<CROMoveTexture>(L"S_Vase");
    mList = mBack->GetPointObject<CROModelAnimatoinList>(L"S_Coin1");
  }
  void Run(int verb, int type, const std::wstring& name, int i1) {
    SActionStep step;
    step.Verb = verb;
    step.Type = type;
    step.par1 = name;
    step.par_i1 = i1;
    mBack->ExecuteAction(&step, 0, true);
  }

  // The scene goes first because it was constructed on the core; only then are the static cleared
  // and the core destroyed.
  void TearDown() override {
    mBack.reset();
    CBackOnCore::sCore = nullptr;
    mCore.reset();
    SceneData::TearDown();
  }

  std::unique_ptr<qvxgame::CGameCore> mCore;
  std::unique_ptr<CBackOnCore> mBack;
  CAnimObject3D* mAnim = nullptr;
  CROMoveTexture* mScroll = nullptr;
  CROModelAnimatoinList* mList = nullptr;
};

// Here par_i1 picks the way to play: 1 and 3 play once, 2 and 4 loop, and 0 leaves the choice to
// the object's settings.
TEST_F(AnimationSteps, RunAnimationPlaysByParI1AndStopFollowsInfinity) {
  ASSERT_NE(mAnim, nullptr);
  qvxgame::CModelAnimation3D* anim = mAnim->GetAnimation();
  ASSERT_NE(anim, nullptr);
  struct {
    int how;
    bool loop;
  } cases[] = {{1, false}, {2, true}, {3, false}, {4, true}, {0, true}};  // 0 by the settings: Infinity 1
  for (const auto& c : cases) {
    // Stopping first makes sure that a playing animation was started by this case and not left
    // over from the one before.
    anim->Stop(0);
    Run(AV_RUN, AT_ANIMATION, L"S_Lamp", c.how);
    EXPECT_TRUE(anim->IsPlay()) << c.how;
    EXPECT_EQ(anim->IsLoop(), c.loop) << c.how;
  }
  // Other values play nothing.
  anim->Stop(0);
  Run(AV_RUN, AT_ANIMATION, L"S_Lamp", 7);
  EXPECT_FALSE(anim->IsPlay());
  Run(AV_RUN, AT_ANIMATION, L"S_Lamp", 2);
  Run(AV_STOP, AT_ANIMATION, L"S_Lamp", 0);
  EXPECT_TRUE(anim->IsPlay());  // looped forever: Stop 0 leaves it
  Run(AV_STOP, AT_ANIMATION, L"S_Lamp", 1);
  EXPECT_FALSE(anim->IsPlay());
}

TEST_F(AnimationSteps, MoveTextureAndAnimationListSteps) {
  ASSERT_NE(mScroll, nullptr);
  ASSERT_NE(mList, nullptr);
  mScroll->Update(0.5f, nullptr);
  // Run with 1 puts the offset back to 0 and turns the direction to -1. The next half second at Vu
  // 0.5 then gives -1 * 0.5 * 0.5 = -0.25.
  Run(AV_RUN, AT_MOVE_TEXTURE, L"S_Vase", 1);
  EXPECT_FLOAT_EQ(mScroll->GetU(), 0.0f);
  EXPECT_EQ(mScroll->GetDirection(), -1);
  mScroll->Update(0.5f, nullptr);
  EXPECT_FLOAT_EQ(mScroll->GetU(), -0.25f);
  Run(AV_STOP, AT_MOVE_TEXTURE, L"S_Vase", 1);
  EXPECT_EQ(mScroll->GetPlay(), CROMoveTexture::kStopped);

  Run(AV_RUN, AT_ANIMATION_LIST, L"S_Coin1", 0);
  EXPECT_EQ(mList->GetCurrent(), 1);
  EXPECT_TRUE(mList->GetAnimation(1)->IsPlay());
  Run(AV_STOP, AT_ANIMATION_LIST, L"S_Coin1", 2);
  EXPECT_TRUE(mList->IsStopped());
}

// Both names exist in the scene but belong to the other class, so the cast fails and is logged.
// Direction 1 at the end shows that the scroll was left alone.
TEST_F(AnimationSteps, AStepOnAnotherClassIsLoggedAndIgnored) {
  Run(AV_RUN, AT_ANIMATION, L"S_Vase", 1);
  EXPECT_TRUE(Logged(L"Invalid dynamic cast.!!! BackName = Back_form.xml ObjectName = S_Vase"));
  Run(AV_RUN, AT_MOVE_TEXTURE, L"S_Lamp", 0);
  EXPECT_TRUE(Logged(L"Invalid dynamic cast.!!! BackName = Back_form.xml ObjectName = S_Lamp"));
  EXPECT_EQ(mScroll->GetDirection(), 1);
}

}  // namespace
}  // namespace scenetest
