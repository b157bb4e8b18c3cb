// Scene composition per screen mode: snapshots blitted and blended for the transitions, glyphs of
// the board's glyph sheet centred on the board picture for the pause and end screens.
#include "render/scenes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "game/game.h"
#include "game/solver.h"
#include "render/assets.h"
#include "render/board_drawing.h"
#include "render/panel.h"
#include "render/sheet_cells.h"

namespace {

constexpr std::uint32_t kIntroHold = 50, kIntroEnd = 305;  // in units of 3 ms
constexpr std::uint32_t kReshuffleMidpoint = 256, kReshuffleLast = 511;
constexpr std::uint32_t kSpeedLabelMs = 765;

// The snapshots reach from the scene's origin to SceneArea's right and bottom, as the board
// layouts expect: drawn at SceneArea's top left they may cover a margin past the area, which
// they fill with the board itself.
void SizeSnapshot(TBitmap32& bitmap) { bitmap.SetSize(SceneArea.Right, SceneArea.Bottom); }

void SnapshotBoard(TBitmap32& bitmap) {
  SizeSnapshot(bitmap);
  DrawBoard(bitmap, -SceneArea.Left, -SceneArea.Top);
}

void PutAtSceneArea(TBitmap32& bitmap) {
  DrawCell(SceneBitmap, {SceneArea.Left, SceneArea.Top}, bitmap, bitmap.BoundsRect(), 255,
           dmOpaque);
}

// Scratch gives back a scene's worth of pixels; the tile redraws need only a tile's worth.
void ReleaseScratch() { Scratch->SetSize(0, 0); }

void DrawAllowances() {
  DrawShuffleIndicators();
  DrawHintIndicators();
}

// The play area with plain plates on every tile, so that a stopped board cannot be studied.
void ConcealPlayArea() {
  Scratch->SetSize(PlayArea.Width(), PlayArea.Height());
  DrawBoardConcealed(*Scratch, -PlayArea.Left, -PlayArea.Top, kPlainPlate.X, kPlainPlate.Y);
  DrawCell(SceneBitmap, {PlayArea.Left, PlayArea.Top}, *Scratch, Scratch->BoundsRect(), 255,
           dmOpaque);
  ReleaseScratch();
}

void DrawGlyph(TBitmap32& target, const TRect& glyph, TPoint at, std::uint8_t opacity = 255) {
  DrawCell(target, at, *GlyphSheet, glyph, opacity, GlyphSheet->DrawMode);
}

int CentredStart(int whole, int part) { return (whole - part) / 2; }

// Two glyphs side by side, centred on the board picture as one block.
void DrawCentredPair(const TRect& first, const TRect& second) {
  const int x = CentredStart(BoardImage->Width(), first.Width() + second.Width());
  DrawGlyph(SceneBitmap, first, {x, CentredStart(BoardImage->Height(), first.Height())});
  DrawGlyph(SceneBitmap, second,
            {x + first.Width(), CentredStart(BoardImage->Height(), second.Height())});
}

// Where a line glyph stands: centred horizontally, `drop` pixels below its centred start.
TPoint LinePosition(const TRect& glyph, int drop) {
  return {CentredStart(BoardImage->Width(), glyph.Width()),
          CentredStart(BoardImage->Height(), glyph.Height()) + drop};
}

void DrawLine(const TRect& glyph, int drop) {
  DrawGlyph(SceneBitmap, glyph, LinePosition(glyph, drop));
}

// Whether the kept looks are of this line and the scene still holds the one last put there.
bool LooksHold(const TRect& glyph, TPoint at) {
  if (PulseLooks.Glyph != glyph || PulseLooks.At != at || PulseLooks.Shown < 0) return false;
  const TBitmap32& shown = PulseLooks.Looks[static_cast<std::size_t>(PulseLooks.Shown)].second;
  for (int y = 0; y < shown.Height(); ++y) {
    const TColor32* scene =
        SceneBitmap.Bits() + static_cast<std::size_t>(at.Y + y) * SceneBitmap.Width() + at.X;
    const TColor32* look = shown.Bits() + static_cast<std::size_t>(y) * shown.Width();
    if (!std::equal(look, look + shown.Width(), scene)) return false;
  }
  return true;
}

// The index of the line's look at an opacity, drawn over the concealed board the first time.
int PulseLook(const TRect& glyph, TPoint at, std::uint8_t opacity) {
  auto& looks = PulseLooks.Looks;
  const auto found = std::find_if(looks.begin(), looks.end(),
                                  [&](const auto& look) { return look.first == opacity; });
  if (found != looks.end()) return static_cast<int>(found - looks.begin());
  Scratch->SetSize(glyph.Width(), glyph.Height());
  DrawBoardConcealed(*Scratch, -at.X, -at.Y, kPlainPlate.X, kPlainPlate.Y);
  DrawGlyph(*Scratch, glyph, {0, 0}, opacity);
  looks.emplace_back(opacity, *Scratch);
  return static_cast<int>(looks.size()) - 1;
}

// One frame of a line that pulses from the pause time on, over the concealed board.
void PulseLine(const TRect& glyph, int drop) {
  const TPoint at = LinePosition(glyph, drop);
  const bool inside = at.X >= 0 && at.Y >= 0 && at.X + glyph.Width() <= SceneBitmap.Width() &&
                      at.Y + glyph.Height() <= SceneBitmap.Height();
  if (!inside || !LooksHold(glyph, at)) PulseLooks = TPulseLooks{glyph, at, {}, -1};
  PulseLooks.Shown = PulseLook(glyph, at, PulseOpacity(Game.GameClock - Game.PausedAt));
  TBitmap32& look = PulseLooks.Looks[static_cast<std::size_t>(PulseLooks.Shown)].second;
  DrawCell(SceneBitmap, at, look, look.BoundsRect(), 255, dmOpaque);
}

int PauseLineDrop() { return 2 * PauseWordRect.Height(); }
int NewRecordDrop() { return 2 * SolvedWordRect.Height(); }

}  // namespace

