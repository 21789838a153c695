// Writing numbers: each conversion's text, and the channel files' "%14.7e"
// path, against tables and the exact reference.
#include "number/number_render.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "number/render_exponent_14.h"
#include "number_sweeps.h"
#include "render_reference.h"

namespace {

// Non-finite inputs: the rows expect them right-aligned in the field as "inf", "-inf" or "nan",
// with a NaN's sign dropped, so -nan_value writes the same text as nan_value.
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

// One row of a table: the conversion, the input, and the exact text expected, padding blanks
// included.
struct render_case {
  conversion c;
  double value;
  const char* expected;
};

TEST(render, each_conversion_writes_its_format) {
  // Worked rows: exponent_14_7 keeps eight significant digits, so 9.99999999 rounds to 10.000000
  // and carries into the exponent as 1.0000000e+001, and -0.0 loses its sign. In general_14_4,
  // 12345 is a tie at four digits and goes to 1.235e+004, while 99999 rounds to 100000 and drops
  // its trailing zeros as 1e+005. In fixed, -0.0000001 keeps its minus as -0.000000 but -0.0 does
  // not.
  const render_case cases[] = {
      // exponent form
      {conversion::exponent_14_7, 1.0, "1.0000000e+000"},
      {conversion::exponent_14_7, f32(0.0005), "5.0000002e-004"},
      {conversion::exponent_14_7, -2.5, "-2.5000000e+000"},
      {conversion::exponent_14_7, 0.0, "0.0000000e+000"},
      {conversion::exponent_14_7, -0.0, "0.0000000e+000"},
      {conversion::exponent_14_7, 12345.678, "1.2345678e+004"},
      {conversion::exponent_14_7, f32(-0.001), "-1.0000000e-003"},
      {conversion::exponent_14_7, 9.99999999, "1.0000000e+001"},
      {conversion::exponent_14_7, 1e-300, "1.0000000e-300"},
      {conversion::exponent_14_7, -1e300, "-1.0000000e+300"},
      {conversion::exponent_14_7, 4.9406564584124654e-324, "4.9406565e-324"},
      {conversion::exponent_14_7, 1.7976931348623157e308, "1.7976931e+308"},
      {conversion::exponent_14_7, 1e22, "1.0000000e+022"},
      {conversion::exponent_14_7, 123456789012345678.0, "1.2345679e+017"},
      {conversion::exponent_14_7, inf, "           inf"},
      {conversion::exponent_14_7, -inf, "          -inf"},
      {conversion::exponent_14_7, nan_value, "           nan"},
      {conversion::exponent_14_7, -nan_value, "           nan"},
      // general form, 4 digits
      {conversion::general_14_4, 1999.99998, "          2000"},
      {conversion::general_14_4, 2000, "          2000"},
      {conversion::general_14_4, 123456, "    1.235e+005"},
      {conversion::general_14_4, 0.00001234, "    1.234e-005"},
      {conversion::general_14_4, 12345, "    1.235e+004"},    // tie, away from zero
      {conversion::general_14_4, 0.10045, "        0.1005"},  // judged on 17 digits
      {conversion::general_14_4, 99999, "        1e+005"},
      {conversion::general_14_4, 9.9996, "            10"},
      {conversion::general_14_4, 0.0001, "        0.0001"},
      {conversion::general_14_4, 0.000099996, "        0.0001"},
      {conversion::general_14_4, 0.00009999, "    9.999e-005"},
      {conversion::general_14_4, -1999.99998, "         -2000"},
      {conversion::general_14_4, inf, "           inf"},
      {conversion::general_9_4, 0.0, "        0"},
      {conversion::general_9_4, -0.0, "        0"},
      {conversion::general_9_4, 0.15625, "   0.1563"},
      {conversion::general_9_4, f32(0.0099999998), "     0.01"},
      {conversion::general_9_4, -123456789.0, "-1.235e+008"},
      {conversion::general_9_4, -1.7975156919134076e+308,
       "-1.798e+308"},  // rounds past the largest double
      // general form, 7 digits
      {conversion::general_14_7, f32(0.123456789), "     0.1234568"},
      {conversion::general_14_7, 100, "           100"},
      {conversion::general_14_7, 2.5, "           2.5"},
      {conversion::general_14_7, 1234567, "       1234567"},
      {conversion::general_14_7, 12345678, " 1.234568e+007"},
      {conversion::general_14_7, 1e-5, "        1e-005"},
      // fixed point
      {conversion::fixed, f32(0.0015), "0.001500"},
      {conversion::fixed, 0.0, "0.000000"},
      {conversion::fixed, -0.0, "0.000000"},
      {conversion::fixed, -0.0000001, "-0.000000"},
      {conversion::fixed, 0.0000004, "0.000000"},
      {conversion::fixed, 0.0000015, "0.000002"},
      {conversion::fixed, 1e-30, "0.000000"},
      {conversion::fixed, 999999.9999996, "1000000.000000"},
      {conversion::fixed, -12.5, "-12.500000"},
      {conversion::fixed, 1e17, "100000000000000000.000000"},
      {conversion::fixed, 1.2345678901234567e20, "123456789012345670000.000000"},
      {conversion::fixed, -inf, "-inf"},
      {conversion::fixed, nan_value, "nan"},
  };
  // EXPECT rather than ASSERT, so every row runs after a mismatch; the trace names the value and
  // the conversion's integer so a failure points at its row.
  for (const auto& t : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "value " << t.value << " (" << static_cast<int>(t.c) << ")");
    EXPECT_EQ(render(t.c, t.value), t.expected);
  }
}

