// tessaline-layouts: a developer's tool that draws the generated families of the layout library
// (pyramids, terraces, rings, crosses, diamonds, towers, bridges, figures drawn as masks) into
// data/layouts, and measures which minimum of moves random deals on a layout reach and how many
// of them can be won.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "game/layout_file.h"
#include "platform/data_folder.h"
#include "platform/random.h"
#include "tools/deal_survey.h"
#include "tools/layout_text.h"

namespace fs = std::filesystem;

namespace {

// Measured in cells, of which a tile covers 2 x 2. Sixteen tiles across take 32 of the 33 columns
// and nine down take 18 of the 19 rows, leaving one cell each way for a half-tile shift.
constexpr int kColumns = 33, kRows = 19, kLayers = 9;

// ---- Building a stack ----

class TStack {
 public:
  // Throws when the place is taken or off the board, but does not ask whether the tile rests on
  // anything. Designs built with Put alone have their support checked later by LibraryProblem.
  void Put(int x, int y, int layer) {
    if (!Fits(x, y, layer))
      throw std::logic_error("no room for a tile at " + std::to_string(x) + "," +
                             std::to_string(y) + "," + std::to_string(layer));
    // Fits has already bounded the values (x below 32, y below 18, layer below 9), so narrowing
    // them to bytes loses nothing.
    FTiles.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                      static_cast<std::uint8_t>(layer)});
    Mark(x, y, layer, true);
  }

  // Cells outside the board count as empty. Callers can therefore ask about x - 1 or layer + 1 at
  // an edge without a test of their own; the bounds must be compared before FCells is indexed.
  bool Occupied(int x, int y, int layer) const {
    return x >= 0 && y >= 0 && layer >= 0 && x < kColumns && y < kRows && layer < kLayers &&
           FCells[layer][y][x];
  }

  // The rule of the library: a raised tile rests on all four cells beneath it.
  bool Rests(int x, int y, int layer) const {
    // The four cells may belong to as many as four different tiles, which is what permits
    // half-tile offsets.
    return layer == 0 || (Occupied(x, y, layer - 1) && Occupied(x + 1, y, layer - 1) &&
                          Occupied(x, y + 1, layer - 1) && Occupied(x + 1, y + 1, layer - 1));
  }

  // The tile reaches one cell right and one cell down from x,y, hence the bounds on x + 1 and y +
  // 1.
  bool Fits(int x, int y, int layer) const {
    return x >= 0 && y >= 0 && layer >= 0 && x + 1 < kColumns && y + 1 < kRows && layer < kLayers &&
           !Occupied(x, y, layer) && !Occupied(x + 1, y, layer) && !Occupied(x, y + 1, layer) &&
           !Occupied(x + 1, y + 1, layer);
  }

  // Puts the tile where it fits and rests; reports whether it did.
  bool PutIfRests(int x, int y, int layer) {
    if (!Fits(x, y, layer) || !Rests(x, y, layer)) return false;
    Put(x, y, layer);
    return true;
  }

  // Returns a copy on purpose: the callers add tiles while walking the result, and growing FTiles
  // would invalidate iterators into it.
  std::vector<TLayoutPosition> OnLayer(int layer) const {
    std::vector<TLayoutPosition> on;
    std::copy_if(FTiles.begin(), FTiles.end(), std::back_inserter(on),
                 [&](const TLayoutPosition& p) { return p.Layer == layer; });
    return on;
  }

  int TopLayer() const {
    // An empty stack reports 0, the same as a flat one.
    int top = 0;
    for (const TLayoutPosition& p : FTiles) top = std::max(top, static_cast<int>(p.Layer));
    return top;
  }

  // The tile must be in the stack, since erasing the end iterator is undefined. It must also not
  // be a reference into Tiles(): the erase moves later elements down, and Mark would then clear
  // another tile's cells. MakeEven passes an element of its own copy.
  void Remove(const TLayoutPosition& tile) {
    FTiles.erase(std::find(FTiles.begin(), FTiles.end(), tile));
    Mark(tile.X, tile.Y, tile.Layer, false);
  }

  const std::vector<TLayoutPosition>& Tiles() const { return FTiles; }

 private:
  void Mark(int x, int y, int layer, bool on) {
    // q runs through the 2 x 2 footprint: 0 to 3 give the offsets (0,0), (1,0), (0,1) and (1,1) in
    // x,y.
    for (int q = 0; q < 4; ++q) FCells[layer][y + q / 2][x + q % 2] = on;
  }

  // FTiles and FCells describe the same tiles, one as a list in order of placing, the other for
  // lookup by cell. Put and Remove change both together, and any new way of altering the stack has
  // to do the same.
  std::vector<TLayoutPosition> FTiles;
  std::array<std::array<std::array<bool, kColumns>, kRows>, kLayers> FCells{};
};

using TMask = std::vector<std::string_view>;

// A figure drawn tile by tile: '#' is a tile; each row is shifted right by `rowShift` cells
// times its number modulo 2 (1 gives brickwork).
void Mask(TStack& s, const TMask& rows, int ox, int oy, int layer = 0, int rowShift = 0) {
  // Each row is read to its own length, so rows may differ. With origin 0,0 and rowShift 1,
  // character 3 of row 1 becomes the tile at x = 2 * 3 + 1 = 7, y = 2.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      if (rows[r][c] == '#')
        s.Put(ox + 2 * static_cast<int>(c) + rowShift * static_cast<int>(r % 2),
              oy + 2 * static_cast<int>(r), layer);
}

// The origin is in cells but w and h are in tiles. It goes through Put, so an overlap throws and a
// raised block is placed without a check of what lies beneath.
void Block(TStack& s, int ox, int oy, int w, int h, int layer = 0) {
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) s.Put(ox + 2 * c, oy + 2 * r, layer);
}

// A raised copy of a layer: each tile gets one straight above it wherever `keep` allows.
void Raise(TStack& s, int layer, const std::function<bool(int, int)>& keep = {}) {
  // An empty `keep` lets every tile through. A tile straight above another has its support by
  // construction, so PutIfRests turns down just the places already filled or above the highest
  // layer.
  for (const TLayoutPosition& p : s.OnLayer(layer))
    if (!keep || keep(p.X, p.Y)) s.PutIfRests(p.X, p.Y, layer + 1);
}

