// SDL events into the game's records: the key table, scene coordinates, Windows-1252 text.
#include "platform/sdl_input.h"

#include "platform/cp1252.h"

namespace {

// VirtualKeyOf searches this table from the top and stops at the first row whose Key matches.
struct TKeyCode {
  SDL_Keycode Key;
  int Code;
};

// Keys outside the letter, digit and function-key runs. The punctuation keys go by the character
// they type, so a US and a German layout both give the codes of their own keys.
constexpr TKeyCode kKeyCodes[] = {
    {SDLK_BACKSPACE, vkBack},
    {SDLK_TAB, vkTab},
    {SDLK_RETURN, vkReturn},
    {SDLK_KP_ENTER, vkReturn},
    {SDLK_ESCAPE, vkEscape},
    {SDLK_SPACE, vkSpace},
    {SDLK_PAGEUP, vkPrior},
    {SDLK_PAGEDOWN, vkNext},
    {SDLK_END, vkEnd},
    {SDLK_HOME, vkHome},
    {SDLK_LEFT, vkLeft},
    {SDLK_UP, vkUp},
    {SDLK_RIGHT, vkRight},
    {SDLK_DOWN, vkDown},
    {SDLK_INSERT, vkInsert},
    {SDLK_DELETE, vkDelete},
    {SDLK_LSHIFT, vkShift},
    {SDLK_RSHIFT, vkShift},
    {SDLK_LCTRL, vkControl},
    {SDLK_RCTRL, vkControl},
    {SDLK_LALT, vkMenu},
    {SDLK_RALT, vkMenu},
    {SDLK_PAUSE, vkPause},
    {SDLK_CAPSLOCK, vkCapital},
    {SDLK_KP_0, vkNumpad0},
    {SDLK_KP_MULTIPLY, vkMultiply},
    {SDLK_KP_PLUS, vkAdd},
    {SDLK_KP_MINUS, vkSubtract},
    {SDLK_KP_PERIOD, vkDecimal},
    {SDLK_KP_DIVIDE, vkDivide},
    {SDLK_SEMICOLON, vkOem1},
    {0xFC /* u umlaut */, vkOem1},
    {SDLK_EQUALS, vkOemPlus},
    {SDLK_PLUS, vkOemPlus},
    {SDLK_COMMA, vkOemComma},
    {SDLK_MINUS, vkOemMinus},
    {SDLK_PERIOD, vkOemPeriod},
    {SDLK_SLASH, vkOem2},
    {SDLK_HASH, vkOem2},
    {SDLK_BACKQUOTE, vkOem3},
    {0xF6 /* o umlaut */, vkOem3},
    {SDLK_LEFTBRACKET, vkOem4},
    {0xDF /* sharp s */, vkOem4},
    {SDLK_BACKSLASH, vkOem5},
    {SDLK_CARET, vkOem5},
    {SDLK_RIGHTBRACKET, vkOem6},
    {0xB4 /* acute */, vkOem6},
    {SDLK_QUOTE, vkOem7},
    {0xE4 /* a umlaut */, vkOem7},
    {SDLK_LESS, vkOem102},
};

// Side buttons and other extra ones give nothing, and TranslateButton then drops the whole event.
std::optional<TMouseButton> ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return TMouseButton::mbLeft;
    case SDL_BUTTON_RIGHT: return TMouseButton::mbRight;
    case SDL_BUTTON_MIDDLE: return TMouseButton::mbMiddle;
    default: return std::nullopt;
  }
}

// Kind keeps its default here; window events and key releases are the records that set another.
std::optional<TAppEvent> InputOf(TInputEvent input) {
  TAppEvent event;
  event.Input = std::move(input);
  return event;
}

std::optional<TAppEvent> WindowEventOf(TWindowEventKind kind) {
  TAppEvent event;
  event.Kind = TAppEventKind::Window;
  event.Window = kind;
  return event;
}

std::optional<TAppEvent> TranslateWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: return WindowEventOf(TWindowEventKind::FocusLost);
    case SDL_WINDOWEVENT_FOCUS_GAINED: return WindowEventOf(TWindowEventKind::FocusGained);
    case SDL_WINDOWEVENT_MINIMIZED: return WindowEventOf(TWindowEventKind::Minimised);
    case SDL_WINDOWEVENT_RESTORED: return WindowEventOf(TWindowEventKind::Restored);
    case SDL_WINDOWEVENT_CLOSE: return WindowEventOf(TWindowEventKind::CloseRequested);
    default: return std::nullopt;
  }
}

