// Tests of the tile-set and board assets: search orders and fallbacks, the metrics and screen
// layout with their ranges, and the static parts painted on the board picture.
#include "render/assets.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>

#include "platform/errors.h"
#include "render/pictures.h"
#include "tests/support/picture_fixture.h"

namespace {

using TLines = std::map<int, std::string>;

// Lines 0 to last: the given values, the rest comments that the reader must skip.
TStringList MetricsLines(int last, const TLines& values) {
  TStringList list;
  // Counting starts at 0, so an entry's index is also the line number that error messages give. A
  // last of 30 makes 31 entries.
  for (int line = 0; line <= last; ++line) {
    const auto v = values.find(line);
    // The filler is neither a number nor a truth value, so a reader that strays onto a line it
    // should skip meets text it cannot convert.
    list.Add(v != values.end() ? v->second : "; comment " + std::to_string(line));
  }
  return list;
}

const TLines kTileSetValues = {
    {1, "0"},   {2, "0"},  {4, "30"}, {5, "38"},  {7, "40"},  {8, "50"},    {10, "4"},
    {11, "-4"}, {16, "2"}, {17, "3"}, {19, "-5"}, {20, "-6"}, {22, "True"}, {24, "5"},
    {25, "7"},  {26, "4"}, {27, "3"}, {28, "0"},  {29, "0"},  {30, "0"},    {31, "1"},
    {32, "1"},  {33, "1"}, {34, "1"}, {35, "1"},  {36, "1"},  {37, "1"},    {39, "2"},
    {40, "2"},  {42, "0"}, {43, "0"}, {45, "0"},  {46, "0"},  {47, "0"},    {48, "0"}};

// Every line the screen-layout reader reads.
std::set<int> BoardLines() {
  std::set<int> lines;
  for (const auto& [first, last] : std::initializer_list<std::pair<int, int>>{{1, 4},
                                                                              {8, 9},
                                                                              {11, 18},
                                                                              {20, 24},
                                                                              {26, 73},
                                                                              {75, 86},
                                                                              {88, 95},
                                                                              {97, 112},
                                                                              {114, 145},
                                                                              {147, 148},
                                                                              {150, 157},
                                                                              {159, 160},
                                                                              {162, 165},
                                                                              {167, 182},
                                                                              {184, 186}}) {
    for (int line = first; line <= last; ++line) lines.insert(line);
  }
  return lines;
}

// The base is taken by value, so the shared constant stays as it is. A change replaces the line of
// the same number or adds a new one.
TLines With(TLines base, const TLines& changes) {
  for (const auto& [line, text] : changes) base[line] = text;
  return base;
}

TLines BoardValues(const TLines& changes = {}) {
  TLines values;
  for (const int line : BoardLines()) values[line] = "0";
  return With(values, changes);
}

}  // namespace

// Each test starts with a small but complete set of files: one tile set, one board and the default
// pictures that others fall back on. The pictures differ in width, colour or grey level, so a test
// can tell from the loaded picture which file it came from. A new default should keep such a
// distinguishing mark.
class AssetsTest : public PictureFolderTest {
 protected:
  void SetUp() override {
    PictureFolderTest::SetUp();
    WriteTileSet("MahJongg");
    WritePicture("TileSets\\DefaultF.Q7B", PatternBitmap(100, 6));
    // The grey level of a mask ends up as the alpha of the frames. With 100 for style 0 and 200
    // for style 2, one pixel's alpha tells which default mask was taken.
    WritePicture("TileSets\\Default0FA.Q7B", Grey(100, 6, 100));
    WritePicture("TileSets\\Default2FA.Q7B", Grey(100, 6, 200));
    WritePicture("TileSets\\DefaultB.Q7B", SolidBitmap(40, 5, Color32(255, 0, 255)));
    WriteMasked("TileSets\\DefaultC.Q7B", 30);
    WritePicture("TileSets\\DefaultP.Q7B", SolidBitmap(4, 3, Color32(9, 8, 7)));
    WritePicture("Graphics\\Preview.Q7G", SolidBitmap(70, 20, Color32(0, 0, 0)));
    WriteBoard("Purple");
    WriteMasked("Boards\\DefaultN.Q7B", 18);
    // Both languages get a nearly white panel, so that a black one written by a test stands out
    // clearly on the board.
    for (const std::string n : {"0", "1"}) {
      WritePicture("Boards\\Default_L" + n + ".Q7G", SolidBitmap(16, 8, Color32(250, 250, 250)));
      WritePicture("Boards\\DefaultB_L" + n + ".Q7B", PatternBitmap(18, 20));
    }
  }