// The next layer straight above the tiles of `layer` whose whole rim is covered: the figure
// shrinks by one tile on every open side.
void Erode(TStack& s, int layer) {
  // The eight cells touching the four sides are tested, not the corners. A 6 x 6 block therefore
  // carries 4 x 4 on the next layer, while a wall one tile thick carries nothing.
  for (const TLayoutPosition& p : s.OnLayer(layer)) {
    const int x = p.X, y = p.Y;
    const bool rim = s.Occupied(x - 1, y, layer) && s.Occupied(x - 1, y + 1, layer) &&
                     s.Occupied(x + 2, y, layer) && s.Occupied(x + 2, y + 1, layer) &&
                     s.Occupied(x, y - 1, layer) && s.Occupied(x + 1, y - 1, layer) &&
                     s.Occupied(x, y + 2, layer) && s.Occupied(x + 1, y + 2, layer);
    if (rim) s.PutIfRests(x, y, layer + 1);
  }
}

// The next layer straight above the tiles of `layer` that have neighbours on both long sides:
// every row loses its two end tiles.
void ErodeSides(TStack& s, int layer) {
  // Rows above and below play no part, so a row of 13 gives 11 and then 9 however its neighbours
  // are shifted.
  for (const TLayoutPosition& p : s.OnLayer(layer)) {
    const int x = p.X, y = p.Y;
    if (s.Occupied(x - 1, y, layer) && s.Occupied(x - 1, y + 1, layer) &&
        s.Occupied(x + 2, y, layer) && s.Occupied(x + 2, y + 1, layer))
      s.PutIfRests(x, y, layer + 1);
  }
}

// The next layer shifted by (dx, dy) cells: half offsets wherever tiles below carry it.
void Cap(TStack& s, int layer, int dx, int dy, const std::function<bool(int, int)>& keep = {}) {
  // Here `keep` is given the new tile's position, not that of the tile it was copied from. A shift
  // of (1, 0) turns a row of n tiles into n - 1, and (1, 1) turns a 10 x 8 block into 9 x 7,
  // because the last ones lack support.
  for (const TLayoutPosition& p : s.OnLayer(layer))
    if (!keep || keep(p.X + dx, p.Y + dy)) s.PutIfRests(p.X + dx, p.Y + dy, layer + 1);
}

// Each pass starts from the layer the pass before it made, so the order matters; once a layer
// comes out empty, later passes add nothing.
void ErodeTimes(TStack& s, int times) {
  for (int layer = 0; layer < times; ++layer) Erode(s, layer);
}

// Blocks of w x h tiles, one per layer, all centred on the base. A block one row lower than the
// one beneath sits half a row in; one three tiles narrower sits half a tile in. Narrower by two
// or three keeps the ends of every row below uncovered, so they are free at the start.
TStack Terraces(const std::vector<std::pair<int, int>>& blocks) {
  TStack s;
  // The first block is the base that the others are centred on, so the list must not be empty.
  const auto [baseW, baseH] = blocks.front();
  for (std::size_t layer = 0; layer < blocks.size(); ++layer) {
    const auto [w, h] = blocks[layer];
    // A difference of one tile is two cells, shared between two sides, so the difference in tiles
    // is already the inset in cells: 10 tiles over a base of 13 start at x = 3, one and a half
    // tiles in.
    Block(s, baseW - w, baseH - h, w, h, static_cast<int>(layer));
  }
  return s;
}

// Rows of tiles centred on column `cx` (in cells), one row every two cells, so that rows of
// lengths that differ by one sit half a tile apart. Each layer is two tiles shorter per row,
// which keeps the row ends below it free.
TStack CentredRows(const std::vector<int>& lengths, int layers, int cx = 16) {
  TStack s;
  for (int layer = 0; layer < layers; ++layer)
    for (std::size_t r = 0; r < lengths.size(); ++r) {
      // Short rows run out by themselves: a row of 4 has 2 tiles on layer 1 and none on layer 2,
      // where the loop below does not run.
      const int length = lengths[r] - 2 * layer;
      // Around cx = 16 a row of 4 starts at x = 12 and a row of 5 at x = 11, which is the
      // half-tile offset between neighbouring rows.
      for (int t = 0; t < length; ++t) s.Put(cx - length + 2 * t, 2 * static_cast<int>(r), layer);
    }
  return s;
}

// A rectangular frame `thick` tiles wide.
void Frame(TStack& s, int ox, int oy, int w, int h, int thick, int layer = 0) {
  // w and h are the outer size in tiles. A 12 x 8 frame one tile thick leaves a hollow of 10 x 6,
  // and a frame at least half as thick as its shorter side is a solid block.
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      if (r < thick || c < thick || r >= h - thick || c >= w - thick)
        s.Put(ox + 2 * c, oy + 2 * r, layer);
}

// A column of single tiles, or of 2 x 2 blocks, from `from` up to `to`.
void Tower(TStack& s, int x, int y, int from, int to, int size = 1) {
  // Unlike Raise, a tile that cannot be placed is an error here. Whatever lies under layer `from`
  // must be built before the call, and a tower with `from` above `to` places nothing.
  for (int layer = from; layer <= to; ++layer)
    for (int r = 0; r < size; ++r)
      for (int c = 0; c < size; ++c)
        if (!s.PutIfRests(x + 2 * c, y + 2 * r, layer))
          throw std::logic_error("a tower tile has nothing to rest on at layer " +
                                 std::to_string(layer));
}

// ---- Finishing a design ----

// Moves the stack to the middle of the board.
TStack Centred(const TStack& s) {
  // The starting values are reversed so that the first tile sets all four limits; p.X + 1 and p.Y
  // + 1 are the last cells a tile covers.
  int minX = kColumns, minY = kRows, maxX = 0, maxY = 0;
  for (const TLayoutPosition& p : s.Tiles()) {
    minX = std::min<int>(minX, p.X), maxX = std::max<int>(maxX, p.X + 1);
    minY = std::min<int>(minY, p.Y), maxY = std::max<int>(maxY, p.Y + 1);
  }
  // A figure 24 cells wide leaves 9 columns, and the integer division puts 4 on the left and 5 on
  // the right.
  const int dx = (kColumns - (maxX - minX + 1)) / 2 - minX,
            dy = (kRows - (maxY - minY + 1)) / 2 - minY;
  std::vector<TLayoutPosition> tiles = s.Tiles();
  // Sorting by layer, row and column makes the order of tiles independent of how the design was
  // drawn. It also settles ties in MakeEven, which takes the first of several equally near tiles.
  std::sort(tiles.begin(), tiles.end(), [](const TLayoutPosition& a, const TLayoutPosition& b) {
    return std::tie(a.Layer, a.Y, a.X) < std::tie(b.Layer, b.Y, b.X);
  });
  TStack moved;
  // Every tile moves by the same amount, so tiles that did not overlap before cannot collide now.
  for (const TLayoutPosition& p : tiles) moved.Put(p.X + dx, p.Y + dy, p.Layer);
  return moved;
}