namespace {
// The line's opacity follows |sin| of the time over 550 ms, a pulse of 550 pi ms.
constexpr int kPulseSteps = 8;
constexpr double kPulseStepMs = 550.0 * std::numbers::pi / kPulseSteps;

double PulseStep(std::uint32_t elapsed) { return std::floor(elapsed / kPulseStepMs); }
}  // namespace

std::uint8_t PulseOpacity(std::uint32_t elapsed) {
  const double phase = PulseStep(elapsed) * std::numbers::pi / kPulseSteps;
  return static_cast<std::uint8_t>(std::nearbyint(std::fabs(std::sin(phase)) * 255));
}

std::uint32_t UntilNextPulseStep(std::uint32_t elapsed) {
  const double next = std::ceil((PulseStep(elapsed) + 1) * kPulseStepMs);
  return std::max<std::uint32_t>(static_cast<std::uint32_t>(next) - elapsed, 1);
}

void InitDrawing() {
  BoardSnapshot = std::make_unique<TBitmap32>();
  CoverSnapshot = std::make_unique<TBitmap32>();
  Scratch = std::make_unique<TBitmap32>();
  Drawing.SceneInitialised = false;
  SceneBitmap.SetSize(kSceneWidth, kSceneHeight);
}

void ConnectDrawingHooks() {
  Hooks.PrepareBoardDrawing = PrepareBoardDrawing;
  Hooks.StartReshuffleScene = PrepareReshuffleScene;
  Hooks.RedrawBoard = RedrawReshuffledBoard;
  Hooks.ShowEndScreen = ShowEndScreen;
  Hooks.ShowElapsed = ShowElapsed;
  Hooks.ShowTimeBar = ShowTimeBar;
  Hooks.ForceCounterRedraw = ForceCounterRedraw;
  Hooks.MarkAllowancesForRedraw = MarkAllowancesForRedraw;
}

void BlendOverScene(TBitmap32& bitmap, std::uint8_t opacity) {
  bitmap.DrawMode = dmBlend;
  bitmap.MasterAlpha = opacity;
  SceneBitmap.Draw(SceneArea.Left, SceneArea.Top, bitmap);
  bitmap.DrawMode = dmOpaque;
  bitmap.MasterAlpha = 255;
}

void DimSceneArea(std::uint8_t opacity) {
  DrawCell(SceneBitmap, {SceneArea.Left, SceneArea.Top}, *BoardImage, SceneArea, opacity, dmBlend);
}

