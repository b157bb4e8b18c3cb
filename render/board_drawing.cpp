// The board renderer: one traversal of the stack draws bodies, rims and faces layer by layer,
// either with every mark and animation or concealed under one plate.
#include "render/board_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "render/assets.h"
#include "render/sheet_cells.h"

namespace {

// How far a removed tile slides aside at most, in pixels.
constexpr int kMaxSlide = 25;
// The hidden faces' shade per layer below the top, of 256, and the most steps it takes.
constexpr std::uint32_t kShadeStep = 22;
constexpr int kMaxShadeSteps = 5;

constexpr int kDimRowShift = 5;  // a dimmed plate lies five rows below its plate
// FaceSheet's grid of plates: the faces nine to a row, their dimmed plates below them.
constexpr int kPlateColumns = 9, kPlateRows = 2 * kDimRowShift;

enum : int {
  FrameBody = 0,
  FrameHintRim = 1,
  FrameSelectedRim = 2,
  FrameNoPartnerRim = 3,
  FrameRim = 4
};

std::uint8_t NearestByte(double value) {
  return static_cast<std::uint8_t>(std::nearbyint(std::clamp(value, 0.0, 255.0)));
}

// The clock-driven values of one DrawBoard call, the same for every tile.
struct TAnimation {
  std::uint8_t HintPulse = 0;
  bool Fading = false;  // the last removed pair is fading out
  int FadeStep = 0;     // milliseconds into the fade, 0 to 255
  std::uint8_t FaceFade = 0, FaceFadeOut = 0;
};

TAnimation CurrentAnimation() {
  TAnimation a;
  const std::uint32_t now = Game.GameClock;
  a.HintPulse = NearestByte(std::fabs(std::sin((now - Game.HintShownAt) / 350.0)) * 255.0);
  a.Fading = Game.MoveCount > 0 && Game.SettleAt <= now &&
             static_cast<std::uint64_t>(Game.SettleAt) + 255 >= now;
  a.FadeStep = a.Fading ? static_cast<int>(now - Game.SettleAt) : 0;
  const int fadeIn = std::min<int>(250, NearestByte((now - Game.HoverChangedAt) * 0.75));
  a.FaceFade = Game.FewerAnimations ? 255 : static_cast<std::uint8_t>(fadeIn);
  a.FaceFadeOut = static_cast<std::uint8_t>(250 - fadeIn);
  return a;
}

TPoint Dimmed(TPoint plate) { return {plate.X, plate.Y + kDimRowShift}; }

TPoint Shifted(TPoint p, int dx, int dy) { return {p.X + dx, p.Y + dy}; }

std::int8_t QuarterAt(int x, int y, int z) {
  if (x < kGridMinX || x > kGridMaxX || y < kGridMinY || y > kGridMaxY) return 0;
  return Game.Grid.At(x, y, z).Quarter;
}

// The highlight cell of a hovered tile: 1 when it cannot be played.
int HoverCell(int tile) {
  const bool blocked = !Game.Tiles[tile].Free || (Game.ShowPlayableTiles && !HasFreePartner(tile));
  return blocked ? 1 : 0;
}

// The most face areas one frame is checked against; beyond them a frame is drawn a little more
// than it needs.
constexpr int kMaxCovers = 24;
using TCovers = std::array<TRect, kMaxCovers>;

int FloorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Calls draw(part) for the parts of area outside every cover, band by band; the covers lie
// inside area.
template <typename Draw>
void ForEachUncovered(const TRect& area, std::span<TRect> covers, Draw draw) {
  std::sort(covers.begin(), covers.end(),
            [](const TRect& a, const TRect& b) { return a.Left < b.Left; });
  std::array<int, 2 * kMaxCovers + 2> edges{area.Top, area.Bottom};
  std::size_t n = 2;
  for (const TRect& c : covers) edges[n++] = c.Top, edges[n++] = c.Bottom;
  std::sort(edges.begin(), edges.begin() + n);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const int top = edges[k], bottom = edges[k + 1];
    if (top == bottom) continue;
    int x = area.Left;
    for (const TRect& c : covers) {
      if (c.Top > top || c.Bottom < bottom) continue;
      if (c.Left > x) draw(TRect{x, top, c.Left, bottom});
      x = std::max(x, c.Right);
    }
    if (x < area.Right) draw(TRect{x, top, area.Right, bottom});
  }
}