  static TBitmap32 Grey(int width, int height, std::uint8_t level) {
    return SolidBitmap(width, height, Color32(level, level, level));
  }
  // A picture of the given width with its derived mask.
  static void WriteMasked(const std::string& name, int width) {
    // The mask is fully white, which leaves the picture opaque. Only the width varies, as it
    // serves to identify the file.
    WritePicture(name, SolidBitmap(width, 8, Color32(1, 2, 3)));
    WritePicture(DerivedMaskName(name), Grey(width, 8, 255));
  }
  // Frames, corners, hover frames, mini tile and preview background are not written here, so a set
  // made this way takes the defaults for them until a test adds its own.
  static void WriteTileSet(const std::string& name, const TLines& changes = {}) {
    SaveScrambledList("TileSets\\" + name + ".crd", DataFileSeed,
                      MetricsLines(48, With(kTileSetValues, changes)));
    WritePicture("TileSets\\" + name + ".Q7G", SolidBitmap(60, 60, Color32(90, 90, 90)));
    WriteMasked("TileSets\\" + name + "Symb.Q7G", 16);
  }
  // A smaller last cuts the file off after that line, which is how the tests make layouts that are
  // too short.
  static void WriteLayout(const std::string& file, const TLines& values, int last = 186) {
    SaveScrambledList(file, DataFileSeed, MetricsLines(last, values));
  }
  static void WriteBoard(const std::string& name, const TLines& changes = {}) {
    WritePicture("Boards\\" + name + ".Q7G", PatternBitmap(120, 90));
    WriteLayout("Boards\\" + name + ".crd", BoardValues(changes));
  }
  // The tile set must come first: loading the board adds the set's adjustments to the layout and
  // paints the slot frames from the set's pictures.
  static void LoadBoth(const std::string& tileSet = "MahJongg",
                       const std::string& board = "Purple") {
    LoadTileSet(tileSet);
    LoadBoard(board);
  }
};

// Runs f, expects an error of type E whose message names the file and the line.
template <typename E, typename F>
void ExpectRefused(F f, const std::string& file, int line) {
  // Handlers are tried in order, so the expected type stands before std::exception. The general
  // handler reports an error of the wrong type as a failure of its own, with its message.
  try {
    f();
    ADD_FAILURE() << "no error";
  } catch (const E& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(file), std::string::npos) << message;
    EXPECT_NE(message.find("line " + std::to_string(line)), std::string::npos) << message;
  } catch (const std::exception& e) {
    ADD_FAILURE() << "other error: " << e.what();
  }
}

using AssetsTileSet = AssetsTest;

TEST_F(AssetsTileSet, LoadsMetricsDerivedValuesAndPictures) {
  TPoint previewBox;
  // Loading reports the size of the preview background through this hook. The expected 70 by 20 is
  // that of Graphics\Preview.Q7G, as the set has no background of its own.
  SizePreviewBox = [&](int w, int h) { previewBox = {w, h}; };
  LoadTileSet("MahJongg");
  EXPECT_EQ(Game.TileSetName, "MahJongg");
  EXPECT_EQ(HitW, 30);
  EXPECT_EQ(HitH, 38);
  EXPECT_EQ(FaceW, 40);
  EXPECT_EQ(FaceH, 50);
  // Half sizes come from the face size, 40 / 2 and 50 / 2, not from lines of the file.
  EXPECT_EQ(HalfW, 20);
  EXPECT_EQ(HalfH, 25);
  EXPECT_EQ(LayerDY, -4);
  EXPECT_EQ(HitDX, 2);
  EXPECT_EQ(FrameDX, -5);
  EXPECT_EQ(FrameDY, -6);
  EXPECT_EQ(MiniX, 5);
  EXPECT_EQ(MiniOriginY, 2);
  EXPECT_EQ(DimRows, 250);
  // Frame sizes follow from the picture: a sheet 100 pixels wide holds five frames side by side,
  // 20 pixels each. The corner sheet of 40 pixels gives a width of 10 in the same way.
  EXPECT_EQ(FrameW, 20);
  EXPECT_EQ(FrameH, 6);
  EXPECT_EQ(CornerW, 10);
  EXPECT_EQ(CornerH, 5);
  EXPECT_EQ(previewBox, (TPoint{70, 20}));
  EXPECT_EQ(FaceSheet->DrawMode, dmOpaque);
  for (const auto* blended :
       {&SymbolSheet, &TileFrames, &CornerFrames, &HoverFrames, &PreviewBack}) {
    EXPECT_EQ((*blended)->DrawMode, dmBlend);
  }
}

