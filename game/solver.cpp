// The solver's search: depth first over the pairs that can be taken, with forced moves (a match
// class whose remaining tiles are all free is taken whole), one representative among free tiles
// that block nothing and no pair of two such tiles before the end, dead-end tests (tiles that can
// never be free together with any partner, an easier game with a few classes paired fixed ways
// that no pairing clears, the ways that game rules out at the start left out below it), free
// pairs that failed as a move barred from the positions below, and a transposition table over the
// set of removed tiles. A board the search leaves open also gets a search over the classes'
// pairings, which proves a loss when no pairing clears an easier game and finds a win by a
// search that keeps the chosen pairs. Nothing is allocated per position.
#include "game/solver.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <vector>

#include "platform/large_table.h"

namespace {

constexpr int kWords = (kMaxTiles + 63) / 64;
constexpr int kMaxGroups = 40;
constexpr int kMaxDependents = 8;  // four tiles under a tile, two beside each long side

struct TBits {
  std::array<std::uint64_t, kWords> W{};
  void Set(int i) { W[static_cast<std::size_t>(i >> 6)] |= 1ULL << (i & 63); }
  void Reset(int i) { W[static_cast<std::size_t>(i >> 6)] &= ~(1ULL << (i & 63)); }
  bool Test(int i) const { return (W[static_cast<std::size_t>(i >> 6)] >> (i & 63)) & 1U; }
  TBits& operator|=(const TBits& o) {
    for (int w = 0; w < kWords; ++w) W[w] |= o.W[w];
    return *this;
  }
};

// The tiles around one tile that the free-tile rule looks at, as tile indices.
struct TLinks {
  std::array<std::int16_t, 4> Above{};
  std::array<std::int16_t, 2> Left{}, Right{};
  std::array<std::int16_t, kMaxDependents> Dependents{};  // tiles whose links name this tile
  std::array<std::int16_t, kMaxDependents> Blockers{};    // tiles whose dependents name this one
  // Where this tile lies for each dependent: above it, left or right of it.
  std::array<std::uint8_t, kMaxDependents> DependentSide{};
  std::uint8_t AboveCount = 0, LeftCount = 0, RightCount = 0, DependentCount = 0,
               BlockerCount = 0;
};

std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

constexpr int kTieRange = 1 << 12;
// Restarts: the n-th search may visit a unit times the n-th term of the Luby sequence. A board
// that takes long is mostly won by a short straight run of some later restart, so many short
// searches beat fewer long ones; the unit grows with the layout, as a run visits about one
// position for every two tiles.
std::uint64_t RestartUnit(int tiles) {
  return std::max<std::uint64_t>(64, std::bit_floor(static_cast<unsigned>(tiles)));
}
// Most boards are won within a few positions; the costlier dead-end tests wait for these many.
constexpr std::uint64_t kOneClassTestAfter = 1'000;
constexpr std::uint64_t kWideTestAfter = 20'000;
// The search over pairings: first after these many positions, then each time the positions
// searched have grown these many times, with as many easier games as positions searched so
// far (one costs about what a position does); again when the search reaches its limit, with
// half as many as the limit, so that a small limit keeps the whole answer quick.
constexpr std::uint64_t kFirstPairingsAfter = 4'000;
constexpr std::uint64_t kPairingsGrowth = 4;
constexpr std::uint64_t kLeastProofAllowance = 10'000;

std::uint64_t Luby(std::uint64_t n) {  // 1 1 2 1 1 2 4 1 1 2 ...
  for (std::uint64_t k = 1;; ++k) {
    const std::uint64_t size = (1ULL << k) - 1;
    if (n == size) return 1ULL << (k - 1);
    if (n < size) return Luby(n - (size >> 1));
  }
}

// Where a tile lies for a tile that it keeps from being free.
using TSide = std::uint8_t;
constexpr TSide kAbove = 0, kLeft = 1, kRight = 2;

struct TMove {
  std::int16_t A = 0, B = 0;
  int Score = 0;
};

}  // namespace

using TTilePair = std::array<std::int16_t, 2>;

struct TSolver::TImpl {
  explicit TImpl(unsigned tableBits)
      : table(AllocateLargeTable(std::size_t{1} << tableBits)), tableMask((1ULL << tableBits) - 1) {
    std::uint64_t seed = 0x7E55A11E;
    for (auto& z : zobrist) z = SplitMix(seed);
    moves.resize(4096);
    fixedMate.fill(-1);
    keptMate.fill(-1);
  }

  // ---- The layout: links and precedence, rebuilt when the positions change ----

  std::uint16_t count = 0;
  std::array<std::array<std::int8_t, 3>, kMaxTiles> positions{};
  std::array<TLinks, kMaxTiles> links{};
  std::array<TBits, kMaxTiles> ordered{};  // tiles that lie transitively above or below
  std::array<std::uint64_t, kMaxTiles> zobrist{};
  // The words that hold the layout's tiles: the sets' other words stay empty, and the scans,
  // most of the work on a small layout, stop short of them.
  int words = kWords;

  // Calls `visit(i)` for every i set in both a and b, but not in `except`.
  template <typename Visit>
  void ForEachCommon(const TBits& a, const TBits& b, const TBits& except, Visit visit) const {
    for (int w = 0; w < words; ++w) {
      for (std::uint64_t bits = a.W[w] & b.W[w] & ~except.W[w]; bits != 0; bits &= bits - 1)
        visit(w * 64 + std::countr_zero(bits));
    }
  }

  bool AnyCommon(const TBits& a, const TBits& b, const TBits& except) const {
    for (int w = 0; w < words; ++w)
      if ((a.W[w] & b.W[w] & ~except.W[w]) != 0) return true;
    return false;
  }

  bool SamePositions(const TSolverBoard& board) const {
    if (board.TileCount != count) return false;
    for (int i = 0; i < count; ++i) {
      const auto& p = board.Tiles[static_cast<std::size_t>(i + 1)];
      if (positions[static_cast<std::size_t>(i)] != std::array<std::int8_t, 3>{p.X, p.Y, p.Layer})
        return false;
    }
    return true;
  }

  template <std::size_t N>
  static void AddUnique(std::array<std::int16_t, N>& list, std::uint8_t& n, int other) {
    for (int k = 0; k < n; ++k)
      if (list[static_cast<std::size_t>(k)] == other) return;
    if (n == N) throw std::invalid_argument("solver board: tiles overlap");
    list[n++] = static_cast<std::int16_t>(other);
  }

