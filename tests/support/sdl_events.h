// Shared by the tests of the event records and of the window loop: an SDL key event as the
// system delivers it.
#pragma once

#include <SDL.h>

namespace {

inline SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  e.key.timestamp = 1234;
  return e;
}

}  // namespace
