// Reading clock stamps: the date as days since 1970, the clock as seconds.
#include "input/clock_stamps.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "number/number_parse.h"

namespace {

// A cursor over the stamp's bytes.
struct stamp_reader {
  std::string_view text;
  std::size_t at = 0;

  bool take(char c) {
    if (at == text.size() || text[at] != c) return false;
    ++at;
    return true;
  }
  // Exactly `count` digits as a number; false when they are not there.
  bool digits(int count, int& value) {
    value = 0;
    for (int k = 0; k < count; ++k) {
      if (at == text.size() || !is_digit(text[at])) return false;
      value = value * 10 + (text[at++] - '0');
    }
    return true;
  }
};

constexpr bool is_leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int days_in_month(int year, int month) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar
// (a day count in eras of 400 years, which hold 146097 days each).
constexpr std::int64_t days_since_1970(int year, int month, int day) {
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int year_of_era = y - era * 400;
  const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return std::int64_t{era} * 146097 + day_of_era - 719468;
}

static_assert(days_since_1970(1970, 1, 1) == 0);
static_assert(days_since_1970(2000, 3, 1) == 11017);

// The date at the reader's place and its joint ("T" or one blank), as days
// since 1970; false, the reader where it was, when there is none.
bool read_date(stamp_reader& in, std::int64_t& days) {
  stamp_reader r = in;
  int year = 0;
  int month = 0;
  int day = 0;
  if (!r.digits(4, year) || !r.take('-') || !r.digits(2, month) || !r.take('-') ||
      !r.digits(2, day)) {
    return false;
  }
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return false;
  if (!r.take('T') && !r.take(' ')) return false;
  days = days_since_1970(year, month, day);
  in = r;
  return true;
}

// The stamps loggers write most, "hh:mm:ss" with or without a fraction of
// 1 to 9 digits after a point, a comma or `mark`: read by
// read_plain_clock_in_place from a copy with a blank after it (and the room
// it reads): true, `stamp` set, for these; false for any other field (which
// read_clock_stamp then reads byte by byte), or a clock out of range.
bool read_plain_clock(std::string_view field, char mark, clock_stamp& stamp) {
  constexpr std::size_t longest = 18;  // the clock, a mark and 9 digits
  if (field.size() < 8 || field.size() > longest) return false;
  char room[longest + plain_clock_room] = {};
  std::memcpy(room, field.data(), field.size());
  room[field.size()] = ' ';
  clock_stamp read;
  if (read_plain_clock_in_place(room, mark, 0, read) != room + field.size()) return false;
  stamp = read;
  return true;
}

}  // namespace

bool read_clock_stamp(std::string_view field, char mark, clock_stamp& stamp) {
  if (read_plain_clock(field, mark, stamp)) return true;
  stamp_reader in{field};
  std::int64_t days = 0;
  const bool dated = read_date(in, days);
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  // One or two digits of hours.
  if (!in.digits(1, hours)) return false;
  int more = 0;
  if (in.digits(1, more)) hours = hours * 10 + more;
  if (!in.take(':') || !in.digits(2, minutes) || !in.take(':') || !in.digits(2, seconds)) {
    return false;
  }
  if (hours > 23 || minutes > 59 || seconds > 59) return false;
  std::int64_t nanoseconds = 0;
  // The fraction after a point, a comma (ISO 8601's other mark) or a colon
  // (as some phone apps write it). After a colon, three digits or more: two
  // may be a video time code's frames, which are no fraction.
  const bool colon = in.take(':');
  if (colon || in.take('.') || in.take(',') || in.take(mark)) {
    const std::size_t first_digit = in.at;
    std::int64_t scale = 100000000;
    while (in.at != field.size() && is_digit(field[in.at]) && scale > 0) {
      nanoseconds += (field[in.at++] - '0') * scale;
      scale /= 10;
    }
    if (in.at == first_digit || (colon && in.at - first_digit < 3)) return false;
  }
  in.take('Z');
  if (in.at != field.size()) return false;
  stamp.dated = dated;
  stamp.seconds =
      days * seconds_a_day + std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60 + seconds;
  stamp.nanoseconds = nanoseconds;
  return true;
}
