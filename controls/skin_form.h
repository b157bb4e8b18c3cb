// The holder of every skinned control: creation by name, lookup, input routing, hover, focus,
// tooltips and painting of the layer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "controls/control.h"
#include "controls/hint.h"
#include "platform/bitmap32.h"
#include "platform/input_events.h"

class TbsSkinComboBox;

// The holder of every control: owns them, finds them by name, routes input to them and paints
// them into the layer. Top-level controls (no parent) stand directly on the layer.
class TSkinForm {
 public:
  TSkinForm() = default;
  // Controls go in the reverse order of their creation, children before their parents.
  ~TSkinForm();
  TSkinForm(const TSkinForm&) = delete;
  TSkinForm& operator=(const TSkinForm&) = delete;

  // A new control named `name` on `parent` (nullptr: on the layer), in front of its siblings.
  // EPlatformError when the name is taken (letter case ignored).
  template <class T, class... Args>
  T& Create(std::string name, TControl* parent, Args&&... args) {
    static_assert(std::is_base_of_v<TControl, T>);
    CheckNewName(name);
    auto control = std::make_unique<T>(*this, std::move(name), parent, std::forward<Args>(args)...);
    T& result = *control;
    Adopt(std::move(control));
    return result;
  }

  // The control of that name, letter case ignored, or nullptr.
  TControl* FindComponent(std::string_view name) const;
  // Every control, in the order of creation.
  const std::vector<std::unique_ptr<TControl>>& Components() const { return FComponents; }

  // Whether a point of the layer lies on a showing control or an open drop-down list (the
  // tooltip never takes the mouse); such input belongs to the controls, not to the scene.
  bool HitTest(int x, int y) const;
  // The innermost showing control at a layer point, or nullptr.
  TControl* ControlAt(int x, int y) const;

  // Routes one input record; true when the controls took it (the scene should not see it).
  // Keys and text go to the focused control only.
  bool HandleInput(const TInputEvent& event);
  // Lets the tooltip appear once its pause has passed; `now` on the clock of the input records.
  void Idle(std::uint32_t now);
  // Milliseconds from `now` until Idle has a tooltip to show; nullopt when none waits.
  std::optional<std::uint32_t> TooltipDueIn(std::uint32_t now) const;

  TControl* FocusedControl() const { return FFocused; }
  // The control the keyboard's mark is on (controls/keyboard_navigation.h), drawn as a frame.
  TControl* KeyMark() const { return FKeyMark; }
  void SetKeyMark(TControl* control);
  // The last mouse position, in layer coordinates.
  TPoint MousePos() const { return FMouse; }
  TbsSkinHint& SkinHint() { return FHint; }
  const TbsSkinHint& SkinHint() const { return FHint; }

  // Whether anything changed since the last PaintLayer.
  bool NeedsPaint() const { return FNeedsPaint; }
  void Invalidate() { FNeedsPaint = true; }
  // Clears the layer to transparent and draws every showing control and the tooltip.
  void PaintLayer(TBitmap32& layer);

 private:
  void PaintKeyMark(TBitmap32& layer) const;
  friend class TControl;
  friend class TbsSkinComboBox;
  void CheckNewName(std::string_view name) const;
  void Adopt(std::unique_ptr<TControl> control);
  void SetHovered(TControl* control, std::uint32_t time);
  void HideHint();
  void Forget(TControl& control);
  void MouseDown(const TInputEvent& event);
  bool MouseWheel(const TInputEvent& event);
  void TextInput(std::string_view utf8);
  void CloseDropDownUnless(TControl* target);
  bool OnDropDown(int x, int y) const;
  void ShowHintFor(TControl& control);
  void PlaceHint();

  std::vector<std::unique_ptr<TControl>> FComponents;
  // Top-level controls in z-order, back first.
  std::vector<TControl*> FRoots;
  TPoint FLayerSize{800, 600};
  TControl* FHovered = nullptr;
  TControl* FCaptured = nullptr;
  TControl* FFocused = nullptr;
  TControl* FKeyMark = nullptr;
  TbsSkinComboBox* FDropped = nullptr;
  std::uint32_t FHoverSince = 0;
  TPoint FMouse;
  TbsSkinHint FHint;
  bool FNeedsPaint = true;
};
