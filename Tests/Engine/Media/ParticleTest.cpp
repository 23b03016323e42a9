// Particle emission and removal counts, emitter states, the emitter list and
// effect files.
#include <gtest/gtest.h>

#include <memory>

#include "ParticleEngine/ParticleEffect.h"
#include "Support/TestSupport.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/Random.h"
#include "qvxgame/BaseGeometryObject.h"
#include "qvxgame/BaseParamInitEmiter.h"
#include "qvxgame/ParticleStateManager.h"
#include "qvxgame/ParticleSystem.h"

using namespace qvxgame;

namespace {

// Gives each test its own directory with an emitter list and effect files, makes it the current
// directory and loads the list into mList. The tests then build systems and effects on that list
// and step them by hand, so counts can be worked out from rate, burst size and lifetime.
class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed keeps the random choices the same from run to run.
    qvxcore::SRand(7);
    // The list holds deliberate oddities: "bad" has values out of range, the last entry has no
    // name, and "smoke" carries an extra attribute, LifeMax2, that must not stop the load.
    testsupport::WriteFile(mDir / "Data/Particles/Emiters.xml",
                           "<Emiters>\n"
                           " <Emiter Name=\"part_find_sel\" Texture=\"A_ZonaBlesk.tga\" Rate=\"4\" Count=\"2\""
                           " LifeMin=\"0.5\" LifeMax=\"0.5\" SpeedMin=\"10\" SpeedMax=\"20\"/>\n"
                           " <Emiter Name=\"smoke\" Rate=\"10\" Count=\"1\" LifeMin=\"1\" LifeMax=\"1\" Duration=\"1\""
                           " Gravity=\"0 0 50\" LifeMax2=\"x\"/>\n"
                           " <Emiter Name=\"bad\" Rate=\"-5\" Count=\"99999\" LifeMin=\"2\" LifeMax=\"1\"/>\n"
                           " <Emiter Texture=\"noname.tga\"/>\n"
                           "</Emiters>\n");
    // The first emitter takes its values from the list through Base and adds an offset. The second
    // is defined in place and begins 0.5 s into the effect.
    testsupport::WriteFile(
        mDir / "Data/Particles/HINT.xml",
        "<Effect Duration=\"1\">\n"
        " <Emiter Base=\"part_find_sel\" Offset=\"10 0 0\"/>\n"
        " <Emiter Name=\"late\" Rate=\"2\" Count=\"1\" LifeMin=\"0.25\" LifeMax=\"0.25\" Start=\"0.5\"/>\n"
        "</Effect>\n");
    testsupport::WriteFile(mDir / "Data/Particles/empty.xml", "<Effect/>");
    // The load below uses a relative path, so the directory has to be switched first.
    mGuard = std::make_unique<testsupport::CCurrentDirGuard>(mDir.Path());
    ASSERT_EQ(mList.LoadFromXml(L"Data\\Particles\\Emiters.xml"), 1);
  }

  // Steps in frames of 1/60 s, rounded to a whole number of frames: 0.25 s is 15 updates.
  static void Run(CParticleSystem& s, double seconds) {
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) s.Update(1.0f / 60, nullptr);
  }

  // Members are destroyed in reverse order, so the directory guard goes before the directory it
  // was made from.
  testsupport::CTempDir mDir{"media-particles"};
  std::unique_ptr<testsupport::CCurrentDirGuard> mGuard;
  CParticleStateManager mList;
};

TEST_F(ParticleTest, EmitterListLoadsAndClampsValues) {
  EXPECT_EQ(mList.GetCount(), 3);  // the entry without Name is skipped
  // Names are found without regard to case. The negative rate becomes 0, the count is cut to 1000,
  // and a maximum life below the minimum ends up equal to it.
  const SEmiterInfo* bad = mList.Find(L"BAD");
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->rate, 0.0f);
  EXPECT_EQ(bad->count, 1000);
  EXPECT_EQ(bad->lifeMax, bad->lifeMin);
  CParticleStateManager other;
  testsupport::WriteFile(mDir / "broken.xml", "<Emiters><Emiter Name=");
  testsupport::WriteFile(mDir / "wrong.xml", "<Sounds/>");
  // Cut-off XML, a wrong root element and a missing file are all answered with 0, where a good
  // file gives 1.
  EXPECT_EQ(other.LoadFromXml(L"broken.xml"), 0);
  EXPECT_EQ(other.LoadFromXml(L"wrong.xml"), 0);
  EXPECT_EQ(other.LoadFromXml(L"Data\\Particles\\nothere.xml"), 0);
}

