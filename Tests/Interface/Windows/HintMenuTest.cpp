// The hint message boxes: the message file, selection by exact name, the
// request queue with its fades, placement with the arrow, closing.
#include <cmath>
#include <filesystem>
#include <numbers>

#include "Interface/HintMenu.h"
#include "TiXml/TiXml.h"
#include "WindowsTestSupport.h"
#include "qvxgame/GUIMessageBox.h"
#include "qvxgame/ModelAnimation3D.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TextManager.h"

namespace {

// Loads a message file and follows hints from selection to closing. SelectHint picks a message by
// name, ShowAt turns it into a queued request, and Update moves the front request on and returns
// bits for what the player did. A request waits at -1, fades in at 0, is shown at 1 and fades out
// at 2; with fade speed 0 it is shown at once. Only the front request is on screen, so later ones
// open after it has gone. Further tests cover the arrow, broken files, a change of language and
// the small rectangle and text key helpers.
constexpr float kPi = std::numbers::pi_v<float>;

// Gives each test a loaded hint menu on its own core, with the message and text files copied into
// the test folder.
class HintMenuTest : public windowstest::WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    for (const char* f : {"HintMenu.xml", "texts.xml"})
      std::filesystem::copy_file(std::filesystem::path(KEST_FIXTURES) / "Windows" / f, mDir / f);
    WriteQuads("arrow.qvxm", {{"S_Arrow", 0, 0, 0, 15}});
    // The texts must be loaded before the hint menu, because Load looks up the keyed texts and
    // stores the resulting strings.
    ASSERT_GE(mCore->GetTextManager()->Load(L"texts.xml"), 0);
    mHint = std::make_unique<CHintMenu>(mCore.get());
    ASSERT_TRUE(mHint->Load(L"HintMenu.xml"));
  }
  // Selects and shows a message the way scenes do (fade speed 2).
  int Show(const std::wstring& name, qvxmath::Vec3 at, int side = 0, int vertical = 0, int arrow = 1, float fade = 2.0f,
           int clear = 0) {
    if (!mHint->SelectHint(name)) return 0;
    return mHint->ShowAt(at, clear, arrow, 0, 0.0f, fade, side, vertical);
  }
  // An empty queue gives -99, because -1 is already the state of a waiting request.
  int FrontState() const { return mHint->GetQueue().empty() ? -99 : mHint->GetQueue().front().State; }

  std::unique_ptr<CHintMenu> mHint;
};

TEST_F(HintMenuTest, MessageFileReadsDefaultsMessagesAndArrow) {
  // The count covers distinct named messages only, so entries without a name and repeats do not
  // add to it.
  EXPECT_EQ(mHint->GetHintCount(), 3u) << "a Text without Name is skipped, a repeated name kept once";
  const SHintText& d = mHint->GetDefaults();
  EXPECT_EQ(d.ButtonOk, L"OK");
  EXPECT_EQ(d.CheckText, L"Do not show again");
  EXPECT_EQ(d.CheckShown, 1);
  EXPECT_FLOAT_EQ(d.MaxLenghtText, 350.0f);
  EXPECT_FLOAT_EQ(d.MaxLenghtTitle, 300.0f);

  const SHintText* first = mHint->FindHint(L"tut_first");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Text, L"Plain text") << "Value wins over NameText; the first of a name stays";
  EXPECT_EQ(first->Title, L"First");
  // Value supplies the text directly, so no key is kept and a later rereading of the texts has
  // nothing to look up.
  EXPECT_TRUE(IsTextKeyEmpty(first->TextKey));
  EXPECT_EQ(first->ButtonOk, L"OK");
  EXPECT_EQ(first->CheckText, L"Do not show again") << "the default check text is kept";
  EXPECT_EQ(first->SoundOpen, L"I_open");

  const SHintText* keyed = mHint->FindHint(L"tut_keyed");
  ASSERT_NE(keyed, nullptr);
  EXPECT_EQ(keyed->Text, L"Text from the key");
  EXPECT_EQ(keyed->Title, L"Title from the key");
  EXPECT_EQ(keyed->ButtonOk, L"Go");
  EXPECT_EQ(keyed->PerenosText, 1);
  EXPECT_EQ(keyed->SoundOpen, L"") << "an empty attribute overrides the default";
  EXPECT_EQ(keyed->SoundClose, L"I_close");

  const SHintText* quiet = mHint->FindHint(L"tut_quiet");
  ASSERT_NE(quiet, nullptr);
  EXPECT_EQ(quiet->CheckText, L"Literal check");

  // Object3D and Animation3D both given: the static model only.
  EXPECT_NE(mHint->GetArrowModel(), nullptr);
  EXPECT_EQ(mHint->GetArrowAnimation(), nullptr);
  // The arrow quad was written with half size 15, so the length measured from the model is 30.
  EXPECT_FLOAT_EQ(mHint->GetArrowLength(), 30.0f);
  EXPECT_EQ(mHint->IsBobEnabled(), 1);
  EXPECT_FLOAT_EQ(mHint->GetBobSpeed(), 2.0f);
  EXPECT_FLOAT_EQ(mHint->GetBobDistance(), 20.0f);
}

