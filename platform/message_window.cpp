// The game's own message box: wrapped text and an OK button drawn into a bitmap, shown in a
// window of its own that the game's process runs.
#include "platform/message_window.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "platform/app_window.h"
#include "platform/cp1252.h"

namespace {

// Wraps a message into lines, paints them with a coloured stripe and an OK button into one bitmap,
// and shows that in a window until an event ends it. RunMessageWindow leads the way: it measures
// the display, has WrapMessageText cut the text, DrawBox paint it and PlaceMessageBox find the
// position, then uploads the picture once as a texture and presents it on each pass of its loop.
// The button rectangle that DrawBox returns serves EndsTheBox for testing clicks, which works
// because window and bitmap are created with the same size.
constexpr int kMargin = 16, kStripe = 6, kButtonWidth = 88, kButtonHeight = 28;
constexpr int kMinTextWidth = 240, kMaxTextWidth = 560;
// Room the box leaves around itself on the smallest display.
constexpr int kDisplayMargin = 40;
// The longest wait for an event before the loop asks TerminationRequested again, so a signal that
// brings no event still ends the box.
constexpr int kWaitMs = 100;
constexpr std::string_view kMore = "...";

const TColor32 kFace = Color32(244, 241, 234), kInk = Color32(24, 24, 24);
const TColor32 kButtonFace = Color32(222, 216, 204), kButtonEdge = Color32(120, 112, 100);

TColor32 StripeColour(TMessageIcon icon) {
  switch (icon) {
    case TMessageIcon::Error: return Color32(196, 40, 40);
    case TMessageIcon::Warning: return Color32(214, 150, 20);
    case TMessageIcon::Information: return Color32(40, 96, 190);
  }
  return kInk;
}

TFont MessageFont() {
  TFont font;
  font.Height = 15;
  font.Color = kInk;
  return font;
}

// The longest prefix of `word` (at least one byte) no wider than maxWidth.
std::size_t FittingPrefix(std::string_view word, const TFont& font, int maxWidth) {
  // Starts at one even when that byte alone is too wide, so that the cutting loop in WrapParagraph
  // makes progress.
  std::size_t length = 1;
  while (length < word.size() && TextWidth(font, word.substr(0, length + 1)) <= maxWidth) ++length;
  return length;
}

// One paragraph (no line break inside) into lines.
void WrapParagraph(std::string_view paragraph, const TFont& font, int maxWidth,
                   std::vector<std::string>& lines) {
  std::string line;
  std::size_t start = 0;
  // With no space left, start becomes size + 1 and the loop ends. An empty paragraph still runs
  // once and yields one empty line, which keeps the blank lines of a message.
  while (start <= paragraph.size()) {
    const std::size_t space = std::min(paragraph.find(' ', start), paragraph.size());
    std::string_view word = paragraph.substr(start, space - start);
    start = space + 1;
    const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (TextWidth(font, joined) <= maxWidth) {
      line = joined;
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    line.clear();
    // The full pieces of an overlong word become lines of their own; the rest stays in `line`, so
    // that the next words can join it.
    while (TextWidth(font, word) > maxWidth) {
      const std::size_t cut = FittingPrefix(word, font, maxWidth);
      lines.emplace_back(word.substr(0, cut));
      word.remove_prefix(cut);
    }
    line = std::string(word);
  }
  lines.push_back(std::move(line));
}

struct TBoxPicture {
  TBitmap32 Bitmap;
  TRect Button;
};

TBoxPicture DrawBox(TMessageIcon icon, const std::vector<std::string>& lines, const TFont& font,
                    int textWidth) {
  const int lineHeight = LineHeight(font);
  const int width = kStripe + 2 * kMargin + textWidth;
  const int textHeight = lineHeight * static_cast<int>(lines.size());
  // The three margins lie above the text, between text and button, and below the button.
  const int height = 3 * kMargin + textHeight + kButtonHeight;
  TBoxPicture box{TBitmap32(width, height), {}};
  TBitmap32& b = box.Bitmap;
  b.FillRect({0, 0, width, height}, kFace);
  b.FillRect({0, 0, kStripe, height}, StripeColour(icon));
  const TRect all{0, 0, width, height};
  for (std::size_t k = 0; k < lines.size(); ++k) {
    DrawText(b, kStripe + kMargin, kMargin + lineHeight * static_cast<int>(k), font, lines[k], all);
  }
  const int left = width - kMargin - kButtonWidth, top = height - kMargin - kButtonHeight;
  box.Button = {left, top, left + kButtonWidth, top + kButtonHeight};
  b.FillRect(box.Button, kButtonEdge);
  // Filled one pixel further in, so that the edge colour beneath remains as a border.
  b.FillRect({left + 1, top + 1, box.Button.Right - 1, box.Button.Bottom - 1}, kButtonFace);
  DrawText(b, left + (kButtonWidth - TextWidth(font, "OK")) / 2,
           top + (kButtonHeight - lineHeight) / 2, font, "OK", all);
  return box;
}

TRect WindowRect(SDL_Window* window) {
  // The empty rectangle makes PlaceMessageBox centre the box on the display.
  if (window == nullptr) return {};
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  return {x, y, x + w, y + h};
}

TRect DisplayRect(SDL_Window* owner) {
  // SDL gives a negative index on failure; the first display is used then.
  const int index = owner != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(owner)) : 0;
  SDL_Rect r{0, 0, 800, 600};
  SDL_GetDisplayUsableBounds(index, &r);
  return {r.x, r.y, r.x + r.w, r.y + r.h};
}

// The window the box belongs to: the one with the keyboard, else the first the game made.
SDL_Window* OwnerWindow() {
  if (SDL_Window* focus = SDL_GetKeyboardFocus()) return focus;
  return SDL_GetWindowFromID(1);
}

struct TWindowCloser {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

bool IsCloseKey(SDL_Keycode key) {
  return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE || key == SDLK_SPACE;
}

// Whether the event ends the box; a close request meant for the game is handed back.
bool EndsTheBox(SDL_Event& event, Uint32 box, const TRect& button) {
  switch (event.type) {
    // Pushed back because the box's loop has already taken it off the queue, and the game's loop
    // must still see it.
    case SDL_QUIT: SDL_PushEvent(&event); return true;
    case SDL_WINDOWEVENT:
      if (event.window.event != SDL_WINDOWEVENT_CLOSE) return false;
      // A close request for the box itself is used up here; one for another window also ends the
      // box but stays queued.
      if (event.window.windowID != box) SDL_PushEvent(&event);
      return true;
    case SDL_KEYDOWN: return event.key.windowID == box && IsCloseKey(event.key.keysym.sym);
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID == box && event.button.x >= button.Left &&
             event.button.x < button.Right && event.button.y >= button.Top &&
             event.button.y < button.Bottom;
    default: return false;
  }
}

}  // namespace

std::vector<std::string> WrapMessageText(std::string_view text, const TFont& font, int maxWidth,
                                         std::size_t maxLines) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Stops once there are more than maxLines lines. The surplus tells the cut below that text was
  // left over, and further paragraphs need no wrapping.
  while (start <= text.size() && lines.size() <= maxLines) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    WrapParagraph(paragraph, font, maxWidth, lines);
    start = end + 1;
  }
  if (lines.size() > maxLines && maxLines > 0) {
    lines.resize(maxLines);
    // Bytes are dropped from the end until the dots fit beside the rest; a line that runs empty
    // leaves the dots alone.
    std::string& last = lines.back();
    while (!last.empty() && TextWidth(font, last + std::string(kMore)) > maxWidth) last.pop_back();
    last += kMore;
  }
  return lines;
}

