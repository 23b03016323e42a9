#pragma once
// The headless backend: no window system, no GPU, no sound card. Its clock
// is fixed (one frame time per PumpEvents call, plus whatever Sleep asks for,
// never blocking), its desktop and mode list never change, and its input is
// whatever is pushed into its event queue. Every test runs on it.
#include <mutex>
#include <string>
#include <vector>

#include "Backend/Backend.h"

namespace kest::backend {

class CNullBackend : public IBackend {
 public:
  explicit CNullBackend(double frameTime = 1.0 / 60.0);
  ~CNullBackend() override;

  const char* Name() const override { return "null"; }
  bool IsHeadless() const override { return true; }

  double Now() override;
  void Sleep(double seconds) override;
  bool HasFixedClock() const override { return true; }
  double FrameTime() const override { return m_frameTime; }

  DisplayMode GetDesktopMode() override;
  std::vector<DisplayMode> GetDisplayModes() override;

  bool OpenWindow(const WindowDesc& desc) override;
  void CloseWindow() override;
  bool HasWindow() const override;
  void SetWindowTitle(const std::wstring& title) override;
  bool SetWindowMode(int width, int height, bool fullscreen) override;
  void GetWindowSize(int& width, int& height) const override;
  void RaiseWindow() override;
  void ShowSystemCursor(bool show) override;
  bool IsSystemCursorShown() const override;
  void StartTextInput() override;
  void StopTextInput() override;

  void PumpEvents(std::vector<Event>& out) override;

  void Present() override;
  bool SaveScreenshot(const std::string& pngFile) override;
  IRenderDevice* Render() override { return nullptr; }
  IAudioDevice* Audio() override { return nullptr; }

  // Test hooks: queue an event for the next PumpEvents call, and look at
  // what the engine did to the pretend window.
  void PushEvent(const Event& event);
  bool IsFullscreen() const;
  std::wstring WindowTitle() const;
  bool IsTextInputActive() const;
  int PresentCount() const;
  int RaiseCount() const;

 private:
  mutable std::mutex m_mutex;
  const double m_frameTime;
  double m_now = 0.0;
  std::vector<Event> m_queue;
  bool m_window = false;
  int m_width = 0;
  int m_height = 0;
  bool m_fullscreen = false;
  std::wstring m_title;
  bool m_cursorShown = true;
  bool m_textInput = false;
  int m_presents = 0;
  int m_raises = 0;
};

}  // namespace kest::backend