TEST_F(HintMenuTest, SelectionIsExactAndAFailedSelectionShowsNothing) {
  EXPECT_EQ(mHint->SelectHint(L"tut_first"), 1);
  EXPECT_EQ(mHint->GetSelectedName(), L"tut_first");
  EXPECT_EQ(mHint->SelectHint(L"TUT_FIRST"), 0) << "letter case counts";
  EXPECT_EQ(mHint->GetSelectedName(), L"") << "a failed selection clears the old one";
  // The failed selection left no name behind, so ShowAt has nothing to queue and returns 0.
  // Showing the previously selected message here would be wrong.
  EXPECT_EQ(mHint->ShowAt(qvxmath::Vec3(0, 0, 0), 0, 1, 0, 0, 2, 0, 0), 0);
  EXPECT_TRUE(mHint->GetQueue().empty());
}

TEST_F(HintMenuTest, AnEmptyQueueAnswersClosedEveryFrame) {
  // 0x80 is the closed bit. It comes back on each update of an empty queue, not only once when a
  // box closes, so an owner that polls late still gets the answer.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mHint->Update(0.1f, mCursor.get()), 0x80);
  EXPECT_EQ(mHint->IsOpen(), 0);
  const qvxmath::Rect2 r = mHint->GetRectRender2D(0);
  EXPECT_EQ(r.width + r.height + r.left + r.right, 0.0f);
  EXPECT_EQ(r.scaleX, 1.0f);
  EXPECT_EQ(r.scaleY, 1.0f);
  // With a message closed by its owner the queue is empty again.
  ASSERT_EQ(Show(L"tut_first", qvxmath::Vec3(0, 0, 0)), 1);
  mHint->Close(1, 0.0f);
  EXPECT_EQ(mHint->Update(0.1f, mCursor.get()), 0x80);
}

