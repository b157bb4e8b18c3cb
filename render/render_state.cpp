// Start values of the drawing's program-wide values, for a new session and for tests.
#include "render/render_state.h"

#include "render/assets.h"

namespace {

void ResetTileSetMetrics() {
  HitW = HitH = FaceW = FaceH = HalfW = HalfH = 0;
  LayerDX = LayerDY = HitDX = HitDY = FrameDX = FrameDY = 0;
  MiniX = MiniY = 0;
  MiniW = MiniH = MiniLayerShift = MiniStepX = MiniStepY = 0;
  MiniTopDX = MiniTopDY = MiniTopInset = MiniTopExtra = MiniOriginX = MiniOriginY = 0;
  FrameW = FrameH = CornerW = CornerH = DimRows = 0;
  TileShape = TTileShape{};
}

// Assigning `{}` to the arrays zeroes every element, including index 0 of ButtonRects and
// IndicatorPos, whose used entries start at 1.
void ResetBoardLayout() {
  ViewSlotA = ViewSlotB = BoardOrigin = LevelPos = TimeBarPos = TPoint{};
  SpeedLabelRect = PlayArea = SceneArea = IndicatorCell = TRect{};
  SolvedWordRect = LostWordRect = NewRecordRect = TimeUpLineRect = NoPairLineRect = TRect{};
  FirstWordRect = PauseWordRect = PauseLineRect = ContinueLineRect = TRect{};
  MenuDimAlpha = 0;
  DigitRects = {};
  CounterPos = {};
  CounterBack = {};
  ButtonRects = {};
  IndicatorPos = {};
  ButtonStrip = TimeBarSrc = TCellStrip{};
  DigitGap = SeparatorGap = ColonGap = 0;
}

}  // namespace

void ResetRenderState() {
  ReleaseImages();
  LanguageNumber = 0;
  ResetTileSetMetrics();
  ResetBoardLayout();
  // After this the scene has no pixels; InitDrawing must run before the next frame to size it and
  // create Scratch and the two snapshots.
  SceneBitmap.SetSize(0, 0);
  Drawing = TDrawingState{};
  PulseLooks = TPulseLooks{};
  HoverHighlight = true;
  // The counter caches return to -1, which DrawNumber's range excludes, so the next DrawCounters
  // draws all three. The clock and time bar caches live in Game and keep their values here.
  Panel = TPanelState{};
  HoveredButton = 0;
  ButtonPressed = false;
  Image1.SetSize(0, 0);
  Image1.Left = Image1.Top = 0;
  PreviewTileCount = 0;
  // While this is empty, DrawWinnabilityLine and DrawFrameRate still restore their background but
  // write no text.
  SceneTextOut = nullptr;
  SizePreviewBox = nullptr;
}
