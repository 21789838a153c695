// The 17-digit half-up decimal form of a double: a fast tier of 64- and
// 128-bit products for magnitudes from about 1e-27 to 1e18, and the exact
// big-integer path for the rest.
#include "decimal17.h"

#include <algorithm>
#include <array>
#include <bit>

#include "number_bits.h"
#include "two_stage_rounding.h"

namespace {

constexpr std::uint64_t ten16 = pow10_u64[first_stage_digits - 1];
constexpr std::uint64_t ten17 = pow10_u64[first_stage_digits];
constexpr std::uint64_t ten18 = pow10_u64[first_stage_digits + 1];

// A positive finite double as significand * 2^binary_exponent, subnormals
// included.
struct binary_parts {
  std::uint64_t significand;
  int binary_exponent;
};

binary_parts split(double magnitude) {
  const std::uint64_t bits = bits_of(magnitude);
  const int biased = biased_exponent_of(bits);
  if (biased == 0) return {fraction_of(bits), binary_exponent_of(1)};
  return {normal_significand_of(bits), binary_exponent_of(biased)};
}

// From the first 18 digits, truncated, to 17 digits rounded half up.
decimal17 round_eighteen(std::uint64_t eighteen, int exponent) {
  std::uint64_t digits = eighteen / 10 + (rounds_half_up(static_cast<int>(eighteen % 10)) ? 1 : 0);
  if (digits == ten17) {
    digits = ten16;
    ++exponent;
  }
  return {digits, exponent};
}

// 5^k for k = 0..55 (the largest power of five below 2^128) as two halves.
constexpr auto pow5_wide = [] {
  std::array<wide_product_halves, 56> t{};
  wide_product_halves p{0, 1};
  for (auto& v : t) {
    v = p;
    const wide_product_halves low = wide_product(p.low, 5);
    p = {p.high * 5 + low.high, low.low};
  }
  return t;
}();

// floor(m * 2^e * 10^k) for m < 2^53, when that fits in 64 bits and the fast
// arithmetic covers it; false otherwise.
inline bool scaled_floor(std::uint64_t m, int e, int k, std::uint64_t& result) {
  const int shift = e + k;  // m * 10^k * 2^e = (m * 5^k) * 2^shift
  if (k >= 0 && k <= 27) {
    // The common case, values from about 1e-10 up: one 64 x 64 bit product.
    // Here -shift stays below 128 and a left shift below 64.
    const wide_product_halves product = wide_product(m, pow5_u64[static_cast<std::size_t>(k)]);
    result = shift < 0 ? shift_right(product, -shift) : product.low << shift;
    return true;
  }
  if (k >= 0 && k <= 55) {
    // m * 5^k in three 64-bit limbs p2 p1 p0.
    const wide_product_halves p5 = pow5_wide[static_cast<std::size_t>(k)];
    const wide_product_halves low = wide_product(m, p5.low);
    const wide_product_halves high = wide_product(m, p5.high);
    const std::uint64_t p0 = low.low;
    const std::uint64_t p1 = low.high + high.low;
    const std::uint64_t p2 = high.high + static_cast<std::uint64_t>(p1 < low.high);
    if (shift >= 0) {
      if (shift >= 64 || p2 != 0 || p1 != 0) return false;
      if (p0 > (~std::uint64_t{0} >> shift)) return false;
      result = p0 << shift;
      return true;
    }
    const int s = -shift;
    if (s >= 192) return false;
    if (s >= 128) {
      result = p2 >> (s - 128);
    } else if (s >= 64) {
      result = s == 64 ? p1 : shift_right({p2, p1}, s - 64);
    } else {
      if (p2 != 0) return false;
      result = shift_right({p1, p0}, s);
    }
    return true;
  }
  // Values from about 1e18 up (k < 0) take the exact path.
  return false;
}

// An unsigned integer in base 10^9, least significant limb first, big enough
// for m * 5^1074 (767 digits) and m * 2^971 (309 digits).
struct big_decimal {
  std::uint32_t limbs[96] = {};
  int size = 0;

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size; ++i) {
      const std::uint64_t p = std::uint64_t{limbs[i]} * factor + carry;
      limbs[i] = static_cast<std::uint32_t>(p % 1000000000);
      carry = p / 1000000000;
    }
    while (carry != 0) {
      limbs[size++] = static_cast<std::uint32_t>(carry % 1000000000);
      carry /= 1000000000;
    }
  }
};

// 5^k for k = 0..13, the powers of five below 2^32.
constexpr auto pow5_u32 = powers_of<std::uint32_t, 14>(5);

}  // namespace

decimal17 to_decimal17_exact(double magnitude) {
  const binary_parts parts = split(magnitude);
  big_decimal n;
  std::uint64_t m = parts.significand;
  while (m != 0) {
    n.limbs[n.size++] = static_cast<std::uint32_t>(m % 1000000000);
    m /= 1000000000;
  }
  int decimal_shift = 0;
  if (parts.binary_exponent >= 0) {
    for (int left = parts.binary_exponent; left > 0; left -= 29) {
      n.multiply(std::uint32_t{1} << std::min(left, 29));
    }
  } else {
    // m / 2^j = m * 5^j / 10^j
    for (int left = -parts.binary_exponent; left > 0; left -= 13) {
      n.multiply(pow5_u32[static_cast<std::size_t>(std::min(left, 13))]);
    }
    decimal_shift = parts.binary_exponent;
  }
  char text[96 * 9 + 1];
  char* end = write_decimal_digits(text, n.limbs[n.size - 1]);
  for (int i = n.size - 2; i >= 0; --i) {
    std::uint32_t limb = n.limbs[i];
    for (int j = 8; j >= 0; --j) {
      end[j] = static_cast<char>('0' + limb % 10);
      limb /= 10;
    }
    end += 9;
  }
  const auto length = static_cast<int>(end - text);
  std::uint64_t eighteen = 0;
  for (int i = 0; i < 18; ++i)
    eighteen = eighteen * 10 + (i < length ? static_cast<std::uint64_t>(text[i] - '0') : 0);
  return round_eighteen(eighteen, length - 1 + decimal_shift);
}

bool decimal17_detail::truncated_leading_digits(double magnitude, std::uint64_t& digits, int& low) {
  const binary_parts parts = split(magnitude);
  const int bit_length = 64 - std::countl_zero(parts.significand);
  // The decimal exponent or one below it.
  low = floor_log10_pow2(parts.binary_exponent + bit_length - 1);
  return scaled_floor(parts.significand, parts.binary_exponent, 17 - low, digits) &&
         digits >= ten17;
}

decimal17 to_decimal17(double magnitude) {
  std::uint64_t digits = 0;
  int low = 0;
  if (!decimal17_detail::truncated_leading_digits(magnitude, digits, low)) {
    return to_decimal17_exact(magnitude);
  }
  if (digits >= ten18) return round_eighteen(digits / 10, low + 1);
  return round_eighteen(digits, low);
}