TEST_F(HintMenuTest, ArrowAngleTable) {
  struct SCase {
    int side, vertical;
    bool arrow;
    float angle;
  };
  // Side 0, 1, 2 and vertical 0, 4, 8 span a grid of nine places. Its middle, side 1 with vertical
  // 4, has no direction and so no arrow. The odd rows fix what happens to other numbers: vertical
  // 7 and 3 count like 8, and side 5 counts like side 2.
  const SCase cases[] = {
      {0, 0, true, -3 * kPi / 4}, {0, 4, true, -kPi / 2}, {0, 8, true, -kPi / 4}, {0, 7, true, -kPi / 4},
      {1, 0, true, -kPi},         {1, 4, false, 0},       {1, 8, true, 0},        {1, 3, true, 0},
      {2, 0, true, 3 * kPi / 4},  {2, 4, true, kPi / 2},  {2, 8, true, kPi / 4},  {5, 4, true, kPi / 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " vertical " << c.vertical);
    // 99 lies outside the range of the table's angles, so an arrow row whose angle was not written
    // would fail the comparison.
    float angle = 99.0f;
    EXPECT_EQ(CHintMenu::ArrowAngle(c.side, c.vertical, angle), c.arrow);
    if (c.arrow) EXPECT_NEAR(angle, c.angle, 1e-6f);
    // The shown arrow points at the target from the box's side.
    const qvxmath::Vec3 target(100, 0, -50);
    // Clearing the queue with fade speed 0 puts the new box on screen at once in place of the one
    // from the previous row.
    ASSERT_EQ(Show(L"tut_first", target, c.side, c.vertical, 1, 0.0f, 1), 1);
    EXPECT_EQ(mHint->IsArrowShown(), c.arrow ? 1 : 0);
    const qvxmath::Vec3 box = mHint->GetBox()->GetPosition3D();
    if (c.arrow) {
      // Angle 0 points up the screen; side 0 leans right, side 2 left.
      const qvxmath::Vec3 own = mHint->GetArrowModel()->GetDirection3D();
      // The direction follows from the angle. Side 0 with vertical 4 gives -pi/2, so x is 1 and z
      // is 0; with the target at (100, -50) and length 30 the box lands at (130, -50).
      EXPECT_NEAR(own.x, -std::sin(c.angle), 1e-5f);
      EXPECT_NEAR(own.z, std::cos(c.angle), 1e-5f);
      // The box sits at the arrow's far end.
      EXPECT_NEAR(box.x, target.x + own.x * 30.0f, 1e-3f);
      EXPECT_NEAR(box.z, target.z + own.z * 30.0f, 1e-3f);
    } else {
      // With no arrow there is no length to step away by, so the box sits on the target itself.
      EXPECT_NEAR(box.x, target.x, 1e-4f);
      EXPECT_NEAR(box.z, target.z, 1e-4f);
    }
    // The box receives the numbers as passed in, for example side 5, although the angle for it is
    // the same as for side 2.
    EXPECT_EQ(mHint->GetBox()->GetSide(), c.side);
    EXPECT_EQ(mHint->GetBox()->GetVertical(), c.vertical);
  }
}

TEST_F(HintMenuTest, WithoutTheArrowWantedTheBoxIsCentredOnTheTarget) {
  // Side 2 with vertical 0 would normally have an arrow. Passing 0 for the arrow suppresses it,
  // and the box is not moved off the target either.
  ASSERT_EQ(Show(L"tut_first", qvxmath::Vec3(40, 0, 60), 2, 0, 0), 1);
  EXPECT_EQ(mHint->IsArrowShown(), 0);
  EXPECT_NEAR(mHint->GetBox()->GetPosition3D().x, 40.0f, 1e-4f);
  EXPECT_NEAR(mHint->GetBox()->GetPosition3D().z, 60.0f, 1e-4f);
}

TEST_F(HintMenuTest, FadeInTakesHalfASecondAndButtonsReactOnlyOnceShown) {
  // Side 1 with vertical 4 centres the box on the origin without an arrow. The fixed click
  // positions below depend on that.
  ASSERT_EQ(Show(L"tut_first", qvxmath::Vec3(0, 0, 0), 1, 4), 1);
  EXPECT_EQ(FrontState(), 0) << "opened inside ShowAt, fading in";
  EXPECT_EQ(mHint->IsOpen(), 1);
  EXPECT_FLOAT_EQ(mHint->GetBox()->GetAlpha(), 0.0f);
  // A click on OK while fading in is not read.
  Frame(-60, -70, true, false);
  // Fade speed 2 adds 0.4 to the alpha in 0.2 s, so the press and release frames both fall within
  // the fade and end at 0.8.
  EXPECT_EQ(mHint->Update(0.2f, mCursor.get()), 0);
  Frame(-60, -70, false, true);
  EXPECT_EQ(mHint->Update(0.2f, mCursor.get()), 0);
  EXPECT_NEAR(mHint->GetBox()->GetAlpha(), 0.8f, 1e-5f);
  EXPECT_EQ(FrontState(), 0);
  // A frame without mouse edges, so that the earlier release is gone by the time the box is fully
  // shown and starts to react.
  Frame(0, 0);
  mHint->Update(0.1f, mCursor.get());
  EXPECT_EQ(FrontState(), 1);
  EXPECT_FLOAT_EQ(mHint->GetBox()->GetAlpha(), 1.0f);

  // Now OK closes the box: 0x80, the box fades out at the same speed.
  Frame(-60, -70, true, false);
  mHint->Update(0.02f, mCursor.get());
  Frame(-60, -70, false, true);
  long result = mHint->Update(0.02f, mCursor.get());
  EXPECT_TRUE(result & 0x80);
  // The box counts as closed from the moment of the click, although its request stays in the queue
  // while it fades out.
  EXPECT_EQ(mHint->IsOpen(), 0);
  EXPECT_EQ(FrontState(), 2);
  mHint->Update(0.25f, mCursor.get());
  // 0.25 s at speed 2 takes off 0.5. The second such step reaches 0, and with that the request
  // leaves the queue.
  EXPECT_NEAR(mHint->GetBox()->GetAlpha(), 0.5f, 1e-5f);
  mHint->Update(0.25f, mCursor.get());
  EXPECT_TRUE(mHint->GetQueue().empty());
  EXPECT_EQ(mHint->Update(0.0f, mCursor.get()), 0x80);
}

