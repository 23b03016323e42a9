// Entering and leaving a scene: the effect list, the form, the path objects.
#include "SceneTestSupport.h"

#include "ParticleEngine/ParticleEffect.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/StaticObject3D.h"

using namespace scenetest;

TEST_F(SceneData, EffectListMakesReplacesAndSkipsAsWritten) {
  auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
  auto* oldCoin3 = back->GetEntry(8)->Object;
  ASSERT_NE(oldCoin3, nullptr);
  EXPECT_EQ(back->Load(0), 1);
  EXPECT_EQ(back->EffectsLoaded, 1);

  // ROTATE keeps the model and sets the turn.
  SBackObject* backEntry = back->GetEntry(0);
  EXPECT_NE(dynamic_cast<qvxgame::CStaticObject3D*>(backEntry->Object), nullptr);
  EXPECT_FLOAT_EQ(backEntry->RotateSpeed, 1.0f);
  EXPECT_EQ(backEntry->OwnsObject, 1);

  // Two effects on one entry: the second replaces the first ("fire" in any case).
  auto* coin1 = dynamic_cast<CTestEffect*>(back->GetEntry(6)->Object);
  ASSERT_NE(coin1, nullptr);
  EXPECT_EQ(coin1->Tag, L"second");
  EXPECT_EQ(coin1->SceneFile, L"Data\\Models\\room.qvxm");
  EXPECT_EQ(coin1->Loads, 1);  // the visit's Load(flags)
  EXPECT_EQ(back->GetEntry(6)->OwnsObject, 0);

  // A failed load leaves no object and logs the type's message.
  EXPECT_EQ(back->GetEntry(7)->Object, nullptr);
  EXPECT_TRUE(Logged(L"Load object fire name = S_Coin2"));
  // A name in another case is not the entry's; an unknown type and a type
  // whose class is not built change nothing, the latter with a warning.
  EXPECT_TRUE(Logged(L"No find object s_coin3."));
  EXPECT_TRUE(
      qvxcore::LogContains(qvxcore::ELogLevel::Warning, L"Effect type MORFING is not available. name = S_Coin3"));
  // The tree draws S_Coin3 itself: the static model is gone.
  EXPECT_NE(dynamic_cast<CTestTree*>(back->GetEntry(9)->Object), nullptr);
  EXPECT_EQ(back->GetEntry(8)->Object, nullptr);
  EXPECT_EQ(back->GetEntry(8)->NeedsModel, 0);
  // No Properties: the entry keeps its model.
  EXPECT_NE(dynamic_cast<qvxgame::CStaticObject3D*>(back->GetEntry(11)->Object), nullptr);
  EXPECT_EQ(CTestEffect::sAlive, 2);

  // Leaving deletes the effects; entering again makes them anew, and the
  // tree's model stays removed.
  back->UnLoad(0);
  EXPECT_EQ(CTestEffect::sAlive, 0);
  EXPECT_EQ(back->EffectsLoaded, 0);
  EXPECT_EQ(back->GetEntry(6)->Object, nullptr);
  EXPECT_NE(back->GetEntry(0)->Object, nullptr);
  back->Load(0);
  EXPECT_EQ(CTestEffect::sAlive, 2);
  EXPECT_EQ(back->GetEntry(8)->Object, nullptr);
  back.reset();
  EXPECT_EQ(CTestEffect::sAlive, 0);
}

