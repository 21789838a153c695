// The shared arithmetic of the number stages, checked over its whole stated
// range.
#include "number/number_bits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "number/number_parse.h"

namespace {

// For e = 10 the expected value is floor(3.0103) = 3, and for e = -1 it is floor(-0.30103) = -1,
// so negative exponents must round toward minus infinity, not toward zero.
TEST(floor_log10_pow2, exact_over_its_whole_range) {
  // e * log10(2) is never within 1e-6 of an integer for e != 0 in this
  // range, so long double decides exactly.
  const long double log10_2 = std::log10(2.0L);
  for (int e = -floor_log10_pow2_limit; e <= floor_log10_pow2_limit; ++e) {
    ASSERT_EQ(floor_log10_pow2(e), static_cast<int>(std::floor(e * log10_2))) << e;
  }
}

// powers_of_ten is indexed k + 22, so 1e-22 sits at index 0 and 1e22 at 44; from_chars of the text
// "1e<k>" gives the correctly rounded double for each entry.
TEST(powers, tables_hold_the_nearest_doubles_and_exact_integers) {
  for (int k = -22; k <= 22; ++k) {
    const std::string text = "1e" + std::to_string(k);
    double expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    EXPECT_EQ(parse_detail::powers_of_ten[static_cast<std::size_t>(k + 22)], expected) << text;
  }
  // 10^19 is the largest power of ten below 2^64 and 5^27 the largest power of five below it; 5^28
  // is about 3.7e19 and no longer fits.
  EXPECT_EQ(pow10_u64[19], 10000000000000000000u);
  EXPECT_EQ(pow5_u64[27], 7450580596923828125u);
}

TEST(wide_product, halves_and_shifts) {
  struct product_case {
    std::uint64_t a, b;
    std::uint64_t high, low;
  };
  // The second case is (2^64 - 1)^2 = 2^128 - 2^65 + 1, so the high half is 2^64 - 2 and the low
  // half 1; the fourth is 2^63 * 4 = 2^65, so the high half is 2 and the low half 0.
  const product_case cases[] = {
      {0, 0xFFFFFFFFFFFFFFFFu, 0, 0},
      {0xFFFFFFFFFFFFFFFFu, 0xFFFFFFFFFFFFFFFFu, 0xFFFFFFFFFFFFFFFEu, 1},
      {1u << 31, 1u << 31, 0, 1ull << 62},
      {1ull << 63, 4, 2, 0},
      {7450580596923828125u, 9007199254740991u, 0xCECB8F27F4200u, 0x8C3A386C05EFF863u},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.a);
    struct body {
      const char* name;
      wide_product_halves (*product)(std::uint64_t, std::uint64_t);
      std::uint64_t (*high_plus)(std::uint64_t, std::uint64_t, std::uint64_t);
    };
    const body bodies[] = {{"chosen", wide_product, wide_product_high_plus},
                           {"portable", portable_wide_product, portable_wide_product_high_plus}};
    for (const auto& [name, product, high_plus] : bodies) {
      SCOPED_TRACE(name);
      const wide_product_halves p = product(t.a, t.b);
      EXPECT_EQ(p.high, t.high);
      EXPECT_EQ(p.low, t.low);
      EXPECT_EQ(high_plus(t.a, t.b, 0), t.high);
      // An addend of 0 - low wraps the low half to exactly zero with a carry whenever low is
      // nonzero, so the high half must rise by one; when low is 0 the addend is 0 and no carry
      // occurs.
      EXPECT_EQ(high_plus(t.a, t.b, 0 - t.low), t.high + (t.low != 0 ? 1 : 0));
    }
  }
#if CHANSEP_NATIVE_WIDE_PRODUCT
  // Where the build has both bodies, they agree over random operands.
  std::mt19937_64 rng(5);
  for (int i = 0; i < 1000000; ++i) {
    // Shifting by 0 to 63 bits gives operands from full 64-bit width down to a single bit, so
    // products whose high half is small or zero are covered too.
    const std::uint64_t a = rng() >> (rng() % 64);
    const std::uint64_t b = rng() >> (rng() % 64);
    const std::uint64_t addend = rng();
    const wide_product_halves p = native_wide_product(a, b);
    const wide_product_halves q = portable_wide_product(a, b);
    ASSERT_EQ(p.high, q.high) << a << " * " << b;
    ASSERT_EQ(p.low, q.low) << a << " * " << b;
    ASSERT_EQ(native_wide_product_high_plus(a, b, addend),
              portable_wide_product_high_plus(a, b, addend))
        << a << " * " << b << " + " << addend;
  }
#endif
  const wide_product_halves v{0x0123456789ABCDEFu, 0xFEDCBA9876543210u};
  // (high:low) >> 4 keeps the 0xF at the bottom of the high half above the top 60 bits of the low
  // half; at 64 the result is the high half, at 68 the high half >> 4, and at 127 the top bit of
  // high, which is 0.
  EXPECT_EQ(shift_right(v, 4), 0xFFEDCBA987654321u);
  EXPECT_EQ(shift_right(v, 64), 0x0123456789ABCDEFu);
  EXPECT_EQ(shift_right(v, 68), 0x00123456789ABCDEu);
  EXPECT_EQ(shift_right(v, 127), 0u);
}

}  // namespace