void PrepareNewBoardScene() {
  SnapshotBoard(*Scratch);
  PutAtSceneArea(*Scratch);
  ReleaseScratch();
  DimSceneArea(255);
  DrawAllowances();
  DrawLevelIndicator();
  SnapshotBoard(*BoardSnapshot);
}

void IntroStep() {
  std::uint32_t d = (Game.GameClock - Game.AnimStartedAt) / 3;
  // Play begins before the counters are drawn, so that a timed game can end in this frame.
  if (d > kIntroEnd) {
    Game.ScreenMode = ModePlaying;
    d = kIntroEnd;
  }
  DrawCounters();
  if (Game.ScreenMode == ModeGameOver) {
    DrawAllowances();
    return;
  }
  PutAtSceneArea(*BoardSnapshot);
  DimSceneArea(static_cast<std::uint8_t>(d <= kIntroHold ? 255 : kIntroEnd - d));
  DrawAllowances();
  DrawLevelIndicator();
  // The score and the game's clock start afresh in every intro frame, after the counters.
  RunIntroTimeline();
}

void ReleaseTransitionSnapshots() {
  BoardSnapshot->SetSize(0, 0);
  CoverSnapshot->SetSize(0, 0);
}

void PrepareReshuffleScene() {
  SnapshotBoard(*BoardSnapshot);
  SizeSnapshot(*CoverSnapshot);
  DrawBoardConcealed(*CoverSnapshot, -SceneArea.Left, -SceneArea.Top, kPlainPlate.X, kPlainPlate.Y);
  for (const TPoint slot : {ViewSlotA, ViewSlotB})
    DrawFaceCell(SceneBitmap, slot, *FaceSheet, PlateRect(kPlainPlate), 255, dmOpaque);
}

void RedrawReshuffledBoard() {
  SnapshotBoard(*BoardSnapshot);
  DrawCounters();
}

void ReshuffleStep() {
  std::uint32_t b = Game.GameClock - Game.AnimStartedAt;
  // The rules redistribute the faces at the midpoint (which may end the game) and end the
  // transition; the drawing follows what they decided.
  RunReshuffleTimeline();
  if (Game.ScreenMode == ModeGameOver) return;
  if (Game.ScreenMode == ModePlaying) {
    DrawTileViews();
    b = kReshuffleLast;
  }
  const std::uint32_t cover = b >= kReshuffleMidpoint ? kReshuffleLast - b : b;
  PutAtSceneArea(*BoardSnapshot);
  BlendOverScene(*CoverSnapshot, static_cast<std::uint8_t>(cover));
  DrawAllowances();
  DrawButtons();
}

void DrawPauseScreen(bool menuOpen) {
  PulseLooks = TPulseLooks{};
  ConcealPlayArea();
  if (menuOpen) {
    DimSceneArea(MenuDimAlpha);
    return;
  }
  DrawCentredPair(FirstWordRect, PauseWordRect);
  if (Game.NoAnimations) DrawLine(PauseLineRect, PauseLineDrop());
}

void PauseLineStep() { PulseLine(PauseLineRect, PauseLineDrop()); }

TRect PauseLineArea() {
  const TPoint at = LinePosition(PauseLineRect, PauseLineDrop());
  return {at.X, at.Y, at.X + PauseLineRect.Width(), at.Y + PauseLineRect.Height()};
}

void DrawEndScreen(bool lost) {
  PulseLooks = TPulseLooks{};
  ConcealPlayArea();
  DrawCentredPair(FirstWordRect, lost ? LostWordRect : SolvedWordRect);
  if (Game.NoAnimations && Game.NewRecord) DrawLine(NewRecordRect, NewRecordDrop());
  // Where a record would stand: a lost game never sets one. The clock may run on after the end.
  const TRect& reason =
      Game.Timed() && TimeLeftPercent(Game.GameEndedAt) == 0 ? TimeUpLineRect : NoPairLineRect;
  if (lost && reason.Width() > 0) DrawLine(reason, NewRecordDrop());
}

void ShowEndScreen() {
  // Every game ends lost with tiles on the board, and solved without.
  DrawEndScreen(Game.TilesLeft > 0);
  DrawTileViews();
}

void NewRecordStep() { PulseLine(NewRecordRect, NewRecordDrop()); }

