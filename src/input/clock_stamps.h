// Clock stamps in a time field, as phone apps and loggers write them:
// "10:58:00.008", "2023-10-26T10:58:00.008Z", or with one blank between the
// date and the clock where a delimiter separates the fields.
#pragma once

#include <cstdint>
#include <string_view>

// A clock stamp's time, exactly as written.
struct clock_stamp {
  std::int64_t seconds = 0;      // whole seconds since midnight, or since 1970-01-01 when dated
  std::int64_t nanoseconds = 0;  // the fraction of a second, to 9 digits
  bool dated = false;            // a date came before the clock
};

inline constexpr std::int64_t seconds_a_day = 86400;

// Reads the whole of `field` as a clock stamp: an optional date YYYY-MM-DD
// (a real day) followed by "T" or one blank, then h:mm:ss or hh:mm:ss
// (hours 0 to 23, minutes and seconds 0 to 59), an optional fraction of 1
// to 9 digits after a point, a comma or `mark`, or of 3 to 9 after a colon
// (08:32:38:4270), and an optional "Z". False, `stamp` unchanged, for
// anything else (25:61:00, a month 13, a plain number, 10:58:00:12).
bool read_clock_stamp(std::string_view field, char mark, clock_stamp& stamp);

// The seconds from `from` to `to` plus `days` days: the double nearest the
// exact difference while it is below 2^53 nanoseconds (104 days), within a
// few units of the last digit beyond.
double seconds_between(const clock_stamp& from, const clock_stamp& to, std::int64_t days);