TEST_F(ParticleTest, GlintCycleEmitsStopsAndEnds) {
  CParticleSystem system(&mList);
  system.Init(1000);
  CBaseParamInitEmiter p;
  p.mName = L"part_find_sel";
  p.mRenderSetting = L"MT_PARTICLE_GAME";
  p.mArea = qvxmath::Rect2(-16, -16, 16, 16);
  // These two take the place of the list's own rate of 4 and count of 2. The lifetime of 0.5 s
  // still comes from the list.
  p.mParam2 = 8;  // bursts per second
  p.mParam3 = 5;  // particles per burst
  p.mPosition = qvxmath::Vec3(0, 90, 0);
  int id = system.AddEmiter(p, 0.0f);
  ASSERT_GT(id, 0);
  // Stopped before the first update, so not even the first burst gets out.
  ASSERT_TRUE(system.SetEmiterState(id, EMITER_STOP, 0));
  Run(system, 1.0);
  EXPECT_EQ(system.GetParticleCount(), 0);  // idle

  ASSERT_TRUE(system.SetEmiterState(id, EMITER_EMIT, 0));
  // An update of zero length still emits the burst that is due at the start.
  system.Update(0.0f, nullptr);
  EXPECT_EQ(system.GetParticleCount(), 5);  // the first burst at once
  // At 8 bursts a second one comes every 0.125 s, so bursts at 0, 0.125 and 0.25 s make 15
  // particles.
  Run(system, 0.25);                        // two more bursts; the first ones live 0.5 s
  EXPECT_EQ(system.GetParticleCount(id), 15);
  // After 1 s the bursts from 0.625, 0.75, 0.875 and 1 s are alive, 4 * 5 = 20. The one from 0.5 s
  // has just used up its life.
  Run(system, 0.75);  // 8 bursts a second, each particle lives 0.5 s
  EXPECT_EQ(system.GetParticleCount(id), 20);

  // Stopping ends new bursts but lets living particles run out, which takes at most 0.5 s. The
  // emitter itself stays and can be started again.
  system.SetEmiterState(id, EMITER_STOP, 0);
  Run(system, 0.6);
  EXPECT_EQ(system.GetParticleCount(), 0);
  EXPECT_TRUE(system.HasEmiter(id));

  // End with a fade: its particles die out, then it is gone.
  system.SetEmiterState(id, EMITER_EMIT, 0);
  Run(system, 0.2);
  system.SetEmiterState(id, EMITER_END, 1);
  EXPECT_GT(system.GetParticleCount(), 0);
  EXPECT_EQ(system.GetEmiterState(id), EMITER_END);
  // The call succeeds because the emitter still exists, yet the end is final. Once the last
  // particle has died the id is unknown and the same call returns false.
  EXPECT_TRUE(system.SetEmiterState(id, EMITER_EMIT, 0));  // stays ending
  Run(system, 0.6);
  EXPECT_EQ(system.GetParticleCount(), 0);
  EXPECT_FALSE(system.HasEmiter(id));
  EXPECT_FALSE(system.SetEmiterState(id, EMITER_EMIT, 0));
}