// An odd stack loses the top tile nearest the middle of the top layer: nothing rests on it.
void MakeEven(TStack& s) {
  // Pocket Pyramid has 25 + 9 + 1 = 35 tiles, so it loses its single top tile and with it the
  // whole third layer.
  if (s.Tiles().size() % 2 == 0) return;
  const std::vector<TLayoutPosition> top = s.OnLayer(s.TopLayer());
  // The mean of the tiles' corner positions serves as the middle; all tiles have the same size, so
  // measuring from corners or from centres picks the same one.
  double cx = 0, cy = 0;
  for (const TLayoutPosition& p : top) cx += p.X, cy += p.Y;
  cx /= static_cast<double>(top.size()), cy /= static_cast<double>(top.size());
  // Crystal has 33 + 16 + 4 = 53 tiles. Its top four lie at (15,8), (14,10), (16,10) and (15,12)
  // around the mean (15,10); the second and third are equally near, and the first of them in
  // sorted order, (14,10), is removed.
  s.Remove(*std::min_element(
      top.begin(), top.end(), [&](const TLayoutPosition& a, const TLayoutPosition& b) {
        return std::hypot(a.X - cx, a.Y - cy) < std::hypot(b.X - cx, b.Y - cy);
      }));
}

// One row of the library. Name serves as both file name and title, and About goes into the heading
// of the file. Both are views, so they must point at text that outlives the table, as literals do.
// Build may place its figure anywhere on the board, because Generate centres it.
struct TDesign {
  std::string_view Name;
  std::string_view About;
  std::function<TStack()> Build;
};

// ---- The families ----

TStack WalledGarden() {
  TStack s;
  Frame(s, 0, 0, 12, 8, 1);
  // Must come before the bed is laid: Raise copies the whole ground layer, and at this point that
  // is just the wall.
  Raise(s, 0);
  Block(s, 8, 6, 4, 2);
  Erode(s, 0);
  return s;
}

TStack DoubleRing() {
  TStack s;
  Frame(s, 0, 0, 15, 9, 1);
  Frame(s, 5, 3, 10, 5, 1);
  // The limits are the corner positions of the inner ring, so the outer ring stays flat. The small
  // block in the centre is added afterwards and stays flat as well.
  Raise(s, 0, [](int x, int y) { return x >= 5 && x <= 23 && y >= 3 && y <= 11; });
  Block(s, 13, 7, 2, 1);
  return s;
}

TStack Castle() {
  TStack s;
  Frame(s, 0, 0, 12, 8, 2);
  Raise(s, 0);
  // The towers start on layer 2 and stand on the wall that Raise has just doubled; without that
  // second layer Tower would throw.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {20, 0}, {0, 12}, {20, 12}})
    Tower(s, x, y, 2, 3, 2);
  Block(s, 8, 6, 4, 2);
  Erode(s, 0);
  return s;
}

TStack MoatAndKeep() {
  TStack s;
  Frame(s, 0, 0, 16, 9, 1);
  Block(s, 10, 6, 6, 3);
  // Of the 6 x 3 keep, the four inner tiles of the middle row have neighbours on every side and
  // get a tile above; the wall is one tile thick and gets none.
  Erode(s, 0);
  Cap(s, 0, 1, 1, [](int x, int) { return x == 11 || x == 19; });
  return s;
}

TStack Halo() {
  TStack s;
  Frame(s, 0, 0, 10, 8, 2);
  // Two tiles of thickness carry one tile set half a tile in both ways, so the crown is a closed 9
  // x 7 ring, one tile thick.
  Cap(s, 0, 1, 1);
  return s;
}

// All sizes are in tiles: `arm` is the thickness of both bars, `length` the horizontal one and
// `height` the vertical one. `layers` counts the ground, hence one erosion fewer.
TStack Cross(int arm, int length, int height, int layers) {
  TStack s;
  const int cx = length - arm, cy = height - arm;  // cells of the arms' left and top edges
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < length; ++c) {
      const int x = 2 * c, y = 2 * r;
      // A span of 2 * arm cells holds exactly `arm` even positions, even when it starts on an odd
      // cell: with height 9 and arm 2, cy is 7 and the rows at y = 8 and 10 are chosen.
      const bool across = y >= cy && y < cy + 2 * arm, down = x >= cx && x < cx + 2 * arm;
      if (across || down) s.Put(x, y, 0);
    }
  ErodeTimes(s, layers - 1);
  return s;
}

// Two bands two tiles wide that slide half a tile and a tile per row, crossing in the middle.
TStack Saltire() {
  TStack s;
  // PutIfRests rather than Put, because in row 4 both bands ask for x = 12 and 14; the second pair
  // is turned down quietly where Put would throw.
  for (int r = 0; r < 9; ++r)
    for (const int x : {3 * r, 3 * r + 2, 24 - 3 * r, 26 - 3 * r}) s.PutIfRests(x, 2 * r, 0);
  Cap(s, 0, 1, 0);
  return s;
}

TStack Parallelogram(int w, int h, int layers) {
  TStack s;
  // Each row starts one cell further right, so 10 tiles by 8 rows take 20 + 7 = 27 cells in width.
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) s.Put(2 * c + r, 2 * r, 0);
  for (int layer = 0; layer + 1 < layers; ++layer) ErodeSides(s, layer);
  return s;
}

TStack TwinTowers() {
  TStack s;
  Block(s, 0, 0, 12, 4);
  // The base has to lie first, since the towers begin on layer 1. They leave room between them for
  // the two low strips at the front and back edges of the base.
  Tower(s, 4, 2, 1, 6, 2), Tower(s, 16, 2, 1, 6, 2);
  Block(s, 8, 0, 4, 1, 1), Block(s, 8, 6, 4, 1, 1);
  return s;
}

TStack FiveTowers() {
  TStack s;
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{0, 0}, {20, 0}, {10, 5}, {0, 10}, {20, 10}})
    Tower(s, x, y, 0, 4, 2);
  return s;
}

TStack Chimneys() {
  TStack s = Terraces({{12, 4}, {10, 4}});
  // The chimneys stand on the second terrace, which covers x = 2 to 21, alternating between its
  // back and front edge; their highest layers are 3, 4, 5, 3 and 4.
  for (int c = 0; c < 5; ++c) Tower(s, 4 + 4 * c, c % 2 == 0 ? 0 : 6, 2, 3 + c % 3);
  return s;
}

