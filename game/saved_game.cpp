// The last-game file: the game in progress written at close and restored over the fresh deal at
// the next start. A damaged file is checked in full before anything of the model changes.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "game/layout_file.h"
#include "platform/data_folder.h"
#include "platform/number_text.h"
#include "platform/string_list.h"

namespace {

constexpr std::string_view kWriteName = "SAVED\\LASTGAME.SVE";
constexpr std::string_view kReadName = "SAVED\\LastGame.sve";
// Filler for a line whose content is read and dropped. The line itself must stay, or the ones
// after it would be taken for the wrong values.
constexpr std::string_view kPlaceholder = "Platzhalter";
constexpr long long kMaxScore = 65535;  // what a record can hold; no game gets further

// The sign of Face carries the tile's state: negative once removed, positive on the board. Its
// magnitude is the face itself.
struct TSavedTile {
  std::int8_t Face, X, Y, Layer, Group;
};

// First and Second are tile numbers counted from 1, so tile i is found at Tiles[i - 1].
struct TSavedMove {
  std::uint16_t First, Second;
  std::int32_t Score;
};

// Everything the file holds, taken over only once the whole file has been read and checked.
struct TSavedGame {
  std::string TileSetName, BoardName, MusicName, PlayerName, LayoutName;
  std::int32_t Score = 0;
  std::uint8_t ShufflesLeft = 0, HintsLeft = 0, TileStyle = 0;
  std::vector<TSavedTile> Tiles;  // tile i at [i - 1]
  std::vector<TSavedMove> Moves;  // move j at [j - 1]
  bool ShowFreeTiles = false, ShowPlayableTiles = false, NoPartner = false;
  std::uint8_t VariantCode = 0;
  // Not the numbers in the file, which holds elapsed and remaining time; ReadSettingsAndClocks
  // rebuilds both clock readings from them.
  std::uint32_t GameClock = 0, Deadline = 0;
  // Tile numbers, with 0 for none.
  std::uint16_t Selection = 0, Hint1 = 0, Hint2 = 0;
};

// Reads the lines in file order, naming each line in its errors.
class TLineReader {
 public:
  // Keeps a reference, so the list must outlive the reader.
  explicit TLineReader(const TStringList& lines) : FLines(lines) {}

  const std::string& Next(std::string_view what) {
    FWhat = "line " + std::to_string(FNext + 1) + " (" + std::string(what) + ")";
    return FLines.At(FNext++, FWhat);
  }
  std::string Name(std::string_view what) { return Next(what).substr(0, kMaxNameBytes); }
  // The limits are long long so that one signature serves signed bytes as well as the full 32-bit
  // clock values.
  template <typename T>
  T Number(std::string_view what, long long low, long long high) {
    const std::string& line = Next(what);
    return ParseNumber<T>(line, low, high, FWhat);
  }
  bool Flag(std::string_view what) {
    const std::string& line = Next(what);
    return ParseFlag(line, FWhat);
  }

