// The found-item window: opening and closing timings, the -1 then -2
// results, the press that must happen while shown, the piece count and the
// failures.
#include <cmath>
#include <filesystem>
#include <numbers>

#include "Interface/PredmetMenu.h"
#include "Logic/Logic.h"
#include "Logic/PredmetInfo.h"
#include "WindowsTestSupport.h"
#include "qvxcore/Random.h"
#include "qvxcore/RenderSystem.h"

namespace {

// Phase at which the sine reaches 1. The opening phase is held here, so the last step ends at
// exactly full size and full alpha.
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

// mLogic is a global through which the window finds its catalogue. The fixture points it at its
// own CLogic, so each test starts with just the two items put in by SetUp.
class PredmetMenuTest : public windowstest::WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    std::filesystem::copy_file(std::filesystem::path(KEST_FIXTURES) / "Windows" / "PredmetMenu.xml",
                               mDir / "PredmetMenu.xml");
    WriteQuads("Objects_found_window.qvxt", {{"Object_place_T", 100, 20, 40, 5}});
    WriteQuads("items.qvxm", {{"P_Key", 0, 0, 0, 30}});
    mLogic = &mOwnLogic;
    // One record serves both catalogue entries: the mesh is loaded once, then only the text and
    // the count change before the record is stored again. The files above have to exist by now,
    // since this load and the window's own Load read them.
    SPredmetInfo key;
    ASSERT_TRUE(LoadPredmetMesh(L"items.qvxm", key.Mesh, L"P_Key", 0));
    key.TextPanel = L"Old key";
    key.Count = 1;
    mOwnLogic.PushPredmets[L"key"] = key;
    key.TextPanel = L"Piece of the map";
    key.Count = 3;
    mOwnLogic.PushPredmets[L"map_piece"] = key;
    mMenu = std::make_unique<CPredmetMenu>(mCore.get(), nullptr);
    ASSERT_GE(mMenu->Load(L"PredmetMenu.xml", 3), 0);
  }
  void TearDown() override {
    // The window goes first, while the core it was built on still exists. The global is cleared
    // because mOwnLogic dies with the fixture.
    mMenu.reset();
    mLogic = nullptr;
    WindowsTest::TearDown();
  }
  // Runs the opening to its end with the mouse still.
  void Open(const wchar_t* item = L"key") {
    // Each frame adds 7 * 0.05 = 0.35 to the phase, so the fifth, at 1.75, passes pi/2 and the
    // loop ends well inside its cap of ten. A failed ASSERT leaves only this helper, not the test
    // that called it.
    ASSERT_TRUE(mMenu->SetPredmet(item, 0));
    for (int i = 0; i < 10 && mMenu->GetState() == CPredmetMenu::STATE_OPENING; ++i) {
      Frame(300, 300);
      mMenu->Update(0.05f, mCursor.get());
    }
    ASSERT_EQ(mMenu->GetState(), CPredmetMenu::STATE_SHOWN);
  }
  long At(float x, float z, bool down, bool up, float dt = 0.02f) {
    // The mouse messages go in before Update, so the returned result belongs to the same frame as
    // the press or release.
    Frame(x, z, down, up);
    return mMenu->Update(dt, mCursor.get());
  }
  std::wstring Label(const wchar_t* name) const { return mMenu->GetChild(name)->GetText(); }

  CLogic mOwnLogic;
  std::unique_ptr<CPredmetMenu> mMenu;
};

TEST_F(PredmetMenuTest, LoadingBindsThePlaceAndStartsShownButEmpty) {
  EXPECT_EQ(mMenu->GetState(), 0);
  EXPECT_TRUE(mMenu->GetVisible());
  EXPECT_EQ(mMenu->GetPredmetName(), L"");
  EXPECT_FLOAT_EQ(mMenu->GetPlace().x, 100.0f);
  EXPECT_FLOAT_EQ(mMenu->GetPlace().y, 20.0f);
  EXPECT_FLOAT_EQ(mMenu->GetPlace().z, 40.0f);
  // The item stands at the window's position plus the place, hence z = 100 + 40.
  const qvxmath::Vec3 p = mMenu->GetItemPosition();
  EXPECT_FLOAT_EQ(p.x, 100.0f);
  EXPECT_FLOAT_EQ(p.z, 140.0f);
}

