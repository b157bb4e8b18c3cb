// The changed rectangles of a scene, found row by row: a row's first and last differing pixel.
#include "platform/scene_output.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <utility>

#include "platform/side_by_side.h"

namespace {

// Floor division, also for negative numerators.
long long FloorDiv(long long a, long long b) {
  // C++ division cuts towards zero, so a quotient with a remainder and unlike signs is one too
  // high: -800 / 2880 gives 0 here and becomes -1.
  const long long q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::vector<TRect> ChangedRects(const TBitmap32& before, const TBitmap32& now, TRect within) {
  std::vector<TRect> rects;
  const int width = now.Width();
  within = {std::max(within.Left, 0), std::max(within.Top, 0), std::min(within.Right, width),
            std::min(within.Bottom, now.Height())};
  // A negative width would turn into a huge byte count in span. An empty height needs no test,
  // because the band loop then does not run.
  if (within.Left >= within.Right) return rects;
  const auto span = static_cast<std::size_t>(within.Width()) * sizeof(TColor32);
  for (int top = within.Top; top < within.Bottom; top += kChangeBandRows) {
    const int bottom = std::min(within.Bottom, top + kChangeBandRows);
    // The bounds start inside out, so the first differing row sets all four and a band without one
    // is recognised by left >= right.
    int left = within.Right, right = within.Left, firstRow = bottom, lastRow = top;
    for (int y = top; y < bottom; ++y) {
      const TColor32* a = before.Bits() + static_cast<std::size_t>(y) * width;
      const TColor32* b = now.Bits() + static_cast<std::size_t>(y) * width;
      // Besides skipping equal rows quickly, this test is what ends the two scans below: they have
      // no bound of their own and rely on a differing pixel inside the range.
      if (std::memcmp(a + within.Left, b + within.Left, span) == 0) continue;
      int first = within.Left, last = within.Right;
      while (a[first] == b[first]) ++first;
      while (a[last - 1] == b[last - 1]) --last;
      left = std::min(left, first);
      right = std::max(right, last);
      firstRow = std::min(firstRow, y);
      lastRow = y + 1;
    }
    // One rectangle spans all changes of a band: pixels 5 to 7 of row 18 and pixel 40 of row 20
    // give {5, 18, 41, 21}, right and bottom exclusive.
    if (left < right) rects.push_back({left, firstRow, right, lastRow});
  }
  return rects;
}

std::vector<TRect> ChangedRects(const TBitmap32& before, const TBitmap32& now) {
  return ChangedRects(before, now, now.BoundsRect());
}

// Nothing is clipped here, and the row offset from one bitmap serves both, so rect must lie inside
// them and their widths must be equal.
void CopyRect(const TBitmap32& from, TBitmap32& into, const TRect& rect) {
  const int width = from.Width();
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * width + rect.Left;
    std::copy_n(from.Bits() + at, rect.Width(), into.Bits() + at);
  }
}

void CopyPixelRows(const std::uint32_t* from, int width, int height, std::uint32_t* output,
                   int pitch) {
  // The offsets are widened before multiplying, so large pictures do not overflow int. Output
  // pixels between width and pitch stay untouched.
  for (int y = 0; y < height; ++y)
    std::copy_n(from + static_cast<std::ptrdiff_t>(y) * width, width,
                output + static_cast<std::ptrdiff_t>(y) * pitch);
}

TRect FitScene(int outputWidth, int outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return {0, 0, 0, 0};
  int width = outputWidth, height = outputHeight;
  // Multiplying crosswise compares the two aspect ratios without fractions, in 64 bits so that
  // large outputs cannot overflow.
  const long long wide = static_cast<long long>(outputWidth) * kSceneHeight;
  const long long tall = static_cast<long long>(outputHeight) * kSceneWidth;
  // The longer side is cut down and rounded to the nearest pixel. For 1920 x 1080, wide is 1152000
  // and tall 864000, so the width becomes 1440 and the rectangle {240, 0, 1680, 1080}.
  if (wide > tall)
    width = static_cast<int>((tall + kSceneHeight / 2) / kSceneHeight);
  else if (wide < tall)
    height = static_cast<int>((wide + kSceneWidth / 2) / kSceneWidth);
  const int left = (outputWidth - width) / 2, top = (outputHeight - height) / 2;
  return {left, top, left + width, top + height};
}

TPoint OutputToScene(const TRect& fitted, int x, int y) {
  if (fitted.Width() <= 0 || fitted.Height() <= 0) return {0, 0};
  // The centre of output pixel x is x + 1/2; doubled, everything stays whole.
  const auto map = [](int v, int origin, int extent, int scene) {
    // Floor division keeps points just outside the picture outside the scene: with the picture
    // 1440 wide from column 240, x = 239 gives -800 / 2880, hence -1 and not edge pixel 0.
    return static_cast<int>(FloorDiv((2LL * (v - origin) + 1) * scene, 2LL * extent));
  };
  return {map(x, fitted.Left, fitted.Width(), kSceneWidth),
          map(y, fitted.Top, fitted.Height(), kSceneHeight)};
}

TScenePlacement PlaceScene(int outputWidth, int outputHeight) {
  const TRect fitted = FitScene(outputWidth, outputHeight);
  // This is 0 when the output is smaller than the scene in either direction. 1920 x 1080 gives
  // min(2, 1) = 1 with a fitted width of 1440, so it is filtered; 2000 x 1300 gives 2, a sharp
  // 1600 x 1200 picture at (200, 50).
  const int scale = std::min(outputWidth / kSceneWidth, outputHeight / kSceneHeight);
  // A scale of one only where the fit itself is one: a window a little larger than the scene
  // is filled with the filter rather than framed by wide bars.
  if (scale >= 2 || (scale == 1 && fitted.Width() == kSceneWidth)) {
    const int width = scale * kSceneWidth, height = scale * kSceneHeight;
    const int left = (outputWidth - width) / 2, top = (outputHeight - height) / 2;
    return {{left, top, left + width, top + height}, true, scale};
  }
  return {fitted, false, 1};
}

int LargestWholeScale(int width, int height) {
  // An area too small for even one scene still answers 1, so a caller can multiply the scene size
  // by the result.
  return std::max(1, std::min(width / kSceneWidth, height / kSceneHeight));
}

TColor32 EdgeColour(const TBitmap32& scene) {
  const int width = scene.Width(), height = scene.Height();
  // An empty scene has no edge pixels, and the mean below would divide by zero.
  if (width == 0 || height == 0) return 0xFF000000u;
  std::uint64_t sum[3] = {};
  std::uint64_t count = 0;
  const auto add = [&](int x, int y) {
    const TColor32 c = scene.Pixel(x, y);
    sum[0] += (c >> 16) & 0xFF;
    sum[1] += (c >> 8) & 0xFF;
    sum[2] += c & 0xFF;
    ++count;
  };
  for (int x = 0; x < width; ++x) add(x, 0), add(x, height - 1);
  // The side columns leave out the first and last row, whose corners the loop above has counted. A
  // scene of 800 x 600 thus adds 1600 + 1196 = 2796 pixels.
  for (int y = 1; y + 1 < height; ++y) add(0, y), add(width - 1, y);
  // Adding half the count before dividing rounds the mean to the nearest value.
  const auto mean = [&](int k) { return static_cast<TColor32>((sum[k] + count / 2) / count); };
  return 0xFF000000u | mean(0) << 16 | mean(1) << 8 | mean(2);
}

namespace {

TRect Intersect(const TRect& a, const TRect& b) {
  const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
  // Rectangles that do not overlap give a default TRect instead of one with crossed edges.
  return r.Left < r.Right && r.Top < r.Bottom ? r : TRect{};
}

// The ceiling is the negated floor of the negated numerator, which also holds for negative values.
long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

// Where output column or row v (relative to the target) samples the scene, in 1/256 pixels:
// its centre mapped back, clamped to the scene.
int SamplePosition(int v, int extent, int scene) {
  // Subtracting 128, half a pixel, measures from pixel centres. At 1440 columns for 800, column 1
  // gives 213 - 128 = 85: scene pixel 0 blended 85/256 towards pixel 1. Column 0 gives -57 and is
  // clamped to 0.
  const long long centre = (2LL * v + 1) * scene * 256 / (2LL * extent) - 128;
  return static_cast<int>(std::clamp<long long>(centre, 0, (scene - 1) * 256LL));
}

// a towards b by weight/256, per colour channel; the result is opaque.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  // The two weights add up to 256, so blending a colour with itself leaves it unchanged. A weight
  // of 0 gives exactly a.
  const std::uint32_t keep = 256 - weight;
  // Red and blue share one multiplication: each product is at most 255 * 256, which fits in 16
  // bits, so blue cannot spill into red nor red out of the word. The mask drops the fractions.
  const std::uint32_t rb = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
  const std::uint32_t g = (((a & 0xFF00u) * keep + (b & 0xFF00u) * weight) >> 8) & 0xFF00u;
  return 0xFF000000u | rb | g;
}

// Area is in output coordinates while output points at its first pixel, so reads subtract the
// target's corner and writes the area's. Area must lie inside the target, or the scene is read out
// of bounds.
void ScaleSharp(const TBitmap32& scene, const TScenePlacement& p, const TRect& area,
                std::uint32_t* output, int pitch) {
  // At scale 1 the rows map straight across, which saves a division for each pixel.
  if (p.Scale == 1) {
    for (int y = area.Top; y < area.Bottom; ++y, output += pitch) {
      const TColor32* from = scene.Bits() +
                             static_cast<std::size_t>(y - p.Target.Top) * scene.Width() +
                             (area.Left - p.Target.Left);
      for (int x = 0; x < area.Width(); ++x) output[x] = 0xFF000000u | from[x];
    }
    return;
  }
  // The whole-number division repeats each scene pixel Scale times both ways: with Scale 2 and the
  // target at column 200, output columns 200 and 201 both read scene column 0.
  for (int y = area.Top; y < area.Bottom; ++y, output += pitch) {
    const TColor32* row =
        scene.Bits() + static_cast<std::size_t>((y - p.Target.Top) / p.Scale) * scene.Width();
    for (int x = area.Left; x < area.Right; ++x)
      output[x - area.Left] = 0xFF000000u | row[(x - p.Target.Left) / p.Scale];
  }
}

// Where each output column of `area` samples a scene row: the two columns and the weight.
struct TColumnSamples {
  // The three vectors run in parallel: entry k of each belongs to output column area.Left + k.
  std::vector<int> Left, Right;
  std::vector<std::uint32_t> Weight;
};

TColumnSamples ColumnSamples(const TScenePlacement& p, const TRect& area, int width) {
  TColumnSamples samples;
  for (int x = area.Left; x < area.Right; ++x) {
    // Positions count from the target's edge, not the area's, so a column samples the same scene
    // pixels whichever area it is drawn in.
    const int u = SamplePosition(x - p.Target.Left, p.Target.Width(), width);
    samples.Left.push_back(u >> 8);
    // The last scene column is its own right neighbour, which keeps the read inside the row.
    samples.Right.push_back(std::min((u >> 8) + 1, width - 1));
    samples.Weight.push_back(static_cast<std::uint32_t>(u & 0xFF));
  }
  return samples;
}

void ScaleRow(const TColor32* row, const TColumnSamples& samples, std::uint32_t* into) {
  for (std::size_t k = 0; k < samples.Weight.size(); ++k)
    into[k] = Mix(row[samples.Left[k]], row[samples.Right[k]], samples.Weight[k]);
}

// Each scene row is scaled across once and kept while the output rows below still blend it:
// at 1.6 most rows serve two or three output rows.
void ScaleLinear(const TBitmap32& scene, const TScenePlacement& p, const TRect& area,
                 std::uint32_t* output, int pitch) {
  const int width = scene.Width(), height = scene.Height();
  const TColumnSamples samples = ColumnSamples(p, area, width);
  const std::size_t span = samples.Weight.size();
  std::vector<std::uint32_t> upper(span), lower(span);
  // No scene row is numbered -1, so the first output row fills both buffers.
  int upperRow = -1, lowerRow = -1;
  const auto rowInto = [&](int row, std::vector<std::uint32_t>& into, int& held) {
    if (held == row) return;
    ScaleRow(scene.Bits() + static_cast<std::size_t>(row) * width, samples, into.data());
    held = row;
  };
  for (int y = area.Top; y < area.Bottom; ++y, output += pitch) {
    const int v = SamplePosition(y - p.Target.Top, p.Target.Height(), height);
    const int y0 = v >> 8, y1 = std::min(y0 + 1, height - 1);
    const auto wy = static_cast<std::uint32_t>(v & 0xFF);
    // When the output moves down by one scene row, the old lower row becomes the upper one.
    // Swapping the buffers keeps it, and only the new lower row is scaled. At the last scene row
    // both buffers hold the same row and no swap is needed.
    if (y0 == lowerRow && y0 != upperRow) {
      std::swap(upper, lower);
      std::swap(upperRow, lowerRow);
    }
    // This must follow the swap: rowInto does nothing for a row already held, so the row numbers
    // have to travel with their buffers.
    rowInto(y0, upper, upperRow);
    rowInto(y1, lower, lowerRow);
    for (std::size_t k = 0; k < span; ++k) output[k] = Mix(upper[k], lower[k], wy);
  }
}

}  // namespace

