// Reading numbers: the answer and data-field syntaxes, and every fast tier
// of the data fields against parse_number.
#include "number/number_parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "number_sweeps.h"

// Every allocation of this test program, counted.
namespace {
std::size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

struct parse_case {
  number_variant variant;
  const char* text;
  double value;
  std::size_t used;  // characters up to where reading stopped
  bool found;
};

TEST(parse_number, each_variant_reads_its_syntax_and_stops_where_it_ends) {
  using v = number_variant;
  const parse_case cases[] = {
      {v::answer_integer, "12abc", 12, 2, true},
      {v::answer_integer, "  \n\t42", 42, 6, true},
      {v::answer_integer, "+7", 7, 2, true},
      {v::answer_integer, "-3", -3, 2, true},
      {v::answer_integer, "-x", 0, 1, false},
      {v::answer_integer, "abc", 0, 0, false},
      {v::answer_integer, "", 0, 0, false},
      {v::answer_integer, ".5", 0, 0, false},
      {v::answer_integer, "1.5", 1, 1, true},
      {v::answer_integer, "2147483647", 2147483647, 10, true},
      {v::answer_integer, "2147483648", 2147483647, 10, true},
      {v::answer_integer, "-2147483648", -2147483648.0, 11, true},
      {v::answer_integer, "-2147483649", -2147483648.0, 11, true},
      {v::answer_integer, "99999999999999999999999", 2147483647, 23, true},
      {v::answer_real, "2d3", 2, 1, true},
      {v::answer_real, "2e", 2, 2, true},
      {v::answer_real, "2e+x", 2, 3, true},
      {v::answer_real, "1.5e-3", 1.5e-3, 6, true},
      {v::answer_real, "1.5E+2", 150, 6, true},
      {v::answer_real, " .5", 0.5, 3, true},
      {v::answer_real, "5.", 5, 2, true},
      {v::answer_real, "1.2.3", 1.2, 3, true},
      {v::answer_real, "-.x", 0, 2, false},
      {v::answer_real, ".", 0, 1, false},
      {v::answer_real, "+", 0, 1, false},
      {v::answer_real, "e5", 0, 0, false},
      {v::answer_real, "1e400", inf, 5, true},
      {v::answer_real, "-1e400", -inf, 6, true},
      {v::answer_real, "1e-400", 0, 6, true},
      {v::answer_real, "0.000001e-99999999999999999999", 0, 30, true},
      {v::data_field, "1.5D-3", 1.5e-3, 6, true},
      {v::data_field, "1.5d3", 1500, 5, true},
      {v::data_field, "2E2", 200, 3, true},
      {v::data_field, "-2.5E+01", -25, 8, true},
      {v::data_field, "abc", 0, 0, false},
      {v::data_field, "1,5", 1, 1, true},
      {v::data_field, "-.5", -0.5, 3, true},
      {v::data_field, "1e", 1, 1, true},
      {v::data_field, "1e+", 1, 1, true},
      {v::data_field, "1D-", 1, 1, true},
      {v::data_field, "2.5-3", 2.5, 3, true},
      {v::data_field, ".", 0, 1, false},
      {v::data_field, "-", 0, 1, false},
      {v::data_field, "inf", 0, 0, false},
      {v::data_field, "nan", 0, 0, false},
      {v::data_field, "1e99999", inf, 7, true},
      {v::data_field, "-1e99999", -inf, 8, true},
      {v::data_field, "1e-99999", 0, 8, true},
      {v::data_field, "0e99999", 0, 7, true},
      {v::data_field, "4.9e-324", 4.9406564584124654e-324, 8, true},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "'" << t.text << "' variant " << static_cast<int>(t.variant));
    const parse_result r = parse_number(t.text, t.text + std::strlen(t.text), t.variant);
    EXPECT_EQ(r.found, t.found);
    EXPECT_EQ(static_cast<std::size_t>(r.ptr - t.text), t.used);
    EXPECT_EQ(r.value, t.value);
  }
}

