/*
 * Drives a form loaded from a fixture layout through single frames of scripted input and checks
 * what its controls report, draw and fire. Each UpdateInput call is one frame: the form picks the
 * control under the pointer, sets event bits on it and on itself, and on a completed click calls
 * the control's command by name through the script table of the core. The commands registered here
 * append to the list behind Fired(), which all tests share and must clear. Texts have to be loaded
 * before the form, because controls take their captions from them while loading.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/Mesh.h"
#include "qvxgame/GUICheckBox.h"
#include "qvxgame/GUIEditBox.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/GUILabel.h"
#include "qvxgame/GUIListBox.h"
#include "qvxgame/GUISlider.h"
#include "qvxgame/MouseCursor.h"

namespace {

using namespace qvxgame;
using guitest::At;
using guitest::Fired;
using guitest::Hold;
using guitest::Press;
using guitest::Release;

// These names are template arguments of guitest::Record, which needs arrays with static storage.
// Each instantiation records its own name, so an entry in Fired() tells which function really ran.
constexpr wchar_t kOk[] = L"TestOk";
constexpr wchar_t kOff[] = L"TestOff";
constexpr wchar_t kCheck[] = L"TestCheck";
constexpr wchar_t kCheckDisabled[] = L"TestCheckDisabled";
constexpr wchar_t kList[] = L"TestList";
constexpr wchar_t kSlider[] = L"TestSlider";

// A form of the game reads its own elements after the base ones.
class CTestForm : public CGUIForm {
 public:
  using CGUIForm::CGUIForm;
  long LoadProperty(const TiXmlElement* e, int flags) override {
    // The base call comes first because it creates the controls; GetChild would find no BOk before
    // it.
    const long r = CGUIForm::LoadProperty(e, flags);
    mOk = GetChild(L"BOk");
    if (const TiXmlElement* level = e->FirstChildElementUpper(L"Level")) {
      mLevelName = level->GetAttributeSet().FindUpper(L"Name")->ValueUtf8();
      mLevelFlags = flags;
    }
    return r;
  }
  CGUIBaseObject* mOk = nullptr;
  std::wstring mLevelName;
  // Starts at -1 so that a LoadProperty that never ran cannot be mistaken for one that received
  // the 9 given to Load.
  int mLevelFlags = -1;
};

class FormTest : public ::testing::Test {
 protected:
  // The fired commands, the log and the recorded draws outlive a single test, so each is emptied
  // first. Loading the texts before the form lets the TextKey of BOk resolve.
  void SetUp() override {
    Fired().clear();
    qvxcore::ClearRecentLogEntries();
    qvxcore::ClearRecordedDraws();
    ASSERT_EQ(core.GetTextManager()->Load(L"Data\\Interface\\texts.xml"), 0);
    CScriptFunctions* s = core.GetScript();
    s->AddCommand(kOk, guitest::Record<kOk>);
    s->AddCommand(kOff, guitest::Record<kOff>);
    s->AddCommand(kCheck, guitest::Record<kCheck>);
    s->AddCommand(kCheckDisabled, guitest::Record<kCheckDisabled>);
    s->AddCommand(kList, guitest::Record<kList>);
    s->AddCommand(kSlider, guitest::Record<kSlider>);
    ASSERT_EQ(form.Load(L"Data\\Interface\\TestMenu.xml", 9), 0);
  }
  // Press at a point, then release at another.
  void Click(float x, float z) {
    // The press and the release go in as two separate frames at the same point; the command comes
    // with the second one.
    form.UpdateInput(0.016f, Press(x, z), true);
    form.UpdateInput(0.016f, Release(x, z), true);
  }

  // Members are built in this order: the current folder is set before anything opens a relative
  // path, and the core exists before the form that keeps a pointer to it.
  testsupport::CCurrentDirGuard cwd{KEST_FIXTURES "/Gui"};
  CGameCore core;
  CTestForm form{&core};
};

TEST_F(FormTest, LoadsControlsAndCallsTheDerivedLoadProperty) {
  // The Level element read by CTestForm is not a control and does not count.
  EXPECT_EQ(form.GetChildCount(), 8);
  EXPECT_EQ(form.mOk, form.GetChild(L"BOk"));
  EXPECT_EQ(form.mLevelName, L"Chapter1");
  EXPECT_EQ(form.mLevelFlags, 9);
  EXPECT_EQ(form.GetChild(L"Missing"), nullptr);
  EXPECT_EQ(form.GetChild(L"bok"), nullptr) << "child names are exact";
  EXPECT_EQ(form.GetChild(L"BOk")->GetText(), L"Fine") << "TextKey read from the form's section";

  std::vector<std::wstring> order;
  // IterateChild starts with null and returns null after the last child. The order is that of the
  // layout.
  for (CGUIBaseObject* c = form.IterateChild(nullptr); c; c = form.IterateChild(c)) order.push_back(c->GetName());
  EXPECT_EQ(order, (std::vector<std::wstring>{L"SBack", L"BOk", L"BOff", L"CheckTips", L"SlayderMusik", L"ListName",
                                              L"EditName", L"LTitle"}));
  ASSERT_NE(form.GetListModelName(), nullptr);
  EXPECT_EQ(*form.GetListModelName(), (std::vector<std::wstring>{L"Deco_01", L"Deco_02"}));
  EXPECT_EQ(form.GetChild(L"BOk")->GetListModelName(), nullptr);
}

TEST_F(FormTest, HoverPressReleaseFireTheCommandOnceOnRelease) {
  // With its centre at (100, 50) the button covers x 50 to 150 and z 30 to 70, so (110, 55)
  // further down is still inside.
  CGUIBaseObject* ok = form.GetChild(L"BOk");  // at (100, 50), 100 x 40
  form.UpdateInput(0.016f, At(100, 50), true);
  EXPECT_EQ(ok->GetEvent(), GUI_EVENT_HOVER);
  EXPECT_EQ(ok->GetCurrentLook(), CGUIBaseObject::LOOK_HOVER);
  EXPECT_TRUE(Fired().empty());

  form.UpdateInput(0.016f, Press(100, 50), true);
  EXPECT_EQ(ok->GetEvent(), GUI_EVENT_HOVER | GUI_EVENT_PRESS);
  EXPECT_EQ(ok->GetCurrentLook(), CGUIBaseObject::LOOK_PRESSED);
  EXPECT_TRUE(Fired().empty()) << "nothing fires on the press";

  form.UpdateInput(0.016f, Hold(110, 55), true);
  EXPECT_TRUE(Fired().empty());

  form.UpdateInput(0.016f, Release(110, 55), true);
  // A click needs the press and the release on the same control; the bit is set on the control and
  // also on the form.
  EXPECT_EQ(ok->GetEvent(), GUI_EVENT_HOVER | GUI_EVENT_RELEASE | GUI_EVENT_CLICK);
  EXPECT_TRUE(form.GetEvent() & GUI_EVENT_CLICK);
  ASSERT_EQ(Fired().size(), 1u);
  EXPECT_EQ(Fired()[0].command, kOk);
  EXPECT_EQ(Fired()[0].object, ok);
  // Controls without lines pass -1 as the index.
  EXPECT_EQ(Fired()[0].index, -1);

  form.UpdateInput(0.016f, At(110, 55), true);
  EXPECT_EQ(ok->GetEvent(), GUI_EVENT_HOVER) << "the click bit lasts one frame";
  EXPECT_EQ(Fired().size(), 1u);
}

TEST_F(FormTest, ReleaseElsewhereOrPressOutsideDoesNotClick) {
  CGUIBaseObject* ok = form.GetChild(L"BOk");
  form.UpdateInput(0.016f, Press(100, 50), true);
  form.UpdateInput(0.016f, Release(400, 400), true);
  // The pressed button still learns of the release, but without the hover bit there is no click.
  EXPECT_EQ(ok->GetEvent(), GUI_EVENT_RELEASE);
  // Pressed outside, dragged in and released over it.
  form.UpdateInput(0.016f, Press(400, 400), true);
  // Dragging onto a button with the key held does not count as a press on it.
  form.UpdateInput(0.016f, Hold(100, 50), true);
  form.UpdateInput(0.016f, Release(100, 50), true);
  EXPECT_FALSE(ok->GetEvent() & GUI_EVENT_CLICK);
  EXPECT_TRUE(Fired().empty());
}

TEST_F(FormTest, NothingPickedBitAndClearState) {
  form.UpdateInput(0.016f, At(900, 900), true);
  EXPECT_EQ(form.GetEvent(), GUI_EVENT_NOTHING_PICKED);
  EXPECT_EQ(form.GetPicked(), nullptr);
  form.UpdateInput(0.016f, At(100, 50), true);
  EXPECT_FALSE(form.GetEvent() & GUI_EVENT_NOTHING_PICKED);
  EXPECT_EQ(form.GetPicked(), form.GetChild(L"BOk"));

  form.UpdateInput(0.016f, Press(100, 50), true);
  // The release that follows lands on the button and would otherwise complete the click.
  form.ClearState();
  form.UpdateInput(0.016f, Release(100, 50), true);
  EXPECT_TRUE(Fired().empty()) << "ClearState forgets the press";
}

TEST_F(FormTest, DisabledControlsFireNothingButTheDisabledClickCommand) {
  CGUIBaseObject* off = form.GetChild(L"BOff");  // (100, -10), disabled in the layout
  Click(100, -10);
  EXPECT_EQ(off->GetEvent(), 0);
  EXPECT_EQ(off->GetCurrentLook(), CGUIBaseObject::LOOK_DISABLED);
  EXPECT_TRUE(Fired().empty());
  // Zero differs from GUI_EVENT_NOTHING_PICKED: the disabled button was hit and took the pointer,
  // yet reports no event.
  EXPECT_TRUE(form.GetEvent() == 0) << "a disabled control still covers what lies beneath";

  auto* check = dynamic_cast<CGUICheckBox*>(form.GetChild(L"CheckTips"));  // (250, 50)
  ASSERT_NE(check, nullptr);
  Click(250, 50);
  EXPECT_EQ(check->GetCheck(), 1);
  Click(250, 50);
  EXPECT_EQ(check->GetCheck(), 0);
  // Ticking and unticking each fire the same command, so the handler has to ask the box for its
  // state.
  ASSERT_EQ(Fired().size(), 2u);
  EXPECT_EQ(Fired()[1].command, kCheck);

  check->SetEnable(0);
  Click(250, 50);
  EXPECT_EQ(check->GetCheck(), 0) << "a disabled box does not toggle";
  ASSERT_EQ(Fired().size(), 3u);
  // A disabled check box calls its own separate command and sets no click bit, whereas the
  // disabled BOff above called nothing.
  EXPECT_EQ(Fired()[2].command, kCheckDisabled);
  EXPECT_EQ(check->GetEvent() & GUI_EVENT_CLICK, 0);

  off->SetEnable(1);
  Click(100, -10);
  ASSERT_EQ(Fired().size(), 4u);
  EXPECT_EQ(Fired()[3].command, kOff);
}

TEST_F(FormTest, ListBoxPassesTheLineIndex) {
  auto* list = dynamic_cast<CGUIListBox*>(form.GetChild(L"ListName"));  // x -100..0, z 65..155, 30 a line
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 3);
  EXPECT_EQ(list->GetSelect(), -1);
  struct Case {
    float z;
    int line;
  } cases[] = {{150, 0}, {126, 0}, {110, 1}, {70, 2}};
  for (const Case& c : cases) {
    Fired().clear();
    Click(-50, c.z);
    ASSERT_EQ(Fired().size(), 1u) << c.z;
    EXPECT_EQ(Fired()[0].index, c.line) << c.z;
    EXPECT_EQ(list->GetSelect(), c.line);
  }
  list->DeleteLine(2);
  EXPECT_EQ(list->GetSelect(), -1);
  Fired().clear();
  Click(-50, 70);
  EXPECT_TRUE(Fired().empty()) << "no command below the last line";
  // An index past the end clears the selection, and GetLine gives an empty text for it.
  list->SetSelect(7);
  EXPECT_EQ(list->GetSelect(), -1);
  EXPECT_EQ(list->GetLine(5), L"");
}

TEST_F(FormTest, EditBoxTypesUpToItsMaximumLength) {
  auto* edit = dynamic_cast<CGUIEditBox*>(form.GetChild(L"EditName"));  // (100, 150), max 5
  ASSERT_NE(edit, nullptr);
  // Typed text goes to the control with the focus, which the click below provides.
  form.UpdateInput(0.016f, guitest::Typed(L"abc"), true);
  EXPECT_EQ(edit->GetText(), L"") << "no typing without the focus";
  Click(100, 150);
  EXPECT_EQ(edit->GetFocus(), 1);
  struct Case {
    std::wstring typed, expected;
  } cases[] = {{L"Ann", L"Ann"},      {L"abcdef", L"Annab"}, {L"\b\b", L"Ann"},
               {L"\r\t\x1b", L"Ann"}, {L"\b\b\b\b", L""},    {L"Zoë 1", L"Zoë 1"}};
  // The cases build on one another and must stay in this order. "Ann" takes only "ab" of "abcdef"
  // to reach 5 characters, two backspaces bring "Ann" back, control characters add nothing, and
  // four backspaces on three characters stop at an empty text.
  for (const Case& c : cases) {
    form.UpdateInput(0.016f, guitest::Typed(c.typed), true);
    EXPECT_EQ(edit->GetText(), c.expected);
  }
  // SetText cuts to the same maximum of 5 characters, counting spaces.
  edit->SetText(L"too long a name");
  EXPECT_EQ(edit->GetText(), L"too l");
}

// Enter confirms a text field that has a command; a click on it only gives
// the focus.
TEST_F(FormTest, EditBoxFiresItsCommandOnEnterOnly) {
  auto* edit = dynamic_cast<CGUIEditBox*>(form.GetChild(L"EditName"));
  ASSERT_NE(edit, nullptr);
  edit->SetCommand(kOk);
  Click(100, 150);
  EXPECT_EQ(edit->GetFocus(), 1);
  EXPECT_TRUE(Fired().empty()) << "a click is no confirmation";
  // Letters and Enter may arrive in the same frame: the letters are added, the Enter is not kept
  // in the text, and the command fires once.
  form.UpdateInput(0.016f, guitest::Typed(L"Al\r"), true);
  EXPECT_EQ(edit->GetText(), L"Al");
  ASSERT_EQ(Fired().size(), 1u);
  EXPECT_EQ(Fired()[0].command, kOk);
  // Without a command Enter is left to the form.
  Fired().clear();
  edit->SetCommand(L"");
  form.UpdateInput(0.016f, guitest::Typed(L"\r"), true);
  EXPECT_TRUE(Fired().empty());
}

TEST_F(FormTest, SliderFollowsTheDragAndFiresOnRelease) {
  auto* slider = dynamic_cast<CGUISlider*>(form.GetChild(L"SlayderMusik"));  // x 0..200 at z -70
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
  // The value is the pointer's share of the track, 50 / 200 = 0.25. Beyond the end it is held at
  // 1, as x 500 shows below.
  form.UpdateInput(0.016f, Press(50, -70), true);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
  form.UpdateInput(0.016f, Hold(500, -70), true);
  EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
  EXPECT_TRUE(Fired().empty());
  // Once pressed, the slider follows the pointer even away from its own z of -70; the release
  // still sets 150 / 200 = 0.75 and fires the command.
  form.UpdateInput(0.016f, Release(150, 0), true);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
  ASSERT_EQ(Fired().size(), 1u);
  EXPECT_EQ(Fired()[0].command, kSlider);
}

TEST_F(FormTest, ChildrenInheritPositionScaleAndAlpha) {
  CGUIBaseObject* ok = form.GetChild(L"BOk");
  qvxmath::Rect2 r;
  ASSERT_TRUE(ok->GetRect(r));
  EXPECT_FLOAT_EQ(r.left, 50);
  EXPECT_FLOAT_EQ(r.bottom, 70);

  // The button ends up centred on the new place of the form. Its half width of 50 shrinks to 25
  // and its half height of 20 to 10, which gives -225 to -175 and -10 to 10.
  form.SetPosition3D(qvxmath::Vec3(-200, 0, 0));
  form.SetScaleX(0.5f);
  form.SetScaleZ(0.5f);
  ASSERT_TRUE(ok->GetRect(r));
  EXPECT_FLOAT_EQ(r.left, -225);
  EXPECT_FLOAT_EQ(r.right, -175);
  EXPECT_FLOAT_EQ(r.top, -10);
  EXPECT_FLOAT_EQ(r.bottom, 10);
  Click(-180, 4);
  EXPECT_EQ(Fired().size(), 1u) << "the click follows the moved, shrunk button";
  Click(100, 50);
  EXPECT_EQ(Fired().size(), 1u) << "nothing is left at the old place";

  form.SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(ok->GetRenderAlpha(), 0.5f);
  // Alpha multiplies down the tree: 0.5 from the form times 0.5 of the title's own.
  EXPECT_FLOAT_EQ(form.GetChild(L"LTitle")->GetRenderAlpha(), 0.25f);

  qvxcore::ClearRecordedDraws();
  form.Render();
  // The flags make sure that both draws were seen; the checks inside the loop alone would pass
  // with nothing drawn.
  bool sawOk = false, sawTitle = false;
  for (const auto& d : qvxcore::GetRecordedDraws()) {
    if (d.object == ok && d.kind == qvxcore::EDrawKind::Sprite) {
      sawOk = true;
      EXPECT_EQ(d.texture, L"ok.tga");
      EXPECT_FLOAT_EQ(d.alpha, 0.5f);
      // A recorded sprite holds its centre first and its size in the third place, so this is x
      // -200 and the halved width 50.
      EXPECT_FLOAT_EQ(d.rect[0], -200);
      EXPECT_FLOAT_EQ(d.rect[2], 50);
    }
    if (d.kind == qvxcore::EDrawKind::Text && d.text == L"Hello") {
      sawTitle = true;
      EXPECT_FLOAT_EQ(d.alpha, 0.25f);
      EXPECT_NEAR(d.color.r, 0x10 / 255.0f, 1e-6);
    }
  }
  EXPECT_TRUE(sawOk);
  EXPECT_TRUE(sawTitle);

  form.SetVisible(0);
  qvxcore::ClearRecordedDraws();
  form.Render();
  EXPECT_TRUE(qvxcore::GetRecordedDraws().empty());
  // RenderAlways draws regardless of the visible flag, which Render obeys.
  form.RenderAlways();
  EXPECT_FALSE(qvxcore::GetRecordedDraws().empty());
  Click(-180, 4);
  EXPECT_EQ(Fired().size(), 1u) << "a hidden form takes no input";
}

TEST_F(FormTest, HiddenControlsAreSkippedAndTheTopmostTakesThePointer) {
  CGUIBaseObject* ok = form.GetChild(L"BOk");
  ok->SetVisible(0);
  // With the button hidden nothing fires at its place; the same click works again once it is
  // shown.
  Click(100, 50);
  EXPECT_TRUE(Fired().empty());
  ok->SetVisible(1);
  // SBack covers the whole form but takes no input: the button under it still works.
  Click(100, 50);
  EXPECT_EQ(Fired().size(), 1u);
}

TEST_F(FormTest, TheCursorGivesThePointer) {
  CMouseCursor cursor(&core);
  // The second component of the 2D position becomes z in the layout, so this lands on the centre
  // of BOk.
  cursor.SetPosition2D(qvxmath::Vec3(100, 50, 0), 0);
  form.Update(0.016f, &cursor);
  EXPECT_EQ(form.GetChild(L"BOk")->GetEvent(), GUI_EVENT_HOVER);
  // Without a cursor there is no pointer at all, which the form reports like a pointer over
  // nothing.
  form.Update(0.016f, nullptr);
  EXPECT_EQ(form.GetEvent(), GUI_EVENT_NOTHING_PICKED);
}

TEST_F(FormTest, ReLoadTextsReadsKeysAgain) {
  CGUIBaseObject* ok = form.GetChild(L"BOk");
  ok->SetText(L"changed");
  form.ReLoadTexts();
  EXPECT_EQ(ok->GetText(), L"Fine");
  EXPECT_EQ(form.GetChild(L"LTitle")->GetText(), L"Hello") << "texts without a key stay";
}

TEST_F(FormTest, UnknownCommandIsLoggedNotFatal) {
  // The layout was loaded while the command still existed. The warning shows that the name is
  // looked up when the click fires, not when the form loads.
  core.GetScript()->RemoveCommand(kOk);
  Click(100, 50);
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Warning, L"TestOk"));
}

TEST(ScriptFunctions, RegistersReplacesAndRefuses) {
  CScriptFunctions s;
  // An empty name or a null function is refused with 0 and leaves the table as it was.
  EXPECT_EQ(s.AddCommand(L"", guitest::Record<kOk>), 0);
  EXPECT_EQ(s.AddCommand(L"A", nullptr), 0);
  EXPECT_EQ(s.AddCommand(L"A", guitest::Record<kOk>), 1);
  // Registering a name again replaces its function without adding an entry: the count stays 1, and
  // the call below records kOff.
  EXPECT_EQ(s.AddCommand(L"A", guitest::Record<kOff>), 1);
  EXPECT_EQ(s.GetCount(), 1u);
  Fired().clear();
  EXPECT_TRUE(s.CallCommand(L"A", nullptr, 4));
  ASSERT_EQ(Fired().size(), 1u);
  EXPECT_EQ(Fired()[0].command, kOff);
  EXPECT_EQ(Fired()[0].index, 4);
  EXPECT_FALSE(s.CallCommand(L"a", nullptr, 0)) << "names are exact";
}

}  // namespace
