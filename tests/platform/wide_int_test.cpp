// The rasterizer's 128-bit integers of 32-bit targets (raster/wide_int.h), checked
// against the compiler's own __int128 on the targets that have it.
#include "raster/wide_int.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#if defined(__SIZEOF_INT128__)

namespace {

using Soft = plat::raster::soft::Int128<true>;
using SoftU = plat::raster::soft::Int128<false>;
using i64 = std::int64_t;

struct Halves {
  std::uint64_t lo, hi;
};
Halves halves(__int128 v) {
  return {static_cast<std::uint64_t>(v),
          static_cast<std::uint64_t>(static_cast<unsigned __int128>(v) >> 64)};
}
// The soft value's bits, read back through its conversions: the low half, and the high
// half by a shift done as a division.
Halves halves(Soft v) {
  const Soft two64 = Soft(std::uint64_t{1} << 63) * Soft(2);
  Soft high = v / two64;
  if (v < Soft(0) && v % two64 != Soft(0)) high = high - Soft(1);  // floor, as a shift is
  return {static_cast<std::uint64_t>(v), static_cast<std::uint64_t>(high)};
}

// Operands from the corners of the range the rasterizer uses (products of int
// coordinates and their sums) and small ones, of both signs.
const std::vector<__int128> operands = [] {
  std::vector<__int128> v;
  for (i64 x : {i64{0}, i64{1}, i64{-1}, i64{2}, i64{7}, i64{-13}, i64{INT_MAX}, i64{INT_MIN},
                i64{1} << 31, i64{1} << 40, -(i64{1} << 53) + 3, INT64_MAX, INT64_MIN})
    v.push_back(x);
  v.push_back(static_cast<__int128>(INT64_MAX) * INT64_MAX);
  v.push_back(-static_cast<__int128>(INT64_MAX) * 12345);
  v.push_back(static_cast<__int128>(INT_MIN) * INT_MIN * 4 + 17);
  return v;
}();

Soft soft(__int128 v) {
  const Halves h = halves(v);
  return Soft(h.hi) * Soft(std::uint64_t{1} << 63) * Soft(2) + Soft(h.lo);
}

TEST(WideInt, MatchesTheCompilersOwn) {
  for (__int128 a : operands) {
    for (__int128 b : operands) {
      const Soft sa = soft(a), sb = soft(b);
      const auto u = [](__int128 x) { return static_cast<unsigned __int128>(x); };
      auto expect = [&](Soft got, __int128 want, const char* op) {
        const Halves g = halves(got), w = halves(want);
        EXPECT_TRUE(g.lo == w.lo && g.hi == w.hi)
            << op << " of operands " << static_cast<i64>(a) << ", " << static_cast<i64>(b);
      };
      expect(sa + sb, static_cast<__int128>(u(a) + u(b)), "+");
      expect(sa - sb, static_cast<__int128>(u(a) - u(b)), "-");
      expect(sa * sb, static_cast<__int128>(u(a) * u(b)), "*");
      expect(-sa, static_cast<__int128>(-u(a)), "negation");
      EXPECT_EQ(sa < sb, a < b);
      EXPECT_EQ(sa == sb, a == b);
      EXPECT_EQ(sa >= sb, a >= b);
      if (b != 0) {
        expect(sa / sb, a / b, "/");
        expect(sa % sb, a % b, "%");
      }
      EXPECT_EQ(static_cast<i64>(sa), static_cast<i64>(a));
    }
  }
}

TEST(WideInt, UnsignedComparesAndMultipliesAsUnsigned) {
  const SoftU big = SoftU(UINT64_MAX) * SoftU(UINT64_MAX);  // 2^128 - 2^65 + 1
  EXPECT_GT(big, SoftU(UINT64_MAX));
  EXPECT_EQ(static_cast<std::uint64_t>(big), 1u);
  EXPECT_LT(SoftU(i64{1}), SoftU(i64{-1}));  // -1 wraps to the largest value
}

}  // namespace

#endif