TRect OutputRectOf(const TScenePlacement& placement, const TRect& sceneRect) {
  const TRect& t = placement.Target;
  if (placement.Sharp) {
    // Without a filter a scene pixel touches just its own k x k block, so the edges are simply
    // multiplied.
    const int k = placement.Scale;
    return Intersect(t, {t.Left + sceneRect.Left * k, t.Top + sceneRect.Top * k,
                         t.Left + sceneRect.Right * k, t.Top + sceneRect.Bottom * k});
  }
  // The filter reads one scene pixel on each side.
  const auto low = [](int v, int extent, int scene, int origin) {
    return origin + static_cast<int>(FloorDiv((v - 1LL) * extent, scene));
  };
  const auto high = [](int v, int extent, int scene, int origin) {
    return origin + static_cast<int>(CeilDiv((v + 1LL) * extent, scene));
  };
  // Rounding outwards keeps partly covered output pixels in. For scene columns 100 to 110 (right
  // exclusive) in a 1440 wide target at 240, low gives 178 + 240 = 418 and high 200 + 240 = 440.
  // The intersection trims what reaches past the picture.
  return Intersect(t, {low(sceneRect.Left, t.Width(), kSceneWidth, t.Left),
                       low(sceneRect.Top, t.Height(), kSceneHeight, t.Top),
                       high(sceneRect.Right, t.Width(), kSceneWidth, t.Left),
                       high(sceneRect.Bottom, t.Height(), kSceneHeight, t.Top)});
}

