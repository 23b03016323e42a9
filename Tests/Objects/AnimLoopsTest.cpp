// The model loop and the texture loop: which frame shows at chosen times
// forward and backward, the rest between cycles, starting, stopping and
// pausing, the frame-count limits and the colour of the texture loop.
#include <cmath>

#include "FrameEffectTestSupport.h"
#include "Objects/ROAnimModelLoop.h"
#include "Objects/ROAnimTextureLoop.h"
#include "qvxgame/StaticObject3D.h"

namespace effecttest {
namespace {

class AnimLoops : public EffectData {
 protected:
  std::unique_ptr<CROAnimModelLoop> Model(const std::string& keys) {
    auto loop = std::make_unique<CROAnimModelLoop>(nullptr);
    EXPECT_EQ(loop->Load(Props("<Properties NameModel=\"F\" " + keys + "/>"), kModels, 0), 0);
    return loop;
  }
  std::unique_ptr<CROAnimTextureLoop> Texture(const std::string& keys) {
    auto loop = std::make_unique<CROAnimTextureLoop>(nullptr);
    EXPECT_EQ(loop->Load(Props("<Properties " + keys + "/>"), kModels, 0), 0);
    return loop;
  }
  // The frame drawn (1-based, 0 for none) after advancing to each time.
  static std::vector<int> FramesAt(CROAnimModelLoop& loop, const std::vector<float>& times) {
    std::vector<int> out;
    float now = 0.0f;
    for (float t : times) {
      loop.Update(t - now, nullptr);
      now = t;
      out.push_back(loop.GetDrawnFrame() + 1);
    }
    return out;
  }
};

TEST_F(AnimLoops, ModelLoopShowsItsFramesThenRests) {
  struct SCase {
    const char* keys;
    std::vector<float> times;
    std::vector<int> frames;
  } cases[] = {
      // 10 frames a second, a rest of half a second: nothing drawn while resting.
      {"CountKadr=\"10\" CountKadrSek=\"10\" TimeStop=\"0.5\"",
       {0.05f, 0.55f, 0.95f, 1.2f, 1.45f, 1.55f, 1.65f},
       {1, 6, 10, 0, 0, 1, 2}},
      // StopRender holds the last frame through the rest.
      {"CountKadr=\"10\" CountKadrSek=\"10\" TimeStop=\"0.5\" StopRender=\"1\"",
       {0.95f, 1.2f, 1.45f, 1.55f},
       {10, 10, 10, 1}},
      // No rest: straight round.
      {"CountKadr=\"4\" CountKadrSek=\"8\"", {0.1f, 0.3f, 0.45f, 0.55f}, {1, 3, 4, 1}},
      // Backward: from the last frame down to the first.
      {"CountKadr=\"4\" CountKadrSek=\"4\" Napr=\"-1\"", {0.1f, 0.3f, 0.6f, 0.9f, 1.1f}, {4, 3, 2, 1, 4}},
  };
  for (const SCase& c : cases) {
    auto loop = Model(c.keys);
    EXPECT_EQ(FramesAt(*loop, c.times), c.frames) << c.keys;
  }
}

TEST_F(AnimLoops, DrawingFollowsTheFrameShown) {
  auto loop = Model("CountKadr=\"4\" CountKadrSek=\"4\"");
  std::vector<std::wstring> names;
  loop->GetModelNames(names);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"F01", L"F02", L"F03", L"F04"}));
  loop->Update(0.6f, nullptr);
  Drawn();
  loop->Render();
  EXPECT_EQ(Drawn(), std::vector<std::wstring>{L"F03"});
  // Overlay draws the frame twice, as overlays.
  auto overlay = Model("CountKadr=\"4\" CountKadrSek=\"4\" Overlay=\"1\" Alpha=\"0.5\"");
  overlay->Render();
  const auto& draws = qvxcore::GetRecordedDraws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].kind, qvxcore::EDrawKind::Overlay);
  EXPECT_FLOAT_EQ(draws[1].alpha, 0.5f);
}

