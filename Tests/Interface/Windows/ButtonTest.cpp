// The scene button: hover claim, press and release edges, cancelling by
// leaving the area, the highlight and the model drawn per state.
#include "Interface/Button.h"
#include "WindowsTestSupport.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

// Feeds a button one simulated mouse frame at a time and checks its state, its one-frame press and
// release reports, its highlight and what it draws. The states are 0 for idle, 1 for hovered and 2
// for pressed. The game core and the hover claim are shared by all buttons, so SetUp installs the
// core, TearDown clears both, and a scene frame must free the claim before the buttons update.
// Pick areas and drawn models are separate objects: the area decides whether the mouse is over the
// button, the models only what is drawn.
class ButtonTest : public windowstest::WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    // The last number is the half size. The first area spans x from -50 to 50 and the second,
    // centred at 30, from -20 to 80, so they overlap between -20 and 50.
    WriteQuads("button.qvxt", {{"T_Knopka_01", 0, 0, 0, 50}, {"T_Knopka_02", 30, 0, 0, 50}});
    WriteQuads("button.qvxm",
               {{"S_Knopka_01", 0, 0, 0, 50}, {"S_SelKnopka_01", 0, 0, 0, 50}, {"S_PushKnopka_01", 0, 0, 0, 50}});
    ASSERT_TRUE(mArea1.LoadModel(L"button.qvxt", L"T_Knopka_01", 0, 0));
    ASSERT_TRUE(mArea2.LoadModel(L"button.qvxt", L"T_Knopka_02", 0, 0));
    ASSERT_TRUE(mNormal.LoadModel(L"button.qvxm", L"S_Knopka_01", 0, 0));
    ASSERT_TRUE(mHover.LoadModel(L"button.qvxm", L"S_SelKnopka_01", 0, 0));
    ASSERT_TRUE(mPressed.LoadModel(L"button.qvxm", L"S_PushKnopka_01", 0, 0));
    // Without the core a button can hover but not go to pressed, so the press tests depend on this
    // call.
    CButton::SetGameCore(mCore.get());
    mButton.SetNormalModel(&mNormal);
    mButton.SetHoverModel(&mHover);
    mButton.SetPressedModel(&mPressed);
    mButton.SetPickArea(&mArea1);
  }
  void TearDown() override {
    // Both are static and outlive the fixture. They are cleared before the base class tears down,
    // so that no button keeps a core from a finished test.
    CButton::SetGameCore(nullptr);
    CButton::ResetHoverClaim();
    WindowsTest::TearDown();
  }
  // One scene frame for the button(s): claim freed, then each update.
  void Step(float x, float z, bool down, bool up, std::initializer_list<CButton*> buttons, float dt = 0.02f) {
    Frame(x, z, down, up);
    CButton::ResetHoverClaim();
    for (CButton* b : buttons) b->Update(dt, mCursor.get());
  }
  // The objects the last Render drew, in order.
  std::vector<std::pair<const void*, qvxcore::EDrawKind>> Drawn() {
    // Drops what earlier Render calls recorded, so the result holds this Render alone.
    qvxcore::ClearRecordedDraws();
    mButton.Render();
    std::vector<std::pair<const void*, qvxcore::EDrawKind>> out;
    for (const auto& d : qvxcore::GetRecordedDraws()) out.push_back({d.object, d.kind});
    return out;
  }

  qvxgame::CTriangleObject3D mArea1, mArea2;
  qvxgame::CStaticObject3D mNormal, mHover, mPressed;
  CButton mButton;
};

// One row of a mouse script: the input of a frame and what the button must report right after it.
// A row starts from the state the previous row left, so rows cannot be reordered.
struct SFrame {
  float x;
  bool down, up;
  int state;
  bool pressed, released;
};

// A free function cannot reach the fixture's protected Step, so the caller hands it over as a
// lambda, which also fixes z at 0.
void RunTable(ButtonTest& t, CButton& b, const std::vector<SFrame>& frames,
              const std::function<void(float, bool, bool)>& step) {
  for (size_t i = 0; i < frames.size(); ++i) {
    const SFrame& f = frames[i];
    step(f.x, f.down, f.up);
    // Adds the row number to a failure message, since the checks are the same lines for all the
    // rows.
    SCOPED_TRACE(testing::Message() << "frame " << i);
    EXPECT_EQ(b.GetState(), f.state);
    EXPECT_EQ(b.IsPressed(), f.pressed);
    EXPECT_EQ(b.IsReleased(), f.released);
  }
  (void)t;
}