void ScaleScene(const TBitmap32& scene, const TScenePlacement& placement, const TRect& area,
                std::uint32_t* output, int pitch) {
  if (placement.Sharp) {
    ScaleSharp(scene, placement, area, output, pitch);
  } else {
    ScaleLinear(scene, placement, area, output, pitch);
  }
}

void ScaleSceneInBands(const TBitmap32& scene, const TScenePlacement& placement, const TRect& area,
                       std::uint32_t* output, int pitch, int bands) {
  // There are never more bands than rows, and an empty area still gets one band, so the divisions
  // below have a divisor of at least 1.
  bands = std::clamp(bands, 1, std::max(1, area.Height()));
  std::vector<std::function<void()>> scaleBands;
  for (int k = 0; k < bands; ++k) {
    // The number k is captured by value because the loop has moved on when the band runs. The
    // other captures refer to this call's own arguments.
    scaleBands.emplace_back([&, k] {
      // A band's bottom uses the same formula as the next one's top, so the bands neither overlap
      // nor leave gaps: 10 rows in 3 bands split at 0, 3, 6 and 10. Each thread writes rows of its
      // own.
      const int top = area.Top + area.Height() * k / bands;
      const int bottom = area.Top + area.Height() * (k + 1) / bands;
      ScaleScene(scene, placement, {area.Left, top, area.Right, bottom},
                 output + static_cast<std::ptrdiff_t>(top - area.Top) * pitch, pitch);
    });
  }
  RunSideBySide(scaleBands);
}

