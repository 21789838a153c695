// Clock stamps in a time field, as phone apps and loggers write them:
// "10:58:00.008", "2023-10-26T10:58:00.008Z", or with one blank between the
// date and the clock where a delimiter separates the fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "number/number_parse.h"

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
inline double seconds_between(const clock_stamp& from, const clock_stamp& to, std::int64_t days) {
  const std::int64_t whole = to.seconds - from.seconds + days * seconds_a_day;
  // Within about 290 years the difference in nanoseconds fits 63 bits, and
  // below 2^53 nanoseconds its conversion is exact: one rounding in all.
  constexpr std::int64_t widest = 9000000000;
  if (whole > widest || whole < -widest) {
    return static_cast<double>(whole) +
           static_cast<double>(to.nanoseconds - from.nanoseconds) / 1e9;
  }
  return static_cast<double>(whole * 1000000000 + to.nanoseconds - from.nanoseconds) / 1e9;
}

namespace clock_detail {

// The clock "hh:mm:ss" as the 8 bytes of `word`, first byte lowest: true,
// with `seconds` since midnight set, where each byte is a digit or a colon
// in its place and the clock is in range (hours 0 to 23, minutes and
// seconds 0 to 59).
[[gnu::always_inline]] inline bool clock_of_word(std::uint64_t word, std::int64_t& seconds) {
  using namespace parse_detail;
  // Digits become 0..9 and the colons 0; a byte out of range sets its top
  // bit: a digit may reach 9 (0x76 + 9 = 0x7F), the tens of the minutes
  // and seconds 5 (0x7A); a colon must be 0. The hours are checked whole.
  const std::uint64_t x = word ^ 0x3030'3A30'303A'3030u;  // "00:00:00", first byte lowest
  constexpr std::uint64_t limits = 0x767A'7F76'7A7F'7676u;
  if ((((x + limits) | x) & repeat_byte(0x80)) != 0) return false;
  const auto at = [x](int byte) { return static_cast<int>((x >> (8 * byte)) & 0xFF); };
  const int hours = at(0) * 10 + at(1);
  if (hours > 23) return false;
  const int minutes = at(3) * 10 + at(4);
  const int secs = at(6) * 10 + at(7);
  seconds = std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60 + secs;
  return true;
}

}  // namespace clock_detail

// The bytes read_plain_clock_in_place reads from a stamp's start: the
// clock, a mark, 9 digits and the byte after them.
inline constexpr std::ptrdiff_t plain_clock_room = 8 + 1 + 9 + 1;

// The stamp at `c` where it is "hh:mm:ss", with or without a fraction of 1
// to 9 digits after a point, a comma or `mark`, and a byte that separates
// fields of `delimiter` (0: a blank or a tab) follows it: returns where it
// ends, with `stamp` set as read_clock_stamp sets it for the field up to
// there; null for every other field (read_clock_stamp reads those from
// their field). In place, a word at a time, with plain_clock_room bytes
// readable from `c`: what loggers write on every line.
[[gnu::always_inline]] inline const char* read_plain_clock_in_place(const char* c, char mark,
                                                                    char delimiter,
                                                                    clock_stamp& stamp) {
  using namespace parse_detail;
  std::int64_t seconds = 0;
  if (!clock_detail::clock_of_word(load8(c), seconds)) return nullptr;
  const auto separates = [delimiter](char byte) {
    return delimiter == 0 ? byte == ' ' || byte == '\t' : byte == delimiter;
  };
  const char* end = c + 8;
  std::int64_t nanoseconds = 0;
  if (!separates(*end)) {
    if (*end != '.' && *end != ',' && *end != mark) return nullptr;
    // The first 8 digits from a word (as the top bytes, zeros before
    // them), a ninth on its own.
    const std::uint64_t word = load8(end + 1);
    const int run = digit_run(word);
    if (run == 0) return nullptr;
    const std::uint64_t digits = eight_digit_value((word ^ repeat_byte('0')) << (64 - 8 * run));
    end += 1 + run;
    if (run == 8 && is_digit(*end)) {
      nanoseconds = static_cast<std::int64_t>(digits * 10) + (*end++ - '0');
    } else {
      nanoseconds =
          static_cast<std::int64_t>(digits * pow10_u64[static_cast<std::size_t>(9 - run)]);
    }
    if (!separates(*end)) return nullptr;
  }
  stamp.dated = false;
  stamp.seconds = seconds;
  stamp.nanoseconds = nanoseconds;
  return end;
}