TEST_F(AnimLoops, StartStopAndPause) {
  // Infinity 0: stopped until started; any Stop then stops and rewinds.
  auto loop = Model("CountKadr=\"4\" CountKadrSek=\"4\" Infinity=\"0\"");
  EXPECT_EQ(loop->Play, CROAnimModelLoop::kStopped);
  loop->Update(0.5f, nullptr);
  EXPECT_EQ(loop->Phase, 0.0f);
  loop->StartLoop(0);
  loop->Update(0.6f, nullptr);
  EXPECT_EQ(loop->GetDrawnFrame(), 2);
  loop->Stop(0);
  EXPECT_EQ(loop->Play, CROAnimModelLoop::kStopped);
  EXPECT_EQ(loop->GetDrawnFrame(), 0);  // still drawn, at the first frame

  // An endless loop: Stop 0 only rewinds, Stop 1 stops; Pause holds.
  auto endless = Model("CountKadr=\"4\" CountKadrSek=\"4\"");
  endless->Update(0.3f, nullptr);
  endless->Stop(0);
  EXPECT_EQ(endless->Play, CROAnimModelLoop::kPlaying);
  EXPECT_EQ(endless->Phase, 0.0f);
  endless->Pause();
  endless->Update(0.3f, nullptr);
  EXPECT_EQ(endless->Phase, 0.0f);
  endless->Stop(1);
  EXPECT_EQ(endless->Play, CROAnimModelLoop::kStopped);

  // StartLoop(1) on a forward loop plays it backward from the last frame down.
  auto back = Model("CountKadr=\"4\" CountKadrSek=\"4\"");
  back->StartLoop(1);
  EXPECT_EQ(back->Napr, -1);
  EXPECT_EQ(FramesAt(*back, {0.1f, 0.4f, 0.6f, 0.9f}), (std::vector<int>{4, 3, 2, 1}));
}

TEST_F(AnimLoops, IndexesOutsideTheFramesDrawNothing) {
  // A backward loop at a forward phase, a forward loop at a backward one.
  struct SCase {
    int napr;
    float phase;
    int frame;
  } cases[] = {{-1, 0.5f, -1}, {-1, 1.0f, -1}, {1, -0.5f, -1}, {-1, -0.5f, 1}, {1, 0.5f, 1}, {1, 0.0f, 0}};
  for (const SCase& c : cases) {
    auto loop = Model("CountKadr=\"4\" CountKadrSek=\"4\" StopRender=\"1\"");
    loop->Napr = c.napr;
    loop->Phase = c.phase;
    EXPECT_EQ(loop->GetDrawnFrame(), c.frame) << c.napr << " " << c.phase;
    loop->Render();
  }
  // 45 frames of which the model file holds 12: the missing slots draw nothing.
  auto many = Model("CountKadr=\"45\" CountKadrSek=\"45\"");
  many->Update(0.5f, nullptr);
  EXPECT_EQ(many->GetDrawnFrame(), -1);
  many->Phase = 0.1f;
  EXPECT_EQ(many->GetDrawnFrame(), 4);
}

TEST_F(AnimLoops, FrameCountsAreBoundedAndNamed) {
  struct SCase {
    const char* keys;
    int count;
    bool warned;
    float speed;
  } cases[] = {
      {"CountKadr=\"100\" CountKadrSek=\"30\"", 60, true, 0.5f},
      {"CountKadr=\"60\"", 60, false, 1.0f},
      {"CountKadr=\"0\" CountKadrSek=\"10\"", 0, false, 1.0f},  // no frames: the speed stays
      {"CountKadrSek=\"10\"", 0, false, 1.0f},
  };
  for (const SCase& c : cases) {
    qvxcore::ClearRecentLogEntries();
    auto loop = Model(c.keys);
    EXPECT_EQ(loop->CountKadr, c.count) << c.keys;
    EXPECT_FLOAT_EQ(loop->Speed, c.speed) << c.keys;
    EXPECT_EQ(qvxcore::LogContains(qvxcore::ELogLevel::Warning, L"only 60 are kept"), c.warned) << c.keys;
    loop->Update(0.3f, nullptr);
    loop->Render();
  }
  // One frame: the bare name.
  auto one = std::make_unique<CROAnimModelLoop>(nullptr);
  ASSERT_EQ(one->Load(Props("<Properties NameModel=\"Single\" CountKadr=\"1\"/>"), kModels, 0), 0);
  ASSERT_NE(one->GetFrameModel(0), nullptr);
  EXPECT_EQ(one->GetFrameModel(0)->GetMesh()->GetName(), L"Single");

  qvxcore::ClearRecentLogEntries();
  auto textures = Texture("CountKadr=\"100\" TextreName=\"Data\\Tex\\screen\" TextreName2=\".png\"");
  EXPECT_EQ(textures->CountKadr, 32);
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Warning, L"only 32 are kept"));
}