TEST(parse_number, signs_of_zero_and_tiny_values) {
  const char neg_tiny[] = "-1e-400";
  const parse_result r = parse_number(neg_tiny, neg_tiny + 7, number_variant::data_field);
  EXPECT_TRUE(std::signbit(r.value));
  EXPECT_EQ(r.value, 0.0);
  EXPECT_TRUE(std::signbit(parse_data_field("-0", "-0" + 2)));
  // Decimal to double, then double to float: 1e-45 lands on the smallest subnormal.
  EXPECT_EQ(parse_data_field("1e-45", "1e-45" + 5), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(parse_data_field("1e39", "1e39" + 4), std::numeric_limits<float>::infinity());
}

TEST(parse_number, long_fields_keep_every_digit) {
  const std::string ones(5000, '1');
  EXPECT_EQ(parse_data_field(ones.data(), ones.data() + ones.size()),
            std::numeric_limits<float>::infinity());
  const std::string small = "0." + std::string(4000, '0') + "1e4001";
  EXPECT_EQ(parse_data_field(small.data(), small.data() + small.size()), 1.0f);
  // Decimal to double first: the tiny excess is lost there, and 2^24 + 1 then
  // ties to even in float (a direct conversion to float would give 2^24 + 2).
  const std::string near = "16777217.00000000000000000001";
  EXPECT_EQ(parse_data_field(near.data(), near.data() + near.size()), 16777216.0f);
}

// The digits past those the exact conversion keeps count only as "not all
// zero": just above the midpoint between 1 and the next double, the value
// must round up however far down the deciding digit is.
TEST(parse_number, digits_past_the_kept_ones_decide_a_tie) {
  const std::string midpoint = "1.00000000000000011102230246251565404236316680908203125";
  const double next = std::nextafter(1.0, 2.0);
  struct tie_case {
    std::string text;
    double value;
  };
  const tie_case cases[] = {
      {midpoint, 1.0},  // a tie goes to the even neighbour
      {midpoint + std::string(900, '0'), 1.0},
      {midpoint + std::string(900, '0') + "1", next},
      {midpoint + std::string(900, '0') + "1e0", next},
      {"0." + std::string(2000, '0') + "1" + midpoint.substr(2) + std::string(900, '0') + "7e2001",
       next},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text.size());
    const char* const first = t.text.data();
    const parse_result r = parse_number(first, first + t.text.size(), number_variant::data_field);
    EXPECT_EQ(r.value, t.value);
    EXPECT_EQ(r.ptr, first + t.text.size());
  }
}

TEST(parse_number, the_exact_conversion_allocates_nothing) {
  const std::string fields[] = {std::string(5000, '7') + "e-4990", "1.5D-300",
                                "0.000001e-99999999999999999999", "123456789012345678901234567890"};
  for (const std::string& field : fields) {
    SCOPED_TRACE(field.substr(0, 40));
    const std::size_t before = allocations;
    float value = 0;
    parse_data_number_general(field.data(), field.data() + field.size(), value);
    parse_number(field.data(), field.data() + field.size(), number_variant::answer_real);
    EXPECT_EQ(allocations, before);
  }
}

