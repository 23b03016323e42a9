// The scene file: the object table, the interaction groups, the models and
// click areas made at start-up, the failures and their messages, portals.
#include "SceneTestSupport.h"

#include "qvxcore/RenderSystem.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

using namespace scenetest;

// An entry's index is its place among the named objects, and the other scene tests address entries
// by these numbers. Adding or moving a named object in the scene file shifts them.
TEST_F(SceneData, TableKeepsNamedObjectsInOrderAndFirstDuplicateWins) {
  auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
  // Two nameless objects take no index.
  ASSERT_EQ(back->GetEntryCount(), 12);
  EXPECT_EQ(back->GetObjectIndex(L"B_Back"), 0);
  EXPECT_EQ(back->GetObjectIndex(L"S_Vase"), 1);  // the first of two
  EXPECT_EQ(back->GetTriangleIndex(L"T_Key"), 2);
  EXPECT_EQ(back->GetTriangleIndex(L"TPO_Door"), 4);
  EXPECT_EQ(back->GetObjectIndex(L"S_Lamp"), 11);
  EXPECT_EQ(back->GetObjectIndex(L"s_vase"), -1);  // names are exact
  EXPECT_EQ(back->FileRender, L"Data\\Models\\room.qvxm");
  EXPECT_EQ(back->TableLoaded, 1);
  // Loading the file fills the table only; the effects wait for Load, which a visit calls.
  EXPECT_EQ(back->EffectsLoaded, 0);
  EXPECT_NE(back->MusicManager, nullptr);
  EXPECT_NE(back->AmbientManager, nullptr);
  EXPECT_NE(back->SoundEffectManager, nullptr);

  // Models and click areas: loaded ones in 2D, failed ones null and logged.
  const SBackObject* vase = back->GetEntry(1);
  ASSERT_NE(dynamic_cast<qvxgame::CStaticObject3D*>(vase->Object), nullptr);
  EXPECT_EQ(vase->Render2D, 1);
  EXPECT_TRUE(vase->Object->GetRender2D());
  EXPECT_NE(vase->Triangle, nullptr);
  EXPECT_EQ(vase->VisibleTri, 0);  // load value; reset makes it 1
  // A model or click area that can't be made does not fail the load. The entry keeps its place
  // with null pointers, so later indexes do not shift, and code that uses Object or Triangle has
  // to expect null.
  const SBackObject* missing = back->GetEntry(3);
  EXPECT_EQ(missing->Object, nullptr);
  EXPECT_EQ(missing->Triangle, nullptr);
  EXPECT_EQ(missing->Render2D, 0);
  EXPECT_TRUE(Logged(L"Invalid name model."));
  EXPECT_TRUE(Logged(L"Invalid triangle model name."));
  EXPECT_EQ(back->GetEntry(4)->Object, nullptr);  // click area only
}

TEST_F(SceneData, InteractionGroupsSimpleAndComplexWithTheirMessages) {
  auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
  // A missing group makes at() throw, which fails the test here instead of adding an empty group
  // as operator[] would.
  const auto& find = back->SimpleGroups.at(L"find");
  ASSERT_EQ(find.size(), 2u);  // no name: silent; empty name and a far index: logged
  EXPECT_EQ(find[0].Name, L"vase");
  EXPECT_EQ(find[0].Entry, 1);
  EXPECT_EQ(find[0].SelEntry, -1);
  EXPECT_EQ(find[1].SelEntry, 1);
  EXPECT_TRUE(Logged(L"Empty name object. teg = find"));
  EXPECT_TRUE(Logged(L"object = far"));
  EXPECT_EQ(back->SimpleGroups.at(L"portal").size(), 2u);

  // A piece without num or ind is logged and dropped, and a group left with no pieces is dropped
  // too. Num comes from the file and is not the coin's number: the piece with Num 2 points to
  // entry 8, which is S_Coin3.
  const auto& hog = back->ComplexGroups.at(L"hog");
  ASSERT_EQ(hog.size(), 1u);  // "none" lost its only piece
  EXPECT_EQ(hog[0].Name, L"coins");
  ASSERT_EQ(hog[0].Pieces.size(), 2u);
  EXPECT_EQ(hog[0].Pieces[0].Num, 1);
  EXPECT_EQ(hog[0].Pieces[0].SelEntry, -1);
  EXPECT_EQ(hog[0].Pieces[1].Num, 2);
  EXPECT_EQ(hog[0].Pieces[1].Entry, 8);
  EXPECT_EQ(hog[0].Pieces[1].SelEntry, 1);
  EXPECT_TRUE(hog[0].ActivePieces.empty());
  EXPECT_TRUE(Logged(L"No find attr <num> prefix = hog object = coins"));
  EXPECT_TRUE(Logged(L"No find attr <ind> prefix = hog object = coins"));
  EXPECT_TRUE(Logged(L"No find attr <ind> prefix = hog object = none"));
}

TEST_F(SceneData, EmptySceneLoadsWithoutGroups) {
  auto back = LoadScene(L"Back_empty.xml", L"Back_empty.xml");
  EXPECT_EQ(back->GetEntryCount(), 0);
  EXPECT_TRUE(back->SimpleGroups.empty());
  EXPECT_TRUE(back->ComplexGroups.empty());
}

