// Time fields: which are clock stamps, their times to the nanosecond, and numbers
// in their unit.
#include "input/clock_stamps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "input/time_axis.h"
#include "number/number_parse.h"

namespace {

struct stamp_case {
  const char* field;
  bool read;
  std::int64_t seconds;  // since midnight, or since 1970 when dated
  std::int64_t nanoseconds;
  bool dated;
};
constexpr std::int64_t day_2023_10_26 = 19656;  // days since 1970-01-01
const stamp_case stamp_cases[] = {
    {"10:58:00.008", true, 39480, 8000000, false},
    {"10:58:00", true, 39480, 0, false},
    {"9:05:01.5", true, 32701, 500000000, false},
    {"00:00:00.000000001", true, 0, 1, false},
    {"23:59:59.999999999", true, 86399, 999999999, false},
    {"2023-10-26 10:58:00.008", true, day_2023_10_26 * 86400 + 39480, 8000000, true},
    {"2023-10-26T10:58:00.008Z", true, day_2023_10_26 * 86400 + 39480, 8000000, true},
    {"1970-01-01T00:00:00", true, 0, 0, true},
    {"2024-02-29 12:00:00", true, 19782 * 86400 + 43200, 0, true},
    {"1969-12-31 23:59:59", true, -1, 0, true},
    {"10:58:00,008", true, 39480, 8000000, false},     // a comma, as ISO 8601 allows
    {"08:32:38:4270", true, 30758, 427000000, false},  // a colon, as phone apps write
    {"08:32:38:427", true, 30758, 427000000, false},
    {"10:58:00.123456789", true, 39480, 123456789, false},
    {"19:09:09.5Z", true, 68949, 500000000, false},
    {"00:00:00", true, 0, 0, false},
    {"2023-10-26 08:32:38:427", true, day_2023_10_26 * 86400 + 30758, 427000000, true},
    // Not stamps.
    {"25:00:00", false, 0, 0, false},
    {"10:61:00", false, 0, 0, false},
    {"10:58:60", false, 0, 0, false},
    {"2023-13-01 10:58:00", false, 0, 0, false},
    {"2023-02-29 10:58:00", false, 0, 0, false},
    {"2023-10-26", false, 0, 0, false},
    {"2023-10-26  10:58:00", false, 0, 0, false},
    {"10:58", false, 0, 0, false},
    {"10:58:00.", false, 0, 0, false},
    {"10:58:00:", false, 0, 0, false},
    {"10:58:00:12", false, 0, 0, false},  // a time code's frames, maybe: no fraction
    {"10:58:00:0000000001", false, 0, 0, false},
    {"10:58:00.5:123", false, 0, 0, false},
    {"10:58:00.0000000001", false, 0, 0, false},  // ten digits of fraction
    {"10:58:00 ", false, 0, 0, false},
    {"10:58:00ZZ", false, 0, 0, false},
    {"123:58:00", false, 0, 0, false},
    {"24:00:00.5", false, 0, 0, false},
    {"1a:58:00", false, 0, 0, false},
    {"10:4::00", false, 0, 0, false},
    {"1::58:00", false, 0, 0, false},
    {"10:5/:00", false, 0, 0, false},
    {"10;58:00", false, 0, 0, false},
    {"10:58;00", false, 0, 0, false},
    {"10:58:0:", false, 0, 0, false},
    {"10:58:00;5", false, 0, 0, false},
    {"10:58:00.12x", false, 0, 0, false},
    {"10:58:00.-5", false, 0, 0, false},
    {"1.5", false, 0, 0, false},
    {"10:58:00.12345678", true, 39480, 123456780, false},
    {"", false, 0, 0, false},
};

TEST(read_clock_stamp, reads_whole_stamps_and_refuses_everything_else) {
  for (const auto& t : stamp_cases) {
    SCOPED_TRACE(t.field);
    clock_stamp stamp{7, 7, false};
    EXPECT_EQ(read_clock_stamp(t.field, ',', stamp), t.read);
    clock_stamp with_point{7, 7, false};
    EXPECT_EQ(read_clock_stamp(t.field, '.', with_point), t.read) << "with a decimal point";
    if (!t.read) {
      EXPECT_EQ(stamp.seconds, 7) << "changed though refused";
      continue;
    }
    EXPECT_EQ(stamp.seconds, t.seconds);
    EXPECT_EQ(stamp.nanoseconds, t.nanoseconds);
    EXPECT_EQ(stamp.dated, t.dated);
  }
}

// In place, the stamps loggers write read as read_clock_stamp reads the
// field up to the first byte that ends it, or left to read_clock_stamp:
// every table field, after it a separator or a line end, fields of a comma,
// a semicolon or blanks, with a point or a comma for the mark.
TEST(read_plain_clock_in_place, reads_what_read_clock_stamp_reads_or_leaves_it) {
  const std::regex plain(R"(\d\d:\d\d:\d\d([.,]\d{1,9})?)");
  for (const auto& t : stamp_cases) {
    for (const char delimiter : {',', ';', '\0'}) {
      for (const char* after : {",", ";", " ", "\t", "\n", "\r\n"}) {
        for (const char mark : {'.', ','}) {
          const std::string text = t.field + std::string(after) + std::string(24, 'x');
          SCOPED_TRACE(testing::Message()
                       << '"' << t.field << "\" then \"" << after << "\", delimiter '" << delimiter
                       << "', mark '" << mark << "'");
          // The field as a syntax cuts it: up to a delimiter or a line feed,
          // or without one, up to a blank, a tab or any control byte.
          const auto ends = [delimiter](char byte) {
            return delimiter == 0 ? static_cast<unsigned char>(byte) <= ' '
                                  : byte == delimiter || byte == '\n';
          };
          const std::size_t size =
              static_cast<std::size_t>(std::find_if(text.begin(), text.end(), ends) - text.begin());
          const std::string field = text.substr(0, size);
          const bool separated =
              delimiter == 0 ? text[size] == ' ' || text[size] == '\t' : text[size] == delimiter;
          clock_stamp expected{7, 7, false};
          const bool stamp = read_clock_stamp(field, mark, expected);
          clock_stamp stamp_in_place{7, 7, false};
          const char* const end =
              read_plain_clock_in_place(text.data(), mark, delimiter, stamp_in_place);
          if (end == nullptr) {
            // Left only where read_clock_stamp reads no plain stamp there.
            EXPECT_FALSE(stamp && separated && std::regex_match(field, plain))
                << "a plain stamp left to read_clock_stamp";
            EXPECT_EQ(stamp_in_place.seconds, 7) << "changed though left";
            continue;
          }
          ASSERT_TRUE(stamp) << "read in place, refused by read_clock_stamp";
          EXPECT_EQ(end - text.data(), static_cast<std::ptrdiff_t>(size));
          EXPECT_TRUE(separated) << "ends at no separator";
          EXPECT_EQ(stamp_in_place.seconds, expected.seconds);
          EXPECT_EQ(stamp_in_place.nanoseconds, expected.nanoseconds);
          EXPECT_FALSE(stamp_in_place.dated);
        }
      }
    }
  }
}

// The difference is the double nearest the exact one, however large the
// stamps: the same as reading the difference written in seconds.
TEST(seconds_between, is_the_nearest_double_to_the_exact_difference) {
  struct between_case {
    const char* from;
    const char* to;
    std::int64_t days;
    double seconds;
  };
  const between_case cases[] = {
      {"2023-10-26 10:58:00.008", "2023-10-26 10:58:00.018", 0, 0.010},
      {"2023-10-26 10:58:00.008", "2023-10-26 10:58:00.007", 0, -0.001},
      {"23:59:59.990", "00:00:00.005", 1, 0.015},
      {"00:00:00.1", "00:00:00.3", 0, 0.2},
      {"2023-10-26 10:58:00.008", "2023-12-31T23:59:59.999", 0, 5749319.991},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::string(t.from) + " to " + t.to);
    clock_stamp from;
    clock_stamp to;
    ASSERT_TRUE(read_clock_stamp(t.from, '.', from));
    ASSERT_TRUE(read_clock_stamp(t.to, '.', to));
    EXPECT_EQ(seconds_between(from, to, t.days), t.seconds);
  }
}