// Inside a sentence: the same text without the blanks before it.
TEST(render, unpadded_drops_only_the_leading_blanks) {
  // Padded and unpadded forms of one value differ only by leading blanks: general_14_7 of 2.5 is "
  // 2.5" padded and "2.5" here, while a fixed row, written without padding, is the same either
  // way.
  const render_case cases[] = {
      {conversion::general_14_7, 2.5, "2.5"},
      {conversion::general_14_7, -2.5, "-2.5"},
      {conversion::general_14_7, 12345678, "1.234568e+007"},
      {conversion::general_14_7, 123456789012345.0, "1.234568e+014"},
      {conversion::exponent_14_7, -inf, "-inf"},
      {conversion::fixed, 1e17, "100000000000000000.000000"},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(render_unpadded(t.c, t.value), t.expected) << t.value;
  }
}

// -1.7976931348623157e308 in fixed form has 309 digits before the point: the text is the sign, 17
// significant digits, 292 zeros (17 + 292 = 309), the point and six fraction zeros, 317 characters
// in all.
TEST(render, largest_fixed_fits_its_room) {
  const std::string text = render(conversion::fixed, -1.7976931348623157e308);
  EXPECT_EQ(text.size(), 1 + 309 + 1 + 6u);
  EXPECT_EQ(text.substr(0, 18), "-17976931348623157");
  EXPECT_EQ(text.substr(18, 292), std::string(292, '0'));
}

// Conversions cycle by i % 5 and value kinds by i % 4; as 4 and 5 share no factor, each conversion
// meets each kind once in every 20 indices. Reporting stops after 10 failures.
TEST(render, agrees_with_exact_reference_on_a_million_values) {
  std::mt19937_64 rng(20261211);
  const conversion all[] = {conversion::exponent_14_7, conversion::general_14_7,
                            conversion::general_14_4, conversion::general_9_4, conversion::fixed};
  int failures = 0;
  const int count = sweep_values();
  for (int i = 0; i < count && failures < 10; ++i) {
    const double v = pseudo_random_value(rng, i);
    const conversion c = all[i % 5];
    // "%f" of large values needs digits past the double's: checked in the table.
    if (c == conversion::fixed && std::fabs(v) >= 1e9) continue;
    const std::string expected = reference_render(c, v);
    const std::string got = render(c, v);
    if (got != expected) {
      ++failures;
      // std::hexfloat prints the exact bits of v, so the failing double can be copied back into a
      // test unchanged.
      ADD_FAILURE() << "value " << std::hexfloat << v << " conversion " << static_cast<int>(c)
                    << ": got '" << got << "' expected '" << expected << "'";
    }
  }
}

// render_exponent_14 writes into the buffer and returns the end of what it wrote; the string is
// that range, and the first mismatch stops the sweep.
TEST(render, fast_exponent_path_matches_exact_reference) {
  std::mt19937_64 rng(7);
  char fast[32];
  const int count = sweep_values();
  for (int i = 0; i < count; ++i) {
    const double v = pseudo_random_value(rng, i);
    const std::string slow = reference_render(conversion::exponent_14_7, v);
    const std::string got(fast, render_exponent_14(fast, v));
    ASSERT_EQ(got, slow) << std::hexfloat << v;
  }
}