TEST_F(SceneData, BrokenSceneFilesFailWithTheirMessage) {
  struct SCase {
    const wchar_t* file;
    const wchar_t* message;
  } cases[] = {
      {L"Back_absent.xml", L"No find xml file Data\\Level\\Back_absent.xml."},
      {L"Back_broken.xml", L"No find xml file"},
      {L"Back_nolevel.xml", L"No find teg <Level> file xml"},
      {L"Back_norender.xml", L"No find attribute FileRender"},
      {L"Back_notriangle.xml", L"No find attribute FileTriangle"},
  };
  for (const SCase& c : cases) {
    // Without this, a message left by an earlier case could satisfy the checks of a later one; the
    // absent and the broken file share the start of theirs.
    qvxcore::ClearRecentLogEntries();
    CBaseBack back;
    EXPECT_FALSE(back.LoadBack(std::wstring(L"Data\\Level\\") + c.file)) << c.file;
    EXPECT_TRUE(Logged(c.message)) << c.file;
    EXPECT_TRUE(Logged(L"Load object for back")) << c.file;
    // The sound managers exist only after a successful load, so a scene that failed must not be
    // used as if it had them.
    EXPECT_EQ(back.MusicManager, nullptr);
  }
}

TEST_F(SceneData, LoadingAgainReleasesTheFirstTable) {
  auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
  // The second load replaces the table instead of adding to it: the 12 entries become 4, and old
  // names and groups are no longer found.
  EXPECT_TRUE(back->LoadBack(L"Data\\Level\\Back_form.xml"));
  EXPECT_EQ(back->GetEntryCount(), 4);
  EXPECT_EQ(back->GetObjectIndex(L"S_Zasvet"), -1);
  EXPECT_TRUE(back->SimpleGroups.empty());
}

TEST_F(SceneData, ResetObjectsPutsEntriesBackButKeepsKindAndRotation) {
  auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
  SBackObject* vase = back->GetEntry(1);
  vase->Visible = 0;
  vase->State = 3;
  vase->Update = 0;
  vase->ZEnable = 1;
  vase->AlwaysPick = 1;
  vase->RenderKind = 2;
  vase->RotateSpeed = 2.0f;
  // The reset does not go to zero but to the place given in the model file, x -300 for both S_Vase
  // and T_Vase.
  vase->Object->SetPosition3D(1, 2, 3);
  vase->Object->SetAlpha(0.25f);
  vase->Triangle->SetPosition3D(4, 5, 6);
  back->ResetObjects();
  EXPECT_EQ(vase->Visible, 1);
  EXPECT_EQ(vase->VisibleTri, 1);
  EXPECT_EQ(vase->State, 0);
  EXPECT_EQ(vase->Update, 1);
  EXPECT_EQ(vase->ZEnable, 0);
  EXPECT_EQ(vase->AlwaysPick, 0);
  EXPECT_EQ(vase->RenderKind, 2);
  EXPECT_FLOAT_EQ(vase->RotateSpeed, 2.0f);
  EXPECT_FLOAT_EQ(vase->Object->GetPosition3D().x, -300.0f);
  EXPECT_FLOAT_EQ(vase->Object->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(vase->Triangle->GetPosition3D().x, -300.0f);
  // An entry without objects is reset too.
  EXPECT_EQ(back->GetEntry(3)->VisibleTri, 1);
}

TEST_F(SceneData, PortalsAreReplacedBelowTheLineAndShiftedByTheScreenHeight) {
  // The offset is half the height above 768, taken downwards: 960 gives (960 - 768) * -0.5 = -96
  // and puts the door at z -446, while 768 gives 0 and leaves it at -350.
  for (float height : {960.0f, 768.0f}) {
    qvxcore::CRenderSystem render;
    render.Set2DSizeInfo(1280, height);
    auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
    // The hall's area lies at z 0, above the line, so the same pointer must still be there after
    // the call.
    qvxgame::CTriangleObject3D* hall = back->GetEntry(5)->Triangle;
    back->FixPortalTriangles();
    EXPECT_FLOAT_EQ(back->PortalOffsetZ, (height - 768.0f) * -0.5f);
    // The door's pointer is read only after the call, because the call replaces the object; one
    // taken earlier would be stale.
    const qvxgame::CTriangleObject3D* door = back->GetEntry(4)->Triangle;
    ASSERT_NE(door, nullptr);
    // The door's own click area lay below z -200: the panel's portal area
    // takes its place, moved up to the viewer and down by the offset.
    EXPECT_FLOAT_EQ(door->GetPosition3D().z, -350.0f + back->PortalOffsetZ) << height;
    EXPECT_FLOAT_EQ(door->GetPosition3D().y, 1000.0f);
    EXPECT_EQ(back->GetEntry(5)->Triangle, hall);
    EXPECT_FLOAT_EQ(hall->GetPosition3D().z, 0.0f);
  }
}

TEST_F(SceneData, PortalWithoutThePanelAreaLosesItsClickArea) {
  std::filesystem::remove(mDir / "Q_GP.QVXT");
  // Deleting the file is not enough if its model was already read, since the cache could still
  // supply it.
  qvxcore::ClearGltfCache();
  auto back = LoadScene(L"Back_test.xml", L"Back_test.xml");
  back->ReInit();
  // The door's own area is taken away even when nothing can replace it, so a portal entry may end
  // with a null Triangle.
  EXPECT_EQ(back->GetEntry(4)->Triangle, nullptr);
  EXPECT_NE(back->GetEntry(5)->Triangle, nullptr);
}

TEST_F(SceneData, CompanionPathsAddTheSuffixBeforeTheExtension) {
  CBaseBack back;
  // Only the path is set and no scene is loaded: the names are built from the text alone, and
  // XmlPath itself stays as it was.
  back.XmlPath = L"Data\\Level\\Back_1.xml";
  EXPECT_EQ(back.GetCompanionPath(L"_anim"), L"Data\\Level\\Back_1_anim.xml");
  EXPECT_EQ(back.GetCompanionPath(L"_path"), L"Data\\Level\\Back_1_path.xml");
  EXPECT_EQ(back.GetXmlPath(), L"Data\\Level\\Back_1.xml");
}
