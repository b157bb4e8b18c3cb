// The game model and every rule operation: the tile table and occupancy grid, layouts, dealing,
// the free-tile rule and board refresh, variants and scoring, records, the last-game file,
// selection, matching, undo, hints and the end of a game. One program-wide instance, `Game`;
// the rules reach sound and drawing only through `Hooks`.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

constexpr int kMaxTiles = 452;
constexpr int kGroups = 34;
constexpr int kVariants = 18;
constexpr int kAssistModes = 3;
constexpr int kMaxNameBytes = 255;

// Application states (the screen mode).
enum : std::uint8_t {
  ModePlaying = 110,
  ModeNewBoard = 120,
  ModeReshuffling = 130,
  ModeGameOver = 140,
  ModePaused = 199,
};

struct TTile {
  std::int8_t X = 0;
  std::int8_t Y = 0;
  std::int8_t Layer = 0;
  std::int8_t Face = 0;   // 1..42 on the board, negated once removed, 0 before the first deal
  std::int8_t Group = 0;  // match group 1..34
  std::uint8_t Free = 0;
  std::uint8_t TopClear = 0;
  std::uint8_t TopPartlyClear = 0;
  std::uint8_t Visible = 0;
  std::uint8_t SideExposed = 0;
  std::uint8_t Playable = 0;
};

struct TCell {
  std::int16_t Tile = 0;  // covering tile, negated once removed, 0 empty
  std::int8_t Quarter =
      0;  // 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right; negated once removed
};

// Columns -1..33, rows -1..19, layers 0..9; the border cells are never written.
constexpr int kGridMinX = -1, kGridMaxX = 33, kGridMinY = -1, kGridMaxY = 19, kGridLayers = 10;

class TGrid {
 public:
  TCell& At(int x, int y, int layer) { return FCells[Index(x, y, layer)]; }
  const TCell& At(int x, int y, int layer) const { return FCells[Index(x, y, layer)]; }
  bool Occupied(int x, int y, int layer) const { return At(x, y, layer).Tile > 0; }
  void Clear() { FCells.fill(TCell{}); }

 private:
  static constexpr int kWidth = kGridMaxX - kGridMinX + 1;
  static constexpr int kHeight = kGridMaxY - kGridMinY + 1;
  static std::size_t Index(int x, int y, int layer);
  std::array<TCell, kWidth * kHeight * kGridLayers> FCells{};
};

template <typename T>
struct TPair {
  T First{};
  T Second{};
  bool operator==(const TPair&) const = default;
};

struct TGameModel {
  // Tiles and grid (index 0 is "no tile").
  std::array<TTile, kMaxTiles + 1> Tiles{};
  std::uint16_t TileCount = 0;
  TGrid Grid;

  // Layout bounds and settings.
  std::uint8_t MaxLayer = 0;
  std::int8_t MinX = 127, MaxX = -1, MinY = 127, MaxY = -1;
  std::uint8_t MinStartMoves = 0;

  // Derived counts of the board refresh; GroupTiles[slot 1..4][group 1..34].
  std::array<std::uint16_t, kGroups + 1> GroupCount{};
  std::array<std::array<std::uint16_t, kGroups + 1>, 5> GroupTiles{};
  std::uint16_t MovesAvailable = 0;
  std::uint16_t TilesLeft = 0;
  std::array<std::uint8_t, kMaxTiles + 1> ChangeSnapshot{};
  std::uint16_t ChangedCount = 0;
  std::array<std::uint16_t, kMaxTiles> ChangedTiles{};

  // Undo history, entries 1..452.
  std::array<std::uint16_t, kMaxTiles + 1> HistFirst{}, HistSecond{};
  std::array<std::int32_t, kMaxTiles + 1> HistScore{};
  std::uint16_t MoveCount = 0;

