// How the scene reaches the window: where it lies and how it is scaled, the rectangles that
// changed since the last present, and the scaling itself for a window drawn without a GPU, with
// the small scaled areas kept for the next time the same pixels come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/scene_size.h"

// A frame handler's answer to when the next frame is due, in milliseconds from now.
constexpr std::uint32_t kFrameEveryRefresh = 0;     // something moves: at the display's rate
constexpr std::uint32_t kNoFrameDue = 0xFFFFFFFFu;  // only input brings the next frame

// Rows are compared in bands of this height; each band with a change gives one rectangle.
constexpr int kChangeBandRows = 16;

// The rectangles, top to bottom, that cover every pixel inside `within` (clipped to the bitmaps)
// in which `now` differs from `before` (both of one size); empty when nothing changed.
std::vector<TRect> ChangedRects(const TBitmap32& before, const TBitmap32& now, TRect within);
// The same over the whole bitmaps.
std::vector<TRect> ChangedRects(const TBitmap32& before, const TBitmap32& now);
// The pixels of `rect` from `from` into `into` (both of one size).
void CopyRect(const TBitmap32& from, TBitmap32& into, const TRect& rect);

// ---- Placement: the scene scaled to fit an output with its aspect kept, centred.

// Where the scene lies in an output of the given size, in output pixels.
TRect FitScene(int outputWidth, int outputHeight);
// The scene pixel under the centre of an output pixel (window coordinates); outside the fitted
// rectangle the scene's coordinates go on past its edges.
TPoint OutputToScene(const TRect& fitted, int x, int y);

// Sharp: scaled by the whole number Scale with every pixel kept square and crisp, where the
// output holds the scene at least once over; otherwise fitted with a linear filter.
struct TScenePlacement {
  TRect Target;
  bool Sharp = false;
  int Scale = 1;
  friend bool operator==(const TScenePlacement&, const TScenePlacement&) = default;
};
TScenePlacement PlaceScene(int outputWidth, int outputHeight);

// The whole-number scale of the largest window that fits an area, at least 1.
int LargestWholeScale(int width, int height);

// The colour of the bars beside the placed scene: the average of the scene's outermost pixels,
// which belong to the board picture.
TColor32 EdgeColour(const TBitmap32& scene);

// The output pixels that show a changed scene rectangle, the filter's reach included.
TRect OutputRectOf(const TScenePlacement& placement, const TRect& sceneRect);

// Writes `area` (output pixels inside placement.Target) of the scaled scene, opaque, into 32-bit
// pixels in the scene's channel order: `output` is the area's top-left pixel, `pitch` pixels a
// row. Any part drawn alone gives the same pixels as the whole.
void ScaleScene(const TBitmap32& scene, const TScenePlacement& placement, const TRect& area,
                std::uint32_t* output, int pitch);

// The same pixels as ScaleScene, `bands` horizontal bands of `area` scaled at once on their own
// threads (the caller's among them); where no thread can be started, its band is scaled in turn.
void ScaleSceneInBands(const TBitmap32& scene, const TScenePlacement& placement, const TRect& area,
                       std::uint32_t* output, int pitch, int bands);

// Rows of `width` pixels, packed in `from`, into rows `pitch` pixels apart.
void CopyPixelRows(const std::uint32_t* from, int width, int height, std::uint32_t* output,
                   int pitch);

// Small filtered areas kept once scaled: a pulse that cycles through a few looks is scaled once
// per look. An area is served from a kept copy only for the same placement, the same output area
// and the same scene pixels under it (the filter's reach included); any other scaling of
// ScaleScene's is done afresh. A new placement drops what was kept.
class TScaledAreas {
 public:
  // A kept area's scaled pixels, row after row. Its Serial names those pixels: while this object
  // lives, the same Serial always comes with the same pixels. Again: they were kept before.
  struct TKeptArea {
    TRect Area;
    const std::uint32_t* Pixels = nullptr;
    std::uint64_t Serial = 0;
    bool Again = false;
  };

  // Writes `area` as ScaleScene does.
  void Scale(const TBitmap32& scene, const TScenePlacement& placement, const TRect& area,
             std::uint32_t* output, int pitch);
  // `area` of the scaled scene, from a kept copy or scaled now and kept; none for an area too
  // large to keep. Sharp areas are kept too, for a caller that saves more than the scaling.
  std::optional<TKeptArea> Keep(const TBitmap32& scene, const TScenePlacement& placement,
                                const TRect& area);
  // How many areas came from kept copies so far.
  std::size_t Reused() const { return FReused; }

 private:
  struct TKept {
    TRect Area;
    TRect Source;                       // the scene pixels that the area reads
    std::vector<TColor32> SourcePixels;
    std::vector<std::uint32_t> Scaled;  // Area's pixels, row after row
    std::uint64_t LastUse = 0;
    std::uint64_t Serial = 0;
  };
  TKept* Find(const TBitmap32& scene, const TRect& area);
  TKept& Slot();

  TScenePlacement FPlacement;
  std::vector<TKept> FKept;
  std::uint64_t FUses = 0;
  std::uint64_t FSerials = 0;
  std::size_t FReused = 0;
};
