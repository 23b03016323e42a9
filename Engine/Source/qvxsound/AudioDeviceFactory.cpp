// Chooses the audio device: tests and headless runs get the null mixer.
#include <cstdlib>
#include <cstring>

#include "Backend/Audio.h"
#include "Backend/Null/NullAudio.h"
#include "Backend/Sdl/SdlAudio.h"

namespace kest::backend {

std::unique_ptr<IAudioDevice> CreateAudioDevice(const std::string& name) {
  if (name == "null") return std::make_unique<NullAudio>();
  return std::make_unique<SdlAudio>();
}

std::unique_ptr<IAudioDevice> CreateAudioDevice() {
  const char* backend = std::getenv("KEST_BACKEND");
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if ((backend && std::strcmp(backend, "null") == 0) || (driver && std::strcmp(driver, "dummy") == 0))
    return CreateAudioDevice("null");
  return CreateAudioDevice("sdl");
}

}  // namespace kest::backend