TStack Skyline() {
  TStack s;
  Block(s, 0, 0, 14, 2);
  // Highest layer of each house in its back column, the front column ending one lower. No value
  // may exceed 8, the last layer of the grid, or Tower throws.
  constexpr std::array<int, 7> kHeights = {2, 5, 3, 8, 4, 6, 2};
  for (int b = 0; b < 7; ++b)
    Tower(s, 4 * b, 0, 1, kHeights[b], 1), Tower(s, 4 * b, 2, 1, kHeights[b] - 1, 1);
  return s;
}

TStack Lighthouse() {
  TStack s = CentredRows({4, 6, 8, 9, 9, 9, 8, 6, 4}, 1);
  // The position is odd both ways: the lowest tower tile rests half on the tile at x = 15 in the
  // row at y = 6 and half on the one in the row at y = 8. Layer 8 is the highest there is.
  Tower(s, 15, 7, 1, 8, 1);
  Cap(s, 0, 1, 0, [](int x, int y) { return std::abs(x - 15) >= 8 && std::abs(y - 8) <= 6; });
  return s;
}

TStack Spire() {
  TStack s = Terraces({{6, 6}, {4, 4}});
  // The base is 12 cells wide, so x = 5 is its exact middle, where the tile rests on four tiles of
  // the second terrace. The turrets use the corners of the base, which that terrace leaves open.
  Tower(s, 5, 5, 2, 7);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {10, 0}, {0, 10}, {10, 10}})
    Tower(s, x, y, 1, 3);
  return s;
}

TStack LongBridge() {
  TStack s;
  Block(s, 0, 0, 3, 5), Block(s, 26, 0, 3, 5);
  Block(s, 6, 4, 10, 1), Block(s, 6, 8, 10, 1);
  Erode(s, 0), Erode(s, 1);
  // The piers also have rows at y = 4 and y = 8, so the upper deck runs the whole length of the
  // bridge. Places that Erode has already filled are passed over.
  Raise(s, 0, [](int, int y) { return y == 4 || y == 8; });
  return s;
}

TStack ArchBridge() {
  TStack s;
  Block(s, 0, 0, 16, 2);
  // Each pass cuts two more tiles from both ends, so the deck's layers hold 16, 12, 8 and 4 tiles.
  for (int layer = 0; layer < 4; ++layer)
    Raise(s, layer, [layer](int x, int) { return x >= 4 + 4 * layer && x <= 26 - 4 * layer; });
  Block(s, 0, 6, 2, 3), Block(s, 28, 6, 2, 3);
  return s;
}

TStack Aqueduct() {
  TStack s;
  for (int r = 0; r < 3; ++r) Block(s, 0, 6 * r, 15, 1);
  for (int c = 0; c < 15; c += 2) s.Put(2 * c, 2, 0), s.Put(2 * c, 8, 0);
  // The filter names the three long rows, which go from 15 tiles to 14. The next Cap needs no
  // filter, since layer 1 holds nothing else, and it brings them down to 13.
  Cap(s, 0, 1, 0, [](int, int y) { return y == 0 || y == 6 || y == 12; });
  Cap(s, 1, 1, 0);
  return s;
}

TStack Causeway() {
  TStack s = CentredRows({2, 3, 4, 5, 4, 3, 2}, 3, 6);
  const TStack other = CentredRows({2, 3, 4, 5, 4, 3, 2}, 3, 26);
  // Each stack keeps its own grid, so the second island is copied tile by tile. The islands cover
  // columns 1 to 10 and 21 to 30, leaving room for the road at 12 to 19.
  for (const TLayoutPosition& p : other.Tiles()) s.Put(p.X, p.Y, p.Layer);
  Block(s, 12, 6, 4, 1);
  // The middle rows of both islands also lie at y = 6; the limits on x keep them from being raised
  // with the road.
  Raise(s, 0, [](int x, int y) { return y == 6 && x >= 12 && x <= 18; });
  return s;
}

TStack SuspensionBridge() {
  TStack s;
  Block(s, 0, 6, 16, 2);
  // Each pylon is two single towers, one on each row of the deck, so the deck must be laid before
  // them.
  Tower(s, 6, 6, 1, 6, 1), Tower(s, 6, 8, 1, 6, 1), Tower(s, 22, 6, 1, 6, 1),
      Tower(s, 22, 8, 1, 6, 1);
  Mask(s, {"##....##....##", "##....##....##"}, 2, 0),
      Mask(s, {"##....##....##", "##....##....##"}, 2, 10);
  return s;
}

// Copies of one stack side by side, `step` cells apart.
TStack Repeated(const TStack& one, const std::vector<std::pair<int, int>>& places) {
  TStack s;
  // Put throws if two copies overlap, so the places must lie at least the width or height of the
  // stack apart.
  for (const auto& [dx, dy] : places)
    for (const TLayoutPosition& p : one.Tiles()) s.Put(p.X + dx, p.Y + dy, p.Layer);
  return s;
}

// Steps that climb to the right: each layer two tiles shorter and half a tile and a tile further
// in from the left, so the left end of every row stays free.
TStack Staircase() {
  TStack s;
  // A layer starts at cell 3 * layer and ends at cell 27 - layer: the ground covers 0 to 27, layer
  // 1 covers 3 to 26 and layer 5 covers 15 to 22. Every step thus lies within the one below, and
  // the right side slopes by half a tile.
  for (int layer = 0; layer < 6; ++layer) Block(s, 3 * layer, 0, 14 - 2 * layer, 6, layer);
  return s;
}

// Rows that swing half a tile to and fro, two tiles shorter at each end per layer.
TStack Zigzag() {
  TStack s;
  // Offsets in cells, repeated every four rows; neighbouring rows differ by one cell, which is
  // half a tile.
  constexpr std::array<int, 4> kSwing = {0, 1, 2, 1};
  for (int r = 0; r < 9; ++r) Block(s, kSwing[r % 4], 2 * r, 13, 1);
  ErodeSides(s, 0), ErodeSides(s, 1);
  return s;
}

TStack Bullseye() {
  TStack s;
  Block(s, 0, 0, 15, 9);
  // On layer 1 a ring and a centre block leave a trench between them, two tiles wide at the sides
  // and one tile above and below. Put does not check support, so each piece has to stay within the
  // layer beneath it.
  Frame(s, 2, 2, 13, 7, 1, 1);
  Block(s, 8, 6, 7, 3, 1);
  Block(s, 10, 8, 5, 1, 2);
  return s;
}

