#pragma once
// Windows virtual-key codes for SDL key codes: the game asks for keys by the
// codes it was written against.
#include <SDL.h>

namespace kest::backend {

// 0 when the key has no virtual-key code.
int VirtualKeyFromSdl(SDL_Keycode key);

}  // namespace kest::backend
