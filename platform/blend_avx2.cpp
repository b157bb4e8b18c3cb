// The row blend on eight pixels at a time; this file alone is compiled for AVX2 and is only
// called when the processor has it.
#include <immintrin.h>

#include "platform/blend_row.h"

namespace {

// Everything here stays internal, so no AVX2 code can stand in for a function used elsewhere.
struct TAvx2Lanes {
  using V = __m256i;
  static constexpr int kPixels = 8;
  static V Load(const TColor32* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
  static void Store(TColor32* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
  static V Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static V Set32(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V Low(V v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
  static V High(V v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
  static V Narrow(V low, V high) { return _mm256_packus_epi16(low, high); }
  static V Add(V a, V b) { return _mm256_add_epi16(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V Mul(V a, V b) { return _mm256_mullo_epi16(a, b); }
  static V ShiftRight8(V v) { return _mm256_srli_epi16(v, 8); }
  static V AlphaLanes(V v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF); }
  static bool AllEqual(V a, V b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1; }
};

}  // namespace

int BlendBlocksAvx2(TColor32* __restrict dst, const TColor32* __restrict src, int count,
                    std::uint32_t master) {
  return BlendBlocks<TAvx2Lanes>(dst, src, count, master);
}
