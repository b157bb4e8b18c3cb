// The solver's search: it decides how each match class pairs off rather than the order of the
// moves. Once the pairs are fixed, taking a free pair never hurts another, so the pairs that are
// free are taken at once and only the pairing is searched: a branch names the partner of one
// free tile. Dead ends (a tile without a partner it can ever be free with, two fixed pairs that
// must each go before the other, a board with no pair to take) end a branch, and a
// transposition table over the removed tiles and the pairs fixed so far keeps what was lost.
// Nothing is allocated per position.

#include "game/solver.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <vector>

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

// Calls `visit(i)` for every i set in both a and b, but not in `except`.
template <typename Visit>
void ForEachCommon(const TBits& a, const TBits& b, const TBits& except, Visit visit) {
  for (int w = 0; w < kWords; ++w) {
    for (std::uint64_t bits = a.W[w] & b.W[w] & ~except.W[w]; bits != 0; bits &= bits - 1)
      visit(w * 64 + std::countr_zero(bits));
  }
}

bool AnyCommon(const TBits& a, const TBits& b, const TBits& except) {
  for (int w = 0; w < kWords; ++w)
    if ((a.W[w] & b.W[w] & ~except.W[w]) != 0) return true;
  return false;
}

// The tiles around one tile that the free-tile rule looks at, as tile indices.
struct TLinks {
  std::array<std::int16_t, 4> Above{};
  std::array<std::int16_t, 2> Left{}, Right{};
  std::array<std::int16_t, 4> Below{};                    // tiles that this tile lies on
  std::array<std::int16_t, kMaxDependents> Dependents{};  // tiles whose links name this tile
  std::uint8_t AboveCount = 0, LeftCount = 0, RightCount = 0, BelowCount = 0, DependentCount = 0;
};

std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

constexpr int kTieRange = 1 << 12;
// Restarts: the n-th search may visit kRestartUnit times the n-th term of the Luby sequence.
constexpr std::uint64_t kRestartUnit = 256;

std::uint64_t Luby(std::uint64_t n) {  // 1 1 2 1 1 2 4 1 1 2 ...
  for (std::uint64_t k = 1;; ++k) {
    const std::uint64_t size = (1ULL << k) - 1;
    if (n == size) return 1ULL << (k - 1);
    if (n < size) return Luby(n - (size >> 1));
  }
}

}  // namespace

struct TSolver::TImpl {
  explicit TImpl(unsigned tableBits)
      : table(std::size_t{1} << tableBits, 0), tableMask((1ULL << tableBits) - 1) {
    std::uint64_t seed = 0x7E55A11E;
    for (auto& z : zobrist) z = SplitMix(seed);
  }

  // ---- The layout: links, precedence and weights, rebuilt when the positions change ----

