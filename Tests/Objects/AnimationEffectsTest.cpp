// The model animation object and the model animation list: which play
// call each setting makes, stopping, the idle and click animations.
#include <set>

#include "EffectDataSupport.h"
#include "Objects/AnimObject3D.h"
#include "Objects/ROModelAnimatoinList.h"
#include "qvxgame/ModelAnimation3D.h"
#include "qvxgame/StaticObject3D.h"

namespace effecttest {
namespace {

using AnimationEffects = EffectTest;

// Runs a single animation object, then a list that switches between a still model and several
// animations, both loaded from small property strings. Control goes through Load, then Update with
// seconds, then Render, and results are read from getters or recorded draws. In the list, Update
// picks an idle animation when the wait runs out and goes back to -1, the still model, when it
// ends. PlayClickAnimation starts its animation without waiting for that pick.
TEST_F(AnimationEffects, InfinityChoosesLoopOrOnceAndStopFollowsIt) {
  struct {
    const char* props;
    bool loop;
    bool stopsOnStop0;
  } cases[] = {{"", true, false},
               {"Infinity=\"0\"", false, true},
               {"Blend=\"1\"", true, false},
               {"Infinity=\"0\" Blend=\"1\"", false, true}};
  // Infinity alone decides between looping and playing once, with looping as the default; the two
  // Blend rows expect the same results as the rows without it.
  for (const auto& c : cases) {
    CAnimObject3D bird(mCore.get());
    ASSERT_EQ(
        bird.Load(Props(std::string("NameModel=\"S_Lamp\" NameAnimXml=\"pets.qvxm\" NameAnim=\"Bird\" ") + c.props),
                  L"fx.qvxm", 0),
        0)
        << c.props;
    // This pointer is read again after both Stop calls, so stopping must halt the animation
    // without destroying it.
    qvxgame::CModelAnimation3D* anim = bird.GetAnimation();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsPlay()) << c.props;
    EXPECT_EQ(anim->IsLoop(), c.loop) << c.props;
    EXPECT_EQ(bird.IsState(), 1);
    bird.Stop(0);
    // Stop(0) ends a play-once animation but lets a loop run on; Stop(1) below ends both.
    EXPECT_EQ(anim->IsPlay(), !c.stopsOnStop0) << c.props;
    bird.Stop(1);
    EXPECT_FALSE(anim->IsPlay()) << c.props;
    EXPECT_EQ(bird.IsState(), 2);
  }
}

TEST_F(AnimationEffects, APlayOnceEndsAndTheSceneModelPlacesIt) {
  CAnimObject3D bird(mCore.get());
  ASSERT_EQ(bird.Load(Props("NameModel=\"S_Lamp\" NameAnimXml=\"pets.qvxm\" NameAnim=\"Bird\""), L"fx.qvxm", 0), 0);
  // Load without Infinity has already started a loop, so PlayOnce must replace it, or the
  // animation would still be playing after 1.5 s.
  bird.PlayOnce();
  bird.Update(0.5f, nullptr);
  EXPECT_TRUE(bird.GetAnimation()->IsPlay());
  bird.Render();
  const auto& draws = qvxcore::GetRecordedDraws();
  ASSERT_EQ(draws.size(), 1u);
  // Elements 12 and 14 are the x and z translation. S_Lamp stands at z 40, and the animation has
  // risen 5 after 0.5 s, which gives 45.
  EXPECT_NEAR(draws[0].transform[12], 30.0f, 1e-4);  // S_Lamp's place
  EXPECT_NEAR(draws[0].transform[14], 45.0f, 1e-4);  // and half of the animation's rise
  bird.Update(1.0f, nullptr);
  EXPECT_FALSE(bird.GetAnimation()->IsPlay());
  // Starts an animation that has already ended; 5 s is several times its length, so only a loop
  // can still be playing.
  bird.PlayLoop();
  bird.Update(5.0f, nullptr);
  EXPECT_TRUE(bird.GetAnimation()->IsPlay());
}

TEST_F(AnimationEffects, MissingKeysAndAnimations) {
  struct {
    const char* props;
    long result;
    bool animation;
  } cases[] = {{"NameAnimXml=\"pets.qvxm\" NameAnim=\"Bird\"", kEffectFail, false},
               {"NameModel=\"S_Lamp\" NameAnim=\"Bird\"", kEffectFail, false},
               {"NameModel=\"S_Lamp\" NameAnimXml=\"none.qvxm\" NameAnim=\"Bird\"", kEffectFail, false},
               {"NameModel=\"S_Lamp\" NameAnimXml=\"pets.qvxm\"", 0, false},
               {"NameModel=\"S_Lamp\" NameAnimXml=\"pets.qvxm\" NameAnim=\"Bat\"", kEffectFail, false}};
  for (const auto& c : cases) {
    qvxcore::ClearRecordedDraws();
    CAnimObject3D effect(mCore.get());
    // A missing NameAnim is the one case that loads with 0, though it has no animation either; an
    // unknown name such as Bat fails.
    EXPECT_EQ(effect.Load(Props(c.props), L"fx.qvxm", 0), c.result) << c.props;
    EXPECT_EQ(effect.GetAnimation() != nullptr, c.animation) << c.props;
    // Called after failed loads too, so each of these methods must accept an effect that has no
    // animation.
    effect.Update(0.1f, nullptr);
    effect.Render();
    effect.Stop(1);
    EXPECT_TRUE(qvxcore::GetRecordedDraws().empty()) << c.props;
  }
  EXPECT_TRUE(Logged(L"Load object anim 3d name = S_Lamp"));
}

class AnimationList : public EffectTest {
 protected:
  // T1 and T2 are equal, which fixes the idle wait at 1 s and keeps the timing tests free of
  // chance.
  const TiXmlElement* List(const std::string& anims) {
    return Props("", "<Pos NameModel=\"S_Lamp\"/><Model NameModel=\"S_Still\" T1=\"1\" T2=\"1\"/>" + anims);
  }
};

TEST_F(AnimationList, IdleAnimationsNeverPickTheClickOne) {
  CROModelAnimatoinList list(mCore.get());
  ASSERT_EQ(list.Load(List("<Anim Name=\"Bird\" File=\"Data\\Animation\\pets.qvxm\"/><Anim Name=\"Cat\"/>"
                           "<Anim Name=\"Dog\" Click=\"2\"/>"),
                      L"fx.qvxm", 0),
            0);
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetClickIndex(), 2);
  EXPECT_EQ(list.GetClickMode(), 2);
  std::set<int> chosen;
  int prev = -1;
  // Covers 100 s in steps of 0.05 s against a 1 s wait, enough picks for both idle animations to
  // turn up and for a wrongly picked Dog to show.
  for (int i = 0; i < 2000; ++i) {
    list.Update(0.05f, nullptr);
    if (list.GetCurrent() != -1 && list.GetCurrent() != prev) chosen.insert(list.GetCurrent());
    prev = list.GetCurrent();
  }
  EXPECT_EQ(chosen, (std::set<int>{0, 1}));
  // The Run step plays the click animation at once.
  while (list.GetCurrent() != -1) list.Update(0.05f, nullptr);
  // The loop above has brought the list back to the still model, so index 2 can only come from
  // this call, with no Update between.
  list.PlayClickAnimation();
  EXPECT_EQ(list.GetCurrent(), 2);
  EXPECT_TRUE(list.GetAnimation(2)->IsPlay());
  // The click also sets the idle wait to its full 1 s.
  EXPECT_FLOAT_EQ(list.GetIdleTimer(), 1.0f);
  // The animation plays where "Pos" puts the model.
  qvxcore::ClearRecordedDraws();
  list.Update(0.25f, nullptr);
  list.Render();
  ASSERT_EQ(qvxcore::GetRecordedDraws().size(), 1u);
  EXPECT_NEAR(qvxcore::GetRecordedDraws()[0].transform[12], 30.0f, 1e-3);
  // Dog lasts 0.5 s, so 0.25 s is halfway: 40 from the place plus 5 of rise. The next 0.35 s
  // brings it to 0.6 s, past its end.
  EXPECT_NEAR(qvxcore::GetRecordedDraws()[0].transform[14], 45.0f, 1e-3);
  // When it ends the still model shows again.
  list.Update(0.35f, nullptr);
  EXPECT_EQ(list.GetCurrent(), -1);
  qvxcore::ClearRecordedDraws();
  list.Render();
  ASSERT_EQ(qvxcore::GetRecordedDraws().size(), 1u);
  EXPECT_EQ(qvxcore::GetRecordedDraws()[0].object, list.GetModel());
}