class TStackDrawer {
 public:
  TStackDrawer(TBitmap32& target, int ox, int oy, const TPoint* concealPlate)
      : FTarget(target),
        FOx(ox),
        FOy(oy),
        FConceal(concealPlate),
        FAnim(CurrentAnimation()),
        FFacesCover(FacesCover()) {}

  void Run() {
    FTarget.Draw(FOx, FOy, *BoardImage);
    for (int z = 0; z <= Game.MaxLayer && z < kGridLayers; ++z) {
      if (!FindWindow(z)) continue;
      Visit(z, &TStackDrawer::Body);
      Visit(z, &TStackDrawer::Rim);
      Visit(z, &TStackDrawer::Face);
    }
  }

 private:
  using TPass = void (TStackDrawer::*)(int x, int y, int z, const TCell& cell);

  // The columns and rows of layer z whose tiles can touch the target: every draw of a cell
  // stays inside fixed extents around its face position, so cells outside them are skipped.
  bool FindWindow(int z) {
    const int slide = FConceal ? 0 : kMaxSlide;
    const int left = std::min(0, int{FrameDX}) - slide;
    const int right = std::max({int{FaceW}, FrameDX + FrameW, HalfW + CornerW}) + slide;
    const int top = std::min({0, int{FrameDY}, 2 * HalfH});
    const int bottom = std::max({int{FaceH}, FrameDY + FrameH, 2 * HalfH + CornerH});
    const TPoint base = Position(0, 0, z, 0, 0);
    auto inColumn = [&](int x) {
      const int fx = base.X + x * HalfW;
      return fx + right > 0 && fx + left < FTarget.Width();
    };
    auto inRow = [&](int y) {
      const int fy = base.Y + y * HalfH;
      return fy + bottom > 0 && fy + top < FTarget.Height();
    };
    return Span(Game.MinX, Game.MaxX, inColumn, FX0, FX1) &&
           Span(Game.MinY, Game.MaxY, inRow, FY0, FY1);
  }

  // The first and last index of [low, high] that pass: a linear position meets an interval in
  // one run of indices.
  template <typename Test>
  static bool Span(int low, int high, Test pass, int& first, int& last) {
    first = low;
    while (first <= high && !pass(first)) ++first;
    last = high;
    while (last >= first && !pass(last)) --last;
    return first <= last;
  }

  void Visit(int z, TPass pass) {
    for (int y = FY0; y <= FY1; ++y) {
      for (int x = FX1; x >= FX0; --x) {
        const TCell& cell = Game.Grid.At(x, y, z);
        if (cell.Quarter == 1 || cell.Quarter == -1) (this->*pass)(x, y, z, cell);
      }
    }
  }

  TPoint Position(int x, int y, int z, int dx, int dy) const {
    return {x * HalfW + BoardOrigin.X + z * LayerDX + FOx + dx,
            y * HalfH + BoardOrigin.Y + z * LayerDY + FOy + dy};
  }
  TPoint FaceAt(int x, int y, int z) const { return Position(x, y, z, 0, 0); }
  TPoint FrameAt(int x, int y, int z) const { return Position(x, y, z, FrameDX, FrameDY); }

  // Whether every plate a face can show lies inside FaceSheet, so that each face drawn covers
  // its whole area, and the grid steps are positive for finding the faces over an area.
  bool FacesCover() const {
    const TRect plates =
        FConceal ? PlateRect(*FConceal) : CellRect(0, 0, kPlateColumns * FaceW, kPlateRows * FaceH);
    return HalfW > 0 && HalfH > 0 && !plates.Empty() &&
           IntersectRect(plates, FaceSheet->BoundsRect()) == plates;
  }

