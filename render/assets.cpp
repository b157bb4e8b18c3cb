// Tile-set and board loading: the pictures with their search orders and fallbacks, the two
// metrics files read line by line with their ranges, and the static parts painted on BoardImage.
#include "render/assets.h"

#include <functional>
#include <future>
#include <initializer_list>
#include <limits>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "platform/cp1252.h"
#include "platform/data_folder.h"
#include "platform/number_text.h"
#include "platform/side_by_side.h"
#include "platform/string_list.h"
#include "render/pictures.h"

namespace {

// A metrics file: numbered lines, each listed one a decimal number within its type's range.
class TMetricsFile {
 public:
  explicit TMetricsFile(std::string name) : FName(std::move(name)) {
    LoadScrambledList(FName, DataFileSeed, FLines);
  }

  template <typename T>
  T Get(int line) const {
    return ParseNumber<T>(FLines.At(static_cast<std::size_t>(line), Where(line)),
                          std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                          Where(line));
  }
  // base + value (the value of the line), the sum within T.
  template <typename T>
  int Sum(long long base, long long value, int line) const {
    return Checked<T>(base + value, Where(line) + " (sum)");
  }
  // base plus a whole number of the line (any 32-bit value), the sum within T.
  template <typename T>
  int Adjusted(int base, int line) const {
    return Sum<T>(base, Get<std::int32_t>(line), line);
  }
  bool Has(int line) const { return static_cast<std::size_t>(line) < FLines.Count(); }
  bool Flag(int line) const {
    return ParseFlag(FLines.At(static_cast<std::size_t>(line), Where(line)), Where(line));
  }

  template <typename T>
  TPoint Point(int line) const {
    return {Get<T>(line), Get<T>(line + 1)};
  }
  // Left, top, right, bottom on four lines.
  template <typename T>
  TRect Corners(int line) const {
    return {Get<T>(line), Get<T>(line + 1), Get<T>(line + 2), Get<T>(line + 3)};
  }
  // Left, top, width, height on four lines; right and bottom must fit T as well.
  template <typename T>
  TRect Sized(int line) const {
    const int left = Get<T>(line), top = Get<T>(line + 1);
    return {left, top, Sum<T>(left, Get<T>(line + 2), line + 2),
            Sum<T>(top, Get<T>(line + 3), line + 3)};
  }