  void BuildLayout(const TSolverBoard& board) {
    count = board.TileCount;
    words = (count + 63) / 64;
    auto grid = std::make_unique<TGrid>();
    for (int i = 0; i < count; ++i) {
      const auto& p = board.Tiles[static_cast<std::size_t>(i + 1)];
      positions[static_cast<std::size_t>(i)] = {p.X, p.Y, p.Layer};
      for (int q = 0; q < 4; ++q)
        grid->At(p.X + q % 2, p.Y + q / 2, p.Layer).Tile = static_cast<std::int16_t>(i + 1);
    }
    const auto tileAt = [&](const TCellPos& c) {
      return c.Layer < kGridLayers ? grid->At(c.X, c.Y, c.Layer).Tile - 1 : -1;
    };
    for (auto& l : links) l = TLinks{};
    for (int i = 0; i < count; ++i) {
      const auto& p = board.Tiles[static_cast<std::size_t>(i + 1)];
      const TFreeRuleCells cells = FreeRuleCells(p.X, p.Y, p.Layer);
      TLinks& l = links[static_cast<std::size_t>(i)];
      const auto collect = [&](const auto& cellList, auto& list, std::uint8_t& n) {
        for (const TCellPos& c : cellList)
          if (const int t = tileAt(c); t >= 0 && t != i) AddUnique(list, n, t);
      };
      collect(cells.Above, l.Above, l.AboveCount);
      collect(cells.Left, l.Left, l.LeftCount);
      collect(cells.Right, l.Right, l.RightCount);
    }
    for (int i = 0; i < count; ++i) {
      const TLinks& l = links[static_cast<std::size_t>(i)];
      const auto addDependent = [&](int blocker, TSide side) {
        TLinks& b = links[static_cast<std::size_t>(blocker)];
        if (b.DependentCount < kMaxDependents) b.DependentSide[b.DependentCount] = side;
        AddUnique(b.Dependents, b.DependentCount, i);
        TLinks& d = links[static_cast<std::size_t>(i)];
        AddUnique(d.Blockers, d.BlockerCount, blocker);
      };
      for (int k = 0; k < l.AboveCount; ++k)
        addDependent(l.Above[static_cast<std::size_t>(k)], kAbove);
      for (int k = 0; k < l.LeftCount; ++k)
        addDependent(l.Left[static_cast<std::size_t>(k)], kLeft);
      for (int k = 0; k < l.RightCount; ++k)
        addDependent(l.Right[static_cast<std::size_t>(k)], kRight);
    }
    BuildPrecedence(board);
  }

  // ordered[t]: the tiles that must go before t or can only go after it, as one lies on the other.
  void BuildPrecedence(const TSolverBoard& board) {
    std::vector<int> byLayer(count);
    for (int i = 0; i < count; ++i) byLayer[static_cast<std::size_t>(i)] = i;
    const auto layerOf = [&](int i) { return board.Tiles[static_cast<std::size_t>(i + 1)].Layer; };
    std::sort(byLayer.begin(), byLayer.end(),
              [&](int a, int b) { return layerOf(a) > layerOf(b); });
    std::vector<TBits> up(count), down(count);
    for (const int t : byLayer) {  // top layers first: what lies above is known
      const TLinks& l = links[static_cast<std::size_t>(t)];
      for (int k = 0; k < l.AboveCount; ++k) {
        const int a = l.Above[static_cast<std::size_t>(k)];
        up[static_cast<std::size_t>(t)] |= up[static_cast<std::size_t>(a)];
        up[static_cast<std::size_t>(t)].Set(a);
      }
    }
    for (auto it = byLayer.rbegin(); it != byLayer.rend(); ++it) {  // bottom layers first
      const int t = *it;
      const TLinks& l = links[static_cast<std::size_t>(t)];
      for (int k = 0; k < l.AboveCount; ++k) {
        const int a = l.Above[static_cast<std::size_t>(k)];
        down[static_cast<std::size_t>(a)] |= down[static_cast<std::size_t>(t)];
        down[static_cast<std::size_t>(a)].Set(t);
      }
    }
    for (int i = 0; i < count; ++i) {
      const auto s = static_cast<std::size_t>(i);
      ordered[s] = up[s];
      ordered[s] |= down[s];
    }
  }

  // ---- The deal and the position ----

  bool sumTen = false;
  std::array<std::int8_t, kMaxTiles> group{};
  std::array<TBits, kMaxGroups> members{};
  std::array<int, kMaxGroups> remaining{}, freeCount{};
  TBits present, free;
  int presentCount = 0;
  std::array<std::uint8_t, kMaxTiles> blocking{};  // present dependents of each tile

  // Tile t comes (+1) or goes (-1): the tiles it depends on block one more or one fewer.
  void CountBlocked(int t, int change) {
    const TLinks& l = links[static_cast<std::size_t>(t)];
    for (int k = 0; k < l.BlockerCount; ++k)
      blocking[static_cast<std::size_t>(l.Blockers[static_cast<std::size_t>(k)])] =
          static_cast<std::uint8_t>(
              blocking[static_cast<std::size_t>(l.Blockers[static_cast<std::size_t>(k)])] + change);
  }
  std::uint64_t key = 0;

  int Partner(int g) const { return sumTen ? 10 - g : g; }

  // Present tiles above, left and right of each tile, kept as tiles come and go.
  std::array<std::array<std::uint8_t, 3>, kMaxTiles> around{};

  // Tile t comes (+1) or goes (-1): the tiles it lies on or beside count it, and those on the
  // board are looked at again.
  void CountAround(int t, int change) {
    const TLinks& l = links[static_cast<std::size_t>(t)];
    for (int k = 0; k < l.DependentCount; ++k) {
      const int d = l.Dependents[static_cast<std::size_t>(k)];
      std::uint8_t& n =
          around[static_cast<std::size_t>(d)][l.DependentSide[static_cast<std::size_t>(k)]];
      n = static_cast<std::uint8_t>(n + change);
      if (present.Test(d)) RefreshFree(d);
    }
  }

  void RefreshFree(int t) {
    const auto& n = around[static_cast<std::size_t>(t)];
    const bool isFree = FreeByRule(n[kAbove] > 0, n[kLeft] == 0, n[kRight] == 0);
    if (isFree == free.Test(t)) return;
    const int g = group[static_cast<std::size_t>(t)];
    if (isFree) {
      free.Set(t);
      ++freeCount[static_cast<std::size_t>(g)];
    } else {
      free.Reset(t);
      --freeCount[static_cast<std::size_t>(g)];
    }
    Recount(g);
  }

  // Groups with a free tile, and groups on the board whose tiles are all free: the scans over
  // the groups at every position visit only these.
  std::uint64_t freeGroups = 0, allFreeGroups = 0;

  void Recount(int g) {
    const auto s = static_cast<std::size_t>(g);
    const std::uint64_t bit = 1ULL << g;
    freeGroups = freeCount[s] > 0 ? freeGroups | bit : freeGroups & ~bit;
    allFreeGroups = remaining[s] > 0 && remaining[s] == freeCount[s] ? allFreeGroups | bit
                                                                     : allFreeGroups & ~bit;
  }

