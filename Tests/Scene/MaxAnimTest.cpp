// The animation player of a scene's effect list: its source (cache or XML),
// its states and speeds driven by the scene's steps, following a target, and
// drawn as an entry's truncation mask before the entry itself.
#include <gtest/gtest.h>

#include <cstring>

#include "Logic/ActionKeywords.h"
#include "Logic/ActionStep.h"
#include "Objects/MaxAnim.h"
#include "SceneTestSupport.h"
#include "qvxgame/StaticObject3D.h"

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

// 61 samples at 30 a second (2 s): x = 10 per frame, turning a quarter about
// the view axis by the end, fading from 1 to 0.5.
std::string LampExport() {
  std::string s =
      "<MaxAnimation><SceneInfo frameRate=\"30\" ticksPerFrame=\"160\"/><Node name=\"Lamp\">"
      "<Samples count=\"61\">";
  for (int i = 0; i <= 60; ++i) {
    const float a = 1.5707964f * float(i) / 60.0f;
    // Direction (cos, 0, sin) and up (0, 1, 0), written with y and z swapped.
    s += "<S v=\"0 0 0 " + std::to_string(std::cos(a)) + " " + std::to_string(std::sin(a)) + " 0 0 0 1 " +
         std::to_string(10 * i) + " 0 0\"/>";
  }
  return s +
         "</Samples><Controller name=\"Lamp Visibility\"><Keys><Key t=\"0\" v=\"1\"/><Key t=\"9600\" v=\"0.5\"/>"
         "</Keys></Controller></Node></MaxAnimation>";
}

void Put(std::string& b, const void* p) { b.append(static_cast<const char*>(p), 4); }

// A two-frame cache: x from 500 to 700 in 1 s.
std::string LampCache() {
  std::string b;
  const int32_t head[4] = {2, 1, 160, 0};
  for (int32_t v : head) Put(b, &v);
  const float duration = 1.0f;
  Put(b, &duration);
  for (int f = 0; f < 2; ++f) {
    const float fields[16] = {500.0f + 200.0f * float(f), 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0};
    b.append(reinterpret_cast<const char*>(fields), sizeof fields);
  }
  const int32_t none = 0;
  Put(b, &none);
  return b;
}

class MaxAnimScene : public SceneData {
 protected:
  void SetUp() override {
    SceneData::SetUp();
    testsupport::WriteFile(mDir / "Data/Animation/lamp.xml", LampExport());
    // S_Lamp plays the XML; S_Vase's export is missing; S_Zasvet is read
    // from its cache.
    Write(
        "<Object Type=\"MAX_ANIM\" NameObj=\"S_Lamp\"><Properties NameModel=\"S_Lamp\">"
        "<Anim FileAnim=\"Data\\Animation\\lamp.xml\" NameAnim=\"Lamp\"/></Properties></Object>"
        "<Object Type=\"MAX_ANIM\" NameObj=\"S_Vase\"><Properties NameModel=\"S_Vase\">"
        "<Anim FileAnim=\"Data\\Animation\\none.xml\" NameAnim=\"Lamp\"/></Properties></Object>");
  }
  void Write(const std::string& objects) {
    testsupport::WriteFile(mDir / "Data/Level/Back_form_anim.xml", "<Objects>" + objects + "</Objects>");
    std::filesystem::remove(mDir / "Data/Level/Back_form_form.xml");
    mBack = LoadScene(L"Back_form.xml", L"Back_form.xml");
    mBack->Load(0);
    mAnim = mBack->GetPointObject<CMaxAnim>(L"S_Lamp");
  }
  void Run(const SActionStep& s) {
    SActionStep step = s;
    mBack->ExecuteAction(&step, 0, true);
  }
  void Advance(float seconds) {
    for (float t = 0.0f; t + 0.125f <= seconds + 1e-4f; t += 0.125f) mBack->UpdateObjects(0.125f);
  }
  int Drawn(qvxcore::EDrawKind kind) {
    int n = 0;
    for (const auto& d : qvxcore::GetRecordedDraws()) n += d.kind == kind && d.object == mAnim->GetModel();
    return n;
  }

