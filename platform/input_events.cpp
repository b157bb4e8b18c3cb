// The constructors of the input records.
#include "platform/input_events.h"

#include <utility>

// Builds input records by layering: a press or a wheel turn starts from a move record and a
// release from a press record, each then replacing Kind, so a change to the move record reaches
// every mouse event. Key and text records start from a plain TInputEvent and leave its Time and
// position as they are.
TInputEvent MouseMoveEvent(int x, int y, std::uint32_t time) {
  TInputEvent e;
  e.Kind = TInputKind::MouseMove;
  e.X = x;
  e.Y = y;
  e.Time = time;
  return e;
}

TInputEvent MouseDownEvent(int x, int y, TMouseButton button, std::uint32_t time) {
  TInputEvent e = MouseMoveEvent(x, y, time);
  e.Kind = TInputKind::MouseDown;
  e.Button = button;
  return e;
}

TInputEvent MouseUpEvent(int x, int y, TMouseButton button, std::uint32_t time) {
  TInputEvent e = MouseDownEvent(x, y, button, time);
  e.Kind = TInputKind::MouseUp;
  return e;
}

TInputEvent MouseWheelEvent(int x, int y, int delta, std::uint32_t time) {
  TInputEvent e = MouseMoveEvent(x, y, time);
  e.Kind = TInputKind::MouseWheel;
  e.WheelDelta = delta;
  return e;
}

TInputEvent KeyDownEvent(int key, bool shift) {
  TInputEvent e;
  e.Kind = TInputKind::KeyDown;
  e.Key = key;
  e.Shift = shift;
  return e;
}

TInputEvent TextInputEvent(std::string utf8) {
  TInputEvent e;
  e.Kind = TInputKind::TextInput;
  e.Text = std::move(utf8);
  return e;
}