  // Selection, hints, pointer and the hand-offs to the drawing.
  TPair<std::uint16_t> Selection;
  std::uint16_t PrevSelection = 0;
  TPair<std::uint16_t> Hint, PrevHint;
  bool NoPartner = false;
  std::uint16_t HoverTile = 0, PrevHoverTile = 0;
  std::uint32_t HoverChangedAt = 0;
  TPair<std::uint16_t> RemovedPair, RestoredPair;
  TPair<std::int16_t> ExitDir;
  std::uint16_t SpeedLabelTile = 0;
  std::int16_t PointerX = -1, PointerY = -1;
  // The tile the keyboard's focus is on (game/keyboard_focus.h); 0 until a key moves it.
  std::uint16_t FocusTile = 0;

  // Score and clocks.
  std::int32_t Score = 0, DisplayedScore = 0;
  std::uint32_t GameClock = 255;
  std::uint32_t GameStartedAt = 0, Deadline = 0, LastActionAt = 0, HintShownAt = 0, LastMatchAt = 0,
                SettleAt = 0, SpeedShownAt = 0, ScoreTickAt = 0, GameEndedAt = 0, AnimStartedAt = 0,
                PausedAt = 0;
  std::uint8_t ScreenMode = ModePaused;
  // What the clock and the time bar showed last (the panel's caches that the ticks read).
  std::uint16_t ShownSecond = 60000;
  std::uint8_t ShownPercent = 255;
  // The reshuffle timeline: whether this reshuffle has redistributed the faces yet.
  bool ReshuffleDone = false;

  // Variant settings.
  std::uint8_t VariantCode = 0;
  std::uint8_t Level = 0;
  bool SumTen = false, HiddenFaces = false, AutoHint = false, StuckWarning = false;
  std::uint8_t HintsAllowed = 4, ShufflesAllowed = 4;
  std::uint8_t BonusNormal = 0, BonusSpeed = 0, BonusSuperSpeed = 0;
  std::uint16_t TimeBudget = 120;
  std::uint8_t HintTimeCost = 100, ShuffleTimeCost = 100, UndoTimeCost = 100;
  std::uint8_t HintsLeft = 0, ShufflesLeft = 0;
  bool ShowFreeTiles = false, ShowPlayableTiles = true;
  std::uint8_t AssistMode = 2, RecordViewAssist = 0;
  bool Timed() const { return BonusNormal != 0; }

  // Records of the layout in play and of the layout the game menu shows: [variant][assist mode].
  std::array<std::array<std::uint16_t, kAssistModes>, kVariants> RecordScores{}, ShownScores{};
  // Strings start empty on their own; an explicit {} here crashes clang 14.
  std::array<std::array<std::string, kAssistModes>, kVariants> RecordNames, ShownNames;
  std::string RecordsLayout;  // the layout whose records RecordScores holds
  bool NewRecord = false;

  // Names in use.
  std::string LayoutName, TileSetName, BoardName, MusicName, PlayerName;
  std::uint8_t TileStyle = 0;

  // Shell settings that the rules read.
  bool FewerAnimations = false, NoAnimations = false;
  // The solver's options: new games and reshuffles proven winnable, hints that keep the board
  // winnable; and a word when a move has made a winnable board unwinnable.
  bool WinnableDeals = false, WinnabilityWatch = false;
  // The number of moves after which the board was last known winnable; -1 when it never was.
  std::int16_t LastWinnableMove = -1;
};

extern TGameModel Game;

// The name of a player who gave none.
constexpr std::string_view kDefaultPlayerName = "John Doe";

// What the rules ask of sound and drawing; the shell installs them, tests record them. Unset
// hooks do nothing (EffectPlaying then answers false).
struct TRuleHooks {
  std::function<void(std::string_view)> PlayEffect;
  std::function<void(std::string_view)> StopEffect;
  std::function<bool(std::string_view)> EffectPlaying;
  std::function<void()> PrepareBoardDrawing;       // after a deal
  std::function<void()> StartReshuffleScene;       // the board picture handed to the reshuffle fade
  std::function<void()> RedrawBoard;               // after the faces were redistributed
  std::function<void()> ShowEndScreen;             // the end-of-game picture and plain tile views
  std::function<void(std::uint16_t)> ShowElapsed;  // the clock of an untimed game
  std::function<void(std::uint8_t)> ShowTimeBar;   // the time bar of a timed game
  std::function<void()> ForceCounterRedraw;
  std::function<void()> MarkAllowancesForRedraw;
  std::function<void()> ClearPressedButton;
  std::function<void(bool tileSet, bool board)> ReloadAssets;  // a restored game's tile set / board
  // A damaged file that play goes on without; the message is UTF-8.
  std::function<void(const std::string&)> ReportError;
};