  void Frame(TPoint at, int k, std::uint8_t opacity = 255) {
    FramePart(at, k, {at.X, at.Y, at.X + FrameW, at.Y + FrameH}, opacity);
  }
  // The target rectangle `part` of frame k drawn at `at`.
  void FramePart(TPoint at, int k, const TRect& part, std::uint8_t opacity) {
    const TRect cell = CellRect(k, 0, FrameW, FrameH);
    const int dx = cell.Left - at.X, dy = cell.Top - at.Y;
    DrawCell(FTarget, {part.Left, part.Top}, *TileFrames,
             {part.Left + dx, part.Top + dy, part.Right + dx, part.Bottom + dy}, opacity,
             TileFrames->DrawMode);
  }
  // A frame of a tile on layer z in place. Where the face of a visible tile on that layer or
  // above will be copied over it, it cannot be seen, so only the rest is drawn.
  void TileFrame(int z, TPoint at, int k, std::uint8_t opacity = 255) {
    const TRect area =
        IntersectRect({at.X, at.Y, at.X + FrameW, at.Y + FrameH}, FTarget.BoundsRect());
    TCovers covers;
    const int n = FFacesCover ? FacesOver(area, z, covers) : 0;
    ForEachUncovered(area, std::span(covers.data(), static_cast<std::size_t>(n)),
                     [&](const TRect& part) { FramePart(at, k, part, opacity); });
  }

