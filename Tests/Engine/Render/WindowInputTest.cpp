/*
 * Drives CWindowSystem and CInputSystem over the null backend and checks both the messages the
 * program's procedure receives and the state that input reports. Events are pushed into the
 * backend, played from a journal text, or handed straight to InputWindowProc. PeekMessageWindow
 * brings the first two kinds to Proc, which feeds input, logs the message and leaves the rest to
 * DefWindowProcW. A later input.Update turns what arrived into one frame's state. The fixture
 * points the globals at its own members before Init and clears them in TearDown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Backend/Backend.h"
#include "Backend/Journal.h"
#include "Backend/Null/NullBackend.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/VirtualKeys.h"
#include "qvxcore/WindowSystem.h"

using namespace qvxcore;

namespace {

struct SMsg {
  unsigned message;
  uintptr_t wParam;
  intptr_t lParam;
};

// The program's side: a window procedure that hands input on and records
// every message, closing through the default handling unless told otherwise.
std::vector<SMsg>* gLog = nullptr;
// This and gLog are null outside the fixture's tests. Proc checks both, so the WindowInit test can
// pass Proc without an input system or a log.
CInputSystem* gInput = nullptr;
bool gSwallowClose = false;

// Input and the log get each message first, so even a swallowed close is recorded. Logging before
// the default handling also keeps the order right: WM_DESTROY, sent while WM_CLOSE is being
// handled, lands after it in the log. Returning 0 for WM_CLOSE skips that default handling, and
// the window stays.
intptr_t Proc(void* window, unsigned message, uintptr_t wParam, intptr_t lParam) {
  if (gInput) gInput->InputWindowProc(window, message, wParam, lParam);
  if (gLog) gLog->push_back({message, wParam, lParam});
  if (message == WM_CLOSE && gSwallowClose) return 0;
  return DefWindowProcW(window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<kest::backend::CNullBackend>(1.0 / 60.0);
    // The raw pointer is kept because ownership moves away two lines down; it may be used until
    // TearDown replaces the backend. The backend has to be in place before window.Init, which
    // opens its window there.
    backend = b.get();
    kest::backend::SetBackend(std::move(b));
    gLog = &log;
    gInput = &input;
    gSwallowClose = false;
    int fs = 0;
    // A fatal failure here skips the test body, but TearDown still runs and clears the globals.
    ASSERT_EQ(window.Init(L"QVX Class name", L"Title", 104, 1280, 960, &fs, Proc, nullptr), 0);
    input.Init(window.GetHandle());
  }
  // The globals point at members of this fixture object and must not outlive it, since each test
  // gets a new one.
  void TearDown() override {
    gLog = nullptr;
    gInput = nullptr;
    kest::backend::SetBackend(nullptr);
  }
  // One main-loop turn.
  int Frame() {
    // Messages come before the update because Update builds the frame's edges from what has
    // already arrived. The other way round, a press would show one frame late.
    int r = window.PeekMessageWindow();
    input.Update(1.0f / 60);
    return r;
  }
  // Wants an exact match of all three values anywhere in the log. It says nothing of order or
  // count; tests that need those walk the log themselves.
  bool Saw(unsigned message, uintptr_t wParam, intptr_t lParam) const {
    for (const SMsg& m : log)
      if (m.message == message && m.wParam == wParam && m.lParam == lParam) return true;
    return false;
  }
  kest::backend::CNullBackend* backend = nullptr;
  std::vector<SMsg> log;
  CInputSystem input;
  CWindowSystem window;
};

kest::backend::Event Ev(kest::backend::EventType t, int x = 0, int y = 0, int button = 0, int key = 0) {
  kest::backend::Event e;
  e.type = t;
  e.x = x;
  e.y = y;
  e.button = button;
  e.key = key;
  return e;
}

}  // namespace

TEST_F(WindowTest, CloseButtonGoesThroughTheProcedureAndEndsTheLoop) {
  EXPECT_TRUE(backend->HasWindow());
  EXPECT_EQ(backend->WindowTitle(), L"Title");
  backend->PushEvent(Ev(kest::backend::EventType::Close));
  // 3 is the result that tells the main loop to end, and it comes from the same call that handles
  // the close.
  EXPECT_EQ(window.PeekMessageWindow(), 3);
  ASSERT_GE(log.size(), 2u);
  // Being at index 0 also shows that Init itself sent nothing through the procedure.
  EXPECT_EQ(log[0].message, WM_CLOSE);
  EXPECT_EQ(log[1].message, WM_DESTROY);
  EXPECT_TRUE(window.IsDelete());
  EXPECT_FALSE(backend->HasWindow());
  EXPECT_EQ(window.PeekMessageWindow(), 3) << "stays gone";
}

TEST_F(WindowTest, SwallowedCloseKeepsTheWindowUntilTheProgramSendsItAgain) {
  gSwallowClose = true;
  backend->PushEvent(Ev(kest::backend::EventType::Close));
  EXPECT_NE(window.PeekMessageWindow(), 3);
  EXPECT_FALSE(window.IsDelete());
  gSwallowClose = false;
  // Sending runs the procedure at once, so IsDelete holds on the next line with no
  // PeekMessageWindow in between.
  window.SendMessageWindow(WM_CLOSE, 0, 0);
  EXPECT_TRUE(window.IsDelete());
  EXPECT_EQ(window.PeekMessageWindow(), 3);
}

TEST_F(WindowTest, AltEnterIsTheKeyMenuCommandWithEnter) {
  // Return is pressed twice, first inside Alt and then alone, so one press must give the command
  // and the other must not.
  window.GetEventSource().SetJournalText("keydown Alt\nkey Return\nkeyup Alt\nframes 1\nkey Return\n");
  for (int i = 0; i < 6; ++i) Frame();
  int commands = 0;
  for (const SMsg& m : log)
    if (m.message == WM_SYSCOMMAND) {
      ++commands;
      EXPECT_EQ(m.wParam, SC_KEYMENU);
      // 13 is the character code of Enter, which tells this key menu command from one made with
      // another key.
      EXPECT_EQ(m.lParam, 13);
    }
  EXPECT_EQ(commands, 1) << "Enter without Alt is a plain key";
  EXPECT_TRUE(Saw(WM_SYSKEYDOWN, uintptr_t(VK_RETURN), 0));
  EXPECT_TRUE(Saw(WM_KEYDOWN, uintptr_t(VK_RETURN), 0));
}

TEST_F(WindowTest, ActivationSizeAndPointerMessages) {
  backend->PushEvent(Ev(kest::backend::EventType::FocusLost));
  backend->PushEvent(Ev(kest::backend::EventType::FocusGained));
  backend->PushEvent(Ev(kest::backend::EventType::Minimized));
  backend->PushEvent(Ev(kest::backend::EventType::Restored));
  backend->PushEvent(Ev(kest::backend::EventType::MouseMove, 300, 200));
  // Button 1 is the right one: it arrives as WM_RBUTTONDOWN and is asked for as index 1 in
  // IsButton.
  backend->PushEvent(Ev(kest::backend::EventType::MouseDown, 300, 200, 1));
  // A single turn has to deliver all six queued events.
  Frame();
  EXPECT_TRUE(Saw(WM_ACTIVATEAPP, 0, 0));
  EXPECT_TRUE(Saw(WM_ACTIVATEAPP, 1, 0));
  EXPECT_TRUE(Saw(WM_SIZE, SIZE_MINIMIZED, 0));
  // The restore carries the client size given to Init, while the minimize carries 0. MakeLParam
  // packs the first value into the low word and the second into the high word.
  EXPECT_TRUE(Saw(WM_SIZE, SIZE_RESTORED, MakeLParam(1280, 960)));
  EXPECT_TRUE(Saw(WM_MOUSEMOVE, 0, MakeLParam(300, 200)));
  EXPECT_TRUE(Saw(WM_RBUTTONDOWN, 0, MakeLParam(300, 200)));
  int x = 0, y = 0;
  input.GetMousePos(x, y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
  EXPECT_TRUE(input.IsButton(1, 1));
}

TEST_F(WindowTest, SizeCorrectionAndModeChanges) {
  int fs = 1;
  EXPECT_EQ(window.ReInit(1024, 768, &fs, 1, nullptr), 0);
  EXPECT_TRUE(window.IsFullScreen());
  EXPECT_TRUE(backend->IsFullscreen());
  // The final 0 also leaves full screen, so one call changes both size and mode.
  window.CorrectSizeWindow(1280, 960, 0);
  int w = 0, h = 0;
  backend->GetWindowSize(w, h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
  EXPECT_FALSE(window.IsFullScreen());
  window.UpdateSizeDesktop(0);
  // Both sides are saved before the next call overwrites them: with 1 the same desktop is reported
  // with width and height exchanged.
  int dw = window.GetDesktopWidth(), dh = window.GetDesktopHeight();
  window.UpdateSizeDesktop(1);
  EXPECT_EQ(window.GetDesktopWidth(), dh);
  EXPECT_EQ(window.GetDesktopHeight(), dw);
  // Without a window there is nothing to change, so ReInit has to fail with a negative result.
  window.DestroyWnd();
  EXPECT_LT(window.ReInit(1024, 768, &fs, 1, nullptr), 0);
}

TEST_F(WindowTest, ButtonQueriesOverFrames) {
  // Frame by frame: press, hold, release, idle, then a click inside one frame.
  window.GetEventSource().SetJournalText("move 10 20\ndown left\nframes 1\nframes 1\nup left\nframes 1\nframes 1\n");
  struct SExpect {
    // The fields stand for the states asked of IsButton below: 1 is the press edge, 2 held, 4 the
    // release edge and 0 up. On the frame of an edge two of them hold together, such as pressed
    // and held.
    bool pressed, held, released, up;
  } expect[] = {
      {true, true, false, false},   // went down
      {false, true, false, false},  // held
      {false, false, true, true},   // went up
      {false, false, false, true},  // idle
  };
  for (const SExpect& e : expect) {
    Frame();
    // The index comes from pointer subtraction, which works only while e is a reference into the
    // array and not a copy.
    SCOPED_TRACE(testing::Message() << "frame " << (&e - expect));
    EXPECT_EQ(input.IsButton(0, 1), e.pressed);
    EXPECT_EQ(input.IsButton(0, 2), e.held);
    EXPECT_EQ(input.IsButton(0, 4), e.released);
    EXPECT_EQ(input.IsButton(0, 0), e.up);
    EXPECT_FALSE(input.IsButton(1, 1));
  }
  // Down and up between two updates: both edges are seen, the button is not held.
  input.InputWindowProc(nullptr, WM_LBUTTONDOWN, 0, MakeLParam(1, 1));
  input.InputWindowProc(nullptr, WM_LBUTTONUP, 0, MakeLParam(1, 1));
  // One update takes in both messages. If it looked only at the button's final position, a click
  // shorter than a frame would be lost.
  input.Update(0);
  EXPECT_TRUE(input.IsButton(0, 1));
  EXPECT_TRUE(input.IsButton(0, 4));
  EXPECT_FALSE(input.IsButton(0, 2));
  EXPECT_FALSE(input.IsButton(7, 1)) << "no such button";
}

TEST_F(WindowTest, ClearingStatesHidesTheFramesEdges) {
  input.InputWindowProc(nullptr, WM_LBUTTONDOWN, 0, 0);
  input.InputWindowProc(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
  input.Update(0);
  ASSERT_TRUE(input.IsButton(0, 1));
  ASSERT_TRUE(input.IsVKey(VK_ESCAPE, 1));
  // This clears the edges of the current frame only. The button still counts as down, so the next
  // update reports it as held and not as pressed again.
  input.ClearStateButton();
  EXPECT_FALSE(input.IsButton(0, 1));
  EXPECT_TRUE(input.IsVKey(VK_ESCAPE, 1)) << "keys untouched";
  input.ClearStateVKey();
  EXPECT_FALSE(input.IsVKey(VK_ESCAPE, 1));
  input.Update(0);
  EXPECT_TRUE(input.IsButton(0, 2)) << "still physically held";
  EXPECT_FALSE(input.IsButton(0, 1)) << "the press is not seen twice";
  // Unlike the two clears above, this forgets what is held as well: the next update finds neither
  // down although no release message came.
  input.ClearAllState();
  input.Update(0);
  EXPECT_FALSE(input.IsButton(0, 2));
  EXPECT_FALSE(input.IsVKey(VK_ESCAPE, 2));
}

TEST_F(WindowTest, KeysTextAndFocusLossThroughTheJournal) {
  // The journal has no keyup for F1, so only the focus loss below can end the hold, and "frames
  // 10" outlasts the three turns of this test.
  window.GetEventSource().SetJournalText("keydown F1\ntext \"hé\"\nframes 10\n");
  Frame();
  EXPECT_TRUE(input.IsVKey(VK_F1, 1));
  EXPECT_TRUE(input.IsVKey(VK_F1, 2));
  EXPECT_EQ(input.GetTypedText(), L"hé");
  Frame();
  EXPECT_FALSE(input.IsVKey(VK_F1, 1));
  EXPECT_TRUE(input.IsVKey(VK_F1, 2));
  // Typed text belongs to one frame; a reader that skips a frame misses it.
  EXPECT_EQ(input.GetTypedText(), L"");
  // The key is let go while another window has the focus.
  window.SendMessageWindow(WM_ACTIVATEAPP, 0, 0);
  Frame();
  EXPECT_FALSE(input.IsVKey(VK_F1, 2));
  // Codes outside the range of keys, below or above, must answer no.
  EXPECT_FALSE(input.IsVKey(-1, 2));
  EXPECT_FALSE(input.IsVKey(4096, 2));
}

// Keys that stand for a control character type it as well, as the window
// system's key translation does, so a text field sees Backspace as 8 and
// Enter as 13 whichever backend sent the key. Alt+Enter is the key menu's
// command and types nothing.
TEST_F(WindowTest, ControlKeysTypeTheirCharacters) {
  window.GetEventSource().SetJournalText(
      "text \"Ab\"\nkey Backspace\nframes 1\nkey Return\nframes 1\nkey Tab\nkey Escape\nframes 1\n"
      "keydown Alt\nkey Return\nkeyup Alt\nframes 1\nkey F1\nframes 1\n");
  std::wstring typed;
  for (int i = 0; i < 12; ++i) {
    Frame();
    // Gathered on each turn because the text lasts one frame; a single read after the loop would
    // see only the last turn's.
    typed += input.GetTypedText();
  }
  // Tab and Escape reach the program as characters; text fields take none
  // of them.
  EXPECT_EQ(typed, L"Ab\b\r");
  EXPECT_TRUE(Saw(WM_CHAR, 8, 0));
  EXPECT_TRUE(Saw(WM_CHAR, 9, 0));
  EXPECT_TRUE(Saw(WM_CHAR, 27, 0));
  int enters = 0;
  // Each match adds 1. Return is pressed twice in the journal, so a total of 1 leaves no character
  // for the press with Alt.
  for (const SMsg& m : log) enters += m.message == WM_CHAR && m.wParam == 13;
  EXPECT_EQ(enters, 1) << "Alt+Enter types no Enter";
  // A key's character follows its key message.
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i].message == WM_CHAR && log[i].wParam == 8) {
      // Stops the test before i - 1 could wrap round, should the character be the first entry in
      // the log.
      ASSERT_GT(i, 0u);
      EXPECT_EQ(log[i - 1].message, WM_KEYDOWN);
      EXPECT_EQ(log[i - 1].wParam, uintptr_t(VK_BACK));
    }
}

// The cursor shows only when the setting and the argument of the update are both 1; either one at
// 0 hides it.
TEST_F(WindowTest, SystemCursorVisibility) {
  input.SetVisibleSystemCursor(1);
  input.UpdateVisibleSysCursor(1);
  EXPECT_TRUE(backend->IsSystemCursorShown());
  input.UpdateVisibleSysCursor(0);
  EXPECT_FALSE(backend->IsSystemCursorShown());
  input.SetVisibleSystemCursor(0);
  input.UpdateVisibleSysCursor(1);
  EXPECT_FALSE(backend->IsSystemCursorShown());
}

// Runs without the fixture, so no backend is set up here. The width of 0 has to be refused with a
// negative result.
TEST(WindowInit, BadSizeFails) {
  CWindowSystem w;
  int fs = 0;
  EXPECT_LT(w.Init(L"c", L"t", 104, 0, 960, &fs, Proc, nullptr), 0);
  EXPECT_EQ(w.PeekMessageWindow(), 3) << "no window: the loop must end";
}
