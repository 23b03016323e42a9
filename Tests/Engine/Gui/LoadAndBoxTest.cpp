/*
 * Covers how forms, message boxes and dialogs load from XML and what they do when that fails, then
 * how boxes and dialogs run. A failed Load returns a negative value, logs an error with the file
 * name and leaves an object that can still be updated and drawn. A message box is filled with
 * texts and captions, shown with VisibleBox and then fed one input per frame until its result bits
 * say it is closed. Dialogs play one at a time: further ones wait, and Update moves to the next
 * when the current one ends or is stopped.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

#include "GuiTestSupport.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/Mesh.h"
#include "qvxgame/DialogManager.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/GUIMessageBox.h"

namespace {

using namespace qvxgame;
using guitest::At;
using guitest::Press;
using guitest::Release;

// Each case is a different way to fail: no file, XML cut off in the middle, a wrong root element
// and an empty file. All must end the same way.
TEST(FormLoad, MissingOrMalformedLayoutsFailWithALogEntry) {
  testsupport::CTempDir dir("gui");
  testsupport::CCurrentDirGuard cwd(dir.Path());
  struct Case {
    const char* name;
    const char* text;  // null: no file
  } cases[] = {
      {"Missing.xml", nullptr},
      {"Broken.xml", "<Form><Button Name=\"B\""},
      {"WrongRoot.xml", "<Menu><Button Name=\"B\"/></Menu>"},
      {"Empty.xml", ""},
  };
  for (const Case& c : cases) {
    if (c.text) testsupport::WriteFile(dir / c.name, c.text);
    // Emptied for each case so that the error found below belongs to this file.
    qvxcore::ClearRecentLogEntries();
    CGameCore core;
    CGUIForm form(&core);
    const std::wstring file(c.name, c.name + std::strlen(c.name));
    EXPECT_LT(form.Load(file, 9), 0) << c.name;
    EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, file)) << c.name;
    EXPECT_EQ(form.GetChildCount(), 0) << c.name;
    // A form without controls must get through a frame of input and a draw without crashing.
    form.UpdateInput(0.016f, At(0, 0), true);
    form.Render();
  }
}

TEST(FormLoad, BadAttributesGetDefaultsAndUnknownElementsAreLeftAlone) {
  testsupport::CTempDir dir("gui");
  testsupport::CCurrentDirGuard cwd(dir.Path());
  testsupport::WriteFile(dir / "Odd.xml",
                         "<Form><Button Name=\"B\" Width=\"-5\" Height=\"nan\" Color=\"zz\" Alpha=\"7\"/>"
                         "<Page Key=\"p1\"/><Label/><Button Name=\"B\"/><Button Name=\"M\" Model=\"X\"/></Form>");
  CGameCore core;
  CGUIForm form(&core);
  ASSERT_EQ(form.Load(L"Odd.xml", 0), 0);
  // The four are both buttons named B, the label without a name and M. Page is not a control and
  // is not counted.
  EXPECT_EQ(form.GetChildCount(), 4);
  CGUIBaseObject* b = form.GetChild(L"B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetWidth(), 0.0f);
  EXPECT_EQ(b->GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(b->GetAlpha(), 1.0f);
  // A repeated name is only warned about: both buttons are kept as children.
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Warning, L"two controls named B"));
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Warning, L"no model file"));
  // The model name is kept although its file could not be found.
  EXPECT_EQ(form.GetChild(L"M")->GetFirstNameModel(), L"X");
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.LoadFile());
    // The element belongs to doc, which is declared before box and so outlives it.
    const TiXmlElement* el = doc.RootElement()->FirstChildElementUpper(L"MessageBox");
    ASSERT_NE(el, nullptr);
    ASSERT_EQ(box.Load(el, 3), 0);
    box.Clear();
    box.SetText3D(L"Click the chest to open it", 1, L"", 150);
    box.SetTitle3D(L"Tip", 0, L"", 300);
    // The second caption is empty, which is what hides the Cancel button in the tests below.
    box.SetButtonProperty(L"OK", L"", L"x");
    box.SetCheckProperty(1, L"Do not show again");
    box.VisibleBox(2, 8);
  }
  testsupport::CCurrentDirGuard cwd{KEST_FIXTURES "/Gui"};
  TiXmlDocument doc{L"Data\\Interface\\HintMenu.xml"};
  CGameCore core;
  CGUIMessageBox box{&core};
};

TEST_F(MessageBoxTest, ButtonsCloseTheBoxWithTheResultBits) {
  EXPECT_EQ(box.GetVisible(), 1);
  EXPECT_EQ(box.GetChild(L"Frame2_8")->GetVisible(), 1);
  EXPECT_EQ(box.GetChild(L"Frame0")->GetVisible(), 0);
  EXPECT_EQ(box.GetChild(L"BCancel")->GetVisible(), 0) << "an empty caption hides the button";
  EXPECT_EQ(box.GetChild(L"BOk")->GetText(), L"OK");

  // The mask drops the ordinary hover and pick bits, which the same return value also carries.
  EXPECT_EQ(box.UpdateBoxInput(0.016f, At(0, 0)) & (GUI_BOX_CLOSED | GUI_BOX_CHECKED), 0);
  // The hidden Cancel button does not close the box.
  box.UpdateBoxInput(0.016f, Press(60, -70));
  EXPECT_EQ(box.UpdateBoxInput(0.016f, Release(60, -70)) & GUI_BOX_CLOSED, 0);
  // Tick the check box, then OK.
  box.UpdateBoxInput(0.016f, Press(-100, -30));
  long r = box.UpdateBoxInput(0.016f, Release(-100, -30));
  // A click on the check box reports the check but leaves the box open.
  EXPECT_EQ(r & (GUI_BOX_CLOSED | GUI_BOX_CHECKED), GUI_BOX_CHECKED);
  EXPECT_EQ(box.GetCheck(), 1);
  box.UpdateBoxInput(0.016f, Press(-60, -70));
  r = box.UpdateBoxInput(0.016f, Release(-60, -70));
  // The check bit comes again together with the close bit, so the caller can read both answers
  // from the closing frame.
  EXPECT_EQ(r & (GUI_BOX_CLOSED | GUI_BOX_CHECKED), GUI_BOX_CLOSED | GUI_BOX_CHECKED);
  EXPECT_TRUE(r & GUI_EVENT_CLICK);
  EXPECT_EQ(box.GetVisible(), 0);
  EXPECT_EQ(box.UpdateBoxInput(0.016f, At(0, 0)), 0) << "a closed box reports nothing";
  EXPECT_EQ(box.GetCheck(), 1) << "the check is read after closing";
}

TEST_F(MessageBoxTest, CloseButtonWithoutCheckAndTheRectangle) {
  // With the check box switched off, closing reports the close bit alone.
  box.SetCheckProperty(0, L"");
  box.UpdateBoxInput(0.016f, Press(135, 85));
  EXPECT_EQ(box.UpdateBoxInput(0.016f, Release(135, 85)) & (GUI_BOX_CLOSED | GUI_BOX_CHECKED), GUI_BOX_CLOSED);

  // The box was closed by the click above; VisibleBox opens it again, this time with another
  // frame.
  box.VisibleBox(1, 4);
  EXPECT_EQ(box.GetChild(L"Frame1")->GetVisible(), 1);
  box.SetPosition3D(qvxmath::Vec3(200, 0, 100));
  qvxmath::Rect2 r;
  ASSERT_TRUE(box.GetRectRender2D(r));
  // The position is the centre of a box 300 wide and 200 high: 200 - 150 = 50 to 350, and 100 -
  // 100 = 0 to 200.
  EXPECT_FLOAT_EQ(r.left, 50);
  EXPECT_FLOAT_EQ(r.right, 350);
  EXPECT_FLOAT_EQ(r.top, 0);
  EXPECT_FLOAT_EQ(r.bottom, 200);
  box.SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(box.GetChild(L"BOk")->GetRenderAlpha(), 0.5f);
  box.CloseBox();
  EXPECT_EQ(box.GetVisible(), 0);
}

TEST(MessageBoxLoad, NullElementFails) {
  CGameCore core;
  CGUIMessageBox box(&core);
  qvxcore::ClearRecentLogEntries();
  // After a failed Load the box reports no events and no check instead of using controls that were
  // never created.
  EXPECT_LT(box.Load(static_cast<const TiXmlElement*>(nullptr), 3), 0);
  EXPECT_EQ(box.UpdateBoxInput(0.0f, At(0, 0)), 0);
  EXPECT_EQ(box.GetCheck(), 0);
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(core.GetTextManager()->Load(L"Data\\Interface\\texts.xml"), 0);
    // Cleared after the texts and before the dialogs, so the warning checked in the first test
    // comes from the dialog file.
    qvxcore::ClearRecentLogEntries();
    ASSERT_EQ(dialogs.Load(L"Data\\Interface\\GPDialogs.xml", 3), 0);
  }
  testsupport::CCurrentDirGuard cwd{KEST_FIXTURES "/Gui"};
  CGameCore core;
  CDialogManager dialogs{&core};
};

TEST_F(DialogTest, TextSourcesTimingAndTheWaitingList) {
  EXPECT_EQ(dialogs.GetDialogCount(), 2);
  // The faulty entry costs only itself: the other two dialogs are loaded and Load still succeeds.
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Warning, L"broken"));
  EXPECT_FALSE(dialogs.StartDialog(L"nope", nullptr, nullptr));

  ASSERT_TRUE(dialogs.StartDialog(L"tips_gp", nullptr, nullptr));
  EXPECT_EQ(dialogs.GetCurrentText(), L"Look under the rug") << "the dialog's own text key";
  SInitInfoKeyText key;
  std::wcsncpy(key.Section, L"k_test", 99);
  std::wcsncpy(key.Key, L"t_ok", 99);
  // A dialog is already playing, so this one is accepted but waits. The next call passes both a
  // text and a key, and the text given directly wins.
  ASSERT_TRUE(dialogs.StartDialog(L"tips2_gp", nullptr, &key));
  ASSERT_TRUE(dialogs.StartDialog(L"tips2_gp", L"Given text", &key));
  EXPECT_EQ(dialogs.GetWaitingCount(), 2u);

  // The fade-in lasts 0.5 s, so 0.25 s gives 0.25 / 0.5 = 0.5.
  dialogs.Update(0.25f, nullptr);
  EXPECT_NEAR(dialogs.GetCurrentAlpha(), 0.5f, 1e-5) << "half way through the fade-in";
  // Eleven more steps of 0.25 s make 3 s in all, exactly the length of the dialog. The step that
  // ends it also starts the next one.
  for (int i = 0; i < 11; ++i) dialogs.Update(0.25f, nullptr);  // 3 s: 0.5 in, 2 shown, 0.5 out
  EXPECT_EQ(dialogs.GetCurrentName(), L"tips2_gp");
  EXPECT_EQ(dialogs.GetCurrentText(), L"Fine") << "text from the key";
  EXPECT_EQ(dialogs.GetWaitingCount(), 1u);

  qvxcore::ClearRecordedDraws();
  dialogs.Render();
  bool drawn = false;
  for (const auto& d : qvxcore::GetRecordedDraws())
    if (d.kind == qvxcore::EDrawKind::Text && d.text == L"Fine") {
      drawn = true;
      EXPECT_FLOAT_EQ(d.rect[1], 300);
    }
  EXPECT_TRUE(drawn);

  dialogs.Stop();
  EXPECT_FALSE(dialogs.IsPlaying());
  // Stop alone starts nothing; the waiting dialog begins with the next Update, even one of zero
  // length.
  dialogs.Update(0.0f, nullptr);
  EXPECT_EQ(dialogs.GetCurrentText(), L"Given text") << "the waiting one follows a stop";
  dialogs.Stop();
  dialogs.ClearListEvent();
  dialogs.Update(0.1f, nullptr);
  EXPECT_FALSE(dialogs.IsPlaying());
}

TEST_F(DialogTest, TheManagersPlaceMovesTheBoxesAndCloseEndsTheDialog) {
  dialogs.AddPositionZ3D(-50);
  ASSERT_TRUE(dialogs.StartDialog(L"tips2_gp", L"Hi", nullptr));
  qvxcore::ClearRecordedDraws();
  dialogs.Render();
  bool drawn = false;
  for (const auto& d : qvxcore::GetRecordedDraws())
    if (d.kind == qvxcore::EDrawKind::Text && d.text == L"Hi") {
      drawn = true;
      // The box stands at 300 without an offset, as the test before shows, so moving the manager
      // by -50 draws it at 250.
      EXPECT_FLOAT_EQ(d.rect[1], 250);
    }
  EXPECT_TRUE(drawn);
  // This dialog is at full alpha before any Update, while tips_gp needs time to fade in.
  EXPECT_EQ(dialogs.GetCurrentAlpha(), 1.0f);
}

TEST(DialogLoad, MissingOrEmptyFilesFail) {
  testsupport::CTempDir dir("gui");
  testsupport::CCurrentDirGuard cwd(dir.Path());
  // Well-formed, but its one dialog has nothing except a name. Load fails when no usable dialog is
  // left.
  testsupport::WriteFile(dir / "None.xml", "<Dialogs><Dialog Name=\"a\"/></Dialogs>");
  testsupport::WriteFile(dir / "Bad.xml", "<Dialogs><Dialog");
  CGameCore core;
  for (const wchar_t* f : {L"Missing.xml", L"None.xml", L"Bad.xml"}) {
    CDialogManager d(&core);
    qvxcore::ClearRecentLogEntries();
    EXPECT_LT(d.Load(f, 3), 0) << f;
    EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, f)) << f;
    // After the failed Load even the name found in None.xml cannot be started, and Update and
    // Render must cope with having no dialog.
    EXPECT_FALSE(d.StartDialog(L"a", L"x", nullptr));
    d.Update(0.1f, nullptr);
    d.Render();
  }
}

}  // namespace