  // The face areas of visible tiles on layer z and above that overlap area, cut to it: each of
  // those faces is copied over the area after the frames of layer z.
  int FacesOver(const TRect& area, int z, TCovers& covers) const {
    int n = 0;
    for (int layer = z; layer <= Game.MaxLayer && layer < kGridLayers; ++layer) {
      const TPoint base = FaceAt(0, 0, layer);
      const int x0 = std::max<int>(Game.MinX, FloorDiv(area.Left - base.X - FaceW, HalfW) + 1);
      const int x1 = std::min<int>(Game.MaxX, FloorDiv(area.Right - 1 - base.X, HalfW));
      const int y0 = std::max<int>(Game.MinY, FloorDiv(area.Top - base.Y - FaceH, HalfH) + 1);
      const int y1 = std::min<int>(Game.MaxY, FloorDiv(area.Bottom - 1 - base.Y, HalfH));
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1 && n < kMaxCovers; ++x) {
          const TCell& cell = Game.Grid.At(x, y, layer);
          if (cell.Quarter != 1 || !Game.Tiles[cell.Tile].Visible) continue;
          n = AddFaceCovers(FaceAt(x, y, layer), area, covers, n);
        }
      }
    }
    return n;
  }
  // The face of a tile with a cut shape covers its area but for the corners: two covers, one
  // narrower and one lower than the face.
  int AddFaceCovers(TPoint face, const TRect& area, TCovers& covers, int n) const {
    const int c = TileShape.Cut == TCornerCut::None ? 0 : TileShape.Corner;
    const TRect shapes[] = {{face.X + c, face.Y, face.X + FaceW - c, face.Y + FaceH},
                            {face.X, face.Y + c, face.X + FaceW, face.Y + FaceH - c}};
    for (const TRect& shape : std::span(shapes, c == 0 ? 1 : 2)) {
      const TRect cover = IntersectRect(shape, area);
      if (!cover.Empty() && n < kMaxCovers) covers[n++] = cover;
    }
    return n;
  }
  void Plate(TPoint at, TPoint plate, std::uint8_t opacity = 255, TDrawMode mode = dmOpaque) {
    DrawFaceCell(FTarget, at, *FaceSheet, PlateRect(plate), opacity, mode);
  }
  void Symbol(TPoint at, int face) {
    DrawFaceCell(FTarget, at, *SymbolSheet, PlateRect(FaceCell(face)), 255, SymbolSheet->DrawMode);
  }
  // The corner filler's rows below those of the walls that the style does not show.
  void Corner(TPoint at, int k, std::uint8_t opacity = 255) {
    const int hidden = std::clamp(CornerH - TileShape.Wall, 0, int{CornerH});
    DrawCell(FTarget, at, *CornerFrames, {k * CornerW, hidden, (k + 1) * CornerW, CornerH}, opacity,
             CornerFrames->DrawMode);
  }
  void Highlight(TPoint at, int tile, std::uint8_t opacity) {
    DrawFaceCell(FTarget, at, *HoverFrames, CellRect(HoverCell(tile), 0, FaceW, FaceH), opacity,
                 HoverFrames->DrawMode);
  }

  // Which member of the fading pair the removed tile is (1 or 2), or 0 when it is not fading.
  int FadingMember(const TCell& cell) const {
    if (FConceal || cell.Quarter != -1 || !FAnim.Fading) return 0;
    const int tile = -cell.Tile;
    if (tile == Game.HistFirst[Game.MoveCount]) return 1;
    if (tile == Game.HistSecond[Game.MoveCount]) return 2;
    return 0;
  }
  std::int16_t& Slide(int member) {
    return member == 1 ? Drawing.RemovalSlide.First : Drawing.RemovalSlide.Second;
  }

  void Body(int x, int y, int z, const TCell& cell) {
    if (cell.Quarter == 1) {
      if (Game.Tiles[cell.Tile].SideExposed) TileFrame(z, FrameAt(x, y, z), FrameBody);
      return;
    }
    const int m = FadingMember(cell);
    if (m == 0) return;
    const int dir = m == 1 ? Game.ExitDir.First : Game.ExitDir.Second;
    Slide(m) = static_cast<std::int16_t>(Game.FewerAnimations ? 0 : dir * FAnim.FadeStep / 10);
    Frame(Shifted(FrameAt(x, y, z), Slide(m), 0), FrameBody,
          static_cast<std::uint8_t>(255 - FAnim.FadeStep));
    Drawing.RemovalDrawn = true;
  }

  bool Hinted(int tile) const { return tile == Game.Hint.First || tile == Game.Hint.Second; }

  void Rim(int x, int y, int z, const TCell& cell) {
    if (cell.Quarter != 1 || !Game.Tiles[cell.Tile].SideExposed) return;
    const TPoint at = FrameAt(x, y, z);
    const int t = cell.Tile;
    if (FConceal) {
      TileFrame(z, at, FrameRim);
    } else if (Hinted(t)) {
      if (Game.NoAnimations) {
        TileFrame(z, at, FrameHintRim);
      } else {
        TileFrame(z, at, FrameRim);
        TileFrame(z, at, FrameHintRim, FAnim.HintPulse);
      }
    } else if (t != Game.Selection.First) {
      TileFrame(z, at, FrameRim);
    } else {
      TileFrame(z, at, Game.NoPartner ? FrameNoPartnerRim : FrameSelectedRim);
    }
  }

  void Face(int x, int y, int z, const TCell& cell) {
    if (cell.Quarter == -1) {
      FadingFace(x, y, z, cell);
      return;
    }
    const int t = cell.Tile;
    if (!Game.Tiles[t].Visible) return;
    const TPoint at = FaceAt(x, y, z);
    if (FConceal) {
      Plate(at, *FConceal);
      CornerFiller(x, y, z, 0);
      return;
    }
    CornerFiller(x, y, z, MarkedFace(at, t));
    if (HoverHighlight) HoverMarks(at, t);
    if (t == Game.FocusTile) FocusMark(at);
  }

  // The keyboard's focus: a frame inside the face, drawn over its marks.
  void FocusMark(TPoint at) {
    constexpr TColor32 kFocusColour = 0xFFFFB000u;
    constexpr int kWidth = 2;
    const int w = FaceW, h = FaceH;
    for (const TRect edge : {TRect{0, 0, w, kWidth}, TRect{0, h - kWidth, w, h},
                             TRect{0, 0, kWidth, h}, TRect{w - kWidth, 0, w, h}})
      FTarget.FillRect({at.X + edge.Left, at.Y + edge.Top, at.X + edge.Right, at.Y + edge.Bottom},
                       kFocusColour);
  }

  // Draws the face of a tile on the board and answers its corner variant: 0 ordinary,
  // 1 hinted, 2 selected, 3 selected without a free partner.
  int MarkedFace(TPoint at, int t) {
    const TTile& tile = Game.Tiles[t];
    if (t == Game.Selection.First) {
      Plate(at, Game.NoPartner ? kNoPartnerPlate : kSelectedPlate);
      Symbol(at, tile.Face);
      return Game.NoPartner ? 3 : 2;
    }
    const TPoint face = Game.HiddenFaces ? kPlainPlate : FaceCell(tile.Face);
    if ((Game.ShowPlayableTiles && !tile.Playable) || (Game.ShowFreeTiles && !tile.Free)) {
      // Under hidden faces the dimmed plate is the plain plate itself.
      Plate(at, Game.HiddenFaces ? kPlainPlate : Dimmed(face));
      if (Game.HiddenFaces) LayerShade(at, tile.Layer);
      return 0;
    }
    if (!Hinted(t)) {
      const bool markFree = (Game.ShowFreeTiles || Game.ShowPlayableTiles) && tile.Free;
      Plate(at, Game.HiddenFaces && markFree ? kFreePlate : face);
      if (Game.HiddenFaces) LayerShade(at, tile.Layer);
      return 0;
    }
    if (Game.NoAnimations) {
      Plate(at, kHintPlate);
    } else {
      Plate(at, kPlainPlate);
      Plate(at, kHintPlate, FAnim.HintPulse, dmBlend);
    }
    Symbol(at, tile.Face);
    return 1;
  }

  // Under hidden faces each layer below the top one is a shade darker, so that the blank plates
  // of a stack read layer by layer.
  void LayerShade(TPoint at, int layer) {
    const int steps = std::clamp(Game.MaxLayer - layer, 0, kMaxShadeSteps);
    if (steps == 0) return;
    const std::uint32_t keep = 256 - kShadeStep * static_cast<std::uint32_t>(steps);
    const TRect area =
        IntersectRect({at.X, at.Y, at.X + FaceW, at.Y + FaceH}, FTarget.BoundsRect());
    const int c = TileShape.Cut == TCornerCut::None ? 0 : TileShape.Corner;
    for (int y = area.Top; y < area.Bottom; ++y) {
      const int fy = y - at.Y;
      const bool cornerRow = fy < c || fy >= FaceH - c;
      for (int x = area.Left; x < area.Right; ++x) {
        const int fx = x - at.X;
        if (cornerRow && (fx < c || fx >= FaceW - c) &&
            FaceCoverage(TileShape, fx, fy, FaceW, FaceH) == 0)
          continue;
        TColor32& p = FTarget.Bits()[static_cast<std::size_t>(y) * FTarget.Width() + x];
        auto scaled = [&](std::uint8_t v) { return static_cast<std::uint8_t>(v * keep >> 8); };
        p = Color32(scaled(RedOf(p)), scaled(GreenOf(p)), scaled(BlueOf(p)), AlphaOf(p));
      }
    }
  }

  // Fills the corner that opens towards a right-hand neighbour set half a tile lower.
  void CornerFiller(int x, int y, int z, int variant) {
    if (QuarterAt(x + 2, y + 1, z) != 1 || QuarterAt(x, y + 2, z) == 1) return;
    const TPoint at = Position(x + 1, y + 2, z, 0, 0);
    if (variant == 1 && !Game.FewerAnimations) {
      Corner(at, 0);
      Corner(at, 1, FAnim.HintPulse);
    } else {
      Corner(at, variant);
    }
  }

  void HoverMarks(TPoint at, int t) {
    if (t == Game.HoverTile) Highlight(at, t, FAnim.FaceFade);
    if (!Game.FewerAnimations && t == Game.PrevHoverTile) {
      Highlight(at, t, FAnim.FaceFadeOut);
      if (FAnim.FaceFadeOut == 0) Game.PrevHoverTile = 0;
    }
  }

  void FadingFace(int x, int y, int z, const TCell& cell) {
    const int m = FadingMember(cell);
    if (m == 0) return;
    // Hidden faces stay hidden while the pair fades.
    const int face = std::abs(Game.Tiles[-cell.Tile].Face);
    const TPoint plate = Game.HiddenFaces ? kPlainPlate : FaceCell(face);
    Plate(Shifted(FaceAt(x, y, z), Slide(m), 0), plate,
          static_cast<std::uint8_t>(255 - FAnim.FadeStep), dmBlend);
  }

  TBitmap32& FTarget;
  const int FOx, FOy;
  const TPoint* FConceal;  // the plate of a concealed board, or null
  const TAnimation FAnim;
  const bool FFacesCover;  // a visible tile's face hides what lies under it, as FacesCover says
  int FX0 = 0, FX1 = -1, FY0 = 0, FY1 = -1;
};