 private:
  std::string Where(int line) const {
    return "'" + Cp1252ToUtf8(FName) + "' line " + std::to_string(line);
  }
  std::string FName;
  TStringList FLines;
};

// The first name of the list whose file exists; the last one is taken without a test.
std::string FirstExisting(std::initializer_list<std::string> names) {
  const std::string* last = names.end() - 1;
  for (const std::string* name = names.begin(); name != last; ++name) {
    if (DataFileExists(*name)) return *name;
  }
  return *last;
}

std::string TileSetMetricsName(const std::string& name) { return "TileSets\\" + name + ".crd"; }

void LoadTileFrames(const std::string& name) {
  const std::string style = std::to_string(Game.TileStyle);
  const std::string picture = "TileSets\\" + name + "F.Q7B";
  const std::string defaultMask = "TileSets\\Default" + style + "FA.Q7B";
  if (DataFileExists(picture)) {
    const std::string ownMask = "TileSets\\" + name + style + "FA.Q7B";
    LoadImageFile(picture, TileFrames, true, false,
                  DataFileExists(ownMask) ? ownMask : defaultMask);
  } else {
    LoadImageFile("TileSets\\DefaultF.Q7B", TileFrames, true, false, defaultMask);
  }
}

// The pictures are independent files, each into its own sheet: they decode side by side, as the
// start waits for them. A damaged one is reported as before, the first in this order.
void LoadTileSetPictures(const std::string& name) {
  const std::string set = "TileSets\\" + name;
  const std::function<void()> loads[] = {
      [&] { LoadImageFile(set + ".Q7G", FaceSheet, false, false); },
      [&] { LoadImageFile(set + "Symb.Q7G", SymbolSheet, true, false); },
      [&] { LoadTileFrames(name); },
      [&] {
        LoadImageFile(FirstExisting({set + "B.Q7B", "TileSets\\DefaultB.Q7B"}), CornerFrames, false,
                      true);
      },
      [&] {
        LoadImageFile(FirstExisting({set + "E.Q7B", "TileSets\\DefaultC.Q7B"}), HoverFrames, true,
                      false);
      },
      [&] {
        LoadImageFile(FirstExisting({"Boards\\" + name + "P.Q7B", "Boards\\" + name + "P.Q7G",
                                     "Graphics\\Preview.Q7G"}),
                      PreviewBack, false, true);
      },
  };
  RunSideBySide(loads);
}

// In the file's reading order; lines read but not used still have to be valid.
void ReadTileSetMetrics(const TMetricsFile& f) {
  f.Get<std::int8_t>(1);
  f.Get<std::int8_t>(2);
  HitW = f.Get<std::int8_t>(4);
  HitH = f.Get<std::int8_t>(5);
  FaceW = f.Get<std::int8_t>(7);
  FaceH = f.Get<std::int8_t>(8);
  LayerDX = f.Get<std::int8_t>(10);
  LayerDY = f.Get<std::int8_t>(11);
  // The frames hold walls of the deepest style; a thinner style's frame moves towards the face
  // so that only the back of its walls shows.
  TileShape = TileShapeOf(Game.TileStyle);
  const int inset = kDeepestWall - TileShape.Wall;
  FrameDX = Checked<std::int8_t>(f.Get<std::int8_t>(19) + inset, "tile frame shift");
  FrameDY = Checked<std::int8_t>(f.Get<std::int8_t>(20) - inset, "tile frame shift");
  HitDX = f.Get<std::int8_t>(16);
  HitDY = f.Get<std::int8_t>(17);
  f.Flag(22);
  MiniX = f.Get<std::int16_t>(24);
  MiniY = f.Get<std::int16_t>(25);
  MiniW = f.Get<std::int8_t>(26);
  MiniH = f.Get<std::int8_t>(27);
  f.Get<std::int16_t>(28);
  f.Get<std::int16_t>(29);
  f.Get<std::int8_t>(30);
  MiniLayerShift = f.Get<std::int8_t>(31);
  MiniStepX = f.Get<std::int8_t>(32);
  MiniStepY = f.Get<std::int8_t>(33);
  MiniTopDX = f.Get<std::int8_t>(34);
  MiniTopDY = f.Get<std::int8_t>(35);
  MiniTopInset = f.Get<std::int8_t>(36);
  MiniTopExtra = f.Get<std::int8_t>(37);
  MiniOriginX = f.Get<std::int8_t>(39);
  MiniOriginY = f.Get<std::int8_t>(40);
}

void DeriveTileSetMetrics() {
  DimRows = Checked<std::int16_t>(5 * FaceH, "DimRows");
  FrameW = Checked<std::int16_t>(TileFrames->Width() / 5, "tile frame width");
  FrameH = Checked<std::int16_t>(TileFrames->Height(), "tile frame height");
  CornerW = Checked<std::int16_t>(CornerFrames->Width() / 4, "corner frame width");
  CornerH = Checked<std::int16_t>(CornerFrames->Height(), "corner frame height");
  // C++ division rounds towards zero, as the metrics expect: 41 gives 20, -3 gives -1.
  HalfW = static_cast<std::int8_t>(FaceW / 2);
  HalfH = static_cast<std::int8_t>(FaceH / 2);
}

void PasteMiniTile(const std::string& name) {
  LoadImageFile(FirstExisting({"TileSets\\" + name + "P.Q7B", "TileSets\\DefaultP.Q7B"}), Scratch,
                false, false);
  FaceSheet->Draw(MiniX, MiniY, *Scratch);
}

TRect FrameRect(int frame) { return {frame * FrameW, 0, (frame + 1) * FrameW, FrameH}; }

// Body frames of both slots, then their ordinary rims; the slot further right first.
void PaintViewSlots() {
  const bool bFirst = ViewSlotB.X > ViewSlotA.X;
  const TPoint order[2] = {bFirst ? ViewSlotB : ViewSlotA, bFirst ? ViewSlotA : ViewSlotB};
  const TDrawMode mode = TileFrames->DrawMode;
  TileFrames->DrawMode = dmBlend;
  for (const int frame : {0, 4}) {
    for (const TPoint& slot : order) {
      BoardImage->Draw(slot.X + FrameDX, slot.Y + FrameDY, FrameRect(frame), *TileFrames);
    }
  }
  TileFrames->DrawMode = mode;
}

void PaintButtons() {
  for (int i = 1; i <= 5; ++i) {
    const int top = ButtonStrip.Top + (i - 1) * ButtonStrip.H;
    const TRect cell{ButtonStrip.Left, top, ButtonStrip.Left + ButtonStrip.W, top + ButtonStrip.H};
    BoardImage->Draw(ButtonRects[i].Left, ButtonRects[i].Top, cell, *ButtonSheet);
  }
}

void ReadScreenLayout(const TMetricsFile& f) {
  ViewSlotA = f.Point<std::uint16_t>(1);
  ViewSlotB = f.Point<std::uint16_t>(3);
  BoardOrigin = f.Point<std::int16_t>(8);
  SpeedLabelRect = f.Corners<std::uint8_t>(11);
  PlayArea = f.Corners<std::int16_t>(15);
  SceneArea = f.Corners<std::int16_t>(20);
  MenuDimAlpha = f.Get<std::uint8_t>(24);
  for (int k = 0; k < 12; ++k) DigitRects[k] = f.Sized<std::uint16_t>(26 + 4 * k);
  SolvedWordRect = f.Sized<std::int16_t>(75);
  LostWordRect = f.Sized<std::int16_t>(79);
  NewRecordRect = f.Sized<std::int16_t>(83);
  for (int k = 0; k < 4; ++k) CounterPos[k] = f.Point<std::int16_t>(88 + 2 * k);
  for (int k = 0; k < 4; ++k) CounterBack[k] = f.Sized<std::int16_t>(97 + 4 * k);
  for (int i = 1; i <= 5; ++i) ButtonRects[i] = f.Corners<std::int16_t>(114 + 4 * (i - 1));
  for (int i = 1; i <= 6; ++i) IndicatorPos[i] = f.Point<std::int16_t>(134 + 2 * (i - 1));
  LevelPos = f.Point<std::int16_t>(147);
  ButtonStrip = {f.Get<std::int16_t>(150), f.Get<std::int16_t>(151), f.Get<std::int16_t>(152),
                 f.Get<std::int16_t>(153)};
  IndicatorCell = f.Sized<std::int16_t>(154);
  TimeBarPos = f.Point<std::int16_t>(159);
  // The segment size comes from lines 164 and 165 plus the indicator cell's 154 and 155.
  TimeBarSrc = {f.Get<std::int16_t>(162), f.Get<std::int16_t>(163),
                f.Sum<std::int16_t>(f.Get<std::int16_t>(154), f.Get<std::int16_t>(164), 164),
                f.Sum<std::int16_t>(f.Get<std::int16_t>(155), f.Get<std::int16_t>(165), 165)};
  FirstWordRect = f.Sized<std::int16_t>(167);
  PauseWordRect = f.Sized<std::int16_t>(171);
  PauseLineRect = f.Sized<std::int16_t>(175);
  ContinueLineRect = f.Sized<std::int16_t>(179);
  DigitGap = f.Get<std::int16_t>(184);
  SeparatorGap = f.Get<std::int16_t>(185);
  ColonGap = f.Get<std::int16_t>(186);
  // Boards drawn before the end screen named its reasons keep working without them.
  const bool reasons = f.Has(195);
  TimeUpLineRect = reasons ? f.Sized<std::int16_t>(188) : TRect{};
  NoPairLineRect = reasons ? f.Sized<std::int16_t>(192) : TRect{};
}

}  // namespace