TEST_F(AnimationList, IdleTimingAndStopModes) {
  CROModelAnimatoinList list(mCore.get());
  ASSERT_EQ(list.Load(List("<Anim Name=\"Dog\" File=\"Data\\Animation\\pets.qvxm\" Click=\"2\"/>"), L"fx.qvxm", 0), 0);
  // One animation: the click rule needs more than one, so it plays idly.
  list.Update(0.01f, nullptr);
  // The first pick comes with the first update; there is no wait before it.
  EXPECT_EQ(list.GetCurrent(), 0);
  list.Update(0.5f, nullptr);
  EXPECT_EQ(list.GetCurrent(), -1);
  // The idle time is T1..T2 (1 s) from the pick.
  list.Update(0.98f, nullptr);
  EXPECT_EQ(list.GetCurrent(), -1);
  list.Update(0.05f, nullptr);
  EXPECT_EQ(list.GetCurrent(), 0);
  list.Stop(1);
  EXPECT_FALSE(list.IsStopped());
  list.Stop(2);
  EXPECT_TRUE(list.IsStopped());
  EXPECT_FALSE(list.GetAnimation(0)->IsPlay());
  // Long enough to end Dog and pass the wait in a running list, so an unchanged index shows that
  // Update does nothing once stopped.
  list.Update(5.0f, nullptr);
  EXPECT_EQ(list.GetCurrent(), 0);  // frozen
}