TEST_F(HintMenuTest, ATickedCheckBoxComesWithTheCloseBit) {
  ASSERT_EQ(Show(L"tut_first", qvxmath::Vec3(0, 0, 0), 1, 4, 0, 0.0f), 1);
  EXPECT_EQ(FrontState(), 1) << "fade speed 0: shown at once";
  // A press and release over the check box comes first, so that the tick is already set when the
  // click on OK closes the message.
  Frame(-100, -30, true, false);
  mHint->Update(0.02f, mCursor.get());
  Frame(-100, -30, false, true);
  mHint->Update(0.02f, mCursor.get());
  Frame(-60, -70, true, false);
  mHint->Update(0.02f, mCursor.get());
  Frame(-60, -70, false, true);
  const long result = mHint->Update(0.02f, mCursor.get());
  // 0xA0 is 0x80 for closing plus 0x20 for the tick. Comparing the masked value with 0xA0 requires
  // both bits; a plain truth test would pass with either one.
  EXPECT_EQ(result & 0xA0, 0xA0);
  EXPECT_EQ(mHint->GetCheck(), 1);
  // Fade speed 0: the request stays until the owner closes it.
  EXPECT_EQ(FrontState(), 1);
  mHint->Close(1, 0.0f);
  EXPECT_TRUE(mHint->GetQueue().empty());
}

TEST_F(HintMenuTest, QueuedRequestsWaitAndClearQueueReplacesAFadingBox) {
  ASSERT_EQ(Show(L"tut_first", qvxmath::Vec3(0, 0, 0)), 1);
  ASSERT_EQ(Show(L"tut_keyed", qvxmath::Vec3(0, 0, 0)), 1);
  ASSERT_EQ(mHint->GetQueue().size(), 2u);
  EXPECT_EQ(mHint->GetQueue().front().Name, L"tut_first") << "the box on screen is the front request";
  EXPECT_EQ(mHint->GetQueue().back().State, -1);

  // Closing the front with a fade, then the next opens after it has gone.
  mHint->Close(0, 4.0f);
  EXPECT_EQ(mHint->IsOpen(), 0);
  EXPECT_EQ(FrontState(), 2);
  // At speed 4 half a second is more than a full fade, so the front request is removed whatever
  // its alpha was.
  mHint->Update(0.5f, mCursor.get());
  ASSERT_EQ(mHint->GetQueue().size(), 1u);
  // A step of zero time is enough to open the waiting request, since opening depends on the queue
  // and not on elapsed time.
  mHint->Update(0.0f, mCursor.get());
  EXPECT_EQ(mHint->GetQueue().front().Name, L"tut_keyed");
  EXPECT_EQ(mHint->IsOpen(), 1);

  // Clear queue while fading out: replaced at once.
  mHint->Close(0, 1.0f);
  ASSERT_EQ(FrontState(), 2);
  // The last argument clears the queue. The fading box does not get to finish: its request is
  // dropped and the new one opens inside ShowAt, already in state 0.
  ASSERT_EQ(Show(L"tut_quiet", qvxmath::Vec3(0, 0, 0), 0, 0, 1, 2.0f, 1), 1);
  ASSERT_EQ(mHint->GetQueue().size(), 1u);
  EXPECT_EQ(mHint->GetQueue().front().Name, L"tut_quiet");
  EXPECT_EQ(FrontState(), 0);
  EXPECT_EQ(mHint->IsOpen(), 1);

  // Close without fade removes the front at once; on an empty queue nothing happens.
  mHint->Close(0, 0.0f);
  EXPECT_TRUE(mHint->GetQueue().empty());
  mHint->Close(0, 1.0f);
  EXPECT_TRUE(mHint->GetQueue().empty());
}