std::string TileSetToLoad(const std::string& name) {
  return DataFileExists(TileSetMetricsName(name)) ? name : "MahJongg";
}

std::string BoardToLoad(const std::string& name) {
  return DataFileExists("Boards\\" + name + ".Q7G") ? name : "Purple";
}

void LoadTileSet(const std::string& name) {
  const std::string set = TileSetToLoad(name);
  Game.TileSetName = set;
  LoadTileSetPictures(set);
  if (SizePreviewBox) SizePreviewBox(PreviewBack->Width(), PreviewBack->Height());
  ReadTileSetMetrics(TMetricsFile(TileSetMetricsName(set)));
  DeriveTileSetMetrics();
  PasteMiniTile(set);
  // FaceSheet stays opaque: its key colour shows as transparent only where it is drawn blended.
  ApplyColourKey(*FaceSheet);
}

namespace {

std::unique_ptr<TBitmap32> BoardPicture(const std::string& board) {
  std::unique_ptr<TBitmap32> picture;
  LoadImageFile("Boards\\" + board + ".Q7G", picture, false, false);
  return picture;
}

// The board whose name is current already, with its picture decoded.
void TakeBoard(const std::string& board, std::unique_ptr<TBitmap32> picture) {
  if (BoardImage) {
    *BoardImage = std::move(*picture);
  } else {
    BoardImage = std::move(picture);
  }
  ReadBoardLayout();
  ApplyTileSetAdjustments();
  PaintViewSlots();
  LoadBoardLanguageImages(board);
}

}  // namespace