  // Calls `visit(g)` for each group of `set` from 1 up, in that order.
  template <typename Visit>
  static void ForEachGroup(std::uint64_t set, Visit visit) {
    for (std::uint64_t bits = set & ~1ULL; bits != 0; bits &= bits - 1)
      visit(std::countr_zero(bits));
  }

  std::array<std::int16_t, kMaxTiles> removed{};
  int removedTop = 0;

  void Remove(int t) {
    const auto g = static_cast<std::size_t>(group[static_cast<std::size_t>(t)]);
    present.Reset(t);
    --presentCount;
    --remaining[g];
    key ^= zobrist[static_cast<std::size_t>(t)];
    if (free.Test(t)) {
      free.Reset(t);
      --freeCount[g];
    }
    Recount(static_cast<int>(g));
    removed[static_cast<std::size_t>(removedTop++)] = static_cast<std::int16_t>(t);
    CountBlocked(t, -1);
    CountAround(t, -1);
  }

  void UndoTo(int mark) {
    while (removedTop > mark) {
      const int t = removed[static_cast<std::size_t>(--removedTop)];
      present.Set(t);
      ++presentCount;
      const int g = group[static_cast<std::size_t>(t)];
      ++remaining[static_cast<std::size_t>(g)];
      key ^= zobrist[static_cast<std::size_t>(t)];
      CountBlocked(t, +1);
      CountAround(t, +1);
      Recount(g);
      RefreshFree(t);
    }
  }

  bool Loose(int t) const { return blocking[static_cast<std::size_t>(t)] == 0; }

  // ---- The winning sequence ----

  std::array<TPair<std::uint16_t>, kMaxTiles / 2> path{};
  int pathLength = 0;

  void TakePair(int a, int b) {
    path[static_cast<std::size_t>(pathLength++)] = {static_cast<std::uint16_t>(a + 1),
                                                    static_cast<std::uint16_t>(b + 1)};
    Remove(a);
    Remove(b);
  }

  // ---- Forced moves and dead ends ----

  // Takes the free tiles of g with those of its partner group, pairing them in index order.
  void TakeClass(int g) {
    const int p = Partner(g);
    std::array<std::int16_t, kMaxTiles> side, other;
    int n = 0, m = 0;
    ForEachCommon(free, members[static_cast<std::size_t>(g)], TBits{}, [&](int t) {
      side[static_cast<std::size_t>(n++)] = static_cast<std::int16_t>(t);
    });
    if (p == g) {
      for (int k = 0; k + 1 < n; k += 2)
        TakePair(side[static_cast<std::size_t>(k)], side[static_cast<std::size_t>(k + 1)]);
      return;
    }
    ForEachCommon(free, members[static_cast<std::size_t>(p)], TBits{}, [&](int t) {
      other[static_cast<std::size_t>(m++)] = static_cast<std::int16_t>(t);
    });
    for (int k = 0; k < std::min(n, m); ++k)
      TakePair(side[static_cast<std::size_t>(k)], other[static_cast<std::size_t>(k)]);
  }

  // Takes every class whose remaining tiles are all free, until none is left to take. The order
  // does not matter: taking a class only frees more tiles.
  void TakeForced() {
    for (bool again = true; again;) {
      again = false;
      ForEachGroup(allFreeGroups, [&](int g) {
        const int p = Partner(g);
        if (again || p < g || ((allFreeGroups >> p) & 1U) == 0) return;
        TakeClass(g);
        again = true;
      });
    }
  }

  bool Apart(int a, int b) const { return !ordered[static_cast<std::size_t>(a)].Test(b); }

  // ---- Pairs that never go together ----
  //
  // A pair both free in a position whose search found no win with it taken first can go in no
  // winning sequence from there: taking it first instead would change nothing else. Its tiles
  // then never pair anywhere below that position, which holds for every position below, so a
  // position found lost with the pair barred is lost.

  std::array<TBits, kMaxTiles> banned{};
  std::vector<TTilePair> bans =
      std::vector<TTilePair>(kMaxTiles * (kMaxTiles - 1) / 2);  // each pair once
  int banTop = 0;

  void Ban(int a, int b) {
    banned[static_cast<std::size_t>(a)].Set(b);
    banned[static_cast<std::size_t>(b)].Set(a);
    bans[static_cast<std::size_t>(banTop++)] = {static_cast<std::int16_t>(a),
                                                static_cast<std::int16_t>(b)};
  }

  void UnbanTo(int mark) {
    while (banTop > mark) {
      const TTilePair p = bans[static_cast<std::size_t>(--banTop)];
      banned[static_cast<std::size_t>(p[0])].Reset(p[1]);
      banned[static_cast<std::size_t>(p[1])].Reset(p[0]);
    }
  }

  bool Pairable(int a, int b) const {
    return Apart(a, b) && !banned[static_cast<std::size_t>(a)].Test(b);
  }

