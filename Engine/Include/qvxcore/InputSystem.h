#pragma once
// Mouse and keyboard state per frame. The program's window procedure hands
// every message to InputWindowProc; Update then turns the messages of the
// frame into the states the game asks for.
#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace qvxcore {

// Query bits of IsButton and IsVKey.
enum : int {
  INPUT_UP = 0,        // not held
  INPUT_PRESSED = 1,   // went down this frame
  INPUT_HELD = 2,      // is down
  INPUT_RELEASED = 4,  // went up this frame
};

class CInputSystem {
 public:
  CInputSystem();
  virtual ~CInputSystem();
  CInputSystem(const CInputSystem&) = delete;
  CInputSystem& operator=(const CInputSystem&) = delete;

  long Init(void* window);
  void Release();
  // Ends the previous frame and takes in the messages since.
  void Update(float dt = 0.0f);
  // Takes the mouse and keyboard messages; always returns 0.
  intptr_t InputWindowProc(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);

  // button 0 left, 1 right, 2 middle. "query" 0: true when not held; else
  // true when any of the asked bits holds this frame.
  bool IsButton(int button, int query) const;
  bool IsVKey(int key, int query) const;
  void ClearStateButton();
  void ClearStateVKey();
  void ClearAllState();

  void GetMousePos(int& x, int& y) const {
    x = mMouseX;
    y = mMouseY;
  }
  int GetWheel() const { return mWheel; }                      // this frame's notches
  const std::wstring& GetTypedText() const { return mTyped; }  // this frame's characters

  // Whether the system cursor is wanted (e.g. while loading).
  void SetVisibleSystemCursor(int visible) { mWantSystemCursor = visible != 0; }
  bool GetVisibleSystemCursor() const { return mWantSystemCursor; }
  // Shows the system cursor when asked and wanted, hides it otherwise.
  void UpdateVisibleSysCursor(int visible);

 private:
  struct SChange {
    bool key;
    int code;
    bool down;
  };
  static int Flags(bool wasDown, bool isDown, bool pressed, bool released);
  std::vector<SChange> mChanges;
  bool mButtonDown[3] = {};
  uint8_t mButtonFlags[3] = {};
  bool mKeyDown[256] = {};
  uint8_t mKeyFlags[256] = {};
  int mMouseX = 0;
  int mMouseY = 0;
  int mWheel = 0;
  int mPendingWheel = 0;
  std::wstring mTyped;
  std::wstring mPendingTyped;
  bool mWantSystemCursor = true;
};

}  // namespace qvxcore

#pragma GCC visibility pop