void PutScratch(int x, int y) {
  Scratch->DrawMode = dmOpaque;
  SceneBitmap.Draw(x, y, *Scratch);
}

bool IsTileIndex(int tile) { return tile >= 1 && tile <= kMaxTiles; }

// The hit test reports no changes to the drawing, so each frame compares with the last.
void FollowHoverTile() {
  if (Game.HoverTile != 0) Drawing.HoverRedraw = Game.HoverTile;
  if (Game.HoverTile != Drawing.SeenHover) {
    Drawing.StaleHoverRedraw = Drawing.SeenPrevHover;
    Drawing.FadingHoverRedraw = Drawing.SeenHover;
  }
}

// The areas of a fading pair at the slides of the last frame.
void WipeFadingPair(TPair<std::uint16_t> pair, TPair<std::int16_t> dir, TPair<std::int16_t> slide) {
  const std::uint16_t tiles[] = {pair.First, pair.Second};
  const std::int16_t dirs[] = {dir.First, dir.Second};
  const std::int16_t slides[] = {slide.First, slide.Second};
  for (int k = 0; k < 2; ++k) {
    if (!IsTileIndex(tiles[k])) continue;
    const TPoint frame = FramePosition(tiles[k]);
    int x = frame.X + slides[k], w = FrameW;
    if (!Game.FewerAnimations) {
      // Wide enough to cover where the sliding tile was in the previous frame.
      w += kMaxSlide;
      if (dirs[k] > 0) x -= kMaxSlide;
    }
    RedrawSceneRect(x, frame.Y, w, FrameH);
  }
}

