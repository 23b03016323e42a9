// The clip overlay: bar offset and its minimum, skip and subtitle places,
// the skip click and the fade-out with its darkening.
#include <filesystem>

#include "Globals.h"
#include "Interface/RolikInterfaceMenu.h"
#include "Logic/Logic.h"
#include "WindowsTestSupport.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/StaticObject3D.h"

namespace {

// The screen size and mFadingRolik are globals shared with the overlay. SetUp sets the size anew
// for each test, since some tests change it, and does so before Load, which already lays out the
// skip button for that width.
class RolikMenuTest : public windowstest::WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    mWidth2D = 1280.0f;
    mHeight2D = 960.0f;
    std::filesystem::copy_file(std::filesystem::path(KEST_FIXTURES) / "Windows" / "RolikInterfaceMenu.xml",
                               mDir / "RolikInterfaceMenu.xml");
    const uint8_t black[4] = {0, 0, 0, 255};
    ASSERT_TRUE(qvxcore::WritePngFile((mDir / "bar.png").string(), 1, 1, black));
    WriteQuads("Rolik_interface.qvxm", {{"Rolik_zatemnenie", 0, 60, 0, 700}});
    mMenu = std::make_unique<CRolikInterfaceMenu>(mCore.get(), nullptr);
    ASSERT_GE(mMenu->Load(L"RolikInterfaceMenu.xml", 1), 0);
    ASSERT_NE(mMenu->GetSkipButton(), nullptr);
  }
  void TearDown() override {
    mMenu.reset();
    // Cleared here so that no clip pointer is carried into the next test.
    mFadingRolik = nullptr;
    WindowsTest::TearDown();
  }
  float SkipZ() const { return mMenu->GetSkipButton()->GetPosition3D().z; }
  float TextZ() const { return mMenu->GetSubtitle()->GetPosition3D().z; }
  // Clicks the skip button (at its place now) over two frames; the second result.
  long ClickSkip() {
    // The place is read just before the click, because the button moves with the bar offset and
    // the screen width. Both frames advance the overlay by 0.01 s, so a click during a fade adds
    // 0.02 to its progress.
    const qvxmath::Vec3 p = mMenu->GetSkipButton()->GetPosition3D();
    Frame(p.x, p.z, true, false);
    mMenu->Update(0.01f, mCursor.get());
    Frame(p.x, p.z, false, true);
    return mMenu->Update(0.01f, mCursor.get());
  }
  bool DarkeningDrawn() {
    // Old draws are dropped first, so a match can only come from this Render. The darkening is
    // recognised by its object pointer.
    qvxcore::ClearRecordedDraws();
    mMenu->Render();
    for (const auto& d : qvxcore::GetRecordedDraws())
      if (d.object == mMenu->GetDarkening()) return true;
    return false;
  }

  std::unique_ptr<CRolikInterfaceMenu> mMenu;
};

TEST_F(RolikMenuTest, BarOffsetKeepsAMinimumBarAndPlacesSkipAndSubtitle) {
  struct SCase {
    float height, offset, expectedOffset, middle;
  };
  // The offset is capped at H / 2 - 256 - 56, and the middle is (H / 2 + 256 + offset) / 2. For H
  // 768 the cap is 384 - 312 = 72, so 100 becomes 72 and the middle is (384 + 256 + 72) / 2 = 356.
  // Negative offsets pass through unchanged.
  const SCase cases[] = {
      {960, 200, 168, 452},  // lowered: 480 - 256 - 56
      {960, 168, 168, 452},  // exactly the minimum bar
      {960, 0, 0, 368},      // layout positions: (480 + 256) / 2
      {960, -30, -30, 353},  // picture taller than 512 units
      {768, 100, 72, 356},   // a smaller screen lowers it further
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "H " << c.height << " offset " << c.offset);
    // The height has to be set before the call, because the cap is worked out from it.
    mHeight2D = c.height;
    mMenu->SetBarHeight(c.offset);
    EXPECT_FLOAT_EQ(mMenu->GetBarOffset(), c.expectedOffset);
    EXPECT_FLOAT_EQ(SkipZ(), c.middle);
    EXPECT_FLOAT_EQ(TextZ(), -c.middle);
  }
}

TEST_F(RolikMenuTest, TheBarsArePushedOutOnlyWhileDrawing) {
  // 100 is below the cap of 168 for this height, so it is used as given.
  mMenu->SetBarHeight(100);
  qvxgame::CGUIBaseObject* top = mMenu->GetChild(L"Back1");
  qvxgame::CGUIBaseObject* bottom = mMenu->GetChild(L"Back2");
  qvxcore::ClearRecordedDraws();
  mMenu->Render();
  EXPECT_EQ(top->GetPosition3D().z, 0.0f);
  EXPECT_EQ(bottom->GetPosition3D().z, 0.0f);
  // The sprites were drawn at +100 and -100.
  std::vector<float> spriteZ;
  for (const auto& d : qvxcore::GetRecordedDraws())
    if (d.kind == qvxcore::EDrawKind::Sprite) spriteZ.push_back(d.rect[1]);
  ASSERT_GE(spriteZ.size(), 2u);
  // The distance between the two sprites is 100 - (-100) = 200; taking the absolute value makes
  // the order of drawing irrelevant.
  EXPECT_NEAR(std::abs(spriteZ[0] - spriteZ[1]), 200.0f, 1e-3f);
}

