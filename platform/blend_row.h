// The vector row blend, written once over a small set of lane operations that each instruction
// set supplies (SSE2 in bitmap32.cpp, AVX2 in blend_avx2.cpp).
#pragma once

#include <cstdint>

#include "platform/bitmap32.h"

// Lanes provides a vector type V of Lanes::kPixels pixels, loads and stores, widening of bytes
// to 16-bit lanes and narrowing back, 16-bit arithmetic, and a test that all pixels are equal.
// Its unpack, pack and shuffle may work per 128-bit half, as long as Narrow undoes Low and High.
template <typename Lanes>
typename Lanes::V Div255Lanes(typename Lanes::V t) {
  t = Lanes::Add(t, Lanes::Set16(128));
  return Lanes::ShiftRight8(Lanes::Add(t, Lanes::ShiftRight8(t)));
}

// BlendPixel on pixels widened to 16-bit lanes (B, G, R, A each). The source alpha lane is taken
// as 255, since round((255 x a + d x (255 - a)) / 255) = a + round(d x (255 - a) / 255).
template <typename Lanes>
typename Lanes::V BlendLanes(typename Lanes::V s, typename Lanes::V d, typename Lanes::V master) {
  const auto a = Div255Lanes<Lanes>(Lanes::Mul(Lanes::AlphaLanes(s), master));
  const auto na = Lanes::Sub(Lanes::Set16(255), a);
  s = Lanes::Or(s, Lanes::Low(Lanes::Set32(0xFF000000u)));
  return Div255Lanes<Lanes>(Lanes::Add(Lanes::Mul(s, a), Lanes::Mul(d, na)));
}

// Blends the whole blocks of Lanes::kPixels pixels at the start of the row by BlendPixel and
// answers how many pixels that covered.
template <typename Lanes>
int BlendBlocks(TColor32* __restrict dst, const TColor32* __restrict src, int count,
                std::uint32_t master) {
  const auto lanesMaster = Lanes::Set16(static_cast<int>(master));
  const auto alphaBits = Lanes::Set32(0xFF000000u);
  const auto zero = Lanes::Set32(0);
  int x = 0;
  for (; x + Lanes::kPixels <= count; x += Lanes::kPixels) {
    const auto s = Lanes::Load(src + x);
    // Tile pictures are mostly fully transparent around and fully opaque inside.
    const auto alpha = Lanes::And(s, alphaBits);
    if (Lanes::AllEqual(alpha, zero)) continue;
    if (master == 255 && Lanes::AllEqual(alpha, alphaBits)) {
      Lanes::Store(dst + x, s);
      continue;
    }
    const auto d = Lanes::Load(dst + x);
    const auto low = BlendLanes<Lanes>(Lanes::Low(s), Lanes::Low(d), lanesMaster);
    const auto high = BlendLanes<Lanes>(Lanes::High(s), Lanes::High(d), lanesMaster);
    Lanes::Store(dst + x, Lanes::Narrow(low, high));
  }
  return x;
}

// The AVX2 instance, for processors that have it.
int BlendBlocksAvx2(TColor32* __restrict dst, const TColor32* __restrict src, int count,
                    std::uint32_t master);