  std::unique_ptr<CRecordingBack> mBack;
  CMaxAnim* mAnim = nullptr;
};

TEST_F(MaxAnimScene, LoadsTheExportOrFailsWithTheListsMessage) {
  ASSERT_NE(mAnim, nullptr);
  EXPECT_NE(mAnim->GetModel(), nullptr);
  EXPECT_EQ(mAnim->GetData().FrameCount(), 61);
  EXPECT_FALSE(mAnim->IsFromCache());
  EXPECT_FLOAT_EQ(mAnim->GetDuration(), 2.0f);
  EXPECT_EQ(mAnim->GetState(), CMaxAnim::kStopped);
  EXPECT_TRUE(Logged(L"Load object MaxAnim name = S_Vase"));
  EXPECT_EQ(mBack->GetPointObject<CMaxAnim>(L"S_Vase"), nullptr);
}

TEST_F(MaxAnimScene, TheCacheWinsUnlessItIsShort) {
  const std::string props =
      "<Object Type=\"MAX_ANIM\" NameObj=\"S_Lamp\"><Properties NameModel=\"S_Lamp\">"
      "<Anim FileAnim=\"Data\\Animation\\lamp.xml\" NameAnim=\"Lamp\"/></Properties></Object>";
  const std::string cache = LampCache();
  testsupport::WriteFile(mDir / "Data/Animation/lamp.Lamp.anim", cache);
  Write(props);
  ASSERT_NE(mAnim, nullptr);
  EXPECT_TRUE(mAnim->IsFromCache());
  EXPECT_EQ(mAnim->GetData().FrameCount(), 2);
  mAnim->PlayOnceAndHold();
  EXPECT_FLOAT_EQ(mAnim->GetPosition().x, 500.0f);
  // One byte short: logged, and the XML is read instead.
  testsupport::WriteFile(mDir / "Data/Animation/lamp.Lamp.anim", cache.substr(0, cache.size() - 1));
  Write(props);
  ASSERT_NE(mAnim, nullptr);
  EXPECT_FALSE(mAnim->IsFromCache());
  EXPECT_EQ(mAnim->GetData().FrameCount(), 61);
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Warning, L"lamp.Lamp.anim is short or damaged"));
}

TEST_F(MaxAnimScene, ACacheNameOutsideTheDataFolderIsNotRead) {
  testsupport::WriteFile(mDir / "Data/Animation/up.xml", LampExport());
  Write(
      "<Object Type=\"MAX_ANIM\" NameObj=\"S_Lamp\"><Properties NameModel=\"S_Lamp\">"
      "<Anim FileAnim=\"Data\\Animation\\up.xml\" NameAnim=\"..\\..\\..\\x\"/></Properties></Object>");
  ASSERT_NE(mAnim, nullptr);
  EXPECT_FALSE(mAnim->IsFromCache());
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Warning, L"is outside the data folder"));
}

struct SPlayCase {
  int mode;
  float after;
  int state;
  float x;  // the target's x
  bool drawn;
};