TEST_F(AssetsTileSet, HalfStepsRoundTowardsZero) {
  // Negative odd sizes matter here: -3 must give -1, where an arithmetic shift to the right would
  // give -2. The values -128 and 127 are the ends of the signed byte range.
  for (const auto& [faceW, halfW] : {std::pair{41, 20}, {-3, -1}, {-128, -64}, {127, 63}}) {
    WriteTileSet("MahJongg", {{7, std::to_string(faceW)}});
    LoadTileSet("MahJongg");
    EXPECT_EQ(HalfW, halfW) << faceW;
  }
}

TEST_F(AssetsTileSet, OfTwoDamagedPicturesTheFirstIsReported) {
  WriteTileSet("Cracked");
  for (const std::string name : {"TileSets\\Cracked.Q7G", "TileSets\\CrackedSymb.Q7G"}) {
    // The junk is stored the same way as real files, so reading the file works and only decoding
    // it as a picture fails.
    TMemoryStream junk(std::vector<std::uint8_t>(64, 0x5A));
    SaveScrambledStream(name, DataFileSeed, junk);
  }
  try {
    LoadTileSet("Cracked");
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    const std::string message = e.what();
    // "Cracked.Q7G" is not contained in "CrackedSymb.Q7G", so the two searches cannot be satisfied
    // by the same name.
    EXPECT_NE(message.find("Cracked.Q7G"), std::string::npos) << message;
    EXPECT_EQ(message.find("CrackedSymb"), std::string::npos) << message;
  }
}

TEST_F(AssetsTileSet, MissingSetLoadsMahJongg) {
  LoadTileSet("Nowhere");
  // The stored name changes along with the pictures, so the game afterwards holds the name of the
  // set really loaded.
  EXPECT_EQ(Game.TileSetName, "MahJongg");
  EXPECT_EQ(FaceSheet->Width(), 60);
}

// An expected alpha of 50 stands for the set's own mask, 100 for the default mask of style 0 and
// 200 for that of style 2.
struct TFramesCase {
  bool OwnPicture;
  int OwnMaskStyle;  // the style of the set's own mask, -1 for none
  std::uint8_t TileStyle;
  bool ExpectOwnPicture;
  int ExpectAlpha;
};
void PrintTo(const TFramesCase& c, std::ostream* os) {
  *os << (c.OwnPicture ? "own" : "default") << " frames, own mask " << c.OwnMaskStyle << ", style "
      << int{c.TileStyle};
}

class AssetsTileFrames : public AssetsTest, public ::testing::WithParamInterface<TFramesCase> {};

TEST_P(AssetsTileFrames, PictureAndMaskFollowTheSearchOrder) {
  const TFramesCase& c = GetParam();
  WriteTileSet("Jade");
  if (c.OwnPicture) WritePicture("TileSets\\JadeF.Q7B", SolidBitmap(100, 6, Color32(10, 20, 30)));
  if (c.OwnMaskStyle >= 0) {
    WritePicture("TileSets\\Jade" + std::to_string(c.OwnMaskStyle) + "FA.Q7B", Grey(100, 6, 50));
  }
  // The mask is chosen while the set loads, so the style has to be set before the call.
  Game.TileStyle = c.TileStyle;
  LoadTileSet("Jade");
  // One pixel answers both questions: its colour shows which picture was loaded and its alpha
  // which mask. The colour is compared without the top byte, because that byte holds the alpha.
  const TColor32 pixel = TileFrames->Pixel(3, 2);
  EXPECT_EQ(
      pixel & 0xFFFFFF,
      (c.ExpectOwnPicture ? Color32(10, 20, 30) : PatternBitmap(100, 6).Pixel(3, 2)) & 0xFFFFFF);
  EXPECT_EQ(AlphaOf(pixel), c.ExpectAlpha);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssetsTileFrames,
                         ::testing::Values(TFramesCase{true, 2, 2, true, 50},
                                           // no style-2 mask of its own: the default one
                                           TFramesCase{true, 0, 2, true, 200},
                                           TFramesCase{true, 0, 0, true, 50},
                                           // without its picture its own mask is not used
                                           TFramesCase{false, 2, 2, false, 200},
                                           TFramesCase{false, -1, 0, false, 100}));