TEST_F(AnimationList, MoreThanTenAnimationsAreAllKept) {
  std::string anims = "<Anim Name=\"Bird\" File=\"Data\\Animation\\pets.qvxm\"/>";
  // Bird takes slot 0, Cat slots 1 to 10 and Dog slot 11, so a limit of ten would lose the click
  // animation.
  for (int i = 1; i < 12; ++i) anims += i == 11 ? "<Anim Name=\"Dog\" Click=\"1\"/>" : "<Anim Name=\"Cat\"/>";
  CROModelAnimatoinList list(mCore.get());
  ASSERT_EQ(list.Load(List(anims), L"fx.qvxm", 0), 0);
  EXPECT_EQ(list.GetCount(), 12);
  EXPECT_EQ(list.GetClickIndex(), 11);
  list.PlayClickAnimation();
  ASSERT_NE(list.GetAnimation(11), nullptr);
  EXPECT_TRUE(list.GetAnimation(11)->IsPlay());
  EXPECT_EQ(list.GetAnimationName(11), L"Dog");
}

TEST_F(AnimationList, PlacedByPosAndEmptySlotsForBadAnimations) {
  CROModelAnimatoinList list(mCore.get());
  ASSERT_EQ(
      list.Load(List("<Anim Name=\"Bat\" File=\"Data\\Animation\\pets.qvxm\"/><Anim Name=\"Cat\"/>"), L"fx.qvxm", 0),
      0);
  EXPECT_EQ(list.GetCount(), 2);
  // Bat is not in the file, but its slot stays as null so that indices keep following the order of
  // the Anim elements.
  EXPECT_EQ(list.GetAnimation(0), nullptr);
  ASSERT_NE(list.GetAnimation(1), nullptr);
  EXPECT_FLOAT_EQ(list.GetModel()->GetPosition3D().x, 30.0f);
  EXPECT_FLOAT_EQ(list.GetAnimation(1)->GetPosition3D().z, 40.0f);
  EXPECT_TRUE(list.GetModel()->GetRender2D());
  std::vector<std::wstring> names = {L"old"};
  // The names passed in are replaced, not added to, and only the still model is reported.
  list.GetModelNames(names);
  EXPECT_EQ(names, std::vector<std::wstring>{L"S_Still"});
  // Choosing the empty slot leaves it chosen and nothing plays.
  for (int i = 0; i < 200; ++i) list.Update(0.05f, nullptr);
  EXPECT_EQ(list.GetCurrent(), 0);
}

}  // namespace
}  // namespace effecttest
