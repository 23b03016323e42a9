/*
 * Collects window messages and turns them into keyboard, mouse, wheel and text state that stays
 * stable between updates. InputWindowProc queues button and key changes and gathers wheel and text
 * in pending fields, while the mouse position changes at once. Update replays the queue in order,
 * publishes the flags that IsButton and IsVKey read, and hands over the pending input. Queries
 * therefore see a button or key message only after the next Update.
 */
#include "qvxcore/InputSystem.h"

#include <cstring>

#include "Backend/Backend.h"
#include "qvxcore/WindowSystem.h"

namespace qvxcore {

CInputSystem::CInputSystem() = default;
CInputSystem::~CInputSystem() = default;

long CInputSystem::Init(void*) {
  ClearAllState();
  return 0;
}

void CInputSystem::Release() { ClearAllState(); }

intptr_t CInputSystem::InputWindowProc(void*, unsigned message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      mMouseX = LowWord(lParam);
      mMouseY = HighWord(lParam);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
      int button = (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)   ? 0
                   : (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) ? 1
                                                                            : 2;
      bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
      mMouseX = LowWord(lParam);
      mMouseY = HighWord(lParam);
      mChanges.push_back({false, button, down});
      break;
    }
    case WM_MOUSEWHEEL:
      // The wheel reports 120 per notch, so a delta of 240 adds 2.
      mPendingWheel += HighWord(intptr_t(wParam)) / 120;
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // The bound protects the 256-entry key arrays, which Update indexes without a check.
      if (wParam < 256) mChanges.push_back({true, int(wParam), message == WM_KEYDOWN || message == WM_SYSKEYDOWN});
      break;
    case WM_CHAR:
      // Of the control characters only backspace (8) and enter (13) pass; a tab (9) is dropped.
      if (wParam >= 32 || wParam == 8 || wParam == 13) mPendingTyped += wchar_t(wParam);
      break;
    case WM_ACTIVATEAPP:
      // Keys let go while another window had the focus never report their release.
      if (wParam == 0) ClearAllState();
      break;
    default:
      break;
  }
  return 0;
}

int CInputSystem::Flags(bool, bool isDown, bool pressed, bool released) {
  return (pressed ? INPUT_PRESSED : 0) | (isDown ? INPUT_HELD : 0) | (released ? INPUT_RELEASED : 0);
}

void CInputSystem::Update(float) {
  bool pressedB[3] = {}, releasedB[3] = {};
  bool pressedK[256] = {}, releasedK[256] = {};
  bool wasB[3], wasK[256];
  std::memcpy(wasB, mButtonDown, sizeof wasB);
  std::memcpy(wasK, mKeyDown, sizeof wasK);
  for (const SChange& c : mChanges) {
    bool& state = c.key ? mKeyDown[c.code] : mButtonDown[c.code];
    // Only a real change of state counts, so auto-repeated key-downs give no new press. A tap that
    // starts and ends between two updates sets both pressed and released, but not held.
    if (c.down && !state) (c.key ? pressedK : pressedB)[c.code] = true;
    if (!c.down && state) (c.key ? releasedK : releasedB)[c.code] = true;
    state = c.down;
  }
  mChanges.clear();
  for (int i = 0; i < 3; ++i) mButtonFlags[i] = uint8_t(Flags(wasB[i], mButtonDown[i], pressedB[i], releasedB[i]));
  for (int i = 0; i < 256; ++i) mKeyFlags[i] = uint8_t(Flags(wasK[i], mKeyDown[i], pressedK[i], releasedK[i]));
  mWheel = mPendingWheel;
  mPendingWheel = 0;
  // The swap publishes the new text; the clear then removes the old text it brought back, which
  // would otherwise be reported again.
  mTyped.swap(mPendingTyped);
  mPendingTyped.clear();
}

bool CInputSystem::IsButton(int button, int query) const {
  if (button < 0 || button > 2) return false;
  // Up is answered as the absence of held, since Flags never sets a bit for it. Other queries are
  // masks, and one matching bit is enough.
  if (query == INPUT_UP) return !(mButtonFlags[button] & INPUT_HELD);
  return (mButtonFlags[button] & query) != 0;
}

bool CInputSystem::IsVKey(int key, int query) const {
  if (key < 0 || key > 255) return false;
  if (query == INPUT_UP) return !(mKeyFlags[key] & INPUT_HELD);
  return (mKeyFlags[key] & query) != 0;
}

// Only the published flags are cleared. A button that is still down reads as held again after the
// next Update, without a new press.
void CInputSystem::ClearStateButton() { std::memset(mButtonFlags, 0, sizeof mButtonFlags); }

void CInputSystem::ClearStateVKey() { std::memset(mKeyFlags, 0, sizeof mKeyFlags); }

// Also drops the down states and queued changes, so keys held at this moment produce no release.
void CInputSystem::ClearAllState() {
  ClearStateButton();
  ClearStateVKey();
  std::memset(mButtonDown, 0, sizeof mButtonDown);
  std::memset(mKeyDown, 0, sizeof mKeyDown);
  mChanges.clear();
  mWheel = mPendingWheel = 0;
  mTyped.clear();
  mPendingTyped.clear();
}

void CInputSystem::UpdateVisibleSysCursor(int visible) {
  // Showing the cursor takes both the caller's request and mWantSystemCursor; a zero argument
  // hides it regardless.
  kest::backend::GetBackend().ShowSystemCursor(visible != 0 && mWantSystemCursor);
}

}  // namespace qvxcore
