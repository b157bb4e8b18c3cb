// Input records, in layer coordinates: the shell translates its window events into these, and
// the skinned controls read them.
#pragma once

#include <cstdint>
#include <string>

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

enum class TInputKind : std::uint8_t {
  MouseMove,
  MouseDown,
  MouseUp,
  MouseWheel,
  KeyDown,
  TextInput
};

struct TInputEvent {
  TInputKind Kind = TInputKind::MouseMove;
  int X = 0, Y = 0;
  TMouseButton Button = TMouseButton::mbLeft;
  // Wheel notches; positive turns away from the player (up).
  int WheelDelta = 0;
  // Virtual-key code (letters as their upper-case ASCII code), and whether Shift is held.
  int Key = 0;
  bool Shift = false;
  // Typed text, UTF-8.
  std::string Text;
  // Milliseconds on the caller's clock; tooltips wait on it.
  std::uint32_t Time = 0;
};

TInputEvent MouseMoveEvent(int x, int y, std::uint32_t time = 0);
TInputEvent MouseDownEvent(int x, int y, TMouseButton button = TMouseButton::mbLeft,
                           std::uint32_t time = 0);
TInputEvent MouseUpEvent(int x, int y, TMouseButton button = TMouseButton::mbLeft,
                         std::uint32_t time = 0);
TInputEvent MouseWheelEvent(int x, int y, int delta, std::uint32_t time = 0);
TInputEvent KeyDownEvent(int key, bool shift = false);
TInputEvent TextInputEvent(std::string utf8);

// The virtual-key codes the controls read; letters, digits and space are their ASCII codes.
constexpr int vkBack = 8, vkTab = 9, vkReturn = 13, vkEscape = 27, vkSpace = 32, vkEnd = 35,
              vkHome = 36, vkLeft = 37, vkUp = 38, vkRight = 39, vkDown = 40, vkDelete = 46;