extern TRuleHooks Hooks;

// Game and Hooks back to their start values.
void ResetGameState();

void PlayEffect(std::string_view effect);

// Screen metrics of the hit test, filled in by the tile-set and board loader.
struct THitMetrics {
  int HalfW = 0, HalfH = 0, LayerDX = 0, LayerDY = 0;
  int HitDX = 0, HitDY = 0, HitW = 0, HitH = 0;
  int OriginX = 0, OriginY = 0;
  int Style = 0;  // the tile style: a pointer where its cut corners leave a gap misses the tile
};

// Model and grid.
void ClearGrid();
void PlaceTile(int i);
void RemoveTile(int i);
void PutBackTile(int i);
void RestoreAllTiles();
// Writes the cells of tiles 1..TileCount (by the sign of their faces) and sets the layout bounds.
void PlaceAllTiles();
int GroupOfFace(int face, bool sumTen);
bool TilesMatch(int a, int b);
// The matching rule on groups: identical groups, or under the sum-of-ten rule numbers adding to
// ten.
constexpr bool GroupsMatch(int groupA, int groupB, bool sumTen) {
  return sumTen ? groupA + groupB == 10 : groupA == groupB;
}

// Layouts.
void LoadLayout(const std::string& name);

// Dealing and shuffling.
void BuildFaceList(std::array<std::int8_t, kMaxTiles + 1>& faces);
void NewGame();
void DealTiles();
void Reshuffle();
enum class ReshuffleRequest { Player, Automatic };
void RequestReshuffle(ReshuffleRequest who);
void ResetPlayState(bool full);
void RunReshuffleTimeline();  // one frame of ModeReshuffling
void RunIntroTimeline();      // one frame of ModeNewBoard

// Free-tile rule and board refresh.
void RefreshBoard(bool initial, bool withVisibility = true);
// The free-tile rule on any occupancy, shared by the board refresh and the solver: the four cells
// of the layer above a tile, and the two cells beside each long side on its own layer.
struct TCellPos {
  int X = 0, Y = 0, Layer = 0;
};
struct TFreeRuleCells {
  std::array<TCellPos, 4> Above;
  std::array<TCellPos, 2> Left, Right;
};
TFreeRuleCells FreeRuleCells(int x, int y, int layer);
// A tile is free when nothing lies on any part of it and at least one long side is open.
constexpr bool FreeByRule(bool covered, bool leftOpen, bool rightOpen) {
  return !covered && (leftOpen || rightOpen);
}

// Variants, score, clocks and records.
void SetDefaults();
void ApplyVariant();
void ApplyAssistMode();
std::uint8_t VariantFromOptions(int level, bool timed, bool hiddenFaces, bool sumTen);
void InitialScore();
void AwardRemoval();
void AnimateScore();
void SecondTick();
// The time bar's fill at game-clock time `at`, 0 to 100 % of the 120 s; a timed game ends lost
// when it reaches 0.
std::uint8_t TimeLeftPercent(std::uint32_t at);
void TimeBarTick();
void LoadRecords(const std::string& name, bool inPlay);
void SaveRecords();
void ShiftRunningStamps(std::uint32_t pause);  // a resume: the running stamps move by the pause

// Saved games.
void SaveLastGame();
void RestoreLastGame();

// Selection, matching and undo.
bool HasFreePartner(int tile);  // a free tile of the board could be paired with the tile
void FindHoverTile(const THitMetrics& metrics);
void ClickTile();
void TryMatch();
void Undo();

// Hints and the end of a game.
void FindHint(bool first, bool random);
void RequestHint();
void AutoHintTick();
void StuckWarningTick();
void NoMovesCheck();
void EndGame(bool lost);
