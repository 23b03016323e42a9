// Object access, series, drawing layers and the saved object state.
#include "SceneTestSupport.h"

#include "qvxgame/StaticObject3D.h"

using namespace scenetest;

// The series walks the numbers from first to last, appends each to the prefix and skips names the
// table lacks. Coins 1, 2, 3 and 5 are entries 6, 7, 8 and 9, so first 3 with last 3 becomes 3 to
// 1000 and gives 8 and 9.
TEST_F(SceneData, SeriesBoundsAndTheirSetters) {
  auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
  struct SCase {
    int first, last;
    std::vector<int> expected;
  } cases[] = {
      {3, 3, {8, 9}},      // last not above first: first to 1000
      {-5, 4, {6, 7, 8}},  // negative first counts as 1
      {0, 2, {6, 7}},      // S_Coin0 does not exist
      {1, 1000, {6, 7, 8, 9}},
  };
  for (const SCase& c : cases) {
    // The 42 is there to show that the call empties the vector first; if it appended, each case
    // would start with 42.
    std::vector<int> out{42};
    back->CollectObjectSeries(L"S_Coin", c.first, c.last, out);
    EXPECT_EQ(out, c.expected) << c.first << ".." << c.last;
  }
  // Numbers 1 to 3 hide entries 6, 7 and 8 and send one alpha command for each, so three are
  // recorded. Coin 5, entry 9, lies outside the range and stays visible.
  back->SetSeriesVisible(L"S_Coin", 0, L"fade_out", false, 1, 3);
  EXPECT_EQ(back->GetEntry(6)->Visible, 0);
  EXPECT_EQ(back->GetEntry(8)->Visible, 0);
  EXPECT_EQ(back->GetEntry(9)->Visible, 1);
  ASSERT_EQ(back->Alphas.size(), 3u);
  EXPECT_EQ(back->Alphas[0], (std::pair<int, std::wstring>{6, L"fade_out"}));
  // VisibleTri is 0 after a plain load, so the ones below come from this call.
  back->SetSeriesTriangleVisible(L"T_Coin", 1, 1, 5);  // found by click-area names
  EXPECT_EQ(back->GetEntry(6)->VisibleTri, 1);
  EXPECT_EQ(back->GetEntry(8)->VisibleTri, 1);
  back->AddZoomObjectSeries(L"S_Coin", 5, 6);
  EXPECT_EQ(back->Zooms, std::vector<std::wstring>{L"object:S_Coin5"});
}

TEST_F(SceneData, SettersLookUpByTheirNames) {
  auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
  // The word camera, in either case, asks for a zoom instead of an alpha command. The zoom is
  // recorded under the name as passed, T_Key, not under the model's name.
  back->SetObjectVisibleSaved(L"T_Key", 0, L"CAMERA", false);  // by click-area name, camera in capitals
  EXPECT_EQ(back->GetEntry(2)->Visible, 0);
  EXPECT_EQ(back->Zooms, std::vector<std::wstring>{L"object:T_Key"});
  EXPECT_TRUE(back->Alphas.empty());
  // The entry ends with RenderKind 2 although 0 is passed, while the saved record keeps the 0 that
  // the getter reads back.
  back->SetObjectTopRenderSaved(L"S_Vase", 0);
  EXPECT_EQ(back->GetEntry(1)->RenderKind, 2);
  int top = 1;
  EXPECT_TRUE(back->GetSavedTopRenderByName(L"S_Vase", top));
  EXPECT_EQ(top, 0);
  // "S_Vase" is entry 1's model and entry 11's click area.
  back->GetEntry(1)->VisibleTri = 0;
  // With entry 1 off and entry 11 on, a true answer can only come from matching the click-area
  // name.
  back->GetEntry(11)->VisibleTri = 1;
  EXPECT_TRUE(back->IsTriangleVisible(L"S_Vase"));
  EXPECT_FALSE(back->IsObjectVisible(L"S_None"));
  // This clears the entry's Render2D field as well as the object's own flag. SetRender2DAll(true)
  // passes over entries whose field is 0, so the object stays out of 2D until the field is set
  // again.
  back->SetObjectRender2DSaved(L"S_Vase", 0);
  EXPECT_FALSE(back->GetEntry(1)->Object->GetRender2D());
  back->SetRender2DAll(true);
  EXPECT_FALSE(back->GetEntry(1)->Object->GetRender2D());  // its Render2D field was cleared
  back->GetEntry(1)->Render2D = 1;
  back->SetRender2DAll(true);
  EXPECT_TRUE(back->GetEntry(1)->Object->GetRender2D());
  // Operations on the entry without objects do nothing and do not crash.
  back->SetObjectVisibleSaved(L"S_Missing", 1, L"fade", true);
  back->ResetObjectTransform(L"S_Missing");
  back->SetObjectRender2D(L"S_Missing", true);
  // Entry 3 has no object to read a position from, yet a record is still written, with zero for x.
  // The 9 in p shows that the getter overwrote it.
  back->SaveCurrentPosition(3);
  qvxmath::Vec3 p(9, 9, 9);
  EXPECT_TRUE(back->GetSavedPosition(3, p));
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  // Addressed twins without a level answer false.
  EXPECT_FALSE(back->IsObjectVisibleInRegion(L"", L"S_Vase"));
}