TEST_F(MaxAnimScene, PlayModesRunStopAndHold) {
  ASSERT_NE(mAnim, nullptr);
  qvxgame::CStaticObject3D* model = mAnim->GetModel();
  const SPlayCase cases[] = {
      {0, 0.0f, CMaxAnim::kPlayOnce, 0.0f, true},    // the first frame at once
      {0, 1.0f, CMaxAnim::kPlayOnce, 300.0f, true},  // half-way
      {0, 2.25f, CMaxAnim::kStopped, 0.0f, false},   // back to frame 0, hidden
      {1, 2.5f, CMaxAnim::kLoop, 150.0f, true},      // wrapped round
      {2, 2.5f, CMaxAnim::kShowLast, 600.0f, true},  // holds the last frame
      {3, 0.0f, CMaxAnim::kShowLast, 600.0f, true},  // jumps there
      {7, 0.0f, CMaxAnim::kShowLast, 600.0f, true},  // an unknown mode changes nothing
  };
  for (const SPlayCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " after " << c.after);
    Run(Step(AV_RUN, AT_MAX_ANIM, L"S_Lamp", L"", c.mode));
    Advance(c.after);
    EXPECT_EQ(mAnim->GetState(), c.state);
    EXPECT_NEAR(model->GetPosition3D().x, c.x, 0.01f);
    EXPECT_NEAR(mAnim->GetPosition().x, c.x, 0.01f);
    qvxcore::ClearRecordedDraws();
    mAnim->Render();
    EXPECT_EQ(Drawn(qvxcore::EDrawKind::Normal) > 0, c.drawn);
  }
  Run(Step(AV_STOP, AT_MAX_ANIM, L"S_Lamp"));
  EXPECT_EQ(mAnim->GetState(), CMaxAnim::kStopped);
}

TEST_F(MaxAnimScene, FramesBlendPositionTurnAndAlpha) {
  ASSERT_NE(mAnim, nullptr);
  qvxgame::CStaticObject3D* model = mAnim->GetModel();
  mAnim->SetAlpha(0.5f);
  mAnim->PlayOnce();
  Advance(1.0f);
  // Frame 30: half the fade, an eighth turn.
  EXPECT_NEAR(mAnim->GetFrameAlpha(), 0.75f, 1e-3f);
  EXPECT_NEAR(model->GetAlpha(), 0.375f, 1e-3f);
  EXPECT_NEAR(model->GetDirection3D().x, 0.7071f, 1e-3f);
  EXPECT_NEAR(model->GetDirection3D().z, 0.7071f, 1e-3f);
  // Between samples the values are blended.
  mAnim->PlayOnce();
  mBack->UpdateObjects(0.05f);  // frame 1.5
  EXPECT_NEAR(mAnim->GetPosition().x, 15.0f, 0.05f);
}

TEST_F(MaxAnimScene, SpeedRotateAlwaysVisibleAndOverlayKeys) {
  Write(
      "<Object Type=\"MAX_ANIM\" NameObj=\"S_Lamp\"><Properties NameModel=\"S_Lamp\">"
      "<Anim FileAnim=\"Data\\Animation\\lamp.xml\" NameAnim=\"Lamp\" Speed=\"2\" Rotate=\"0\" AlwaysVisible=\"1\""
      " OverlayAlpha=\"0.005\"/></Properties></Object>");
  ASSERT_NE(mAnim, nullptr);
  qvxgame::CStaticObject3D* model = mAnim->GetModel();
  // Always visible: drawn before any play, at its file placement.
  qvxcore::ClearRecordedDraws();
  mAnim->Render();
  EXPECT_EQ(Drawn(qvxcore::EDrawKind::Normal), 1);
  EXPECT_NEAR(model->GetPosition3D().x, 380.0f, 0.01f);
  // Speed 2: the 2-second animation ends after 1 s; Rotate 0 keeps the turn.
  mAnim->PlayOnceAndHold();
  Advance(0.5f);
  EXPECT_NEAR(model->GetPosition3D().x, 300.0f, 0.01f);
  EXPECT_NEAR(model->GetDirection3D().x, 1.0f, 1e-4f);
  Advance(0.5f);
  EXPECT_EQ(mAnim->GetState(), CMaxAnim::kShowLast);
  // The end frame's orientation is set even so.
  EXPECT_NEAR(model->GetDirection3D().z, 1.0f, 1e-4f);
  // Stopping shows frame 0; an overlay alpha of 0.005 draws no overlay.
  mAnim->StopAnim();
  EXPECT_EQ(mAnim->GetState(), CMaxAnim::kStopped);
  EXPECT_NEAR(model->GetPosition3D().x, 0.0f, 0.01f);
  qvxcore::ClearRecordedDraws();
  mAnim->Render();
  EXPECT_EQ(Drawn(qvxcore::EDrawKind::Normal), 1);
  EXPECT_EQ(Drawn(qvxcore::EDrawKind::Overlay), 0);
}

