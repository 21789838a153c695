// The time axis's origin, unit and days passed.
#include "input/time_axis.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "input/clock_stamps.h"
#include "number/number_parse.h"

namespace {

// The double nearest the number that starts [first, last), with `mark`:
// the straight tier on a copy of the field with room after it (a time
// field is short), else the fast tier where it reads it, else the exact
// conversion.
[[gnu::noinline]] double number_value(const char* first, const char* last, char mark) {
  double value = 0;
  const char* stop = nullptr;
  char copy[straight_room] = {};
  const auto size = static_cast<std::size_t>(last - first);
  if (size != 0 && size < sizeof copy) {  // an empty field may have no bytes at all
    std::memcpy(copy, first, size);
    const bool read = mark == ','
                          ? parse_straight_double<',', true>(copy, copy + sizeof copy, value, stop)
                          : parse_straight_double<'.', true>(copy, copy + sizeof copy, value, stop);
    if (read) return value;
  }
  const char* const end = mark == ',' ? parse_fast_double<','>(first, last, value)
                                      : parse_fast_double<'.'>(first, last, value);
  if (end != nullptr) return value;
  return parse_number(first, last, number_variant::data_field, mark).value;
}

// A time field's number as its whole part, exact to 19 digits (nanoseconds
// since 1970 take 19), and its fraction, each with the number's sign.
struct split_number {
  std::int64_t whole = 0;
  double fraction = 0;
};

// `field` as [sign] digits [mark digits], at most 19 digits before the
// mark and below 2^63; anything else (an exponent, more digits, text) as a
// fraction that is the whole number in double precision, 0 when there is
// none.
split_number split(std::string_view field, char mark) {
  const char* const end = field.data() + field.size();
  split_number n;
  std::size_t i = 0;
  const bool negative = i < field.size() && field[i] == '-';
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
  const std::size_t first_digit = i;
  std::uint64_t whole = 0;  // 19 digits fit below 2^64
  int count = 0;
  // Eight digits a step: more than 19 leave the field not plain.
  i = static_cast<std::size_t>(parse_detail::take_digit_run(field.data() + i, end, whole, count) -
                               field.data());
  if (count > 19) i = field.size() + 1;
  std::size_t fraction_end = i;
  if (fraction_end < field.size() && field[fraction_end] == mark) {
    ++fraction_end;
    while (fraction_end < field.size() && is_digit(field[fraction_end])) ++fraction_end;
  }
  constexpr std::uint64_t below_2_63 = std::numeric_limits<std::int64_t>::max();
  const bool plain = fraction_end == field.size() && (i > first_digit || fraction_end > i + 1) &&
                     whole <= below_2_63;
  if (!plain) return {0, number_value(field.data(), end, mark)};
  n.whole = static_cast<std::int64_t>(whole);
  if (fraction_end > i + 1) n.fraction = number_value(field.data() + i, end, mark);
  if (negative) {
    n.whole = -n.whole;
    n.fraction = -n.fraction;
  }
  return n;
}

// a - b, exact in the whole parts while their difference stays within 64
// bits (stamps of one recording always do), else in double precision.
double difference(const split_number& a, const split_number& b) {
  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
  const bool overflows =
      (b.whole < 0 && a.whole > most + b.whole) || (b.whole > 0 && a.whole < least + b.whole);
  if (overflows) {
    return (static_cast<double>(a.whole) - static_cast<double>(b.whole)) +
           (a.fraction - b.fraction);
  }
  return static_cast<double>(a.whole - b.whole) + (a.fraction - b.fraction);
}

// The number at `first` as split reads a field that is all number, with
// straight_room bytes readable from it: [sign] digits [mark digits], 15
// digits at most on either side of the mark and one at least. Returns
// where it ends; null for every other shape (an exponent, 16 digits and
// more), which split then reads from the field.
template <char mark>
const char* split_in_room(const char* first, split_number& n) {
  const bool negative = *first == '-';
  const char* const digits = first + (static_cast<int>(negative) | static_cast<int>(*first == '+'));
  const char* p = digits;
  std::uint64_t whole = 0;
  if (!parse_detail::up_to_15_digits<true>(p, nullptr, whole)) return nullptr;
  double fraction = 0;
  if (*p == mark) {
    const char* const after = ++p;
    std::uint64_t fraction_digits = 0;
    if (!parse_detail::up_to_15_digits<true>(p, nullptr, fraction_digits)) return nullptr;
    if (p - digits == 1) return nullptr;  // the mark alone
    // The nearest double to the fraction, as the field's part after its
    // whole digits reads: both operands exact, one division.
    fraction = parse_detail::nearest_double(fraction_digits, -static_cast<int>(p - after));
  } else if (p == digits) {
    return nullptr;
  }
  const char letter = static_cast<char>(*p | 0x20);
  if (letter == 'e' || letter == 'd') return nullptr;
  n.whole = negative ? -static_cast<std::int64_t>(whole) : static_cast<std::int64_t>(whole);
  n.fraction = negative ? -fraction : fraction;
  return p;
}

struct time_axis_record {
  double divisor = 1;            // a time field's number divided by it
  double multiplier = 1;         // and then multiplied by it is seconds
  bool relative = false;         // numbers count from the first data line's
  bool origin_set = false;       // a number was read: first_value is set
  split_number first_value;      // the first number read, for relative times
  bool stamps_started = false;   // a clock stamp was read: the origin below is set
  clock_stamp origin;            // the first clock stamp read
  clock_stamp previous;          // the one before the current one
  std::int64_t days_passed = 0;  // midnights clock-only stamps have passed
};

time_axis_record axis;

}  // namespace