 private:
  const TStringList& FLines;
  std::size_t FNext = 0;
  std::string FWhat;
};

// Throws the type that LoadSavedGame catches, so the reason ends up in its report.
[[noreturn]] void Damaged(const std::string& reason) { throw EPlatformError(reason); }

void ReadTiles(TLineReader& in, std::uint16_t count, TSavedGame& saved) {
  for (int i = 1; i <= count; ++i) {
    const std::string tile = "tile " + std::to_string(i);
    TSavedTile t{};
    t.Face = in.Number<std::int8_t>(tile + " face", -42, 42);
    // Up to 127 is merely what the signed byte holds; CheckConsistency applies the tighter board
    // limits. Refusing negatives here keeps its casts to unsigned bytes exact.
    t.X = in.Number<std::int8_t>(tile + " column", 0, 127);
    t.Y = in.Number<std::int8_t>(tile + " row", 0, 127);
    t.Layer = in.Number<std::int8_t>(tile + " layer", 0, 127);
    t.Group = in.Number<std::int8_t>(tile + " group", 1, kGroups);
    // Zero lies inside the range above but has no sign to tell a removed tile from one on the
    // board.
    if (t.Face == 0) Damaged(tile + " has no face");
    saved.Tiles.push_back(t);
  }
}

void ReadMoves(TLineReader& in, TSavedGame& saved) {
  const int count = static_cast<int>(saved.Tiles.size());
  // A move takes two tiles and no tile may be taken twice, so 144 tiles allow at most 72 moves.
  const auto moves = in.Number<std::uint16_t>("move count", 0, count / 2);
  for (int j = 1; j <= moves; ++j) {
    const std::string move = "move " + std::to_string(j);
    TSavedMove m{};
    // Starting at 1 matters: CheckConsistency looks up Tiles[i - 1] for these numbers without
    // another test.
    m.First = in.Number<std::uint16_t>(move + " first tile", 1, count);
    m.Second = in.Number<std::uint16_t>(move + " second tile", 1, count);
    m.Score = in.Number<std::int32_t>(move + " score", 0, kMaxScore);
    saved.Moves.push_back(m);
  }
}

void ReadSettingsAndClocks(TLineReader& in, TSavedGame& saved) {
  const int count = static_cast<int>(saved.Tiles.size());
  saved.ShowFreeTiles = in.Flag("free tiles shown");
  in.Next("placeholder");
  saved.ShowPlayableTiles = in.Flag("playable tiles shown");
  saved.VariantCode = in.Number<std::uint8_t>("variant", 0, kVariants - 1);
  // The clock restarts at the elapsed time + 1 ms, and the deadline lies the remainder beyond.
  const auto elapsed = in.Number<std::uint32_t>("elapsed time", 0, UINT32_MAX - 1);
  // An elapsed time of 60000 gives a clock of 60001; with the start time of 1 set in
  // ApplySavedGame the difference is 60000 again. The limit on the elapsed time leaves room for
  // the added 1.
  saved.GameClock = elapsed + 1;
  const auto remaining =
      in.Number<std::uint32_t>("remaining time", 0, UINT32_MAX - saved.GameClock);
  // The limit on the remainder shrinks with the clock, so this sum cannot wrap. With the clock at
  // 60001 and 30000 left, the deadline is 90001.
  saved.Deadline = saved.GameClock + remaining;
  saved.Selection = in.Number<std::uint16_t>("selected tile", 0, count);
  saved.Hint1 = in.Number<std::uint16_t>("hinted tile", 0, count);
  saved.Hint2 = in.Number<std::uint16_t>("hinted partner", 0, count);
  saved.NoPartner = in.Flag("no partner");
}

// What the rules rely on beyond the range of each line: a playable board, faces that belong to
// their groups, an undo history of distinct removed tiles, and selection and hints on the board.
void CheckConsistency(const TSavedGame& saved) {
  // Borrows the layout file's rules for the positions. Removed tiles are included, because undoing
  // a move puts them back into their cells.
  TLayoutFile positions;
  for (const TSavedTile& t : saved.Tiles) {
    positions.Positions.push_back({static_cast<std::uint8_t>(t.X), static_cast<std::uint8_t>(t.Y),
                                   static_cast<std::uint8_t>(t.Layer)});
  }
  if (const std::string problem = LayoutProblem(positions); !problem.empty()) Damaged(problem);
  const bool sumTen = saved.VariantCode >= 9;
  for (std::size_t n = 0; n < saved.Tiles.size(); ++n) {
    // Removed tiles have negative faces, while GroupOfFace works on the magnitude.
    const int face = std::abs(saved.Tiles[n].Face);
    const std::string tile = "tile " + std::to_string(n + 1);
    if (sumTen && face > 27) Damaged(tile + " has a face that the sum-of-ten rule does not deal");
    // The group is recomputed rather than believed. Face 33 belongs to group 32 in the ordinary
    // rules; under sum-of-ten, face 12 gives (12 - 1) % 9 + 1 = 3.
    if (saved.Tiles[n].Group != GroupOfFace(face, sumTen))
      Damaged(tile + " has the group of another face");
  }
  const auto removed = [&](int i) { return saved.Tiles[i - 1].Face < 0; };
  std::set<int> undone;
  for (std::size_t j = 0; j < saved.Moves.size(); ++j) {
    for (const int i : {saved.Moves[j].First, saved.Moves[j].Second}) {
      const std::string move = "move " + std::to_string(j + 1) + " names tile " + std::to_string(i);
      if (!removed(i)) Damaged(move + ", which is on the board");
      // The insert fails for a number already in the set, which catches a tile shared by two moves
      // as well as a move that pairs a tile with itself.
      if (!undone.insert(i).second) Damaged(move + " a second time");
    }
  }
  for (const int i : {saved.Selection, saved.Hint1, saved.Hint2}) {
    // Zero has to be ruled out first, since removed(0) would index before the start of the vector.
    if (i != 0 && removed(i))
      Damaged("the selection or hint names removed tile " + std::to_string(i));
  }
}

// The calls follow the order in which SaveLastGame writes the lines, so a change to one needs the
// same change in the other. ReadTiles must precede the two readers after it, which take their
// upper limit for tile numbers from saved.Tiles.
TSavedGame ReadSavedGame(const TStringList& lines) {
  TLineReader in(lines);
  TSavedGame saved;
  saved.TileSetName = in.Name("tile set");
  saved.BoardName = in.Name("board");
  saved.MusicName = in.Name("music");
  saved.PlayerName = in.Name("player");
  saved.LayoutName = in.Name("layout");
  const auto count = in.Number<std::uint16_t>("tile count", 1, kMaxTiles);
  saved.Score = in.Number<std::int32_t>("score", 0, kMaxScore);
  saved.ShufflesLeft = in.Number<std::uint8_t>("reshuffles left", 0, 4);
  saved.HintsLeft = in.Number<std::uint8_t>("hints left", 0, 4);
  saved.TileStyle = in.Number<std::uint8_t>("tile style", 0, 2);
  ReadTiles(in, count, saved);
  ReadMoves(in, saved);
  ReadSettingsAndClocks(in, saved);
  CheckConsistency(saved);
  return saved;
}

bool LayoutExists(const std::string& name) { return DataFileExists("LayOuts\\" + name + ".lyb"); }

// The saved game, or nothing when there is none, its layout is gone, or it is damaged.
std::optional<TSavedGame> LoadSavedGame() {
  try {
    if (!DataFileExists(kReadName)) return std::nullopt;
    TStringList lines;
    LoadScrambledList(kReadName, DataFileSeed, lines);
    // Looks ahead at the layout name, cut to the same length as TLineReader::Name cuts it. A
    // layout that is gone ends the load here without a report, whereas a thrown error goes through
    // the handler below.
    if (!LayoutExists(lines.At(4, "line 5 (layout)").substr(0, kMaxNameBytes))) return std::nullopt;
    return ReadSavedGame(lines);
  } catch (const EPlatformError& e) {
    // The fresh deal goes on; start-up must not stop over a file it cannot use.
    if (Hooks.ReportError) {
      Hooks.ReportError("last game file '" + std::string(kReadName) + "' was dropped: " + e.what());
    }
    return std::nullopt;
  }
}

// The signed faces must be in the table before PlaceAllTiles runs, because PlaceTile reads the
// sign to mark the cells of removed tiles as negative. That call also works out the board's bounds
// anew, removed tiles included.
void TakeOverTilesAndBounds(const TSavedGame& saved) {
  Game.TileCount = static_cast<std::uint16_t>(saved.Tiles.size());
  for (int i = 1; i <= Game.TileCount; ++i) {
    const TSavedTile& s = saved.Tiles[i - 1];
    TTile& t = Game.Tiles[i];
    t.Face = s.Face, t.X = s.X, t.Y = s.Y, t.Layer = s.Layer, t.Group = s.Group;
  }
  PlaceAllTiles();
}

// The saved moves count from 0 and the history arrays from 1, so Moves[0] becomes entry 1.
void TakeOverHistory(const TSavedGame& saved) {
  Game.MoveCount = static_cast<std::uint16_t>(saved.Moves.size());
  for (int j = 1; j <= Game.MoveCount; ++j) {
    Game.HistFirst[j] = saved.Moves[j - 1].First;
    Game.HistSecond[j] = saved.Moves[j - 1].Second;
    Game.HistScore[j] = saved.Moves[j - 1].Score;
  }
}

void ApplySavedGame(const TSavedGame& saved) {
  // Placing tiles writes just the cells they cover, so cells of the previous deal would otherwise
  // remain wherever the saved layout has no tile.
  ClearGrid();
  // Both comparisons need the old names and style, so they must come before the assignments below.
  const bool newTileSet =
      saved.TileSetName != Game.TileSetName || saved.TileStyle != Game.TileStyle;
  const bool newBoard = newTileSet || saved.BoardName != Game.BoardName;
  Game.TileSetName = saved.TileSetName;
  Game.BoardName = saved.BoardName;
  Game.MusicName = saved.MusicName;
  Game.PlayerName = saved.PlayerName;
  Game.LayoutName = saved.LayoutName;
  Game.Score = saved.Score;
  Game.TileStyle = saved.TileStyle;
  TakeOverHistory(saved);
  Game.ShowFreeTiles = saved.ShowFreeTiles;
  Game.ShowPlayableTiles = saved.ShowPlayableTiles;
  Game.VariantCode = saved.VariantCode;
  Game.GameClock = saved.GameClock;
  Game.GameStartedAt = 1;
  Game.Deadline = saved.Deadline;
  Game.Selection = {saved.Selection, 0};
  Game.Hint = {saved.Hint1, saved.Hint2};
  Game.NoPartner = saved.NoPartner;
  ApplyVariant();
  Game.AnimStartedAt = Game.GameClock;
  Game.DisplayedScore = Game.Score;
  TakeOverTilesAndBounds(saved);
  if (Hooks.ForceCounterRedraw) Hooks.ForceCounterRedraw();
  RefreshBoard(true);
  // A new tile set brings its board and sound effects along.
  if (newBoard && Hooks.ReloadAssets) Hooks.ReloadAssets(newTileSet, newBoard);
  ResetPlayState(false);
  // Set after ResetPlayState, so the saved counts stand whatever that call leaves in these two
  // fields.
  Game.ShufflesLeft = saved.ShufflesLeft;
  Game.HintsLeft = saved.HintsLeft;
  ApplyAssistMode();
  if (Game.LayoutName != Game.RecordsLayout) LoadRecords(Game.LayoutName, true);
  // Half a hint on screen: its partner follows ten seconds after play resumes.
  if (Game.AutoHint && Game.Hint.First != 0 && Game.Hint.Second == 0) {
    // Backdating the last action by kAutoHintFirstMs leaves 10000 of the 25000 ms: a clock of
    // 60001 gives 45001, and the partner is due at 70001. Below 15000 the unsigned subtraction
    // would wrap, so 0 is used instead.
    Game.LastActionAt = Game.GameClock >= 15000 ? Game.GameClock - 15000 : 0;
  }
}

}  // namespace