TEST_F(MaxAnimScene, TooFewFramesOrNoDurationNeverHang) {
  testsupport::WriteFile(mDir / "Data/Animation/one.xml",
                         "<MaxAnimation><Node name=\"N\"><Samples count=\"1\"><S v=\"1 0 0 0 1 0 0 0 1 5 0 0\"/>"
                         "</Samples></Node></MaxAnimation>");
  Write(
      "<Object Type=\"MAX_ANIM\" NameObj=\"S_Lamp\"><Properties NameModel=\"S_Lamp\">"
      "<Anim FileAnim=\"Data\\Animation\\one.xml\" NameAnim=\"N\"/></Properties></Object>"
      "<Object Type=\"MAX_ANIM\" NameObj=\"S_Vase\"><Properties NameModel=\"S_Vase\">"
      "<Anim FileAnim=\"Data\\Animation\\one.xml\" NameAnim=\"Nobody\"/></Properties></Object>");
  ASSERT_NE(mAnim, nullptr);
  EXPECT_FLOAT_EQ(mAnim->GetDuration(), 0.0f);
  mAnim->PlayLoop();
  mBack->UpdateObjects(1e6f);  // a zero duration: no frame pair, no endless wrap
  EXPECT_EQ(mAnim->GetState(), CMaxAnim::kLoop);
  mAnim->JumpToEnd();  // one frame: it is the last
  EXPECT_NEAR(mAnim->GetPosition().x, 5.0f, 1e-4f);
  CMaxAnim* empty = mBack->GetPointObject<CMaxAnim>(L"S_Vase");
  ASSERT_NE(empty, nullptr);
  const float x = empty->GetModel()->GetPosition3D().x;
  empty->JumpToEnd();  // no frames: nothing moves
  empty->PlayLoop();
  mBack->UpdateObjects(0.5f);
  EXPECT_FLOAT_EQ(empty->GetModel()->GetPosition3D().x, x);
}

TEST_F(MaxAnimScene, RunAttachesTheTargetNamedBySecondParameter) {
  ASSERT_NE(mAnim, nullptr);
  auto* coin = mBack->GetPointObject<qvxgame::CBaseGeometryObject>(L"S_Coin1");
  Run(Step(AV_RUN, AT_MAX_ANIM, L"S_Lamp", L"S_Coin1", 2));
  EXPECT_EQ(mAnim->GetTarget(), coin);
  Advance(1.0f);
  EXPECT_NEAR(coin->GetPosition3D().x, 300.0f, 0.01f);
  // A target that is not there leaves the old one and still plays.
  Run(Step(AV_RUN, AT_MAX_ANIM, L"S_Lamp", L"S_Missing", 0));
  EXPECT_EQ(mAnim->GetTarget(), coin);
  EXPECT_EQ(mAnim->GetState(), CMaxAnim::kPlayOnce);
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
  EXPECT_EQ(Drawn(qvxcore::EDrawKind::Truncate), 0);  // stopped: the mask draws nothing

  Run(Step(AV_RUN, AT_MAX_ANIM, L"S_Lamp", L"", 1));
  qvxcore::ClearRecordedDraws();
  mBack->RenderObjects(false);
  EXPECT_EQ(Drawn(qvxcore::EDrawKind::Truncate), 1);

  // par_i1 other than 1 names a static model mask instead.
  Run(Step(AV_ADD, AT_TRUNCATE_ALPHA, L"S_Coin1", L"B_Back", 0));
  EXPECT_NE(coin->TruncateMask, nullptr);
}

}  // namespace
}  // namespace scenetest
