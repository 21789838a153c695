// The number shapes: learnt from one field, each later field in the shape
// read at fixed places, as parse_number reads it rounded to float, and
// every other left to the straight tier.
#include "number/number_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "number/number_parse.h"

namespace {

// What the definition reads at the start of `text` (a field and what
// follows it), rounded to float, and how many bytes it takes.
struct defined_number {
  std::uint32_t bits = 0;
  std::size_t used = 0;
};

defined_number defined(const std::string& text, char mark) {
  const parse_result r =
      parse_number(text.data(), text.data() + text.size(), number_variant::data_field, mark);
  return {std::bit_cast<std::uint32_t>(static_cast<float>(r.found ? r.value : 0.0)),
          r.found ? static_cast<std::size_t>(r.ptr - text.data()) : 0};
}

// `field` learnt as a column's shape, with `mark`.
column_shape learnt_from(const std::string& field, char mark) {
  column_shape shape;
  learn_column_shape(shape, field.data(), field.data() + field.size(), mark);
  return shape;
}

// `field` read in `shape` from a line with room after it, as the reader
// takes it: where it ends at a separator (the one after the field), its
// value and end are the definition's. Returns whether it was taken.
template <char mark>
bool read_in_shape(const column_shape& shape, const std::string& field) {
  const std::string text = field + ";7" + std::string(shaped_room + 8, '7');
  float value = -1;
  const char* const end = parse_shaped_number(text.data(), shape, value);
  if (end == nullptr || *end != ';') return false;
  const defined_number want = defined(text, mark);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(value), want.bits) << "\"" << field << "\"";
  EXPECT_EQ(static_cast<std::size_t>(end - text.data()), want.used) << "\"" << field << "\"";
  return true;
}

TEST(column_shapes, a_field_in_the_shape_learnt_reads_as_defined_and_no_other) {
  struct shape_case {
    const char* learnt;
    const char* field;
    bool taken;
  };
  const shape_case cases[] = {
      // The phone app's "%.9E", either sign, in the mantissa or exponent.
      {"5.250333700E-02", "-8.456335000E-02", true},
      {"5.250333700E-02", "8.456335000E+02", true},
      {"5.250333700E-02", "0.000000000E+00", true},
      {"5.250333700E-02", "8.456335000e-02", false},   // the letter as written only
      {"5.250333700E-02", "8.45633500E-02", false},    // a digit fewer
      {"5.250333700E-02", "8.4563350001E-02", false},  // one more
      {"5.250333700E-02", "8.456335000E-002", false},  // an exponent digit more
      {"5.250333700E-02", "8.456335000E*02", false},   // no sign
      {"5.250333700E-02", "8.456335000E,02", false},
      {"5.250333700E-02", "8.456335000E02", false},
      {"5.250333700E-02", "+8.456335000E-02", false},  // a plus sign: the straight tier's
      {"5.250333700E-02", "8.4563350x0E-02", false},
      {"5.250333700E-02", "8,456335000E-02", false},
      // Short decimals, counts, epoch milliseconds.
      {"1.691", "-0.985", true},
      {"1.691", "-0.98", false},
      {"1.691", "10.985", false},
      // Counts: of any width up to 7 digits; 8 digits in the shape of 8.
      {"-12883", "31609", true},
      {"-12883", "3160", true},
      {"-12883", "-7", true},
      {"-12883", "-0", true},
      {"-12883", "9999999", true},
      {"-12883", "99999999", false},
      {"12345678", "99999999", true},
      {"12345678", "9999999", false},
      {"-12883", "31609.5", false},
      {"-12883", "3e5", false},
      {"-12883", "+5", false},
      {"-12883", "-", false},
      {"1700000000000", "1700000000010", true},
      {"123456789012345", "999999999999999", true},  // 15 digits: an exact double
      // Exponents of one to three digits, with a sign or without; "d".
      {"1.7e0", "-1.4e0", true},
      {"1.7e0", "1.4e-1", false},  // a sign where the shape has none
      {"9.85E-1", "-1.88E+0", true},
      {"1.7e-100", "-8.1e-110", true},  // below single precision: zero
      {"1.7e+100", "8.1e+100", true},   // beyond it: infinity
      {"2.5d3", "7.5d3", true},
      {"1.0e5", "1.0e55", false},
      // "%.6f" and longer fractions; a mark alone, digits after 7 before it.
      {"0.001000", "1.234567", true},
      {"0.123456789012", "0.000000000001", true},
      {"0.123456789012", "-0.999999999999", true},
      {"1234567.5", "7654321.5", true},
  };
  for (const shape_case& t : cases) {
    SCOPED_TRACE(std::string(t.learnt) + " then " + t.field);
    const column_shape shape = learnt_from(t.learnt, '.');
    ASSERT_NE(shape.size, 0);
    EXPECT_EQ(read_in_shape<'.'>(shape, t.field), t.taken);
  }
}

