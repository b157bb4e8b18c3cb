// Shared fixture of the skinned controls' tests: a form with the menu's panel, and synthetic
// mouse input in layer coordinates.
#pragma once

#include <cstdint>

#include "controls/control.h"
#include "controls/panel.h"
#include "controls/skin_form.h"
#include "platform/input_events.h"

// A form with one panel at (100, 50), 300 x 200, as the menu has it.
class ControlsTest : public ::testing::Test {
 protected:
  TSkinForm Form;
  TbsSkinExPanel& Panel = Form.Create<TbsSkinExPanel>("MenuPanel", nullptr);

  void SetUp() override { Panel.SetBounds(100, 50, 300, 200); }

  // Layer coordinates of a point of a control.
  static TPoint At(const TControl& c, int x, int y) {
    const TRect r = c.LayerRect();
    return {r.Left + x, r.Top + y};
  }
  void Move(TPoint p, std::uint32_t time = 0) { Form.HandleInput(MouseMoveEvent(p.X, p.Y, time)); }
  void Press(TPoint p) {
    Move(p);
    Form.HandleInput(MouseDownEvent(p.X, p.Y));
  }
  void Release(TPoint p) { Form.HandleInput(MouseUpEvent(p.X, p.Y)); }
  void Click(TPoint p) {
    Press(p);
    Release(p);
  }
  void Wheel(TPoint p, int delta) { Form.HandleInput(MouseWheelEvent(p.X, p.Y, delta)); }
};