  // Some present tile of group g can never be free at the same time as any partner; for a class
  // of four tiles or fewer, no way of pairing them all off keeps every pair apart.
  bool Stranded(int g) const {
    const int p = Partner(g);
    std::array<std::int16_t, 4> tiles{};
    int n = 0;
    bool stranded = false;
    TBits self;
    ForEachCommon(present, members[static_cast<std::size_t>(g)], TBits{}, [&](int t) {
      if (n < 4) tiles[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(t);
      ++n;
      if (stranded) return;
      self.Set(t);
      stranded = !AnyCommon(present, members[static_cast<std::size_t>(p)], Excluding(t, self));
      self.Reset(t);
    });
    if (stranded || p != g || n != 4) return stranded;
    const auto apart = [&](int x, int y) {
      return Pairable(tiles[static_cast<std::size_t>(x)], tiles[static_cast<std::size_t>(y)]);
    };
    return !(apart(0, 1) && apart(2, 3)) && !(apart(0, 2) && apart(1, 3)) &&
           !(apart(0, 3) && apart(1, 2));
  }

  // ---- The ways a class can pair off ----

  struct TPairing {
    std::array<TTilePair, 2> Pairs{};
    int Count = 0;
    int Split = 0;  // for four tiles: which of the three ways
  };

  // Per class of four, the ways (bit per split) that no win from the starting board uses: the
  // easier game failed for them there. A win from a position below, where the class still has
  // its four tiles, makes a win from the start with the class paired the same way.
  std::array<std::uint8_t, kMaxGroups> failedSplits{};

  // The pairings of a class of two or four tiles that match among themselves, keep each pair
  // apart and unbarred, and are not known to fail; -1 for any other class, which is left out.
  int Pairings(int g, std::array<TPairing, 3>& out) const {
    if (Partner(g) != g) return -1;
    std::array<std::int16_t, 4> t{};
    int n = 0;
    ForEachCommon(present, members[static_cast<std::size_t>(g)], TBits{}, [&](int m) {
      if (n < 4) t[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(m);
      ++n;
    });
    int count = 0;
    if (n == 2) {
      if (Pairable(t[0], t[1]))
        out[static_cast<std::size_t>(count++)] = {
            std::array<TTilePair, 2>{TTilePair{t[0], t[1]}, TTilePair{}}, 1};
      return count;
    }
    if (n != 4) return -1;
    static constexpr std::array<std::array<int, 4>, 3> kSplits{
        {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2}}};
    for (int split = 0; split < 3; ++split) {
      const auto& k = kSplits[static_cast<std::size_t>(split)];
      const TTilePair first{t[static_cast<std::size_t>(k[0])], t[static_cast<std::size_t>(k[1])]};
      const TTilePair second{t[static_cast<std::size_t>(k[2])], t[static_cast<std::size_t>(k[3])]};
      if (((failedSplits[static_cast<std::size_t>(g)] >> split) & 1U) == 0 &&
          Pairable(first[0], first[1]) && Pairable(second[0], second[1]))
        out[static_cast<std::size_t>(count++)] = {std::array<TTilePair, 2>{first, second}, 2,
                                                  split};
    }
    return count;
  }

  TBits Excluding(int t, const TBits& self) const {
    TBits except;
    for (int w = 0; w < words; ++w)
      except.W[w] = ordered[static_cast<std::size_t>(t)].W[w] | self.W[w] |
                    banned[static_cast<std::size_t>(t)].W[w];
    return except;
  }

  // ---- The board cleared with some classes paired one fixed way ----
  //
  // An easier game: every tile outside a few classes may go alone when it is free (and, below,
  // a tile it could match has been free), the tiles of those classes only in fixed pairs, both
  // free at once. Taking a tile never makes another one un-free, so taking whatever can go until
  // nothing can decides this game exactly. A real
  // win is a win of the easier game for the pairing it uses: when no pairing of the classes
  // clears the board, the board is lost.

  std::array<std::int16_t, kMaxTiles> fixedMate{};  // -1: the tile may go alone
  std::array<std::int16_t, kMaxTiles> relaxQueue{};
  TBits relaxLeft, relaxFree;
  int relaxTop = 0, relaxCount = 0;
  std::array<std::array<TPairing, 3>, kMaxGroups> classPairings{};
  std::array<int, kMaxGroups> pairingCount{};
  std::array<unsigned, kMaxGroups> clearing{};  // pairings that clear the board with the singles

  // Tiles left above, left and right of each tile in the run, as `around` is for the board.
  std::array<std::array<std::uint8_t, 3>, kMaxTiles> relaxAround{};

  void RelaxTake(int t) {
    relaxLeft.Reset(t);
    --relaxCount;
    const TLinks& l = links[static_cast<std::size_t>(t)];
    for (int k = 0; k < l.DependentCount; ++k) {
      const int d = l.Dependents[static_cast<std::size_t>(k)];
      auto& n = relaxAround[static_cast<std::size_t>(d)];
      --n[l.DependentSide[static_cast<std::size_t>(k)]];
      if (!relaxLeft.Test(d) || relaxFree.Test(d)) continue;
      if (FreeByRule(n[kAbove] > 0, n[kLeft] == 0, n[kRight] == 0)) {
        relaxFree.Set(d);
        relaxQueue[static_cast<std::size_t>(relaxTop++)] = static_cast<std::int16_t>(d);
        Witness(group[static_cast<std::size_t>(d)]);
      }
    }
  }

  // A tile outside the fixed classes goes alone only once another tile it could match is free
  // or gone in the run. A real win passes: a tile's partner is free when the two go. Tiles only
  // come free, so a tile once allowed stays allowed and greedy still decides.
  std::array<int, kMaxGroups> witnesses{};  // free or gone tiles of each group in the run
  TBits waiting;

  // One more tile of g is free: the waiting tiles of its partner group may go now.
  void Witness(int g) {
    ++witnesses[static_cast<std::size_t>(g)];
    ForEachCommon(waiting, members[static_cast<std::size_t>(Partner(g))], TBits{}, [&](int t) {
      waiting.Reset(t);
      relaxQueue[static_cast<std::size_t>(relaxTop++)] = static_cast<std::int16_t>(t);
    });
  }

  // A tile of a class of four whose ways are known goes alone only once a tile it pairs with
  // in one of them is free or gone: in a real win it goes with one of those. No partners noted:
  // any tile of its partner group will do.
  std::array<std::array<std::int16_t, 3>, kMaxTiles> mayPair{};
  std::array<std::uint8_t, kMaxTiles> mayPairCount{};

  bool HasWitness(int t) const {
    const auto s = static_cast<std::size_t>(t);
    if (mayPairCount[s] > 0) {
      for (int k = 0; k < mayPairCount[s]; ++k)
        if (relaxFree.Test(mayPair[s][static_cast<std::size_t>(k)])) return true;
      return false;
    }
    const int g = group[s], p = Partner(g);
    return p > 0 && p < kMaxGroups && witnesses[static_cast<std::size_t>(p)] > (p == g ? 1 : 0);
  }

  void AddPartner(int t, int other) {
    const auto s = static_cast<std::size_t>(t);
    for (int k = 0; k < mayPairCount[s]; ++k)
      if (mayPair[s][static_cast<std::size_t>(k)] == other) return;
    mayPair[s][mayPairCount[s]++] = static_cast<std::int16_t>(other);
  }

  // Notes the partners of g's tiles in the ways of `ways` (a bit per way of classPairings).
  void NotePartners(int g, unsigned ways) {
    const auto& pairings = classPairings[static_cast<std::size_t>(g)];
    for (int k = 0; k < pairings[0].Count; ++k)
      for (const int t : pairings[0].Pairs[static_cast<std::size_t>(k)])
        mayPairCount[static_cast<std::size_t>(t)] = 0;
    for (int w = 0; w < pairingCount[static_cast<std::size_t>(g)]; ++w) {
      if (((ways >> w) & 1U) == 0) continue;
      const TPairing& way = pairings[static_cast<std::size_t>(w)];
      for (int k = 0; k < way.Count; ++k) {
        const auto [a, b] = way.Pairs[static_cast<std::size_t>(k)];
        AddPartner(a, b);
        AddPartner(b, a);
      }
    }
  }

  bool MayGoAlone(int t) {
    if (HasWitness(t)) return true;
    waiting.Set(t);
    return false;
  }

  // Whether the easier game with the pairs in fixedMate clears the board.
  bool RelaxedClears() {
    relaxLeft = present;
    relaxFree = free;
    relaxCount = presentCount;
    std::copy_n(around.begin(), count, relaxAround.begin());
    relaxTop = 0;
    witnesses = freeCount;
    waiting = TBits{};
    ForEachCommon(free, present, TBits{}, [&](int t) {
      relaxQueue[static_cast<std::size_t>(relaxTop++)] = static_cast<std::int16_t>(t);
    });
    while (relaxTop > 0) {
      const int t = relaxQueue[static_cast<std::size_t>(--relaxTop)];
      const int mate = fixedMate[static_cast<std::size_t>(t)];
      if (!relaxLeft.Test(t) || (mate >= 0 ? !relaxFree.Test(mate) : !MayGoAlone(t))) continue;
      RelaxTake(t);
      if (mate >= 0) RelaxTake(mate);
    }
    return relaxCount == 0;
  }

  void Fix(const TPairing& p, bool fixed) {
    for (int k = 0; k < p.Count; ++k) {
      const auto [a, b] = p.Pairs[static_cast<std::size_t>(k)];
      fixedMate[static_cast<std::size_t>(a)] = fixed ? b : std::int16_t{-1};
      fixedMate[static_cast<std::size_t>(b)] = fixed ? a : std::int16_t{-1};
    }
  }

  void FixSingles(bool fixed) {
    for (int g = 1; g < kMaxGroups; ++g)
      if (pairingCount[static_cast<std::size_t>(g)] == 1)
        Fix(classPairings[static_cast<std::size_t>(g)][0], fixed);
  }

  // With the singles (and perhaps more) fixed: whether some pairing of g clears the board.
  bool SomePairingClears(int g) {
    for (int a = 0; a < pairingCount[static_cast<std::size_t>(g)]; ++a) {
      if (!((clearing[static_cast<std::size_t>(g)] >> a) & 1U)) continue;
      Fix(classPairings[static_cast<std::size_t>(g)][static_cast<std::size_t>(a)], true);
      const bool clears = RelaxedClears();
      Fix(classPairings[static_cast<std::size_t>(g)][static_cast<std::size_t>(a)], false);
      if (clears) return true;
    }
    return false;
  }

  // Which pairings of g clear the board with the singles fixed.
  unsigned ClearingPairings(int g) {
    unsigned found = 0;
    for (int a = 0; a < pairingCount[static_cast<std::size_t>(g)]; ++a) {
      Fix(classPairings[static_cast<std::size_t>(g)][static_cast<std::size_t>(a)], true);
      if (RelaxedClears()) found |= 1U << a;
      Fix(classPairings[static_cast<std::size_t>(g)][static_cast<std::size_t>(a)], false);
    }
    return found;
  }

  // The easier game clears the board for no pairing of the classes that pair off one way only,
  // together with (`oneMore`) any one other class of two or four tiles.
  bool RelaxedLost(bool oneMore) {
    for (int g = 1; g < kMaxGroups; ++g) {
      const auto s = static_cast<std::size_t>(g);
      pairingCount[s] = remaining[s] > 0 ? Pairings(g, classPairings[s]) : -1;
      if (pairingCount[s] == 0) return true;
    }
    std::fill_n(mayPairCount.begin(), count, std::uint8_t{0});
    for (int g = 1; g < kMaxGroups; ++g)
      if (pairingCount[static_cast<std::size_t>(g)] == 2) NotePartners(g, 3);
    FixSingles(true);
    bool lost = !RelaxedClears();
    for (int g = 1; g < kMaxGroups && !lost && oneMore; ++g) {
      if (pairingCount[static_cast<std::size_t>(g)] < 2) continue;
      clearing[static_cast<std::size_t>(g)] = ClearingPairings(g);
      lost = clearing[static_cast<std::size_t>(g)] == 0;
    }
    FixSingles(false);
    return lost;
  }

  void NoteFailed(int g, int a) {
    const auto s = static_cast<std::size_t>(g);
    failedSplits[s] |=
        static_cast<std::uint8_t>(1U << classPairings[s][static_cast<std::size_t>(a)].Split);
  }

  // The ways of g, fixed with the singles, that leave another class no way that clears.
  bool NoteFailedWithAnother(int g) {
    const auto s = static_cast<std::size_t>(g);
    bool learnt = false;
    for (int a = 0; a < pairingCount[s]; ++a) {
      if (((clearing[s] >> a) & 1U) == 0) continue;
      Fix(classPairings[s][static_cast<std::size_t>(a)], true);
      bool fails = false;
      for (int h = 1; h < kMaxGroups && !fails; ++h)
        fails = h != g && pairingCount[static_cast<std::size_t>(h)] > 1 && !SomePairingClears(h);
      Fix(classPairings[s][static_cast<std::size_t>(a)], false);
      if (fails) NoteFailed(g, a);
      learnt = learnt || fails;
    }
    return learnt;
  }

  // At the starting board: the test with each other class in turn (and with `withTwo`, every
  // two), every way that fails noted, again until nothing new is learnt (a class left with one
  // way joins the fixed ones).
  bool RelaxedLostAtStart(bool withTwo) {
    for (bool learnt = true; learnt;) {
      if (RelaxedLost(true)) return true;
      learnt = false;
      for (int g = 1; g < kMaxGroups; ++g)
        for (int a = 0; a < pairingCount[static_cast<std::size_t>(g)]; ++a)
          if (pairingCount[static_cast<std::size_t>(g)] > 1 &&
              ((clearing[static_cast<std::size_t>(g)] >> a) & 1U) == 0) {
            NoteFailed(g, a);
            learnt = true;
          }
      if (learnt || !withTwo) continue;
      FixSingles(true);
      for (int g = 1; g < kMaxGroups; ++g)
        if (pairingCount[static_cast<std::size_t>(g)] > 1)
          learnt = NoteFailedWithAnother(g) || learnt;
      FixSingles(false);
    }
    return false;
  }

  // After a pair of g's class went: when the class now pairs off one way only, whether the
  // easier game with it and the other such classes fixed fails. Otherwise nothing the test could
  // answer has changed: taking tiles only makes the easier game easier.
  bool RelaxedLostAfter(int g) {
    return Partner(g) == g && remaining[static_cast<std::size_t>(g)] == 2 && RelaxedLost(false);
  }

  // ---- A proof of loss over the classes' pairings ----
  //
  // One class's pairing is chosen at a time, the class with the fewest pairings that still let
  // the easier game clear first; a branch closes when some class has none left. A real win
  // clears the easier game for the pairings it uses, so when every branch closes the board is
  // lost. With every tile in a fixed pair the easier game is the real one: a branch left open
  // there is a win, taken; the proof gives up there otherwise, and when its allowance of easier
  // games runs out.

  std::array<bool, kMaxGroups> chosen{};
  // Each search over pairings of a board tries the ways in another order.
  std::uint64_t waysState = 0, pairingsRound = 0;
  std::uint64_t proofAllowance = 0;
  bool proofOpen = false, proofWon = false;

  bool EveryTilePaired() const {
    bool paired = true;
    ForEachCommon(present, present, TBits{},
                  [&](int t) { paired = paired && fixedMate[static_cast<std::size_t>(t)] >= 0; });
    return paired;
  }

  // Takes the fixed pairs as they come free; with every tile paired this clears the board
  // whenever the easier game does.
  void TakeFixedPairs() {
    for (bool taken = true; taken;) {
      taken = false;
      ForEachCommon(free, present, TBits{}, [&](int t) {
        const int mate = fixedMate[static_cast<std::size_t>(t)];
        if (taken || !present.Test(t) || !free.Test(mate)) return;
        TakePair(t, mate);
        taken = true;
      });
    }
  }

  // Per class, the pairings not yet seen to fail. Fixing more classes only makes the easier game
  // harder, so a branch tests only those its parent left.
  using TWays = std::array<std::uint8_t, kMaxGroups>;

  // Narrows `ways` to the pairings that still clear; returns the unchosen class with the fewest,
  // 0 when every class is chosen, -1 when one has none.
  int MostConstrained(TWays& ways) {
    std::fill_n(mayPairCount.begin(), count, std::uint8_t{0});
    for (int g = 1; g < kMaxGroups; ++g)
      if (const auto s = static_cast<std::size_t>(g);
          pairingCount[s] > 0 && !chosen[s] && std::popcount(ways[s]) < 3)
        NotePartners(g, ways[s]);
    int best = 0, fewest = 4;
    for (int g = 1; g < kMaxGroups; ++g) {
      const auto s = static_cast<std::size_t>(g);
      if (pairingCount[s] < 1 || chosen[s]) continue;
      for (int a = 0; a < pairingCount[s]; ++a) {
        if (((ways[s] >> a) & 1U) == 0) continue;
        if (proofAllowance == 0) {
          proofOpen = true;
          return 0;
        }
        --proofAllowance;
        const TPairing& way = classPairings[s][static_cast<std::size_t>(a)];
        Fix(way, true);
        const bool clears = RelaxedClears();
        Fix(way, false);
        if (!clears) {
          ways[s] = static_cast<std::uint8_t>(ways[s] & ~(1U << a));
          NotePartners(g, ways[s]);
        }
      }
      if (ways[s] == 0) return -1;
      if (const int n = std::popcount(ways[s]); n < fewest) best = g, fewest = n;
    }
    return best;
  }

  // Whether every branch below the classes chosen so far, with the pairings left in `ways`,
  // closes.
  bool BranchesClose(TWays ways) {
    const int g = MostConstrained(ways);
    if (g < 0) return true;
    if (proofOpen) return false;
    if (g == 0) {
      if (!RelaxedClears()) return true;
      if (!EveryTilePaired()) {
        SearchKeepingPairs();
        return !proofOpen;
      }
      proofOpen = proofWon = true;
      TakeFixedPairs();
      return false;
    }
    const auto s = static_cast<std::size_t>(g);
    chosen[s] = true;
    bool closed = true;
    const int n = pairingCount[s];
    const int first = static_cast<int>(SplitMix(waysState) % static_cast<std::uint64_t>(n));
    for (int k = 0; k < n && closed; ++k) {
      const int a = (first + k) % n;
      if (((ways[s] >> a) & 1U) == 0) continue;
      Fix(classPairings[s][static_cast<std::size_t>(a)], true);
      closed = BranchesClose(ways);
      Fix(classPairings[s][static_cast<std::size_t>(a)], false);
    }
    chosen[s] = false;
    return closed;
  }

  // With tiles left out of the fixed pairs (a class of more than four), the real game with the
  // fixed classes taken only in their pairs decides the branch: searched, it closes the branch
  // when lost, is the win when won, and leaves the proof open when it runs out of positions.
  // Its positions are lost only for these pairings, so they go to the table under a salt of
  // their own, numbered from each board's start as the board's own salt is taken from it.
  std::array<std::int16_t, kMaxTiles> keptMate{};  // -1: the tile may pair with any match
  std::uint64_t branchSerial = 0;
  std::uint64_t branchPositionsLeft = 0;  // in this search over pairings
  std::uint64_t branchPositions = 0;      // in every one of the board

  void SearchKeepingPairs() {
    const auto savedPairings = classPairings;
    const auto savedCounts = pairingCount;
    const std::uint64_t savedSalt = salt;
    std::copy_n(fixedMate.begin(), count, keptMate.begin());
    std::fill_n(fixedMate.begin(), count, std::int16_t{-1});
    salt = SplitMix(salt) ^ ++branchSerial;
    nodes = 0;
    nodeLimit = std::min(proofAllowance, branchPositionsLeft);
    aborted = false;
    const bool won = Search();
    const std::uint64_t searched = std::min(nodes, nodeLimit);
    proofAllowance -= searched;
    branchPositionsLeft -= searched;
    branchPositions += searched;
    salt = savedSalt;
    std::copy_n(keptMate.begin(), count, fixedMate.begin());
    std::fill_n(keptMate.begin(), count, std::int16_t{-1});
    classPairings = savedPairings;
    pairingCount = savedCounts;
    proofOpen = won || aborted;
    proofWon = won;
  }

  // At the starting board, within `allowance` easier games and `positions` positions of the
  // branches' real games: lost when no choice of pairings clears it, winnable (the winning
  // sequence in the path) when one found clears the real game.
  TSolveAnswer PairingsAnswer(std::uint64_t allowance, std::uint64_t positions) {
    branchPositionsLeft = positions;
    waysState = ++pairingsRound;
    for (int g = 1; g < kMaxGroups; ++g) {
      const auto s = static_cast<std::size_t>(g);
      pairingCount[s] = remaining[s] > 0 ? Pairings(g, classPairings[s]) : -1;
      if (pairingCount[s] == 0) return TSolveAnswer::NotWinnable;
    }
    chosen.fill(false);
    proofAllowance = allowance;
    proofOpen = proofWon = false;
    TWays ways{};
    for (int g = 1; g < kMaxGroups; ++g)
      if (const int n = pairingCount[static_cast<std::size_t>(g)]; n > 0)
        ways[static_cast<std::size_t>(g)] = static_cast<std::uint8_t>((1U << n) - 1);
    if (BranchesClose(ways)) return TSolveAnswer::NotWinnable;
    return proofWon ? TSolveAnswer::Winnable : TSolveAnswer::Unknown;
  }

  // ---- Moves ----

  std::vector<TMove> moves;
  int moveTop = 0;

  bool PresentBut(const auto& list, std::uint8_t n, int a, int b) const {
    for (int k = 0; k < n; ++k)
      if (const int t = list[static_cast<std::size_t>(k)]; t != a && t != b && present.Test(t))
        return true;
    return false;
  }

  bool Depends(int d, int t) const {
    const TLinks& l = links[static_cast<std::size_t>(t)];
    const auto end = l.Dependents.begin() + l.DependentCount;
    return std::find(l.Dependents.begin(), end, d) != end;
  }

  // How many tiles taking a and b would free.
  int Freed(int a, int b) const {
    int n = 0;
    for (const int t : {a, b}) {
      const TLinks& l = links[static_cast<std::size_t>(t)];
      for (int k = 0; k < l.DependentCount; ++k) {
        const int d = l.Dependents[static_cast<std::size_t>(k)];
        if (d == a || d == b || !present.Test(d) || free.Test(d)) continue;
        if (t == b && Depends(d, a)) continue;  // counted with a
        const TLinks& m = links[static_cast<std::size_t>(d)];
        if (FreeByRule(PresentBut(m.Above, m.AboveCount, a, b),
                       !PresentBut(m.Left, m.LeftCount, a, b),
                       !PresentBut(m.Right, m.RightCount, a, b)))
          ++n;
      }
    }
    return n;
  }

  void PushMove(int a, int b) {
    if (static_cast<std::size_t>(moveTop) == moves.size()) moves.resize(moves.size() * 2);
    // A pair scores the tiles it frees: pairs that open the board go first. (Putting classes
    // short of free tiles first as well made the long searches longer.) Ties, and the order
    // among equal tiles, differ from one restart to the next.
    const int score = Freed(a, b) * kTieRange * scoreWeight +
                      static_cast<int>(SplitMix(tieState) % kTieRange);
    moves[static_cast<std::size_t>(moveTop++)] = {static_cast<std::int16_t>(a),
                                                  static_cast<std::int16_t>(b), score};
  }

  // The free tiles of group g that are worth choosing among: those that block something, and
  // the first one or two that block nothing (any other such tile would play the same).
  int Candidates(int g, std::array<std::int16_t, kMaxTiles>& out, int looseKept) const {
    int n = 0, loose = 0;
    ForEachCommon(free, members[static_cast<std::size_t>(g)], TBits{}, [&](int t) {
      if (Loose(t) && loose++ >= looseKept) return;
      out[static_cast<std::size_t>(n++)] = static_cast<std::int16_t>(t);
    });
    return n;
  }

  // `bothLoose`: whether to try pairs of two tiles that block nothing. Such a pair frees
  // nothing, and whenever it goes, going last instead would change nothing else: a board that can
  // be cleared can be cleared without it, until every tile is free and the forced moves clear it.
  void PushClassMoves(int g, bool bothLoose) {
    std::array<std::int16_t, kMaxTiles> side, other;
    const int p = Partner(g);
    const auto push = [&](int a, int b) {
      const int kept = keptMate[static_cast<std::size_t>(a)];
      if ((bothLoose || !Loose(a) || !Loose(b)) && !banned[static_cast<std::size_t>(a)].Test(b) &&
          (kept < 0 || kept == b))
        PushMove(a, b);
    };
    if (p == g) {
      const int n = Candidates(g, side, bothLoose ? 2 : 1);
      for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
          push(side[static_cast<std::size_t>(a)], side[static_cast<std::size_t>(b)]);
      return;
    }
    const int n = Candidates(g, side, 1), m = Candidates(p, other, 1);
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < m; ++b)
        push(side[static_cast<std::size_t>(a)], other[static_cast<std::size_t>(b)]);
  }