TEST_F(ParticleTest, EndAtOnceAndSingleBurstAndStartTime) {
  CParticleSystem system(&mList);
  // A capacity of 0 selects the default of 4096.
  system.Init(0);
  EXPECT_EQ(system.GetCapacity(), 4096);
  int a = system.AddEmiter(*mList.Find(L"part_find_sel"), qvxmath::Vec3(), 0.0f);
  Run(system, 0.3);
  ASSERT_GT(system.GetParticleCount(a), 0);
  // With 0 as last argument the end is immediate: particles and emitter are gone without another
  // update.
  system.SetEmiterState(a, EMITER_END, 0);
  EXPECT_EQ(system.GetParticleCount(), 0);
  EXPECT_EQ(system.GetEmiterCount(), 0);

  // The taken-piece sparkle: one burst after its start time, then it ends itself.
  CBaseParamInitEmiter s;
  s.mName = L"pm_fv_part1";  // not in the list: defaults (life 1 s)
  s.mParam3 = 1;
  s.mParam7 = 2;
  // The second argument is the start time on the system's clock. Nothing shows at 0.9 s and one
  // particle at 1.1 s. Born at about 1 s with a life of 1 s, it is dead by 2.2 s, and its emitter
  // is removed with it.
  int b = system.AddEmiter(s, 1.0f);
  Run(system, 0.9);
  EXPECT_EQ(system.GetParticleCount(b), 0);
  Run(system, 0.2);
  EXPECT_EQ(system.GetParticleCount(b), 1);
  Run(system, 0.5);
  EXPECT_EQ(system.GetParticleCount(b), 1);  // one burst only
  Run(system, 0.6);
  EXPECT_FALSE(system.HasEmiter(b));
}

TEST_F(ParticleTest, CapacityDurationMotionAndDrawRecord) {
  CParticleSystem small(&mList);
  // By 0.4 s two bursts of two are due. There is room for three, so the fourth particle is
  // dropped.
  small.Init(3);
  small.AddEmiter(*mList.Find(L"part_find_sel"), qvxmath::Vec3(), 0.0f);
  Run(small, 0.4);
  EXPECT_EQ(small.GetParticleCount(), 3);

  CParticleSystem system(&mList);
  system.Init(100);
  int id = system.AddEmiter(*mList.Find(L"smoke"), qvxmath::Vec3(0, 0, 0), 0.0f);
  Run(system, 2.1);  // emits for 1 s (10 particles), each lives 1 s
  EXPECT_EQ(system.GetParticleCount(), 0);
  // An emitter whose Duration has run out goes to the stopped state and is not removed, so its id
  // can be set to emit again below.
  EXPECT_EQ(system.GetEmiterState(id), EMITER_STOP);
  system.SetEmiterState(id, EMITER_EMIT, 0);
  system.Update(0.5f, nullptr);
  system.Update(0.1f, nullptr);
  ASSERT_GT(system.GetParticleCount(), 0);
  // Particles born in the last step have had no time to gain speed, so only those older than 0.05
  // s are checked.
  for (const auto& p : system.GetParticles())
    if (p.age > 0.05f) EXPECT_GT(p.velocity.z, 0.0f);  // gravity pulls up

  system.SetAlpha(0.5f);
  system.Render();
  ASSERT_EQ(system.GetDrawLog().size(), 1u);
  EXPECT_EQ(system.GetDrawLog()[0].particles, system.GetParticleCount());
  EXPECT_FLOAT_EQ(system.GetDrawLog()[0].alpha, 0.5f);
  // Stop(1) empties the system at once but keeps the emitter, so Play and a zero-length update
  // bring a burst. Clear drops the emitters as well.
  system.Stop(1);
  EXPECT_EQ(system.GetParticleCount(), 0);
  system.Play(0);
  system.Update(0.0f, nullptr);
  EXPECT_GT(system.GetParticleCount(), 0);
  system.Clear();
  EXPECT_EQ(system.GetEmiterCount(), 0);
}

TEST_F(ParticleTest, SceneParticleObjectLoadsFromProperties) {
  TiXmlDocument doc;
  ASSERT_TRUE(doc.Parse("<P><Properties Emiter=\"smoke\" X=\"5\" Play=\"1\"/><Properties Emiter=\"none\"/></P>"));
  CParticleSystem system(&mList);
  EXPECT_EQ(system.Load(doc.RootElement()->FirstChildElement(), L"", 0), 0);
  system.Update(0.0f, nullptr);
  ASSERT_EQ(system.GetParticleCount(), 1);
  // The update had zero length, so the particle is still exactly where it was born.
  EXPECT_FLOAT_EQ(system.GetParticles()[0].position.x, 5.0f);
  // Load refuses an emitter name that is not in the list, unlike AddEmiter with a parameter
  // record, which falls back to defaults. A missing element is refused too. Failures are negative,
  // success is 0.
  EXPECT_LT(system.Load(doc.RootElement()->ChildElements()[1].get(), L"", 0), 0);
  EXPECT_LT(system.Load(nullptr, L"", 0), 0);
}