TEST(parse_data_field, fast_path_matches_exact_conversion) {
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> decade(-30, 30);
  std::uniform_int_distribution<int> style(0, 17);
  char text[128];
  const int count = sweep_values();
  for (int i = 0; i < count; ++i) {
    const double v = unit(rng) * std::pow(10.0, decade(rng));
    switch (style(rng)) {
      case 0:
        std::snprintf(text, sizeof text, "%.6f", v);
        break;
      case 1:
        std::snprintf(text, sizeof text, "%.17g", v);
        break;
      case 2:
        std::snprintf(text, sizeof text, "%.20e", v);
        break;
      case 3:
        std::snprintf(text, sizeof text, "%.3E", v);
        break;
      case 4: {
        std::snprintf(text, sizeof text, "%.7e", v);
        *std::strchr(text, 'e') = 'D';
        break;
      }
      case 5:
        std::snprintf(text, sizeof text, "%+.0f.", v);
        break;
      // The shapes exporters write beside the usual ones: short decimals
      // with several digits before the point, whole counts, long E
      // notation, and exponents of one to three digits without a sign or
      // leading zeros.
      case 6:
        std::snprintf(text, sizeof text, "%.3f", v);
        break;
      case 7:
        std::snprintf(text, sizeof text, "%.0f", std::fmod(v, 1e9));
        break;
      case 8:
        std::snprintf(text, sizeof text, "%.9E", v);
        break;
      case 9: {
        std::snprintf(text, sizeof text, "%.2e", v);
        std::string shaped = text;
        const std::size_t e = shaped.find('e');
        const bool minus = shaped[e + 1] == '-';
        std::string digits = shaped.substr(e + 2);
        while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
        shaped = shaped.substr(0, e + 1) + (minus ? "-" : "") + digits;
        std::snprintf(text, sizeof text, "%s", shaped.c_str());
        break;
      }
      case 10:
        std::snprintf(text, sizeof text, "%.15g", v);
        break;
      case 11:
        std::snprintf(text, sizeof text, ".%u", static_cast<unsigned>(std::fabs(v)) % 1000);
        break;
      // Mantissas past 2^53 of up to 19 digits, zeros before them.
      case 12:
        std::snprintf(text, sizeof text, "%.18e", v);
        break;
      case 13:
        std::snprintf(text, sizeof text, "%.19f", v / 1000);
        break;
      default:
        std::snprintf(text, sizeof text, "%.7e", v);
        break;
    }
    const char* const end = text + std::strlen(text);
    const parse_result exact = parse_number(text, end, number_variant::data_field);
    const auto exact_float = static_cast<float>(exact.value);
    // The converted times' tier, where it reads the number, gives the
    // exact double and stops where the definition stops. (The 32-bit
    // Windows runtime's from_chars, behind the definition, is an ulp off on
    // some doubles: there the floats are compared.)
    double fast_double = 0;
    const char* const fast_end = parse_fast_double<'.'>(text, end, fast_double);
    if (fast_end != nullptr) {
      if constexpr (sizeof(void*) == 8) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(fast_double),
                  std::bit_cast<std::uint64_t>(exact.value))
            << text;
      }
      ASSERT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(fast_double)),
                std::bit_cast<std::uint32_t>(exact_float))
          << text;
      ASSERT_EQ(fast_end - text, exact.found ? exact.ptr - text : 0) << text;
    }
    const float fast = parse_data_field(text, end);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(fast), std::bit_cast<std::uint32_t>(exact_float))
        << text;
    // In a line, with more text after the field: the path the reader takes.
    // (Room after it for every fast tier to read ahead.)
    const std::string line = std::string(text) + " 1.2345678e-01 7" + std::string(48, ' ') + "\n";
    float in_line = 0;
    const char* const stop = parse_data_number(line.data(), line.data() + line.size(), in_line);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(in_line), std::bit_cast<std::uint32_t>(exact_float))
        << text;
    ASSERT_EQ(stop - line.data(), exact.found ? exact.ptr - text : 0) << text;
    // With a decimal comma instead of the point, every tier gives the same.
    std::string comma_line = line;
    std::replace(comma_line.begin(), comma_line.end(), '.', ',');
    const char* const comma_first = comma_line.data();
    const char* const comma_last = comma_first + comma_line.size();
    float with_comma = 0;
    const char* const comma_stop = parse_data_number<','>(comma_first, comma_last, with_comma);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(with_comma), std::bit_cast<std::uint32_t>(exact_float))
        << comma_line;
    ASSERT_EQ(comma_stop - comma_first, exact.found ? exact.ptr - text : 0) << comma_line;
    parse_data_number_general<','>(comma_first, comma_first + (end - text), with_comma);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(with_comma), std::bit_cast<std::uint32_t>(exact_float))
        << comma_line;
    const parse_result exact_comma =
        parse_number(comma_first, comma_last, number_variant::data_field, ',');
    ASSERT_EQ(exact_comma.value, exact.value) << comma_line;
  }
}

// With a decimal comma, a point ends the number as any other byte does.
// The Eisel-Lemire tier against the exact conversion: mantissas of 1 to
// 19 digits at every scale of the powers of five, mantissas just past 2^53
// (where ties between two doubles fall: 9007199254740993 is one), and
// products of five that are exact ties at negative scales. Where it
// answers, it answers the exact double; it leaves ties to the exact path.
TEST(wide_nearest_double, gives_the_exact_double_or_leaves_the_number) {
  std::mt19937_64 rng(53);
  int answered = 0;
  int left = 0;
  const auto check = [&](std::uint64_t mantissa, int scale) {
    const std::string text = std::to_string(mantissa) + "e" + std::to_string(scale);
    const parse_result exact =
        parse_number(text.data(), text.data() + text.size(), number_variant::data_field);
    double wide = -1;
    if (!parse_detail::wide_nearest_double(mantissa, scale, wide)) {
      ++left;
      return;
    }
    ++answered;
    // The 32-bit Windows runtime's from_chars, behind the exact conversion,
    // is an ulp off on some doubles: there the floats are compared.
    if constexpr (sizeof(void*) == 8) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(wide), std::bit_cast<std::uint64_t>(exact.value))
          << text;
    }
    ASSERT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(wide)),
              std::bit_cast<std::uint32_t>(static_cast<float>(exact.value)))
        << text;
  };
  const int count = sweep_values();
  for (int i = 0; i < count; ++i) {
    const int digits = 1 + static_cast<int>(rng() % 19);
    const std::uint64_t mantissa = 1 + rng() % (pow10_u64[static_cast<std::size_t>(digits)] - 1);
    const int span = parse_detail::max_power_of_five - parse_detail::min_power_of_five + 1;
    check(mantissa, parse_detail::min_power_of_five + static_cast<int>(rng() % span));
  }
  // Few numbers are left where ties cannot fall.
  EXPECT_GT(answered, count - count / 100 - 10);
  for (int i = 0; i < count / 10; ++i) {
    check((std::uint64_t{1} << 53) + 1 + 2 * (rng() % 64), static_cast<int>(rng() % 5));
  }
  // 9007199254740993 * 10^k written with k more zeros and a scale of -k:
  // exact ties, which round to even.
  std::uint64_t tie = (std::uint64_t{1} << 53) + 1;
  for (int k = 0; k <= 2; ++k, tie *= 10) check(tie, -k);
  EXPECT_GT(left, 0);  // the ties
}