namespace {

// Areas up to this many output pixels are kept, as many as kKeptAreas: the pulsing lines' bands
// at every step of their pulse, without holding whole scaled scenes.
constexpr long long kMaxKeptPixels = 1 << 15;
// The scaled copies together hold at most 32 * 32768 pixels of four bytes, 4 MiB, besides the
// scene pixels kept for comparison.
constexpr std::size_t kKeptAreas = 32;

// The scene pixels that the filter reads for `area`.
TRect SourceOf(const TScenePlacement& p, const TRect& area, int width, int height) {
  // This must follow the sampling of ScaleLinear, right neighbour included, or a change in the
  // scene could go unnoticed. First and last are inclusive, the result is half-open: output
  // columns 1 to 2 at 1440 for 800 read scene columns 0 and 1. The range covers a sharp
  // placement's pixels too.
  const auto reach = [](int first, int last, int extent, int scene) {
    const int low = SamplePosition(first, extent, scene) >> 8;
    const int high = std::min((SamplePosition(last, extent, scene) >> 8) + 1, scene - 1);
    return std::pair{low, high + 1};
  };
  const auto [left, right] =
      reach(area.Left - p.Target.Left, area.Right - 1 - p.Target.Left, p.Target.Width(), width);
  const auto [top, bottom] =
      reach(area.Top - p.Target.Top, area.Bottom - 1 - p.Target.Top, p.Target.Height(), height);
  return {left, top, right, bottom};
}

const TColor32* SceneRow(const TBitmap32& scene, const TRect& rect, int y) {
  return scene.Bits() + static_cast<std::size_t>(y) * scene.Width() + rect.Left;
}

}  // namespace

