/*
 * Picks the concrete window backend, render device and audio device by name and holds the one
 * backend the process shares. GetBackend builds it on the first call from the run environment, and
 * SetBackend replaces it under the same mutex, so two threads can't both create one. An SDL
 * backend that fails to start gives way to the null one, so callers get a backend either way.
 */
#include "Backend/Backend.h"

#include <mutex>

#include "Backend/Audio.h"
#include "Backend/Null/NullAudio.h"
#include "Backend/Null/NullBackend.h"
#include "Backend/Null/NullRender.h"
#include "Backend/Sdl/SdlAudio.h"
#include "Backend/Sdl/SdlBackend.h"
#include "Platform/Environment.h"
#include "Platform/VirtualTime.h"
#include "qvxcore/Log.h"

namespace kest::backend {
namespace {

std::mutex g_backendMutex;
std::unique_ptr<IBackend> g_backend;

std::unique_ptr<IBackend> MakeNull() { return std::make_unique<CNullBackend>(platform::FixedFrameTime()); }

}  // namespace

std::unique_ptr<IBackend> CreateBackend(const std::string& name) {
  if (name == "null") return MakeNull();
  if (name != "sdl") KEST_LOG_WARNING(L"Unknown backend %hs, using the default", name.c_str());
  auto sdl = std::make_unique<SdlBackend>();
  if (sdl->Start()) return sdl;
  KEST_LOG_WARNING(L"SDL backend not available, running headless");
  return MakeNull();
}

IBackend& GetBackend() {
  std::lock_guard lock(g_backendMutex);
  if (!g_backend) {
    const std::string& name = platform::RunEnvironment().backend;
    g_backend = CreateBackend(name.empty() ? "sdl" : name);
  }
  // The reference outlasts the lock but not the backend: the next SetBackend destroys the object
  // behind it, so callers must not keep it across that call.
  return *g_backend;
}

void SetBackend(std::unique_ptr<IBackend> backend) {
  std::lock_guard lock(g_backendMutex);
  g_backend = std::move(backend);
}

std::unique_ptr<IRenderDevice> CreateRecordingRenderDevice() { return std::make_unique<NullRender>(); }

std::unique_ptr<IAudioDevice> CreateAudioDevice(const std::string& name) {
  if (name == "null") return std::make_unique<NullAudio>();
  return std::make_unique<SdlAudio>();
}

std::unique_ptr<IAudioDevice> CreateAudioDevice() {
  const platform::SRunEnvironment& env = platform::RunEnvironment();
  // Either setting is enough for silence: an SDL window with the audio driver "dummy" still gets
  // the null mixer.
  return CreateAudioDevice(env.backend == "null" || env.audioDriver == "dummy" ? "null" : "sdl");
}

DisplayMode StandInDesktopMode() { return DisplayMode{1920, 1080, 32, 60}; }

std::vector<DisplayMode> StandInDisplayModes() {
  return {
      {800, 600, 32, 60},   {1024, 768, 32, 60}, {1280, 720, 32, 60}, {1280, 960, 32, 60},
      {1280, 1024, 32, 60}, {1366, 768, 32, 60}, {1600, 900, 32, 60}, {1920, 1080, 32, 60},
  };
}

}  // namespace kest::backend