TEST_F(SceneData, TypedAccessAndClassToggles) {
  auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
  back->Load(0);
  EXPECT_NE(back->GetPointObject<CTestEffect>(L"S_Coin1"), nullptr);
  EXPECT_NE(back->GetPointObject<qvxgame::CBaseGeometryObject>(L"S_Coin1"), nullptr);
  qvxcore::ClearRecentLogEntries();
  EXPECT_EQ(back->GetPointObject<CTestEffect>(L"S_Coin2"), nullptr);  // no object: silent
  EXPECT_EQ(back->GetPointObject<CTestEffect>(L"S_Nothing"), nullptr);
  EXPECT_EQ(qvxcore::GetRecentLogEntries().size(), 0u);
  EXPECT_EQ(back->GetPointObject<CTestTree>(L"S_Coin1"), nullptr);
  EXPECT_TRUE(Logged(L"Invalid dynamic cast.!!! BackName = Back_test.xml ObjectName = S_Coin1"));

  EXPECT_NE(back->GetStaticObject(L"S_Vase"), nullptr);
  EXPECT_EQ(back->GetStaticObject(L"S_Coin1"), nullptr);
  EXPECT_TRUE(Logged(L"Модель S_Coin1 не является CStaticObject3D"));
  EXPECT_EQ(back->GetTriangleObject(L"T_Vase"), back->GetEntry(1)->Triangle);
  EXPECT_EQ(back->GetTriangleObject(L"T_Missing"), nullptr);  // entry without click area: silent
  EXPECT_EQ(back->GetTriangleObject(L"T_None"), nullptr);
  EXPECT_TRUE(Logged(L"Тешка T_None не найдена."));

  EXPECT_TRUE(back->EffectTypeToggle(L"fire", 1));
  EXPECT_EQ(back->GetEntry(6)->DebugHidden, 1);
  EXPECT_EQ(back->GetEntry(9)->DebugHidden, 0);  // a tree is not a fire
  EXPECT_TRUE(back->EffectTypeToggle(L"not_static", 1));
  EXPECT_EQ(back->GetEntry(9)->DebugHidden, 1);
  EXPECT_EQ(back->GetEntry(1)->DebugHidden, 0);
  EXPECT_TRUE(back->EffectTypeToggle(L"not_static", 0));
  EXPECT_FALSE(back->EffectTypeToggle(L"derevo", 1));
}

TEST_F(SceneData, KeywordTableKeepsItsOrderAndWords) {
  const auto& types = GetEffectTypes();
  ASSERT_EQ(types.size(), 31u);
  EXPECT_EQ(types.front().Keyword, L"FIRE");
  EXPECT_EQ(types[12].Keyword, L"ROTATE");
  EXPECT_FALSE(types[12].Creates);
  EXPECT_EQ(types[17].Keyword, L"MODEL_ANIMATOIN_LIST");
  EXPECT_EQ(types.back().Keyword, L"MORFING");
  EXPECT_EQ(FindEffectType(L"particle_effect")->FailMessage, L"Load object particle effecto name = %s");
  EXPECT_TRUE(FindEffectType(L"VIDEO_OBJ")->IsVideo);
  EXPECT_EQ(FindEffectType(L"ROTAT"), nullptr);
  int withNames = 0;
  for (const SEffectType& t : types) withNames += t.ModelNames;
  EXPECT_EQ(withNames, 7);
  EXPECT_FALSE(SetEffectFactory(L"ROTATE", nullptr, nullptr));
}

TEST_F(SceneData, EngineEffectsStandInEntriesAndFailAsTheirLoadSays) {
  testsupport::WriteFile(mDir / "Data/Level/Back_form_anim.xml",
                         "<Objects>"
                         "<Object Type=\"PARTICLE\" NameObj=\"S_Lamp\"><Properties/></Object>"
                         "<Object Type=\"VIDEO_OBJ\" NameObj=\"S_Vase\"><Properties File=\"none.ogv\"/></Object>"
                         "<Object Type=\"PARTICLE_EFFECT\" NameObj=\"S_Coin1\"><Properties fPosT=\"1\"/></Object>"
                         "</Objects>");
  std::filesystem::remove(mDir / "Data/Level/Back_form_form.xml");
  auto back = LoadScene(L"Back_form.xml", L"Back_form.xml");
  back->Load(0);
  EXPECT_TRUE(Logged(L"Load object particle name = S_Lamp"));
  EXPECT_TRUE(Logged(L"Load object video name = S_Vase"));
  // Flags are set whether or not the load worked.
  EXPECT_EQ(back->GetEntry(1)->IsVideo, 1);
  EXPECT_EQ(back->GetEntry(1)->Render2D, 1);
  EXPECT_EQ(back->GetEntry(1)->Object, nullptr);
  // fPosT without Path loads nothing and fails nothing.
  EXPECT_NE(back->GetPointObject<ParticleEngine::CParticleEffect>(L"S_Coin1"), nullptr);
  back->UpdateObjects(0.1f);
  back->RenderObjects(false);
}

