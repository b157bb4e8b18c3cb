// SDL events into the game's records: the key table and the event records in scene coordinates.
#include "platform/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/sdl_events.h"

namespace {

// ---- Keys and event records.

TEST(AppKeys, KeysGiveTheGamesVirtualKeyCodes) {
  // Several keys may share one code: Return and keypad Enter both give 13, and both Shift keys
  // give 16. A 0 stands for a key without a code, which TranslateEvent answers with no record at
  // all.
  const struct {
    // SDL key codes of printable keys are the characters' Unicode values, so 0xFC is the ü key and
    // shares 186 with the US semicolon.
    SDL_Keycode Key;
    int Code;
  } cases[] = {
      {SDLK_a, 65},
      {SDLK_h, 72},
      {SDLK_i, 73},
      {SDLK_p, 80},
      {SDLK_s, 83},
      {SDLK_z, 90},
      {SDLK_0, 48},
      {SDLK_9, 57},
      {SDLK_SPACE, 32},
      {SDLK_BACKSPACE, 8},
      {SDLK_RETURN, 13},
      {SDLK_KP_ENTER, 13},
      {SDLK_ESCAPE, 27},
      {SDLK_LEFT, 37},
      {SDLK_UP, 38},
      {SDLK_RIGHT, 39},
      {SDLK_DOWN, 40},
      {SDLK_HOME, 36},
      {SDLK_END, 35},
      {SDLK_DELETE, 46},
      {SDLK_F1, 112},
      {SDLK_F12, 123},
      {SDLK_KP_0, 96},
      {SDLK_KP_1, 97},
      {SDLK_KP_9, 105},
      {SDLK_LSHIFT, 16},
      {SDLK_RSHIFT, 16},
      // The name field's keys, on a German layout by their letters, on a US one by position.
      {0xFC, 186},
      {0xF6, 192},
      {0xE4, 222},
      {0xDF, 219},
      {SDLK_MINUS, 189},
      {SDLK_SEMICOLON, 186},
      {SDLK_BACKQUOTE, 192},
      {SDLK_QUOTE, 222},
      {SDLK_LEFTBRACKET, 219},
      // Keys the game has no code for.
      {SDLK_F13, 0},
      {SDLK_KP_EQUALS, 0},
      {SDLK_UNKNOWN, 0},
      {SDLK_MENU, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyOf(c.Key), c.Code) << SDL_GetKeyName(c.Key);
}

// SDL_Event is a union, so the branch fills just the member that belongs to the event type. The
// button argument has no effect on motion events.
SDL_Event MouseEvent(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
  }
  return e;
}

// y counts wheel steps here, so the pointer's height goes by py instead.
SDL_Event WheelEvent(int y, Uint32 direction, int x, int py) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = direction;
  e.wheel.mouseX = x;
  e.wheel.mouseY = py;
  return e;
}

// SDL_strlcpy cuts the text to the event's fixed buffer and always ends it with a NUL, so samples
// must be short enough to fit whole.
SDL_Event TextEvent(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// The picture area is 1440 by 1080 pixels and starts 240 pixels from the left. Against a scene of
// 800 by 600 that is a scale of 1.8 both ways, so pixel (960, 540) becomes ((960 - 240) / 1.8, 540
// / 1.8) = (400, 300).
const TRect kWide{240, 0, 1680, 1080};

TEST(AppEvents, MouseRecordsCarrySceneCoordinates) {
  const auto move = TranslateEvent(MouseEvent(SDL_MOUSEMOTION, 960, 540), kWide);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->Kind, TAppEventKind::Input);
  EXPECT_EQ(move->Input.Kind, TInputKind::MouseMove);
  EXPECT_EQ(move->Input.X, 400);
  EXPECT_EQ(move->Input.Y, 300);

  // The last pixel column of the area must stay inside the scene: (1679 - 240) / 1.8 is 799.4,
  // which is cut to 799 and not rounded up to 800.
  const auto down =
      TranslateEvent(MouseEvent(SDL_MOUSEBUTTONDOWN, 1679, 0, SDL_BUTTON_RIGHT), kWide);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->Input.Kind, TInputKind::MouseDown);
  EXPECT_EQ(down->Input.Button, TMouseButton::mbRight);
  EXPECT_EQ(down->Input.X, 799);

  // The opposite corner checks the other two edges: x 240 gives 0, and 1079 / 1.8 = 599.4 gives
  // 599.
  const auto up =
      TranslateEvent(MouseEvent(SDL_MOUSEBUTTONUP, 240, 1079, SDL_BUTTON_MIDDLE), kWide);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->Input.Kind, TInputKind::MouseUp);
  EXPECT_EQ(up->Input.Button, TMouseButton::mbMiddle);
  EXPECT_EQ(up->Input.X, 0);
  EXPECT_EQ(up->Input.Y, 599);

  EXPECT_FALSE(TranslateEvent(MouseEvent(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_X1), kWide));
}