// The kept scene pixels are compared in full rather than by a checksum, so a match is exact. One
// area may have several entries, one for each look, and the search goes on past those that differ.
TScaledAreas::TKept* TScaledAreas::Find(const TBitmap32& scene, const TRect& area) {
  for (TKept& kept : FKept) {
    if (kept.Area != area) continue;
    const TRect& source = kept.Source;
    const auto span = static_cast<std::size_t>(source.Width());
    bool same = true;
    for (int y = source.Top; same && y < source.Bottom; ++y)
      same = std::equal(SceneRow(scene, source, y), SceneRow(scene, source, y) + span,
                        kept.SourcePixels.begin() +
                            static_cast<std::ptrdiff_t>((y - source.Top) * span));
    if (same) return &kept;
  }
  return nullptr;
}

// Once the list is full, the entry used longest ago is handed out with its old contents still in
// it, so the caller must overwrite every field.
TScaledAreas::TKept& TScaledAreas::Slot() {
  if (FKept.size() < kKeptAreas) return FKept.emplace_back();
  return *std::min_element(FKept.begin(), FKept.end(), [](const TKept& a, const TKept& b) {
    return a.LastUse < b.LastUse;
  });
}

std::optional<TScaledAreas::TKeptArea> TScaledAreas::Keep(const TBitmap32& scene,
                                                          const TScenePlacement& placement,
                                                          const TRect& area) {
  const long long pixels = static_cast<long long>(area.Width()) * area.Height();
  // Width and height are tested apart from the product, since two negative sides would multiply to
  // a positive count.
  if (pixels > kMaxKeptPixels || area.Width() <= 0 || area.Height() <= 0) return std::nullopt;
  // Find does not look at the placement, so entries made for another one must go before the
  // search.
  if (placement != FPlacement) {
    FKept.clear();
    FPlacement = placement;
  }
  TKept* kept = Find(scene, area);
  const bool again = kept != nullptr;
  if (again) {
    ++FReused;
  } else {
    kept = &Slot();
    kept->Area = area;
    // A refilled slot gets a fresh number, and the counter is not reset with a new placement, so a
    // serial never comes back for other pixels.
    kept->Serial = ++FSerials;
    kept->Source = SourceOf(placement, area, scene.Width(), scene.Height());
    kept->SourcePixels.clear();
    for (int y = kept->Source.Top; y < kept->Source.Bottom; ++y)
      kept->SourcePixels.insert(kept->SourcePixels.end(), SceneRow(scene, kept->Source, y),
                                SceneRow(scene, kept->Source, y) + kept->Source.Width());
    kept->Scaled.resize(static_cast<std::size_t>(area.Width()) * area.Height());
    ScaleScene(scene, placement, area, kept->Scaled.data(), area.Width());
  }
  // Both new and reused entries are stamped, which is what Slot ranks them by.
  kept->LastUse = ++FUses;
  // Pixels points into the kept entry. Use it before the next Keep, which may refill that slot or
  // clear the whole list.
  return TKeptArea{area, kept->Scaled.data(), kept->Serial, again};
}

void TScaledAreas::Scale(const TBitmap32& scene, const TScenePlacement& placement,
                         const TRect& area, std::uint32_t* output, int pitch) {
  // A sharp area is copied as cheaply as a kept one would be.
  const std::optional<TKeptArea> kept =
      placement.Sharp ? std::nullopt : Keep(scene, placement, area);
  // Sharp areas and those Keep turns down are scaled straight into the output.
  if (!kept) {
    ScaleScene(scene, placement, area, output, pitch);
    return;
  }
  CopyPixelRows(kept->Pixels, area.Width(), area.Height(), output, pitch);
}