void RedrawRemovedPair() {
  const TPair<std::int16_t> slide = Drawing.RemovalSlide;
  if (Drawing.FadedPair != Game.RemovedPair)
    WipeFadingPair(Drawing.FadedPair, Drawing.FadedDir, slide);
  WipeFadingPair(Game.RemovedPair, Game.ExitDir, slide);
  Drawing.FadedPair = Game.RemovedPair;
  Drawing.FadedDir = Game.ExitDir;
  Drawing.RemovalDrawn = false;
}

void RedrawFrameIfAny(std::uint16_t& tile, bool clear) {
  if (tile == 0) return;
  RedrawFrameArea(tile);
  if (clear) tile = 0;
}

}  // namespace

TPoint FacePosition(int tile) {
  const TTile& t = Game.Tiles[static_cast<std::size_t>(tile)];
  return {t.X * HalfW + BoardOrigin.X + t.Layer * LayerDX,
          t.Y * HalfH + BoardOrigin.Y + t.Layer * LayerDY};
}

TPoint FramePosition(int tile) { return Shifted(FacePosition(tile), FrameDX, FrameDY); }

namespace {

// The coverage of the c by c pixels of a face's top left corner, row by row; the other corners
// mirror it. Kept for the last shape and cell size, which change only with the tile set.
const std::vector<std::uint8_t>& CornerCoverage(int c, int w, int h) {
  static TTileShape shape;
  static int size[3] = {-1, -1, -1};
  static std::vector<std::uint8_t> cover;
  if (shape != TileShape || size[0] != c || size[1] != w || size[2] != h) {
    shape = TileShape;
    size[0] = c, size[1] = w, size[2] = h;
    cover.resize(static_cast<std::size_t>(c * c));
    for (int y = 0; y < c; ++y)
      for (int x = 0; x < c; ++x)
        cover[static_cast<std::size_t>(y * c + x)] = FaceCoverage(shape, x, y, w, h);
  }
  return cover;
}

}  // namespace

void DrawFaceCell(TBitmap32& target, TPoint at, TBitmap32& sheet, const TRect& cell,
                  std::uint8_t opacity, TDrawMode mode) {
  const int w = cell.Width(), h = cell.Height();
  const int c = TileShape.Cut == TCornerCut::None ? 0 : std::min({TileShape.Corner, w / 2, h / 2});
  if (c <= 0) {
    DrawCell(target, at, sheet, cell, opacity, mode);
    return;
  }
  auto part = [&](int x0, int y, int x1, int y1, std::uint8_t alpha, TDrawMode m) {
    DrawCell(target, {at.X + x0, at.Y + y}, sheet,
             {cell.Left + x0, cell.Top + y, cell.Left + x1, cell.Top + y1}, alpha, m);
  };
  part(0, c, w, h - c, opacity, mode);
  // The rows of the corners: their cut-off pixels skipped, the partly covered ones blended, the
  // rest of the row at once. The shape is symmetric, so the right end mirrors the left.
  const std::vector<std::uint8_t>& corner = CornerCoverage(c, w, h);
  for (int y = 0; y < h; y = y + 1 == c ? h - c : y + 1) {
    const int row = y < c ? y : h - 1 - y;
    int x = 0;
    for (; x < c; ++x) {
      const std::uint8_t cover = corner[static_cast<std::size_t>(row * c + x)];
      if (cover == 255) break;
      if (cover == 0) continue;
      const auto alpha = static_cast<std::uint8_t>(cover * opacity / 255);
      part(x, y, x + 1, y + 1, alpha, dmBlend);
      part(w - 1 - x, y, w - x, y + 1, alpha, dmBlend);
    }
    part(x, y, w - x, y + 1, opacity, mode);
  }
}

