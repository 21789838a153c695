// The arithmetic that several number stages share: the fields of a double,
// floor(log10 2^e), tables of powers, the 64 x 64 -> 128-bit product and
// the decimal digits of an integer.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// The fields of a double, each read from its bits by one definition.
inline constexpr int double_fraction_bits = 52;
inline constexpr int double_exponent_bias = 1023;
inline constexpr int double_max_biased_exponent = 0x7ff;

constexpr std::uint64_t bits_of(double value) {
  return std::bit_cast<std::uint64_t>(value);
}

// 0 for zeros and subnormals, double_max_biased_exponent for inf and nan.
constexpr int biased_exponent_of(std::uint64_t bits) {
  return static_cast<int>((bits >> double_fraction_bits) & double_max_biased_exponent);
}

// The 52 stored significand bits.
constexpr std::uint64_t fraction_of(std::uint64_t bits) {
  return bits & ((std::uint64_t{1} << double_fraction_bits) - 1);
}

constexpr bool sign_bit_of(std::uint64_t bits) {
  return (bits >> 63) != 0;
}

// The 53-bit significand of a normal double, the hidden bit included:
// the magnitude is significand * 2^binary_exponent_of(biased exponent).
constexpr std::uint64_t normal_significand_of(std::uint64_t bits) {
  return fraction_of(bits) | (std::uint64_t{1} << double_fraction_bits);
}

// The binary exponent of the significand's last bit for a biased exponent.
constexpr int binary_exponent_of(int biased_exponent) {
  return biased_exponent - double_exponent_bias - double_fraction_bits;
}

// floor(log10(2^e)) for e in [-1650, 1650]: 78913 / 2^18 falls 7.9e-7
// short of log10(2), which never moves e * log10(2) across an integer in
// that range (the number tests check every e of it). Beyond, it may be off
// by one. Every caller stays within [-1100, 1100].
inline constexpr int floor_log10_pow2_limit = 1650;
constexpr int floor_log10_pow2(int e) {
  return (e * 78913) >> 18;
}

// base^k for k = 0 to count - 1, each computed by repeated multiplication
// in T (exact as long as every power fits T).
template <typename T, std::size_t count>
constexpr std::array<T, count> powers_of(T base) {
  std::array<T, count> t{};
  T p = 1;
  for (T& v : t) {
    v = p;
    p *= base;
  }
  return t;
}

// 10^k for k = 0..19, 5^k for k = 0..27: every such power below 2^64.
inline constexpr auto pow10_u64 = powers_of<std::uint64_t, 20>(10);
inline constexpr auto pow5_u64 = powers_of<std::uint64_t, 28>(5);

// The 64 x 64 -> 128-bit product, the one place the number code needs
// more than 64 bits. It has two bodies with the same results: the
// compiler's 128-bit integer where there is one, and 32-bit halves, which
// 32-bit targets use (and every build with CHANSEP_PORTABLE_WIDE_PRODUCT
// defined). wide_product and wide_product_high_plus are the chosen body.
#if defined(__SIZEOF_INT128__) && !defined(CHANSEP_PORTABLE_WIDE_PRODUCT)
#define CHANSEP_NATIVE_WIDE_PRODUCT 1
#else
#define CHANSEP_NATIVE_WIDE_PRODUCT 0
#endif

// A 128-bit value as two halves.
struct wide_product_halves {
  std::uint64_t high;
  std::uint64_t low;
};

// The 128-bit product a * b from four 32 x 32 -> 64-bit products.
constexpr wide_product_halves portable_wide_product(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_low = a & 0xFFFFFFFFu;
  const std::uint64_t a_high = a >> 32;
  const std::uint64_t b_low = b & 0xFFFFFFFFu;
  const std::uint64_t b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t low_high = a_low * b_high;
  // The middle column: never above 3 * (2^32 - 1), so it cannot overflow.
  const std::uint64_t middle =
      (low_low >> 32) + (high_low & 0xFFFFFFFFu) + (low_high & 0xFFFFFFFFu);
  return {a_high * b_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32),
          (middle << 32) | (low_low & 0xFFFFFFFFu)};
}

// The high half of a * b + addend (which never exceeds 128 bits).
constexpr std::uint64_t portable_wide_product_high_plus(std::uint64_t a, std::uint64_t b,
                                                        std::uint64_t addend) {
  const wide_product_halves p = portable_wide_product(a, b);
  return p.high + static_cast<std::uint64_t>(p.low + addend < p.low);
}

#if CHANSEP_NATIVE_WIDE_PRODUCT
// The same through the compiler's 128-bit integer.
constexpr wide_product_halves native_wide_product(std::uint64_t a, std::uint64_t b) {
  const auto p = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}

// One add with carry, where taking both halves apart first would cost the
// channel files' loop a trip through memory (GCC 12).
constexpr std::uint64_t native_wide_product_high_plus(std::uint64_t a, std::uint64_t b,
                                                      std::uint64_t addend) {
  return static_cast<std::uint64_t>((static_cast<unsigned __int128>(a) * b + addend) >> 64);
}
#endif

constexpr wide_product_halves wide_product(std::uint64_t a, std::uint64_t b) {
#if CHANSEP_NATIVE_WIDE_PRODUCT
  return native_wide_product(a, b);
#else
  return portable_wide_product(a, b);
#endif
}

constexpr std::uint64_t wide_product_high_plus(std::uint64_t a, std::uint64_t b,
                                               std::uint64_t addend) {
#if CHANSEP_NATIVE_WIDE_PRODUCT
  return native_wide_product_high_plus(a, b, addend);
#else
  return portable_wide_product_high_plus(a, b, addend);
#endif
}

// The low 64 bits of `p` >> shift, for shift in [1, 127].
constexpr std::uint64_t shift_right(const wide_product_halves& p, int shift) {
  if (shift >= 64) return p.high >> (shift - 64);
  return (p.high << (64 - shift)) | (p.low >> shift);
}

// Writes the decimal digits of `v`, without leading zeros, at `out`; returns
// the end.
inline char* write_decimal_digits(char* out, std::uint64_t v) {
  char reversed[20];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) *out++ = reversed[--n];
  return out;
}
