// Converts layouts between the packed records of a ".lyb" file and the hand-drawn text form,
// one grid of half-tile cells per layer.
#include "tools/layout_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/cp1252.h"

namespace {

// Parsing runs as a pipeline: the text is cut into numbered content lines, these are sorted into a
// header, layers and an optional order section, and the grid of each layer is scanned into tile
// positions. The order section, if there is one, then rearranges those positions, and
// LayoutProblem judges the result last. Writing goes the other way and puts out an order section
// when the positions are not in the order the scan would find them. The parsing steps share string
// views into the caller's text, which must stay alive until LayoutFromText returns. A malformed
// line ends the parse with an exception that carries its number.
constexpr std::size_t kCellColumns = 33, kCellRows = 19;
constexpr int kLastLayer = 8;
constexpr char kEmpty = '.', kCorner = '@', kRest = '=';
// This shapes the written text only; the parser takes any number of entries on a line.
constexpr std::size_t kOrderEntriesPerLine = 8;

constexpr std::string_view kMinStartMovesWord = "min-start-moves";
constexpr std::string_view kLayerWord = "layer";
constexpr std::string_view kOrderWord = "order";

// Number counts from 1 and includes the skipped blank and comment lines, so it matches what an
// editor shows. Text points into the caller's buffer.
struct TTextLine {
  int Number = 0;
  std::string_view Text;
};

struct TDrawnLayer {
  int Layer = 0;
  // The line of the layer keyword, needed for the error when the layer has no rows to point at.
  int Line = 0;
  std::vector<TTextLine> Rows;
};

// Counting CR as a space lets text with CRLF line ends parse like text with LF alone.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view TrimStart(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  return text;
}

// The lines that carry content: blank lines and '#' comments are left out.
std::vector<TTextLine> ContentLines(std::string_view text, int& lastLine) {
  std::vector<TTextLine> lines;
  int number = 0;
  std::size_t start = 0;
  // A newline at the very end adds no extra line: "a\n" has size 2, start moves from 0 to 2 and
  // the count stays at 1.
  while (start < text.size()) {
    std::size_t stop = text.find('\n', start);
    if (stop == std::string_view::npos) stop = text.size();
    // Leading spaces are kept because columns count from the start of the line. An indented grid
    // row is therefore refused later rather than shifted.
    const std::string_view line = TrimEnd(text.substr(start, stop - start));
    ++number;
    if (!TrimStart(line).empty() && TrimStart(line).front() != '#') lines.push_back({number, line});
    start = stop + 1;
  }
  lastLine = std::max(number, 1);
  return lines;
}

std::string_view FirstWord(std::string_view line) {
  line = TrimStart(line);
  std::size_t end = 0;
  while (end < line.size() && !IsSpace(line[end])) ++end;
  return line.substr(0, end);
}

std::string_view AfterFirstWord(std::string_view line) {
  line = TrimStart(line);
  // The word's length serves as an offset here, which works only because the line was trimmed at
  // the front first.
  return TrimStart(line.substr(FirstWord(line).size()));
}

