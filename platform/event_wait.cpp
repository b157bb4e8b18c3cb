// Waiting for events on the X connection's socket; Xlib's own headers stay in this file.
#include "platform/event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace {

int ConnectionOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}

// Whether the descriptor became readable within timeoutMs; a signal ends the wait as time out.
bool Readable(int fd, int timeoutMs) {
  pollfd watched{fd, POLLIN, 0};
  return poll(&watched, 1, timeoutMs) > 0;
}

}  // namespace

TEventWait::TEventWait(SDL_Window* window) : FConnection(ConnectionOf(window)) {}

bool TEventWait::Next(SDL_Event& event, int timeoutMs) {
  FQuiet = false;
  if (FConnection < 0) return SDL_WaitEventTimeout(&event, timeoutMs) != 0;
  const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(timeoutMs);
  // Xlib may hold events it read along with a reply, which leave the socket quiet: one look
  // through SDL before every sleep takes them.
  while (!SDL_PollEvent(&event)) {
    const Uint64 now = SDL_GetTicks64();
    if (now >= deadline || !Readable(FConnection, static_cast<int>(deadline - now))) {
      FQuiet = true;
      return false;
    }
  }
  return true;
}
