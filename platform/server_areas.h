// Small areas of a window kept as pictures in the X server: each look is sent once, and shown
// again by a copy inside the server, with no pixels on the way and no wait for an answer. A
// pulsing line then costs one short request a step.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/scene_output.h"

class TServerAreas {
 public:
  // Usable only on an X11 window whose pixels are 32 bits in the scene's channel order.
  explicit TServerAreas(SDL_Window* window);
  ~TServerAreas();
  TServerAreas(const TServerAreas&) = delete;
  TServerAreas& operator=(const TServerAreas&) = delete;

  bool Usable() const { return FX != nullptr; }
  // Puts a kept area at its place in the window, sending its pixels first when the server does
  // not hold them. False when the server could not take them: the caller draws the area its own
  // way, and this object is no longer usable.
  bool Show(const TScaledAreas::TKeptArea& area);
  // Sends the copies asked for so far.
  void Flush();

 private:
  struct TX;
  std::unique_ptr<TX> FX;
};