TEST_F(SceneData, LayersHiddenNamesAndUpdates) {
  auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
  back->GetEntry(1)->RenderKind = 2;
  back->GetEntry(2)->RenderKind = 1;  // highlighted, but drawn plainly outside the hook
  // The recorded draws are one global list, so it is emptied before each pass. The result keeps
  // the drawing order and holds one pointer per draw, so an object drawn twice would appear twice.
  auto countDraws = [&](bool top) {
    qvxcore::ClearRecordedDraws();
    back->RenderObjects(top);
    std::vector<const void*> objects;
    for (const auto& d : qvxcore::GetRecordedDraws()) objects.push_back(d.object);
    return objects;
  };
  auto normal = countDraws(false);
  EXPECT_EQ(std::count(normal.begin(), normal.end(), back->GetEntry(1)->Object), 0);
  EXPECT_EQ(std::count(normal.begin(), normal.end(), back->GetEntry(2)->Object), 1);
  EXPECT_EQ(std::count(normal.begin(), normal.end(), back->GetEntry(10)->Object), 1);  // casual play
  auto top = countDraws(true);
  EXPECT_EQ(top, std::vector<const void*>{back->GetEntry(1)->Object});

  // Drawing reads the difficulty from the global user record, so the same scene drops entry 10
  // without being loaded again.
  mCurrentUser.Difficulty = DIFFICULTY_EXPERT;
  normal = countDraws(false);
  EXPECT_EQ(std::count(normal.begin(), normal.end(), back->GetEntry(10)->Object), 0);
  EXPECT_TRUE(CBaseBack::IsExpertHiddenName(L"razgrebalka_effect"));
  EXPECT_FALSE(CBaseBack::IsExpertHiddenName(L"S_Zasvet2"));
  EXPECT_FALSE(CBaseBack::IsExpertHiddenName(L"S"));

  mShowOpenObjectsOnly = 1;
  // With the flag on, the entry given State 1 is all that the normal pass draws.
  back->GetEntry(2)->State = 1;
  normal = countDraws(false);
  EXPECT_EQ(normal, std::vector<const void*>{back->GetEntry(2)->Object});
  mShowOpenObjectsOnly = 0;

  // Rotation applies only to visible, updated entries.
  back->GetEntry(0)->RotateSpeed = 1.0f;
  back->GetEntry(1)->RotateSpeed = 1.0f;
  back->GetEntry(1)->Update = 0;
  back->UpdateObjects(0.5f);
  // A speed of 1 over 0.5 seconds turns the object by 0.5 radians, so its x direction falls from 1
  // to cos(0.5), about 0.878. Entry 1 has the same speed but Update 0, and stays at 1.
  EXPECT_NEAR(back->GetEntry(0)->Object->GetDirection3D().x, std::cos(0.5f), 1e-5);
  EXPECT_FLOAT_EQ(back->GetEntry(1)->Object->GetDirection3D().x, 1.0f);
  EXPECT_FLOAT_EQ(back->SetAlphaAll(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(back->GetEntry(0)->Object->GetAlpha(), 0.5f);
}

TEST_F(SceneData, SavedStateIsRestoredInItsOrderAcrossTwoVisits) {
  {
    // The inner block destroys this scene before the second one is made, so only the records in
    // mCurrentUser can carry the state across.
    auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
    back->Load(0);
    back->SetObjectVisibleSaved(L"S_Vase", 0, nullptr, false);
    back->SetSavedStateByName(L"S_Vase", 3);
    back->SetSavedVisibleTri(1, 0);
    back->SetSavedPositionByName(L"T_Key", qvxmath::Vec3(7, 8, 9));  // entry 2 is saved under S_Vase too
    back->SetSavedUpdate(6, 0);
    back->SetSavedRender2D(0, 0);
    back->SetSavedTopRender(9, 1);
    back->SetSavedTopRender(11, 0);
    back->SetSavedAlwaysPick(9, 1);
    back->SetSavedIntValue(9, 42);
    SObjectSaveInfo gone;
    gone.Name = L"S_Removed";
    gone.SetVisible(0);
    back->PutSavedRecord(gone);
    back->UnLoad(0);
  }
  // The second visit: a fresh scene reads the profile's records.
  auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
  back->Load(0);
  // The reset must come before RefreshObjects: it sets Visible and VisibleTri to 1 and State to 0,
  // which would wipe the restored values if it ran afterwards.
  back->ResetObjects();
  back->GetEntry(11)->RenderKind = 2;
  back->RefreshObjects();
  const SBackObject* vase = back->GetEntry(1);
  EXPECT_EQ(vase->Visible, 0);
  EXPECT_EQ(vase->State, 3);
  EXPECT_EQ(vase->VisibleTri, 0);
  EXPECT_FLOAT_EQ(vase->Object->GetPosition3D().x, 7.0f);  // one record for the name S_Vase
  EXPECT_EQ(back->GetEntry(6)->Update, 0);
  EXPECT_EQ(back->GetEntry(0)->Render2D, 0);
  EXPECT_FALSE(back->GetEntry(0)->Object->GetRender2D());
  EXPECT_EQ(back->GetEntry(9)->RenderKind, 2);
  EXPECT_EQ(back->GetEntry(11)->RenderKind, 2);  // a false TopRender takes nothing off
  EXPECT_EQ(back->GetEntry(9)->AlwaysPick, 1);
  int v = -1;
  EXPECT_TRUE(back->GetSavedIntValueByName(L"S_Coin5", v));
  EXPECT_EQ(v, 42);
  float f = 2.5f;
  // True means that the entry has a record, not that this value was stored in it. Entry 9 has one
  // from its other settings, so f keeps 2.5; entry 10 has none and answers false.
  EXPECT_TRUE(back->GetSavedFloatValue(9, f));
  EXPECT_FLOAT_EQ(f, 2.5f);  // never stored: untouched
  EXPECT_FALSE(back->GetSavedFloatValue(10, f));
  EXPECT_TRUE(mCurrentUser.Exists(L"Back_test.xml", L"S_Removed", nullptr));
  EXPECT_TRUE(back->HasSavedObjectByName(L"S_Coin5"));
  back->DeleteSavedRecordByName(L"S_Coin5");
  EXPECT_FALSE(back->HasSavedObject(9));
  // Other records, such as S_Vase's, are still there after the single deletion, so it is the step
  // forward that empties the scene's saved state.
  back->OnStepForward(L"step");
  EXPECT_FALSE(back->HasSaveInfo());
}

TEST_F(SceneData, CloseUpSavesLiveUnderItsLevel) {
  auto level = LoadScene(L"Back_form.xml", L"Back_1.xml");
  auto region = LoadScene(L"Back_test.xml", L"Region_1.xml");
  // Parent must be set before the first save, because it decides the key: the record goes under
  // the pair Back_1.xml and Region_1.xml instead of under the region alone. Clearing the level's
  // records then clears the region's too.
  region->Parent = level.get();
  region->SetSavedVisibleByName(L"S_Vase", 0);
  EXPECT_TRUE(mCurrentUser.HasRegionSave(L"Back_1.xml", L"Region_1.xml"));
  EXPECT_FALSE(mCurrentUser.HasSceneSave(L"Region_1.xml"));
  EXPECT_TRUE(region->HasSaveInfo());
  int v = 1;
  EXPECT_TRUE(region->GetSavedVisible(1, v));
  EXPECT_EQ(v, 0);
  level->ClearSaveInfo();
  EXPECT_FALSE(region->HasSaveInfo());
  region->Parent = nullptr;
}