TEST_F(SceneData, FormChildrenTakeTheirEntriesAndStayTheForms) {
  auto back = LoadScene(L"Back_form.xml", L"Back_form.xml");
  auto* lamp = back->GetEntry(3)->Object;
  back->Load(0);
  // The coin's effect was made, then replaced by the form's sprite and
  // disposed of; the vase binds through its click-area name.
  EXPECT_EQ(CTestEffect::sAlive, 0);
  const SBackObject* coin = back->GetEntry(2);
  ASSERT_NE(coin->Object, nullptr);
  EXPECT_EQ(coin->Object, back->Form->GetChild(L"coin"));
  EXPECT_EQ(coin->FormBound, 1);
  EXPECT_EQ(coin->FollowsView, 0);
  EXPECT_EQ(back->GetEntry(1)->Object, back->Form->GetChild(L"vase"));
  // A model the form lists keeps its own object.
  EXPECT_EQ(back->GetEntry(3)->Object, lamp);
  EXPECT_EQ(back->GetEntry(3)->FollowsView, 0);
  EXPECT_EQ(back->GetEntry(3)->FormBound, 0);
  // The path follows the form's child.
  ASSERT_EQ(back->PathObjects.size(), 1u);
  EXPECT_EQ(back->PathObjects[0].Path.GetTracks()[0].objects[0], coin->Object);

  // Leaving never deletes the form's children; the next visit binds again.
  back->UnLoad(0);
  EXPECT_EQ(back->GetEntry(2)->Object, nullptr);
  EXPECT_TRUE(back->PathObjects[0].Path.GetTracks()[0].objects.empty());
  back->Load(0);
  EXPECT_EQ(back->GetEntry(2)->Object, back->Form->GetChild(L"coin"));
  EXPECT_EQ(back->PathObjects[0].Path.GetTracks()[0].objects[0], back->GetEntry(2)->Object);
  EXPECT_EQ(CTestEffect::sAlive, 0);
  back.reset();  // the form goes first, the entries never touch its children
}

TEST_F(SceneData, BrokenFormFailsTheVisit) {
  testsupport::WriteFile(mDir / "Data/Level/Back_form_form.xml", "<Form><Sprite");
  auto back = LoadScene(L"Back_form.xml", L"Back_form_name");
  EXPECT_EQ(back->Load(0), 0);
  EXPECT_TRUE(Logged(L"LoadFormObjects. Name back = Back_form_name"));
  EXPECT_TRUE(Logged(L"Load form objects from xml = Data\\Level\\Back_form_form.xml."));
}