TEST_F(AssetsTileSet, OwnPicturesComeBeforeTheDefaults) {
  WriteTileSet("Jade");
  LoadTileSet("Jade");
  EXPECT_EQ(CornerFrames->Width(), 40);
  EXPECT_EQ(HoverFrames->Width(), 30);
  EXPECT_EQ(PreviewBack->Width(), 70);
  EXPECT_EQ(FaceSheet->Pixel(MiniX, MiniY), Color32(9, 8, 7));

  // The background is replaced in two steps. With only the Q7G file present its width of 72 is
  // found, and once the Q7B file of width 71 exists below, that one wins although the Q7G file is
  // still there.
  WritePicture("Boards\\JadeP.Q7G", SolidBitmap(72, 20, 0));
  LoadTileSet("Jade");
  EXPECT_EQ(PreviewBack->Width(), 72);

  WritePicture("TileSets\\JadeB.Q7B", SolidBitmap(80, 5, 0));
  WriteMasked("TileSets\\JadeE.Q7B", 44);
  WritePicture("Boards\\JadeP.Q7B", SolidBitmap(71, 20, 0));
  WritePicture("TileSets\\JadeP.Q7B", SolidBitmap(4, 3, Color32(1, 1, 1)));
  LoadTileSet("Jade");
  EXPECT_EQ(CornerFrames->Width(), 80);
  EXPECT_EQ(HoverFrames->Width(), 44);
  EXPECT_EQ(PreviewBack->Width(), 71);
  EXPECT_EQ(FaceSheet->Pixel(MiniX, MiniY), Color32(1, 1, 1));
}

TEST_F(AssetsTileSet, MiniTileIsPastedAndKeyColourTurnsTransparentInAnOpaqueSheet) {
  TBitmap32 mini = SolidBitmap(4, 3, Color32(9, 8, 7));
  // One pixel of the mini tile gets the key colour, at an offset of (1, 1) so that its place on
  // the sheet can be told from the pasted corner.
  mini.SetPixel(1, 1, KeyColour);
  WritePicture("TileSets\\DefaultP.Q7B", mini);
  LoadTileSet("MahJongg");
  EXPECT_EQ(FaceSheet->Pixel(MiniX, MiniY), Color32(9, 8, 7));
  // The pixel keeps its colour and loses only its alpha. The sheet as a whole still draws opaque,
  // as checked at the end.
  EXPECT_EQ(FaceSheet->Pixel(MiniX + 1, MiniY + 1), Color32(255, 0, 255, 0));
  EXPECT_EQ(AlphaOf(FaceSheet->Pixel(40, 40)), 255);
  EXPECT_EQ(FaceSheet->DrawMode, dmOpaque);
}

struct TBadLine {
  int Line;
  const char* Text;
};
void PrintTo(const TBadLine& c, std::ostream* os) {
  *os << "line " << c.Line << " '" << c.Text << "'";
}

class AssetsTileSetMetrics : public AssetsTest, public ::testing::WithParamInterface<TBadLine> {};

TEST_P(AssetsTileSetMetrics, BadLineIsRefusedNamingFileAndLine) {
  // Every other line stays valid, so the changed one alone can cause the refusal. The cases
  // include values one step outside a range, such as 128 and -129 for a signed byte or 32768 for a
  // signed 16-bit number, besides text, an empty line and a fraction.
  WriteTileSet("Bad", {{GetParam().Line, GetParam().Text}});
  ExpectRefused<EPlatformError>([] { LoadTileSet("Bad"); }, "TileSets\\Bad.crd", GetParam().Line);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssetsTileSetMetrics,
                         ::testing::Values(TBadLine{4, "128"}, TBadLine{5, "-129"},
                                           TBadLine{24, "32768"}, TBadLine{8, "ten"},
                                           TBadLine{22, "maybe"}, TBadLine{1, ""},
                                           TBadLine{40, "1.5"}));

TEST_F(AssetsTileSet, ShortMetricsFileFailsAtItsFirstMissingLineKeepingEarlierValues) {
  WriteTileSet("Short");
  // Only the metrics are replaced, and the pictures of the set remain. The entries run from 0 to
  // 30, so reading fails at 31, with the list's index error rather than the error for a bad value.
  SaveScrambledList("TileSets\\Short.crd", DataFileSeed,
                    MetricsLines(30, With(kTileSetValues, {{4, "12"}})));
  ExpectRefused<EListIndexError>([] { LoadTileSet("Short"); }, "TileSets\\Short.crd", 31);
  EXPECT_EQ(HitW, 12);
}

using AssetsBoard = AssetsTest;

