/*
 * Runs the window, GL context, clock and input of the game on SDL's video subsystem. OpenWindow
 * starts video if needed, then builds window, context and render device in that order, and
 * CloseWindow takes them down in reverse. PumpEvents translates SDL's queue into the backend's own
 * events and passes size changes to the render device, whose picture Present puts on screen. Under
 * virtual time the clock moves only through PumpEvents and Sleep, independent of real time.
 */
#include "Backend/Sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>

#include <stb/stb_image_write.h>
#include "Backend/Sdl/SdlKeys.h"
#include "Backend/Sdl/SdlRender.h"
#include "Platform/Text.h"
#include "Platform/VirtualTime.h"
#include "qvxcore/Log.h"

namespace kest::backend {

namespace {

using platform::ToUtf8;

// Bits a pixel occupies in a display mode: 4-byte formats and 24-bit ones give 32, while a 16-bit
// format such as RGB565 stays 16.
int BitsOf(uint32_t format) {
  // X8R8G8B8 reports 24 significant bits; it occupies 32.
  return SDL_BYTESPERPIXEL(format) == 4 || SDL_BITSPERPIXEL(format) == 24 ? 32 : int(SDL_BITSPERPIXEL(format));
}

// Numbers the buttons left 0, right 1, middle 2. The -1 for others makes PumpEvents drop the
// event.
int MouseButton(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

SdlBackend::SdlBackend() {
  // Chooses the clock once for the object's lifetime: virtual, stepped by mFrameTime, or SDL's
  // performance counter.
  mFixed = platform::IsVirtualTime();
  mFrameTime = platform::FixedFrameTime();
}

SdlBackend::~SdlBackend() {
  // The window and context depend on the video subsystem, so they go before it is shut down.
  CloseWindow();
  if (mStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::Start() {
  // SDL counts subsystem starts, so repeated calls must not start it again; the destructor stops
  // it just once.
  if (mStarted) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    KEST_LOG_ERROR(L"SDL video: %hs", SDL_GetError());
    return false;
  }
  mStarted = true;
  return true;
}

// Seconds from an arbitrary start; only differences between two calls mean anything.
double SdlBackend::Now() {
  if (mFixed) return mVirtualNow;
  return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void SdlBackend::Sleep(double seconds) {
  if (seconds <= 0) return;
  if (mFixed) {
    // Nothing waits under virtual time; the clock simply jumps ahead by the time asked for.
    mVirtualNow += seconds;
    return;
  }
  // Cut to whole milliseconds: 0.0167 s becomes 16 ms, and anything under 1 ms becomes 0.
  SDL_Delay(uint32_t(seconds * 1000.0));
}

DisplayMode SdlBackend::GetDesktopMode() {
  DisplayMode mode;
  SDL_DisplayMode m;
  // Drivers without a screen (offscreen, dummy) report a 0 x 0 desktop.
  if (mStarted && SDL_GetDesktopDisplayMode(0, &m) == 0 && m.w > 0 && m.h > 0) {
    mode.width = m.w;
    mode.height = m.h;
    mode.bitsPerPixel = BitsOf(m.format);
    // SDL reports 0 when the refresh rate is unknown; 60 is used in its place.
    mode.refreshRate = m.refresh_rate > 0 ? m.refresh_rate : 60;
    return mode;
  }
  return StandInDesktopMode();
}

std::vector<DisplayMode> SdlBackend::GetDisplayModes() {
  std::vector<DisplayMode> modes;
  if (mStarted) {
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
      SDL_DisplayMode m;
      if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w <= 0 || m.h <= 0) continue;
      DisplayMode d{m.w, m.h, BitsOf(m.format), m.refresh_rate > 0 ? m.refresh_rate : 60};
      modes.push_back(d);
    }
  }
  if (modes.empty()) modes = StandInDisplayModes();
  return modes;
}

bool SdlBackend::OpenWindow(const WindowDesc& desc) {
  if (!Start()) return false;
  // A second call replaces the window, and pointers obtained from Render() before it become
  // invalid.
  CloseWindow();
  // SDL reads these attributes when the window and context are created, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  uint32_t flags = SDL_WINDOW_OPENGL;
  if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
  mWindow = SDL_CreateWindow(ToUtf8(desc.title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, desc.width), std::max(1, desc.height), flags);
  if (!mWindow) {
    KEST_LOG_ERROR(L"SDL window: %hs", SDL_GetError());
    return false;
  }
  mContext = SDL_GL_CreateContext(mWindow);
  if (!mContext) {
    KEST_LOG_ERROR(L"OpenGL 3.3 context: %hs", SDL_GetError());
    // Undone so that a non-null mWindow goes on meaning a window with a context.
    SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(mWindow, mContext);
  // The frame limiter paces the game; vsync on top would halve the rate on a miss.
  SDL_GL_SetSwapInterval(0);
  // Each window gets a new device, because GL objects belong to the context they were made in.
  mRender = std::make_unique<SdlRender>();
  return true;
}

// Also works on a partly built or already closed window, as each step checks its own pointer. The
// device is released first, while the context holding its GL objects still exists.
void SdlBackend::CloseWindow() {
  if (mRender) {
    mRender->Release();
    mRender.reset();
  }
  if (mContext) {
    SDL_GL_DeleteContext(mContext);
    mContext = nullptr;
  }
  if (mWindow) {
    SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
  }
}

void SdlBackend::SetWindowTitle(const std::wstring& title) {
  if (mWindow) SDL_SetWindowTitle(mWindow, ToUtf8(title).c_str());
}

// Returns false without a window or when full screen is refused; the render device is then not
// resized.
bool SdlBackend::SetWindowMode(int width, int height, bool fullscreen) {
  if (!mWindow) return false;
  if (fullscreen) {
    // Zero for format and refresh rate leaves both to SDL's choice.
    SDL_DisplayMode want{0, width, height, 0, nullptr};
    SDL_DisplayMode got;
    // SDL finds no match when every mode is smaller than the size asked for; the window's earlier
    // full-screen mode setting then stays.
    if (SDL_GetClosestDisplayMode(0, &want, &got)) SDL_SetWindowDisplayMode(mWindow, &got);
    SDL_SetWindowSize(mWindow, width, height);
    if (SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN) != 0) {
      KEST_LOG_ERROR(L"Full screen %i x %i: %hs", width, height, SDL_GetError());
      return false;
    }
  } else {
    // Full screen is left first, so that the size and position that follow apply to the ordinary
    // window.
    SDL_SetWindowFullscreen(mWindow, 0);
    SDL_SetWindowSize(mWindow, width, height);
    SDL_SetWindowPosition(mWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  if (mRender) mRender->Resize(width, height);
  return true;
}

// Gives 0 x 0 when no window is open.
void SdlBackend::GetWindowSize(int& width, int& height) const {
  width = height = 0;
  if (mWindow) SDL_GetWindowSize(mWindow, &width, &height);
}

void SdlBackend::RaiseWindow() {
  if (mWindow) SDL_RaiseWindow(mWindow);
}

void SdlBackend::ShowSystemCursor(bool show) {
  mCursorShown = show;
  if (mStarted) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::StartTextInput() {
  if (mStarted) SDL_StartTextInput();
}

void SdlBackend::StopTextInput() {
  if (mStarted) SDL_StopTextInput();
}

// Appends to "out" without clearing it. In the switch, "break" leads to the push at the end of the
// loop, while "continue" drops the event and polls the next one.
void SdlBackend::PumpEvents(std::vector<Event>& out) {
  // Each call counts as one frame of virtual time, even before video is started. With a frame time
  // of 1/60 s, 60 calls advance the clock by one second, so extra calls within a frame would speed
  // it up.
  if (mFixed) mVirtualNow += mFrameTime;
  if (!mStarted) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    Event ev;
    switch (e.type) {
      case SDL_QUIT:
        // SDL usually sends both a window close and a quit when the last window is closed, so one
        // click can yield two Close events.
        ev.type = EventType::Close;
        break;
      case SDL_MOUSEMOTION:
        ev.type = EventType::MouseMove;
        ev.x = e.motion.x;
        ev.y = e.motion.y;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
        ev.button = MouseButton(e.button.button);
        if (ev.button < 0) continue;
        ev.x = e.button.x;
        ev.y = e.button.y;
        break;
      case SDL_MOUSEWHEEL:
        ev.type = EventType::MouseWheel;
        // Only the direction is kept: a scroll of 3 becomes 1 and -2 becomes -1. A purely sideways
        // scroll has y 0 and is dropped.
        ev.y = e.wheel.y > 0 ? 1 : (e.wheel.y < 0 ? -1 : 0);
        if (ev.y == 0) continue;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        ev.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
        // Keys with no virtual-key equivalent give 0 and are dropped. SDL's auto-repeat is not
        // filtered, so a held key yields repeated KeyDown events.
        ev.key = VirtualKeyFromSdl(e.key.keysym.sym);
        if (ev.key == 0) continue;
        break;
      case SDL_TEXTINPUT:
        ev.type = EventType::Text;
        // Typed characters as UTF-8, separate from the KeyDown of the same key press.
        ev.text = e.text.text;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            ev.type = EventType::Close;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            ev.type = EventType::FocusGained;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            ev.type = EventType::FocusLost;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            ev.type = EventType::Minimized;
            break;
          case SDL_WINDOWEVENT_RESTORED:
            ev.type = EventType::Restored;
            break;
          // Sent for size changes made by the program as well as by the user, so SetWindowMode can
          // also lead here. The device is resized before the caller sees the event.
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            ev.type = EventType::Resized;
            ev.x = e.window.data1;
            ev.y = e.window.data2;
            if (mRender) mRender->Resize(ev.x, ev.y);
            break;
          default:
            continue;
        }
        break;
      default:
        continue;
    }
    out.push_back(std::move(ev));
  }
}

void SdlBackend::Present() {
  if (!mWindow) return;
  // The device puts its picture in the back buffer first; the swap then shows it.
  if (mRender) mRender->PresentToWindow();
  SDL_GL_SwapWindow(mWindow);
}

bool SdlBackend::SaveScreenshot(const std::string& pngFile) {
  if (!mRender) return false;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  if (!mRender->ReadPixels(w, h, rgba)) return false;
  // Rows already run from the top, as PNG wants them, so no flip is needed. The last argument is
  // the row length in bytes: 800 pixels take 3200.
  if (stbi_write_png(pngFile.c_str(), w, h, 4, rgba.data(), w * 4) == 0) {
    KEST_LOG_ERROR(L"Write screenshot %hs", pngFile.c_str());
    return false;
  }
  return true;
}

// The backend keeps ownership. Null until OpenWindow succeeds and again after CloseWindow, so
// fetch it anew after either call.
IRenderDevice* SdlBackend::Render() { return mRender.get(); }

}  // namespace kest::backend