void DrawEndPrompt() { DrawLine(ContinueLineRect, 5 * ContinueLineRect.Height()); }

void DrawSpeedLabel() {
  const std::uint32_t shownFor = Game.GameClock - Game.SpeedShownAt;
  if (Game.SpeedShownAt + static_cast<std::uint64_t>(kSpeedLabelMs) < Game.GameClock) {
    Game.SpeedLabelTile = 0;
    return;
  }
  const int o = Game.NoAnimations ? 255 : 255 - static_cast<int>(shownFor / 3);
  const TTile& t = Game.Tiles[Game.SpeedLabelTile];
  const int w = SpeedLabelRect.Width(), h = SpeedLabelRect.Height();
  // Centred with the label's right edge in the glyph sheet rather than its width: the boards'
  // screen layouts were set for this; the two agree for a label at the sheet's left edge.
  int x =
      t.X * HalfW + t.Layer * LayerDX + BoardOrigin.X + HalfW - (SpeedLabelRect.Right + HitDX) / 2;
  int y = t.Y * HalfH + t.Layer * LayerDY + BoardOrigin.Y;
  // The label rises as it fades.
  if (!Game.FewerAnimations) y -= (255 - o) / 5;
  x = std::max(x, PlayArea.Left);
  y = std::max(y, PlayArea.Top);
  if (x + w > PlayArea.Right) x = PlayArea.Right - w;
  if (y + h > PlayArea.Bottom) y = PlayArea.Bottom - h;
  Drawing.SpeedLabelPos = {x, y};
  DrawGlyph(SceneBitmap, SpeedLabelRect, {x, y}, static_cast<std::uint8_t>(o));
}

namespace {

// The line that says a game can no longer be won, along the bottom of the play area.
constexpr int kLineHeight = 14, kLineWidth = 460;
int ShownMovesBack = 0;

std::string MovesBackText(int back) {
  const std::string n = std::to_string(back);
  if (LanguageNumber == 1)
    return "Nicht mehr l\xF6sbar: " + n + (back == 1 ? " Zug" : " Z\xFCge") +
           " zur\xFC"
           "ck, und es geht wieder.";
  return "This game can no longer be won: undo " + n + (back == 1 ? " move" : " moves") +
         " to get back.";
}

// Drawn in every frame while it shows, since the tiles beneath may be redrawn at any time.
void DrawWinnabilityLine() {
  const int back = MovesBackToWinnable();
  if (back == 0 && ShownMovesBack == 0) return;
  const int left = PlayArea.Left + 4, top = PlayArea.Bottom - kLineHeight - 4;
  RedrawSceneRect(left, top, kLineWidth, kLineHeight + 2);
  ShownMovesBack = back;
  if (back == 0 || !SceneTextOut) return;
  const std::string text = MovesBackText(back);
  SceneTextOut(SceneBitmap, left + 1, top + 1, text, Color32(0, 0, 0));
  SceneTextOut(SceneBitmap, left, top, text, Color32(255, 224, 96));
}

}  // namespace

void DrawPlayPanel() {
  DrawWinnabilityLine();
  DrawCounters();
  DrawTileViews();
  DrawButtons();
  if (Game.SpeedLabelTile != 0) DrawSpeedLabel();
  if (Game.ShufflesLeft != Panel.ShownShuffles) DrawShuffleIndicators();
  if (Game.HintsLeft != Panel.ShownHints) DrawHintIndicators();
}

void PlayFrameSteps() {
  AnimateScore();
  FindHoverTile(TileHitMetrics());
  if (Game.AutoHint) AutoHintTick();
  if (Game.StuckWarning) StuckWarningTick();
  RedrawChangedTiles();
  DrawPlayPanel();
}

void DrawFrameRate(bool show, double frameSeconds) {
  RedrawSceneRect(1, 2, 65, 13);
  if (!show || !SceneTextOut) return;
  const double f = std::max(frameSeconds, 0.0010011);
  const auto rate = static_cast<int>(std::min(999.0, std::nearbyint(1.0 / f)));
  const std::string text = "FPS: " + std::to_string(rate);
  SceneTextOut(SceneBitmap, 2, 2, text, Color32(0, 0, 0));
  SceneTextOut(SceneBitmap, 1, 1, text, Color32(0, 255, 0));
}