TEST_F(AssetsBoard, ScreenLayoutValuesWithTheTileSetAdjustments) {
  WriteTileSet("MahJongg", {{42, "7"}, {43, "-5"}, {45, "1"}, {46, "2"}, {47, "3"}, {48, "4"}});
  WriteBoard(
      "Purple",
      {{1, "100"},   {2, "200"},  {3, "150"},  {4, "200"},  {8, "-20"},  {9, "30"},    {11, "1"},
       {12, "2"},    {13, "30"},  {14, "12"},  {24, "128"}, {30, "10"},  {31, "20"},   {32, "7"},
       {33, "9"},    {97, "5"},   {98, "6"},   {99, "7"},   {100, "8"},  {114, "600"}, {115, "10"},
       {116, "650"}, {117, "40"}, {150, "0"},  {151, "50"}, {152, "20"}, {153, "10"},  {154, "8"},
       {155, "3"},   {156, "12"}, {157, "10"}, {162, "0"},  {163, "80"}, {164, "100"}, {165, "4"},
       {184, "-1"},  {186, "3"}});
  LoadBoth();
  EXPECT_EQ(Game.BoardName, "Purple");
  EXPECT_EQ(ViewSlotA, (TPoint{101, 202}));
  EXPECT_EQ(ViewSlotB, (TPoint{153, 204}));
  EXPECT_EQ(BoardOrigin, (TPoint{-13, 25}));
  EXPECT_EQ(SpeedLabelRect, (TRect{1, 2, 30, 12}));
  EXPECT_EQ(MenuDimAlpha, 128);
  EXPECT_EQ(DigitRects[1], (TRect{10, 20, 17, 29}));
  EXPECT_EQ(CounterBack[0], (TRect{5, 6, 12, 14}));
  EXPECT_EQ(ButtonRects[1], (TRect{600, 10, 650, 40}));
  EXPECT_EQ(ButtonStrip, (TCellStrip{0, 50, 20, 10}));
  EXPECT_EQ(IndicatorCell, (TRect{8, 3, 20, 13}));
  EXPECT_EQ(TimeBarSrc, (TCellStrip{0, 80, 108, 7}));
  EXPECT_EQ(DigitGap, -1);
  EXPECT_EQ(ColonGap, 3);

  // Hit testing gets its values from both files: sizes and offsets from the tile set, and the
  // origin from the board after the adjustment.
  const THitMetrics m = TileHitMetrics();
  EXPECT_EQ(m.HalfW, 20);
  EXPECT_EQ(m.HalfH, 25);
  EXPECT_EQ(m.LayerDX, 4);
  EXPECT_EQ(m.HitDY, 3);
  EXPECT_EQ(m.HitW, 30);
  EXPECT_EQ(m.HitH, 38);
  EXPECT_EQ(m.OriginX, -13);
  EXPECT_EQ(m.OriginY, 25);
}

TEST_F(AssetsBoard, LanguageLayoutFileIsUsedWhenItExists) {
  WriteBoard("Purple", {{24, "128"}});
  WriteLayout("Boards\\Purple.cr1", BoardValues({{24, "77"}}));
  WriteBoard("Plain", {{24, "128"}});
  // The language decides which layout file is looked for, so it is set before loading. Purple has
  // a cr1 file and gives 77, while Plain has none and falls back to its crd file with 128.
  LanguageNumber = 1;
  LoadBoth();
  EXPECT_EQ(MenuDimAlpha, 77);
  LoadBoard("Plain");
  EXPECT_EQ(MenuDimAlpha, 128);
}

TEST_F(AssetsBoard, MissingBoardLoadsPurple) {
  LoadBoth("MahJongg", "Nowhere");
  EXPECT_EQ(Game.BoardName, "Purple");
  EXPECT_EQ(BoardImage->Width(), 120);
}

// The tile set and the board loaded together, the board's picture beside the tile set: what the
// two calls one after the other leave, fallbacks and a board picture that cannot be read included.
struct TTogetherCase {
  const char* Name;
  const char* TileSet;
  const char* Board;
};
void PrintTo(const TTogetherCase& c, std::ostream* os) { *os << c.Name; }

