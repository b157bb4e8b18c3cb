// The readable text form of a layout file: a drawing of the stack, one grid of half-tile cells
// per layer, that modders write by hand and the data build turns into ".lyb" files.
//
// The form, line by line (blank lines and lines starting with '#' are ignored anywhere;
// trailing spaces and CR are ignored):
//
//   min-start-moves 2        required, before the first layer; 0 to 255
//   layer 0                  layers 0 to 8, each at most once, in ascending order
//   @=@=..                   rows of cells, row 0 first, column 0 first: '.' is an empty
//   ====..                   cell, '@' the top-left quarter of a tile, '=' its other three
//   .@=...                   quarters; every row of a layer has the same width, at most 33
//   .==...                   cells, and a layer has at most 19 rows
//   order                    optional, last: the tiles in tile-index order, as
//   1,2,0 0,0,0 2,0,0        "column,row,layer" of their top-left cells, any number per line
//
// Without an order section the tiles are numbered in reading order: layer by layer, each layer
// row by row from the top and left to right within a row. LayoutToText writes the order
// section only when the records are in another order, so layout -> text -> layout gives back
// the same records in the same order.
#pragma once

#include <string>
#include <string_view>

#include "game/layout_file.h"

// Malformed layout text; the message starts with "line N: ".
class ELayoutTextError : public ELayoutError {
 public:
  ELayoutTextError(int line, const std::string& reason);
  int Line() const { return FLine; }

 private:
  int FLine;
};

// The drawing of a playable layout; an unplayable one (see LayoutProblem) cannot be drawn and
// raises ELayoutError with the reason.
std::string LayoutToText(const TLayoutFile& layout);

// The layout drawn in `text`; ELayoutTextError naming the line and the reason when malformed
// or unplayable.
TLayoutFile LayoutFromText(std::string_view text);
