// Labels measured with the render system's fonts, text drawn through it,
// and form controls driven by the input system's own messages.
#include <gtest/gtest.h>

#include "Backend/Null/NullRender.h"
#include "GuiTestSupport.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/RenderSystem.h"
#include "qvxcore/WindowSystem.h"
#include "qvxgame/GUIEditBox.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/GUILabel.h"
#include "qvxgame/MouseCursor.h"

using namespace qvxgame;

namespace {

// Has to be a named array at namespace scope, because a string literal cannot itself be the
// template argument of guitest::Record.
const wchar_t kClick[] = L"PolishClick";

// The caller's unique_ptr owns the render system and the returned pointer is only borrowed from
// it. Tests declare the owner after the CGameCore, so the render system is destroyed before the
// core.
qvxcore::CRenderSystem* MakeRender(std::unique_ptr<qvxcore::CRenderSystem>& owner) {
  owner = std::make_unique<qvxcore::CRenderSystem>();
  qvxcore::SDevInitParams p;
  p.width = 320;
  p.height = 240;
  owner->Init(nullptr, p);
  return owner.get();
}

}  // namespace

TEST(PolishGuiText, LabelUsesTheFontsGlyphMetricsWhenOneExists) {
  const std::wstring text = L"Wide Mmm and thin iii";
  {
    // The approximate metric is what a label gets with no active render system, so one left over
    // from another test has to stop this one here. For size 32 the expected height is 32 x 1.25 =
    // 40.
    ASSERT_EQ(qvxcore::CRenderSystem::Active(), nullptr);
    CGUILabel approx(nullptr);
    approx.SetFontSize(32);
    approx.SetText(text);
    float aw = 0, ah = 0;
    approx.GetTextSize(aw, ah);
    EXPECT_FLOAT_EQ(ah, 40.0f) << "without a render system: the approximate metric, 1.25 x the size";
  }
  CGameCore core;

  std::unique_ptr<qvxcore::CRenderSystem> owner;
  qvxcore::CRenderSystem* render = MakeRender(owner);
  qvxcore::CFont* font = render->GetFont(L"");
  if (!font) GTEST_SKIP() << "no fallback font face here";
  CGUILabel real(&core);
  // Twice the font's own size makes the expected scale exactly 2, so width and line height can be
  // compared with the font's unscaled metrics times two.
  real.SetFontSize(float(font->GetSize()) * 2);
  real.SetText(text);
  float rw = 0, rh = 0;
  real.GetTextSize(rw, rh);
  EXPECT_NEAR(rw, font->GetTextWidth(text) * 2, 0.01f);
  EXPECT_NEAR(rh, font->GetLineHeight() * 2, 0.01f);

  // Wrapping follows the same advances: each line fits the width, and the
  // lines join back to the text.
  const float limit = font->GetTextWidth(L"Wide Mmm") * 2 + 1;
  // The limit is the scaled width of "Wide Mmm" plus 1, enough for the first two words but not for
  // the whole text, hence at least two lines.
  real.SetWrap(1, limit);
  ASSERT_GE(real.GetLines().size(), 2u);
  std::wstring joined;
  for (const auto& line : real.GetLines()) {
    EXPECT_LE(font->GetTextWidth(line) * 2, limit + 0.5f) << std::string(line.begin(), line.end());
    // A break takes the place of one space, so putting a single space back between lines has to
    // restore the text exactly. A lost or doubled word would show up here.
    joined += (joined.empty() ? L"" : L" ") + line;
  }
  EXPECT_EQ(joined, text);
}

TEST(PolishGuiText, LabelTextReachesTheDeviceThroughTheRenderSystem) {
  CGameCore core;
  std::unique_ptr<qvxcore::CRenderSystem> owner;
  qvxcore::CRenderSystem* render = MakeRender(owner);
  if (!render->GetFont(L"")) GTEST_SKIP() << "no fallback font face here";
  auto* device = dynamic_cast<kest::backend::NullRender*>(render->GetDevice());
  ASSERT_NE(device, nullptr);
  CGUILabel label(&core);
  label.SetFontSize(20);
  label.SetText(L"Hi");
  label.SetRender2D(true);
  // No form update runs in this test, so the label's matrix is brought up to date by hand before
  // it renders.
  label.UpdateTempMatrix();
  // The list of recorded draws is shared, so it is emptied right before rendering; the single
  // entry expected below can then come only from this label.
  qvxcore::ClearRecordedDraws();
  label.RenderAlways();
  const auto& draws = qvxcore::GetRecordedDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].kind, qvxcore::EDrawKind::Text);
  EXPECT_TRUE(draws[0].textBox);
  EXPECT_FLOAT_EQ(draws[0].textSize, 20.0f);
  // What the hook draws: one run of glyph quads (two characters, six vertices each).
  const size_t before = device->Draws().size();
  // RenderAlways has only recorded the draw. Passing it to DrawCall by hand is what produces
  // device draws, counted against the number already there.
  render->DrawCall(draws[0]);
  ASSERT_GT(device->Draws().size(), before);
  EXPECT_EQ(device->Draws().back().vertexCount, 12);
  EXPECT_NE(device->Draws().back().Texture(), 0u) << "the font's atlas";
}

