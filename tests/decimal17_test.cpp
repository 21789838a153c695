// The 17-digit decimal form: the fast tiers against the big-integer path.
#include "number/decimal17.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "number_sweeps.h"

namespace {

// Compares the fast conversion with the exact big-integer conversion, digits and exponent, first
// on fixed edge values and then on 300000 generated ones.
TEST(to_decimal17, fast_path_matches_big_integer_path) {
  // A fixed seed gives the same values on every run, so a failing value can be found again.
  std::mt19937_64 rng(11);
  const double edges[] = {4.9406564584124654e-324,
                          2.2250738585072014e-308,
                          1e-39,
                          1e-38,
                          0.1,
                          1,
                          9007199254740993.0,
                          1e17,
                          1e18,
                          1.8446744073709552e19,
                          1.7e38,
                          3.4e38,
                          1.7976931348623157e308};
  // EXPECT rather than ASSERT, so every edge that differs is reported.
  for (const double v : edges) {
    const decimal17 a = to_decimal17(v);
    const decimal17 b = to_decimal17_exact(v);
    EXPECT_EQ(a.digits, b.digits) << v;
    EXPECT_EQ(a.exponent, b.exponent) << v;
  }
  // ASSERT stops at the first mismatch instead of reporting thousands of them.
  for (int i = 0; i < 300000; ++i) {
    const double v = std::fabs(pseudo_random_value(rng, i));
    // Zero is left out, so only positive values are compared.
    if (v == 0) continue;
    const decimal17 a = to_decimal17(v);
    const decimal17 b = to_decimal17_exact(v);
    // std::hexfloat prints the exact bits of the failing value; decimal output could round it.
    ASSERT_EQ(a.digits, b.digits) << std::hexfloat << v;
    ASSERT_EQ(a.exponent, b.exponent) << std::hexfloat << v;
  }
}

}  // namespace