// A finished game deletes the file, so the next start has nothing to restore. Otherwise the values
// go out one per line, in the order ReadSavedGame expects.
void SaveLastGame() {
  if (Game.ScreenMode == ModeGameOver) {
    DeleteDataFile(kWriteName);
    return;
  }
  TStringList lines;
  const auto add = [&lines](long long value) { lines.Add(std::to_string(value)); };
  for (const std::string* name :
       {&Game.TileSetName, &Game.BoardName, &Game.MusicName, &Game.PlayerName, &Game.LayoutName}) {
    lines.Add(*name);
  }
  add(Game.TileCount);
  add(Game.Score);
  add(Game.ShufflesLeft);
  add(Game.HintsLeft);
  add(Game.TileStyle);
  for (int i = 1; i <= Game.TileCount; ++i) {
    const TTile& t = Game.Tiles[i];
    // Removed tiles are written too, with their negative faces. Leaving them out would shift the
    // numbers that the moves, selection and hints refer to.
    for (const int value : {t.Face, t.X, t.Y, t.Layer, t.Group}) add(value);
  }
  add(Game.MoveCount);
  for (int j = 1; j <= Game.MoveCount; ++j) {
    add(Game.HistFirst[j]);
    add(Game.HistSecond[j]);
    add(Game.HistScore[j]);
  }
  lines.Add(FlagText(Game.ShowFreeTiles));
  lines.Add(std::string(kPlaceholder));
  lines.Add(FlagText(Game.ShowPlayableTiles));
  add(Game.VariantCode);
  // Taken now: a pause still running counts as played time and is gone from the budget.
  const std::uint32_t now = Game.GameClock;
  // Durations are stored instead of clock readings, because the restored game runs on a clock that
  // starts over. The comparisons here and in the next line turn a would-be negative difference
  // into 0 rather than a wrapped 32-bit value.
  add(now >= Game.GameStartedAt ? now - Game.GameStartedAt : 0);
  add(Game.Deadline > now ? Game.Deadline - now : 0);
  // The selection's second tile is not saved; ApplySavedGame sets it to 0.
  add(Game.Selection.First);
  add(Game.Hint.First);
  add(Game.Hint.Second);
  lines.Add(FlagText(Game.NoPartner));
  SaveScrambledList(kWriteName, DataFileSeed, lines);
}

void RestoreLastGame() {
  // With no usable save the optional is empty and the fresh deal stays as it is.
  if (const std::optional<TSavedGame> saved = LoadSavedGame()) ApplySavedGame(*saved);
}
