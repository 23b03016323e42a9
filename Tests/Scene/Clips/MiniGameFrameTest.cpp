// The mini-game frame: its button layouts, the overlay's fades and the
// close timing, the rules hint, and the owned object slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClipTestSupport.h"
#include "Logic/UserInfo.h"
#include "MemControlDe.h"
#include "MiniGame/BaseMiniGame.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/StaticObject3D.h"

namespace {

// A frame with a hint box that records what the frame asks of it.
class CFrame : public CBaseMiniGame {
 public:
  CFrame() : CBaseMiniGame(nullptr) { SetName(L"Lock"); }
  std::vector<std::wstring> Calls;
  // Handed out by the next HintBoxUpdate and then cleared, so a test's event bits reach the frame
  // once only.
  long NextEvents = 0;
  bool Check = false;

 protected:
  bool HasHintBox() override { return true; }
  bool HintBoxSelect(const std::wstring& name) override {
    Calls.push_back(L"select " + name);
    return true;
  }
  void HintBoxShowRules() override { Calls.push_back(L"show"); }
  long HintBoxUpdate(float, qvxgame::CMouseCursor*) override {
    const long events = NextEvents;
    NextEvents = 0;
    return events;
  }
  bool HintBoxGetCheck() override { return Check; }
  void HintBoxClose(int all, float) override { Calls.push_back(L"close " + std::to_wstring(all)); }
  void HintBoxRender() override {}
  void SetDepthTest(int) override {}
};

class MiniGameFrame : public clips::CClipTree {
 protected:
  // The user record is global, so it is reset here to keep one test's settings out of the next.
  MiniGameFrame() { mCurrentUser = SUserInfo(); }
  // Updates the frame until it leaves "state" (at most 3 s).
  static float RunWhile(CBaseMiniGame& frame, int state) {
    float t = 0.0f;
    // The limit ends the loop if the state never changes; the caller's own checks then fail
    // instead of the test hanging. The returned time is a multiple of 0.05 s, so it can overshoot
    // the real moment by a step.
    while (frame.State == state && t < 3.0f) {
      frame.UpdateUI(0.05f, nullptr);
      t += 0.05f;
    }
    return t;
  }
};

TEST_F(MiniGameFrame, TheButtonLayoutFollowsTheButtonsType) {
  struct SCase {
    int type;
    bool overlay;
    bool form;
    const char* logged;
  };
  // A known type whose layout file is absent still gets its overlay, while an unknown type gets
  // neither overlay nor form. Init returns 0 in all of these cases, so callers have to look at
  // Menu.
  const SCase cases[] = {
      {0, true, true, nullptr},
      {1, true, false, "Load custom MiniGameMenu"},  // "MGButtons_v_02.xml" is not in the tree
      {2, true, true, nullptr},
      {5, false, false,
       "Undefined buttons type. Invalid variable &quot;ButtonsType&quot; value in "
       "CBaseMiniGame::Init(DWORD InitOptions)!"},
      {-1, false, false, "Undefined buttons type."},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.type);
    CFrame frame;
    frame.ButtonsType = c.type;
    EXPECT_EQ(frame.Init(8), 0);
    EXPECT_EQ(frame.Overlay != nullptr, c.overlay);
    EXPECT_EQ(frame.Menu != nullptr, c.form);
    if (c.logged) EXPECT_TRUE(Logged(c.logged)) << LogText();
  }
  CFrame frame;
  frame.Init(8);
  ASSERT_NE(frame.Menu, nullptr);
  EXPECT_NE(frame.BClose, nullptr);
  EXPECT_NE(frame.BSkip, nullptr);
  EXPECT_NE(frame.BHint, nullptr);
  EXPECT_FLOAT_EQ(frame.Overlay->GetPosition3D().y, 250.0f);
  // The form sits 50 units higher on y than the overlay.
  EXPECT_FLOAT_EQ(frame.Menu->GetPosition3D().y, 300.0f);
  CFrame three;
  three.ButtonsType = 2;
  three.Init(8);
  EXPECT_NE(three.BClose, nullptr);
  EXPECT_EQ(three.BSkip, nullptr);  // the layout has no skip button
}

