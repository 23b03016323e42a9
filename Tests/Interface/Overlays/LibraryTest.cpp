// The scroll library and the scroll data window: a found scroll opens its
// window at the scroll's place, the window's flights, texts and pictures,
// and a library that works without the optional window.
#include "OverlayTestSupport.h"

namespace overlaytest {
namespace {

class LibraryTest : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    mLib = Make<CTestLibrary>(L"Library.xml");
    mWindow = Make<CTestDataWindow>(L"DataWindow.xml");
    mDataWindow = mWindow.get();
  }
  void TearDown() override {
    mDataWindow = nullptr;
    mWindow.reset();
    mLib.reset();
    OverlayTest::TearDown();
  }
  void OpenFully() {
    mLib->Open(nullptr);
    for (int i = 0; i < 30 && mLib->GetFadeState() != 0; ++i) mLib->UpdateFade(0.1f);
  }
  long LibFrame(float dt, bool press = false, bool release = false) {
    mLib->Mouse = SMouse{press, release};
    const long r = mLib->Update(dt, &mMouse);
    mLib->Mouse = SMouse{};
    return r;
  }
  void WindowFrame(float dt, bool release = false) {
    mWindow->Mouse = SMouse{false, release};
    mWindow->Update(dt, &mMouse);
    mWindow->Mouse = SMouse{};
  }
  bool ImageShown(int number) const { return mWindow->GetImage(number) && mWindow->GetImage(number)->GetVisible(); }

  std::unique_ptr<CTestLibrary> mLib;
  std::unique_ptr<CTestDataWindow> mWindow;
};

TEST_F(LibraryTest, AScrollClickedInTheLibraryOpensItsWindowThere) {
  mCurrentUser.LibraryScrolls = {4, 9};
  OpenFully();
  PointAt(SlotX(2), 0);
  EXPECT_EQ(LibFrame(0.02f), 0);
  EXPECT_EQ(mLib->GetHovered(), 1);
  EXPECT_FALSE(mWindow->GetVisible());
  LibFrame(0.02f, false, true);
  EXPECT_EQ(mLib->GetHovered(), -1);
  ASSERT_TRUE(mWindow->GetVisible());
  EXPECT_EQ(mWindow->GetTextIndex(), 9);
  EXPECT_FALSE(mWindow->FliesToPanel());
  EXPECT_FLOAT_EQ(mWindow->GetFrom().x, SlotX(2));
  EXPECT_FLOAT_EQ(mWindow->GetBack().x, SlotX(2));
  EXPECT_EQ(mWindow->GetChild(L"Text")->GetText(), L"The ninth scroll");
  EXPECT_TRUE(ImageShown(9));
  EXPECT_FALSE(ImageShown(4));
  EXPECT_EQ(mWindow->Sounds.back(), L"I_Svitok_open");
}

TEST_F(LibraryTest, OnlyFoundScrollsWithAClickMeshAnswer) {
  struct {
    const char* what;
    std::vector<int32_t> scrolls;
    int slot;  // 1-based slot pointed at
    int hovered;
  } cases[] = {
      {"no scroll found", {}, 1, -1},
      {"a slot past the scrolls found", {4}, 2, -1},
      {"a scroll whose click mesh is missing", {4, 9, 1}, 3, -1},
      {"the fifteenth of many", std::vector<int32_t>(20, 1), 15, 14},
  };
  OpenFully();
  for (const auto& c : cases) {
    mCurrentUser.LibraryScrolls = c.scrolls;
    PointAt(SlotX(c.slot), 0);
    LibFrame(0.02f);
    EXPECT_EQ(mLib->GetHovered(), c.hovered) << c.what;
  }
  EXPECT_FALSE(mLib->HasScrollClick(2));
}

TEST_F(LibraryTest, WithoutTheDataWindowAClickOpensNothing) {
  mDataWindow = nullptr;
  mCurrentUser.LibraryScrolls = {4};
  OpenFully();
  PointAt(SlotX(1), 0);
  EXPECT_EQ(LibFrame(0.02f, false, true), 0);
  EXPECT_EQ(mLib->GetHovered(), -1);
  EXPECT_EQ(mLib->GetFadeState(), 0);
}

