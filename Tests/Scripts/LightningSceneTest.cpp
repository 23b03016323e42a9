// The lightning scene: the three bolts flicker only once the scripts start
// them, drawn with the background flash at the anchor; the skip runs the
// scene's final action whether or not the flicker runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "Levels/Level_4_MG2.h"
#include "ScriptTestSupport.h"
#include "qvxcore/Mesh.h"
#include "qvxcore/Random.h"
#include "qvxgame/StaticObject3D.h"

namespace {

class LightningScene : public scripttest::ScriptScene {
 protected:
  void SetUp() override {
    ScriptScene::SetUp();
    mLevel = Load<CLevel_4_MG2>("Back_4_MG2.xml", {{"A_PuhLetaet_03", "", -250, 270},
                                                   {"A_Fon", "", 0, 0, 1280, 960},
                                                   {"A_Molniya_01", "", -300, 60},
                                                   {"A_Molniya_02", "", 0, 60},
                                                   {"A_Molniya_03", "", 300, 60},
                                                   {"A_effectOskolki1", "", 0, -150},
                                                   {"A_effectOskolki2", "", 300, -150}});
    qvxcore::SRand(7);
  }
  SBackObject& Anchor() { return *mLevel->GetEntry(mLevel->GetObjectIndex(L"A_PuhLetaet_03")); }
  // What the anchor's drawing drew, as the objects drawn.
  std::vector<const void*> DrawAnchor() {
    qvxcore::ClearRecordedDraws();
    mLevel->RenderObject(Anchor());
    std::vector<const void*> drawn;
    for (const auto& d : qvxcore::GetRecordedDraws()) drawn.push_back(d.object);
    return drawn;
  }
  static bool Drew(const std::vector<const void*>& drawn, const void* object) {
    return std::find(drawn.begin(), drawn.end(), object) != drawn.end();
  }

  std::unique_ptr<scripttest::CRecording<CLevel_4_MG2>> mLevel;
};

TEST_F(LightningScene, NothingFlickersBeforeTheStartAndTheSceneStartStopsIt) {
  Start(*mLevel);
  EXPECT_EQ(Anchor().CustomRender, 1);
  ASSERT_NE(mLevel->Flicker.bolts[0], nullptr);
  ASSERT_NE(mLevel->Flicker.flash, nullptr);
  EXPECT_EQ(mLevel->Flicker.glows[0], nullptr);
  EXPECT_NE(mLevel->Flicker.glows[2], nullptr);
  for (int i = 0; i < 30; ++i) {
    Frame(*mLevel);
    const auto drawn = DrawAnchor();
    EXPECT_EQ(drawn.size(), 1u);  // only the anchor itself
  }
  mLevel->RunAction(L"B4_MG2_start_molnii", 0, nullptr, -1);
  ASSERT_TRUE(mLevel->Flicker.active);
  Frames(*mLevel, 10);
  Start(*mLevel);
  EXPECT_FALSE(mLevel->Flicker.active);
  EXPECT_EQ(DrawAnchor().size(), 1u);
}

// Lit periods last 0.1 to 0.167 of a timer unit burnt at 6 per second, dark
// ones 0.3 to 0.5; the flash shows in exactly the frames with a lit bolt.
TEST_F(LightningScene, BoltsFlickerIndependentlyAndTheFlashFollowsThem) {
  Start(*mLevel);
  mLevel->RunAction(L"B4_MG2_start_molnii", 0, nullptr, -1);
  int litFrames = 0, darkFrames = 0;
  for (int i = 0; i < 600; ++i) {
    Frame(*mLevel);
    const auto& f = mLevel->Flicker;
    bool anyLit = false;
    for (float t : f.timers) {
      EXPECT_TRUE(t == 0.0f || (t > 0.0f && t <= 0.1667f) || (t < 0.0f && t >= -0.5f)) << t;
      anyLit = anyLit || t > 0.0f;
    }
    EXPECT_EQ(f.flashing, anyLit) << "frame " << i;
    const auto drawn = DrawAnchor();
    EXPECT_EQ(Drew(drawn, f.flash), anyLit);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(Drew(drawn, f.bolts[b]), f.timers[b] > 0.0f);
    // The glows are drawn all the while the flicker runs.
    EXPECT_TRUE(Drew(drawn, f.glows[1]));
    (anyLit ? litFrames : darkFrames)++;
  }
  EXPECT_GT(litFrames, 30);
  EXPECT_GT(darkFrames, 30);
}

TEST_F(LightningScene, TheSkipRunsTheFinalActionStartedOrNot) {
  Start(*mLevel);
  EXPECT_EQ(mLevel->RunAction(L"a_skip", 0, nullptr, -1), 1);
  EXPECT_EQ(mLevel->Count(L"a_final_L4MG2"), 1);
  mLevel->RunAction(L"B4_MG2_start_molnii", 0, nullptr, -1);
  mLevel->RunAction(L"A_SKIP", 0, nullptr, -1);
  EXPECT_EQ(mLevel->Count(L"a_final_L4MG2"), 2);
}

TEST_F(LightningScene, MissingObjectsAreSimplyNotDrawn) {
  auto bare = Load<CLevel_4_MG2>("Back_4_MG2b.xml", {{"A_PuhLetaet_03", "", -250, 270}, {"A_Molniya_02", "", 0, 60}});
  Start(*bare);
  bare->RunAction(L"B4_MG2_start_molnii", 0, nullptr, -1);
  for (int i = 0; i < 120; ++i) {
    Frame(*bare);
    qvxcore::ClearRecordedDraws();
    bare->RenderObject(*bare->GetEntry(bare->GetObjectIndex(L"A_PuhLetaet_03")));
    EXPECT_LE(qvxcore::GetRecordedDraws().size(), 2u);
  }
}

}  // namespace