TEST_F(AnimLoops, RandomRestBetweenItsBounds) {
  auto loop = Model("CountKadr=\"4\" CountKadrSek=\"4\" TimeStop1=\"1\" TimeStop2=\"3\"");
  for (int cycle = 0; cycle < 20; ++cycle) {
    EXPECT_GE(loop->TimeStop, 1.0f);
    EXPECT_LE(loop->TimeStop, 3.0f);
    loop->Update(loop->TimeStop + 1.01f, nullptr);
  }
  // Rests in phase units: seconds x speed; backward the bounds are negative, so no draw.
  auto back = Model("CountKadr=\"4\" CountKadrSek=\"2\" Napr=\"-1\" TimeStop=\"2\" TimeStop1=\"1\" TimeStop2=\"3\"");
  EXPECT_FLOAT_EQ(back->TimeStop, -1.0f);
  EXPECT_FLOAT_EQ(back->TimeStop2, -1.5f);
}

TEST_F(AnimLoops, TextureLoopStepsItsModelsTexture) {
  auto loop = Texture(
      "NameModel=\"Screen\" CountKadr=\"4\" CountKadrSek=\"4\" TextreName=\"Data\\Tex\\screen\" TextreName2=\".png\" "
      "Color=\"2164260863\" Material=\"MT_ALPHA\"");
  ASSERT_NE(loop->Model, nullptr);
  EXPECT_EQ(loop->GetTextureName(0), L"Data\\Tex\\screen01.png");
  const auto& part = loop->Model->GetMesh()->Parts()[0];
  EXPECT_EQ(part.renderSetting, L"MT_ALPHA");
  // 0x80FFFFFF: white at half alpha in the diffuse, ambient and specular colours.
  EXPECT_NEAR(part.material.Diffuse.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(part.material.Ambient.r, 1.0f);
  EXPECT_NEAR(part.material.Specular.a, 128.0f / 255.0f, 1e-6f);
  loop->SetAlpha(0.5f);
  EXPECT_NEAR(loop->Model->GetMesh()->Parts()[0].material.Diffuse.a, 64.0f / 255.0f, 1e-6f);

  struct SStep {
    float dt;
    int texture;
  } forward[] = {{0.1f, 0}, {0.3f, 1}, {0.25f, 2}, {0.25f, 3}, {0.2f, 0}};
  for (const SStep& s : forward) {
    loop->Update(s.dt, nullptr);
    EXPECT_EQ(loop->GetShownTexture(), s.texture);
    EXPECT_EQ(loop->Model->GetMesh()->Parts()[0].texture, loop->GetTextureName(s.texture));
  }
  // Backward it cycles from the last texture down to the first.
  auto back = Texture("NameModel=\"Screen\" CountKadr=\"4\" CountKadrSek=\"4\" Napr=\"-1\"");
  std::vector<int> shown;
  for (float dt : {0.2f, 0.2f, 0.2f, 0.2f, 0.4f}) {
    back->Update(dt, nullptr);
    shown.push_back(back->GetShownTexture());
  }
  EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0, 3}));
  // Pause holds, Stop 1 stops, and there is no model without a NameModel.
  back->Pause();
  back->Update(0.25f, nullptr);
  EXPECT_EQ(back->GetShownTexture(), 3);
  back->Stop(1);
  EXPECT_EQ(back->Play, CROAnimTextureLoop::kStopped);
  EXPECT_EQ(back->Phase, 0.0f);
  EXPECT_EQ(Texture("CountKadr=\"2\"")->Model, nullptr);
  EXPECT_EQ(Texture("NameModel=\"Nope\"")->Model, nullptr);
}

}  // namespace
}  // namespace effecttest