TStack Obelisk() {
  TStack s = Terraces({{6, 6}, {4, 4}, {2, 2}});
  // The 2 x 2 needle continues the top terrace, which also starts at 4,4, from layer 3 up to the
  // highest layer.
  Tower(s, 4, 4, 3, 8, 2);
  return s;
}

TStack GreatWall() {
  TStack s;
  Block(s, 0, 4, 16, 2);
  // Raise has to come before the posts beside the wall, because its limits would also let those at
  // x = 10 and 20 through. The watchtowers need it too: they begin on layer 2.
  Raise(s, 0, [](int x, int) { return x >= 2 && x <= 28; });
  for (const int x : {0, 10, 20, 30})
    s.Put(x, 0, 0), s.Put(x, 2, 0), s.Put(x, 8, 0), s.Put(x, 10, 0);
  for (const int x : {4, 14, 24}) Tower(s, x, 4, 2, 4, 2);
  return s;
}

// Figures drawn as masks, raised by erosion and by half offsets.
TStack Figure(const TMask& mask, int erode, int caps = 0, int rowShift = 0) {
  // `erode` layers are added first and `caps` layers after them, so a figure has at most 1 + erode
  // + caps layers; a pass that finds no support adds nothing.
  TStack s;
  Mask(s, mask, 0, 0, 0, rowShift);
  ErodeTimes(s, erode);
  // Starts at the last layer erosion made and moves each further layer half a tile right and down.
  for (int layer = erode; layer < erode + caps; ++layer) Cap(s, layer, 1, 1);
  return s;
}

// The masks are drawn from the top left corner of the board at one tile per character, so a mask
// may have up to 16 columns and 9 rows before Put throws.
const TMask kHeart = {".###...###.", "#####.#####", "###########", "###########", ".#########.",
                      "..#######..", "...#####...", "....###....", ".....#....."};
const TMask kStar = {"......##......", ".....####.....", "##############",
                     ".############.", "...########...", "...########...",
                     "..####..####..", ".###......###.", "##..........##"};
const TMask kCat = {"#..........#", "##........##", "###.####.###", "############", "##.##..##.##",
                    "############", ".####..####.", "..########..", "....####...."};
const TMask kFish = {"....#####.....",  "..#########..#", ".###########.##",
                     "#.##########.##", "##############", "#############.",
                     ".###########.##", "..#########..#", "....#####....."};
const TMask kButterfly = {"###.....###", "####...####", "#####.#####", ".#########.", "..#######..",
                          ".#########.", "#####.#####", "####...####", "###.....###"};
const TMask kCrab = {"##........##", "#.#......#.#", "..#.####.#..", "..########..", "############",
                     "..########..", ".#.######.#.", "#..#....#..#", ".#........#."};
const TMask kOwl = {"##......##", "###....###", "##########", "#..####..#", "##########",
                    "##########", ".########.", "..######..", "..#....#.."};
const TMask kSpider = {"#...##...#", ".#.####.#.", "..######..", "##########", "..######..",
                       "##########", "..######..", ".#.####.#.", "#...##...#"};
// One erosion raises five tiles here: the middle three of the second row and the centre tile of
// each of the next two. The rest of the anchor is too thin and stays flat.
const TMask kAnchor = {".....###.....", "....#####....", ".....###.....",
                       "..#########..", "......#......", "#.....#.....#",
                       "##....#....##", ".###..#..###.", "...#######..."};
const TMask kCrown = {"#....#....#", "##..###..##", "###.###.###", "###########", "###########",
                      "###########", ".#########.", ".#.#.#.#.#.", ".#########."};
const TMask kCup = {"############", "############", ".##########.", ".##########.", "..########..",
                    "....####....", ".....##.....", "....####....", "..########.."};
// At 16 columns this is the widest mask; its 32 cells leave one column of the board over.
const TMask kKey = {".####...........", "######..........", "##..############",
                    "##..############", "######....#.#.##", ".####.....#.#.#."};
const TMask kMoon = {"...####...", ".#####....", "#####.....", "####......", "####......",
                     "####......", "#####.....", ".#####....", "...####..."};
const TMask kSun = {"#....##....#", ".#..####..#.", "...######...", "..########..", "############",
                    "..########..", "...######...", ".#..####..#.", "#....##....#"};
const TMask kTree = {"......##......", ".....####.....", "....######....",
                     "...########...", "..##########..", ".############.",
                     "##############", "......##......", ".....####....."};
const TMask kHouse = {"......##......", "....######....", "..##########..",
                      "##############", ".############.", ".###.####.###.",
                      ".###.####.###.", ".############.", ".############."};
const TMask kShip = {".......#.......", "......###......", ".....####......",
                     "....#####..#...", "...######.##...", ".......#.......",
                     "###############", ".#############.", "..###########.."};
const TMask kRocket = {"......##......", ".....####.....", "....######....",
                       "...##.##.##...", "...########...", "...########...",
                       "..##########..", ".####.##.####.", ".##........##."};
const TMask kFlower = {"..##.....##..", ".####...####.", "..###.#.###..",
                       "....#####....", "..#########..", "....#####....",
                       "..###.#.###..", ".####...####.", "..##.....##.."};
const TMask kArrow = {"........##....", "........###...", "........####..",
                      "#############.", "##############", "#############.",
                      "........####..", "........###...", "........##...."};
const TMask kLetterH = {"###......###", "###......###", "###......###", "############",
                        "############", "###......###", "###......###", "###......###"};
const TMask kLetterT = {"##############", "##############", ".....####.....", ".....####.....",
                        ".....####.....", ".....####.....", ".....####.....", ".....####....."};
const TMask kLetterS = {"..########..", ".##########.", "###.........", ".#########..",
                        "..#########.", ".........###", ".##########.", "..########.."};
const TMask kLetterO = {"...######...", ".##########.", "####....####", "###......###",
                        "###......###", "####....####", ".##########.", "...######..."};
// The two neck tiles in the middle row have no outer neighbours, so erosion leaves them on one
// layer while both bulbs grow.
const TMask kHourglass = {"############", ".##########.", "..########..",
                          "....####....", ".....##.....", "....####....",
                          "..########..", ".##########.", "############"};
const TMask kSnowflake = {"....#..#....", "#....##....#", ".#..####..#.",
                          "..########..", "############", "..########..",
                          ".#..####..#.", "#....##....#", "....#..#...."};
const TMask kWindmill = {"####....####", ".####..####.", "..###..###..", "....####....",
                         "....####....", "..###..###..", ".####..####.", "####....####"};