TEST_F(ParticleTest, EffectRunsItsDurationOrForever) {
  ParticleEngine::CParticleEffect effect(&mList);
  qvxmath::Mat4 m;
  qvxmath::Mat4Identity(m);
  // Element 12 is the x translation, in the last row of the matrix.
  m.m[12] = 100;
  // The path works with or without ".xml". The second argument chooses between one run (0) and
  // endless repetition (1).
  ASSERT_TRUE(effect.LoadEffect(L"Data\\Particles\\HINT", 0, &m, 11));
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_FLOAT_EQ(effect.GetPosition3D().x, 100.0f);
  effect.Update(0.0f, nullptr);
  ASSERT_EQ(effect.GetSystem().GetParticleCount(), 2);
  EXPECT_FLOAT_EQ(effect.GetSystem().GetParticles()[0].position.x, 110.0f);  // offset from the place
  // 24 frames are 0.4 s, so two bursts of two are alive and "late" has not begun.
  for (int i = 0; i < 24; ++i) effect.Update(1.0f / 60, nullptr);
  EXPECT_EQ(effect.GetSystem().GetParticleCount(), 4);  // bursts at 0 and 0.25 s
  // At 0.6 s the burst from 0 s is dead and those from 0.25 and 0.5 s make 4. The late emitter
  // adds its first particle at 0.5 s.
  for (int i = 0; i < 12; ++i) effect.Update(1.0f / 60, nullptr);
  EXPECT_EQ(effect.GetSystem().GetParticleCount(), 4 + 1);  // the first died; the late emitter has begun
  // This passes 1 s, the effect's Duration. Playing ends, but the last particles need the frames
  // after it to die.
  for (int i = 0; i < 30; ++i) effect.Update(1.0f / 60, nullptr);
  EXPECT_FALSE(effect.IsPlaying());
  for (int i = 0; i < 60; ++i) effect.Update(1.0f / 60, nullptr);
  EXPECT_EQ(effect.GetSystem().GetParticleCount(), 0);

  ParticleEngine::CParticleEffect forever(&mList);
  ASSERT_TRUE(forever.LoadEffect(L"Data\\Particles\\HINT.xml", 1, nullptr, 11));
  // 300 frames cover five runs of 1 s. Each run has two emitters, so a limit of 4 leaves room for
  // the current run and one that is dying out.
  for (int i = 0; i < 300; ++i) forever.Update(1.0f / 60, nullptr);
  EXPECT_TRUE(forever.IsPlaying());
  EXPECT_GT(forever.GetSystem().GetParticleCount(), 0);
  EXPECT_LE(forever.GetSystem().GetEmiterCount(), 4);  // old runs' emitters are gone
  forever.Stop(1);
  EXPECT_EQ(forever.GetSystem().GetParticleCount(), 0);
  forever.Start(1);
  EXPECT_TRUE(forever.IsPlaying());
}

TEST_F(ParticleTest, SynchronisedEffectMovesOnlyWhenDrawn) {
  ParticleEngine::CParticleEffect effect(&mList);
  ASSERT_TRUE(effect.LoadEffect(L"Data\\Particles\\HINT", 1, nullptr, 11));
  effect.SetSinhronizeUpdateRender(true);
  // In this mode Update just saves up the time, here 30 / 60 = 0.5 s, and Render spends it in one
  // go. The tolerance covers the rounding of 30 float additions.
  for (int i = 0; i < 30; ++i) effect.Update(1.0f / 60, nullptr);
  EXPECT_EQ(effect.GetSystem().GetParticleCount(), 0);
  EXPECT_FLOAT_EQ(effect.GetTime(), 0.0f);
  effect.Render();
  EXPECT_NEAR(effect.GetTime(), 0.5f, 1e-4f);
  EXPECT_GT(effect.GetSystem().GetParticleCount(), 0);
}