  // More than half of the class is free: however its tiles pair off in the end, two free ones
  // pair together, and taking them now loses nothing. Its pairs alone are then all the choices.
  bool Crowded(int g) const {
    const int p = Partner(g), k = remaining[static_cast<std::size_t>(g)];
    const int f = freeCount[static_cast<std::size_t>(g)],
              fp = freeCount[static_cast<std::size_t>(p)];
    return p == g ? 2 * f > k : f + fp > k;
  }

  void GenerateMoves() {
    int crowded = 0, fewest = 0;
    // Under the sum of ten only groups 1 to 9 exist; above them Partner names no group.
    const auto bothFree = [&](int g) {
      const int p = Partner(g);
      return p >= g && ((freeGroups >> p) & 1U) != 0;
    };
    ForEachGroup(freeGroups, [&](int g) {
      if (!bothFree(g) || !Crowded(g)) return;
      const int f = freeCount[static_cast<std::size_t>(g)],
                fp = freeCount[static_cast<std::size_t>(Partner(g))];
      const int pairs = Partner(g) == g ? f * (f - 1) / 2 : f * fp;
      if (crowded == 0 || pairs < fewest) crowded = g, fewest = pairs;
    });
    if (crowded != 0) return PushClassMoves(crowded, true);
    ForEachGroup(freeGroups, [&](int g) {
      if (bothFree(g)) PushClassMoves(g, false);
    });
  }