const TMask kLadybird = {"....####....", "...######...", ".##########.",
                         "###.####.###", "############", "####.##.####",
                         "############", ".###.##.###.", "..########.."};

const std::vector<TDesign>& Designs() {
  // Built on the first call and kept until the program ends, so the reference stays valid. Names
  // must differ, because a second design of the same name would overwrite the file of the first.
  static const std::vector<TDesign> designs = {
      {"Small Pyramid", "a 6 x 6 pyramid",
       [] {
         return Terraces({{6, 6}, {4, 4}, {2, 2}});
       }},
      {"Step Pyramid", "an 8 x 8 pyramid of four steps",
       [] {
         return Terraces({{8, 8}, {6, 6}, {4, 4}, {2, 2}});
       }},
      {"Wide Pyramid", "a long low pyramid",
       [] {
         return Terraces({{14, 6}, {12, 4}, {10, 2}});
       }},
      {"Ziggurat", "a 10 x 8 temple tower",
       [] {
         return Terraces({{10, 8}, {8, 6}, {6, 4}, {4, 2}});
       }},
      {"Long Terraces", "four long steps",
       [] {
         return Terraces({{16, 3}, {14, 3}, {12, 3}, {10, 3}});
       }},
      {"Little Step", "a small pyramid of half steps",
       [] {
         return Terraces({{7, 4}, {4, 3}, {2, 2}});
       }},
      {"Half-Step Pyramid", "a pyramid rising in half steps both ways",
       [] {
         // Each block is three tiles narrower and one row shorter than the last, so the blocks
         // start at x = 0, 3, 6, 9, 12 and y = 0, 1, 2, 3, 4. The tiles are 104 + 70 + 42 + 20 + 4
         // = 240.
         return Terraces({{13, 8}, {10, 7}, {7, 6}, {4, 5}, {1, 4}});
       }},
      {"Sand Dune", "a long mound of half steps",
       [] {
         return Terraces({{15, 4}, {12, 3}, {9, 2}, {6, 1}});
       }},
      {"Pagoda Roof", "a roof of half steps under a ridge",
       [] {
         return Terraces({{10, 7}, {7, 6}, {4, 5}, {1, 4}});
       }},
      {"Great Terrace", "five broad terraces over the whole board",
       [] {
         return Terraces({{16, 9}, {14, 8}, {12, 7}, {10, 6}, {8, 5}});
       }},
      {"Colossus", "the fullest stack: 452 tiles on eight terraces",
       [] {
         // The heights fall in pairs by two rows after the fourth layer, so these blocks are inset
         // by whole tiles and not by half steps.
         return Terraces({{16, 7}, {14, 7}, {12, 7}, {10, 7}, {8, 5}, {6, 5}, {4, 3}, {2, 3}});
       }},
      {"Temple Mount", "five terraces on 14 x 8",
       [] {
         return Terraces({{14, 8}, {12, 7}, {10, 6}, {8, 5}, {6, 4}});
       }},
      {"Mesa", "a high flat-topped hill",
       [] {
         return Terraces({{12, 8}, {10, 8}, {8, 8}});
       }},
      {"Broad Mound", "a wide hill of four half steps",
       [] {
         return Terraces({{15, 7}, {12, 6}, {9, 5}, {6, 4}});
       }},
      {"High Plateau", "four tall layers narrowing upwards",
       [] {
         return Terraces({{11, 9}, {9, 9}, {7, 9}, {5, 9}});
       }},
      {"Grand Ziggurat", "a big stepped temple",
       [] {
         return Terraces({{16, 9}, {14, 7}, {12, 5}, {10, 3}, {8, 1}});
       }},
      {"Walled Garden", "a double wall around a raised bed", WalledGarden},
      {"Double Ring", "two rings, the inner one raised", DoubleRing},
      {"Castle", "thick walls with four corner towers and a keep", Castle},
      {"Moat and Keep", "a keep inside a wide moat", MoatAndKeep},
      {"Halo", "a thick ring crowned half a tile in", Halo},
      {"Cross", "a slim cross", [] { return Cross(2, 12, 9, 1); }},
      {"Thick Cross", "a broad cross of three layers", [] { return Cross(4, 16, 9, 3); }},
      {"Plus", "a compact cross", [] { return Cross(3, 9, 9, 2); }},
      {"Saltire", "two crossing diagonals in half steps", Saltire},
      {"Diamond", "a diamond of four layers in half steps",
       [] {
         // The layers hold 52, 34, 16 and 4 tiles: each takes two from every row until the outer
         // rows run out.
         return CentredRows({4, 5, 6, 7, 8, 7, 6, 5, 4}, 4);
       }},
      {"Little Diamond", "a small diamond",
       [] {
         return CentredRows({2, 3, 4, 5, 6, 5, 4, 3, 2}, 3);
       }},
      {"Hexagon", "a six-sided stack",
       [] {
         return CentredRows({5, 6, 7, 8, 9, 8, 7, 6, 5}, 4);
       }},
      {"Crystal", "a slim diamond with a long ridge",
       [] {
         return CentredRows({1, 2, 3, 4, 5, 6, 5, 4, 3}, 3);
       }},
      {"Wide Hexagon", "a big flat hexagon over the whole board",
       [] {
         return CentredRows({10, 11, 12, 13, 14, 13, 12, 11, 10}, 3);
       }},
      {"Parallelogram", "slanted rows in half steps", [] { return Parallelogram(10, 8, 3); }},
      {"Slant", "a narrow slanted band", [] { return Parallelogram(6, 9, 2); }},
      {"Twin Towers", "two high towers on a common base", TwinTowers},
      {"Five Towers", "five towers like the five of dots", FiveTowers},
      {"Chimneys", "a roof with six chimneys", Chimneys},
      {"Skyline", "a street of tall and short houses", Skyline},
      {"Lighthouse", "a tower nine layers high on a round island", Lighthouse},
      {"Spire", "a spire among four turrets", Spire},
      {"Long Bridge", "two piers linked by a double deck", LongBridge},
      {"Arch Bridge", "a deck that rises to the middle", ArchBridge},
      {"Aqueduct", "three long rows of arches", Aqueduct},
      {"Causeway", "two islands joined by a raised road", Causeway},
      {"Suspension Bridge", "a deck hung from two high pylons", SuspensionBridge},
      {"Heart", "a heart", [] { return Figure(kHeart, 2); }},
      {"Star", "a five-pointed star", [] { return Figure(kStar, 1, 1); }},
      {"Cat", "a cat's face", [] { return Figure(kCat, 1, 1); }},
      {"Fish", "a fish", [] { return Figure(kFish, 2); }},
      {"Butterfly", "a butterfly", [] { return Figure(kButterfly, 1, 1); }},
      {"Crab", "a crab", [] { return Figure(kCrab, 2); }},
      {"Owl", "an owl", [] { return Figure(kOwl, 1, 2); }},
      {"Spider", "a spider", [] { return Figure(kSpider, 1, 1); }},
      {"Anchor", "an anchor", [] { return Figure(kAnchor, 1); }},
      {"Crown", "a crown", [] { return Figure(kCrown, 2, 1); }},
      {"Cup", "a trophy cup", [] { return Figure(kCup, 2, 1); }},
      {"Key", "a key", [] { return Figure(kKey, 1); }},
      {"Moon", "a crescent moon", [] { return Figure(kMoon, 1, 1); }},
      {"Sun", "the sun and its rays", [] { return Figure(kSun, 2, 1); }},
      {"Tree", "a fir tree", [] { return Figure(kTree, 2); }},
      {"House", "a house", [] { return Figure(kHouse, 2, 1); }},
      {"Ship", "a sailing ship", [] { return Figure(kShip, 1, 1); }},
      {"Rocket", "a rocket", [] { return Figure(kRocket, 1, 1); }},
      {"Flower", "a flower", [] { return Figure(kFlower, 1, 1); }},
      {"Arrow", "an arrow", [] { return Figure(kArrow, 1, 1); }},
      {"Letter H", "the letter H", [] { return Figure(kLetterH, 1, 1); }},
      {"Letter T", "the letter T", [] { return Figure(kLetterT, 1, 1); }},
      {"Letter S", "the letter S", [] { return Figure(kLetterS, 1); }},
      {"Letter O", "the letter O", [] { return Figure(kLetterO, 1, 1); }},
      {"Hourglass", "an hourglass", [] { return Figure(kHourglass, 2, 1); }},
      {"Snowflake", "a snowflake", [] { return Figure(kSnowflake, 1, 1); }},
      {"Windmill", "the sails of a windmill", [] { return Figure(kWindmill, 1, 1); }},
      {"Ladybird", "a ladybird", [] { return Figure(kLadybird, 2, 1); }},
      {"Brickwork", "a wall of bricks laid half a tile apart",
       [] {
         TStack s;
         // The last argument shifts every second row by one cell. ErodeSides then shortens the
         // rows from 12 to 10 to 8 tiles without regard to the shift, which makes 96 + 80 + 64 =
         // 240 tiles.
         Mask(s,
              {"############", "############", "############", "############", "############",
               "############", "############", "############"},
              0, 0, 0, 1);
         ErodeSides(s, 0), ErodeSides(s, 1);
         return s;
       }},
      {"Pocket Pyramid", "a quick little pyramid",
       [] {
         return Terraces({{5, 5}, {3, 3}, {1, 1}});
       }},
      {"Twin Pyramids", "two pyramids side by side",
       [] {
         // Each pyramid is 12 cells wide, so a step of 16 leaves a gap of two tiles.
         return Repeated(Terraces({{6, 6}, {4, 4}, {2, 2}}), {{0, 0}, {16, 0}});
       }},
      {"Four Pyramids", "four small pyramids in a square",
       [] {
         return Repeated(Terraces({{4, 4}, {2, 2}}), {{0, 0}, {18, 0}, {0, 10}, {18, 10}});
       }},
      {"Tall Pyramid", "a pyramid of five layers on a 9 x 9 base",
       [] {
         return Terraces({{9, 9}, {7, 7}, {5, 5}, {3, 3}, {1, 1}});
       }},
      {"Staircase", "steps climbing to the right in half tiles", Staircase},
      {"Zigzag", "rows that swing to and fro", Zigzag},
      {"Bullseye", "a target of rings and a raised centre", Bullseye},
      {"Obelisk", "a needle on a stepped base, nine layers high", Obelisk},
      {"Great Wall", "a long wall with watchtowers", GreatWall},
  };
  return designs;
}