// A plain decimal number of at most three digits.
std::optional<int> SmallNumber(std::string_view text) {
  // Three digits cap the value at 999, so the sum below cannot overflow. Leading zeros count as
  // digits: "007" gives 7, "0007" is refused.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Printable ASCII is shown in quotes, and anything else, a space included, as its byte value: a
// tab becomes "byte 0x09".
std::string Shown(char c) {
  if (c > ' ' && c < 0x7F) return std::string("'") + c + "'";
  char hex[16];
  // Without the cast a char above 0x7F could be negative and print as a long sign-extended number.
  std::snprintf(hex, sizeof hex, "byte 0x%02X", static_cast<unsigned char>(c));
  return hex;
}

std::string TileText(int x, int y, int layer) {
  return "column " + std::to_string(x) + ", row " + std::to_string(y) + " of layer " +
         std::to_string(layer);
}

std::string TileText(const TLayoutPosition& p) { return TileText(p.X, p.Y, p.Layer); }

// The number after a keyword, within 0 to high.
int KeywordNumber(const TTextLine& line, std::string_view keyword, int high) {
  // The whole remainder must be the number. A missing number leaves it empty and "layer 3 x"
  // leaves "3 x", and both are refused.
  const std::string_view rest = AfterFirstWord(line.Text);
  const std::optional<int> value = SmallNumber(rest);
  if (!value || *value > high)
    throw ELayoutTextError(line.Number, "'" + std::string(keyword) + "' takes a number 0 to " +
                                            std::to_string(high) + ", not '" + std::string(rest) +
                                            "'");
  return *value;
}

// Sorts the content lines into the header, the layers and the order section.
class TSections {
 public:
  explicit TSections(const std::vector<TTextLine>& lines) {
    for (const TTextLine& line : lines) Take(line);
  }

  std::optional<int> MinStartMoves;
  std::vector<TDrawnLayer> Layers;
  // The line of the order keyword; having a value also means that the order section has begun.
  std::optional<int> OrderLine;
  std::vector<TTextLine> OrderEntries;

 private:
  // Keywords are tested before the current section, so they are recognised wherever they stand.
  // They cannot hide a valid grid row or order entry, which hold neither letters nor hyphens.
  void Take(const TTextLine& line) {
    const std::string_view word = FirstWord(line.Text);
    if (AsciiEqualNoCase(word, kMinStartMovesWord)) return TakeMinStartMoves(line);
    if (AsciiEqualNoCase(word, kLayerWord)) return TakeLayer(line);
    if (AsciiEqualNoCase(word, kOrderWord)) return TakeOrder(line);
    // This test must precede the one for layers: an order section needs a layer before it, so
    // Layers is never empty here and would take the entries as rows.
    if (OrderLine) return OrderEntries.push_back(line);
    if (!Layers.empty()) return Layers.back().Rows.push_back(line);
    throw ELayoutTextError(line.Number, MinStartMoves
                                            ? "expected 'layer L' before the rows of a layer"
                                            : "expected 'min-start-moves N' first");
  }

  void TakeMinStartMoves(const TTextLine& line) {
    if (MinStartMoves || !Layers.empty())
      throw ELayoutTextError(line.Number,
                             "'min-start-moves' is given once, before the first layer");
    MinStartMoves = KeywordNumber(line, kMinStartMovesWord, 255);
  }

  void TakeLayer(const TTextLine& line) {
    if (!MinStartMoves)
      throw ELayoutTextError(line.Number, "expected 'min-start-moves N' before the first layer");
    if (OrderLine) throw ELayoutTextError(line.Number, "layers come before the order section");
    const int layer = KeywordNumber(line, kLayerWord, kLastLayer);
    // Strictly rising numbers rule out duplicates but allow gaps, such as layer 0 followed by
    // layer 2. They also make the scanned tiles come out sorted by layer without a separate sort.
    if (!Layers.empty() && layer <= Layers.back().Layer)
      throw ELayoutTextError(line.Number, "layer " + std::to_string(layer) + " follows layer " +
                                              std::to_string(Layers.back().Layer) +
                                              "; each layer is drawn once, in ascending order");
    // The layer starts without rows; Take appends the following lines to it until the next
    // keyword.
    Layers.push_back({layer, line.Number, {}});
  }

  void TakeOrder(const TTextLine& line) {
    if (OrderLine) throw ELayoutTextError(line.Number, "there is only one order section");
    if (Layers.empty()) throw ELayoutTextError(line.Number, "the order section follows the layers");
    if (!AfterFirstWord(line.Text).empty())
      throw ELayoutTextError(line.Number,
                             "the entries of the order section start on the next line");
    OrderLine = line.Number;
  }
};

// Reads the tiles of one layer's grid in reading order, checking that every cell belongs to
// exactly one full 2 x 2 tile.
class TLayerScanner {
 public:
  // The scanner keeps a reference, so the layer must outlive it. CheckShape has to run first
  // because it sets FWidth, from which the owner table gets its size.
  explicit TLayerScanner(const TDrawnLayer& layer) : FLayer(layer) {
    CheckShape();
    FOwner.assign(FLayer.Rows.size() * FWidth, 0);
  }

  // A tile's '@' comes before its other three cells in reading order, and ClaimTile marks all four
  // at once. In "@=@=" over "====" the scan claims tiles at columns 0 and 2 of row 0 and then
  // finds the whole second row owned.
  void AppendTiles(std::vector<TLayoutPosition>& tiles) {
    for (std::size_t y = 0; y < FLayer.Rows.size(); ++y) {
      for (std::size_t x = 0; x < FWidth; ++x) {
        if (Cell(x, y) == kEmpty || Owner(x, y) != 0) continue;
        // An unowned '=' at this point has no '@' to its left or above that could still claim it.
        if (Cell(x, y) != kCorner)
          Fail(y, Shown(Cell(x, y)) + " at column " + std::to_string(x) +
                      " belongs to no tile; a tile is drawn '@=' over '=='");
        ClaimTile(x, y);
        tiles.push_back(Position(x, y));
      }
    }
  }

 private:
  const TDrawnLayer& FLayer;
  std::size_t FWidth = 0;
  std::vector<std::size_t> FOwner;  // 1 + the cell index of the owning tile's '@', 0 when free

  // The row is an index into the layer's rows and must exist; it is turned into the line number in
  // the text.
  [[noreturn]] void Fail(std::size_t row, const std::string& reason) const {
    throw ELayoutTextError(FLayer.Rows[row].Number, reason);
  }

  void CheckShape() {
    const std::vector<TTextLine>& rows = FLayer.Rows;
    if (rows.empty())
      throw ELayoutTextError(FLayer.Line, "layer " + std::to_string(FLayer.Layer) + " has no rows");
    // With more than kCellRows rows, index kCellRows is the first row too many, so the error
    // points there.
    if (rows.size() > kCellRows)
      Fail(kCellRows, "layer " + std::to_string(FLayer.Layer) + " has more than " +
                          std::to_string(kCellRows) + " rows");
    // The width is at least 1, since blank lines never become rows.
    FWidth = rows.front().Text.size();
    if (FWidth > kCellColumns)
      Fail(0, "the row is " + std::to_string(FWidth) + " cells wide, more than " +
                  std::to_string(kCellColumns));
    // Equal widths make the grid a rectangle, which Cell and Owner rely on because they index
    // without checks.
    for (std::size_t y = 0; y < rows.size(); ++y) {
      if (rows[y].Text.size() != FWidth)
        Fail(y, "the row is " + std::to_string(rows[y].Text.size()) +
                    " cells wide, but the first row of layer " + std::to_string(FLayer.Layer) +
                    " is " + std::to_string(FWidth));
      CheckCharacters(y);
    }
  }

  void CheckCharacters(std::size_t y) const {
    const std::string_view row = FLayer.Rows[y].Text;
    for (std::size_t x = 0; x < row.size(); ++x) {
      if (row[x] != kEmpty && row[x] != kCorner && row[x] != kRest)
        Fail(y, "bad character " + Shown(row[x]) + " at column " + std::to_string(x) +
                    "; rows hold only '.' (empty), '@' (a tile's top-left) and '=' (the rest of a "
                    "tile)");
    }
  }

  char Cell(std::size_t x, std::size_t y) const { return FLayer.Rows[y].Text[x]; }
  // Returns a reference so that ClaimTile can record the owner through it.
  std::size_t& Owner(std::size_t x, std::size_t y) { return FOwner[y * FWidth + x]; }

  // The casts lose nothing: CheckShape keeps columns below 33 and rows below 19, and layers end at
  // 8.
  TLayoutPosition Position(std::size_t x, std::size_t y) const {
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
            static_cast<std::uint8_t>(FLayer.Layer)};
  }

  // Marks the 2 x 2 block whose '@' is at x, y. The edge checks come first because the loop below
  // reads the cells to the right and in the next row.
  void ClaimTile(std::size_t x, std::size_t y) {
    const std::string tile = "the tile at " + TileText(Position(x, y));
    if (y + 1 >= FLayer.Rows.size())
      Fail(y, tile + " has no row below it; a tile is drawn '@=' over '=='");
    if (x + 1 >= FWidth) Fail(y, tile + " runs past the end of its row");
    // The added 1 keeps 0 free to mean unowned. In a grid 7 wide, the '@' at column 1, row 2 gets
    // 2 * 7 + 1 + 1 = 16; taking off 1 gives 15, and 15 % 7 = 1 and 15 / 7 = 2 bring back the
    // column and row.
    const std::size_t id = y * FWidth + x + 1;
    const std::array<std::array<std::size_t, 2>, 4> cells{
        {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}};
    for (const auto& [cx, cy] : cells) {
      // Catches a tile that runs into an earlier one. In ".@=" over "@==" over "==.", the '@' at
      // column 0, row 1 needs column 1 of its row, which the tile at column 1, row 0 already owns.
      if (const std::size_t other = Owner(cx, cy); other != 0) {
        const std::size_t ox = (other - 1) % FWidth, oy = (other - 1) / FWidth;
        Fail(cy, tile + " overlaps the tile at " + TileText(Position(ox, oy)));
      }
      // The corner itself is skipped, as AppendTiles has already found its '@'.
      if (cx != x || cy != y) CheckRestCell(cx, cy, tile);
      Owner(cx, cy) = id;
    }
  }

  void CheckRestCell(std::size_t x, std::size_t y, const std::string& tile) const {
    // A second '@' inside the block gets its own message, since it means two tiles overlap rather
    // than one tile being incomplete.
    if (Cell(x, y) == kCorner)
      Fail(y, "'@' at column " + std::to_string(x) + " lies inside " + tile + "; tiles overlap");
    if (Cell(x, y) != kRest)
      Fail(y, tile + " is not a full 2 x 2 block: column " + std::to_string(x) +
                  " of this row is " + Shown(Cell(x, y)));
  }
};