  // ---- Transposition table of positions known to be lost ----

  TLargeTable table;
  std::uint64_t tableMask = 0;
  std::uint64_t salt = 0;

  std::uint64_t Salted() const { return (key ^ salt) | 1; }
  bool KnownLost() const { return table[Salted() & tableMask] == Salted(); }
  // The table is far larger than the caches: the entry of a move's position is fetched while the
  // dead-end tests run on it.
  void Prefetch() const { __builtin_prefetch(&table[Salted() & tableMask]); }
  void NoteLost() { table[Salted() & tableMask] = Salted(); }

  // ---- The search ----

  std::uint64_t nodes = 0, nodeLimit = 0;
  bool aborted = false;
  std::uint64_t tieState = 0;
  int scoreWeight = 1;  // odd restarts order the pairs by their score, even ones at random

  bool Search() {
    if (++nodes > nodeLimit) {
      aborted = true;
      return false;
    }
    const int mark = removedTop, pathMark = pathLength, banMark = banTop;
    TakeForced();
    if (presentCount == 0) return true;
    if (!KnownLost()) {
      const int movesBegin = moveTop;
      GenerateMoves();
      std::sort(moves.begin() + movesBegin, moves.begin() + moveTop,
                [](const TMove& x, const TMove& y) { return x.Score > y.Score; });
      for (int m = movesBegin; m < moveTop && !aborted; ++m) {
        const TMove move = moves[static_cast<std::size_t>(m)];
        const int before = removedTop, pathBefore = pathLength;
        TakePair(move.A, move.B);
        Prefetch();
        const int g = group[static_cast<std::size_t>(move.A)];
        if (!Stranded(g) && !Stranded(Partner(g)) && !RelaxedLostAfter(g) && Search()) return true;
        UndoTo(before);
        pathLength = pathBefore;
        if (aborted) break;
        Ban(move.A, move.B);
        if (Stranded(g) || Stranded(Partner(g))) break;  // lost with the pair barred
      }
      moveTop = movesBegin;
      if (!aborted) NoteLost();
    }
    UndoTo(mark);
    UnbanTo(banMark);
    pathLength = pathMark;
    return false;
  }