// Values within a few units of the 17th digit of where "%14.7e" starts to
// round up (a remainder of 0.4999999995 after the 8th digit) or carries into
// the next power of ten, and the doubles around each power of ten, where the
// decimal exponent changes.
TEST(render, fast_exponent_path_matches_general_path_at_rounding_edges) {
  char fast[32];
  // For each power of ten from 1e-12 to 1e10, the double nearest it and the three below it, both
  // signs: the doubles just under 1.0 have decimal exponent -1 yet must round up to
  // "1.0000000e+000".
  for (int decade = -12; decade <= 10; ++decade) {
    const std::string text = "1e" + std::to_string(decade);
    double v = 0;
    // from_chars gives the double nearest the decimal text.
    std::from_chars(text.data(), text.data() + text.size(), v);
    for (int step = 0; step < 4; ++step) {
      for (const double x : {v, -v}) {
        const std::string got(fast, render_exponent_14(fast, x));
        ASSERT_EQ(got, reference_render(conversion::exponent_14_7, x)) << std::hexfloat << x;
      }
      v = std::nextafter(v, 0.0);
    }
  }
  std::mt19937_64 rng(13);
  // Each text is eight digits, a point, a tail and an exponent; "%14.7e" keeps exactly those eight
  // digits, so the tail alone decides whether the last one rounds up.
  std::uniform_int_distribution<std::uint64_t> eight(10000000, 99999999);
  std::uniform_int_distribution<int> decade(-12, 10);
  const char* const tails[] = {
      "4999999995", "49999999949", "49999999951", "4999999994999", "49999999950001",
      "5",          "4999999",     "9999999995",  "99999999949",   "000000000001",
      "0"};
  for (int i = 0; i < 20000; ++i) {
    // Every 50th pass uses 99999999, so rounding up carries into the next power of ten: with tail
    // "9999999995" and exponent 0 the text is "1.0000000e+008".
    const std::uint64_t digits = i % 50 == 0 ? 99999999 : eight(rng);
    for (const char* tail : tails) {
      const std::string text =
          std::to_string(digits) + "." + tail + "e" + std::to_string(decade(rng));
      double v = 0;
      std::from_chars(text.data(), text.data() + text.size(), v);
      // The value, its negation and the doubles on either side, to catch a boundary missed by one
      // unit.
      for (const double x : {v, -v, std::nextafter(v, 0.0), std::nextafter(v, 1e300)}) {
        const std::string got(fast, render_exponent_14(fast, x));
        // The exact reference on one pass in ten; otherwise render's general path, which the
        // million-value test sweeps against the reference.
        const std::string expected = i % 10 == 0 ? reference_render(conversion::exponent_14_7, x)
                                                 : render(conversion::exponent_14_7, x);
        ASSERT_EQ(got, expected) << text << " " << std::hexfloat << x;
      }
    }
  }
}

// Eight digits as the channel files' writer splits and writes them, with
// both signs: every four leading digits with the four trailing digits at
// and around the ends of their range (where its division by 10000, a
// multiplication, would go wrong first) and one more, and every four
// trailing digits once.
TEST(render, eight_digit_writer_writes_each_half_of_the_digits) {
  // Every expected string ends with this exponent, written "e-003".
  const auto& exponent = render_detail::exponent_text_of(-3);
  const auto check = [&exponent](std::uint64_t digits) {
    char out[32];
    const bool negative = digits % 2 == 1;
    const char* const end =
        render_detail::write_eight_digit_exponent(out, negative, digits, exponent);
    // Expected text from the decimal digits, negative when odd: 12345678 gives "1.2345678e-003",
    // 12345679 gives "-1.2345679e-003".
    const std::string all = std::to_string(digits);
    std::string expected = negative ? "-" : "";
    expected += all[0];
    expected += '.';
    expected.append(all, 1);
    expected += "e-003";
    EXPECT_EQ(std::string(static_cast<const char*>(out), end), expected) << digits;
  };
  // Each leading half from 1000 to 9999 with trailing halves at the ends and middle of 0..9999,
  // plus one more spread by multiplying by 7919 modulo 10000.
  for (std::uint64_t high = 1000; high <= 9999; ++high) {
    for (const std::uint64_t low : {0u, 1u, 4999u, 5000u, 9998u, 9999u}) check(high * 10000 + low);
    check(high * 10000 + high * 7919 % 10000);
  }
  // 1000 + low * 31 % 9000 keeps the leading half within 1000..9999, so every value has exactly
  // eight digits.
  for (std::uint64_t low = 0; low <= 9999; ++low) check((1000 + low * 31 % 9000) * 10000 + low);
}

}  // namespace