TEST_F(ButtonTest, PressAndReleaseEdgesFollowTheMouseOverTheArea) {
  const std::vector<SFrame> click = {
      {200, false, false, 0, false, false},                                    // away
      {0, false, false, 1, false, false},                                      // hover
      {0, true, false, 2, true, false},                                        // press begins
      {0, false, false, 2, false, false},                                      // held: reported once
      {0, false, false, 2, false, false},   {0, false, true, 0, false, true},  // released over it: a click
      {0, false, false, 1, false, false},                                      // hover again
  };
  RunTable(*this, mButton, click, [&](float x, bool d, bool u) { Step(x, 0, d, u, {&mButton}); });
}

TEST_F(ButtonTest, DraggingOffTheAreaAndReleasingGivesNoClick) {
  const std::vector<SFrame> drag = {
      {0, true, false, 2, true, false},      // press on it
      {40, false, false, 2, false, false},   // still on it (edge at 50)
      {120, false, false, 0, false, false},  // off: press dropped
      {120, false, true, 0, false, false},   // released off it
      {0, false, false, 1, false, false},    // back over it: hover only
  };
  RunTable(*this, mButton, drag, [&](float x, bool d, bool u) { Step(x, 0, d, u, {&mButton}); });
  // Off the area the previous state is cleared as well.
  EXPECT_EQ(mButton.GetPrevState(), 0);
}

TEST_F(ButtonTest, ReturningWhileHeldPressesAgainButReleaseOffItNeverClicks) {
  // The down edge comes only in this frame. When the mouse returns two frames later no edge is
  // passed, so the second press has to come from the button still being held.
  Step(0, 0, true, false, {&mButton});
  Step(200, 0, false, false, {&mButton});
  Step(0, 0, false, false, {&mButton});  // held and back over it
  EXPECT_TRUE(mButton.IsPressed()) << "a held button entering the area presses it";
  Step(200, 0, false, true, {&mButton});
  EXPECT_FALSE(mButton.IsReleased());
}

TEST_F(ButtonTest, OverlappingAreasGiveTheHoverAndCursorToTheFirstButton) {
  Write(
      "cursors.xml",
      "<Cursors><Cursor Name=\"cur_def\" Texture=\"a.png\"/><Cursor Name=\"cur_click\" Texture=\"b.png\"/></Cursors>");
  ASSERT_GE(mCursor->Load(L"cursors.xml"), 0);
  CButton second;
  second.SetNormalModel(&mNormal);
  second.SetPickArea(&mArea2);
  // x = 10 lies in both areas. The first button is updated first and takes the claim, so the
  // second stays idle even though the mouse is over it.
  Step(10, 0, false, false, {&mButton, &second});
  EXPECT_EQ(mCursor->GetCursorName(), L"cur_click");
  EXPECT_EQ(mButton.GetState(), 1);
  EXPECT_EQ(mButton.IsHovered(), 1);
  EXPECT_EQ(second.GetState(), 0) << "the claim was taken";
  EXPECT_EQ(second.IsHovered(), 0);
  // The second still goes to pressed when the button goes down over it.
  Step(10, 0, true, false, {&mButton, &second});
  EXPECT_TRUE(mButton.IsPressed());
  EXPECT_TRUE(second.IsPressed());
  // Released over the area: a click for the button that did not hover too.
  Frame(10, 0, false, true);
  second.Update(0.02f, mCursor.get());
  // The release frame ends in idle even with the mouse over the area; hovering could come back in
  // a later frame.
  EXPECT_EQ(second.GetState(), 0);
  EXPECT_TRUE(second.IsReleased());
}

TEST_F(ButtonTest, ClickCursorFlagOffLeavesTheCursorAlone) {
  Write(
      "cursors.xml",
      "<Cursors><Cursor Name=\"cur_def\" Texture=\"a.png\"/><Cursor Name=\"cur_click\" Texture=\"b.png\"/></Cursors>");
  ASSERT_GE(mCursor->Load(L"cursors.xml"), 0);
  // Turns off the cursor change only: the button still hovers, but the cursor keeps its default
  // name.
  mButton.SetClickCursor(0);
  Step(0, 0, false, false, {&mButton});
  EXPECT_EQ(mButton.GetState(), 1);
  EXPECT_EQ(mCursor->GetCursorName(), L"cur_def");
}