TEST_F(SceneData, PathObjectsLoadOnceAndFollowEachVisitsObjects) {
  auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
  back->Load(0);
  ASSERT_EQ(back->PathObjects.size(), 2u);  // the second coin_slide and "nobody" are not made
  EXPECT_EQ(back->PathObjects[0].Name, L"coin_slide");
  ASSERT_EQ(back->PathObjects[0].Entries.size(), 1u);  // S_Coin1 once, the first child's settings
  EXPECT_EQ(back->PathObjects[0].Entries[0].EndVisible, 0);
  EXPECT_EQ(back->PathObjects[0].Entries[0].LoadTransf, -1);
  EXPECT_TRUE(Logged(L"LoadPathObjects: Load path broken"));
  EXPECT_TRUE(Logged(L"LoadPathObjects: No find group path missing for pathobject lost"));
  EXPECT_FALSE(back->StartPathObject(L"nobody", L"", 0));
  EXPECT_TRUE(Logged(L"StartPathObject: No find path object nobody"));

  // Leave and enter: the effect is new, the path holds the new one.
  back->UnLoad(0);
  back->Load(0);
  EXPECT_EQ(back->PathObjects.size(), 2u);
  EXPECT_EQ(back->PathObjects[0].Path.GetTracks()[0].objects[0], back->GetEntry(6)->Object);
  ASSERT_TRUE(back->StartPathObject(L"coin_slide", L"a_done", 0));
  back->UpdatePathObjects(0.5f);
  back->UpdatePathObjects(0.6f);
  EXPECT_TRUE(back->RunningPaths.empty());
  EXPECT_EQ(back->Actions, std::vector<std::wstring>{L"a_done"});
  // End states: hidden and saved, the end position saved.
  EXPECT_EQ(back->GetEntry(6)->Visible, 0);
  int visible = 1;
  EXPECT_TRUE(back->GetSavedVisible(6, visible));
  EXPECT_EQ(visible, 0);
  qvxmath::Vec3 pos;
  EXPECT_TRUE(back->GetSavedPosition(6, pos));
  EXPECT_FLOAT_EQ(pos.x, 100.0f);
}

TEST_F(SceneData, RestartingARunningPathRunsTheOldEndActionAtOnce) {
  auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
  back->Load(0);
  back->StartPathObject(L"coin_slide", L"a_first", 0);
  back->UpdatePathObjects(0.5f);
  back->StartPathObject(L"coin_slide", L"a_second", 0);
  EXPECT_EQ(back->Actions, std::vector<std::wstring>{L"a_first"});
  ASSERT_EQ(back->RunningPaths.size(), 1u);
  EXPECT_EQ(back->RunningPaths[0].EndAction, L"a_second");
}

TEST_F(SceneData, StoppingAPathWhoseEndActionRestartsItKeepsTheRestart) {
  auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
  back->Load(0);
  back->OnAction = [&](const std::wstring& name) {
    if (name == L"a_again") back->StartPathObject(L"coin_slide", L"", 0);
  };
  back->StartPathObject(L"coin_slide", L"a_again", 0);
  EXPECT_TRUE(back->StopPathGroup(L"coin_slide", true));
  ASSERT_EQ(back->RunningPaths.size(), 1u);
  EXPECT_TRUE(back->PathObjects[0].Path.IsPlay());
  EXPECT_FALSE(back->StopPathGroup(L"lamp_spin", true));
}

TEST_F(SceneData, WaitingPathsQueueInModeSevenAndFinishing) {
  auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
  back->Load(0);
  back->StartPathObject(L"lamp_spin", L"", 0);  // endless, free-running
  back->StartPathObject(L"coin_slide", L"a_wait1", 1);
  back->StartPathObject(L"coin_slide", L"a_wait2", 1);
  EXPECT_EQ(back->GetMode(), 7);
  EXPECT_EQ(back->Busy, 1);
  EXPECT_EQ(back->PathWaits.size(), 2u);
  // Finishing all: the endless path is left, the waiting one ends.
  back->FinishPathGroups(true);
  EXPECT_EQ(back->Actions, std::vector<std::wstring>{L"a_wait1"});
  ASSERT_EQ(back->RunningPaths.size(), 1u);
  EXPECT_EQ(back->RunningPaths[0].Waiting, 0);
  // The first wait's record is gone but mode 7 is still the front until the
  // update pops it; a second wait is then started by the mode.
  back->StartPathObject(L"coin_slide", L"", 1);
  for (int i = 0; i < 10; ++i) back->UpdatePathObjects(0.3f);
  EXPECT_TRUE(back->PathObjects[1].Path.IsPlay());
}
