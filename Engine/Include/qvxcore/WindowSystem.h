#pragma once
// The game's window: creation, messages, size and full-screen state. The
// window's events come from the engine's event source (the backend, or a
// journal being replayed) and reach the program's window procedure as the
// Windows messages it was written for.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#pragma GCC visibility push(default)

namespace kest::backend {
class CEventSource;
struct Event;
}  // namespace kest::backend

namespace qvxcore {

using WindowProcFn = intptr_t (*)(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);

// Window messages and their parameters, by their Windows numbers.
constexpr unsigned WM_DESTROY = 0x0002;
constexpr unsigned WM_SIZE = 0x0005;
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_QUIT = 0x0012;
constexpr unsigned WM_WININICHANGE = 0x001A;
constexpr unsigned WM_ACTIVATEAPP = 0x001C;
constexpr unsigned WM_NCPAINT = 0x0085;
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_KEYUP = 0x0101;
constexpr unsigned WM_CHAR = 0x0102;
constexpr unsigned WM_SYSKEYDOWN = 0x0104;
constexpr unsigned WM_SYSKEYUP = 0x0105;
constexpr unsigned WM_SYSCOMMAND = 0x0112;
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_MBUTTONDOWN = 0x0207;
constexpr unsigned WM_MBUTTONUP = 0x0208;
constexpr unsigned WM_MOUSEWHEEL = 0x020A;
constexpr unsigned WM_ENTERMENULOOP = 0x0211;
constexpr unsigned WM_EXITMENULOOP = 0x0212;
constexpr unsigned WM_ENTERSIZEMOVE = 0x0231;
constexpr unsigned WM_EXITSIZEMOVE = 0x0232;
constexpr uintptr_t SC_CLOSE = 0xF060;
constexpr uintptr_t SC_KEYMENU = 0xF100;
constexpr uintptr_t SIZE_RESTORED = 0;
constexpr uintptr_t SIZE_MINIMIZED = 1;

// Packs two 16-bit values as the message parameters carry them.
inline intptr_t MakeLParam(int low, int high) {
  return intptr_t(int32_t(uint32_t(uint16_t(low)) | (uint32_t(uint16_t(high)) << 16)));
}
inline int LowWord(intptr_t l) { return int(int16_t(uint16_t(uint32_t(l) & 0xFFFF))); }
inline int HighWord(intptr_t l) { return int(int16_t(uint16_t((uint32_t(l) >> 16) & 0xFFFF))); }

class CWindowSystem {
 public:
  CWindowSystem();
  virtual ~CWindowSystem();
  CWindowSystem(const CWindowSystem&) = delete;
  CWindowSystem& operator=(const CWindowSystem&) = delete;

  // Opens the window with a client area of width x height, full screen when
  // *fullScreen is set. Negative on failure.
  long Init(const std::wstring& className, const std::wstring& title, int iconId, int width, int height,
            int* fullScreen, WindowProcFn proc, void* parent = nullptr);
  // Changes size and full-screen state. Negative on failure.
  long ReInit(int width, int height, int* fullScreen, int flag = 0, void* parent = nullptr);
  // Handles the window's pending events: one frame of the event source.
  // Returns 3 once the window is gone, 1 when messages were handled, else 0.
  int PeekMessageWindow();
  // Brings the window back to the asked size and state when it drifted.
  void CorrectSizeWindow(int width, int height, int fullScreen);
  // Reads the desktop size again, or swaps the stored one when rotated.
  void UpdateSizeDesktop(int rotated = 0);
  int GetDesktopWidth() const { return mDesktopW; }
  int GetDesktopHeight() const { return mDesktopH; }
  // True from the moment the window starts being destroyed.
  bool IsDelete() const { return mDeleting || mDestroyed; }
  void DestroyWnd();
  // Raises the window above the others and gives it the focus.
  void BringToFront();
  bool IsFullScreen() const { return mFullScreen; }
  // The window handle given to the window procedure; null without a window.
  void* GetHandle() const { return mDestroyed || !mOpen ? nullptr : const_cast<CWindowSystem*>(this); }
  const std::wstring& GetTitle() const { return mTitle; }
  void SetTitle(const std::wstring& title);

  // Calls the window procedure at once.
  intptr_t SendMessageWindow(unsigned message, uintptr_t wParam, intptr_t lParam);
  // Queues a message for the next PeekMessageWindow.
  void PostMessageWindow(unsigned message, uintptr_t wParam, intptr_t lParam);

  // The default handling: a close destroys the window (the procedure then
  // gets WM_DESTROY), the close command sends a close.
  intptr_t DefWindowProc(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);

  // The event source the window reads (tests drive it with journals).
  kest::backend::CEventSource& GetEventSource();
  // Who finds a scene object's window point (pixels) by name for the
  // journal's "move-object" and "click-object" lines; false when no object of
  // that name is visible.
  using ObjectLocatorFn = std::function<bool(const std::string& name, int& x, int& y)>;
  void SetObjectLocator(ObjectLocatorFn locator);
  // The window system of the process, or null (for the default handling).
  static CWindowSystem* Active();

 private:
  void Dispatch(const kest::backend::Event& e);
  intptr_t Call(unsigned message, uintptr_t wParam, intptr_t lParam);

  std::unique_ptr<kest::backend::CEventSource> mEvents;
  WindowProcFn mProc = nullptr;
  std::wstring mTitle;
  bool mOpen = false;
  bool mDeleting = false;
  bool mDestroyed = false;
  bool mFullScreen = false;
  bool mAltDown = false;
  int mWidth = 0;
  int mHeight = 0;
  int mDesktopW = 0;
  int mDesktopH = 0;
  struct SMessage {
    unsigned message;
    uintptr_t wParam;
    intptr_t lParam;
  };
  std::deque<SMessage> mPosted;
};

// The default window handling of the active window system (0 without one).
intptr_t DefWindowProcW(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);

}  // namespace qvxcore

#pragma GCC visibility pop
