// Tests of the layout text form that the pack tool converts layouts through.
#include "tools/layout_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/layout_file.h"
#include "tests/support/layout_fixture.h"

namespace {

// Round trips are compared as encoded bytes, so a difference in anything the encoder writes fails
// the test, not only a difference in the positions.
std::vector<std::uint8_t> LybBytes(const TLayoutFile& layout) {
  return EncodeLayoutFile(layout).Bytes;
}

// ---- The text form ----

struct TRoundTripCase {
  const char* Name;
  TLayoutFile Layout;
  // True when the records are not in reading order, which goes by layer, then row, then column.
  // Without an order section the parser numbers the tiles that way, so other orders have to be
  // written out.
  bool NeedsOrderSection;
};

TEST(PackLayoutText, LayoutToTextAndBackKeepsEveryRecordInOrder) {
  // In the last case 31, 17 and 8 are the largest column, row and layer: a tile is 2 x 2 cells, so
  // it ends exactly at the limits of 33 cells and 19 rows. 255 is the largest min-start-moves.
  const std::vector<TRoundTripCase> cases = {
      {"one tile", Layout({{0, 0, 0}}), false},
      {"half offsets over three layers, reading order",
       Layout({{0, 0, 0}, {2, 0, 0}, {5, 0, 0}, {1, 2, 0}, {4, 3, 0}, {1, 0, 1}, {2, 1, 2}}, 3),
       false},
      {"same tiles, records shuffled",
       Layout({{2, 1, 2}, {4, 3, 0}, {0, 0, 0}, {1, 0, 1}, {5, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 3),
       true},
      {"upper layer first", Layout({{1, 1, 1}, {0, 0, 0}, {2, 0, 0}}), true},
      {"extremes of the board", Layout({{31, 17, 8}, {0, 0, 0}, {31, 0, 0}, {0, 17, 4}}, 255),
       true},
  };
  for (const TRoundTripCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string text = LayoutToText(c.Layout);
    // Looking for the bare word is enough, because neither the comment at the top of the text nor
    // the headers contain it.
    EXPECT_EQ(text.find("order") != std::string::npos, c.NeedsOrderSection) << text;
    EXPECT_EQ(LybBytes(LayoutFromText(text)), LybBytes(c.Layout)) << text;
  }
}

// All drawn layers share one grid sized by the outermost tiles. The largest column and row are
// both 2, and a tile adds 2 cells, so each layer is 4 x 4. Layer 2 is padded with empty cells to
// that size, while layer 1 has no tile and gets no section.
TEST(PackLayoutText, DrawsEachLayerOnTheCommonGrid) {
  const TLayoutFile layout = Layout({{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {1, 1, 2}}, 2);
  EXPECT_EQ(LayoutToText(layout),
            "# Tessaline layout: '@' is a tile's top-left cell, '=' the rest of the tile, '.' an "
            "empty cell.\n"
            "min-start-moves 2\n"
            "\nlayer 0\n"
            "@=@=\n"
            "====\n"
            ".@=.\n"
            ".==.\n"
            "\nlayer 2\n"
            "....\n"
            ".@=.\n"
            ".==.\n"
            "....\n");
}

// The text differs from generated text in ways a person's editor may cause: CRLF line ends, a
// header in capitals, blanks before or after a line, a comment between two rows and no final line
// end. Layer 3 is also narrower than layer 0, and layers 1 and 2 are skipped.
TEST(PackLayoutText, HandDrawnTextNumbersTilesInReadingOrder) {
  const std::string text =
      "# a hand-made layout\r\n"
      "MIN-START-MOVES 4   \r\n"
      "\r\n"
      "layer 0\r\n"
      "..@=@=\r\n"
      "@===== \r\n"
      "==.@=.\r\n"
      "# the next row closes the tile at column 3\r\n"
      "...==.\r\n"
      "  layer 3\r\n"
      "@=\r\n"
      "==";
  const TLayoutFile layout = LayoutFromText(text);
  // The row decides before the column, so the tile at column 0, row 1 comes after those at columns
  // 2 and 4 of row 0.
  const std::vector<TLayoutPosition> expected = {
      {2, 0, 0}, {4, 0, 0}, {0, 1, 0}, {3, 2, 0}, {0, 0, 3}};
  EXPECT_EQ(layout.Positions, expected);
  EXPECT_EQ(layout.MinStartMoves, 4);
}

// Entries may share a line or stand on lines of their own. Reading order would have put 0,0,0
// first and 1,0,1 last, so the expected list can only come from the section.
TEST(PackLayoutText, AnOrderSectionNumbersTheTiles) {
  const TLayoutFile layout = LayoutFromText(
      "min-start-moves 0\nlayer 0\n@=@=\n====\nlayer 1\n.@=.\n.==.\norder\n1,0,1   2,0,0\n0,0,0\n");
  const std::vector<TLayoutPosition> expected = {{1, 0, 1}, {2, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(layout.Positions, expected);
}

// A text of `count` tiles side by side over as many layers as they need.
std::string CrowdedText(int count) {
  std::string text = "min-start-moves 0\n";
  for (int layer = 0; count > 0; ++layer) {
    text += "layer " + std::to_string(layer) + "\n";
    for (int row = 0; row < 9; ++row) {
      // After the count reaches 0 this is 0 and the remaining rows are drawn empty, so the last
      // layer keeps its full 18 lines.
      const int here = std::min(count, 16);
      count -= here;
      std::string top, bottom;
      for (int n = 0; n < 16; ++n) {
        top += n < here ? "@=" : "..";
        bottom += n < here ? "==" : "..";
      }
      text += top + "\n" + bottom + "\n";
    }
  }
  return text;
}

struct TMalformedCase {
  const char* Name;
  std::string Text;
  // Counted from 1 over the whole text. A fault that shows only later is placed where it belongs:
  // a layer without rows at its own header, an order list that leaves out a tile at the word
  // order.
  int Line;
  // A fragment of the message, so the wording around it may change without breaking the case.
  const char* Reason;
};

TEST(PackLayoutText, RefusesMalformedTextNamingTheLine) {
  const std::string head = "min-start-moves 0\nlayer 0\n";
  const std::vector<TMalformedCase> cases = {
      {"empty text", "", 1, "no 'min-start-moves N'"},
      {"rows before any header", "@=\n==\n", 1, "expected 'min-start-moves N'"},
      {"layer before the header", "layer 0\n@=\n==\n", 1, "before the first layer"},
      {"rows before a layer", "min-start-moves 1\n@=\n==\n", 2, "expected 'layer L'"},
      {"min-start-moves too large", "min-start-moves 256\n", 1, "0 to 255"},
      {"min-start-moves not a number", "min-start-moves few\n", 1, "not 'few'"},
      {"min-start-moves after a layer", head + "@=\n==\nmin-start-moves 2\n", 5,
       "once, before the first layer"},
      {"layer out of range", "min-start-moves 0\nlayer 9\n@=\n==\n", 2, "0 to 8"},
      {"layers out of order", head + "@=\n==\nlayer 0\n@=\n==\n", 5, "ascending order"},
      {"layer without rows", head + "layer 1\n@=\n==\n", 2, "has no rows"},
      {"bad character", head + "@=x.\n==..\n", 3, "bad character 'x' at column 2"},
      {"byte outside ASCII", head + "@=\n=\xC3\n", 4, "byte 0xC3 at column 1"},
      {"space inside a row", head + "@= @=\n== ==\n", 3, "bad character byte 0x20 at column 2"},
      {"rows of different widths", head + "@=..\n==.\n", 4,
       "3 cells wide, but the first row of layer 0 is 4"},
      {"row too wide", head + std::string(30, '.') + "..@=\n" + std::string(30, '.') + "..==\n", 3,
       "34 cells wide, more than 33"},
      {"too many rows",
       head + "@=\n==\n" +
           [] {
             std::string rows;
             for (int i = 0; i < 18; ++i) rows += "..\n";
             return rows;
           }(),
       22, "more than 19 rows"},
      {"tile missing its bottom row", head + "..@=\n....\n", 4,
       "not a full 2 x 2 block: column 2 of this row is '.'"},
      {"tile in the last row", head + "....\n..@=\n", 4, "has no row below it"},
      {"tile at the end of its row", head + ".@\n.=\n", 3, "runs past the end of its row"},
      {"stray rest cell", head + "@=.\n===\n", 4, "'=' at column 2 belongs to no tile"},
      {"corner inside a tile", head + "@@=\n===\n", 3,
       "'@' at column 1 lies inside the tile at column 0, row 0"},
      {"tiles overlapping by a quarter", head + ".@=\n@==\n==.\n", 4,
       "the tile at column 0, row 1 of layer 0 overlaps the tile at column 1, row 0 of layer 0"},
      {"no tiles drawn", head + "....\n....\n", 4, "no tile positions"},
      {"more than 452 tiles", CrowdedText(453), 77, "453 tile positions, more than 452"},
      {"order before the layers", "min-start-moves 0\norder\n", 2, "follows the layers"},
      {"order with entries on its own line", head + "@=\n==\norder 0,0,0\n", 5,
       "start on the next line"},
      {"order entry malformed", head + "@=\n==\norder\n0;0;0\n", 6,
       "'0;0;0' is not column,row,layer"},
      {"order entry with too few numbers", head + "@=\n==\norder\n0,0\n", 6,
       "'0,0' is not column,row,layer"},
      {"order names an empty cell", head + "@=@=\n====\norder\n2,0,0 1,0,0\n", 6,
       "no tile has its '@' at column 1, row 0"},
      {"order lists a tile twice", head + "@=@=\n====\norder\n2,0,0\n2,0,0\n", 7, "listed twice"},
      {"order leaves a tile out", head + "@=@=\n====\norder\n2,0,0\n", 5,
       "lists 1 of 2 tiles; it leaves out the tile at column 0, row 0 of layer 0"},
      {"layer after the order", head + "@=\n==\norder\n0,0,0\nlayer 1\n@=\n==\n", 7,
       "before the order section"},
  };
  for (const TMalformedCase& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      LayoutFromText(c.Text);
      ADD_FAILURE() << "accepted";
    } catch (const ELayoutTextError& error) {
      EXPECT_EQ(error.Line(), c.Line) << error.what();
      // Searching backwards from position 0 can match only at the very start, so this checks that
      // the message begins with the same line number that Line() returns.
      EXPECT_EQ(std::string(error.what()).rfind("line " + std::to_string(c.Line) + ": ", 0), 0u)
          << error.what();
      EXPECT_NE(std::string(error.what()).find(c.Reason), std::string::npos) << error.what();
    }
  }
}

TEST(PackLayoutText, RefusesToDrawALayoutThatCannotBePlayed) {
  // One layout has no tiles, one has two tiles sharing the cell at column 1, row 1, and one has a
  // tile at column 32 that would end at cell 34 of 33.
  for (const TLayoutFile& layout :
       {Layout({}), Layout({{0, 0, 0}, {1, 1, 0}}), Layout({{32, 0, 0}})}) {
    EXPECT_THROW(LayoutToText(layout), ELayoutError);
  }
}

}  // namespace