TEST(column_shapes, only_fields_of_at_most_16_bytes_and_15_digits_are_learnt) {
  const char* const unlearnt[] = {
      "0.56375566666666665",  // 17 digits, as repr writes them
      "1234567890123456",     // 16 digits: beyond an exact double
      "12345678.5",           // the mark past the first eight bytes
      "1.",
      ".5",
      "+1.5",
      "1.5e",
      "1.5e1234",
      "1.5e+",
      "1.5x",
      "",
      "-",
  };
  for (const char* field : unlearnt) {
    EXPECT_EQ(learnt_from(field, '.').size, 0) << "\"" << field << "\"";
  }
  EXPECT_EQ(learnt_from("1,5", '.').size, 0);
  EXPECT_NE(learnt_from("1,5", ',').size, 0);
  // A shape not learnt, or forgotten, takes no field.
  for (const char* field : {"0", "7", "-1.5", "1.5e3", "5.250333700E-02"}) {
    EXPECT_FALSE(read_in_shape<'.'>(column_shape{}, field)) << field;
    EXPECT_FALSE(read_in_shape<'.'>(learnt_from("x", '.'), field)) << field;
  }
}

// Random shapes ("%.Nf", "%.NE", counts, with exponents of one to three
// digits, a sign or none), learnt from one field: every field of the same
// shape is taken, and of the fields one byte off each shape (a byte
// changed, dropped or doubled) only those the definition reads alike, to
// the bit.
template <char mark>
void random_shapes_read_as_defined() {
  std::mt19937_64 rng(mark == '.' ? 41 : 43);
  const auto digits = [&rng](int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += static_cast<char>('0' + rng() % 10);
    return text;
  };
  int taken_neighbours = 0;
  for (int s = 0; s < 300; ++s) {
    const int whole = 1 + static_cast<int>(rng() % 7);
    const int fraction = static_cast<int>(rng() % (16 - whole));
    const int exponent = static_cast<int>(rng() % 4);
    const char letter = "eEdD"[rng() % 4];
    const bool exponent_sign = rng() % 2 == 0;
    const auto field_of_shape = [&] {
      std::string field = rng() % 2 == 0 ? "-" : "";
      field += digits(whole);
      if (fraction > 0) field += mark + digits(fraction);
      if (exponent > 0) {
        field += letter;
        if (exponent_sign) field += rng() % 2 == 0 ? '+' : '-';
        field += digits(exponent);
      }
      return field;
    };
    const std::string first = field_of_shape();
    SCOPED_TRACE("shape of \"" + first + "\"");
    const column_shape shape = learnt_from(first, mark);
    const std::size_t bytes = first.size() - (first[0] == '-' ? 1 : 0);
    if (bytes > static_cast<std::size_t>(shaped_bytes)) {
      EXPECT_EQ(shape.size, 0);
      continue;
    }
    ASSERT_NE(shape.size, 0);
    for (int k = 0; k < 50; ++k) {
      const std::string field = field_of_shape();
      EXPECT_TRUE(read_in_shape<mark>(shape, field)) << "\"" << field << "\"";
      // Its neighbours, one byte off.
      const auto i = static_cast<std::size_t>(rng() % field.size());
      std::string changed = field;
      changed[i] = static_cast<char>(changed[i] ^ (1 << (rng() % 8)));
      const std::string neighbours[] = {changed, field.substr(0, i) + field.substr(i + 1),
                                        field.substr(0, i + 1) + field.substr(i)};
      for (const std::string& neighbour : neighbours) {
        taken_neighbours += static_cast<int>(read_in_shape<mark>(shape, neighbour));
      }
    }
  }
  // A changed digit is still in the shape.
  EXPECT_GT(taken_neighbours, 0);
}

TEST(column_shapes, random_shapes_and_their_neighbours_read_as_defined) {
  random_shapes_read_as_defined<'.'>();
  random_shapes_read_as_defined<','>();
}

}  // namespace