TEST_F(ButtonTest, WithoutTheCoreTheButtonHoversButNeverPresses) {
  CButton::SetGameCore(nullptr);
  Step(0, 0, true, false, {&mButton});
  EXPECT_EQ(mButton.GetState(), 1);
  EXPECT_FALSE(mButton.IsPressed());
}

TEST_F(ButtonTest, NoPickAreaOrNoCursor) {
  Step(0, 0, true, false, {&mButton});
  ASSERT_EQ(mButton.GetState(), 2);
  // No cursor: the state stays, only the highlight falls.
  const float before = mButton.GetHighlight();
  ASSERT_GT(before, 0.0f);
  // A null cursor means no mouse position to test, so state and previous state both stay at 2 and
  // just the highlight moves.
  mButton.Update(0.05f, nullptr);
  EXPECT_EQ(mButton.GetState(), 2);
  EXPECT_EQ(mButton.GetPrevState(), 2);
  // The highlight falls by 8 per second, so 0.05 s takes off 0.4. The expected value stops at 0 if
  // less than that was left.
  EXPECT_NEAR(mButton.GetHighlight(), std::max(before - 0.4f, 0.0f), 1e-6f);
  // No pick area: idle, previous state cleared.
  CButton bare;
  bare.SetNormalModel(&mNormal);
  Step(0, 0, false, false, {&bare});
  EXPECT_EQ(bare.GetState(), 0);
  EXPECT_EQ(bare.GetPrevState(), 0);
}

TEST_F(ButtonTest, HighlightRisesInATwelfthAndFallsInAnEighthOfASecond) {
  Step(0, 0, false, false, {&mButton}, 0.05f);
  // Rises by 12 per second: 0.05 s gives 0.6, and a second such step would give 1.2 without the
  // clamp.
  EXPECT_NEAR(mButton.GetHighlight(), 0.6f, 1e-6f);
  Step(0, 0, false, false, {&mButton}, 0.05f);
  EXPECT_FLOAT_EQ(mButton.GetHighlight(), 1.0f) << "clamped at 1";
  Step(200, 0, false, false, {&mButton}, 0.1f);
  // Falls by 8 per second: 0.1 s takes 0.8 off the full 1.0. The next step would go to -0.6
  // without the clamp.
  EXPECT_NEAR(mButton.GetHighlight(), 0.2f, 1e-6f);
  Step(200, 0, false, false, {&mButton}, 0.1f);
  EXPECT_FLOAT_EQ(mButton.GetHighlight(), 0.0f) << "clamped at 0";
  mButton.ResetState();
  // None of the three values is negative, so a sum of 0 means that each of them is 0.
  EXPECT_EQ(mButton.GetState() + mButton.GetPrevState() + mButton.IsHovered(), 0);
}

TEST_F(ButtonTest, EachStateDrawsItsModelOrFallsBackToTheNormalOne) {
  using K = qvxcore::EDrawKind;
  // The expected list for exactly one plain draw. An extra overlay would make the comparison fail,
  // so a hover model must replace the normal one and not be added to it.
  const auto only = [](const void* o) { return std::vector<std::pair<const void*, K>>{{o, K::Normal}}; };
  EXPECT_EQ(Drawn(), only(&mNormal));
  Step(0, 0, false, false, {&mButton});
  EXPECT_EQ(Drawn(), only(&mHover));
  Step(0, 0, true, false, {&mButton});
  EXPECT_EQ(Drawn(), only(&mPressed));

  mButton.SetHoverModel(nullptr);
  mButton.SetPressedModel(nullptr);
  EXPECT_EQ(Drawn(), only(&mNormal)) << "pressed without a pressed model";
  // The release frame leaves the button idle, so a further frame over the area is needed before it
  // hovers again.
  Step(0, 0, false, true, {&mButton});
  Step(0, 0, false, false, {&mButton});
  ASSERT_EQ(mButton.GetState(), 1);
  // The records are read directly here because Drawn drops the alpha value.
  qvxcore::ClearRecordedDraws();
  mButton.Render();
  const auto& draws = qvxcore::GetRecordedDraws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].kind, K::Normal);
  EXPECT_EQ(draws[1].kind, K::Overlay);
  // With no hover model the normal one is drawn a second time as an overlay, and the highlight
  // serves as its alpha, so the hover effect still fades in and out.
  EXPECT_EQ(draws[1].object, &mNormal);
  EXPECT_NEAR(draws[1].alpha, mButton.GetHighlight(), 1e-6f);
}

}  // namespace