TEST_F(MiniGameFrame, WithoutItsOverlayModelTheFrameHasNoButtons) {
  // The relative path resolves inside the temporary copy, so other tests keep their model.
  std::filesystem::remove("minigame_window.qvxm");
  CFrame frame;
  EXPECT_EQ(frame.Init(8), 0);
  EXPECT_EQ(frame.Overlay, nullptr);
  EXPECT_EQ(frame.Menu, nullptr);
  // A missing overlay model gives -1, whereas an empty layout name with the model present gives 0
  // and keeps the overlay.
  EXPECT_EQ(frame.LoadWindow(L"Data\\MiniGame\\MGButtons_v_01.xml"), -1);
  EXPECT_TRUE(Logged("minigame fail load model Alpha_ekran"));
  // It still starts and closes (nothing to fade: at once).
  frame.Start();
  frame.Close();
  EXPECT_TRUE(frame.IsClosed());
}

TEST_F(MiniGameFrame, AFrameWithoutALayoutFileSaysSo) {
  CFrame frame;
  EXPECT_EQ(frame.LoadWindow(L""), 0);
  EXPECT_NE(frame.Overlay, nullptr);
  EXPECT_EQ(frame.Menu, nullptr);
  EXPECT_TRUE(Logged("MiniGame XML is NULL!"));
}

TEST_F(MiniGameFrame, TheOverlayFadesOutThenTheRulesShowAndClosingTakesAboutASecond) {
  CFrame frame;
  frame.Init(8);
  EXPECT_EQ(frame.Load(3), 1);
  EXPECT_TRUE(frame.IsLoaded());
  frame.Start();
  EXPECT_EQ(frame.State, MGS_FADE_IN);
  EXPECT_FLOAT_EQ(frame.OverlayAlpha, 1.0f);
  EXPECT_FALSE(frame.IsClosed());
  frame.UpdateUI(0.25f, nullptr);
  // Alpha falls by one a second: 1 - 0.25 = 0.75. The rules are not requested until the fade has
  // ended.
  EXPECT_FLOAT_EQ(frame.Overlay->GetAlpha(), 0.75f);
  EXPECT_TRUE(frame.Calls.empty());
  const float fadeIn = RunWhile(frame, MGS_FADE_IN);
  // 0.75 s remain, which is 15 steps of 0.05; the tolerance allows one step more for float
  // rounding.
  EXPECT_NEAR(fadeIn, 0.75f, 0.051f);
  EXPECT_EQ(frame.State, MGS_ACTIVE);
  EXPECT_EQ(frame.Calls, (std::vector<std::wstring>{L"select Lock_Hint_01", L"show"}));

  frame.Close();
  EXPECT_EQ(frame.State, MGS_FADE_OUT);
  EXPECT_FALSE(frame.IsClosed());
  frame.UpdateUI(0.5f, nullptr);
  EXPECT_FALSE(frame.IsClosed());
  // Closing runs the fade the other way, from 0 up to 1, so half a second gives 0.5 and another
  // half finishes it.
  EXPECT_FLOAT_EQ(frame.Overlay->GetAlpha(), 0.5f);
  const float fadeOut = RunWhile(frame, MGS_FADE_OUT);
  EXPECT_NEAR(fadeOut, 0.5f, 0.051f);
  EXPECT_TRUE(frame.IsClosed());
  EXPECT_FLOAT_EQ(frame.Overlay->GetAlpha(), 1.0f);
  EXPECT_EQ(frame.UnLoad(3), 1);
  EXPECT_NE(frame.Overlay, nullptr);  // the frame keeps its objects
}