class AssetsTogether : public AssetsTest, public ::testing::WithParamInterface<TTogetherCase> {
 protected:
  // The results lie in global state that is reset between the two runs, so everything to be
  // compared is copied out, the pixels too.
  struct TLoaded {
    std::string TileSetName, BoardName, Error;
    std::vector<TColor32> BoardPixels;
    TPoint ViewSlot, Origin;
  };
  // A plain function pointer accepts both LoadTileSetAndBoard and a lambda without captures, so
  // both ways run through the same steps.
  static TLoaded Loaded(void (*load)(const std::string&, const std::string&)) {
    TLoaded loaded;
    try {
      load(GetParam().TileSet, GetParam().Board);
    } catch (const std::exception& e) {
      // A failure is recorded rather than passed on, so the state left behind by a failed load is
      // compared as well.
      loaded.Error = e.what();
    }
    loaded.TileSetName = Game.TileSetName;
    loaded.BoardName = Game.BoardName;
    // There may be no board picture after a failed load, in which case the pixel list stays empty.
    if (BoardImage)
      loaded.BoardPixels.assign(BoardImage->Bits(),
                                BoardImage->Bits() + BoardImage->Width() * BoardImage->Height());
    loaded.ViewSlot = ViewSlotA;
    loaded.Origin = BoardOrigin;
    return loaded;
  }
};