// Parses "column,row,layer".
std::optional<TLayoutPosition> OrderEntry(std::string_view token) {
  // Each pass cuts one number off the front. "12,0,3" gives 12 and leaves "0,3", then 0 and leaves
  // "3", which the last pass takes whole. A fourth number fails because the last part would still
  // hold a comma.
  std::array<int, 3> values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::size_t comma = i + 1 < values.size() ? token.find(',') : token.size();
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<int> value = SmallNumber(token.substr(0, comma));
    // The limit of 255 lets the values fit the byte-sized fields; whether such a tile exists is
    // checked by OrderedPositions.
    if (!value || *value > 255) return std::nullopt;
    values[i] = *value;
    // On the last pass comma equals the token's size, so the length is capped to keep
    // remove_prefix within the view.
    token.remove_prefix(std::min(comma + 1, token.size()));
  }
  return TLayoutPosition{static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
                         static_cast<std::uint8_t>(values[2])};
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  // The line begins with the word just stored, so dropping that many characters moves past it. The
  // loop ends because a trimmed, non-empty line always yields a word.
  for (line = TrimStart(line); !line.empty(); line = TrimStart(line.substr(words.back().size())))
    words.push_back(FirstWord(line));
  return words;
}

// The drawn tiles in the order the order section lists them; each drawn tile exactly once.
std::vector<TLayoutPosition> OrderedPositions(const std::vector<TLayoutPosition>& drawn,
                                              const TSections& sections) {
  // Runs parallel to drawn: element i tells whether drawn[i] has been listed already.
  std::vector<bool> listed(drawn.size(), false);
  std::vector<TLayoutPosition> positions;
  for (const TTextLine& line : sections.OrderEntries) {
    for (std::string_view word : Words(line.Text)) {
      const std::optional<TLayoutPosition> entry = OrderEntry(word);
      if (!entry)
        throw ELayoutTextError(line.Number, "'" + std::string(word) + "' is not column,row,layer");
      const auto found = std::find(drawn.begin(), drawn.end(), *entry);
      if (found == drawn.end())
        throw ELayoutTextError(line.Number, "no tile has its '@' at " + TileText(*entry));
      const auto index = static_cast<std::size_t>(found - drawn.begin());
      if (listed[index])
        throw ELayoutTextError(line.Number, "the tile at " + TileText(*entry) + " is listed twice");
      listed[index] = true;
      positions.push_back(*entry);
    }
  }
  // Unknown and repeated entries have thrown by now, so fewer positions than drawn tiles means
  // that some tile is unlisted and the search below finds it.
  if (positions.size() < drawn.size()) {
    const auto missing = std::find(listed.begin(), listed.end(), false) - listed.begin();
    // Reading OrderLine needs an order section to exist, so the caller must check that before
    // calling.
    throw ELayoutTextError(*sections.OrderLine,
                           "the order section lists " + std::to_string(positions.size()) + " of " +
                               std::to_string(drawn.size()) + " tiles; it leaves out the tile at " +
                               TileText(drawn[missing]));
  }
  return positions;
}

