// SDL's events turned into the game's records: keys to virtual-key codes, mouse positions undone
// from the letterbox, text into Windows-1252. Only the platform and the shell see this header.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/app_window.h"

// Virtual-key codes beyond those of the controls: letters and digits are their ASCII codes.
constexpr int vkShift = 16, vkControl = 17, vkMenu = 18, vkPause = 19, vkCapital = 20, vkPrior = 33,
              vkNext = 34, vkInsert = 45, vkNumpad0 = 96, vkMultiply = 106, vkAdd = 107,
              vkSubtract = 109, vkDecimal = 110, vkDivide = 111, vkF1 = 112, vkF12 = 123,
              vkOem1 = 186, vkOemPlus = 187, vkOemComma = 188, vkOemMinus = 189, vkOemPeriod = 190,
              vkOem2 = 191, vkOem3 = 192, vkOem4 = 219, vkOem5 = 220, vkOem6 = 221, vkOem7 = 222,
              vkOem102 = 226;

// The virtual-key code of a key by what it types in the current layout (so the German umlaut
// keys give 186, 192 and 222 as the name field expects); 0 for a key the game has no code for.
int VirtualKeyOf(SDL_Keycode key);

// The game's record of an SDL event, or nothing for events the game does not take. `scene` is
// where the scene lies in the window (TAppWindow::SceneRect).
std::optional<TAppEvent> TranslateEvent(const SDL_Event& event, const TRect& scene);