void DrawBoard(TBitmap32& target, int ox, int oy) { TStackDrawer(target, ox, oy, nullptr).Run(); }

void DrawBoardConcealed(TBitmap32& target, int ox, int oy, int column, int row) {
  const TPoint plate{column, row};
  TStackDrawer(target, ox, oy, &plate).Run();
}

void DrawSceneBoard() {
  DrawBoard(SceneBitmap, 0, 0);
  Drawing.SceneInitialised = true;
}

void RedrawSceneRect(int left, int top, int width, int height) {
  Scratch->SetSize(width, height);
  DrawBoard(*Scratch, -left, -top);
  PutScratch(left, top);
}

void RedrawFrameArea(int tile) {
  const TPoint at = FramePosition(tile);
  RedrawSceneRect(at.X, at.Y, FrameW, FrameH);
}

void RedrawFaceArea(int tile) {
  const TPoint at = FacePosition(tile);
  RedrawSceneRect(at.X, at.Y, FaceW, FaceH);
}

void RedrawChangedTiles() {
  FollowHoverTile();
  if (Game.FocusTile != Drawing.SeenFocus) {
    for (const std::uint16_t t : {Drawing.SeenFocus, Game.FocusTile})
      if (IsTileIndex(t)) RedrawFrameArea(t);
    Drawing.SeenFocus = Game.FocusTile;
  }
  RedrawFrameIfAny(Game.Selection.First, false);
  RedrawFrameIfAny(Game.PrevSelection, true);
  for (auto [hint, prev] : {std::pair{&Game.Hint.First, &Game.PrevHint.First},
                            std::pair{&Game.Hint.Second, &Game.PrevHint.Second}}) {
    RedrawFrameIfAny(*hint, false);
    RedrawFrameIfAny(*prev, true);
  }
  RedrawFrameIfAny(Game.RestoredPair.First, true);
  RedrawFrameIfAny(Game.RestoredPair.Second, true);
  if (Drawing.RemovalDrawn) RedrawRemovedPair();
  for (std::uint16_t n = 0; n < Game.ChangedCount; ++n) RedrawFaceArea(Game.ChangedTiles[n]);
  Game.ChangedCount = 0;
  if (Drawing.SpeedLabelPos.X != 0) {
    RedrawSceneRect(Drawing.SpeedLabelPos.X, Drawing.SpeedLabelPos.Y, SpeedLabelRect.Width(),
                    SpeedLabelRect.Height());
    Drawing.SpeedLabelPos.X = 0;
  }
  if (Drawing.HoverRedraw != 0) {
    RedrawFaceArea(Drawing.HoverRedraw);
    if (Game.HoverTile == 0) Drawing.HoverRedraw = 0;
  }
  if (Drawing.FadingHoverRedraw != 0) {
    RedrawFaceArea(Drawing.FadingHoverRedraw);
    if (Game.PrevHoverTile == 0) Drawing.FadingHoverRedraw = 0;
  }
  if (!Game.FewerAnimations && Drawing.StaleHoverRedraw != 0) {
    RedrawFaceArea(Drawing.StaleHoverRedraw);
    Drawing.StaleHoverRedraw = 0;
  }
  Drawing.SeenHover = Game.HoverTile;
  Drawing.SeenPrevHover = Game.PrevHoverTile;
}

void PrepareBoardDrawing() {
  Drawing.RemovalSlide = {0, 0};
  Drawing.RemovalDrawn = false;
  Drawing.FadedPair = {0, 0};
  Drawing.HoverRedraw = Drawing.FadingHoverRedraw = Drawing.StaleHoverRedraw = 0;
  Drawing.SeenHover = Drawing.SeenPrevHover = 0;
}