TEST_F(RolikMenuTest, TheSkipButtonFollowsTheHorizontalLayoutOffset) {
  // Loading laid out a 1280 wide screen: the button moved 128 to the right.
  EXPECT_FLOAT_EQ(mMenu->GetHorizontalOffset(), -128.0f);
  EXPECT_FLOAT_EQ(mMenu->GetSkipButton()->GetPosition3D().x, 528.0f);
  EXPECT_FLOAT_EQ(mMenu->GetVerticalOffset(), -96.0f);
  mMenu->ReInit();
  EXPECT_FLOAT_EQ(mMenu->GetSkipButton()->GetPosition3D().x, 528.0f) << "no drift on a second pass";
  mWidth2D = 1024.0f;
  mMenu->ReInit();
  EXPECT_FLOAT_EQ(mMenu->GetSkipButton()->GetPosition3D().x, 400.0f);
}

TEST_F(RolikMenuTest, SkipStartsTheFadeOnceAndTheClipEndsAfterIt) {
  mMenu->Reset();
  mMenu->SetBarHeight(168);
  EXPECT_EQ(ClickSkip(), 1);
  EXPECT_EQ(mMenu->IsFading(), 1);
  // The click starts the fade at 0 without advancing it in the same frame.
  EXPECT_FLOAT_EQ(mMenu->GetFadeProgress(), 0.0f);
  EXPECT_FALSE(DarkeningDrawn()) << "not above 0.01 yet";
  // A second click during the fade does nothing.
  EXPECT_EQ(ClickSkip(), 0);
  EXPECT_NEAR(mMenu->GetFadeProgress(), 0.02f, 1e-6f);
  // 0.02 from the second click plus 0.5 gives 0.52, which is also the darkening's alpha. One more
  // second makes 1.52, where the alpha is held at 1.
  mMenu->Update(0.5f, mCursor.get());
  EXPECT_TRUE(DarkeningDrawn());
  EXPECT_NEAR(mMenu->GetDarkening()->GetAlpha(), 0.52f, 1e-5f);
  EXPECT_FALSE(mMenu->IsFadedOut());
  // Second second: the darkening stays full, the skip button vanishes.
  mMenu->Update(1.0f, mCursor.get());
  EXPECT_TRUE(mMenu->IsFadedOut());
  qvxcore::ClearRecordedDraws();
  mMenu->Render();
  EXPECT_FLOAT_EQ(mMenu->GetDarkening()->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(mMenu->GetSkipButton()->GetAlpha(), 1.0f) << "put back after drawing";
  // A clip still fading over the level draws its own darkening.
  int marker = 0;
  // The address of a plain int stands in as a non-null clip. This works only as long as Render
  // tests the pointer without following it.
  mFadingRolik = reinterpret_cast<CBaseRolik*>(&marker);
  EXPECT_FALSE(DarkeningDrawn());
  mFadingRolik = nullptr;
}

TEST_F(RolikMenuTest, ResetRestsTheOverlayAndTheSubtitleTakesTextAndAlpha) {
  mMenu->StartFadeOut();
  mMenu->StartFadeOut();
  mMenu->Update(0.3f, nullptr);
  EXPECT_NEAR(mMenu->GetFadeProgress(), 0.3f, 1e-6f) << "a second start does not restart";
  mMenu->SetText(L"Long ago");
  mMenu->Reset();
  EXPECT_EQ(mMenu->IsFading(), 0);
  // Resting starts from full darkness, not from 0, so the overlay clears gradually after a reset.
  EXPECT_FLOAT_EQ(mMenu->GetFadeProgress(), 1.0f);
  EXPECT_EQ(mMenu->GetSubtitle()->GetText(), L"");
  // At rest the progress counts down to 0 in half a second.
  mMenu->Update(0.25f, nullptr);
  EXPECT_NEAR(mMenu->GetFadeProgress(), 0.5f, 1e-6f);
  // The countdown runs at 2 per second, so this step would go from 0.5 to -1.5; it stops at 0.
  mMenu->Update(1.0f, nullptr);
  EXPECT_FLOAT_EQ(mMenu->GetFadeProgress(), 0.0f);
  mMenu->SetText(L"Long ago");
  mMenu->SetTextAlpha(0.4f);
  EXPECT_EQ(mMenu->GetSubtitle()->GetText(), L"Long ago");
  EXPECT_FLOAT_EQ(mMenu->GetSubtitle()->GetAlpha(), 0.4f);
}

TEST_F(RolikMenuTest, AMissingDarkeningModelOrLayoutLeavesAUsableOverlay) {
  std::filesystem::remove(mDir / "Rolik_interface.qvxm");
  // The overlay made in SetUp has already read the model, so the cache must forget it before the
  // missing file can be noticed.
  qvxcore::ClearGltfCache();
  CRolikInterfaceMenu bare(mCore.get(), nullptr);
  EXPECT_LT(bare.Load(L"missing.xml", 1), 0);
  EXPECT_EQ(bare.GetDarkening(), nullptr);
  // With neither layout nor darkening, each of these calls has to cope with absent children.
  bare.Reset();
  bare.SetBarHeight(200);
  bare.SetText(L"x");
  bare.SetTextAlpha(1);
  EXPECT_EQ(bare.Update(0.1f, mCursor.get()), 0);
  bare.StartFadeOut();
  bare.Update(2.5f, mCursor.get());
  EXPECT_TRUE(bare.IsFadedOut());
  bare.Render();
}

}  // namespace
