// The tables of the channel files' "%14.7e" path (render_exponent_14.h) and
// the pieces that write its text, public for the tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "number_bits.h"

namespace render_detail {

// Writes "e", the exponent's sign and exactly three digits; returns the end.
constexpr char* write_exponent(char* out, int exponent) {
  const int a = exponent < 0 ? -exponent : exponent;
  out[0] = 'e';
  out[1] = exponent < 0 ? '-' : '+';
  out[2] = static_cast<char>('0' + a / 100);
  out[3] = static_cast<char>('0' + a / 10 % 10);
  out[4] = static_cast<char>('0' + a % 10);
  return out + 5;
}

// "e+000" to "e+308" and "e-001" to "e-324", padded to 8 bytes.
inline constexpr int min_exponent = -324;
inline constexpr int max_exponent = 308;
using exponent_text = std::array<char, 8>;
inline constexpr auto exponent_texts = [] {
  std::array<exponent_text, max_exponent - min_exponent + 1> t{};
  for (int e = min_exponent; e <= max_exponent; ++e) {
    write_exponent(t[static_cast<std::size_t>(e - min_exponent)].data(), e);
  }
  return t;
}();

// The text of decimal exponent `exponent`, from min_exponent to max_exponent.
inline const exponent_text& exponent_text_of(int exponent) {
  return exponent_texts[static_cast<std::size_t>(exponent - min_exponent)];
}

// The texts of the eight digits' two halves, in one object so that one
// address reaches both (each table apart took an address a value more,
// callgrind).
struct digit_text_tables {
  // "1.000" to "9.999" for the four leading digits 1000 to 9999, at
  // point[digits - 1000], in the low 5 of 8 bytes: one store writes the
  // first digit, the point and three more, where inserting the point into
  // the digits took four instructions a value (callgrind).
  std::array<std::uint64_t, 9000> point;
  // "0000" to "9999" as 4 bytes each, first digit lowest: the last four of
  // eight digits in one lookup, where arithmetic would take a long chain of
  // multiplications.
  std::array<std::uint32_t, 10000> four;
};
inline constexpr digit_text_tables digit_texts = [] {
  digit_text_tables t{};
  for (std::size_t i = 0; i < t.point.size(); ++i) {
    const std::uint64_t digits = std::uint64_t{i} + 1000;
    t.point[i] = ('0' + digits / 1000) | (std::uint64_t{'.'} << 8) |
                 (('0' + digits / 100 % 10) << 16) | (('0' + digits / 10 % 10) << 24) |
                 (('0' + digits % 10) << 32);
  }
  for (std::uint32_t i = 0; i < t.four.size(); ++i) {
    t.four[i] = (('0' + i / 1000) | (('0' + i / 100 % 10) << 8) | (('0' + i / 10 % 10) << 16) |
                 (('0' + i % 10) << 24));
  }
  return t;
}();

// Writes the sign, the eight digits of `digits` (10^7 to 10^8 - 1) with the
// point after the first, and the exponent; returns the end of the text.
// Each store is wider than its part; the next one overwrites the excess.
inline char* write_eight_digit_exponent(char* out, bool negative, std::uint64_t digits,
                                        const exponent_text& exponent) {
  *out = '-';
  out += static_cast<int>(negative);
  // digits / 10000 for digits below 4.9e8, by a multiplier that fits an
  // instruction's 32 bits (the 32-bit division's does not).
  const std::uint64_t high = digits * 109951163u >> 40;
  const std::uint64_t low = digits - high * 10000u;
  std::memcpy(out, &digit_texts.point[static_cast<std::size_t>(high - 1000)], 8);
  std::memcpy(out + 5, &digit_texts.four[static_cast<std::size_t>(low)], 4);
  std::memcpy(out + 9, exponent.data(), 8);
  return out + 14;
}

// One row per biased binary exponent of a magnitude from 2^-28 to 2^26. With
// m the 53-bit significand, a magnitude of that exponent has the row's lower
// decimal exponent, or one more when m >= first_of_upper_decade. With the
// decimal exponent d, m * 2^e * 10^(7 - d) has 8 integer digits and f
// fraction bits; to_eight_digits[d - the lower exponent] is 5^(7 - d) *
// 2^(64 - f), so that m times it holds the integer part in its high 64 bits
// and the exact fraction in its low 64.
// Each row fills 64 bytes, so that a row's place is the biased exponent
// shifted, taken straight from the value's bits (scale_row_offset).
struct alignas(64) scale_row {
  std::uint64_t first_of_upper_decade;
  std::uint64_t to_eight_digits[2];
  // The texts of the lower exponent, one more and two more (for a
  // magnitude of the upper decade that rounds up to 10.0000000).
  exponent_text exponent_texts[3];
};
// The least significand m (capped at 2^53) with m * 2^e >= 10^d, for
// -80 <= e <= -27 and -8 <= d <= 8: where magnitudes of binary exponent e
// reach decimal exponent d. Only 64-bit arithmetic: 2^-e / 10^-d is taken
// by long division in two 32-bit steps.
constexpr std::uint64_t first_significand_reaching(int d, int e) {
  constexpr std::uint64_t cap = std::uint64_t{1} << 53;
  const int s = -e;
  if (d >= 0) {
    const std::uint64_t power = pow10_u64[static_cast<std::size_t>(d)];
    return s > 53 || power > (cap >> s) ? cap : power << s;
  }
  const std::uint64_t divisor = pow10_u64[static_cast<std::size_t>(-d)];
  const std::uint64_t top = std::uint64_t{1} << (s - 32);
  const std::uint64_t low_part = (top % divisor) << 32;
  const std::uint64_t quotient = (top / divisor << 32) + low_part / divisor;
  const std::uint64_t rounded_up = quotient + static_cast<std::uint64_t>(low_part % divisor != 0);
  return rounded_up < cap ? rounded_up : cap;
}

inline constexpr int scale_rows_first_exponent = double_exponent_bias - 28;
inline constexpr auto scale_rows = [] {
  std::array<scale_row, 54> t{};
  for (std::size_t i = 0; i < t.size(); ++i) {
    const int biased = scale_rows_first_exponent + static_cast<int>(i);
    const int e = binary_exponent_of(biased);
    const int low = floor_log10_pow2(biased - double_exponent_bias);
    t[i].first_of_upper_decade = first_significand_reaching(low + 1, e);
    for (int step = 0; step < 2; ++step) {
      const int k = 7 - low - step;
      const int fraction_bits = -e - k;
      // Out of reach only where no significand gets there (checked below).
      if (k < 0 || fraction_bits > 64) continue;
      t[i].to_eight_digits[step] = pow5_u64[static_cast<std::size_t>(k)] << (64 - fraction_bits);
    }
    for (int step = 0; step < 3; ++step)
      write_exponent(t[i].exponent_texts[step].data(), low + step);
  }
  return t;
}();

static_assert(sizeof(scale_row) == 64);

// The byte offset into scale_rows of the row of a double with bits `bits`
// (of either sign): at least sizeof scale_rows when it has none. Bits 52 to
// 62 are the biased exponent; shifted down by 46 they are it times 64.
inline std::uint64_t scale_row_offset(std::uint64_t bits) {
  constexpr std::uint64_t exponent_times_64 = std::uint64_t{double_max_biased_exponent} << 6;
  constexpr std::uint64_t first = std::uint64_t{scale_rows_first_exponent} << 6;
  return ((bits >> (double_fraction_bits - 6)) & exponent_times_64) - first;
}

static_assert([] {
  for (const scale_row& r : scale_rows) {
    if (r.to_eight_digits[0] == 0 ||
        (r.to_eight_digits[1] == 0 && r.first_of_upper_decade < (std::uint64_t{1} << 53))) {
      return false;
    }
  }
  return true;
}());

}  // namespace render_detail
