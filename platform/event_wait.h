// The loop's sleep until the next event: on X it sleeps on the display connection's socket and
// lets SDL read the connection only when something came, instead of SDL's several reads a wake-up.
#pragma once

#include <SDL.h>

#include <utility>

class TEventWait {
 public:
  // The connection of the window's X display; any other video driver waits through SDL.
  explicit TEventWait(SDL_Window* window);
  // Waits on this readable descriptor instead (a negative one: through SDL).
  explicit TEventWait(int connection) : FConnection(connection) {}

  // The next event, waiting at most timeoutMs (at least 1) for it: false when the time ran out or
  // a signal cut the wait short. Events pushed by another thread are seen at the next wake-up.
  bool Next(SDL_Event& event, int timeoutMs);
  // Whether the last Next() ran out of time with nothing come since its last look, so that
  // nothing is pending and the caller need not look again before its frame; asking clears it.
  bool TakeQuiet() { return std::exchange(FQuiet, false); }

 private:
  int FConnection = -1;
  bool FQuiet = false;
};