TPoint PlaceMessageBox(const TRect& owner, int width, int height, const TRect& display) {
  const TRect& around = owner.Empty() ? display : owner;
  const int x = around.Left + (around.Width() - width) / 2;
  const int y = around.Top + (around.Height() - height) / 2;
  // std::clamp needs an upper bound not below the lower one, hence the inner max; a box larger
  // than the display starts at its left or top edge. On a display from 0 to 800, a box 300 wide
  // gets an x from 0 to 500.
  return {std::clamp(x, display.Left, std::max(display.Left, display.Right - width)),
          std::clamp(y, display.Top, std::max(display.Top, display.Bottom - height))};
}

bool RunMessageWindow(TMessageIcon icon, std::string_view title, std::string_view text) {
  SDL_Window* owner = OwnerWindow();
  const TRect display = DisplayRect(owner);
  const TFont font = MessageFont();
  // On a display 800 wide this is 800 - 80 - 6 - 32 = 682, limited to 560.
  const int widest = std::clamp(display.Width() - 2 * kDisplayMargin - kStripe - 2 * kMargin,
                                kMinTextWidth, kMaxTextWidth);
  const int roomForLines = display.Height() - 2 * kDisplayMargin - 3 * kMargin - kButtonHeight;
  // At least one line: a negative quotient would turn into a huge count in the cast.
  const auto maxLines = static_cast<std::size_t>(std::max(1, roomForLines / LineHeight(font)));
  const std::vector<std::string> lines = WrapMessageText(text, font, widest, maxLines);
  int textWidth = kMinTextWidth;
  for (const std::string& line : lines) textWidth = std::max(textWidth, TextWidth(font, line));
  const TBoxPicture box = DrawBox(icon, lines, font, std::min(textWidth, widest));
  const int w = box.Bitmap.Width(), h = box.Bitmap.Height();
  const TPoint at = PlaceMessageBox(WindowRect(owner), w, h, display);

  // Declared before renderer and texture, so that it is destroyed after them, on the early returns
  // too.
  std::unique_ptr<SDL_Window, TWindowCloser> window(
      SDL_CreateWindow(Cp1252ToUtf8(title).c_str(), at.X, at.Y, w, h, SDL_WINDOW_ALWAYS_ON_TOP));
  if (!window) return false;
  if (owner != nullptr) SDL_SetWindowModalFor(window.get(), owner);
  std::unique_ptr<SDL_Renderer, TWindowCloser> renderer(
      SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) return false;
  // This SDL format takes four bytes per pixel, the top one unused, which fits the row length of w
  // * 4 passed below.
  std::unique_ptr<SDL_Texture, TWindowCloser> texture(
      SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, w, h));
  if (!texture || SDL_UpdateTexture(texture.get(), nullptr, box.Bitmap.Bits(), w * 4) != 0) {
    return false;
  }
  SDL_RaiseWindow(window.get());
  const Uint32 id = SDL_GetWindowID(window.get());
  while (!TerminationRequested()) {
    SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer.get());
    SDL_Event event;
    // Other events are dropped, those of the game's windows included, so keys and clicks made
    // while the box is open do not reach the game afterwards.
    if (SDL_WaitEventTimeout(&event, kWaitMs) && EndsTheBox(event, id, box.Button)) break;
  }
  return true;
}
