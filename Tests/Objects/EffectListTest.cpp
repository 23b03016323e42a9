// A scene's effect list creates the frame animation, the two loops and the
// flip-book by their keywords, hands them the models they draw, and goes on
// past an entry whose Properties do not load.
#include "Engine/Render/RenderTestSupport.h"
#include "Objects/AnimTexture3D.h"
#include "Objects/ROAnimModelLoop.h"
#include "Objects/ROAnimTextureLoop.h"
#include "Objects/SimpleFrameAnim.h"
#include "Scene/SceneTestSupport.h"

namespace scenetest {
namespace {

// Sets up a scene with eight objects of the same shape and a flip-book of one image. The effect
// list is left to the test, which must write it before it loads the scene.
class EffectList : public SceneData {
 protected:
  void SetUp() override {
    // The base goes first, since the files below are added to the data folder it prepares.
    SceneData::SetUp();
    using namespace gltftest;
    std::vector<SNode> nodes;
    for (const char* n : {"B_Back", "S_Anim1", "S_Anim2", "S_Loop01", "S_Loop02", "S_Screen", "S_Flip", "S_Broken"})
      nodes.push_back({n, {QuadXZ(-10, -10, 10, 10, 0)}, {}, ""});
    testsupport::WriteFile(mDir / "Data/Models/fx.qvxm", Build(nodes));
    testsupport::WriteFile(
        mDir / "Data/Level/Back_fx.xml",
        "<Level FileRender=\"Data\\Models\\fx.qvxm\" FileTriangle=\"Data\\Models\\room.qvxt\"><RenderObject>"
        "<Object NameModel=\"B_Back\"/><Object NameModel=\"S_Anim1\"/><Object NameModel=\"S_Anim2\"/>"
        "<Object NameModel=\"S_Loop01\"/><Object NameModel=\"S_Loop02\"/>"
        "<Object NameModel=\"S_Screen\"/><Object NameModel=\"S_Flip\"/>"
        "<Object NameModel=\"S_Broken\"/></RenderObject></Level>");
    std::filesystem::create_directories(mDir / "Data/Tex");
    // The path is relative, so it counts on the current directory being mDir. The flip-book entry
    // names only "flip" and ".png"; this is the one numbered image for it, hence the single frame
    // expected later.
    rendertest::WriteImage("Data/Tex/flip01.png", 4, 4, rendertest::Solid(4, 4, 9, 9, 9, 255));
  }
  int Index(const std::wstring& name) const { return mBack->GetObjectIndex(name); }
  // The pointer is null for an entry that has no effect object, which the test uses to tell such
  // entries apart.
  qvxgame::CBaseGeometryObject* Object(const std::wstring& name) const { return mBack->GetEntry(Index(name))->Object; }

  // Declared before mBack, so the scene is destroyed while the recording render system still
  // exists.
  rendertest::SRecording mRender;
  std::unique_ptr<CRecordingBack> mBack;
};

TEST_F(EffectList, EachKeywordMakesItsClass) {
  // One keyword is in lower case and must work like the others. "S_Broken" has no NameModel, which
  // is what makes its Properties fail.
  testsupport::WriteFile(
      mDir / "Data/Level/Back_fx_anim.xml",
      "<Objects>"
      "<Object Type=\"FRAME_ANIM\" NameObj=\"S_Anim1\"><Properties OnStart=\"PlayLoop\">"
      "<Frames FileName=\"Data\\Models\\fx.qvxm\"><F ModelName=\"S_Anim1\"/><F ModelName=\"S_Anim2\"/></Frames>"
      "</Properties></Object>"
      "<Object Type=\"anim_model_loop\" NameObj=\"S_Loop01\"><Properties NameModel=\"S_Loop\" "
      "CountKadr=\"2\"/></Object>"
      "<Object Type=\"ANIM_TEXTURE_LOOP\" NameObj=\"S_Screen\"><Properties NameModel=\"S_Screen\"/></Object>"
      "<Object Type=\"ANIMTEXTURE3D\" NameObj=\"S_Flip\"><Properties NameModel=\"S_Flip\" "
      "BaseTexture=\"Data\\Tex\\flip\" ExtTexture=\".png\" DeltaTime=\"0.2\"/></Object>"
      "<Object Type=\"ANIMTEXTURE3D\" NameObj=\"S_Broken\"><Properties BaseTexture=\"Data\\Tex\\flip\"/></Object>"
      "</Objects>");
  // The list must be on disk by now. The objects are looked at only after Load(0) has run as well.
  mBack = LoadScene(L"Back_fx.xml", L"Back_fx.xml");
  mBack->Load(0);
  // The cast gives null both for a missing object and for one of another class, so the assertion
  // covers both before anim is used.
  auto* anim = dynamic_cast<CSimpleFrameAnim*>(Object(L"S_Anim1"));
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->GetFrameCount(), 2);
  EXPECT_EQ(anim->GetPlayMode(), CSimpleFrameAnim::kLoop);
  EXPECT_NE(dynamic_cast<CROAnimModelLoop*>(Object(L"S_Loop01")), nullptr);
  EXPECT_NE(dynamic_cast<CROAnimTextureLoop*>(Object(L"S_Screen")), nullptr);
  auto* flip = dynamic_cast<CAnimTexture3D*>(Object(L"S_Flip"));
  ASSERT_NE(flip, nullptr);
  EXPECT_EQ(flip->GetFrameCount(), 1);
  EXPECT_EQ(mBack->GetEntry(Index(L"S_Flip"))->Render2D, 1);
  // The models the effects draw themselves are no longer drawn by the scene.
  for (const wchar_t* drawn : {L"S_Anim2", L"S_Loop02"}) {
    // "S_Anim2" is the second frame of "S_Anim1", and "S_Loop02" is the second of the two models
    // that "S_Loop" with CountKadr 2 stands for. If the scene still drew them, they would show
    // twice.
    EXPECT_EQ(mBack->GetEntry(Index(drawn))->NeedsModel, 0) << drawn;
    EXPECT_EQ(Object(drawn), nullptr) << drawn;
  }
  // A broken entry logs its keyword's message; the scene and the others go on.
  EXPECT_TRUE(Logged(L"Load object anim texture 3d name = S_Broken"));
  // The broken entry keeps a null object, so the update that follows also shows that the scene
  // passes over it and still moves the frame animation on.
  EXPECT_EQ(Object(L"S_Broken"), nullptr);
  mBack->UpdateObjects(0.5f);
  EXPECT_GT(anim->GetPhase(), 0.0f);
}

}  // namespace
}  // namespace scenetest