  // Whether the tiles on the board can pair off at all, whatever the positions.
  bool Balanced() const {
    if (remaining[0] != 0) return false;
    for (int g = 1; g < kMaxGroups; ++g) {
      const int p = Partner(g), r = remaining[static_cast<std::size_t>(g)];
      if (p < 1 || p >= kMaxGroups) {
        if (r != 0) return false;
      } else if (p == g ? r % 2 != 0 : r != remaining[static_cast<std::size_t>(p)]) {
        return false;
      }
    }
    return true;
  }

  void SetUp(const TSolverBoard& board) {
    if (!SamePositions(board)) BuildLayout(board);
    sumTen = board.SumTen;
    members.fill(TBits{});
    remaining.fill(0);
    freeCount.fill(0);
    present = free = TBits{};
    presentCount = 0;
    key = 0;
    for (int i = 0; i < count; ++i) {
      const auto& p = board.Tiles[static_cast<std::size_t>(i + 1)];
      const int g = std::clamp<int>(p.Group, 0, kMaxGroups - 1);
      group[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(g);
      members[static_cast<std::size_t>(g)].Set(i);
      if (!p.OnBoard) {
        key ^= zobrist[static_cast<std::size_t>(i)];
        continue;
      }
      present.Set(i);
      ++presentCount;
      ++remaining[static_cast<std::size_t>(g)];
    }
    blocking.fill(0);
    for (auto& n : around) n = {};
    freeGroups = allFreeGroups = 0;
    for (int i = 0; i < count; ++i)
      if (present.Test(i)) {
        CountBlocked(i, +1);
        CountAround(i, +1);
      }
    for (int i = 0; i < count; ++i)
      if (present.Test(i)) RefreshFree(i);
    for (int g = 0; g < kMaxGroups; ++g) Recount(g);
    UnbanTo(0);
    failedSplits.fill(0);
    removedTop = pathLength = moveTop = 0;
    pairingsRound = branchSerial = 0;
    branchPositions = 0;
    nodes = 0;
    aborted = false;
    // The salt keeps other boards' entries from answering; taken from the board itself, the
    // search, and so an answer at the node limit, does not depend on what was solved before.
    salt = board.SumTen;
    for (int i = 0; i < count; ++i) {
      const auto& [x, y, layer] = positions[static_cast<std::size_t>(i)];
      const std::uint64_t place = static_cast<std::uint64_t>((x + 1) | (y + 1) << 6 | layer << 11)
                                  << 7;
      salt = SplitMix(salt) ^ place ^
             static_cast<std::uint64_t>(group[static_cast<std::size_t>(i)]) << 1 ^ present.Test(i);
    }
  }

  bool LineClears(std::span<const TPair<std::uint16_t>> line) {
    for (const auto& [first, second] : line) {
      const int a = first - 1, b = second - 1;
      if (a < 0 || b < 0 || a >= count || b >= count) return false;
      if (!present.Test(a) && !present.Test(b)) continue;
      const bool match = group[static_cast<std::size_t>(a)] ==
                         Partner(group[static_cast<std::size_t>(b)]);
      if (a == b || !free.Test(a) || !free.Test(b) || !match) return false;
      Remove(a);
      Remove(b);
    }
    return presentCount == 0;
  }

  bool AnyStranded() const {
    for (int g = 1; g < kMaxGroups; ++g)
      if (remaining[static_cast<std::size_t>(g)] > 0 && Stranded(g)) return true;
    return false;
  }
};

TSolver::TSolver(unsigned tableBits) : FImpl(std::make_unique<TImpl>(tableBits)) {}

TSolver::~TSolver() = default;

TSolveResult TSolver::Solve(const TSolverBoard& board, std::uint64_t nodeLimit) {
  TImpl& s = *FImpl;
  s.SetUp(board);
  TSolveResult result;
  if (!s.Balanced() || s.AnyStranded() || s.RelaxedLost(false)) {
    result.Answer = TSolveAnswer::NotWinnable;
    return result;
  }
  // Searches with a growing allowance and another order each time; positions proven lost stay in
  // the table for the next search. A search that ends within its allowance has tried everything.
  // A board still open after a short search, or at the limit, gets the costlier tests at the
  // root: each class of two or four tiles tried in all its pairings (`tested` 1), then every two.
  bool won = false, complete = false;
  int tested = 0;
  const auto lostAtRoot = [&](int upTo) {
    tested = upTo;
    return s.RelaxedLostAtStart(upTo >= 2);
  };
  // A board the search leaves open longer gets the search over pairings too, briefly at first.
  // Its branches' real searches count against its allowance, and each round may search up to
  // the node limit in them, apart from the limit of the search over moves.
  std::uint64_t used = 0;
  std::uint64_t pairingsDue = kFirstPairingsAfter;
  const auto settledByPairings = [&](std::uint64_t allowance) {
    const TSolveAnswer answer = s.PairingsAnswer(allowance, nodeLimit);
    won = answer == TSolveAnswer::Winnable;
    complete = answer != TSolveAnswer::Unknown;
    return complete;
  };
  for (std::uint64_t restart = 1; !won && used < nodeLimit; ++restart) {
    const int due = used >= kWideTestAfter ? 2 : used >= kOneClassTestAfter ? 1 : 0;
    if (due > tested && lostAtRoot(due)) {
      complete = true;
      break;
    }
    if (used >= pairingsDue) {
      pairingsDue *= kPairingsGrowth;
      if (settledByPairings(used)) break;
    }
    s.nodes = 0;
    s.nodeLimit = std::min(nodeLimit - used, RestartUnit(s.count) * Luby(restart));
    s.aborted = false;
    s.tieState = restart;
    s.scoreWeight = restart % 2;
    won = s.Search();
    used += std::min(s.nodes, s.nodeLimit);
    complete = !s.aborted;
    if (complete) break;
  }
  if (!won && !complete && tested < 2) complete = lostAtRoot(2);
  if (!won && !complete) settledByPairings(std::max(kLeastProofAllowance, nodeLimit / 2));
  result.Nodes = used + s.branchPositions;
  result.Answer = won        ? TSolveAnswer::Winnable
                  : complete ? TSolveAnswer::NotWinnable
                             : TSolveAnswer::Unknown;
  if (won) {
    result.PairCount = static_cast<std::uint16_t>(s.pathLength);
    std::copy_n(s.path.begin(), s.pathLength, result.Pairs.begin());
  }
  return result;
}

bool TSolver::LineClears(const TSolverBoard& board,
                         std::span<const TPair<std::uint16_t>> line) {
  FImpl->SetUp(board);
  return FImpl->LineClears(line);
}

int ClassicGroupOfFace(int face) {
  if (face <= 34) return face;
  return face <= 38 ? 35 : 36;
}

TSolverBoard BoardOfGame(TDragonRule dragons) {
  TSolverBoard board;
  board.TileCount = Game.TileCount;
  board.SumTen = Game.SumTen;
  const bool classic = dragons == TDragonRule::EachItsOwn && !Game.SumTen;
  for (int i = 1; i <= Game.TileCount; ++i) {
    const TTile& t = Game.Tiles[i];
    const int face = std::abs(t.Face);
    auto& p = board.Tiles[static_cast<std::size_t>(i)];
    p = {t.X, t.Y, t.Layer,
         static_cast<std::int8_t>(face == 0 ? 0
                                  : classic ? ClassicGroupOfFace(face)
                                            : t.Group),
         t.Face > 0};
  }
  return board;
}
