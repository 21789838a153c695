// The tables the data fields' fast tiers read: the powers of ten a
// mantissa is scaled by, with their negatives beside them, and the table of
// the usual exponent's bytes. Apart from the parse code, which reads them
// (number_parse.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "number_bits.h"

namespace parse_detail {

// 10^k for k = -22..22 at powers_of_ten[k + 22], each the double nearest
// to it: from 10^0 up they are exact, and 1 / 10^k is rounded once.
inline constexpr auto powers_of_ten = [] {
  constexpr auto up = powers_of<double, 23>(10.0);
  std::array<double, 45> t{};
  for (std::size_t k = 0; k < up.size(); ++k) {
    t[22 + k] = up[k];
    t[22 - k] = 1.0 / up[k];
  }
  return t;
}();

// ten_to[k] is powers_of_ten's 10^k, for k = -22..22.
inline constexpr const double* ten_to = powers_of_ten.data() + 22;

// A value times signs[negative] takes its sign without a branch.
inline constexpr double signs[] = {1.0, -1.0};

// powers_of_ten with each power's negative beside it: 10^k at [2 * (k +
// 22)], -10^k at [2 * (k + 22) + 1], so that one product scales a mantissa
// and gives it its sign (negation is exact: the product is the one of
// double_for_float, negated; 0 times -10^k is -0.0, as "-0.000000" is).
inline constexpr auto signed_powers_of_ten = [] {
  std::array<double, 2 * powers_of_ten.size()> t{};
  for (std::size_t k = 0; k < powers_of_ten.size(); ++k) {
    t[2 * k] = powers_of_ten[k];
    t[2 * k + 1] = -powers_of_ten[k];
  }
  return t;
}();

// Where the power for the scale k (-22..22) and a sign (0 or 1) is in
// signed_powers_of_ten.
constexpr std::size_t signed_power_at(int k, std::size_t negative) {
  return 2 * static_cast<std::size_t>(k + 22) + negative;
}

// Two exact steps for a mantissa below 2^53 at the scale k (-22..22) and
// a sign (0 or 1): mantissa * exact_times[signed_power_at(k, negative)] /
// exact_over[k + 22] is the double nearest to the number, with its sign,
// in one rounding (for k >= 0 the product, by +-10^k, and a division by
// 1; for k < 0 a product by +-1 and the division by 10^-k), without a
// branch on k's sign.
inline constexpr auto exact_times = [] {
  std::array<double, signed_powers_of_ten.size()> t{};
  for (std::size_t place = 0; place < powers_of_ten.size(); ++place) {  // k + 22
    const double times = place >= 22 ? powers_of_ten[place] : 1.0;
    t[2 * place] = times;
    t[2 * place + 1] = -times;
  }
  return t;
}();
inline constexpr auto exact_over = [] {
  std::array<double, powers_of_ten.size()> t{};
  for (std::size_t place = 0; place < powers_of_ten.size(); ++place) {  // k + 22
    t[place] = place < 22 ? powers_of_ten[44 - place] : 1.0;
  }
  return t;
}();

// Where the power for the scale of "%.7e" (its exponent less 7) is in
// signed_powers_of_ten, plus 2 (so that 0 is none), for a positive number,
// from the exponent's bytes after its letter, each xor '0' and the sign xor
// '+': index bits 0 to 7 the first digit, 8 to 15 the second, 16 and 17
// the sign's bits 0x02 and 0x04 (both clear for '+', both set for '-').
// 0 where a digit is none, the sign is neither or the scale is beyond
// +-22, so that one lookup checks the exponent, reads it and finds its
// power. Only the entries of digits are set: the compilers' constant
// evaluation stops short of a loop over all of them.
inline constexpr auto usual_scale_places = [] {
  std::array<std::uint8_t, 0x40000> t{};
  for (std::size_t minus = 0; minus < 2; ++minus) {
    for (std::size_t first = 0; first < 10; ++first) {
      for (std::size_t second = 0; second < 10; ++second) {
        const auto exponent = static_cast<int>(first * 10 + second);
        const int scale = (minus != 0 ? -exponent : exponent) - 7;
        if (scale < -22 || scale > 22) continue;
        t[minus * 0x30000 | second << 8 | first] =
            static_cast<std::uint8_t>(signed_power_at(scale, 0) + 2);
      }
    }
  }
  return t;
}();

// The powers of five 5^q for q = min_power_of_five..max_power_of_five,
// each as a 128-bit significand in [2^127, 2^128) truncated from the exact
// power, and the power of two it stands for: 5^q is significand * 2^(
// binary_exponent - 127), less than one unit of the significand's last bit
// above it. Wide enough for every value a float can hold, from a mantissa
// of up to 19 digits.
struct power_of_five {
  std::uint64_t high;
  std::uint64_t low;
  int binary_exponent;  // floor(log2(5^q))
};
inline constexpr int min_power_of_five = -80;
inline constexpr int max_power_of_five = 60;

namespace table_detail {

// A natural number of up to 384 bits, in 32-bit limbs, the lowest first.
struct big_number {
  std::uint32_t limbs[12] = {};
};

constexpr int top_bit(const big_number& n) {
  for (int k = 11; k >= 0; --k) {
    const std::uint32_t limb = n.limbs[k];
    if (limb == 0) continue;
    int bit = 31;
    while ((limb >> bit) == 0) --bit;
    return 32 * k + bit;
  }
  return -1;
}

constexpr bool bit_at(const big_number& n, int bit) {
  return bit >= 0 && ((n.limbs[bit / 32] >> (bit % 32)) & 1) != 0;
}

constexpr void multiply_by_five(big_number& n) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : n.limbs) {
    const std::uint64_t product = std::uint64_t{limb} * 5 + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
}

// n / 5, rounded down.
constexpr void divide_by_five(big_number& n) {
  std::uint64_t remainder = 0;
  for (int k = 11; k >= 0; --k) {
    const std::uint64_t part = remainder << 32 | n.limbs[k];
    n.limbs[k] = static_cast<std::uint32_t>(part / 5);
    remainder = part % 5;
  }
}

// The 128 bits of `n` from its top bit down (zeros below its lowest), and
// its top bit less `unit_bit`, the bit that stands for 1.
constexpr power_of_five significand_of(const big_number& n, int unit_bit) {
  const int top = top_bit(n);
  power_of_five p{0, 0, top - unit_bit};
  for (int k = 0; k < 128; ++k) {
    if (!bit_at(n, top - k)) continue;
    if (k < 64) {
      p.high |= std::uint64_t{1} << (63 - k);
    } else {
      p.low |= std::uint64_t{1} << (127 - k);
    }
  }
  return p;
}

}  // namespace table_detail

// powers_of_five[q - min_power_of_five] is 5^q. The negative powers are
// 2^383 divided by five again and again, each quotient rounded down: a
// quotient rounded down and divided again, rounded down, is the exact
// quotient rounded down, so each is 2^383 / 5^n rounded down.
inline constexpr auto powers_of_five = [] {
  using namespace table_detail;
  std::array<power_of_five, max_power_of_five - min_power_of_five + 1> t{};
  big_number up;
  up.limbs[0] = 1;
  for (int q = 0; q <= max_power_of_five; ++q) {
    t[static_cast<std::size_t>(q - min_power_of_five)] = significand_of(up, 0);
    multiply_by_five(up);
  }
  big_number down;
  down.limbs[11] = std::uint32_t{1} << 31;
  for (int n = 1; n <= -min_power_of_five; ++n) {
    divide_by_five(down);
    t[static_cast<std::size_t>(-n - min_power_of_five)] = significand_of(down, 383);
  }
  return t;
}();

}  // namespace parse_detail
