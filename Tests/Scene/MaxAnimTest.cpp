// The model animation of a scene's effect list: played, stopped and held by
// the scene's steps, following a target, and drawn as an entry's
// truncation mask before the entry itself.
#include <gtest/gtest.h>

#include "Logic/ActionKeywords.h"
#include "Logic/ActionStep.h"
#include "Objects/MaxAnim.h"
#include "SceneTestSupport.h"

namespace scenetest {
namespace {

SActionStep Step(int verb, int type, const std::wstring& p1, const std::wstring& p2 = L"", int i1 = 0) {
  SActionStep s;
  s.Verb = verb;
  s.Type = type;
  s.par1 = p1;
  s.par2 = p2;
  s.par_i1 = i1;
  return s;
}

class MaxAnimScene : public SceneData {
 protected:
  void SetUp() override {
    SceneData::SetUp();
    // S_Lamp is the animation; S_Coin1 is the entry it masks.
    testsupport::WriteFile(
        mDir / "Data/Level/Back_form_anim.xml",
        "<Objects>"
        "<Object Type=\"MAX_ANIM\" NameObj=\"S_Lamp\"><Properties NameModel=\"S_Lamp\" Time=\"2\"/></Object>"
        "<Object Type=\"MAX_ANIM\" NameObj=\"S_Vase\"><Properties NameModel=\"S_Nothing\"/></Object>"
        "</Objects>");
    std::filesystem::remove(mDir / "Data/Level/Back_form_form.xml");
    mBack = LoadScene(L"Back_form.xml", L"Back_form.xml");
    mBack->Load(0);
    mAnim = mBack->GetPointObject<CMaxAnim>(L"S_Lamp");
  }
  void Run(const SActionStep& s) {
    SActionStep step = s;
    mBack->ExecuteAction(&step, 0, true);
  }
  int Truncated() {
    int n = 0;
    for (const auto& d : qvxcore::GetRecordedDraws()) n += d.kind == qvxcore::EDrawKind::Truncate;
    return n;
  }

  std::unique_ptr<CRecordingBack> mBack;
  CMaxAnim* mAnim = nullptr;
};

TEST_F(MaxAnimScene, LoadsItsModelOrFailsAsTheListSays) {
  ASSERT_NE(mAnim, nullptr);
  EXPECT_NE(mAnim->GetModel(), nullptr);
  EXPECT_FLOAT_EQ(mAnim->GetLength(), 2.0f);
  EXPECT_FALSE(mAnim->IsShown());  // stopped and not set to stay visible
  // A model the file does not hold fails the load with the type's message.
  EXPECT_TRUE(Logged(L"Load object MaxAnim name = S_Vase"));
  EXPECT_EQ(mBack->GetPointObject<CMaxAnim>(L"S_Vase"), nullptr);
}

struct SPlayCase {
  int mode;
  float after;
  bool playing, shown;
  float time;
};

TEST_F(MaxAnimScene, PlayModesRunStopAndHold) {
  ASSERT_NE(mAnim, nullptr);
  const SPlayCase cases[] = {
      {0, 1.0f, true, true, 1.0f},    // once: still playing half-way
      {0, 2.5f, false, false, 2.0f},  // once: stopped at the end, not shown
      {1, 2.5f, true, true, 0.5f},    // loop: wraps round
      {2, 2.5f, false, true, 2.0f},   // once and hold the last frame
      {3, 0.0f, false, true, 2.0f},   // jump to the last frame
  };
  for (const SPlayCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " after " << c.after);
    Run(Step(AV_RUN, AT_MAX_ANIM, L"S_Lamp", L"", c.mode));
    for (float t = 0.0f; t + 0.25f <= c.after + 1e-4f; t += 0.25f) mBack->UpdateObjects(0.25f);
    EXPECT_EQ(mAnim->IsPlaying(), c.playing);
    EXPECT_EQ(mAnim->IsShown(), c.shown);
    EXPECT_NEAR(mAnim->GetTime(), c.time, 1e-4f);
  }
  Run(Step(AV_STOP, AT_MAX_ANIM, L"S_Lamp"));
  EXPECT_FALSE(mAnim->IsPlaying());
  EXPECT_FALSE(mAnim->IsShown());
}

TEST_F(MaxAnimScene, RunAttachesTheTargetNamedBySecondParameter) {
  ASSERT_NE(mAnim, nullptr);
  Run(Step(AV_RUN, AT_MAX_ANIM, L"S_Lamp", L"S_Coin1", 1));
  EXPECT_EQ(mAnim->GetTarget(), mBack->GetPointObject<qvxgame::CBaseGeometryObject>(L"S_Coin1"));
  EXPECT_TRUE(mAnim->IsPlaying());
  // A target that is not there leaves the old one and still plays.
  Run(Step(AV_RUN, AT_MAX_ANIM, L"S_Lamp", L"S_Missing", 0));
  EXPECT_EQ(mAnim->GetTarget(), mBack->GetPointObject<qvxgame::CBaseGeometryObject>(L"S_Coin1"));
  // Steps on a name that is no animation change nothing and do not crash.
  Run(Step(AV_RUN, AT_MAX_ANIM, L"S_Coin1", L"", 1));
  Run(Step(AV_STOP, AT_MAX_ANIM, L"S_Missing"));
}

TEST_F(MaxAnimScene, TruncateAlphaDrawsTheAnimationAsTheEntrysMaskWhileItShows) {
  ASSERT_NE(mAnim, nullptr);
  Run(Step(AV_ADD, AT_TRUNCATE_ALPHA, L"S_Coin1", L"S_Lamp", 1));
  const SBackObject* coin = mBack->GetEntry(2);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->TruncateAnim, mAnim);
  EXPECT_EQ(coin->TruncateMask, nullptr);

  qvxcore::ClearRecordedDraws();
  mBack->RenderObjects(false);
  EXPECT_EQ(Truncated(), 0);  // stopped: the mask draws nothing

  Run(Step(AV_RUN, AT_MAX_ANIM, L"S_Lamp", L"", 1));
  qvxcore::ClearRecordedDraws();
  mBack->RenderObjects(false);
  EXPECT_EQ(Truncated(), 1);

  // par_i1 other than 1 names a static model mask instead.
  Run(Step(AV_ADD, AT_TRUNCATE_ALPHA, L"S_Coin1", L"B_Back", 0));
  EXPECT_NE(coin->TruncateMask, nullptr);
}

}  // namespace
}  // namespace scenetest