TEST_F(PredmetMenuTest, OpeningGrowsAndFadesInOverAboutAFifthOfASecond) {
  ASSERT_TRUE(mMenu->SetPredmet(L"key", 1));
  EXPECT_EQ(mMenu->GetReplace(), 1);
  EXPECT_EQ(mMenu->GetState(), 1);
  EXPECT_FLOAT_EQ(mMenu->GetAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(mMenu->GetScale().x, 0.5f);
  // Both parts of the offset are scaled: half of the place's 40 and half of the window's 100 give
  // 70.
  EXPECT_FLOAT_EQ(mMenu->GetMatrix()(3, 2), 0.5f * 40.0f + 50.0f);
  EXPECT_EQ(Label(L"Text"), L"Old key");
  EXPECT_EQ(mMenu->GetPredmetName(), L"key");

  struct SStep {
    float dt;
    int state;
    long result;
  };
  // 7 radians a second: pi/2 after 0.2244 s.
  const SStep steps[] = {{0.1f, 1, 0}, {0.1f, 1, 0}, {0.02f, 1, 0}, {0.01f, 0, 0}};
  float phase = 0.0f;
  for (const SStep& s : steps) {
    phase += 7.0f * s.dt;
    SCOPED_TRACE(testing::Message() << "phase " << phase);
    EXPECT_EQ(At(300, 300, false, false, s.dt), s.result);
    EXPECT_EQ(mMenu->GetState(), s.state);
    const float e = s.state == 1 ? std::sin(phase) : 1.0f;
    const float scale = 0.5f + e / 2.0f;
    EXPECT_NEAR(mMenu->GetAlpha(), e, 1e-5f);
    EXPECT_NEAR(mMenu->GetScale().x, scale, 1e-5f);
    EXPECT_NEAR(mMenu->GetPosition3D().z, scale * 100.0f, 1e-3f);
    EXPECT_NEAR(mMenu->GetMatrix()(0, 0), scale, 1e-5f);
    EXPECT_NEAR(mMenu->GetMatrix()(3, 0), scale * 100.0f, 1e-3f);
    EXPECT_NEAR(mMenu->GetMatrix()(3, 2), scale * 100.0f + scale * 40.0f, 1e-3f);
    ASSERT_FALSE(mMenu->GetMesh().Parts().empty());
    EXPECT_NEAR(mMenu->GetMesh().Parts()[0].alpha, e, 1e-5f);
  }
  EXPECT_FLOAT_EQ(mMenu->GetPhase(), kHalfPi);
  EXPECT_TRUE(mMenu->GetMesh().Parts()[0].smooth) << "smoothing back on once shown";
}

TEST_F(PredmetMenuTest, AClickClosesWithMinusOneThenMinusTwo) {
  Open();
  EXPECT_EQ(At(300, 300, true, false), 0);
  // The flag is static, so it belongs to the class and not to this window. It records that the
  // press came while the window was shown, which the release then needs.
  EXPECT_EQ(CPredmetMenu::GetPressFlag(), 1);
  EXPECT_EQ(At(300, 300, false, true), -1);
  EXPECT_EQ(mMenu->GetState(), -1);
  // The release frame only switches the state. The closing phase is still 0, so nothing has shrunk
  // or faded yet.
  EXPECT_FLOAT_EQ(mMenu->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(mMenu->GetScale().x, 1.0f);
  // Closing: the frame shrinks and fades, the item is not drawn.
  EXPECT_EQ(At(300, 300, false, false, 0.1f), 0);
  // One step of 0.1 s brings the phase to 0.7: the scale falls to 1 - 0.644 / 2 = 0.678 and the
  // alpha to 1 - 0.415 = 0.585, so the two follow different curves.
  const float e = std::sin(0.7f);
  EXPECT_NEAR(mMenu->GetScale().x, 1.0f - e / 2.0f, 1e-5f);
  EXPECT_NEAR(mMenu->GetAlpha(), 1.0f - e * e, 1e-5f);
  qvxcore::ClearRecordedDraws();
  mMenu->Render();
  for (const auto& d : qvxcore::GetRecordedDraws()) EXPECT_NE(d.mesh, &mMenu->GetMesh());
  EXPECT_EQ(At(300, 300, false, false, 0.1f), 0);
  // The third step takes the phase from 1.4 to 2.1, past pi/2, and that ends the closing.
  EXPECT_EQ(At(300, 300, false, false, 0.1f), -2);
  EXPECT_FALSE(mMenu->GetVisible());
  EXPECT_EQ(At(300, 300, true, false), -2) << "closed stays closed";
  EXPECT_EQ(At(300, 300, false, true), -2);
}

TEST_F(PredmetMenuTest, ThePressThatOpenedTheWindowDoesNotCloseIt) {
  // The button went down in the scene and is held through the opening.
  Frame(300, 300, true, false);
  ASSERT_TRUE(mMenu->SetPredmet(L"key", 0));
  // Five steps of 0.05 s complete the opening with no new mouse message, so the press made before
  // SetPredmet is the only one so far.
  for (int i = 0; i < 5; ++i) At(300, 300, false, false, 0.05f);
  ASSERT_EQ(mMenu->GetState(), 0);
  EXPECT_EQ(At(300, 300, false, true), 0) << "released after the window was shown";
  EXPECT_EQ(mMenu->GetState(), 0);
  // A fresh press and release does close it.
  EXPECT_EQ(At(300, 300, true, false), 0);
  EXPECT_EQ(At(300, 300, false, true), -1);
}

TEST_F(PredmetMenuTest, TheOkButtonClosesAtOnce) {
  Open();
  // The button's own press and release: closes on the click.
  EXPECT_EQ(At(0, -130, true, false), 0);
  EXPECT_EQ(At(0, -130, false, true), -1);
}

TEST_F(PredmetMenuTest, PiecesShowTheirCountAndTheShownSoundIsOneOfFive) {
  ASSERT_TRUE(mMenu->SetPredmet(L"map_piece", 0));
  EXPECT_EQ(Label(L"L_Item"), L"3");
  EXPECT_FALSE(mMenu->GetChild(L"L_Item")->GetVisible()) << "drawn by the window itself";
  // A count of 1 leaves the label empty, so a number appears for the pieces but not for a single
  // item.
  ASSERT_TRUE(mMenu->SetPredmet(L"key", 0));
  EXPECT_EQ(Label(L"L_Item"), L"");

  // Seeding twice with the same value replays the sequence: the first draw predicts the number
  // from 1 to 5 that the window will draw. This holds only while the sound choice is the first use
  // of Rand during the opening.
  qvxcore::SRand(11);
  const int expected = qvxcore::Rand() % 5 + 1;
  qvxcore::SRand(11);
  qvxcore::ClearRecentLogEntries();
  Open();
  const std::wstring sound = L"I_Poluchenie_obekta_" + std::to_wstring(expected);
  bool found = false;
  for (const auto& entry : qvxcore::GetRecentLogEntries()) found |= entry.text.find(sound) != std::wstring::npos;
  EXPECT_TRUE(found) << "the sound system was asked for " << std::string(sound.begin(), sound.end());
}

TEST_F(PredmetMenuTest, TheCountIsDrawnAfterTheItemEvenWhileHidden) {
  ASSERT_TRUE(mMenu->SetPredmet(L"map_piece", 0));
  Open(L"map_piece");
  qvxcore::ClearRecordedDraws();
  qvxcore::CRenderSystem* render = mCore->GetRender();
  // The counter is compared with its earlier value, because drawing before this point may already
  // have raised it.
  const int before = render->GetDrawCallsThisFrame();
  mMenu->Render();
  EXPECT_EQ(render->GetDrawCallsThisFrame(), before + 1) << "the item's one part, in the window's matrix";
  float world[16];
  render->GetTransform(256, world);
  // Element 12 is the x translation. At full scale it equals the place's x, which shows that the
  // item was drawn with the window's matrix.
  EXPECT_FLOAT_EQ(world[12], 100.0f);
  const auto& draws = qvxcore::GetRecordedDraws();
  ASSERT_FALSE(draws.empty());
  // The last recorded draw has to be the text; if the item came after it, the mesh could cover the
  // number.
  EXPECT_EQ(draws.back().kind, qvxcore::EDrawKind::Text);
  EXPECT_EQ(draws.back().text, L"3");
}

TEST_F(PredmetMenuTest, AnItemOutsideTheCatalogueIsRefused) {
  Open(L"map_piece");
  EXPECT_FALSE(mMenu->SetPredmet(L"ghost", 0));
  EXPECT_TRUE(Logged(L"SetPredmet. No find logic push predmet."));
  EXPECT_EQ(Label(L"L_Item"), L"") << "the count is emptied first";
  EXPECT_EQ(mMenu->GetState(), 0) << "the rest keeps its state";
  EXPECT_EQ(mMenu->GetPredmetName(), L"map_piece");
  // A missing catalogue gives the same refusal as an unknown item.
  mLogic = nullptr;
  EXPECT_FALSE(mMenu->SetPredmet(L"key", 0));
}

TEST_F(PredmetMenuTest, WithoutThePlaceTheWindowDoesNotLoad) {
  std::filesystem::remove(mDir / "Objects_found_window.qvxt");
  // SetUp has already loaded this model, so without clearing the cache the deleted file could
  // still be served from memory.
  qvxcore::ClearGltfCache();
  CPredmetMenu menu(mCore.get(), nullptr);
  EXPECT_LT(menu.Load(L"PredmetMenu.xml", 3), 0);
  EXPECT_TRUE(Logged(L"Load transform for panel object"));
  // A window without children still opens and closes on a click.
  WriteQuads("Objects_found_window.qvxt", {{"Object_place_T", 0, 0, 0, 5}});
  qvxcore::ClearGltfCache();
  Write("Empty.xml", "<Form Name=\"PredmetMenu\"/>");
  CPredmetMenu bare(mCore.get(), nullptr);
  ASSERT_GE(bare.Load(L"Empty.xml", 3), 0);
  ASSERT_TRUE(bare.SetPredmet(L"key", 0));
  for (int i = 0; i < 5; ++i) bare.Update(0.05f, mCursor.get());
  // The press comes after five opening frames, once the window is shown; an earlier one would not
  // count towards closing.
  Frame(0, 0, true, false);
  bare.Update(0.02f, mCursor.get());
  Frame(0, 0, false, true);
  EXPECT_EQ(bare.Update(0.02f, mCursor.get()), -1);
  bare.Render();
}

}  // namespace