TEST_F(HintMenuTest, TheArrowBobsBetweenTheTargetAndAPointTowardsTheBox) {
  const qvxmath::Vec3 target(0, 0, 0);
  // Side 1 with vertical 8 gives angle 0, so the arrow moves along z alone. Fade speed 0 has the
  // box shown before the first update.
  ASSERT_EQ(Show(L"tut_first", target, 1, 8, 1, 0.0f), 1);  // arrow along +z, box above
  qvxgame::CStaticObject3D* arrow = mHint->GetArrowModel();
  // Phase 1/4 at speed 2 after 0.125 s: the full swing, at the target.
  mHint->Update(0.125f, mCursor.get());
  EXPECT_NEAR(arrow->GetPosition3D().z, 0.0f, 1e-3f);
  // Phase 3/4: the far point, 20 units towards the box.
  mHint->Update(0.25f, mCursor.get());
  EXPECT_NEAR(arrow->GetPosition3D().z, 20.0f, 1e-3f);
  // The box has to lie beyond the arrow's far point, not just beyond the target.
  EXPECT_GT(mHint->GetBox()->GetPosition3D().z, 20.0f);
}

TEST_F(HintMenuTest, MoveWithDeltaZeroDisablesTheBob) {
  Write("still.xml",
        "<HintMenu><MessageBox Name=\"B\"/><Arrow Width=\"55\"><Object3D NameModel=\"arrow.qvxm\"/>"
        "<Move Delta=\"0\" Speed=\"3\"/></Arrow></HintMenu>");
  CHintMenu hint(mCore.get());
  ASSERT_TRUE(hint.Load(L"still.xml"));
  EXPECT_EQ(hint.IsBobEnabled(), 0);
  // The file asks for speed 3, but with no distance to move the bob is switched off as a whole and
  // the speed reads 0.
  EXPECT_FLOAT_EQ(hint.GetBobSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(hint.GetArrowLength(), 55.0f) << "Width replaces the model's length";
  EXPECT_NE(hint.GetArrowModel(), nullptr) << "without a model file of the box the name is the file";
}

TEST_F(HintMenuTest, BrokenMessageFilesFailWithTheirMessages) {
  // One object goes through all the failing loads in turn, so what an earlier failure leaves
  // behind must not disturb the next.
  CHintMenu hint(mCore.get());
  EXPECT_FALSE(hint.Load(L"missing.xml"));
  EXPECT_TRUE(Logged(L"Load info hint menu for xml missing.xml"));
  Write("nobox.xml", "<HintMenu><Text Name=\"a\" Value=\"b\"/></HintMenu>");
  EXPECT_FALSE(hint.Load(L"nobox.xml"));
  EXPECT_TRUE(Logged(L"No find teg <MessageBox> for xml hint menu"));
  // The file parses, but its root is not HintMenu. Load must refuse it and must not create a box.
  Write("form.xml", "<Form Name=\"HintMenu\"/>");
  qvxcore::ClearRecentLogEntries();
  EXPECT_FALSE(hint.Load(L"form.xml"));
  EXPECT_EQ(hint.GetBox(), nullptr);
  Write("broken.xml", "<HintMenu><MessageBox");
  EXPECT_FALSE(hint.Load(L"broken.xml"));
  // A failed load leaves a usable, empty object.
  EXPECT_EQ(hint.SelectHint(L"a"), 0);
  // With an empty queue Update gives its closed answer without needing a cursor, so null is
  // accepted.
  EXPECT_EQ(hint.Update(0.1f, nullptr), 0x80);
  hint.Render();
}

TEST_F(HintMenuTest, LanguageChangeRereadsKeyedTexts) {
  ASSERT_EQ(Show(L"tut_keyed", qvxmath::Vec3(0, 0, 0)), 1);
  Write("texts2.xml",
        "<Texts><Section Name=\"k_hint\"><Text Key=\"t_body\">Neuer Text</Text>"
        "<Text Key=\"t_check\">Nicht mehr zeigen</Text></Section></Texts>");
  ASSERT_GE(mCore->GetTextManager()->Load(L"texts2.xml"), 0);
  // Loading new texts does not change the messages, which hold finished strings. They have to be
  // looked up again by their keys.
  mHint->ReLoadTexts();
  EXPECT_EQ(mHint->FindHint(L"tut_keyed")->Text, L"Neuer Text");
  EXPECT_EQ(mHint->FindHint(L"tut_first")->Text, L"Plain text") << "literal texts stay";
  // The message's own text is literal, but its check text was taken over from the keyed default,
  // so the new language reaches it through that.
  EXPECT_EQ(mHint->FindHint(L"tut_first")->CheckText, L"Nicht mehr zeigen");
  EXPECT_EQ(mHint->FindHint(L"tut_quiet")->CheckText, L"Literal check");
}

TEST(CopyRect2D, WidthAndHeightFollowTheCorners) {
  // The corners are deliberately the wrong way round, with left 10 and right -30. The width must
  // still come out positive: 40, and 35 for the height between 40 and 5.
  qvxmath::Rect2 src(10, 40, -30, 5);
  src.scaleX = 2;
  src.scaleY = 3;
  qvxmath::Rect2 dst;
  CopyRect2D(dst, src);
  EXPECT_EQ(dst.left, 10);
  EXPECT_EQ(dst.bottom, 5);
  EXPECT_EQ(dst.width, 40);
  EXPECT_EQ(dst.height, 35);
  EXPECT_EQ(dst.scaleX, 2);
  EXPECT_EQ(dst.scaleY, 3);
}

TEST(TextKeyReaders, SectionsAndKeys) {
  TiXmlDocument doc;
  // KeyText names the section and NameText the key. The three elements cover a full pair, an empty
  // section and a missing one.
  ASSERT_TRUE(doc.Parse("<r><a NameText=\"k\" KeyText=\"s\"/><b NameText=\"k\" KeyText=\"\"/><c Other=\"x\"/></r>"));
  const TiXmlElement* root = doc.RootElement();
  qvxgame::SInitInfoKeyText key;
  ReadTextKey(key, root->FirstChildElement("a"), L"def");
  EXPECT_EQ(std::wstring(key.Section), L"s");
  EXPECT_EQ(std::wstring(key.Key), L"k");
  ReadTextKey(key, root->FirstChildElement("b"), L"def");
  EXPECT_EQ(std::wstring(key.Section), L"def") << "an empty KeyText takes the default";
  // Here the key comes from the attribute named in the call. The element has no KeyText at all,
  // which takes the default section just as an empty one does.
  ReadTextKeyAttribute(key, root->FirstChildElement("c"), L"def", L"Other");
  EXPECT_EQ(std::wstring(key.Section), L"def");
  EXPECT_EQ(std::wstring(key.Key), L"x");
  EXPECT_FALSE(IsTextKeyEmpty(key));
  // Without an element both parts are cleared and nothing more.
  ReadTextKey(key, nullptr, L"def");
  EXPECT_TRUE(IsTextKeyEmpty(key));
  // Fills the key again, so that the next call has something to clear.
  SetTextKey(key, L"s", L"k");
  ReadTextKeyAttribute(key, nullptr, L"def", L"Other");
  EXPECT_TRUE(IsTextKeyEmpty(key));
}

}  // namespace