// A value rounded to float next takes, for a mantissa past 2^53 within the
// exact powers, a double of two roundings where it lies far enough from a
// float's midpoint: its float is the exact double's float. Mantissas of 16
// to 19 digits at every such scale, and numbers of 16 to 19 digits next to
// the midpoints between two floats (each midpoint printed to those digits,
// and a unit of the last digit either side), as the straight tier reads
// them; the midpoints themselves, where they are ties, are left to the
// powers of five.
TEST(wide_magnitude, rounds_values_for_float_as_the_nearest_double) {
  std::mt19937_64 rng(29);
  int rough = 0;
  int near_midpoints_left = 0;
  const auto check = [&](std::uint64_t mantissa, int scale, bool near_midpoint) {
    const std::string text = std::to_string(mantissa) + "e" + std::to_string(scale);
    const parse_result exact =
        parse_number(text.data(), text.data() + text.size(), number_variant::data_field);
    const auto want = std::bit_cast<std::uint32_t>(static_cast<float>(exact.value));
    double magnitude = -1;
    if (parse_detail::wide_magnitude<true>(mantissa, scale, magnitude)) {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(magnitude)), want) << text;
    }
    double rough_value = -1;
    if (parse_detail::rough_magnitude_for_float(mantissa, scale, rough_value)) {
      ++rough;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(rough_value)), want) << text;
    } else if (near_midpoint) {
      ++near_midpoints_left;
    }
    // The straight tier, in a line with room after it.
    const std::string line = text + " " + std::string(straight_room, '0');
    float value = -1;
    const char* stop = nullptr;
    if (parse_straight_number<'.', true>(line.data(), line.data() + line.size(), value, stop)) {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(value), want) << text;
      ASSERT_EQ(stop, line.data() + text.size()) << text;
    }
  };
  const int count = sweep_values();
  const std::uint64_t past = (std::uint64_t{1} << 53) + 1;
  for (int i = 0; i < count; ++i) {
    const std::uint64_t mantissa = past + rng() % (~std::uint64_t{0} - past);
    check(mantissa, static_cast<int>(rng() % 45) - 22, false);
  }
  for (int i = 0; i < count / 4; ++i) {
    // A float of 2^-20 to 2^127 in size and the next one up: the midpoint
    // between them is exact in a double.
    const float low = std::ldexp(1.0f + static_cast<float>(rng() % (1u << 23)) / (1u << 23),
                                 static_cast<int>(rng() % 147) - 20);
    const double midpoint =
        (static_cast<double>(low) + static_cast<double>(std::nextafter(low, INFINITY))) / 2;
    for (int digits = 16; digits <= 19; ++digits) {
      char text[64];
      std::snprintf(text, sizeof text, "%.*e", digits - 1, midpoint);
      // d.ddd...e+XX as a mantissa of `digits` digits and a scale.
      std::string mantissa_text = text;
      const std::size_t e = mantissa_text.find('e');
      const int scale = std::atoi(text + e + 1) - (digits - 1);
      mantissa_text = mantissa_text.substr(0, 1) + mantissa_text.substr(2, e - 2);
      const std::uint64_t mantissa = std::stoull(mantissa_text);
      if (mantissa <= past || scale < -22 || scale > 22) continue;
      for (const int step : {-1, 0, 1})
        check(mantissa + static_cast<std::uint64_t>(step), scale, true);
    }
  }
  EXPECT_GT(rough, count / 2);
  EXPECT_GT(near_midpoints_left, 0);  // the margin is met
}