// ---- Checking and measuring ----

// Why the stack breaks a rule of the library, or empty.
std::string LibraryProblem(const TLayoutFile& layout) {
  // The general check of the layout comes first, because Put below reports a tile it cannot place
  // by throwing and not through the returned text.
  if (std::string problem = LayoutProblem(layout); !problem.empty()) return problem;
  if (layout.Positions.size() % 2 != 0)
    return std::to_string(layout.Positions.size()) + " tiles, an odd number";
  TStack s;
  // All tiles are placed before any is tested, since a layout text may list a raised tile ahead of
  // those that carry it.
  for (const TLayoutPosition& p : layout.Positions) s.Put(p.X, p.Y, p.Layer);
  for (const TLayoutPosition& p : layout.Positions)
    if (!s.Rests(p.X, p.Y, p.Layer))
      return "the tile at " + std::to_string(p.X) + "," + std::to_string(p.Y) + "," +
             std::to_string(p.Layer) + " does not rest on four cells below";
  return {};
}

// What Measure finds out about one layout. FreeAtStart is a sample from the last deal made, while
// Suggested is the lowest value in Percentile.
struct TMeasure {
  int Tiles = 0, FreeAtStart = 0, Layers = 0;
  int Suggested = 0;                       // reached by kReachShare of the deals of every face list
  std::map<std::uint8_t, int> Percentile;  // the kReachShare value per variant code
};

constexpr int kMeasuredDeals = 1000;
constexpr double kReachShare = 0.95;
// One variant of each face list: standard, hidden faces at each level, sum of ten.
constexpr std::array<std::uint8_t, 5> kFaceListVariants = {0, 6, 7, 8, 9};