// A key without a code is dropped here, but the text it types still arrives as a separate
// SDL_TEXTINPUT event.
std::optional<TAppEvent> TranslateKey(const SDL_KeyboardEvent& key) {
  const int code = VirtualKeyOf(key.keysym.sym);
  if (code == 0) return std::nullopt;
  // Shift is read from the modifiers stored with the event, so a queued event keeps the state it
  // was typed with.
  const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
  TAppEvent event;
  // A release carries the same input record as a press; the event's Kind alone tells them apart.
  // KeyDownEvent takes no time, so the stamp is added afterwards.
  event.Input = KeyDownEvent(code, shift);
  event.Input.Time = key.timestamp;
  if (key.type == SDL_KEYUP) event.Kind = TAppEventKind::KeyUp;
  event.Repeat = key.repeat != 0;
  return event;
}

std::optional<TAppEvent> TranslateButton(const SDL_MouseButtonEvent& mouse, const TRect& scene) {
  const std::optional<TMouseButton> button = ButtonOf(mouse.button);
  if (!button) return std::nullopt;
  const TPoint at = OutputToScene(scene, mouse.x, mouse.y);
  return InputOf(mouse.type == SDL_MOUSEBUTTONDOWN
                     ? MouseDownEvent(at.X, at.Y, *button, mouse.timestamp)
                     : MouseUpEvent(at.X, at.Y, *button, mouse.timestamp));
}

std::optional<TAppEvent> TranslateWheel(const SDL_MouseWheelEvent& wheel, const TRect& scene) {
  // SDL reports reversed scrolling as FLIPPED with the sign turned, so y = -1 counts as 1 notch
  // here. A purely sideways turn has y = 0 and gives no event.
  const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  if (notches == 0) return std::nullopt;
  const TPoint at = OutputToScene(scene, wheel.mouseX, wheel.mouseY);
  return InputOf(MouseWheelEvent(at.X, at.Y, notches, wheel.timestamp));
}

}  // namespace

int VirtualKeyOf(SDL_Keycode key) {
  // SDL's letter keycodes run without gaps, so SDLK_c gives 'A' + 2 = 67.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  // The keycodes of the digits are their ASCII codes already.
  if (key >= SDLK_0 && key <= SDLK_9) return key;
  // F5 gives 112 + 4 = 116.
  if (key >= SDLK_F1 && key <= SDLK_F12) return vkF1 + (key - SDLK_F1);
  // SDL numbers the keypad from 1 to 9 and puts 0 after 9, so keypad 7 gives 96 + 1 + 6 = 103
  // while keypad 0 needs its row in the table.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return vkNumpad0 + 1 + (key - SDLK_KP_1);
  for (const TKeyCode& entry : kKeyCodes)
    if (entry.Key == key) return entry.Code;
  // TranslateKey takes 0 as the sign to drop the key.
  return 0;
}

// Mouse positions pass through OutputToScene, so callers get scene coordinates; `scene` must
// therefore match the window's present layout.
std::optional<TAppEvent> TranslateEvent(const SDL_Event& event, const TRect& scene) {
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      const TPoint at = OutputToScene(scene, event.motion.x, event.motion.y);
      return InputOf(MouseMoveEvent(at.X, at.Y, event.motion.timestamp));
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return TranslateButton(event.button, scene);
    case SDL_MOUSEWHEEL: return TranslateWheel(event.wheel, scene);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return TranslateKey(event.key);
    case SDL_TEXTINPUT: {
      // InputOf returns a filled optional, so the fields can be set through the arrow without a
      // test.
      auto typed = InputOf(TextInputEvent(event.text.text));
      typed->Input.Time = event.text.timestamp;
      // Characters Windows-1252 cannot hold are left out.
      typed->TextCp1252 = Utf8ToCp1252Each(event.text.text, "");
      // The strict conversion has no result when the text does not fit Windows-1252, which tells a
      // shortened TextCp1252 from a complete one.
      typed->TextLost = !Utf8ToCp1252(event.text.text).has_value();
      return typed;
    }
    case SDL_WINDOWEVENT: return TranslateWindowEvent(event.window);
    // SDL can send this after the close event of the last window, so one click on the close box
    // may arrive as two requests.
    case SDL_QUIT: return WindowEventOf(TWindowEventKind::CloseRequested);
    default: return std::nullopt;
  }
}
