#pragma once
// The device seam: everything the engine needs of a window system, a clock,
// input, drawing and audio output. Two backends implement it: Sdl (a real
// window) and Null (headless, for tests). Only the engine includes this file;
// no SDL, GL or mixer type may appear here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kest::backend {

enum class EventType {
  MouseMove,  // x, y in window pixels
  MouseDown,  // button: 0 left, 1 right, 2 middle; x, y
  MouseUp,
  MouseWheel,  // y: +1 away from the user, -1 towards
  KeyDown,     // key: Windows virtual-key code (qvxcore/VirtualKeys.h)
  KeyUp,
  Text,   // text: UTF-8 typed text
  Close,  // the window's close button
  FocusGained,
  FocusLost,
  Minimized,
  Restored,
  Resized,     // x, y: new client size
  Screenshot,  // text: PNG file to write once the frame is drawn
};

struct Event {
  EventType type = EventType::MouseMove;
  int x = 0;
  int y = 0;
  int button = 0;
  int key = 0;
  std::string text;
};

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;
  int refreshRate = 60;
};

struct WindowDesc {
  std::wstring title;
  int width = 1280;
  int height = 960;
  bool fullscreen = false;
};

// The devices (Render.h, Audio.h); kept opaque here so the seam stays small.
class IRenderDevice;
class IAudioDevice;

class IBackend {
 public:
  virtual ~IBackend() = default;

  virtual const char* Name() const = 0;
  virtual bool IsHeadless() const = 0;

  // Clock. With a fixed clock, Now() advances only by FrameTime() per
  // PumpEvents call and by Sleep(); otherwise it is the wall clock.
  virtual double Now() = 0;
  virtual void Sleep(double seconds) = 0;
  virtual bool HasFixedClock() const = 0;
  virtual double FrameTime() const = 0;  // the fixed frame time, 0 when real

  // Display.
  virtual DisplayMode GetDesktopMode() = 0;
  virtual std::vector<DisplayMode> GetDisplayModes() = 0;

  // Window.
  virtual bool OpenWindow(const WindowDesc& desc) = 0;
  virtual void CloseWindow() = 0;
  virtual bool HasWindow() const = 0;
  virtual void SetWindowTitle(const std::wstring& title) = 0;
  virtual bool SetWindowMode(int width, int height, bool fullscreen) = 0;
  virtual void GetWindowSize(int& width, int& height) const = 0;
  virtual void RaiseWindow() = 0;
  virtual void ShowSystemCursor(bool show) = 0;
  virtual bool IsSystemCursorShown() const = 0;
  virtual void StartTextInput() = 0;
  virtual void StopTextInput() = 0;

  // Input: one call per main-loop turn appends the events of this turn.
  // The engine's event source (Journal.h) wraps this with replay and record.
  virtual void PumpEvents(std::vector<Event>& out) = 0;

  // Drawing.
  virtual void Present() = 0;
  virtual bool SaveScreenshot(const std::string& pngFile) = 0;
  virtual IRenderDevice* Render() = 0;  // null while no window is open
  // Sound is not a window's: CreateAudioDevice (Audio.h) makes the device;
  // both backends answer null here.
  virtual IAudioDevice* Audio() = 0;
};

// The desktop and mode list of a machine without a real display: the null
// backend always, and the SDL backend when its driver reports none.
DisplayMode StandInDesktopMode();
std::vector<DisplayMode> StandInDisplayModes();

// Creates the backend the environment asks for: KEST_BACKEND=null or sdl
// (default sdl; falls back to null with a log entry when no video driver opens).
std::unique_ptr<IBackend> CreateBackend(const std::string& name);

// This file's implementation is the one place that names the concrete
// backends and devices; the engine asks for them through these calls.

// A render device that draws nothing and records every draw: what a render
// system draws on while the backend has no window.
std::unique_ptr<IRenderDevice> CreateRecordingRenderDevice();

// The process-wide backend, created on first use from KEST_BACKEND.
IBackend& GetBackend();
// Replaces the process-wide backend (tests); null resets to lazy creation.
void SetBackend(std::unique_ptr<IBackend> backend);

}  // namespace kest::backend