void start_time_axis(const data_layout& layout) {
  axis = {};
  axis.divisor = seconds_divisor(layout.unit);
  axis.multiplier = seconds_multiplier(layout.unit);
  axis.relative = layout.relative_time;
}

namespace {

// The seconds of a time field's number `value`, in the layout's unit and
// counted from the first such number.
double relative_seconds(const split_number& value) {
  if (!axis.origin_set) {
    axis.origin_set = true;
    axis.first_value = value;
  }
  return difference(value, axis.first_value) / axis.divisor * axis.multiplier;
}

template <char mark>
const char* time_in_room(const char* first, double& seconds, bool& beyond_float) {
  if (!axis.relative) {
    double value = 0;
    const char* stop = nullptr;
    if (!parse_straight_double<mark, true>(first, first + straight_room, value, stop)) {
      return nullptr;
    }
    seconds = value / axis.divisor * axis.multiplier;
    beyond_float = std::isinf(static_cast<float>(value));
    return stop;
  }
  split_number value;
  const char* const end = split_in_room<mark>(first, value);
  if (end == nullptr) return nullptr;
  seconds = relative_seconds(value);
  beyond_float = false;  // 15 digits at most before the mark
  return end;
}

}  // namespace

double time_of_field(std::string_view field, char mark) {
  if (!axis.relative) {
    const char* const end = field.data() + field.size();
    return number_value(field.data(), end, mark) / axis.divisor * axis.multiplier;
  }
  return relative_seconds(split(field, mark));
}

const char* time_of_number_in_room(const char* first, char mark, double& seconds,
                                   bool& beyond_float) {
  return mark == ',' ? time_in_room<','>(first, seconds, beyond_float)
                     : time_in_room<'.'>(first, seconds, beyond_float);
}

double time_of_whole_number(std::int64_t whole) {
  if (!axis.relative) return static_cast<double>(whole) / axis.divisor * axis.multiplier;
  return relative_seconds({whole, 0});
}

bool time_origin_known() {
  return !axis.relative || axis.origin_set;
}

whole_time_scale whole_time_scale_now() {
  whole_time_scale scale;
  scale.divisor = axis.divisor;
  scale.multiplier = axis.multiplier;
  scale.relative = axis.relative;
  const split_number& origin = axis.first_value;
  scale.origin = origin.whole;
  scale.less_fraction = 0.0 - origin.fraction;  // as difference takes it
  // Where difference's whole parts overflow, it takes another way.
  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
  scale.least = origin.whole > 0 ? least + origin.whole : least;
  scale.most = origin.whole < 0 ? most + origin.whole : most;
  return scale;
}

double first_time_as_written() {
  return static_cast<double>(axis.first_value.whole) + axis.first_value.fraction;
}

double time_difference(std::string_view later, std::string_view earlier, char mark) {
  return difference(split(later, mark), split(earlier, mark));
}

bool time_of_clock_stamp(std::string_view field, char mark, double& seconds) {
  clock_stamp stamp;
  if (!read_clock_stamp(field, mark, stamp)) return false;
  seconds = seconds_of_clock_stamp(stamp);
  return true;
}

double seconds_of_clock_stamp(const clock_stamp& stamp) {
  if (!axis.stamps_started) {
    axis.stamps_started = true;
    axis.origin = stamp;
    axis.previous = stamp;
  }
  constexpr std::int64_t half_a_day = seconds_a_day / 2;
  if (!stamp.dated && !axis.previous.dated && stamp.seconds < axis.previous.seconds - half_a_day) {
    ++axis.days_passed;
  }
  axis.previous = stamp;
  return seconds_between(axis.origin, stamp, stamp.dated ? 0 : axis.days_passed);
}
