// The text field's editing keys, typing, caret and drawing.
#include "controls/edit.h"

#include <algorithm>

#include "controls/skin.h"
#include "platform/input_events.h"

namespace {
// Cuts Windows-1252 text to at most `count` bytes.
std::string Cut(std::string text, int count) {
  // A count of 0 or less leaves the text whole, which is how SetText gives MaxLength 0 its meaning
  // of no limit.
  if (count > 0 && static_cast<int>(text.size()) > count)
    text.resize(static_cast<std::size_t>(count));
  return text;
}
}  // namespace

TbsSkinEdit::TbsSkinEdit(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "edit") {}

void TbsSkinEdit::SetText(std::string text) {
  text = Cut(std::move(text), MaxLength);
  // The length is read before the text is moved away; the caret goes to the end.
  const int caret = static_cast<int>(text.size());
  Edit(std::move(text), caret);
}

// Text changes and caret moves from the keys, typing and SetText all pass through here. The caret
// is clamped to the new text and stored before OnChange runs, so a handler sees both up to date.
// When the text is the same, only the caret moves and OnChange stays silent.
void TbsSkinEdit::Edit(std::string text, int caret) {
  FSelStart = std::clamp(caret, 0, static_cast<int>(text.size()));
  Invalidate();
  if (text == Caption()) return;
  SetCaption(std::move(text));
  if (OnChange) OnChange(*this);
}

void TbsSkinEdit::Paint(const TSkinCanvas& canvas) {
  const bool enabled = EffectivelyEnabled();
  PaintWell(canvas, {0, 0, Width(), Height()}, 4,
            !enabled    ? skin::DisabledBorder
            : Focused() ? skin::GoldBright
                        : skin::GoldMuted);
  const TFont font = DrawFont();
  const TSkinCanvas inside = canvas.Part(Inset({0, 0, Width(), Height()}, 3));
  const int caretX =
      TextWidth(font, std::string_view(Text()).substr(0, static_cast<std::size_t>(FSelStart)));
  const int room = Width() - 12;
  // Shifts the text left just far enough to keep the caret in view. At width 100 the room is 88,
  // so a caret 100 pixels into the text scrolls by 12 and is drawn at 3 - 12 + 100 = 91 inside the
  // inset.
  const int scroll = std::max(0, caretX - room);
  const int y = (Height() - 6 - LineHeight(font)) / 2;
  inside.TextOut(3 - scroll, y, font, Text());
  if (Focused())
    inside.FillRect({3 - scroll + caretX, y, 4 - scroll + caretX, y + LineHeight(font)},
                    skin::GoldBright);
}

void TbsSkinEdit::MouseDown(TMouseButton button, TPoint local) {
  TControl::MouseDown(button, local);
  const TFont font = DrawFont();
  int caret = 0;
  for (int i = 1; i <= static_cast<int>(Text().size()); ++i) {
    // The middle of character i decides which side of it the caret takes. If the text measures 10
    // before it and 18 after it, the middle is 14, so X 19 stays before it and X 20 goes after.
    // The 6 is Paint's inset of 3 plus its margin of 3.
    const int mid =
        (TextWidth(font, std::string_view(Text()).substr(0, static_cast<std::size_t>(i - 1))) +
         TextWidth(font, std::string_view(Text()).substr(0, static_cast<std::size_t>(i)))) /
        2;
    if (local.X - 6 >= mid) caret = i;
  }
  FSelStart = caret;
  Invalidate();
}

bool TbsSkinEdit::KeyDown(int key, bool) {
  std::string text = Text();
  const auto at = static_cast<std::size_t>(FSelStart);
  switch (key) {
    case vkBack:
      // At the start there is nothing to erase, yet the key still counts as used.
      if (at > 0) Edit(text.erase(at - 1, 1), FSelStart - 1);
      return true;
    case vkDelete:
      if (at < text.size()) Edit(text.erase(at, 1), FSelStart);
      return true;
    // Left at offset 0 passes -1 and relies on the clamp in Edit, as Right does at the end.
    case vkLeft: Edit(text, FSelStart - 1); return true;
    case vkRight: Edit(text, FSelStart + 1); return true;
    case vkHome: Edit(text, 0); return true;
    case vkEnd: Edit(text, static_cast<int>(text.size())); return true;
    default: return false;
  }
}

void TbsSkinEdit::TextInput(std::string_view cp1252) {
  std::string typed(cp1252);
  if (MaxLength > 0) typed = Cut(typed, std::max(0, MaxLength - static_cast<int>(Text().size())));
  if (typed.empty()) return;
  std::string text = Text();
  text.insert(static_cast<std::size_t>(FSelStart), typed);
  Edit(std::move(text), FSelStart + static_cast<int>(typed.size()));
}