TEST_F(ParticleTest, BadEffectFilesAreRefused) {
  ParticleEngine::CParticleEffect effect(&mList);
  // Refused in turn: a missing file, an effect with no emitters, and a file whose root is not
  // Effect.
  EXPECT_FALSE(effect.LoadEffect(L"Data\\Particles\\nothere", 0, nullptr, 11));
  EXPECT_FALSE(effect.LoadEffect(L"Data\\Particles\\empty", 0, nullptr, 11));
  EXPECT_FALSE(effect.LoadEffect(L"Data\\Particles\\Emiters.xml", 0, nullptr, 11));
  EXPECT_FALSE(effect.IsPlaying());
  // Updating and drawing an effect that holds nothing must simply return.
  effect.Update(0.1f, nullptr);
  effect.Render();
  TiXmlDocument doc;
  ASSERT_TRUE(doc.Parse("<Properties Infinity=\"1\"/>"));
  EXPECT_LT(effect.Load(doc.RootElement(), L"", 0), 0);
}

// The offsets go into elements 12 to 14, the last row, because points are row vectors multiplied
// from the left.
qvxmath::Mat4 Translation(float x, float y, float z) {
  qvxmath::Mat4 m;
  qvxmath::Mat4Identity(m);
  m.m[12] = x;
  m.m[13] = y;
  m.m[14] = z;
  return m;
}

// A scene holds its objects as base pointers and finds their kinds by cast.
TEST_F(ParticleTest, SystemWorksThroughTheSceneObjectBase) {
  // The object is also deleted through the base pointer, which requires a virtual destructor in
  // CBaseObject.
  std::unique_ptr<CBaseObject> owned = std::make_unique<CParticleSystem>(&mList);
  CBaseObject* object = owned.get();
  auto* geometry = dynamic_cast<CBaseGeometryObject*>(object);
  auto* system = dynamic_cast<CParticleSystem*>(object);
  ASSERT_NE(geometry, nullptr);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(dynamic_cast<ParticleEngine::CParticleEffect*>(object), nullptr);

  // The scene loader's call: properties and the scene's model file.
  TiXmlDocument doc;
  ASSERT_TRUE(doc.Parse("<Properties Emiter=\"part_find_sel\" Y=\"3\" Play=\"1\"/>"));
  EXPECT_EQ(object->Load(doc.RootElement(), std::wstring(L"scene.qvxm"), 0), 0);
  EXPECT_TRUE(object->GetName().empty());  // the string is a file, not a name
  EXPECT_EQ(object->Load(doc.RootElement(), 0), 0);
  EXPECT_EQ(system->GetEmiterCount(), 1);  // a second load replaces the first
  // This overload answers 1 and leaves the loaded emitter alone, as the two particles below show.
  EXPECT_EQ(object->Load(0), 1);
  EXPECT_EQ(object->Update(0.0f, nullptr), 0);
  ASSERT_EQ(system->GetParticleCount(), 2);

  geometry->SetWorldMatrix3D(Translation(0, 0, 5));
  object->SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(object->GetAlpha(), 0.5f);
  EXPECT_EQ(object->Render(), 0);
  ASSERT_EQ(system->GetDrawLog().size(), 1u);
  EXPECT_FLOAT_EQ(system->GetDrawLog()[0].alpha, 0.5f);
  EXPECT_FLOAT_EQ(system->GetDrawLog()[0].transform.m[14], 5.0f);
  // A hidden object adds no draw record, so the log still holds the one from before.
  object->SetVisible(0);
  EXPECT_EQ(object->GetVisible(), 0);
  object->Render();
  EXPECT_EQ(system->GetDrawLog().size(), 1u);

  object->Stop(1);
  EXPECT_EQ(system->GetParticleCount(), 0);
  // Half a second at 4 bursts a second would bring new particles if the emitter were still
  // running.
  object->Update(0.5f, nullptr);
  EXPECT_EQ(system->GetParticleCount(), 0);  // stopped, not only emptied
  // Release drops the emitters and puts alpha, visibility and world matrix back to their defaults,
  // so nothing of the old setup carries over to a later load.
  object->Release(0);
  EXPECT_EQ(system->GetEmiterCount(), 0);
  EXPECT_FLOAT_EQ(object->GetAlpha(), 1.0f);
  EXPECT_EQ(object->GetVisible(), 1);
  EXPECT_FLOAT_EQ(geometry->GetWorldMatrix3D().m[14], 0.0f);
}

