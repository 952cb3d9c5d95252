// 128-bit integers for the rasterizer's exact arithmetic on any int coordinate: the
// compiler's own (__int128) where it has them, as 64-bit targets do; on a 32-bit
// target (i686), a two's complement pair of 64-bit halves with the same results for
// the operations the rasterizer uses: + - * / %, negation, comparisons, and
// compound assignment, conversions to and from the built-in integers (wrapping as the
// built-in type does).
#pragma once

#include <cstdint>
#include <type_traits>

namespace plat::raster {

namespace soft {

template <bool Signed>
class Int128 {
 public:
  constexpr Int128() = default;
  template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
  constexpr Int128(T v)  // NOLINT: converts implicitly, as the built-in types do
      : lo_(static_cast<std::uint64_t>(v)),
        hi_(std::is_signed_v<T> && v < 0 ? ~std::uint64_t{0} : 0) {}
  template <bool S>
  constexpr explicit Int128(Int128<S> v) : lo_(v.lo_), hi_(v.hi_) {}
  template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
  constexpr explicit operator T() const {
    return static_cast<T>(lo_);
  }

  friend constexpr Int128 operator+(Int128 a, Int128 b) {
    Int128 r;
    r.lo_ = a.lo_ + b.lo_;
    r.hi_ = a.hi_ + b.hi_ + (r.lo_ < a.lo_ ? 1 : 0);
    return r;
  }
  friend constexpr Int128 operator-(Int128 a) { return Int128(~a.lo_, ~a.hi_) + Int128(1); }
  friend constexpr Int128 operator-(Int128 a, Int128 b) { return a + -b; }
  friend constexpr Int128 operator*(Int128 a, Int128 b) {
    // The low halves' full product, then the cross terms into the high half.
    const std::uint64_t a0 = a.lo_ & 0xFFFFFFFFu, a1 = a.lo_ >> 32;
    const std::uint64_t b0 = b.lo_ & 0xFFFFFFFFu, b1 = b.lo_ >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    Int128 r;
    r.lo_ = (middle << 32) | (p00 & 0xFFFFFFFFu);
    r.hi_ = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32) + a.hi_ * b.lo_ + a.lo_ * b.hi_;
    return r;
  }
  // Truncating toward zero, the remainder taking the dividend's sign (as built-in
  // division does); the divisor is not 0.
  friend constexpr Int128 operator/(Int128 a, Int128 b) {
    Int128 q, r;
    divide(a, b, q, r);
    return q;
  }
  friend constexpr Int128 operator%(Int128 a, Int128 b) {
    Int128 q, r;
    divide(a, b, q, r);
    return r;
  }

  constexpr Int128& operator+=(Int128 b) { return *this = *this + b; }
  constexpr Int128& operator-=(Int128 b) { return *this = *this - b; }
  constexpr Int128& operator++() { return *this += Int128(1); }
  constexpr Int128& operator--() { return *this -= Int128(1); }

  friend constexpr bool operator==(Int128 a, Int128 b) { return a.lo_ == b.lo_ && a.hi_ == b.hi_; }
  friend constexpr bool operator!=(Int128 a, Int128 b) { return !(a == b); }
  friend constexpr bool operator<(Int128 a, Int128 b) {
    if (a.hi_ != b.hi_) {
      if constexpr (Signed)
        return static_cast<std::int64_t>(a.hi_) < static_cast<std::int64_t>(b.hi_);
      return a.hi_ < b.hi_;
    }
    return a.lo_ < b.lo_;
  }
  friend constexpr bool operator>(Int128 a, Int128 b) { return b < a; }
  friend constexpr bool operator<=(Int128 a, Int128 b) { return !(b < a); }
  friend constexpr bool operator>=(Int128 a, Int128 b) { return !(a < b); }

 private:
  template <bool>
  friend class Int128;
  constexpr Int128(std::uint64_t lo, std::uint64_t hi) : lo_(lo), hi_(hi) {}

  constexpr bool negative() const { return Signed && (hi_ >> 63) != 0; }

  // Unsigned long division of the magnitudes, one bit a step, then the signs.
  static constexpr void divide(Int128 a, Int128 b, Int128& q, Int128& r) {
    const bool na = a.negative(), nb = b.negative();
    Int128<false> n(na ? -a : a), d(nb ? -b : b), quotient, rest;
    for (int bit = 127; bit >= 0; --bit) {
      const std::uint64_t next = ((bit >= 64 ? n.hi_ >> (bit - 64) : n.lo_ >> bit) & 1);
      rest = Int128<false>((rest.lo_ << 1) | next, (rest.hi_ << 1) | (rest.lo_ >> 63));
      if (rest >= d) {
        rest = rest - d;
        if (bit >= 64)
          quotient.hi_ |= std::uint64_t{1} << (bit - 64);
        else
          quotient.lo_ |= std::uint64_t{1} << bit;
      }
    }
    q = Int128(quotient);
    r = Int128(rest);
    if (na != nb) q = -q;
    if (na) r = -r;
  }

  std::uint64_t lo_ = 0, hi_ = 0;
};

}  // namespace soft

#if defined(__SIZEOF_INT128__)
using i128 = __int128;
using u128 = unsigned __int128;
#else
using i128 = soft::Int128<true>;
using u128 = soft::Int128<false>;
#endif

}  // namespace plat::raster