  std::uint16_t count = 0;
  std::array<std::array<std::int8_t, 3>, kMaxTiles> positions{};
  std::array<TLinks, kMaxTiles> links{};
  std::array<TBits, kMaxTiles> ordered{};  // tiles that lie transitively above or below
  std::array<TBits, kMaxTiles> above{};    // tiles that lie transitively above
  std::array<TBits, kMaxTiles> beneath{};  // tiles that lie transitively below
  std::array<TBits, kMaxTiles> leftReach{}, rightReach{};  // along a row, through side neighbours
  std::array<int, kMaxTiles> weight{};                     // tiles that lie beneath
  std::array<std::uint64_t, kMaxTiles> zobrist{};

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
      const auto addDependent = [&](int blocker) {
        TLinks& b = links[static_cast<std::size_t>(blocker)];
        AddUnique(b.Dependents, b.DependentCount, i);
      };
      for (int k = 0; k < l.AboveCount; ++k) {
        TLinks& above = links[static_cast<std::size_t>(l.Above[static_cast<std::size_t>(k)])];
        AddUnique(above.Below, above.BelowCount, i);
        addDependent(l.Above[static_cast<std::size_t>(k)]);
      }
      for (int k = 0; k < l.LeftCount; ++k) addDependent(l.Left[static_cast<std::size_t>(k)]);
      for (int k = 0; k < l.RightCount; ++k) addDependent(l.Right[static_cast<std::size_t>(k)]);
    }
    BuildPrecedence(board);
    BuildReach();
  }

  // Tiles reachable from each tile by going right (or left) from neighbour to neighbour.
  void BuildReach() {
    for (int i = 0; i < count; ++i)
      leftReach[static_cast<std::size_t>(i)] = rightReach[static_cast<std::size_t>(i)] = TBits{};
    for (int i = 0; i < count; ++i) {
      Walk(i, i, &TLinks::Right, &TLinks::RightCount, rightReach[static_cast<std::size_t>(i)]);
      Walk(i, i, &TLinks::Left, &TLinks::LeftCount, leftReach[static_cast<std::size_t>(i)]);
    }
  }

  void Walk(int from, int origin, std::array<std::int16_t, 2> TLinks::*side,
            std::uint8_t TLinks::*sideCount, TBits& reach) {
    const TLinks& l = links[static_cast<std::size_t>(from)];
    for (int k = 0; k < l.*sideCount; ++k) {
      const int next = (l.*side)[static_cast<std::size_t>(k)];
      if (next == origin || reach.Test(next)) continue;
      reach.Set(next);
      Walk(next, origin, side, sideCount, reach);
    }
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
      ordered[s] = above[s] = up[s];
      beneath[s] = down[s];
      ordered[s] |= down[s];
      int below = 0;
      for (const std::uint64_t w : down[s].W) below += std::popcount(w);
      weight[s] = below;
    }
  }

  // ---- The deal and the position ----

  bool sumTen = false;
  std::array<std::int8_t, kMaxTiles> group{};
  std::array<TBits, kMaxGroups> members{};
  std::array<int, kMaxGroups> remaining{}, freeCount{};
  TBits present, free;
  int presentCount = 0;
  std::uint64_t key = 0;  // the removed tiles and the fixed pairs still on the board

  // The pairs fixed so far: mate[t] is t's partner, or -1 while t is open.
  std::array<std::int16_t, kMaxTiles> mate{};
  TBits decided;
  std::array<int, kMaxGroups> openCount{}, openFree{};  // present open tiles, and the free ones

  static std::uint64_t PairKey(int a, int b) {
    std::uint64_t state = static_cast<std::uint64_t>(std::min(a, b)) << 16 |
                          static_cast<std::uint64_t>(std::max(a, b));
    return SplitMix(state);
  }

  // The key changes with a fixed pair once: when its lower tile goes or comes back.
  void TogglePairKey(int t) {
    if (const int m = mate[static_cast<std::size_t>(t)]; m > t) key ^= PairKey(t, m);
  }

  int Partner(int g) const { return sumTen ? 10 - g : g; }

  bool AnyPresent(const auto& list, std::uint8_t n) const {
    for (int k = 0; k < n; ++k)
      if (present.Test(list[static_cast<std::size_t>(k)])) return true;
    return false;
  }

  void RefreshFree(int t) {
    const TLinks& l = links[static_cast<std::size_t>(t)];
    const bool isFree =
        FreeByRule(AnyPresent(l.Above, l.AboveCount), !AnyPresent(l.Left, l.LeftCount),
                   !AnyPresent(l.Right, l.RightCount));
    if (isFree == free.Test(t)) return;
    const auto g = static_cast<std::size_t>(group[static_cast<std::size_t>(t)]);
    const int step = isFree ? 1 : -1;
    if (isFree)
      free.Set(t);
    else
      free.Reset(t);
    freeCount[g] += step;
    if (!decided.Test(t)) openFree[g] += step;
  }

  void RefreshDependents(int t) {
    const TLinks& l = links[static_cast<std::size_t>(t)];
    for (int k = 0; k < l.DependentCount; ++k)
      if (const int d = l.Dependents[static_cast<std::size_t>(k)]; present.Test(d)) RefreshFree(d);
  }

  std::array<std::int16_t, kMaxTiles> removed{};
  int removedTop = 0;

  void Remove(int t) {
    const auto g = static_cast<std::size_t>(group[static_cast<std::size_t>(t)]);
    present.Reset(t);
    --presentCount;
    --remaining[g];
    key ^= zobrist[static_cast<std::size_t>(t)];
    TogglePairKey(t);
    const bool open = !decided.Test(t);
    if (open) --openCount[g];
    if (free.Test(t)) {
      free.Reset(t);
      --freeCount[g];
      if (open) --openFree[g];
    }
    removed[static_cast<std::size_t>(removedTop++)] = static_cast<std::int16_t>(t);
    RefreshDependents(t);
  }

  void UndoTo(int mark) {
    while (removedTop > mark) {
      const int t = removed[static_cast<std::size_t>(--removedTop)];
      present.Set(t);
      ++presentCount;
      const auto g = static_cast<std::size_t>(group[static_cast<std::size_t>(t)]);
      ++remaining[g];
      if (!decided.Test(t)) ++openCount[g];
      key ^= zobrist[static_cast<std::size_t>(t)];
      TogglePairKey(t);
      RefreshFree(t);
      RefreshDependents(t);
    }
  }

  // ---- The winning sequence ----

  std::array<TPair<std::uint16_t>, kMaxTiles / 2> path{};
  int pathLength = 0;

  void TakePair(int a, int b) {
    path[static_cast<std::size_t>(pathLength++)] = {static_cast<std::uint16_t>(a + 1),
                                                    static_cast<std::uint16_t>(b + 1)};
    Remove(a);
    Remove(b);
  }

  // ---- Pairs taken without a choice ----

  // Takes the open tiles of g, all free, with the open ones of its partner group, pairing them
  // in index order: tiles free together can pair any way.
  void TakeOpenClass(int g) {
    const int p = Partner(g);
    std::array<std::int16_t, kMaxTiles> side, other;
    int n = 0, m = 0;
    ForEachCommon(free, members[static_cast<std::size_t>(g)], decided, [&](int t) {
      side[static_cast<std::size_t>(n++)] = static_cast<std::int16_t>(t);
    });
    if (p == g) {
      for (int k = 0; k + 1 < n; k += 2)
        TakePair(side[static_cast<std::size_t>(k)], side[static_cast<std::size_t>(k + 1)]);
      return;
    }
    ForEachCommon(free, members[static_cast<std::size_t>(p)], decided, [&](int t) {
      other[static_cast<std::size_t>(m++)] = static_cast<std::int16_t>(t);
    });
    for (int k = 0; k < std::min(n, m); ++k)
      TakePair(side[static_cast<std::size_t>(k)], other[static_cast<std::size_t>(k)]);
  }

  bool AllOpenFree(int g) const {
    return openCount[static_cast<std::size_t>(g)] == openFree[static_cast<std::size_t>(g)];
  }

  // Takes every fixed pair that is free and every class whose open tiles are all free, until
  // none is left. Taking a pair never makes another tile covered, so the order cannot matter.
  void TakeForced() {
    std::array<std::int16_t, kMaxTiles> ready;
    for (bool again = true; again;) {
      int n = 0;
      ForEachCommon(free, decided, TBits{}, [&](int t) {
        const int m = mate[static_cast<std::size_t>(t)];
        if (m > t && free.Test(m)) ready[static_cast<std::size_t>(n++)] = static_cast<std::int16_t>(t);
      });
      for (int k = 0; k < n; ++k) {
        const int t = ready[static_cast<std::size_t>(k)];
        TakePair(t, mate[static_cast<std::size_t>(t)]);
      }
      again = n > 0;
      for (int g = 1; g < kMaxGroups; ++g) {
        const int p = Partner(g);
        if (p < g || openCount[static_cast<std::size_t>(g)] == 0) continue;
        if (AllOpenFree(g) && AllOpenFree(p)) {
          TakeOpenClass(g);
          again = true;
        }
      }
    }
  }

  bool Apart(int a, int b) const { return !ordered[static_cast<std::size_t>(a)].Test(b); }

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
      return Apart(tiles[static_cast<std::size_t>(x)], tiles[static_cast<std::size_t>(y)]);
    };
    return !(apart(0, 1) && apart(2, 3)) && !(apart(0, 2) && apart(1, 3)) &&
           !(apart(0, 3) && apart(1, 2));
  }

  // ---- Two classes that cannot both pair off ----
  //
  // Whatever else happens, each class pairs off one of a few ways, and each pair goes whole; the
  // pairs of two classes must then go in some order that the tiles allow. When no pairing of
  // the two classes has one, the board is lost.

  using TTilePair = std::array<std::int16_t, 2>;
  struct TPairing {
    std::array<TTilePair, 2> Pairs{};
    int Count = 0;
  };

  // The pairings of a class of two or four tiles that match among themselves and keep each pair
  // apart; -1 for any other class, which is left out.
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
      if (Apart(t[0], t[1]))
        out[static_cast<std::size_t>(count++)] = {
            std::array<TTilePair, 2>{TTilePair{t[0], t[1]}, TTilePair{}}, 1};
      return count;
    }
    if (n != 4) return -1;
    static constexpr std::array<std::array<int, 4>, 3> kSplits{
        {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2}}};
    for (const auto& k : kSplits) {
      const TTilePair first{t[static_cast<std::size_t>(k[0])], t[static_cast<std::size_t>(k[1])]};
      const TTilePair second{t[static_cast<std::size_t>(k[2])], t[static_cast<std::size_t>(k[3])]};
      if (Apart(first[0], first[1]) && Apart(second[0], second[1]))
        out[static_cast<std::size_t>(count++)] = {std::array<TTilePair, 2>{first, second}, 2};
    }
    return count;
  }

  // Pair p must go before pair q: a tile of p lies above one of q, a tile of q lies between p's
  // in a row (it cannot go while both are there), or a tile of p lies beside q's outer ends.
  bool GoesBefore(const TTilePair& p, const TTilePair& q) const {
    for (const int b : q)
      for (const int a : p)
        if (above[static_cast<std::size_t>(b)].Test(a)) return true;
    const auto rowEnds = [&](const TTilePair& r) {
      return rightReach[static_cast<std::size_t>(r[1])].Test(r[0]) ? TTilePair{r[1], r[0]} : r;
    };
    const TTilePair pr = rowEnds(p), qr = rowEnds(q);
    if (rightReach[static_cast<std::size_t>(pr[0])].Test(pr[1])) {
      for (const int b : q)
        if (rightReach[static_cast<std::size_t>(pr[0])].Test(b) &&
            leftReach[static_cast<std::size_t>(pr[1])].Test(b))
          return true;
    }
    if (rightReach[static_cast<std::size_t>(qr[0])].Test(qr[1])) {
      const TLinks& left = links[static_cast<std::size_t>(qr[0])];
      const TLinks& right = links[static_cast<std::size_t>(qr[1])];
      for (const int a : p) {
        for (int k = 0; k < left.LeftCount; ++k)
          if (left.Left[static_cast<std::size_t>(k)] == a) return true;
        for (int k = 0; k < right.RightCount; ++k)
          if (right.Right[static_cast<std::size_t>(k)] == a) return true;
      }
    }
    return false;
  }

  // Whether the pairs can go in some order: no cycle among at most four.
  bool Orderable(const std::array<TTilePair, 4>& pairs, int n) const {
    std::array<unsigned, 4> reach{};
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (i != j &&
            GoesBefore(pairs[static_cast<std::size_t>(i)], pairs[static_cast<std::size_t>(j)]))
          reach[static_cast<std::size_t>(i)] |= 1U << j;
    for (int k = 0; k < n; ++k)
      for (int i = 0; i < n; ++i)
        if ((reach[static_cast<std::size_t>(i)] >> k) & 1U)
          reach[static_cast<std::size_t>(i)] |= reach[static_cast<std::size_t>(k)];
    for (int i = 0; i < n; ++i)
      if ((reach[static_cast<std::size_t>(i)] >> i) & 1U) return false;
    return true;
  }

  // Classes g and h (h == g for g alone) cannot both pair off in an order the tiles allow.
  bool Incompatible(int g, int h) const {
    std::array<TPairing, 3> pg{}, ph{};
    const int ng = Pairings(g, pg);
    const int nh = h == g ? 1 : Pairings(h, ph);
    if (ng < 0 || nh < 0) return false;
    for (int a = 0; a < ng; ++a) {
      for (int b = 0; b < nh; ++b) {
        std::array<TTilePair, 4> pairs{};
        int n = 0;
        for (int k = 0; k < pg[static_cast<std::size_t>(a)].Count; ++k)
          pairs[static_cast<std::size_t>(n++)] =
              pg[static_cast<std::size_t>(a)].Pairs[static_cast<std::size_t>(k)];
        if (h != g)
          for (int k = 0; k < ph[static_cast<std::size_t>(b)].Count; ++k)
            pairs[static_cast<std::size_t>(n++)] =
                ph[static_cast<std::size_t>(b)].Pairs[static_cast<std::size_t>(k)];
        if (Orderable(pairs, n)) return false;
      }
    }
    return true;
  }

  // Class g is incompatible with itself or with another class still on the board.
  bool Deadlocked(int g) const {
    if (remaining[static_cast<std::size_t>(g)] == 0) return false;
    for (int h = 1; h < kMaxGroups; ++h)
      if (remaining[static_cast<std::size_t>(h)] > 0 && Incompatible(g, h)) return true;
    return false;
  }

  bool AnyDeadlocked() const {
    for (int g = 1; g < kMaxGroups; ++g)
      if (Deadlocked(g)) return true;
    return false;
  }

  TBits Excluding(int t, const TBits& self) const {
    TBits except = ordered[static_cast<std::size_t>(t)];
    except |= self;
    return except;
  }

  // The class of g can pair off only one way (one tile left on each side of the match).
  bool SinglePairing(int g) const {
    const int p = Partner(g), r = remaining[static_cast<std::size_t>(g)];
    return p == g ? r == 2 : r == 1 && remaining[static_cast<std::size_t>(p)] == 1;
  }

  // ---- Cycles among pairs that can only go together ----
  //
  // A tile must go before the tiles it lies on. A pair that can only go together, x and y in one
  // row with y to the right, must also go after what lies left of x and right of y, and before
  // the tiles between them (the first of those to go would have both sides closed). A cycle of
  // such orders through a pair means it can never go. Removing tiles only drops orders, so a new
  // cycle can only pass through a pair that has just become one.

  std::array<std::uint32_t, kMaxTiles> seen{};
  std::uint32_t seenMark = 0;

  // The other tile of t's pair when t's class can pair off only one way, else -1.
  int MateOf(int t) const {
    const int g = group[static_cast<std::size_t>(t)];
    if (!SinglePairing(g)) return -1;
    int mate = -1;
    ForEachCommon(present, members[static_cast<std::size_t>(Partner(g))], TBits{}, [&](int m) {
      if (m != t) mate = m;
    });
    return mate;
  }

  // A pair stands for itself by its lower tile.
  int UnitOf(int t) const {
    const int m = MateOf(t);
    return m >= 0 ? std::min(t, m) : t;
  }

  bool Step(int to, int target) {
    if (to == target) return true;
    return seen[static_cast<std::size_t>(to)] != seenMark && Reaches(to, target);
  }

  // Whether the orders lead from unit u to target.
  bool Reaches(int u, int target) {
    seen[static_cast<std::size_t>(u)] = seenMark;
    const int mate = MateOf(u);
    for (const int member : {u, mate}) {
      if (member < 0) continue;
      const TLinks& l = links[static_cast<std::size_t>(member)];
      for (int k = 0; k < l.BelowCount; ++k)
        if (const int t = l.Below[static_cast<std::size_t>(k)];
            present.Test(t) && Step(UnitOf(t), target))
          return true;
      // A neighbour that is the outer end of a pair in a row: that pair goes after.
      for (int k = 0; k < l.RightCount; ++k) {
        const int t = l.Right[static_cast<std::size_t>(k)];
        if (!present.Test(t)) continue;
        const int tm = MateOf(t);
        if (tm >= 0 && rightReach[static_cast<std::size_t>(t)].Test(tm) &&
            Step(std::min(t, tm), target))
          return true;
      }
      for (int k = 0; k < l.LeftCount; ++k) {
        const int t = l.Left[static_cast<std::size_t>(k)];
        if (!present.Test(t)) continue;
        const int tm = MateOf(t);
        if (tm >= 0 && leftReach[static_cast<std::size_t>(t)].Test(tm) &&
            Step(std::min(t, tm), target))
          return true;
      }
    }
    if (mate < 0) return false;
    int x = u, y = mate;
    if (rightReach[static_cast<std::size_t>(y)].Test(x)) std::swap(x, y);
    if (!rightReach[static_cast<std::size_t>(x)].Test(y)) return false;
    bool found = false;
    ForEachCommon(rightReach[static_cast<std::size_t>(x)], leftReach[static_cast<std::size_t>(y)],
                  TBits{},
                  [&](int m) { found = found || (present.Test(m) && Step(UnitOf(m), target)); });
    return found;
  }

  // Whether the pair of t (if t's class pairs off one way only) lies on a cycle of orders.
  bool Tangled(int t) {
    if (MateOf(t) < 0) return false;
    ++seenMark;
    const int u = UnitOf(t);
    return Reaches(u, u);
  }

  // After a pair of g's class went: the class's new pair, if it has become one.
  bool TangledClass(int g) {
    if (!SinglePairing(g)) return false;
    int some = -1;
    ForEachCommon(present, members[static_cast<std::size_t>(g)], TBits{}, [&](int t) { some = t; });
    return some >= 0 && Tangled(some);
  }

  bool AnyTangled() {
    for (int g = 1; g < kMaxGroups; ++g)
      if (TangledClass(g)) return true;
    return false;
  }

  // ---- Fixing pairs ----

  std::array<std::int16_t, kMaxTiles> trail{};  // the lower tile of each fixed pair, in order
  int trailTop = 0;

  void SetOpen(int t, bool open) {
    const auto g = static_cast<std::size_t>(group[static_cast<std::size_t>(t)]);
    const int step = open ? 1 : -1;
    openCount[g] += step;
    if (free.Test(t)) openFree[g] += step;
  }

  void Fix(int a, int b) {
    mate[static_cast<std::size_t>(a)] = static_cast<std::int16_t>(b);
    mate[static_cast<std::size_t>(b)] = static_cast<std::int16_t>(a);
    decided.Set(a);
    decided.Set(b);
    SetOpen(a, false);
    SetOpen(b, false);
    key ^= PairKey(a, b);
    trail[static_cast<std::size_t>(trailTop++)] = static_cast<std::int16_t>(std::min(a, b));
  }

  void UnfixTo(int mark) {
    while (trailTop > mark) {
      const int a = trail[static_cast<std::size_t>(--trailTop)];
      const int b = mate[static_cast<std::size_t>(a)];
      key ^= PairKey(a, b);
      decided.Reset(a);
      decided.Reset(b);
      mate[static_cast<std::size_t>(a)] = mate[static_cast<std::size_t>(b)] = -1;
      SetOpen(a, true);
      SetOpen(b, true);
    }
  }

  // A fixed pair still on the board that must go both before and after the pair (a, b).
  bool Crossed(int a, int b) const {
    const TTilePair p{static_cast<std::int16_t>(a), static_cast<std::int16_t>(b)};
    const int self = std::min(a, b);
    bool crossed = false;
    ForEachCommon(present, decided, TBits{}, [&](int t) {
      const int m = mate[static_cast<std::size_t>(t)];
      if (crossed || m < t || t == self) return;
      const TTilePair q{static_cast<std::int16_t>(t), static_cast<std::int16_t>(m)};
      crossed = GoesBefore(p, q) && GoesBefore(q, p);
    });
    return crossed;
  }

  // The tiles that t cannot pair with: those above or below it, the fixed ones, and itself.
  TBits NoPartner(int t) const {
    TBits except = ordered[static_cast<std::size_t>(t)];
    except |= decided;
    except.Set(t);
    return except;
  }

  // The pair (a, b) would have to go both before and after a fixed pair: one tile of that pair
  // lies above a or b, the other beneath them.
  bool Blocked(int a, int b) const {
    const auto sa = static_cast<std::size_t>(a), sb = static_cast<std::size_t>(b);
    for (int w = 0; w < kWords; ++w) {
      for (std::uint64_t bits = (above[sa].W[w] | above[sb].W[w]) & decided.W[w] & present.W[w];
           bits != 0; bits &= bits - 1) {
        const int m = mate[static_cast<std::size_t>(w * 64 + std::countr_zero(bits))];
        if (beneath[sa].Test(m) || beneath[sb].Test(m)) return true;
      }
    }
    return false;
  }

  // Calls visit(u) for each tile that t can still pair with.
  template <typename Visit>
  void ForEachPartner(int t, Visit visit) const {
    ForEachCommon(present, members[static_cast<std::size_t>(Partner(group[static_cast<std::size_t>(t)]))],
                  NoPartner(t), [&](int u) {
                    if (!Blocked(t, u)) visit(u);
                  });
  }

  int PartnerCount(int t) const {
    int n = 0;
    ForEachPartner(t, [&](int) { ++n; });
    return n;
  }

  // Fixes the pair of every open tile left with a single partner. -1: a tile has none left (the
  // board is lost); 1: a pair was fixed; 0: nothing to fix.
  int Narrow() {
    int result = 0;
    for (int w = 0; w < kWords && result >= 0; ++w) {
      for (std::uint64_t bits = present.W[w] & ~decided.W[w]; bits != 0 && result >= 0; bits &= bits - 1) {
        const int t = w * 64 + std::countr_zero(bits);
        if (decided.Test(t)) continue;
        int n = 0, only = -1;
        ForEachPartner(t, [&](int u) { ++n, only = u; });
        if (n == 0) {
          result = -1;
        } else if (n == 1) {
          Fix(t, only);
          result = Settle(t, only) ? 1 : -1;
        }
      }
    }
    return result;
  }

  // Some open tile of g has no open partner that it could ever be free together with.
  bool OpenStranded(int g) const {
    bool stranded = false;
    ForEachCommon(present, members[static_cast<std::size_t>(g)], decided, [&](int t) {
      stranded = stranded || PartnerCount(t) == 0;
    });
    return stranded;
  }

  // After fixing (a, b): fixes the class's last pair when only one way is left, and tells
  // whether the pairs so far can still all go.
  bool Settle(int a, int b) {
    if (Crossed(a, b)) return false;
    const int g = group[static_cast<std::size_t>(a)], p = Partner(g);
    const auto open = [&](int h) { return openCount[static_cast<std::size_t>(h)]; };
    if (p == g ? open(g) != 2 : open(g) != 1 || open(p) != 1)
      return !OpenStranded(g) && (p == g || !OpenStranded(p));
    int x = -1, y = -1;
    const auto note = [&](int t) { (x < 0 ? x : y) = t; };
    ForEachCommon(present, members[static_cast<std::size_t>(g)], decided, note);
    if (p != g) ForEachCommon(present, members[static_cast<std::size_t>(p)], decided, note);
    if (!Apart(x, y)) return false;
    Fix(x, y);
    return !Crossed(x, y);
  }

  // ---- Choices ----

  // Ties, and the order among equal tiles, differ from one restart to the next.
  int Score(int t) {
    return weight[static_cast<std::size_t>(t)] * kTieRange * scoreWeight +
           static_cast<int>(SplitMix(tieState) % kTieRange);
  }

  // The tile to choose a partner for: one with a single partner left if any (no choice), else
  // the free open tile with the most beneath it among the classes that have a pair to take now;
  // -1 when none has.
  int BranchTile() {
    int best = -1, bestScore = -1;
    bool forced = false;
    for (int g = 1; g < kMaxGroups && !forced; ++g) {
      const int p = Partner(g);
      if (p < g) continue;
      const int f = openFree[static_cast<std::size_t>(g)], fp = openFree[static_cast<std::size_t>(p)];
      if (p == g ? f < 2 : f < 1 || fp < 1) continue;
      ForEachCommon(free, members[static_cast<std::size_t>(g)], decided, [&](int t) {
        if (forced) return;
        if (PartnerCount(t) <= 1) {
          forced = true;
          best = t;
        } else if (const int score = Score(t); score > bestScore) {
          best = t, bestScore = score;
        }
      });
    }
    return best;
  }

  // t's possible partners, the free ones (a pair to take at once) first, then by score.
  int Partners(int t, std::array<std::int16_t, kMaxTiles>& out) {
    std::array<std::pair<int, std::int16_t>, kMaxTiles> scored;
    int n = 0;
    ForEachPartner(t, [&](int u) {
                    scored[static_cast<std::size_t>(n++)] = {
                        (free.Test(u) ? kMaxTiles * kTieRange : 0) + Score(u),
                        static_cast<std::int16_t>(u)};
                  });
    std::sort(scored.begin(), scored.begin() + n, [](const auto& x, const auto& y) { return x.first > y.first; });
    for (int k = 0; k < n; ++k) out[static_cast<std::size_t>(k)] = scored[static_cast<std::size_t>(k)].second;
    return n;
  }

  // ---- Transposition table of positions known to be lost ----

  std::vector<std::uint64_t> table;
  std::uint64_t tableMask = 0;
  std::uint64_t salt = 0;

  std::uint64_t Salted() const { return (key ^ salt) | 1; }
  bool KnownLost() const { return table[Salted() & tableMask] == Salted(); }
  void NoteLost() { table[Salted() & tableMask] = Salted(); }

  // ---- The search ----

  std::uint64_t nodes = 0, nodeLimit = 0;
  bool aborted = false;
  std::uint64_t tieState = 0;
  int scoreWeight = 1;  // odd restarts try tiles with more beneath them first, even ones at random

  bool Search() {
    if (++nodes > nodeLimit) {
      aborted = true;
      return false;
    }
    const int mark = removedTop, pathMark = pathLength, fixMark = trailTop;
    int narrowed = 1;
    while (narrowed > 0) {
      TakeForced();
      if (presentCount == 0) return true;
      narrowed = Narrow();
    }
    if (narrowed == 0 && !KnownLost()) {
      // No class with a pair to take and no fixed pair free: no move is left.
      if (const int t = BranchTile(); t >= 0) {
        std::array<std::int16_t, kMaxTiles> options;
        const int n = Partners(t, options);
        for (int k = 0; k < n && !aborted; ++k) {
          const int u = options[static_cast<std::size_t>(k)], before = trailTop;
          Fix(t, u);
          if (Settle(t, u) && Search()) return true;
          UnfixTo(before);
        }
      }
      if (!aborted) NoteLost();
    }
    UndoTo(mark);
    UnfixTo(fixMark);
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
    openFree.fill(0);
    mate.fill(-1);
    decided = TBits{};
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
    openCount = remaining;
    for (int i = 0; i < count; ++i)
      if (present.Test(i)) RefreshFree(i);
    removedTop = pathLength = trailTop = 0;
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
  if (!s.Balanced() || s.AnyStranded() || s.AnyTangled() || s.AnyDeadlocked()) {
    result.Answer = TSolveAnswer::NotWinnable;
    return result;
  }
  // Searches with a growing allowance and another order each time; positions proven lost stay in
  // the table for the next search. A search that ends within its allowance has tried everything.
  bool won = false, complete = false;
  std::uint64_t used = 0;
  for (std::uint64_t restart = 1; !won && used < nodeLimit; ++restart) {
    s.nodes = 0;
    s.nodeLimit = std::min(nodeLimit - used, kRestartUnit * Luby(restart));
    s.aborted = false;
    s.tieState = restart;
    s.scoreWeight = restart % 2;
    won = s.Search();
    used += s.nodes;
    complete = !s.aborted;
    if (complete) break;
  }
  result.Nodes = used;
  result.Answer = won        ? TSolveAnswer::Winnable
                  : complete ? TSolveAnswer::NotWinnable
                             : TSolveAnswer::Unknown;
  if (won) {
    result.PairCount = static_cast<std::uint16_t>(s.pathLength);
    std::copy_n(s.path.begin(), s.pathLength, result.Pairs.begin());
  }
  return result;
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