// Time fields that are numbers: in their unit, and counted from the first
// one when relative, the whole parts taken apart so that every step of 13
// to 19 digits stays; beyond 19 digits, or with an exponent, the number in
// double precision.
TEST(time_of_field, numbers_in_their_unit_and_from_the_first) {
  struct times_case {
    const char* what;
    time_unit unit;
    bool relative;
    char mark;
    std::vector<std::string> fields;
    std::vector<double> seconds;
  };
  const times_case cases[] = {
      {"milliseconds", time_unit::ms, false, '.', {"1000", "1234.5", "-3"}, {1.0, 1.2345, -0.003}},
      {"a decimal comma", time_unit::s, false, ',', {"0,5", "12,25"}, {0.5, 12.25}},
      {"an empty field, no bytes at all: no number", time_unit::ms, false, '.', {""}, {0}},
      {"empty fields from the first", time_unit::ms, true, '.', {"", "5", ""}, {0, 0.005, 0}},
      {"epoch milliseconds from the first",
       time_unit::ms,
       true,
       '.',
       {"1700000000000", "1700000000010", "1700000001000"},
       {0, 0.01, 1}},
      {"epoch seconds with fractions from the first",
       time_unit::s,
       true,
       '.',
       {"1700000000.25", "1700000000.5", "1700000001"},
       {0, 0.25, 0.75}},
      {"19 digits of nanoseconds keep every step",
       time_unit::ns,
       true,
       '.',
       {"1700000000000000000", "1700000000000000001", "1700000000000000123"},
       {0, 1e-9, 1.23e-7}},
      {"20 digits: in double precision, one step lost",
       time_unit::s,
       true,
       '.',
       {"20000000000000000000", "20000000000000000001", "20000000000000004096"},
       {0, 0, 4096}},
      {"21 digits: in double precision, one step lost",
       time_unit::s,
       true,
       '.',
       {"100000000000000000000", "100000000000000000001", "100000000000000016384"},
       {0, 0, 16384}},
      {"values below single precision: in double precision",
       time_unit::s,
       true,
       '.',
       {"1e-70", "3e-70"},
       {0, 2e-70}},
      {"an exponent: in double precision",
       time_unit::s,
       true,
       '.',
       {"1.7e9", "1.7000000015e9"},
       {0, 1.5}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    data_layout layout;
    layout.unit = t.unit;
    layout.relative_time = t.relative;
    start_time_axis(layout);
    for (std::size_t k = 0; k < t.fields.size(); ++k) {
      // An empty field as the reader hands it: no bytes, no address.
      const std::string_view field = t.fields[k].empty() ? std::string_view() : t.fields[k];
      EXPECT_DOUBLE_EQ(time_of_field(field, t.mark), t.seconds[k]) << t.fields[k];
    }
  }
}

// A line read whole hands the time field, all number, to
// time_of_number_in_room with the rest of the line after it: it either
// gives time_of_field's seconds bit for bit, or leaves the field to it.
// Fields from the shapes exporters write and just outside them (signs, a
// mark alone, exponents, 19 and 20 digits either side of the mark, leading
// zeros), as a sequence from the first, in every unit, relative or not.
TEST(time_of_number_in_room, gives_time_of_field_seconds_or_leaves_the_field) {
  std::mt19937_64 random(20261214);
  const auto digits = [&](int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  const auto field_of = [&](char mark) {
    std::string field;
    switch (random() % 4) {
      case 0:
        field += '-';
        break;
      case 1:
        if (random() % 4 == 0) field += '+';
        break;
      default:
        break;
    }
    const int whole = static_cast<int>(random() % 21);
    const int fraction = static_cast<int>(random() % 21);
    field += digits(whole);
    if (random() % 3 != 0) {
      field += mark;
      field += digits(fraction);
    }
    if (random() % 8 == 0) {
      field += 'e';
      field += std::to_string(static_cast<int>(random() % 40) - 20);
    }
    return field;
  };
  const std::string tails[] = {",", " ", ";", "\n", "\r\n"};
  int taken = 0;
  for (const time_unit unit : {time_unit::s, time_unit::ms, time_unit::ns, time_unit::d}) {
    for (const bool relative : {false, true}) {
      for (const char mark : {'.', ','}) {
        // M stands for the mark.
        std::vector<std::string> fields = {"1700000000000",
                                           "1700000000010",
                                           "0M5",
                                           "M25",
                                           "7M",
                                           "M",
                                           "-",
                                           "00012M000500",
                                           "+",
                                           "-M",
                                           "+M5",
                                           "5Me3",
                                           "Me5",
                                           "4e39",
                                           "-4e38",
                                           "3M4028236e38"};
        for (std::string& field : fields) std::replace(field.begin(), field.end(), 'M', mark);
        for (int k = 0; k < 400; ++k) fields.push_back(field_of(mark));
        data_layout layout;
        layout.unit = unit;
        layout.relative_time = relative;
        std::vector<double> expected;
        start_time_axis(layout);
        for (const std::string& field : fields) expected.push_back(time_of_field(field, mark));
        start_time_axis(layout);
        for (std::size_t k = 0; k < fields.size(); ++k) {
          const std::string line =
              fields[k] + tails[k % std::size(tails)] + std::string(straight_room, '7');
          SCOPED_TRACE(testing::Message()
                       << "\"" << fields[k] << "\", unit " << static_cast<int>(unit)
                       << (relative ? ", relative" : "") << ", mark " << mark);
          double seconds = -1;
          bool beyond_float = false;
          const char* const end = time_of_number_in_room(line.data(), mark, seconds, beyond_float);
          if (end != nullptr) {
            ++taken;
            // The whole field, as a data field's parse takes it (the
            // reader takes a time read so as that field).
            EXPECT_EQ(end - line.data(), static_cast<std::ptrdiff_t>(fields[k].size()));
            float value = 0;
            const char* const data_end =
                mark == ',' ? parse_data_number<','>(line.data(), line.data() + line.size(), value)
                            : parse_data_number<'.'>(line.data(), line.data() + line.size(), value);
            EXPECT_EQ(data_end, end) << "a data field's parse ends elsewhere";
            EXPECT_EQ(beyond_float, std::isinf(value));
          } else {
            EXPECT_EQ(seconds, -1) << "left, yet changed";
            seconds = time_of_field(fields[k], mark);
          }
          EXPECT_EQ(std::bit_cast<std::uint64_t>(seconds),
                    std::bit_cast<std::uint64_t>(expected[k]))
              << "expected " << expected[k] << ", got " << seconds;
        }
      }
    }
  }
  // The usual shapes are read in place.
  EXPECT_GT(taken, 3000);
}

// Whole-number times read in a column's shape convert as time_of_field
// reads the same field, bit for bit, by the scale a reader takes once for
// many lines: in every unit, relative or not, from origins with a fraction
// or near the ends of 64 bits (where the difference leaves 64 bits, the
// axis's own way is taken), for whole numbers of up to 15 digits.
TEST(seconds_of_whole_time, gives_time_of_field_seconds) {
  const char* const origins[] = {"0",   "1700000000000",       "-5.25",
                                 "7.5", "9223000000000000000", "-9223000000000000000"};
  const std::int64_t wholes[] = {0,        1, -1, 1700000000010, 999999999999999, -999999999999999,
                                 123456789};
  for (const time_unit unit : {time_unit::s, time_unit::ms, time_unit::d}) {
    for (const bool relative : {false, true}) {
      for (const char* origin : origins) {
        SCOPED_TRACE(std::string("origin ") + origin + ", unit " +
                     std::to_string(static_cast<int>(unit)) + (relative ? ", relative" : ""));
        data_layout layout;
        layout.unit = unit;
        layout.relative_time = relative;
        start_time_axis(layout);
        time_of_field(origin, '.');
        ASSERT_TRUE(time_origin_known());
        const whole_time_scale scale = whole_time_scale_now();
        for (const std::int64_t whole : wholes) {
          const double expected = time_of_field(std::to_string(whole), '.');
          const double got = seconds_of_whole_time(scale, whole);
          EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
              << whole << ": expected " << expected << ", got " << got;
        }
      }
    }
  }
}

}  // namespace