// Replaces the global game model and leaves the measured layout loaded in it; PrintWinnableShare
// depends on that. The data folder setting is changed as well and is not put back.
TMeasure Measure(const TLayoutFile& layout) {
  // The process id keeps the folders of two runs at the same time apart.
  const fs::path folder =
      fs::temp_directory_path() / ("tessaline-layouts-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  SetDataFolder(folder);
  TMemoryStream plain = EncodeLayoutFile(layout);
  // Loaded as the default layout through the game's own reader, in a folder of its own.
  SaveScrambledStream("LAYOUTS\\Traditional.lyb", DataFileSeed, plain);
  // Starts from an empty model so that nothing of the layout measured before is carried over.
  Game = TGameModel{};
  LoadLayout("Traditional");
  fs::remove_all(folder);
  TMeasure m;
  m.Tiles = Game.TileCount;
  // MaxLayer counts from 0.
  m.Layers = Game.MaxLayer + 1;
  // The highest value a byte can hold, since the result is stored as one; the minimum below can
  // then lower it but not exceed it.
  m.Suggested = 255;
  // A fixed seed gives the same figures for a layout on every run. It is set once per layout, so
  // the variants continue one sequence of random numbers and changing their order changes the
  // results.
  SetRandomSeed(20240601);
  for (const std::uint8_t variant : kFaceListVariants) {
    Game.VariantCode = variant;
    ApplyVariant();
    std::vector<int> moves;
    for (int deal = 0; deal < kMeasuredDeals; ++deal) {
      DealTiles();
      moves.push_back(Game.MovesAvailable);
    }
    // Counted after the last deal of the variant and overwritten by the next one. Tiles are
    // numbered from 1, hence the shifted range.
    m.FreeAtStart = static_cast<int>(std::count_if(Game.Tiles.begin() + 1,
                                                   Game.Tiles.begin() + 1 + Game.TileCount,
                                                   [](const TTile& t) { return t.Free != 0; }));
    std::sort(moves.begin(), moves.end());
    // With 1000 sorted deals the index is 50, so the 950 values from there on are at least this
    // large.
    const int value = moves[static_cast<std::size_t>((1.0 - kReachShare) * kMeasuredDeals)];
    m.Percentile[variant] = value;
    // Taking the smallest over the variants keeps the share of deals reached at 95% or more for
    // every face list, not just on average.
    m.Suggested = std::min(m.Suggested, value);
  }
  return m;
}

void PrintMeasure(std::string_view name, const TMeasure& m) {
  std::printf("%-22s %4d tiles %2d layers %3d free  min-start-moves %2d  (",
              std::string(name).c_str(), m.Tiles, m.Layers, m.FreeAtStart, m.Suggested);
  for (const auto& [variant, value] : m.Percentile) std::printf(" v%d:%d", variant, value);
  std::printf(" )\n");
}

// Fills in the positions alone; Generate sets MinStartMoves later, once the deals have been
// measured.
TLayoutFile LayoutOf(const TStack& stack) {
  TLayoutFile layout;
  layout.Positions = stack.Tiles();
  return layout;
}

std::string ReadText(const fs::path& path) {
  // Binary mode hands the bytes over unchanged, line ends included.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Works through the designs in table order and stops at the first failure; files written up to
// then remain. The folder must already exist, as opening a file does not create it.
void Generate(const fs::path& folder) {
  for (const TDesign& design : Designs()) {
    // Centring also sorts the tiles, so it has to come before MakeEven for the choice of the
    // removed tile to be predictable.
    TStack stack = Centred(design.Build());
    MakeEven(stack);
    TLayoutFile layout = LayoutOf(stack);
    if (const std::string problem = LibraryProblem(layout); !problem.empty())
      throw std::runtime_error(std::string(design.Name) + ": " + problem);
    const TMeasure m = Measure(layout);
    // Measure starts its minimum at 255, so the value fits the byte.
    layout.MinStartMoves = static_cast<std::uint8_t>(m.Suggested);
    PrintMeasure(design.Name, m);
    std::ofstream out(folder / (std::string(design.Name) + ".txt"),
                      std::ios::binary | std::ios::trunc);
    out << "# " << design.Name << ": " << design.About << ".\n"
        << "# Generated by tessaline-layouts; min-start-moves is reached by " << kReachShare * 100
        << "% of random deals.\n"
        << LayoutToText(layout);
    // A failed open or write shows up only in the stream's state, and the flush pushes out what is
    // still buffered, so this one test covers all of them.
    if (!out.flush()) throw std::runtime_error("cannot write " + (folder / design.Name).string());
  }
}

constexpr int kSolvedDeals = 200;

// The share of the game's own deals (standard variant) that can be cleared knowing every face;
// the layout is the one Measure left loaded.
void PrintWinnableShare() {
  // Measure ends with the last of its variants in force, so the standard one must be set again
  // before dealing.
  Game.VariantCode = 0;
  ApplyVariant();
  TSurveyOptions options;
  options.Deals = kSolvedDeals;
  options.Seed = 20240601;
  // Bounds the work per deal; a deal the solver gives up on counts as unknown.
  options.NodeLimit = 200'000;
  const TSurvey survey = SurveyDeals(options);
  // Unknown deals stay in the total, so the share is a cautious one: 150 winnable, 40 not winnable
  // and 10 unknown print as 75.0%.
  const TInterval interval = WilsonInterval(survey.Winnable, survey.Deals);
  std::printf("  winnable %.1f%% [%.1f%%, %.1f%%] of %d deals, %d unknown\n",
              100.0 * survey.Winnable / survey.Deals, 100 * interval.Low, 100 * interval.High,
              survey.Deals, survey.Unknown);
}

void MeasureFiles(const std::vector<std::string_view>& files) {
  for (std::string_view file : files) {
    const TLayoutFile layout = LayoutFromText(ReadText(fs::path(file)));
    if (const std::string problem = LibraryProblem(layout); !problem.empty())
      throw std::runtime_error(std::string(file) + ": " + problem);
    const TMeasure m = Measure(layout);
    PrintMeasure(fs::path(file).stem().string(), m);
    // Has to follow Measure for the same file, because it deals on whatever layout is loaded.
    PrintWinnableShare();
    // A value that is too high is reported but is no error, so the remaining files are still
    // measured.
    if (m.Suggested < layout.MinStartMoves)
      std::printf("  %s: min-start-moves %d is above what %g%% of deals reach\n",
                  std::string(file).c_str(), layout.MinStartMoves, kReachShare * 100);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  try {
    // `generate` takes exactly one folder and `measure` one or more files; anything else falls
    // through to the usage text.
    if (args.size() == 2 && args[0] == "generate") {
      Generate(fs::path(args[1]));
      return 0;
    }
    if (args.size() >= 2 && args[0] == "measure") {
      MeasureFiles({args.begin() + 1, args.end()});
      return 0;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tessaline-layouts: %s\n", error.what());
    return 1;
  }
  std::fputs(
      "usage:\n"
      "  tessaline-layouts generate FOLDER   write the generated layout sources into FOLDER\n"
      "  tessaline-layouts measure FILE...   check layout texts, measure their deals and winnable "
      "shares\n",
      stderr);
  // Status 2 marks a wrong command line, as distinct from 1 for work that failed.
  return 2;
}