// Compares layer, then row, then column, which is the order in which the parser collects tiles.
// The two must stay in step, or text written without an order section would read back in another
// order.
bool ReadingOrderLess(const TLayoutPosition& a, const TLayoutPosition& b) {
  return std::tie(a.Layer, a.Y, a.X) < std::tie(b.Layer, b.Y, b.X);
}

// The width and height must reach two cells past the largest X and Y in the layout, because the
// replacements are not checked against the grid's size here.
void AppendGrid(std::string& out, const TLayoutFile& layout, int layer, int width, int height) {
  std::vector<std::string> rows(height, std::string(width, kEmpty));
  for (const TLayoutPosition& p : layout.Positions) {
    if (p.Layer != layer) continue;
    // The braces make a string of these two characters; parentheses would mean a repeat count and
    // a fill character.
    rows[p.Y].replace(p.X, 2, std::string{kCorner, kRest});
    rows[p.Y + 1].replace(p.X, 2, std::string{kRest, kRest});
  }
  out += "\nlayer " + std::to_string(layer) + "\n";
  for (const std::string& row : rows) out += row + "\n";
}

void AppendOrder(std::string& out, const TLayoutFile& layout) {
  out += "\norder\n";
  for (std::size_t n = 0; n < layout.Positions.size(); ++n) {
    const TLayoutPosition& p = layout.Positions[n];
    out += std::to_string(p.X) + "," + std::to_string(p.Y) + "," + std::to_string(p.Layer);
    // A line ends after every eighth entry and after the last. Testing both in one condition
    // avoids a blank line when the count is a multiple of eight.
    out += (n + 1) % kOrderEntriesPerLine == 0 || n + 1 == layout.Positions.size() ? "\n" : " ";
  }
}

}  // namespace