TEST_F(LibraryTest, FadesAndClosing) {
  mLib->Open(nullptr);
  EXPECT_EQ(mLib->UpdateFade(0.9f), 0);
  EXPECT_EQ(mLib->UpdateFade(0.2f), 1);
  mEpisodeLibrary->Close();
  EXPECT_EQ(mLib->GetFadeState(), CLibrary::FADE_CLOSE_REQUESTED);
  EXPECT_EQ(LibFrame(0.01f), 1);
  EXPECT_EQ(mLib->GetFadeState(), CLibrary::FADE_OUT);
  EXPECT_EQ(mLib->UpdateFade(0.9f), 0);
  EXPECT_EQ(mLib->UpdateFade(0.2f), 1);
}

TEST_F(LibraryTest, DataWindowFlightsAndTheClosingPress) {
  mWindow->Show(100.0f, 0.0f, 50.0f, 0, 4);
  // Presses during the flight in are ignored; it opens in about 0.63 s.
  WindowFrame(0.3f, true);
  EXPECT_EQ(mWindow->GetAnimState(), 1);
  WindowFrame(0.3f);
  EXPECT_EQ(mWindow->GetAnimState(), 1);
  WindowFrame(0.05f);
  EXPECT_EQ(mWindow->GetAnimState(), 0);
  EXPECT_FLOAT_EQ(mWindow->GetPosition3D().x, 0.0f);
  EXPECT_FLOAT_EQ(mWindow->GetAlpha(), 1.0f);
  WindowFrame(0.01f, true);
  EXPECT_EQ(mWindow->GetAnimState(), -1);
  EXPECT_EQ(mWindow->Sounds.back(), L"I_Svitok_close");
  // The flight out (about 0.79 s) ends at the point it came from.
  WindowFrame(0.4f);
  EXPECT_TRUE(mWindow->GetVisible());
  WindowFrame(0.4f);
  EXPECT_FALSE(mWindow->GetVisible());
  EXPECT_FLOAT_EQ(mWindow->GetPosition3D().x, 100.0f);
  EXPECT_FLOAT_EQ(mWindow->GetPosition3D().z, 50.0f);
  EXPECT_FALSE(ImageShown(4));
  // Hidden, it does not answer the mouse.
  WindowFrame(0.01f, true);
  EXPECT_EQ(mWindow->GetAnimState(), 0);
}

TEST_F(LibraryTest, DataWindowFromAScenePickupFliesTowardsThePanel) {
  struct {
    float height2D;
    float backZ;
  } cases[] = {{768.0f, -239.0f}, {960.0f, -335.0f}, {1200.0f, -335.0f}};
  for (const auto& c : cases) {
    mHeight2D = c.height2D;
    mWindow->Show(10.0f, 0.0f, 20.0f, 1, 15);
    EXPECT_TRUE(mWindow->FliesToPanel());
    EXPECT_FLOAT_EQ(mWindow->GetBack().x, -443.0f) << c.height2D;
    EXPECT_FLOAT_EQ(mWindow->GetBack().z, c.backZ) << c.height2D;
    EXPECT_TRUE(ImageShown(15));
  }
  // A text index without a picture shows none and keeps its text empty.
  mWindow->Show(0.0f, 0.0f, 0.0f, 0, 16);
  for (int k = 1; k <= CDataWindow::kImageCount; ++k) EXPECT_FALSE(ImageShown(k)) << k;
  EXPECT_EQ(mWindow->GetChild(L"Text")->GetText(), L"");
}

// A scroll picked up in a scene reaches the window through the chapter's
// link, which the window holds for as long as it lives.
TEST_F(LibraryTest, AScenePickupOpensTheWindowThroughTheChaptersLink) {
  ASSERT_NE(mEpisodeDataWindow, nullptr);
  ASSERT_EQ(mEpisodeDataWindow, mWindow->GetEpisodeLink());
  mEpisodeDataWindow->Show(30.0f, 0.0f, -40.0f, true, 9);
  ASSERT_TRUE(mWindow->GetVisible());
  EXPECT_TRUE(mWindow->FliesToPanel());
  EXPECT_EQ(mWindow->GetTextIndex(), 9);
  EXPECT_FLOAT_EQ(mWindow->GetFrom().x, 30.0f);
  EXPECT_FLOAT_EQ(mWindow->GetFrom().z, -40.0f);
  EXPECT_TRUE(ImageShown(9));
  mEpisodeDataWindow->Show(0.0f, 0.0f, 0.0f, false, 4);
  EXPECT_FALSE(mWindow->FliesToPanel());
  mDataWindow = nullptr;
  mWindow.reset();
  EXPECT_EQ(mEpisodeDataWindow, nullptr);
}

}  // namespace
}  // namespace overlaytest