TEST(AppEvents, WheelTurnsAwayArePositiveWhateverTheDirectionSetting) {
  const auto normal = TranslateEvent(WheelEvent(2, SDL_MOUSEWHEEL_NORMAL, 960, 540), kWide);
  ASSERT_TRUE(normal);
  EXPECT_EQ(normal->Input.Kind, TInputKind::MouseWheel);
  EXPECT_EQ(normal->Input.WheelDelta, 2);
  EXPECT_EQ(normal->Input.X, 400);
  // SDL reports reversed steps under the flipped setting, so the sign has to be turned back: 1
  // becomes -1.
  const auto flipped = TranslateEvent(WheelEvent(1, SDL_MOUSEWHEEL_FLIPPED, 960, 540), kWide);
  ASSERT_TRUE(flipped);
  EXPECT_EQ(flipped->Input.WheelDelta, -1);
  // A wheel event without vertical steps, as sideways scrolling sends, yields no record.
  EXPECT_FALSE(TranslateEvent(WheelEvent(0, SDL_MOUSEWHEEL_NORMAL, 0, 0), kWide));
}

TEST(AppEvents, KeysCarryShiftRepeatAndRelease) {
  const auto down = TranslateEvent(KeyEvent(SDL_KEYDOWN, SDLK_h, KMOD_LSHIFT, 1), kWide);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->Kind, TAppEventKind::Input);
  EXPECT_EQ(down->Input.Kind, TInputKind::KeyDown);
  EXPECT_EQ(down->Input.Key, 72);
  EXPECT_TRUE(down->Input.Shift);
  EXPECT_TRUE(down->Repeat);
  EXPECT_EQ(down->Input.Time, 1234u);

  const auto up = TranslateEvent(KeyEvent(SDL_KEYUP, SDLK_i), kWide);
  ASSERT_TRUE(up);
  // Releases have a kind of their own in the outer record, while the key code is still found in
  // Input.
  EXPECT_EQ(up->Kind, TAppEventKind::KeyUp);
  EXPECT_EQ(up->Input.Key, 73);
  EXPECT_FALSE(up->Input.Shift);
  EXPECT_FALSE(up->Repeat);

  // F13 has code 0 in the key table, so the press is dropped instead of arriving as key 0.
  EXPECT_FALSE(TranslateEvent(KeyEvent(SDL_KEYDOWN, SDLK_F13), kWide));
}

TEST(AppEvents, TypedTextComesAsUtf8AndAsWindows1252) {
  // The check mark's literal is split before the b because a hex escape takes in every hex digit
  // that follows, and b is one.
  const struct {
    const char* Utf8;
    std::string Cp1252;
  } cases[] = {
      {"a", "a"},
      {"M\xC3\xBCller", "M\xFCller"},        // ü
      {"\xC3\x9F\xE2\x82\xAC", "\xDF\x80"},  // ß and the euro sign
      {"a\xE2\x9C\x93"
       "b",
       "ab"},                    // a check mark has no byte
      {"\xF0\x9F\x98\x80", ""},  // nor has an emoji
  };
  for (const auto& c : cases) {
    const auto typed = TranslateEvent(TextEvent(c.Utf8), kWide);
    // Even the emoji, whose Windows-1252 text is empty, must give a record, since its UTF-8 text
    // is still there.
    ASSERT_TRUE(typed) << c.Utf8;
    EXPECT_EQ(typed->Input.Kind, TInputKind::TextInput);
    EXPECT_EQ(typed->Input.Text, c.Utf8);
    EXPECT_EQ(typed->TextCp1252, c.Cp1252) << c.Utf8;
  }
}

TEST(AppEvents, WindowChangesAndCloseRequests) {
  const struct {
    SDL_Event Event;
    TWindowEventKind Kind;
  } cases[] = {
      {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), TWindowEventKind::FocusLost},
      {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), TWindowEventKind::FocusGained},
      {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), TWindowEventKind::Minimised},
      {WindowEvent(SDL_WINDOWEVENT_RESTORED), TWindowEventKind::Restored},
      {WindowEvent(SDL_WINDOWEVENT_CLOSE), TWindowEventKind::CloseRequested},
  };
  for (const auto& c : cases) {
    const auto event = TranslateEvent(c.Event, kWide);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->Kind, TAppEventKind::Window);
    EXPECT_EQ(event->Window, c.Kind);
  }
  // Quitting the application arrives as a different SDL event than closing the window, yet both
  // must end in the same close request.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  const auto request = TranslateEvent(quit, kWide);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->Window, TWindowEventKind::CloseRequested);
  EXPECT_FALSE(TranslateEvent(WindowEvent(SDL_WINDOWEVENT_MOVED), kWide));
}

}  // namespace
