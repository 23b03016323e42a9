/*
 * Turns backend events into window messages for a window procedure and keeps the window's size,
 * mode and lifetime in step with the backend. Init opens the window; PeekMessageWindow is then
 * called repeatedly, running posted messages first and pumped events second. Both go through Call,
 * which picks the given procedure or the default handling. Closing sets flags that stop further
 * messages, and one active window, shared by the whole module, serves callers that have no object
 * at hand.
 */
#include "qvxcore/WindowSystem.h"

#include "Backend/Backend.h"
#include "Backend/Journal.h"
#include "Platform/Text.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxcore/VirtualKeys.h"

namespace qvxcore {

namespace {

CWindowSystem* gActiveWindow = nullptr;

// UTF-8 text into the UTF-16 units WM_CHAR carries.
std::u16string Utf16(const std::string& s) { return platform::ToUtf16(platform::FromUtf8(s)); }

}  // namespace

CWindowSystem::CWindowSystem() {
  // The first window built becomes the active one; a later Init takes the role over.
  if (!gActiveWindow) gActiveWindow = this;
}

CWindowSystem::~CWindowSystem() {
  if (mOpen && !mDestroyed) kest::backend::GetBackend().CloseWindow();
  if (gActiveWindow == this) gActiveWindow = nullptr;
}

CWindowSystem* CWindowSystem::Active() { return gActiveWindow; }

// Built on first use, so an object locator can be set before Init, and the environment is read
// just once.
kest::backend::CEventSource& CWindowSystem::GetEventSource() {
  if (!mEvents) {
    mEvents = std::make_unique<kest::backend::CEventSource>(kest::backend::GetBackend());
    mEvents->ConfigureFromEnvironment();
  }
  return *mEvents;
}

void CWindowSystem::SetObjectLocator(ObjectLocatorFn locator) { GetEventSource().SetObjectLocator(std::move(locator)); }

long CWindowSystem::Init(const std::wstring&, const std::wstring& title, int, int width, int height, int* fullScreen,
                         WindowProcFn proc, void*) {
  if (width <= 0 || height <= 0) {
    KEST_LOG_ERROR(L"Window size %i x %i", width, height);
    return -1;
  }
  gActiveWindow = this;
  mProc = proc;
  mTitle = title;
  mFullScreen = fullScreen && *fullScreen;
  kest::backend::WindowDesc desc;
  desc.title = title;
  desc.width = width;
  desc.height = height;
  desc.fullscreen = mFullScreen;
  if (!kest::backend::GetBackend().OpenWindow(desc)) {
    KEST_LOG_ERROR(L"Open window %i x %i", width, height);
    return -1;
  }
  mWidth = width;
  mHeight = height;
  mOpen = true;
  // Clearing both flags lets the same object open a window again after DestroyWnd.
  mDeleting = mDestroyed = false;
  mAltDown = false;
  GetEventSource();
  if (mDesktopW == 0) UpdateSizeDesktop(0);
  return 0;
}

long CWindowSystem::ReInit(int width, int height, int* fullScreen, int, void*) {
  if (!mOpen || mDestroyed || width <= 0 || height <= 0) return -1;
  bool fs = fullScreen && *fullScreen;
  if (!kest::backend::GetBackend().SetWindowMode(width, height, fs)) {
    KEST_LOG_ERROR(L"Window mode %i x %i full screen %i", width, height, int(fs));
    return -1;
  }
  // Stored only after the backend has accepted the mode, so a refused change leaves the old values
  // standing.
  mWidth = width;
  mHeight = height;
  mFullScreen = fs;
  return 0;
}

void CWindowSystem::CorrectSizeWindow(int width, int height, int fullScreen) {
  if (!mOpen || mDestroyed || width <= 0 || height <= 0) return;
  int w = 0, h = 0;
  // Compares with the backend's size rather than mWidth, because a Resized event is passed on
  // without updating mWidth.
  kest::backend::GetBackend().GetWindowSize(w, h);
  bool fs = fullScreen != 0;
  if (w == width && h == height && fs == mFullScreen) return;
  if (kest::backend::GetBackend().SetWindowMode(width, height, fs)) {
    mWidth = width;
    mHeight = height;
    mFullScreen = fs;
  }
}

void CWindowSystem::UpdateSizeDesktop(int rotated) {
  // A rotation swaps the known sides without asking the backend: 1920 x 1080 becomes 1080 x 1920,
  // and a second call swaps them back.
  if (rotated) {
    std::swap(mDesktopW, mDesktopH);
    return;
  }
  kest::backend::DisplayMode d = kest::backend::GetBackend().GetDesktopMode();
  mDesktopW = d.width;
  mDesktopH = d.height;
}

void CWindowSystem::SetTitle(const std::wstring& title) {
  mTitle = title;
  if (mOpen && !mDestroyed) kest::backend::GetBackend().SetWindowTitle(title);
}

void CWindowSystem::DestroyWnd() {
  if (mDestroyed) return;
  // The flags are set before the backend closes the window, so a message arriving meanwhile is
  // dropped by Call, and a repeated call returns at once.
  mDeleting = true;
  mDestroyed = true;
  if (mOpen) kest::backend::GetBackend().CloseWindow();
  mOpen = false;
}

void CWindowSystem::BringToFront() {
  if (mOpen && !mDestroyed) kest::backend::GetBackend().RaiseWindow();
}

intptr_t CWindowSystem::Call(unsigned message, uintptr_t wParam, intptr_t lParam) {
  if (mDestroyed) return 0;
  if (mProc) return mProc(GetHandle(), message, wParam, lParam);
  return DefWindowProc(GetHandle(), message, wParam, lParam);
}

intptr_t CWindowSystem::SendMessageWindow(unsigned message, uintptr_t wParam, intptr_t lParam) {
  return Call(message, wParam, lParam);
}

void CWindowSystem::PostMessageWindow(unsigned message, uintptr_t wParam, intptr_t lParam) {
  // Waits for the next PeekMessageWindow, unlike SendMessageWindow, which runs the procedure at
  // once and returns its result.
  mPosted.push_back({message, wParam, lParam});
}

intptr_t CWindowSystem::DefWindowProc(void*, unsigned message, uintptr_t wParam, intptr_t) {
  switch (message) {
    case WM_CLOSE:
      // mDeleting stops a second WM_CLOSE sent while the procedure handles WM_DESTROY. That
      // message must go out before DestroyWnd, since Call delivers nothing afterwards.
      if (!mDestroyed && !mDeleting) {
        mDeleting = true;
        if (mProc) mProc(GetHandle(), WM_DESTROY, 0, 0);
        DestroyWnd();
      }
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are reserved for the window system, so they are
      // masked off before the comparison.
      if ((wParam & 0xFFF0) == SC_CLOSE) return Call(WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}

intptr_t DefWindowProcW(void* window, unsigned message, uintptr_t wParam, intptr_t lParam) {
  // The handle does not select the window; the active one answers, and without one the result is
  // 0.
  CWindowSystem* w = CWindowSystem::Active();
  return w ? w->DefWindowProc(window, message, wParam, lParam) : 0;
}

namespace {
// The character a key types besides its key message; 0 for none.
int ControlCharacter(int key) {
  switch (key) {
    case VK_BACK:
      return 8;
    case VK_TAB:
      return 9;
    case VK_RETURN:
      return 13;
    case VK_ESCAPE:
      return 27;
    default:
      return 0;
  }
}
}  // namespace

void CWindowSystem::Dispatch(const kest::backend::Event& e) {
  using kest::backend::EventType;
  switch (e.type) {
    case EventType::Close:
      Call(WM_CLOSE, 0, 0);
      break;
    case EventType::FocusGained:
      Call(WM_ACTIVATEAPP, 1, 0);
      break;
    case EventType::FocusLost:
      // The release of Alt may happen while another window has the focus. Without this reset,
      // later keys would still arrive as system keys.
      mAltDown = false;
      Call(WM_ACTIVATEAPP, 0, 0);
      break;
    case EventType::Minimized:
      Call(WM_SIZE, SIZE_MINIMIZED, 0);
      break;
    case EventType::Restored:
      Call(WM_SIZE, SIZE_RESTORED, MakeLParam(mWidth, mHeight));
      break;
    case EventType::Resized:
      Call(WM_SIZE, SIZE_RESTORED, MakeLParam(e.x, e.y));
      break;
    case EventType::MouseMove:
      Call(WM_MOUSEMOVE, 0, MakeLParam(e.x, e.y));
      break;
    case EventType::MouseDown:
    case EventType::MouseUp: {
      bool down = e.type == EventType::MouseDown;
      unsigned msg = e.button == 0   ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                     : e.button == 1 ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP)
                                     : (down ? WM_MBUTTONDOWN : WM_MBUTTONUP);
      // Other buttons are dropped here, although the choice above has given them the middle
      // button's message.
      if (e.button < 0 || e.button > 2) break;
      Call(msg, 0, MakeLParam(e.x, e.y));
      break;
    }
    case EventType::MouseWheel:
      // One wheel step is 120, signed, in the high word: a step of -1 becomes 0xFF880000.
      Call(WM_MOUSEWHEEL, uintptr_t(uint32_t(uint16_t(int16_t(e.y * 120))) << 16), 0);
      break;
    case EventType::KeyDown:
    case EventType::KeyUp: {
      if (e.key <= 0 || e.key > 255) break;
      bool down = e.type == EventType::KeyDown;
      // Updated before the message is chosen. When Alt itself is released mAltDown is already
      // false, so the key test below is what still makes it WM_SYSKEYUP.
      if (e.key == VK_MENU) mAltDown = down;
      // With Alt held the keys are system keys; Alt+Enter is the system
      // menu's key command with the Enter character.
      bool sys = mAltDown || e.key == VK_MENU;
      Call(down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP), uintptr_t(e.key), 0);
      if (down && mAltDown && e.key == VK_RETURN) Call(WM_SYSCOMMAND, SC_KEYMENU, 13);
      // The keys that stand for a control character also type it, as the
      // window system's key translation does: a text field sees Backspace
      // and Enter as the characters 8 and 13.
      if (down && !sys)
        if (const int c = ControlCharacter(e.key)) Call(WM_CHAR, uintptr_t(c), 0);
      break;
    }
    case EventType::Text:
      // Text typed with Alt held is dropped. A character outside the basic plane is sent as two
      // WM_CHAR messages, one per surrogate.
      if (!mAltDown)
        for (char16_t u : Utf16(e.text)) Call(WM_CHAR, uintptr_t(u), 0);
      break;
    case EventType::Screenshot:
      // An initialised renderer takes the request itself; otherwise the backend saves the picture
      // directly.
      if (CRenderSystem* r = CRenderSystem::Active(); r && r->IsInit())
        r->RequestScreenshot(e.text);
      else
        kest::backend::GetBackend().SaveScreenshot(e.text);
      break;
  }
}

// Returns 3 when there is no open window, 1 when something was handled and 0 when idle.
int CWindowSystem::PeekMessageWindow() {
  if (mDestroyed || !mOpen) return 3;
  bool any = false;
  while (!mPosted.empty() && !mDestroyed) {
    SMessage m = mPosted.front();
    // Removed before the call, so the procedure can post more messages; those run in this same
    // loop.
    mPosted.pop_front();
    Call(m.message, m.wParam, m.lParam);
    any = true;
  }
  if (!mDestroyed) {
    // The events are copied below because the procedure may pump again while the loop is still
    // walking them.
    const std::vector<kest::backend::Event>& events = GetEventSource().Pump();
    // The procedure may close the window half way; later events have no window.
    std::vector<kest::backend::Event> copy = events;
    for (const kest::backend::Event& e : copy) {
      if (mDestroyed) break;
      Dispatch(e);
      any = true;
    }
  }
  if (mDestroyed) return 3;
  return any ? 1 : 0;
}

}  // namespace qvxcore