TEST(parse_data_field, a_decimal_comma_and_the_point_after_it) {
  struct comma_case {
    const char* field;
    float value;
    std::size_t stop;  // where the number ends
  };
  const comma_case cases[] = {
      {"0,914018", 0.914018f, 8},
      {"-1,5E-03", -1.5e-3f, 8},
      {",5", 0.5f, 2},
      {"1.5", 1.0f, 1},
      {"2,5,6", 2.5f, 3},
      {"1,2345678D+01", 12.345678f, 13},
      {"0,00000000000000000000000012345678901234567890", 1.2345679e-25f, 46},
      // A sign or a mark alone is no number: the reader must see it stop at once.
      {"-", 0.0f, 0},
      {"+,", 0.0f, 0},
      {",", 0.0f, 0},
      {"-,e5", 0.0f, 0},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.field);
    // Alone, and inside a line with room after it for the fast tier.
    for (const std::string& text :
         {std::string(t.field), std::string(t.field) + " 1 2 3 4 5 6 7\n"}) {
      float value = -1;
      const char* const stop =
          parse_data_number<','>(text.data(), text.data() + text.size(), value);
      EXPECT_EQ(value, t.value);
      EXPECT_EQ(static_cast<std::size_t>(stop - text.data()), t.stop);
    }
  }
}

// The fast path multiplies by a rounded negative power of ten where the
// exact conversion divides. Both must give the same float for every
// mantissa below 10^8: an even spread of them per scale by default, all of
// them with CHANSEP_SWEEP_VALUES=100000000.
TEST(parse_data_number, product_scaling_rounds_like_division) {
  constexpr std::uint64_t mantissas = 100000000;
  const auto per_scale =
      std::min<std::uint64_t>(static_cast<std::uint64_t>(sweep_values()), mantissas);
  const std::uint64_t step = mantissas / per_scale;
  std::mt19937_64 rng(7);
  for (int scale = -22; scale <= 22; ++scale) {
    for (std::uint64_t d = rng() % step; d < mantissas; d += step) {
      const auto product = static_cast<float>(parse_detail::double_for_float(d, scale));
      const auto quotient = static_cast<float>(parse_detail::nearest_double(d, scale));
      ASSERT_EQ(std::bit_cast<std::uint32_t>(product), std::bit_cast<std::uint32_t>(quotient))
          << d << "e" << scale;
    }
  }
}

TEST(parse_data_number, shapes_near_the_fast_path_in_a_line) {
  const char* const fields[] = {
      "1.5e+1", "1.5e-011", "1.5e+", "1.5e", "1.5e-05x", "-0.000000", "+1.25", "1.12345678", "1.",
      "1.5.3", "-9.9999999e+99", "5.0000000e-23", "5.0000000e+23", "1.5D-03", "-1.5d+03",
      "12.5e-01", "1.5e--01", "-", ".5e+01", "1.5E+0", "1.123456789", "1.12345678e-05",
      "1.00000000e+30", "1.00000000e+31", "1.00000000e-14", "1.00000000e-15", "2.5\xb9", "2.\x80",
      "3.25\x01", "4.5e+0\xb9", "0.0e-00",
      // the usual recorder layouts and their near misses
      "1.234567", "-1.2345678", "1.2345678e+05", "1.234567e-05", "-1.2345678d+05", "1.2345678e+5",
      "1.2345678e+123", "1.234567e", "1.234567e+", "-0.0000000e+00", "1.234567.5", "1.2345,67",
      "9.9999999e+28", "9.9999999e+29", "1.234567e-16", "1.234567e-17", "1.2345678\x80",
      "1.2345678e+0\xb0", "1,2345678", "1/2345678", "12.345678", "1.2345678E-01", "9.9999999e+30",
      "1.234567e,05", "1.234567e 05", "1.234567e*05"};
  for (const char* field : fields) {
    SCOPED_TRACE(field);
    const std::string line = std::string(field) + " 0.5 0.5 0.5 0.5 0.5\n";
    const parse_result exact =
        parse_number(field, field + std::strlen(field), number_variant::data_field);
    float value = 0;
    const char* const stop = parse_data_number(line.data(), line.data() + line.size(), value);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(value),
              std::bit_cast<std::uint32_t>(static_cast<float>(exact.value)));
    EXPECT_EQ(stop - line.data(), exact.found ? exact.ptr - field : 0);
  }
}