void LoadBoard(const std::string& name) {
  const std::string board = BoardToLoad(name);
  Game.BoardName = board;
  TakeBoard(board, BoardPicture(board));
}

void LoadTileSetAndBoard(const std::string& tileSetName, const std::string& boardName) {
  const std::string board = BoardToLoad(boardName);
  std::future<std::unique_ptr<TBitmap32>> picture =
      std::async(std::launch::async, BoardPicture, board);
  LoadTileSet(tileSetName);
  Game.BoardName = board;
  TakeBoard(board, picture.get());
}

void ReadBoardLayout() {
  const std::string base = "Boards\\" + Game.BoardName;
  const std::string language = base + ".cr" + std::to_string(LanguageNumber);
  ReadScreenLayout(TMetricsFile(DataFileExists(language) ? language : base + ".crd"));
}

void ApplyTileSetAdjustments() {
  const std::string name = TileSetMetricsName(Game.TileSetName);
  if (!DataFileExists(name)) return;
  const TMetricsFile f(name);
  BoardOrigin = {f.Adjusted<std::int16_t>(BoardOrigin.X, 42),
                 f.Adjusted<std::int16_t>(BoardOrigin.Y, 43)};
  ViewSlotA = {f.Adjusted<std::uint16_t>(ViewSlotA.X, 45),
               f.Adjusted<std::uint16_t>(ViewSlotA.Y, 46)};
  ViewSlotB = {f.Adjusted<std::uint16_t>(ViewSlotB.X, 47),
               f.Adjusted<std::uint16_t>(ViewSlotB.Y, 48)};
}

void LoadBoardLanguageImages(const std::string& name) {
  if (!BoardImage) throw EPlatformError("the board's language pictures need a loaded board");
  const std::string board = "Boards\\" + name, n = std::to_string(LanguageNumber);
  LoadImageFile(
      FirstExisting({board + "N_" + n + ".Q7B", board + "N_" + n + ".Q7G", board + "N.Q7B",
                     "Boards\\DefaultN_L" + n + ".Q7B", "Boards\\DefaultN_L" + n + ".Q7G",
                     board + "N.Q7G", "Boards\\DefaultN.Q7G", "Boards\\DefaultN.Q7B"}),
      GlyphSheet, true, false);
  LoadImageFile(FirstExisting({board + "_L" + n + ".Q7G", "Boards\\Default_L" + n + ".Q7G"}),
                Scratch, false, false);
  BoardImage->Draw(0, 0, *Scratch);
  LoadImageFile(
      FirstExisting({board + "B_L" + n + ".Q7G", board + "B_L" + n + ".Q7B",
                     "Boards\\DefaultB_L" + n + ".Q7G", "Boards\\DefaultB_L" + n + ".Q7B"}),
      ButtonSheet, false, false);
  PaintButtons();
}

void SwitchBoardLanguage() {
  ReadBoardLayout();
  ApplyTileSetAdjustments();
  LoadBoardLanguageImages(Game.BoardName);
}

void ReleaseImages() {
  for (std::unique_ptr<TBitmap32>* picture :
       {&FaceSheet, &SymbolSheet, &TileFrames, &CornerFrames, &HoverFrames, &PreviewBack,
        &BoardImage, &GlyphSheet, &ButtonSheet, &Scratch, &BoardSnapshot, &CoverSnapshot}) {
    picture->reset();
  }
}

THitMetrics TileHitMetrics() {
  return {HalfW, HalfH, LayerDX,       LayerDY,       HitDX,         HitDY,
          HitW,  HitH,  BoardOrigin.X, BoardOrigin.Y, Game.TileStyle};
}