namespace {
// Member order matters. The folder guard comes first so that the relative Data paths resolve while
// the rest is built and loaded, and the core comes before the form and cursor, which are given its
// address and are destroyed before it.
class PolishGuiInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list of fired commands outlives a single test, so it is emptied before anything here can
    // click.
    guitest::Fired().clear();
    ASSERT_EQ(core.GetTextManager()->Load(L"Data\\Interface\\texts.xml"), 0);
    ASSERT_EQ(form.Load(L"Data\\Interface\\TestMenu.xml", 9), 0);
    ASSERT_NE(input(), nullptr);
  }
  qvxcore::CInputSystem* input() { return core.GetInput(); }
  // One frame: the messages, then the input system's and the form's update
  // with the pointer at (x, z) of the layout.
  void Frame(float x, float z, std::initializer_list<std::pair<unsigned, uintptr_t>> messages) {
    // The messages all carry the same point (10, 10). The place that counts for the form is the
    // one set on the cursor below.
    for (const auto& [m, w] : messages) input()->InputWindowProc(nullptr, m, w, qvxcore::MakeLParam(10, 10));
    // The input system has to take in the messages before the form updates, or the form would see
    // them a frame late.
    input()->Update(0.016f);
    cursor.SetPosition2D(qvxmath::Vec3(x, z, 0), 0);
    form.Update(0.016f, &cursor);
  }

  testsupport::CCurrentDirGuard cwd{KEST_FIXTURES "/Gui"};
  CGameCore core;
  CGUIForm form{&core};
  CMouseCursor cursor{&core};
};
}  // namespace

TEST_F(PolishGuiInput, ButtonClickAndTypingComeFromTheInputSystem) {
  CGUIBaseObject* ok = form.GetChild(L"BOk");  // at (100, 50)
  ASSERT_NE(ok, nullptr);
  ASSERT_FALSE(ok->GetCommand().empty());
  // The recorder is registered under the command name the button got from the layout, so a click
  // reaches it by the same lookup as a game command.
  core.GetScript()->AddCommand(ok->GetCommand(), guitest::Record<kClick>);
  // A press alone only marks the button as pressed; the command waits for the release in the next
  // frame.
  Frame(100, 50, {{qvxcore::WM_LBUTTONDOWN, 1}});
  EXPECT_TRUE(ok->IsPressed());
  EXPECT_TRUE(guitest::Fired().empty());
  Frame(100, 50, {{qvxcore::WM_LBUTTONUP, 0}});
  ASSERT_EQ(guitest::Fired().size(), 1u);
  EXPECT_EQ(guitest::Fired()[0].object, ok);
  // A frame without messages shows that the release is not handled a second time.
  Frame(100, 50, {});
  EXPECT_EQ(guitest::Fired().size(), 1u) << "one click, one command";

  auto* edit = dynamic_cast<CGUIEditBox*>(form.GetChild(L"EditName"));  // (100, 150), max 5
  ASSERT_NE(edit, nullptr);
  // The edit box gets its focus through a full click, press and release in separate frames, before
  // characters are sent to it.
  Frame(100, 150, {{qvxcore::WM_LBUTTONDOWN, 1}});
  Frame(100, 150, {{qvxcore::WM_LBUTTONUP, 0}});
  EXPECT_EQ(edit->GetFocus(), 1);
  Frame(100, 150, {{qvxcore::WM_CHAR, L'J'}, {qvxcore::WM_CHAR, L'o'}, {qvxcore::WM_CHAR, L'x'}});
  EXPECT_EQ(edit->GetText(), L"Jox");
  // Character 8 is backspace. Both messages arrive in one frame and must apply in order: "Jox"
  // loses its x, then gains e, giving "Joe".
  Frame(100, 150, {{qvxcore::WM_CHAR, 8}, {qvxcore::WM_CHAR, L'e'}});
  EXPECT_EQ(edit->GetText(), L"Joe");
  Frame(100, 150, {});
  EXPECT_EQ(edit->GetText(), L"Joe") << "typed text lasts one frame";
}
