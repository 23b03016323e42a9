/*
 * Keeps a pretend window, a clock and an event queue in memory, so the engine can run with no
 * display. State that changes is guarded by one mutex, which lets another thread push events or
 * inspect the window while the main loop runs. PushEvent fills the queue and PumpEvents empties
 * it, moving the clock on by one frame time. The mutex is not recursive, so a method holding it
 * must not call another that locks it.
 */
#include "Backend/Null/NullBackend.h"

#include <stb/stb_image_write.h>

#include <cmath>

#include "qvxcore/Log.h"

namespace kest::backend {
namespace {

// Larger windows than this are refused: a screenshot of one would need an
// absurd buffer, and no real display offers them.
constexpr int kMaxWindowSide = 16384;

// Both sides must lie in 1..kMaxWindowSide. OpenWindow and SetWindowMode share this rule, so an
// open window has a usable size.
bool ValidSize(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxWindowSide && height <= kMaxWindowSide;
}

}  // namespace

// A zero, negative or non-finite frame time is replaced by 1/60 s, so each pump moves the clock
// forward.
CNullBackend::CNullBackend(double frameTime)
    : m_frameTime(std::isfinite(frameTime) && frameTime > 0.0 ? frameTime : 1.0 / 60.0) {}

CNullBackend::~CNullBackend() = default;

double CNullBackend::Now() {
  std::lock_guard lock(m_mutex);
  return m_now;
}

void CNullBackend::Sleep(double seconds) {
  std::lock_guard lock(m_mutex);
  // Moves the clock instead of waiting. NaN or infinity must not be added, as m_now could never
  // recover from either.
  if (std::isfinite(seconds) && seconds > 0.0) m_now += seconds;
}

DisplayMode CNullBackend::GetDesktopMode() { return StandInDesktopMode(); }

std::vector<DisplayMode> CNullBackend::GetDisplayModes() { return StandInDisplayModes(); }

// Opening while a window exists simply replaces its size, mode and title; a refused size leaves
// the old window as it was.
bool CNullBackend::OpenWindow(const WindowDesc& desc) {
  if (!ValidSize(desc.width, desc.height)) {
    KEST_LOG_ERROR(L"Cannot open a window of %d x %d", desc.width, desc.height);
    return false;
  }
  std::lock_guard lock(m_mutex);
  m_window = true;
  m_width = desc.width;
  m_height = desc.height;
  m_fullscreen = desc.fullscreen;
  m_title = desc.title;
  return true;
}

// The size goes back to 0, which is how SaveScreenshot recognises that there is no window. The
// title, cursor state and counters are kept.
void CNullBackend::CloseWindow() {
  std::lock_guard lock(m_mutex);
  m_window = false;
  m_fullscreen = false;
  m_width = 0;
  m_height = 0;
  m_textInput = false;
}

bool CNullBackend::HasWindow() const {
  std::lock_guard lock(m_mutex);
  return m_window;
}

void CNullBackend::SetWindowTitle(const std::wstring& title) {
  std::lock_guard lock(m_mutex);
  m_title = title;
}

bool CNullBackend::SetWindowMode(int width, int height, bool fullscreen) {
  std::lock_guard lock(m_mutex);
  // The window check comes under the lock, so the window cannot be closed between the check and
  // the change.
  if (!m_window || !ValidSize(width, height)) return false;
  m_width = width;
  m_height = height;
  m_fullscreen = fullscreen;
  return true;
}

void CNullBackend::GetWindowSize(int& width, int& height) const {
  std::lock_guard lock(m_mutex);
  width = m_width;
  height = m_height;
}

void CNullBackend::RaiseWindow() {
  std::lock_guard lock(m_mutex);
  if (m_window) ++m_raises;
}

void CNullBackend::ShowSystemCursor(bool show) {
  std::lock_guard lock(m_mutex);
  m_cursorShown = show;
}

bool CNullBackend::IsSystemCursorShown() const {
  std::lock_guard lock(m_mutex);
  return m_cursorShown;
}

void CNullBackend::StartTextInput() {
  std::lock_guard lock(m_mutex);
  m_textInput = true;
}

void CNullBackend::StopTextInput() {
  std::lock_guard lock(m_mutex);
  m_textInput = false;
}

// Appends to out without clearing it, in the order the events were pushed. The clock advances even
// when the queue is empty.
void CNullBackend::PumpEvents(std::vector<Event>& out) {
  std::lock_guard lock(m_mutex);
  m_now += m_frameTime;
  for (Event& event : m_queue) out.push_back(std::move(event));
  // The loop above leaves moved-from events behind, which must not be delivered again.
  m_queue.clear();
}

void CNullBackend::Present() {
  std::lock_guard lock(m_mutex);
  ++m_presents;
}

bool CNullBackend::SaveScreenshot(const std::string& pngFile) {
  int width = 0;
  int height = 0;
  // GetWindowSize takes the lock itself, so none is held here; the slow file write then runs
  // without blocking other callers.
  GetWindowSize(width, height);
  if (width <= 0 || height <= 0) {
    KEST_LOG_ERROR(L"No window to take the screenshot %hs of", pngFile.c_str());
    return false;
  }
  // Nothing is drawn headless, so the picture is black; it is still a real
  // PNG of the window's size, which is what a script that asked for it checks.
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
  // Three bytes per pixel with no row padding: a 640-pixel row has a stride of 1920. A result of 0
  // means the write failed.
  if (stbi_write_png(pngFile.c_str(), width, height, 3, pixels.data(), width * 3) == 0) {
    KEST_LOG_ERROR(L"Cannot write the screenshot %hs", pngFile.c_str());
    return false;
  }
  return true;
}

void CNullBackend::PushEvent(const Event& event) {
  std::lock_guard lock(m_mutex);
  m_queue.push_back(event);
}

bool CNullBackend::IsFullscreen() const {
  std::lock_guard lock(m_mutex);
  return m_fullscreen;
}

std::wstring CNullBackend::WindowTitle() const {
  std::lock_guard lock(m_mutex);
  return m_title;
}

bool CNullBackend::IsTextInputActive() const {
  std::lock_guard lock(m_mutex);
  return m_textInput;
}

int CNullBackend::PresentCount() const {
  std::lock_guard lock(m_mutex);
  return m_presents;
}

int CNullBackend::RaiseCount() const {
  std::lock_guard lock(m_mutex);
  return m_raises;
}

}  // namespace kest::backend
