#pragma once
// The real backend: an SDL2 window with an OpenGL 3.3 core context. With
// SDL_VIDEODRIVER=offscreen it runs without a display (Mesa llvmpipe), which
// the rendering tests use for screenshots.
#include <memory>

#include "Backend/Backend.h"

struct SDL_Window;

namespace kest::backend {

class SdlRender;

class SdlBackend : public IBackend {
 public:
  SdlBackend();
  ~SdlBackend() override;

  // Starts the SDL video subsystem; false (and a log entry) when no video driver opens.
  bool Start();

  const char* Name() const override { return "sdl"; }
  bool IsHeadless() const override { return false; }

  double Now() override;
  void Sleep(double seconds) override;
  bool HasFixedClock() const override { return mFixed; }
  double FrameTime() const override { return mFixed ? mFrameTime : 0.0; }

  DisplayMode GetDesktopMode() override;
  std::vector<DisplayMode> GetDisplayModes() override;

  bool OpenWindow(const WindowDesc& desc) override;
  void CloseWindow() override;
  bool HasWindow() const override { return mWindow != nullptr; }
  void SetWindowTitle(const std::wstring& title) override;
  bool SetWindowMode(int width, int height, bool fullscreen) override;
  void GetWindowSize(int& width, int& height) const override;
  void RaiseWindow() override;
  void ShowSystemCursor(bool show) override;
  bool IsSystemCursorShown() const override { return mCursorShown; }
  void StartTextInput() override;
  void StopTextInput() override;

  void PumpEvents(std::vector<Event>& out) override;

  void Present() override;
  bool SaveScreenshot(const std::string& pngFile) override;
  IRenderDevice* Render() override;
  IAudioDevice* Audio() override { return nullptr; }

 private:
  bool mStarted = false;
  bool mFixed = false;
  double mFrameTime = 1.0 / 60.0;
  double mVirtualNow = 0.0;
  SDL_Window* mWindow = nullptr;
  void* mContext = nullptr;
  std::unique_ptr<SdlRender> mRender;
  bool mCursorShown = true;
};

}  // namespace kest::backend