TEST_F(MiniGameFrame, TheRulesHintsCheckBoxTurnsTheTipsOff) {
  struct SCase {
    long events;
    int tips;
  };
  // Both bits must arrive in the same update: 0x80 or 0x20 alone leaves the tips on, and 0xA0 =
  // 0x80 | 0x20 turns them off.
  for (const SCase& c : {SCase{0x80, 1}, SCase{0x20, 1}, SCase{0xA0, 0}}) {
    SCOPED_TRACE(c.events);
    mCurrentUser.ShowTips = 1;
    CFrame frame;
    frame.Init(8);
    frame.Start();
    frame.NextEvents = c.events;
    // After 0.1 s the overlay is still fading, so this also shows that the hint box is polled
    // before the game becomes active.
    frame.UpdateUI(0.1f, nullptr);
    EXPECT_EQ(mCurrentUser.ShowTips, c.tips);
  }
  // Closing the frame with the box ticked does the same and closes the box.
  mCurrentUser.ShowTips = 1;
  CFrame frame;
  frame.Init(8);
  frame.Start();
  frame.Check = true;
  // No update runs between ticking and closing, so Close has to read the check box itself. It must
  // also close the box last, as Calls.back() expects.
  frame.Close();
  EXPECT_EQ(mCurrentUser.ShowTips, 0);
  EXPECT_EQ(frame.Calls.back(), L"close 1");
}

TEST_F(MiniGameFrame, ThePlainFramePlaysNothingOfItsOwn) {
  CBaseMiniGame frame(nullptr);
  EXPECT_EQ(frame.IsExclusive(), 1);
  EXPECT_FALSE(frame.IsWon());
  EXPECT_FALSE(frame.StopsSceneSounds());
  EXPECT_EQ(frame.Init(8), 0);
  frame.Start();
  // A full second would be enough to finish the fade, yet the state stays as Start left it.
  EXPECT_EQ(frame.Update(1.0f, nullptr), 0);
  EXPECT_EQ(frame.State, MGS_FADE_IN);  // only UpdateUI fades
  EXPECT_EQ(frame.Render(), 0);
  EXPECT_EQ(frame.RenderUI(), 0);
}

// ---- owned slots -----------------------------------------------------------------

class CCountedObject : public qvxgame::CBaseObject {
 public:
  // The counter belongs to the test and must outlive the object, since the destructor writes to it
  // too.
  CCountedObject(bool ok, int* alive) : mOk(ok), mAlive(alive) { ++*mAlive; }
  ~CCountedObject() override { --*mAlive; }
  int Load(int flags) override {
    Flags = flags;
    return mOk ? 1 : 0;
  }
  // Stays -1 until Load is called, so a value of 3 proves that LoadAll reached this object and
  // passed its argument on.
  int Flags = -1;

 private:
  bool mOk;
  int* mAlive;
};

TEST_F(MiniGameFrame, OwnedSlotsLoadTogetherAndAFailureDoesNotStopTheOthers) {
  int alive = 0;
  CCountedObject* a = new CCountedObject(true, &alive);
  CCountedObject* b = new CCountedObject(false, &alive);
  CCountedObject* c = new CCountedObject(true, &alive);
  CCountedObject* none = nullptr;
  CMemControl slots;
  // Slots take the address of the pointer, not the object, which lets DeleteAll set the test's own
  // variables to null. The variables must therefore stay in scope while the slots are in use.
  slots.Add(&a);
  slots.Add(&b);
  slots.Add(&none);
  slots.Add(&c);
  slots.Add(&a);  // kept once
  // Five calls give four slots: a, b, none and c. A null pointer still takes a slot, and the
  // second a is dropped.
  EXPECT_EQ(slots.GetCount(), 4);
  // The result is false because b fails, but c, which comes after b, is loaded all the same.
  EXPECT_FALSE(slots.LoadAll(3));
  EXPECT_EQ(a->Flags, 3);
  EXPECT_EQ(c->Flags, 3);
  EXPECT_TRUE(Logged("failed texture load"));
  slots.DeleteAll();
  // Three objects were made, so zero means that each was deleted exactly once, with the null slot
  // skipped.
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(c, nullptr);
  EXPECT_TRUE(slots.LoadAll(3));  // nothing left to load
}

}  // namespace