TEST_F(ParticleTest, EffectWorksThroughTheSceneObjectBase) {
  std::unique_ptr<CBaseObject> owned = std::make_unique<ParticleEngine::CParticleEffect>(&mList);
  CBaseObject* object = owned.get();
  auto* geometry = dynamic_cast<CBaseGeometryObject*>(object);
  auto* effect = dynamic_cast<ParticleEngine::CParticleEffect*>(object);
  ASSERT_NE(geometry, nullptr);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(dynamic_cast<CParticleSystem*>(object), nullptr);

  TiXmlDocument doc;
  ASSERT_TRUE(doc.Parse("<Properties Path=\"Data\\Particles\\HINT\" Infinity=\"1\"/>"));
  EXPECT_EQ(object->Load(doc.RootElement(), std::wstring(L"scene.qvxm"), 0), 0);
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_TRUE(effect->IsInfinite());

  // Moving the effect through the base moves its emitters.
  geometry->SetPosition3D(50, 0, 0);
  // The emitter's own offset is added to the effect's position, 50 + 10 = 60.
  object->Update(0.0f, nullptr);
  ASSERT_EQ(effect->GetSystem().GetParticleCount(), 2);
  for (const auto& p : effect->GetSystem().GetParticles()) EXPECT_FLOAT_EQ(p.position.x, 60.0f);
  // Particles already born stay where they are. Those from the next burst start at 150 + 10 = 160.
  geometry->AddPositionX3D(100);
  // Steps until the next burst changes the count, due 0.25 s after the first. The limit of 60
  // frames keeps the loop from hanging if no burst comes.
  int frames = 0;
  while (effect->GetSystem().GetParticleCount() == 2 && frames++ < 60) object->Update(1.0f / 60, nullptr);
  int fresh = 0;
  // An age below 0.02 s picks the particles of the last frame. At a speed of at most 20 they move
  // no more than 20 / 60 = 0.33 in that time, within the 0.5 allowed. Counting them guards against
  // a loop that checks nothing.
  for (const auto& p : effect->GetSystem().GetParticles())
    if (p.age < 0.02f) {
      ++fresh;
      EXPECT_NEAR(p.position.x, 160.0f, 0.5f);
    }
  EXPECT_EQ(fresh, 2);

  // Looks and matrices reach the particles.
  geometry->SetWorldMatrix3D(Translation(0, 0, 5));
  // The effect draws through an inner particle system, so matrix, alpha and visibility set on the
  // effect have to be handed on to it.
  EXPECT_FLOAT_EQ(effect->GetSystem().GetWorldMatrix3D().m[14], 5.0f);
  object->SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(object->GetAlpha(), 0.25f);
  EXPECT_EQ(object->Render(), 0);
  ASSERT_FALSE(effect->GetSystem().GetDrawLog().empty());
  EXPECT_FLOAT_EQ(effect->GetSystem().GetDrawLog().back().alpha, 0.25f);
  EXPECT_FLOAT_EQ(effect->GetSystem().GetDrawLog().back().transform.m[14], 5.0f);
  const size_t draws = effect->GetSystem().GetDrawLog().size();
  object->SetVisible(0);
  EXPECT_EQ(object->GetVisible(), 0);
  object->Render();
  EXPECT_EQ(effect->GetSystem().GetDrawLog().size(), draws);

  object->Stop(1);
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_EQ(effect->GetSystem().GetParticleCount(), 0);
  // Release unloads the effect and resets its position as well as the look of the inner system.
  object->Release(0);
  EXPECT_FALSE(effect->IsLoaded());
  EXPECT_FLOAT_EQ(geometry->GetPosition3D().x, 0.0f);
  EXPECT_FLOAT_EQ(effect->GetSystem().GetAlpha(), 1.0f);
  EXPECT_EQ(effect->GetSystem().GetVisible(), 1);
}

}  // namespace
