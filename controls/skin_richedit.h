// The read-only rich text area of the information page: shows an RTF document word-wrapped to
// its width, scrolled by an attached scroll bar and by the mouse wheel.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "controls/control.h"
#include "controls/rich_text.h"
#include "controls/scroll_bar.h"
#include "platform/memory_stream.h"

class TbsSkinRichEdit;

// The paragraphs of a rich edit as lines of Windows-1252 text.
class TRichEditLines {
 public:
  explicit TRichEditLines(TbsSkinRichEdit& owner) : FOwner(owner) {}

  std::size_t Count() const;
  // The paragraph's text; characters outside the code page read as "?". EListIndexError beyond
  // the end.
  std::string operator[](std::size_t index) const;
  // Appends a paragraph in the control's Font and Alignment; line breaks in the text start
  // further paragraphs.
  void Add(std::string_view cp1252Text);
  void Clear();

 private:
  TbsSkinRichEdit& FOwner;
};

// Never takes the keyboard focus (TControl's default) and offers no editing: the player only
// reads and scrolls. Text whose font or colour the document leaves open shows in Font.
class TbsSkinRichEdit : public TControl {
 public:
  TbsSkinRichEdit(TSkinForm& form, std::string name, TControl* parent);

  TRichEditLines Lines{*this};

  // Replaces the content with the bytes from the stream's position to its end, read as RTF (as
  // plain text when they do not begin with "{\rtf"); the position ends at the end.
  void LoadFromStream(TMemoryStream& stream);
  void Clear();
  const TRichDocument& Document() const { return FDocument; }
  const TRichLayout& Layout() const { return FLayout; }

  // The alignment of paragraphs added through Lines.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  // The background of the text area.
  TColor32 Color() const { return FColor; }
  void SetColor(TColor32 colour);

  // The bar that scrolls the text, or nullptr. Attaching takes over the bar's OnChange.
  TbsSkinScrollBar* ScrollBar() const { return FScrollBar; }
  void SetScrollBar(TbsSkinScrollBar* bar);

  // Pixels of text above the window, from 0 to MaxScrollY.
  int ScrollY() const { return FScrollY; }
  void SetScrollY(int y);
  int MaxScrollY() const;
  // Where the text shows, in the control's coordinates.
  TRect TextRect() const;
  // One wheel notch scrolls three of these; the bar's arrows one.
  int LineStep() const;

  void SetBounds(int left, int top, int width, int height) override;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
  bool MouseWheel(int delta, TPoint local) override;
  void TextChanged() override;

 private:
  friend class TRichEditLines;
  void ContentChanged();
  void UpdateScrollBar();

  TRichDocument FDocument;
  TRichLayout FLayout;
  TAlignment FAlignment = taLeftJustify;
  TColor32 FColor = Color32(255, 255, 255);
  TbsSkinScrollBar* FScrollBar = nullptr;
  int FScrollY = 0;
};