TEST_P(AssetsTogether, LeavesWhatTheTwoCallsLeave) {
  WriteTileSet("Jade", {{42, "7"}, {45, "1"}});
  WriteBoard("Green", {{1, "100"}, {2, "200"}});
  // The bytes begin like a JPEG file and then break off, so the picture is found but cannot be
  // decoded. Its layout is valid, which leaves the picture as the only cause of failure.
  WriteRaw("Boards\\Broken.Q7G", {0xFF, 0xD8, 0xFF, 0x00});
  WriteLayout("Boards\\Broken.crd", BoardValues({}));
  const TLoaded apart = Loaded([](const std::string& tileSet, const std::string& board) {
    LoadTileSet(tileSet);
    LoadBoard(board);
  });
  // Without both resets the second run could pass on what the first one left behind.
  ResetRenderState();
  ResetGameState();
  const TLoaded together = Loaded(LoadTileSetAndBoard);
  // Two equal errors would satisfy the comparison below, so this makes sure that only the broken
  // board fails at all.
  EXPECT_EQ(together.Error.empty(), std::string(GetParam().Board) != "Broken") << together.Error;
  EXPECT_EQ(together.Error, apart.Error);
  EXPECT_EQ(together.TileSetName, apart.TileSetName);
  EXPECT_EQ(together.BoardName, apart.BoardName);
  EXPECT_EQ(together.BoardPixels, apart.BoardPixels);
  EXPECT_EQ(together.ViewSlot, apart.ViewSlot);
  EXPECT_EQ(together.Origin, apart.Origin);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetsTogether,
    ::testing::Values(TTogetherCase{"OwnSetAndBoard", "Jade", "Green"},
                      TTogetherCase{"MissingOnesFallBack", "Nowhere", "Nowhere"},
                      TTogetherCase{"BoardPictureThatCannotBeRead", "Jade", "Broken"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TGlyphCase {
  std::set<int> Present;  // indices into the search list below
  int ExpectWidth;
};
void PrintTo(const TGlyphCase& c, std::ostream* os) { *os << c.Present.size() << " files"; }

class AssetsGlyphSheet : public AssetsTest, public ::testing::WithParamInterface<TGlyphCase> {};

TEST_P(AssetsGlyphSheet, FirstExistingFileOfTheSearchOrder) {
  const std::string files[7] = {"Boards\\GreenN_0.Q7B",    "Boards\\GreenN_0.Q7G",
                                "Boards\\GreenN.Q7B",      "Boards\\DefaultN_L0.Q7B",
                                "Boards\\DefaultN_L0.Q7G", "Boards\\GreenN.Q7G",
                                "Boards\\DefaultN.Q7G"};
  // The width tells the file's place in the search order: index 0 is 11 wide and index 6 is 17.
  // The expected width is therefore 11 plus the lowest index present, or the 18 of the fixture's
  // DefaultN.Q7B when there is none.
  for (const int i : GetParam().Present) WriteMasked(files[i], 11 + i);
  WriteBoard("Green");
  LoadBoth("MahJongg", "Green");
  EXPECT_EQ(GlyphSheet->Width(), GetParam().ExpectWidth);
  EXPECT_EQ(GlyphSheet->DrawMode, dmBlend);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssetsGlyphSheet,
                         ::testing::Values(TGlyphCase{{0, 1, 2, 3, 4, 5, 6}, 11},
                                           TGlyphCase{{1, 2, 3, 4, 5, 6}, 12},
                                           TGlyphCase{{2, 3, 4, 5, 6}, 13},
                                           TGlyphCase{{3, 4, 5, 6}, 14},
                                           // the defaults with the language come before
                                           // the board's own JPEG sheet
                                           TGlyphCase{{4, 5, 6}, 15}, TGlyphCase{{5, 6}, 16},
                                           TGlyphCase{{6}, 17}, TGlyphCase{{}, 18}));

TEST_F(AssetsBoard, ButtonSheetAndPanelFallBackToTheDefaults) {
  WriteBoard("Green");
  WritePicture("Boards\\GreenB_L0.Q7B", SolidBitmap(25, 20, 0));
  LoadBoth("MahJongg", "Green");
  EXPECT_EQ(ButtonSheet->Width(), 25);
  // For button sheets the Q7G file comes before the Q7B one, so the width goes from 25 to 26
  // although both exist.
  WritePicture("Boards\\GreenB_L0.Q7G", SolidBitmap(26, 20, 0));
  WritePicture("Boards\\Green_L0.Q7G", SolidBitmap(4, 4, Color32(0, 0, 0)));
  LoadBoard("Green");
  EXPECT_EQ(ButtonSheet->Width(), 26);
  // JPEG does not keep colours exactly, so the black and the nearly white panel are told apart by
  // bounds instead of equal values.
  EXPECT_LT(RedOf(BoardImage->Pixel(1, 1)), 5);
  LoadBoard("Purple");
  EXPECT_EQ(ButtonSheet->Width(), 18);
  EXPECT_GT(RedOf(BoardImage->Pixel(1, 1)), 245);
}

struct TSlotCase {
  TPoint A, B;
};
void PrintTo(const TSlotCase& c, std::ostream* os) {
  *os << "A " << c.A.X << "," << c.A.Y << " B " << c.B.X << "," << c.B.Y;
}

class AssetsBoardPainting : public AssetsTest, public ::testing::WithParamInterface<TSlotCase> {};

// The board picture after loading: the slot frames (right-hand slot first, bodies before rims),
// the language panel, then the five buttons in their normal state.
TEST_P(AssetsBoardPainting, SlotsPanelAndButtonsArePaintedInOrder) {
  const TSlotCase& c = GetParam();
  TLines layout = {{1, std::to_string(c.A.X)},
                   {2, std::to_string(c.A.Y)},
                   {3, std::to_string(c.B.X)},
                   {4, std::to_string(c.B.Y)},
                   {150, "0"},
                   {151, "0"},
                   {152, "6"},
                   {153, "4"}};
  // Each button takes four layout lines, starting with left and top. Button 1 uses 114 and 115 and
  // sits at x 67, button 5 uses 130 and 131 and sits at x 95.
  for (int i = 1; i <= 5; ++i) {
    layout[114 + 4 * (i - 1)] = std::to_string(60 + 7 * i);
    layout[115 + 4 * (i - 1)] = "70";
  }
  WriteBoard("Purple", layout);
  LoadBoth();

  // The expected picture is put together by hand from the same files, step by step in the required
  // order.
  std::unique_ptr<TBitmap32> expected, frames, panel, buttons;
  LoadImageFile("Boards\\Purple.Q7G", expected, false, false);
  LoadImageFile("TileSets\\DefaultF.Q7B", frames, true, false, "TileSets\\Default0FA.Q7B");
  // The comparison is strict, so with equal x the first slot is painted first.
  const bool bFirst = c.B.X > c.A.X;
  // Frame 0 is the body and frame 4 the rim. Both bodies go down before either rim, so a body
  // never covers the neighbour's rim. The frames are 20 wide and the slots at most 10 apart, so
  // they overlap and a different order would change the pixels.
  for (const int frame : {0, 4}) {
    for (const TPoint slot : {bFirst ? c.B : c.A, bFirst ? c.A : c.B}) {
      expected->Draw(slot.X - 5, slot.Y - 6, TRect{frame * 20, 0, frame * 20 + 20, 6}, *frames);
    }
  }
  LoadImageFile("Boards\\Default_L0.Q7G", panel, false, false);
  expected->Draw(0, 0, *panel);
  LoadImageFile("Boards\\DefaultB_L0.Q7B", buttons, false, false);
  for (int i = 1; i <= 5; ++i) {
    // The sheet holds one row of 4 pixels per button, so button 5 takes rows 16 to 20 and uses up
    // its height of 20.
    expected->Draw(60 + 7 * i, 70, TRect{0, (i - 1) * 4, 6, i * 4}, *buttons);
  }
  for (int y = 0; y < expected->Height(); ++y) {
    for (int x = 0; x < expected->Width(); ++x) {
      // ASSERT ends the test at the first differing pixel instead of reporting thousands of them.
      ASSERT_EQ(BoardImage->Pixel(x, y), expected->Pixel(x, y)) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AssetsBoardPainting,
                         ::testing::Values(TSlotCase{{50, 40}, {40, 42}},
                                           TSlotCase{{40, 40}, {50, 42}},
                                           // same x: ViewSlotA first
                                           TSlotCase{{45, 40}, {45, 43}}));

TEST_F(AssetsBoard, LanguageSwitchKeepsTheTileSetAdjustments) {
  WriteTileSet("MahJongg", {{42, "7"}, {43, "-5"}});
  WriteBoard("Purple", {{8, "10"}, {9, "20"}});
  WriteLayout("Boards\\Purple.cr1", BoardValues({{8, "30"}, {9, "40"}}));
  WriteMasked("Boards\\DefaultN_L1.Q7B", 19);
  WritePicture("Boards\\Default_L1.Q7G", SolidBitmap(16, 8, Color32(0, 0, 0)));
  LoadBoth();
  EXPECT_EQ(BoardOrigin, (TPoint{17, 15}));
  LanguageNumber = 1;
  SwitchBoardLanguage();
  // The adjustments are added to the new layout's own values, 30 + 7 and 40 - 5, and not to the
  // origin in use before. The tile set is not loaded again for this.
  EXPECT_EQ(BoardOrigin, (TPoint{37, 35}));
  EXPECT_EQ(TileHitMetrics().OriginX, 37);
  EXPECT_EQ(GlyphSheet->Width(), 19);
  EXPECT_LT(RedOf(BoardImage->Pixel(2, 2)), 5);
}

class AssetsBoardLayout : public AssetsTest, public ::testing::WithParamInterface<TLines> {};

// The last line of the case is the one that must be named.
TEST_P(AssetsBoardLayout, BadValueIsRefusedNamingFileAndLine) {
  WriteBoard("Purple", GetParam());
  LoadTileSet("MahJongg");
  ExpectRefused<EPlatformError>([] { LoadBoard("Purple"); }, "Boards\\Purple.crd",
                                GetParam().rbegin()->first);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssetsBoardLayout,
                         ::testing::Values(TLines{{24, "256"}}, TLines{{1, "-1"}},
                                           TLines{{8, "32768"}}, TLines{{100, "x"}},
                                           TLines{{13, "300"}},
                                           // right = left + width beyond 16-bit unsigned
                                           TLines{{26, "65530"}, {28, "10"}},
                                           // time-bar segment width from lines 154 and 164
                                           TLines{{154, "8"}, {164, "32767"}}));

TEST_F(AssetsBoard, MissingOrShortLayoutFileIsRefused) {
  WritePicture("Boards\\Lonely.Q7G", PatternBitmap(10, 10));
  LoadTileSet("MahJongg");
  // The picture exists, so the board does not count as missing and Purple is not loaded in its
  // place. The absent layout file is an error instead.
  EXPECT_THROW(LoadBoard("Lonely"), EFileOpenError);
  WriteLayout("Boards\\Lonely.crd", BoardValues(), 150);
  ExpectRefused<EListIndexError>([] { LoadBoard("Lonely"); }, "Boards\\Lonely.crd", 151);
}

TEST_F(AssetsBoard, AdjustmentOutOfRangeIsRefusedNamingTheTileSetFile) {
  WriteTileSet("MahJongg", {{42, "40000"}});
  // The tile set loads without complaint because 40000 only goes out of range once it is added to
  // a board position. The error therefore comes from LoadBoard but names the tile set's file.
  // Likewise an adjustment of -1 to a slot at 0 gives a negative position.
  LoadTileSet("MahJongg");
  ExpectRefused<ERangeError>([] { LoadBoard("Purple"); }, "TileSets\\MahJongg.crd", 42);
  WriteTileSet("MahJongg", {{46, "-1"}});
  LoadTileSet("MahJongg");
  ExpectRefused<ERangeError>([] { LoadBoard("Purple"); }, "TileSets\\MahJongg.crd", 46);
}

TEST_F(AssetsBoard, ReleaseImagesFreesEveryPicture) {
  LoadBoth();
  // These two are filled by hand so that the check for null below has something to prove for them.
  Scratch = std::make_unique<TBitmap32>();
  BoardSnapshot = std::make_unique<TBitmap32>();
  ReleaseImages();
  for (const auto* picture :
       {&FaceSheet, &SymbolSheet, &TileFrames, &CornerFrames, &HoverFrames, &PreviewBack,
        &BoardImage, &GlyphSheet, &ButtonSheet, &Scratch, &BoardSnapshot, &CoverSnapshot}) {
    EXPECT_EQ(*picture, nullptr);
  }
}