ELayoutTextError::ELayoutTextError(int line, const std::string& reason)
    : ELayoutError("line " + std::to_string(line) + ": " + reason), FLine(line) {}

std::string LayoutToText(const TLayoutFile& layout) {
  // Checked before anything is drawn, so a refused layout produces no partial text.
  if (const std::string problem = LayoutProblem(layout); !problem.empty())
    throw ELayoutError("The layout cannot be drawn: " + problem);
  int width = 0, height = 0, topLayer = 0;
  for (const TLayoutPosition& p : layout.Positions) {
    // X and Y name the top-left cell and a tile spans two, so a tile at column 31 needs a width of
    // 33. All layers share this size and line up when compared.
    width = std::max(width, p.X + 2);
    height = std::max(height, p.Y + 2);
    topLayer = std::max(topLayer, static_cast<int>(p.Layer));
  }
  std::string out =
      "# Tessaline layout: '@' is a tile's top-left cell, '=' the rest of the tile, '.' an empty "
      "cell.\n"
      "min-start-moves " +
      std::to_string(layout.MinStartMoves) + "\n";
  for (int layer = 0; layer <= topLayer; ++layer) {
    const bool used = std::any_of(layout.Positions.begin(), layout.Positions.end(),
                                  [&](const TLayoutPosition& p) { return p.Layer == layer; });
    // Layers without tiles are left out, because the parser refuses a layer that has no rows.
    if (used) AppendGrid(out, layout, layer, width, height);
  }
  if (!std::is_sorted(layout.Positions.begin(), layout.Positions.end(), ReadingOrderLess))
    AppendOrder(out, layout);
  return out;
}

TLayoutFile LayoutFromText(std::string_view text) {
  // ContentLines replaces this with the number of the last line, used for errors that belong to no
  // single line.
  int lastLine = 1;
  const TSections sections(ContentLines(text, lastLine));
  if (!sections.MinStartMoves)
    throw ELayoutTextError(lastLine, "the text has no 'min-start-moves N' line");
  std::vector<TLayoutPosition> drawn;
  // Each layer gets its own scanner and owner table, so tiles in different layers may cover the
  // same cells.
  for (const TDrawnLayer& layer : sections.Layers) TLayerScanner(layer).AppendTiles(drawn);
  TLayoutFile layout;
  // The cast loses nothing, as the header line was held to 255 when it was read.
  layout.MinStartMoves = static_cast<std::uint8_t>(*sections.MinStartMoves);
  layout.Positions = sections.OrderLine ? OrderedPositions(drawn, sections) : std::move(drawn);
  // The steps above check the drawing and its order; this last check decides whether the finished
  // layout can be played.
  if (const std::string problem = LayoutProblem(layout); !problem.empty())
    throw ELayoutTextError(lastLine, "the layout cannot be played: " + problem);
  return layout;
}