// The reader's whole-line path takes numbers of the usual shapes only:
// every field built on those shapes and just outside them, followed by
// every kind of byte. Where parse_usual_number returns an end and the byte
// there ends the number (as the path checks), value and end are the exact
// parse's; the usual shapes followed by a separator are all taken.
template <char mark>
void probe_usual_shapes() {
  const char other_mark = mark == '.' ? ',' : '.';
  const std::string signs[] = {"", "-", "+"};
  const std::string leads[] = {"0", "7", "9", "12", "", "x"};
  // The other mark, and a byte one bit from the mark.
  const std::string marks[] = {std::string(1, mark), std::string(1, other_mark),
                               std::string(1, static_cast<char>(mark ^ 1))};
  const int fraction_lengths[] = {5, 6, 7, 8};
  const std::string exponents[] = {"",     "e+05", "e-07", "E+29",  "E-15", "d+01", "D-22",
                                   "e+30", "e-16", "e+5",  "e+123", "e",    "e+",   "e*05",
                                   "e 05", "e+0x", "f+05", "e,05",  "e--1", "e)05", "e/05"};
  const std::string ends[] = {" 1", "\t1", "\n", "\r\n", ",1", ";1", "x", "5", ".", "e"};
  // The exponents of the usual shape, the scale 10^(e - 7) within
  // 10^-22..10^22.
  const auto usual_exponent = [](const std::string& e) {
    return e == "e+05" || e == "e-07" || e == "E+29" || e == "E-15" || e == "d+01";
  };
  std::mt19937_64 rng(2026);
  int taken = 0;
  for (const std::string& sign : signs) {
    for (const std::string& lead : leads) {
      for (const std::string& point : marks) {
        for (const int length : fraction_lengths) {
          for (const std::string& exponent : exponents) {
            for (const std::string& end : ends) {
              std::string fraction;
              for (int k = 0; k < length; ++k) fraction += static_cast<char>('0' + rng() % 10);
              const std::string field = sign + lead + point + fraction + exponent;
              // Room after it for the straight tier's words, checked once.
              const std::string text = field + end + std::string(straight_room, ' ');
              float value = -1;
              const char* const stop = parse_usual_number<mark>(text.data(), value);
              const auto ends_number = [](char c) {
                return !is_digit(c) && (c | 0x20) != 'e' && (c | 0x20) != 'd';
              };
              const bool usual =
                  (sign.empty() || sign == "-") && lead.size() == 1 && is_digit(lead[0]) &&
                  point[0] == mark &&
                  ((length == 6 && exponent.empty()) || (length == 7 && usual_exponent(exponent)));
              SCOPED_TRACE(text);
              if (usual && ends_number(end[0])) {
                ASSERT_NE(stop, nullptr);
                ++taken;
              }
              if (stop == nullptr || !ends_number(*stop)) continue;
              const parse_result exact = parse_number(text.data(), text.data() + text.size(),
                                                      number_variant::data_field, mark);
              ASSERT_TRUE(exact.found);
              EXPECT_EQ(stop, exact.ptr);
              EXPECT_EQ(std::bit_cast<std::uint32_t>(value),
                        std::bit_cast<std::uint32_t>(static_cast<float>(exact.value)));
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(taken, 2 * 3 * 6 * 8);  // signs, digit leads, shapes, bytes that end them
}

TEST(parse_usual_number, takes_the_usual_shapes_exactly_and_nothing_else) {
  probe_usual_shapes<'.'>();
  probe_usual_shapes<','>();
}

// Every sign, every digit in each place, and the signed zeros, in both
// shapes: the values the fast path computes against the exact parse.
TEST(parse_usual_number, random_usual_fields_match_the_exact_parse) {
  std::mt19937_64 rng(61);
  for (int i = 0; i < 200000; ++i) {
    std::string field = i % 2 == 0 ? "-" : "";
    field += static_cast<char>('0' + rng() % 10);
    field += '.';
    const bool exponent = i % 4 >= 2;
    const int digits = i % 1000 == 7 ? 0 : 1;  // now and then all zeros
    for (int k = 0; k < (exponent ? 7 : 6); ++k) {
      field += static_cast<char>('0' + (digits == 0 ? 0 : rng() % 10));
    }
    if (digits == 0) field[field[0] == '-' ? 1 : 0] = '0';
    if (exponent) {
      const int e = static_cast<int>(rng() % 45) - 15;
      field += "eEdD"[rng() % 4];
      field += e < 0 ? '-' : '+';
      field += static_cast<char>('0' + std::abs(e) / 10);
      field += static_cast<char>('0' + std::abs(e) % 10);
    }
    const std::string text = field + " 0.5" + std::string(32, ' ');
    float value = -1;
    const char* const stop = parse_usual_number(text.data(), value);
    ASSERT_EQ(stop, text.data() + field.size()) << field;
    const parse_result exact =
        parse_number(text.data(), text.data() + text.size(), number_variant::data_field);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(value),
              std::bit_cast<std::uint32_t>(static_cast<float>(exact.value)))
        << field;
  }
}

// The shapes the fast tiers take, with 'M' for the decimal mark: the usual
// recorder shapes, short fractions, long mantissas, whole numbers, E
// notation with one to three exponent digits, and a few just outside them.
const char* const probe_shapes[] = {
    "1M234567",
    "-1M234567",
    "1M2345678e+05",
    "-1M2345678E-15",
    "1M2345678d+01",
    "1M2345678D-22",
    "9M9999999e+28",
    "1M5",
    "-0M25",
    "1M5e-05",
    "-1M5E+01",
    "12M5",
    "123",
    "-16384",
    "1M23456789012",
    "5M250333700E-02",
    "1e5",
    "1M5e5",
    "0M123",
    "1M2345678e+123",
    "+1M5",
    "M5",
    "1M",
    "-0M000000",
    "123456789M125",
    "0M034917666666666701",
    "0M0030000000000000001",
    "9007199254740993",
    "-9007199254740993e-3",
    "1234567890123456789e-40",
    "M000",
    "12M345678",
    "-99M999999",
    "123M456789",
    "-987M654321",
    "1234M567890",
    "12M3456789",
    "00M0012345678901234567",
    "-9999999999999999999e-66",
    "9999999999999999999e-65",
    "1M7e-100",
    "0M0000000012345678901234567",
    "0M00000000000000000000012",
    "1234567M1234567890123",
    "1234567M5",
    "12345678M5",
    "1M5e+",
    "1M5e0005",
    "-1M5E-1000",
    "1M5d7",
    "1700000000010",
    "123456789012345",
    "1234567890123456",
    "12345678901M25",
    "123456789012M5",
    "-123456789012345M125",
    "12345678M125e-3",
};

// Each shape with every byte changed in each of its bits, digits one up
// and one down, each byte left out and a digit put in: the neighbours a
// tier's rule must refuse or read as the definition does.
std::vector<std::string> probe_fields(char mark) {
  std::vector<std::string> fields;
  for (std::string shape : probe_shapes) {
    std::replace(shape.begin(), shape.end(), 'M', mark);
    fields.push_back(shape);
    for (std::size_t i = 0; i < shape.size(); ++i) {
      for (int bit = 0; bit < 8; ++bit) {
        std::string field = shape;
        field[i] = static_cast<char>(field[i] ^ (1 << bit));
        fields.push_back(field);
      }
      if (is_digit(shape[i])) {
        for (const int step : {-1, 1}) {
          std::string field = shape;
          field[i] = static_cast<char>(field[i] + step);
          fields.push_back(field);
        }
      }
      fields.push_back(shape.substr(0, i) + shape.substr(i + 1));
      fields.push_back(shape.substr(0, i) + "7" + shape.substr(i));
    }
  }
  return fields;
}

// What the definition reads from `field`, rounded to float, and where it
// stops (the field's start when it holds no number).
struct defined_number {
  std::uint32_t bits;
  std::size_t used;
};

defined_number defined(const std::string& text, std::size_t size, char mark) {
  const parse_result r =
      parse_number(text.data(), text.data() + size, number_variant::data_field, mark);
  const auto value = static_cast<float>(r.found ? r.value : 0.0);
  return {std::bit_cast<std::uint32_t>(value),
          r.found ? static_cast<std::size_t>(r.ptr - text.data()) : 0};
}

// Every tier against the definition on every probe, in a line with room
// after the field and in one that ends at the field: parse_data_number
// and its in-room and general tiers everywhere, parse_usual_number where it
// takes a field whose end it leaves to the caller.
template <char mark>
void probe_every_tier() {
  const std::string ends[] = {" 0.5\n", ",0.5\n", ";0.5\n", "\t0.5\n", "\n", "\r\n", "x"};
  int usual_taken = 0;
  int wider_taken = 0;
  for (const std::string& field : probe_fields(mark)) {
    // A field starts at a byte that is no whitespace: the syntaxes skip it.
    if (field.empty() || is_space(field[0])) continue;
    for (const std::string& end : ends) {
      // Room after it for the straight tier's words, checked once.
      const std::string text = field + end + std::string(straight_room, ' ');
      const std::size_t line = field.size() + end.size();
      SCOPED_TRACE(testing::Message() << "\"" << field << "\" then \"" << end << "\"");
      const defined_number expected = defined(text, line, mark);
      const char* const first = text.data();
      // A tier bounded by the field's end reads the field alone.
      const defined_number expected_alone = defined(text, field.size(), mark);
      const auto check = [&](const char* tier, const char* stop, float value,
                             const defined_number& want) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(value), want.bits) << tier;
        EXPECT_EQ(static_cast<std::size_t>(stop - first), want.used) << tier;
      };
      // Each tier's stop first: the value is read after it.
      float value = -1;
      const char* stop = parse_data_number<mark>(first, first + line, value);
      check("parse_data_number", stop, value, expected);
      value = -1;
      stop = parse_data_number_in_room<mark>(first, first + text.size(), value);
      check("in room", stop, value, expected);
      value = -1;
      stop = parse_data_number_general<mark>(first, first + text.size(), value);
      check("general, room after", stop, value, expected);
      value = -1;
      stop = parse_data_number_general<mark>(first, first + field.size(), value);
      check("general, no room", stop, value, expected_alone);
      // Alone in a buffer of its size: a read past its end is one past the
      // allocation, which the sanitizer build reports.
      {
        const std::unique_ptr<char[]> alone(new char[field.size()]);
        std::memcpy(alone.get(), field.data(), field.size());
        value = -1;
        const char* const alone_stop =
            parse_data_number_general<mark>(alone.get(), alone.get() + field.size(), value);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(value), expected_alone.bits) << "alone";
        EXPECT_EQ(static_cast<std::size_t>(alone_stop - alone.get()), expected_alone.used)
            << "alone";
      }
      // The straight tier's double (the converted times read it) is the
      // definition's, bit for bit, wherever it takes the field.
      {
        double straight = -1;
        const char* straight_stop = nullptr;
        if (parse_straight_double<mark, true>(first, first + text.size(), straight,
                                              straight_stop)) {
          const parse_result exact =
              parse_number(first, first + line, number_variant::data_field, mark);
          EXPECT_EQ(std::bit_cast<std::uint64_t>(straight),
                    std::bit_cast<std::uint64_t>(exact.value))
              << "straight, double";
          EXPECT_EQ(static_cast<std::size_t>(straight_stop - first), expected.used)
              << "straight, double";
        }
      }
      // The whole-line tiers leave the byte at the end to their caller,
      // which takes the number only where that byte ends it.
      const auto ends_there = [](const char* end) {
        const char after = *end;
        return !is_digit(after) && (after | 0x20) != 'e' && (after | 0x20) != 'd';
      };
      value = -1;
      const char* const wider = parse_wider_fixed<mark>(first, value);
      if (wider != nullptr && ends_there(wider)) {
        ++wider_taken;
        check("parse_wider_fixed", wider, value, expected);
      }
      value = -1;
      const char* const usual = parse_usual_number<mark>(first, value);
      if (usual == nullptr || !ends_there(usual)) continue;
      ++usual_taken;
      check("parse_usual_number", usual, value, expected);
    }
  }
  EXPECT_GT(usual_taken, 0);
  EXPECT_GT(wider_taken, 0);
}

// A number beyond single precision is counted by whichever tier reads it:
// the reader compares the count to find such fields.
TEST(number_tiers, count_each_number_beyond_single_precision) {
  const char* const fields[] = {
      "1e39",                       // the straight tier
      "-9.5e38",                    // the straight tier, negative
      "12345678e32",                // eight digits first: the straight tier
      "1234567890123456e30",        // sixteen digits first: the converted times' tier
      "1234567890123456789012e30",  // past 19 digits: the exact conversion
      "5.0000000e+39",              // the usual shape's letters, a scale past 10^22
  };
  for (const char* field : fields) {
    const std::string line = std::string(field) + " 1.0" + std::string(40, ' ') + "\n";
    const std::uint64_t before = data_numbers_beyond_float();
    float value = 0;
    parse_data_number(line.data(), line.data() + line.size(), value);
    EXPECT_TRUE(std::isinf(value)) << field;
    EXPECT_EQ(data_numbers_beyond_float(), before + 1) << field;
  }
}

// An empty field that ends the bytes read, at the end of an allocation:
// no tier reads past it (the sanitizer build reports one that does).
TEST(number_tiers, an_empty_field_at_the_end_of_the_bytes_read_is_no_number) {
  const std::unique_ptr<char[]> bytes(new char[1]{'7'});
  const char* const end = bytes.get() + 1;
  float value = -1;
  EXPECT_EQ(parse_data_number_general<'.'>(end, end, value), end);
  EXPECT_EQ(value, 0.0f);
  value = -1;
  EXPECT_EQ(parse_data_number_general<','>(end, end, value), end);
  EXPECT_EQ(value, 0.0f);
}

TEST(number_tiers, agree_with_the_definition_on_every_shape_and_its_neighbours) {
  probe_every_tier<'.'>();
  probe_every_tier<','>();
}

}  // namespace
